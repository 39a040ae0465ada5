#include "operations/discovery/enclosures/DiscoverStorageEnclosure.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/operations/discovery/CsmiMachine.h"
#include "transport/cache/CommandCache.h"
#include "transport/devices/DeviceDiscovery.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace DiscoveryTest;

const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";

constexpr uint64_t ExpanderA = 0x500605B0000000A0ull, ExpanderB = 0x500605B0000000B0ull,
                   ExpanderC = 0x500605B0000000C0ull;
constexpr uint64_t SepA = 0x5000C500000000A1ull, SepB = 0x5000C500000000B1ull, SepB2 = 0x5000C500000000B2ull,
                   SepC = 0x5000C500000000C1ull;
constexpr uint64_t DiskA = 0x5000C500000000A5ull, DiskB = 0x5000C500000000B5ull, TapeB = 0x5000C500000000B6ull,
                   DiskOnAdapter = 0x5000C50000000005ull;

Schema::StorageEnclosure& as(const Common::shared_ptr<Core::Device>& device)
{
    return dynamic_cast<Schema::StorageEnclosure&>(*device);
}

std::vector<std::string> addressesOf(const Common::list<std::string>& handles)
{
    std::vector<std::string> addresses;
    for (const std::string& handle : handles)
        addresses.push_back(Core::SysMod::getSasAddress(handle));
    return addresses;
}

class CsmiEnclosures : public ::testing::Test {
protected:
    // Expander A on adapter phy 0 with its processor, a disk and expander B;
    // B with a disk, a tape drive and its processor; a disk on phy 1.
    void cascade()
    {
        csmi.addAdapterPhy(ExpanderA, 'X');
        csmi.addAdapterPhy(DiskOnAdapter, 'D');
        csmi.addExpander(ExpanderA, {{SepA, 'S'}, {DiskA, 'D'}, {ExpanderB, 'X'}});
        csmi.addExpander(ExpanderB, {{DiskB, 'D'}, {TapeB, 'D'}, {SepB, 'S'}, {ExpanderA, 'X'}});
        csmi.addSep(SepA, "VX-E1200        ", "1.0 ", std::string("  ABC \0\0\0  \0\0\0\0\0  \0", 20));
        csmi.addSep(SepB, "VX-E1200 B      ", "2.10", "SERB");
        csmi.addDisk(DiskA, "DISK A");
        csmi.addDisk(DiskB, "DISK B");
        csmi.addDisk(TapeB, "TAPE B", 0x01);
        csmi.addDisk(DiskOnAdapter, "DISK 0");
    }
    std::vector<Common::shared_ptr<Core::Device>> enclosures() const
    {
        return DiscoveryMachine::children(csmi.adapter(), EnclosureType);
    }
    // The enclosures after one re-enumeration, by unique identifier.
    std::map<std::string, Common::shared_ptr<Core::Device>> discovered()
    {
        csmi.plant();
        csmi.machine.reenumerate();
        std::map<std::string, Common::shared_ptr<Core::Device>> found;
        for (const auto& enclosure : enclosures())
            found[as(enclosure).uniqueIdentifier()] = enclosure;
        return found;
    }

    CsmiMachine csmi;
};

