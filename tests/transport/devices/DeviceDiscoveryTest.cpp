#include "simulator/bmic/CissDevice.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "tests/transport/LogCapture.h"
#include "transport/devices/DeviceDiscovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Interface::SysMod::Discovery;
using Core::SysMod::HandleFieldCount;
using TransportTest::handleWith;

namespace {

struct LunEntry {
    Sim::Address8 lun;
    uint8_t deviceType = 0;
    uint8_t flags = 0;
    std::vector<uint8_t> identifier; // entry bytes 8 to 23
};

// A report-LUNs answer cut to the allocation length of the CDB.
Sim::ScsiAnswer lunReport(const std::vector<LunEntry>& entries, const Sim::ScsiExchange& exchange)
{
    std::vector<uint8_t> list(8 + 24 * entries.size(), 0);
    const uint32_t length = static_cast<uint32_t>(24 * entries.size());
    for (int i = 0; i < 4; ++i)
        list[i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        uint8_t* entry = list.data() + 8 + 24 * i;
        std::copy(entries[i].lun.begin(), entries[i].lun.end(), entry);
        std::copy(entries[i].identifier.begin(), entries[i].identifier.end(), entry + 8);
        if (entries[i].identifier.empty()) { // a physical entry
            entry[16] = entries[i].deviceType;
            entry[17] = entries[i].flags;
        }
    }
    const uint32_t allocation = (uint32_t(exchange.cdb[6]) << 24) | (uint32_t(exchange.cdb[7]) << 16) |
                                (uint32_t(exchange.cdb[8]) << 8) | exchange.cdb[9];
    list.resize(std::min<std::size_t>(list.size(), allocation));
    Sim::ScsiAnswer answer;
    answer.dataIn = list;
    return answer;
}

std::string field(const std::string& handle, std::size_t index)
{
    return Core::SysMod::handleField(handle, index);
}

class ControllerDiscovery : public ::testing::Test {
protected:
    ControllerDiscovery()
    {
        model = std::make_shared<Sim::StorageModel>();
        controller = std::make_shared<Sim::ScriptedTarget>();
        model->attachLun(Sim::Address8{}, controller);
        ciss = std::make_shared<Sim::CissDevice>(model);
        sim->addNode("/dev/cciss/c0d0", ciss);
        handle = handleWith({{1, "3241103C"}, {3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, "0"},
                             {21, "CISS:0000000000000000"}, {23, "ARRAY_CONTROLLER"}});
    }

    void reportPhysical(std::vector<LunEntry> entries)
    {
        controller->on(0xC3, [entries](const Sim::ScsiExchange& e) { return lunReport(entries, e); });
    }
    void reportLogical(std::vector<LunEntry> entries)
    {
        controller->on(0xC2, [entries](const Sim::ScsiExchange& e) { return lunReport(entries, e); });
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::ScriptedTarget> controller;
    std::shared_ptr<Sim::CissDevice> ciss;
    std::string handle;
};

TEST_F(ControllerDiscovery, PhysicalEntriesBecomeHandlesByType)
{
    reportPhysical({{{4, 0, 0, 0, 0, 0, 0, 0}, 7, 0, {}},
                    {{0, 0, 0, 0, 0, 0, 0x05, 0x01}, 2, 0, {}},
                    {{0, 0, 0, 0x41, 0, 0, 0x06, 0x01}, 2, 0, {}}, // not a drive of this bus: skipped
                    {{0, 0, 0, 0, 0, 0, 0x07, 0x01}, 1, 0x01, {}},
                    {{0, 0, 0, 0, 0, 0, 0x08, 0x41}, 9, 0, {}}});
    PhysicalDeviceMap devices;
    devices[3].push_back("stale");
    EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(handle, devices), 4u);
    EXPECT_EQ(devices.count(3), 0u);
    ASSERT_EQ(devices[7].size(), 1u);
    const std::string external = devices[7].front();
    EXPECT_EQ(field(external, 23), "EXTERNAL_ARRAY_CONTROLLER");
    EXPECT_EQ(field(external, 19), "4");
    const std::string drive = devices[0].front();
    EXPECT_EQ(field(drive, 23), "PHYSICAL_DRIVE");
    EXPECT_EQ(field(drive, 19), "5");
    EXPECT_EQ(field(drive, 21), "CISS:0000000000000501");
    EXPECT_EQ(field(drive, 24), "CISS:0000000000000000");
    EXPECT_EQ(field(drive, 3), "/sys/c0");
    EXPECT_EQ(field(drive, 4), "/dev/cciss/c0d0");
    EXPECT_EQ(field(drive, 20), "0");
    EXPECT_EQ(field(drive, 1), "");
    EXPECT_EQ(field(devices[1].front(), 23), "TAPE_DRIVE");
    EXPECT_EQ(field(devices[9].front(), 23), "UNKNOWN");
    EXPECT_EQ(field(devices[9].front(), 19), "8"); // 0x0108 - 256

