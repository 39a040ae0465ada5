#include "tests/operations/discovery/CsmiMachine.h"

#include "tests/support/rigs/HandleBuilder.h"
#include "transport/cache/CommandCache.h"

#include <cstdio>

namespace DiscoveryTest {

namespace {

void put(std::vector<uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    for (std::size_t i = 0; i < text.size() && offset + i < bytes.size(); ++i)
        bytes[offset + i] = static_cast<uint8_t>(text[i]);
}

} // namespace

std::string addressText(uint64_t address)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(address));
    return text;
}

CsmiMachine::CsmiMachine()
{
    hba = std::make_shared<Sim::CsmiHba>(model);
    machine.sim->addNode("/dev/mpt2ctl", hba);
    handle = TransportTest::handleWith({{0, "ABCD0072"}, {1, "ABCD3020"}, {3, "/sys/hba0"},
                                        {4, "/dev/mpt2ctl:CSMIDEVID:0"}, {5, "S:3"}, {11, "mpt2sas"},
                                        {15, "0000040000"}, {20, "3"}, {23, "CSMI_HBA"}});
}

std::vector<uint8_t> CsmiMachine::inquiry(uint8_t type, const std::string& vendor, const std::string& product,
                                          const std::string& revision)
{
    std::vector<uint8_t> data(96, 0);
    data[0] = type;
    data[4] = 91;
    put(data, 8, vendor);
    put(data, 16, product);
    put(data, 32, revision);
    return data;
}

std::shared_ptr<Sim::SimDisk> CsmiMachine::addSep(uint64_t address, const std::string& product,
                                                  const std::string& revision, const std::string& serialPage)
{
    auto sep = std::make_shared<Sim::SimDisk>();
    sep->inquiry = inquiry(0x0D, "VENDOR  ", product, revision);
    std::vector<uint8_t> page = {0x0D, 0x80, 0, static_cast<uint8_t>(serialPage.size())};
    page.insert(page.end(), serialPage.begin(), serialPage.end());
    sep->vpdPages[0x80] = page;
    model->attachSas(Sim::sasAddress(address), sep);
    return sep;
}

std::shared_ptr<Sim::SimDisk> CsmiMachine::addDisk(uint64_t address, const std::string& product, uint8_t type)
{
    auto disk = std::make_shared<Sim::SimDisk>();
    disk->inquiry = inquiry(type, "DISKCO  ", product, "D001");
    disk->blockCount = 1000;
    model->attachSas(Sim::sasAddress(address), disk);
    return disk;
}

void CsmiMachine::addExpander(uint64_t address, const std::vector<std::pair<uint64_t, char>>& phys)
{
    Sim::SasExpander expander;
    expander.sasAddress = Sim::sasAddress(address);
    for (const auto& phy : phys) {
        switch (phy.second) {
        case 'X': expander.phys.push_back({2, 0x02, Sim::sasAddress(phy.first), false}); break;
        case 'S': expander.phys.push_back({1, 0x00, Sim::sasAddress(phy.first), true}); break;
        default: expander.phys.push_back({1, 0x08, Sim::sasAddress(phy.first), false}); break;
        }
    }
    model->addExpander(expander);
}

void CsmiMachine::addAdapterPhy(uint64_t address, char kind)
{
    if (kind == 'X')
        model->adapterPhys.push_back({0x20, 0x02, Sim::sasAddress(address), false});
    else
        model->adapterPhys.push_back({0x10, 0x08, Sim::sasAddress(address), false});
}

void CsmiMachine::plant()
{
    SetCommandCacheState(true);
    g_modRootCacheState.csmiAdapters.clear();
    g_modRootCacheState.csmiAdapters.push_back(handle);
    g_modRootCacheState.filled = true;
}

Common::shared_ptr<Core::Device> CsmiMachine::adapter() const
{
    const auto found = machine.all("ATTR_VALUE_TYPE_HBA");
    return found.empty() ? Common::shared_ptr<Core::Device>() : found.front();
}

} // namespace DiscoveryTest