TEST_F(CsmiEnclosures, CascadedExpandersWithProcessorsBecomeNumberedEnclosures)
{
    cascade();
    auto found = discovered();
    ASSERT_EQ(2u, found.size());
    Schema::StorageEnclosure& a = as(found.at(addressText(SepA)));
    Schema::StorageEnclosure& b = as(found.at(addressText(SepB)));
    EXPECT_EQ("1", a.getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ("2", b.getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ("ABC", a.getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    EXPECT_EQ("1.0", a.getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
    EXPECT_EQ("VX-E1200        ", a.getValueFor("ATTR_NAME_PRODUCT_ID"));
    EXPECT_EQ("Disk Enclosure E1200", a.getValueFor("ATTR_NAME_MARKETING_NAME"));
    EXPECT_EQ("Disk Enclosure E1200", b.getValueFor("ATTR_NAME_MARKETING_NAME")); // an alias of the family
    EXPECT_EQ((std::vector<std::string>{addressText(DiskA)}), addressesOf(a.driveHandleList));
    // The tape drive is no drive of the list.
    EXPECT_EQ((std::vector<std::string>{addressText(DiskB)}), addressesOf(b.driveHandleList));
    EXPECT_TRUE(a.driveCageLocationList().empty());
    for (const char* controllerSide : {"ATTR_NAME_LOCATION", "ATTR_NAME_STATUS", "ATTR_NAME_BOX_INDEX"})
        EXPECT_FALSE(a.hasAttribute(controllerSide)) << controllerSide;
    EXPECT_FALSE(a.getValueFor("ATTR_NAME_UNIQUE_ID").empty());

    ASSERT_TRUE(a.sepDevice);
    const Core::Device& sep = *a.sepDevice;
    EXPECT_EQ("ATTR_VALUE_TYPE_SEP", sep.getValueFor("ATTR_NAME_TYPE"));
    EXPECT_EQ("1", sep.getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ("0", sep.getValueFor("ATTR_NAME_PORT"));
    EXPECT_EQ(addressText(SepA), sep.getValueFor("ATTR_NAME_WWID"));
    EXPECT_EQ("1.0", sep.getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
    EXPECT_EQ("2", b.sepDevice->getValueFor("ATTR_NAME_BOX"));

    // A second pass keeps one enclosure per processor address.
    csmi.machine.reenumerate();
    EXPECT_EQ(2u, enclosures().size());
}

TEST_F(CsmiEnclosures, ExpandersWithoutAnsweringProcessorsMakeNone)
{
    // Two expanders on the adapter, each with a processor; the first has a
    // second one that answers the device walk but not the discovery's
    // INQUIRY, and a third expander C without a processor carries B.
    csmi.addAdapterPhy(ExpanderA, 'X');
    csmi.addAdapterPhy(ExpanderC, 'X');
    csmi.addAdapterPhy(SepC, 'D'); // a processor on the adapter itself
    csmi.addExpander(ExpanderA, {{SepA, 'S'}, {SepB2, 'S'}});
    csmi.addExpander(ExpanderC, {{ExpanderB, 'X'}});
    csmi.addExpander(ExpanderB, {{SepB, 'S'}});
    csmi.addSep(SepA, "VX-SB10         ", "1.00", "SA");
    csmi.addSep(SepC, "VX-SB10         ", "1.00", "SC");
    csmi.addSep(SepB, "VX-SB10         ", "1.00", "SB");
    auto refusing = csmi.addSep(SepB2, "VX-SB10         ", "1.00", "SB2");
    // The device walk's INQUIRY is answered, the discovery's is refused.
    Sim::ScsiAnswer walk;
    walk.dataIn = CsmiMachine::inquiry(0x0D, "VENDOR  ", "VX-SB10         ", "1.00");
    Sim::ScsiAnswer refused;
    refused.status = 2;
    refused.sense = Sim::fixedSense(5, 0x24, 0);
    refusing->pending = {walk, refused};

    auto found = discovered();
    ASSERT_EQ(2u, found.size());
    // Expander A: made from the processor that answered.
    EXPECT_EQ("1", found.at(addressText(SepA))->getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ(0u, found.count(addressText(SepB2)));
    // Expander B below C, which has no processor: one level deeper.
    EXPECT_EQ("2", found.at(addressText(SepB))->getValueFor("ATTR_NAME_BOX"));
    EXPECT_EQ(0u, found.count(addressText(SepC)));
}

TEST_F(CsmiEnclosures, OfTwoAnsweringProcessorsTheLaterMakesTheEnclosure)
{
    csmi.addAdapterPhy(ExpanderB, 'X');
    csmi.addExpander(ExpanderB, {{SepB, 'S'}, {SepB2, 'S'}});
    csmi.addSep(SepB, "VX-SB10         ", "1.00", "FIRST");
    csmi.addSep(SepB2, "VX-SB10         ", "1.00", "SECOND");
    auto found = discovered();
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("SECOND", found.begin()->second->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
}

// A drive added behind an expander after the first discovery is in the
// enclosure's drive handle list after the next one.
TEST_F(CsmiEnclosures, AnEnclosureAlreadyInTheTreeTakesTheNewDriveList)
{
    cascade();
    auto found = discovered();
    ASSERT_EQ(1u, as(found.at(addressText(SepB))).driveHandleList.size());
    const Core::Device* before = found.at(addressText(SepB)).get();

    constexpr uint64_t NewDisk = 0x5000C500000000B7ull;
    csmi.addDisk(NewDisk, "DISK NEW");
    csmi.addExpander(ExpanderB, {{DiskB, 'D'}, {NewDisk, 'D'}, {SepB, 'S'}});
    found = discovered();
    Schema::StorageEnclosure& b = as(found.at(addressText(SepB)));
    EXPECT_EQ(before, &b);
    std::vector<std::string> addresses = addressesOf(b.driveHandleList);
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ((std::vector<std::string>{addressText(DiskB), addressText(NewDisk)}), addresses);
}

// A reported topology that loops (an expander listed again below its own
// child) is walked once per expander and ends.
TEST_F(CsmiEnclosures, ALoopInTheReportedTopologyEnds)
{
    cascade();
    Interface::SysMod::Discovery::PhysicalDeviceMap devices;
    Interface::SysMod::Discovery::DiscoverUnmaskedPhysicalDevices(csmi.handle, devices);
    std::string a, b;
    for (const std::string& expander : devices[5])
        (Core::SysMod::getSasAddress(expander) == addressText(ExpanderA) ? a : b) = expander;
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    std::string fields[Core::SysMod::HandleFieldCount];
    Core::SysMod::toPropertyTable(a, fields);
    fields[Core::SysMod::HandleField::ParentAddress] = Core::SysMod::handleField(b, Core::SysMod::HandleField::Address);
    devices[5].push_back(Core::SysMod::toDeviceInfo(fields)); // A again, below B

    csmi.plant();
    _CACHE_STATE& entry = g_cacheStateMap[Core::SysMod::getDeviceUniqueKey(csmi.handle)];
    entry.enabled = true;
    entry.physicalDevicesFilled = true;
    entry.physicalDevices = devices;
    csmi.machine.reenumerate();
    const auto found = enclosures();
    ASSERT_EQ(2u, found.size());
    g_cacheStateMap.clear();
}

} // namespace