    // Two passes: the list length, then the whole list.
    const auto exchanges = controller->exchanges();
    ASSERT_EQ(exchanges.size(), 2u);
    EXPECT_EQ(exchanges[0].cdb, (std::vector<uint8_t>{0xC3, 0x02, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}));
    EXPECT_EQ(exchanges[1].cdb[9], 8 + 5 * 24);
    EXPECT_EQ(ciss->records().at(0).timeout, 600);
}

TEST_F(ControllerDiscovery, AnEmptyOrFailedReportMakesNothing)
{
    PhysicalDeviceMap devices;
    reportPhysical({});
    EXPECT_EQ(DiscoverBrisnelPhysicalDevices(handle, devices), 0);
    EXPECT_EQ(controller->exchanges().size(), 1u);
    Sim::ScsiAnswer refused;
    refused.failErrno = EIO;
    controller->on(0xC3, [refused](const Sim::ScsiExchange&) { return refused; });
    EXPECT_EQ(DiscoverBrisnelPhysicalDevices(handle, devices), 0);
    EXPECT_TRUE(devices.empty());
    // A list length the controller cannot mean is refused.
    controller->on(0xC3, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn = {0xFF, 0xFF, 0xFF, 0xF8, 0, 0, 0, 0};
        return answer;
    });
    EXPECT_EQ(DiscoverBrisnelPhysicalDevices(handle, devices), 0);
}

TEST_F(ControllerDiscovery, AListThatShrankBetweenThePassesLeavesNoEmptyEntries)
{
    int calls = 0;
    controller->on(0xC3, [&calls](const Sim::ScsiExchange& e) {
        std::vector<LunEntry> entries(++calls == 1 ? 3 : 1);
        for (LunEntry& entry : entries) {
            entry.lun = {0, 0, 0, 0, 0, 0, 0x05, 0x01};
            entry.deviceType = 2;
        }
        return lunReport(entries, e);
    });
    PhysicalDeviceMap devices;
    EXPECT_EQ(DiscoverBrisnelPhysicalDevices(handle, devices), 1);
    EXPECT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].size(), 1u);
}

TEST_F(ControllerDiscovery, EveryListIsAskedForAndMatchesTheReportOfItsOwnController)
{
    // The list made from the last report is taken again only for the same
    // controller and the same entries; each call still asks the controller.
    std::vector<LunEntry> entries{{{0, 0, 0, 0, 0, 0, 0x05, 0x01}, 2, 0, {}}, {{0, 0, 0, 0, 0, 0, 0x06, 0x01}, 5, 0, {}}};
    controller->on(0xC3, [&entries](const Sim::ScsiExchange& e) { return lunReport(entries, e); });
    PhysicalDeviceMap first, again, changed, other;
    EXPECT_EQ(DiscoverBrisnelPhysicalDevices(handle, first), 2);
    EXPECT_EQ(DiscoverBrisnelPhysicalDevices(handle, again), 2);
    EXPECT_EQ(again, first);
    EXPECT_EQ(controller->exchanges().size(), 4u);

    entries[1] = {{0, 0, 0, 0, 0, 0, 0x07, 0x01}, 6, 0, {}};
    EXPECT_EQ(DiscoverBrisnelPhysicalDevices(handle, changed), 2);
    EXPECT_EQ(changed.count(5), 0u);
    ASSERT_EQ(changed[6].size(), 1u);
    EXPECT_EQ(field(changed[6].front(), 23), "SEP");
    EXPECT_EQ(field(changed[6].front(), 19), "7");
    EXPECT_EQ(changed[0], first[0]);

    // The same entries behind another controller name that controller.
    const std::string second = handleWith({{1, "3241103C"}, {3, "/sys/c1"}, {4, "/dev/cciss/c0d0"}, {20, "0"},
                                           {21, "CISS:0000000000000000"}, {23, "ARRAY_CONTROLLER"}});
    EXPECT_EQ(DiscoverBrisnelPhysicalDevices(second, other), 2);
    EXPECT_EQ(field(other[0].front(), 3), "/sys/c1");
    EXPECT_EQ(field(first[0].front(), 3), "/sys/c0");
    EXPECT_EQ(controller->exchanges().size(), 8u);
}

TEST_F(ControllerDiscovery, LogicalEntriesAreLocalOrExternal)
{
    std::vector<uint8_t> identifier(16);
    for (int i = 0; i < 16; ++i)
        identifier[i] = static_cast<uint8_t>(i);
    reportLogical({{{1, 0, 0, 0, 0, 0, 0, 0}, 0, 0, identifier},
                   {{2, 0, 0, 0, 1, 0, 0, 0}, 0, 0, identifier},
                   {{1, 0, 0, 0, 0, 0, 0, 0x01}, 0, 0, {}}});
    Common::list<std::string> external;
    LocalLogicalDeviceMap local;
    EXPECT_EQ(DiscoverUnmaskedLogicalDevices(handle, external, local), 3u);
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(field(local[1], 21), "CISS:0100000000000001"); // the later entry for drive 1 wins
    EXPECT_EQ(field(local[1], 23), "LOCAL_LOGICAL_DEVICE");
    ASSERT_EQ(external.size(), 1u);
    EXPECT_EQ(field(external.front(), 23), "EXTERNAL_LOGICAL_DEVICE");
    EXPECT_EQ(field(external.front(), 18), "000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(field(external.front(), 19), "2");
    EXPECT_EQ(controller->exchanges().at(0).cdb[0], 0xC2);
    EXPECT_EQ(controller->exchanges().at(0).cdb[1], 0x01);

    const std::string reversed = handleWith({{1, "7E5A91C4"}, {4, "/dev/cciss/c0d0"}, {20, "0"},
                                             {21, "CISS:0000000000000000"}, {23, "ARRAY_CONTROLLER"}});
    DiscoverUnmaskedLogicalDevices(reversed, external, local);
    EXPECT_EQ(field(external.front(), 18), "03020100070605040B0A09080F0E0D0C");
    EXPECT_EQ(field(local[1], 18), "00000000000000000000000000000000");
}

TEST_F(ControllerDiscovery, MaskedHandlesAreMadeWithoutAsking)
{
    Common::list<std::string> drives;
    ASSERT_TRUE(DiscoverMaskedPhysicalDevice(handle, 12, PhysicalDrive, drives));
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(field(drives.front(), 19), "12");
    EXPECT_EQ(field(drives.front(), 20), "6");
    EXPECT_EQ(field(drives.front(), 21), "CISS:");
    EXPECT_EQ(field(drives.front(), 23), "");
    EXPECT_EQ(field(drives.front(), 4), "/dev/cciss/c0d0");
    EXPECT_EQ(drives.front(), handleWith({{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {19, "12"}, {20, "6"}, {21, "CISS:"}}));
    const std::string csmi = handleWith({{4, "/dev/mpt2ctl"}, {20, "3"}, {23, "CSMI_HBA"}});
    EXPECT_FALSE(DiscoverMaskedPhysicalDevice(csmi, 12, PhysicalDrive, drives));
    EXPECT_EQ(drives.size(), 1u);

    LocalLogicalDeviceMap local;
    ASSERT_TRUE(DiscoverMaskedLogicalDevice(handle, 3, local));
    EXPECT_EQ(field(local[3], 20), "4");
    EXPECT_EQ(field(local[3], 21), "BMIC:3");
    EXPECT_EQ(field(local[3], 23), "LOCAL_LOGICAL_DRIVE");
    EXPECT_EQ(field(local[3], 24), "CISS:0000000000000000");
    const std::string before = local[3];
    EXPECT_FALSE(DiscoverMaskedLogicalDevice(csmi, 3, local));
    EXPECT_EQ(local[3], before);
    EXPECT_TRUE(controller->exchanges().empty());
}

Sim::ScsiAnswer inquiryOf(uint8_t deviceType, const std::string& product)
{
    Sim::ScsiAnswer answer;
    answer.dataIn.assign(36, 0);
    answer.dataIn[0] = deviceType;
    std::copy(product.begin(), product.end(), answer.dataIn.begin() + 16);
    return answer;
}

std::shared_ptr<Sim::ScriptedTarget> sasDevice(uint8_t deviceType, const std::string& product)
{
    auto target = std::make_shared<Sim::ScriptedTarget>();
    const Sim::ScsiAnswer answer = inquiryOf(deviceType, product);
    target->on(0x12, [answer](const Sim::ScsiExchange&) { return answer; });
    return target;
}

class CsmiDiscovery : public ::testing::Test {
protected:
    static constexpr uint64_t Disk1 = 0x5000C50000000001ull, Disk2 = 0x5000C50000000002ull,
                              Tape = 0x5000C50000000003ull, Ses = 0x5000C50000000004ull,
                              Expander1 = 0x500605B000000010ull, Stp = 0x5000C50000000005ull;

    CsmiDiscovery()
    {
        model = std::make_shared<Sim::StorageModel>();
        disk1 = sasDevice(0x00, "DISK ONE");
        model->attachSas(Sim::sasAddress(Disk1), disk1);
        model->attachSas(Sim::sasAddress(Disk2), sasDevice(0x00, "DISK TWO"));
        model->attachSas(Sim::sasAddress(Tape), sasDevice(0x01, "TAPE"));
        model->attachSas(Sim::sasAddress(Ses), sasDevice(0x0D, "SES"));
        model->adapterPhys = {{0x10, 0x08, Sim::sasAddress(Disk1), false},
                              {0x20, 0x02, Sim::sasAddress(Expander1), false},
                              {0x10, 0x08, Sim::sasAddress(Disk1), false}, // a second path to the same disk
                              {0x10, 0x04, Sim::sasAddress(Stp), false}};  // STP only: not used
        Sim::SasExpander expander;
        expander.sasAddress = Sim::sasAddress(Expander1);
        expander.phys = {{1, 0x08, Sim::sasAddress(Disk2), false},
                         {1, 0x08, Sim::sasAddress(Tape), false},
                         {1, 0x00, Sim::sasAddress(Ses), true}, // a virtual phy
                         {0, 0, {}, false},                     // empty
                         {3, 0x02, Sim::sasAddress(Expander1), false}}; // itself
        model->addExpander(expander);
        hba = std::make_shared<Sim::CsmiHba>(model);
        sim->addNode("/dev/mpt2ctl", hba);
        handle = handleWith({{3, "/sys/hba"}, {4, "/dev/mpt2ctl:CSMIDEVID:0"}, {20, "3"}, {23, "CSMI_HBA"}});
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::ScriptedTarget> disk1;
    std::shared_ptr<Sim::CsmiHba> hba;
    std::string handle;
};

TEST_F(CsmiDiscovery, PhysExpandersAndEndDevicesBecomeHandles)
{
    PhysicalDeviceMap devices;
    EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(handle, devices), 4u);
    ASSERT_EQ(devices[0].size(), 2u); // disk one once, disk two; the tape has no handle
    ASSERT_EQ(devices[5].size(), 1u);
    ASSERT_EQ(devices[6].size(), 1u);

    std::vector<std::string> addresses;
    for (const std::string& drive : devices[0])
        addresses.push_back(field(drive, 21));
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(addresses, (std::vector<std::string>{"CSMI:0:5000C50000000001", "CSMI:1:5000C50000000002"}));
    for (const std::string& drive : devices[0]) {
        EXPECT_EQ(field(drive, 20), "2");
        EXPECT_EQ(field(drive, 3), "/sys/hba");
        EXPECT_EQ(field(drive, 4), "/dev/mpt2ctl:CSMIDEVID:0");
        EXPECT_EQ(field(drive, 23), "PHYSICAL_DRIVE");
        if (field(drive, 21) == "CSMI:0:5000C50000000001")
            EXPECT_EQ(field(drive, 24), "CSMI:0:0000000000000000");
        else
            EXPECT_EQ(field(drive, 24), "CSMI:1:500605B000000010");
    }
    EXPECT_EQ(field(devices[5].front(), 21), "CSMI:1:500605B000000010");
    EXPECT_EQ(field(devices[6].front(), 21), "CSMI:1:5000C50000000004");
    EXPECT_EQ(disk1->exchanges().size(), 2u); // asked on both paths, listed once
    EXPECT_EQ(disk1->exchanges().at(0).cdb, (std::vector<uint8_t>{0x12, 0, 0, 0, 0x74, 0}));

    // REPORT GENERAL, then one DISCOVER per expander phy, each after a pause.
    // Each frame of type 40h with its request length (the CRC left out)
    // and, for DISCOVER, the phy in the frame's byte 9.
    std::vector<uint32_t> smp;
    std::vector<uint32_t> lengths;
    std::vector<uint32_t> phys;
    for (const auto& record : hba->records())
        if (record.controlCode == StructureLayouts::CsmiLayout::SmpPassthru) {
            EXPECT_EQ(record.bytes[36], 0x40);
            smp.push_back(record.bytes[37]);
            lengths.push_back(record.bytes[32]);
            phys.push_back(record.bytes[36 + 9]);
        }
    EXPECT_EQ(smp, (std::vector<uint32_t>{0x00, 0x10, 0x10, 0x10, 0x10, 0x10}));
    EXPECT_EQ(lengths, (std::vector<uint32_t>{4, 12, 12, 12, 12, 12}));
    EXPECT_EQ(phys, (std::vector<uint32_t>{0, 0, 1, 2, 3, 4}));
    EXPECT_GE(sim->sleptMicroseconds(), 5u * 50000u);
}

TEST_F(CsmiDiscovery, TheWalkIsLogged)
{
    TransportTest::LogCapture log(8);
    PhysicalDeviceMap devices;
    DiscoverUnmaskedPhysicalDevices(handle, devices);
    for (const char* line : {"Entered DiscoverUnmaskedPhysicalDevices", "Entered DiscoverCSMIPhysicalDevices.",
                             "CSMI GetPhysInfo returns 4 phys", "Phy 0: End device.", "Phy 1: Expander.",
                             "Phy 3: Unknown or not connected.", "Expander reports 5 phys",
                             "Direct Access Device. Product ID: DISK ONE", "Sequential Access Device. Product ID: TAPE",
                             "SES Device. Product ID: SES", "DiscoverCSMIPhysicalDevices discovered 4 devices",
                             "DiscoverUnmaskedPhysicalDevices discovered 4 devices"})
        EXPECT_TRUE(log.has(line)) << line;
}

TEST_F(CsmiDiscovery, ALoopBackToAWalkedExpanderEndsTheWalk)
{
    Sim::SasExpander second;
    second.sasAddress = Sim::sasAddress(0x500605B000000020ull);
    second.phys = {{2, 0x02, Sim::sasAddress(Expander1), false}};
    Sim::SasExpander first = *model->expanderAt(Sim::sasAddress(Expander1));
    first.phys.push_back({2, 0x02, second.sasAddress, false});
    model->addExpander(first);
    model->addExpander(second);
    PhysicalDeviceMap devices;
    EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(handle, devices), 5u);
    EXPECT_EQ(devices[5].size(), 2u);
}

TEST_F(CsmiDiscovery, FailuresLeaveNothingOrPartsMissing)
{
    PhysicalDeviceMap devices;
    const std::string missing = handleWith({{4, "/dev/mpt2ctl9"}, {20, "3"}, {23, "CSMI_HBA"}});
    EXPECT_EQ(DiscoverCSMIPhysicalDevices(missing, devices), 0);

    hba->failing = {StructureLayouts::CsmiLayout::GetPhyInfo};
    EXPECT_EQ(DiscoverCSMIPhysicalDevices(handle, devices), 0);
    EXPECT_TRUE(devices.empty());

    // An expander whose REPORT GENERAL fails still gets its handle.
    hba->failing = {StructureLayouts::CsmiLayout::SmpPassthru};
    EXPECT_EQ(DiscoverCSMIPhysicalDevices(handle, devices), 2);
    EXPECT_EQ(devices[5].size(), 1u);
    EXPECT_EQ(devices[0].size(), 1u);
}

// A phy list the driver refused through its return code lists no phy,
// whatever the answer holds.
TEST_F(CsmiDiscovery, APhyListTheDriverRefusedWalksNothing)
{
    for (const uint32_t refusal : {1u, 3u}) {
        SCOPED_TRACE(refusal);
        hba->returnCodeFor = {{StructureLayouts::CsmiLayout::GetPhyInfo, refusal}};
        PhysicalDeviceMap devices;
        EXPECT_EQ(DiscoverCSMIPhysicalDevices(handle, devices), 0);
        EXPECT_TRUE(devices.empty());
        for (const auto& record : hba->records())
            EXPECT_NE(record.controlCode, StructureLayouts::CsmiLayout::SmpPassthru);
    }
}

// An SMP answer the driver refused (its return code) or that never reached
// the expander (its connection status) tells nothing of what hangs on it:
// the expander keeps its handle and nothing behind it is walked.
TEST_F(CsmiDiscovery, AnSmpAnswerRefusedOrNeverConnectedWalksNothingBehindTheExpander)
{
    struct Case {
        const char* what;
        uint32_t returnCode;
        uint8_t connection;
    } const cases[] = {{"return code", 4, 0}, {"connection status", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hba->smpReturnCode = c.returnCode;
        hba->smpConnectionStatus = c.connection;
        PhysicalDeviceMap devices;
        EXPECT_EQ(DiscoverCSMIPhysicalDevices(handle, devices), 2);
        EXPECT_EQ(devices[5].size(), 1u);
        ASSERT_EQ(devices[0].size(), 1u);
        EXPECT_EQ(field(devices[0].front(), 21), "CSMI:0:5000C50000000001");
        EXPECT_TRUE(devices[6].empty());
    }
}

// An end device whose INQUIRY came back CHECK CONDITION, or too short to
// hold its type and product, is no disk, whatever the buffer's zeros say.
TEST_F(CsmiDiscovery, AnEndDeviceWhoseInquiryFailedOrCameBackShortIsNoDisk)
{
    Sim::ScsiAnswer checked = inquiryOf(0x00, "DISK ONE");
    checked.status = 2;
    checked.sense = Sim::fixedSense(0x05, 0x24, 0x00);
    Sim::ScsiAnswer cut = inquiryOf(0x00, "DISK ONE");
    cut.dataIn.resize(20);
    for (const Sim::ScsiAnswer& answer : {checked, cut}) {
        disk1->on(0x12, [answer](const Sim::ScsiExchange&) { return answer; });
        PhysicalDeviceMap devices;
        EXPECT_EQ(DiscoverCSMIPhysicalDevices(handle, devices), 3);
        ASSERT_EQ(devices[0].size(), 1u);
        EXPECT_EQ(field(devices[0].front(), 21), "CSMI:1:5000C50000000002");
    }
}

TEST(CsmiDeviceKey, TheAddressReadAsANumberWithByteZeroLeastSignificant)
{
    Core::SysMod::CSMIPhysicalDeviceInfo info;
    const unsigned char address[8] = {0x01, 0x02, 0, 0, 0, 0, 0, 0x80};
    std::copy(address, address + 8, info.sasAddress);
    EXPECT_EQ(AddressUniqueID(info), 0x8000000000000201ull);
}

} // namespace
