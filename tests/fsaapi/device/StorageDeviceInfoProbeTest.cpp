#include "fsaapi/device/blink/FsaBlinkManager.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/aac/jobs/AacJobService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

FSA_STORAGE_DEVICE address(uint32_t bus, uint32_t target, uint32_t lun) { return FsaTestDeviceAddress(bus, target, lun); }

constexpr uint32_t CtGetDeviceCachePolicy = 204;

// An adapter without the configuration snapshot: every device is asked
// with device control requests.
class StorageDeviceInfoProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        info.fsaNumberOfBuses = 2;
        info.fsaDevicesAvailablePerBus = 15;
        info.adapterSerial[0] = 0xC0FFEE;
        adapter->m_busMode[0] = 1;
        adapter->m_busMode[1] = 2;
        buses.setBuses({{}, {}}, 15, 4);
    }
    // A ready disk with a slice of `type` (-1: none).
    void disk(uint32_t target, int32_t slice, uint32_t type = 6, bool bootRecord = false, uint32_t bus = 0)
    {
        Sim::AacProbedDevice device;
        device.bus = bus;
        device.target = target;
        buses.add(device);
        Sim::AacDriveSlice drive;
        drive.handle = buses.handleOf(bus, target, 0);
        drive.slice = slice;
        drive.type = type;
        drive.hasBootRecord = bootRecord;
        drive.capacityBlocks = 0x1000 + target;
        drive.blockSize = 512;
        slices.add(drive);
    }
    Sim::AacProbedDevice other(uint32_t target, uint32_t lun, uint8_t peripheral, const char* tag = "")
    {
        Sim::AacProbedDevice device;
        device.target = target;
        device.lun = lun;
        device.peripheral = peripheral;
        device.vendorSpecific = std::string("        ") + tag;
        return device;
    }
    FSA_STATUS read(const FSA_STORAGE_DEVICE& device, FSA_STORAGE_DEVICE_INFO& info)
    {
        return FsaGetStorageDeviceInfo(adapter.handle(), 0, &device, &info);
    }
    std::vector<uint32_t> walk(FSA_STATUS& last)
    {
        std::vector<uint32_t> seen;
        FSA_STORAGE_DEVICE_INFO info{};
        const FSA_STORAGE_DEVICE* previous = nullptr;
        while ((last = FsaGetStorageDeviceInfo(adapter.handle(), 1, previous, &info)) == FSA_STS_SUCCESS &&
               seen.size() < 20) {
            seen.push_back(info.device.bus * 10000 + info.device.target * 10 + info.device.lun);
            previous = &info.device;
        }
        return seen;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Sim::AacBusModel buses{*adapter.adapter};
    Sim::AacDriveSlices slices{*adapter.adapter};
};

TEST_F(StorageDeviceInfoProbeTest, DisksByTheirSliceAndBootRecord)
{
    disk(0, 0, 6, true);
    disk(1, 1, 7);
    disk(2, 2, 3);
    disk(3, 3, 6);
    disk(4, -1);
    struct Case {
        uint32_t target;
        uint32_t state, usage;
    };
    const Case cases[] = {{0, 0, 1}, {1, 3, 5}, {2, 0, 2}, {3, 0, 0}};
    for (const Case& c : cases) {
        FSA_STORAGE_DEVICE_INFO info;
        std::memset(&info, 0xEE, sizeof info);
        ASSERT_EQ(read(address(0, c.target, 0), info), FSA_STS_SUCCESS) << "target " << c.target;
        EXPECT_EQ(info.deviceState, c.state) << "target " << c.target;
        EXPECT_EQ(info.deviceUsage, c.usage) << "target " << c.target;
        EXPECT_EQ(info.blockCountLow, 0x1000u + c.target);
        EXPECT_EQ(info.blockCountHigh, 0u);
        EXPECT_EQ(info.blockSize, 512u);
        EXPECT_EQ(info.capacityALow, 0x1000u + c.target);
        EXPECT_EQ(info.capacityBLow, 0x1000u + c.target);
        EXPECT_EQ(info.capacityAHigh, 0u);
        EXPECT_EQ(info.failoverCount, 0u);
        EXPECT_EQ(info.taskActive, 0u);
        EXPECT_EQ(info.blinking, 0u) << "no blink manager";
        EXPECT_EQ(info.writeCacheState, 2u) << "the adapter cannot report the drive cache";
        EXPECT_EQ(info.device.target, c.target);
        EXPECT_EQ(info.device.adapterSerial, 0xC0FFEEu);
        EXPECT_EQ(info.deviceIdentifier, 0u);
        EXPECT_EQ(info.copiedValues[0], 0);
    }
    FSA_STORAGE_DEVICE_INFO info{};
    EXPECT_EQ(read(address(0, 4, 0), info), FSA_STS_DEVICE_NOT_FOUND) << "a disk without a slice";
}

TEST_F(StorageDeviceInfoProbeTest, TaskActiveWhileAJobRunsOnTheDisk)
{
    disk(0, 0);
    disk(1, 1);
    disk(2, 2, 7);
    Sim::AacJobService jobs{*adapter.adapter};
    for (uint32_t target : {1u, 2u}) {
        Sim::AacJob job;
        job.id = 40 + target;
        job.type = 4;
        job.target = buses.handleOf(0, target, 0);
        jobs.add(job);
    }
    const uint32_t expected[] = {0, 1, 0}; // a pass-through slice reports none
    for (uint32_t target = 0; target < 3; ++target) {
        FSA_STORAGE_DEVICE_INFO info{};
        ASSERT_EQ(read(address(0, target, 0), info), FSA_STS_SUCCESS);
        EXPECT_EQ(info.taskActive, expected[target]) << "target " << target;
    }
}

TEST_F(StorageDeviceInfoProbeTest, BlinkingAsTheBlinkManagerKnowsIt)
{
    disk(0, 0);
    disk(1, 1);
    adapter->m_blinkManager = std::make_shared<FSA_BLINK_MANAGER>();
    const FSA_STORAGE_DEVICE blinked = address(0, 1, 0);
    ASSERT_EQ(adapter->m_blinkManager->BlinkDrive(adapter.context.get(), &blinked, -1), 1);
    for (uint32_t target : {0u, 1u}) {
        FSA_STORAGE_DEVICE_INFO info{};
        ASSERT_EQ(read(address(0, target, 0), info), FSA_STS_SUCCESS);
        EXPECT_EQ(info.blinking, target) << "target " << target;
    }
    adapter->m_blinkManager.reset(); // stops the worker before the adapter goes
}

TEST_F(StorageDeviceInfoProbeTest, DisksThatHoldNoUsableSpace)
{
    disk(0, 0);
    Sim::AacDriveSlice unreadable;
    unreadable.handle = buses.handleOf(0, 1, 0);
    unreadable.slice = 1;
    unreadable.bootRecordReadable = false;
    slices.add(unreadable);
    Sim::AacProbedDevice device;
    device.target = 1;
    buses.add(device);
    Sim::AacDriveSlice noCapacity = unreadable;
    noCapacity.handle = buses.handleOf(0, 2, 0);
    noCapacity.slice = 2;
    noCapacity.bootRecordReadable = true;
    noCapacity.capacityAnswered = false;
    slices.add(noCapacity);
    device.target = 2;
    buses.add(device);
    device.target = 3;
    device.ready = false;
    buses.add(device);

    struct Case {
        uint32_t target, usage, writeCache;
    };
    const Case cases[] = {{1, 3, 1}, {2, 3, 1}, {3, 0, 1}};
    for (const Case& c : cases) {
        FSA_STORAGE_DEVICE_INFO info;
        std::memset(&info, 0xEE, sizeof info);
        ASSERT_EQ(read(address(0, c.target, 0), info), FSA_STS_SUCCESS) << "target " << c.target;
        EXPECT_EQ(info.deviceState, 2u) << "target " << c.target;
        EXPECT_EQ(info.deviceUsage, c.usage) << "target " << c.target;
        EXPECT_EQ(info.writeCacheState, c.writeCache);
        EXPECT_EQ(info.blockSize, 0u);
        EXPECT_EQ(info.capacityALow | info.capacityAHigh | info.capacityBLow | info.capacityBHigh, 0u);
        EXPECT_EQ(info.cleared200 | info.cleared208, 0u);
        EXPECT_EQ(info.cleared288, 0u);
        EXPECT_EQ(info.taskActive | info.failoverCount | info.blinking, 0u);
    }
}

TEST_F(StorageDeviceInfoProbeTest, ProcessorsAndEnclosureServiceDevices)
{
    struct Case {
        uint8_t peripheral;
        const char* tag;
        uint32_t kind, type;
    };
    const Case cases[] = {
        {3, "SAF-TE", 2, 3}, {3, "OTHER!", 1, 3}, {3, "PPCMGR", 3, 3}, {14, "", 3, 3}, {5, "SAF-TE", 0, 5},
    };
    uint32_t target = 0;
    for (const Case& c : cases)
        buses.add(other(target++, 0, c.peripheral, c.tag));
    target = 0;
    for (const Case& c : cases) {
        FSA_STORAGE_DEVICE_INFO info{};
        ASSERT_EQ(read(address(0, target, 0), info), FSA_STS_SUCCESS);
        EXPECT_EQ(info.enclosureKind, c.kind) << "target " << target;
        EXPECT_EQ(info.peripheralType, c.type) << "target " << target;
        EXPECT_EQ(info.deviceState, 2u);
        ++target;
    }
}

TEST_F(StorageDeviceInfoProbeTest, WalkPassesOverSlicelessDisksOtherLunsOfEnclosuresAndOtherBuses)
{
    disk(0, 0);
    disk(1, -1);
    disk(2, 2);
    buses.add(other(3, 0, 14));
    buses.add(other(4, 1, 14)); // an enclosure seen first on LUN 1: its target is passed over
    buses.add(other(4, 2, 0));
    buses.add(other(5, 0, 3, "SAF-TE"));
    disk(0, 5, 6, false, 1); // the expander bus
    FSA_STATUS last = 0;
    EXPECT_EQ(walk(last), (std::vector<uint32_t>{0, 20, 30, 50}));
    EXPECT_EQ(last, FSA_STS_NO_MORE_DEVICES);

    std::vector<uint32_t> expander;
    FSA_STORAGE_DEVICE_INFO info{};
    const FSA_STORAGE_DEVICE* previous = nullptr;
    while (FsaGetScsiStorageDeviceInfo(adapter.handle(), 1, previous, &info) == FSA_STS_SUCCESS && expander.size() < 20) {
        expander.push_back(info.device.bus * 10000 + info.device.target * 10 + info.device.lun);
        previous = &info.device;
    }
    EXPECT_EQ(expander, (std::vector<uint32_t>{10000}));
}

TEST_F(StorageDeviceInfoProbeTest, WalkEndsWhenTheFirmwareKeepsNamingAPassedOverDevice)
{
    disk(1, -1);
    const uint32_t sliceless = buses.handleOf(0, 1, 0);
    adapter.adapter->setDeviceControlHandler(Sim::AacBusModel::GetDeviceHandle,
                                             [sliceless](const Sim::AacAdapter::DeviceControl&, Sim::Aac::Bytes data) {
                                                 data.u32(0, sliceless);
                                                 return 0u;
                                             });
    FSA_STORAGE_DEVICE_INFO info{};
    EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 1, nullptr, &info), FSA_STS_NO_MORE_DEVICES);
}

TEST_F(StorageDeviceInfoProbeTest, ProbeFieldsAndTransferSpeed)
{
    Sim::AacProbedDevice device;
    device.target = 7;
    device.lun = 0;
    device.ready = false;
    device.removable = true;
    device.peripheral = 0x01;
    device.inquiry = "VENDOR  TAPE-DRIVE-12345";
    device.revision = "R9Z1";
    device.vendorSpecific = "0123456789abcdef";
    device.identWord = 0xABCD;
    device.slot = 9;
    device.queue = 32;
    device.enclosure = 0xE1;
    device.deviceType = 4;
    device.transferFlags = 0x20;
    device.speed = 300;
    device.busType = 12;
    buses.add(device);
    buses.setProbeVersion(5);
    FSA_STORAGE_DEVICE_INFO info{};
    ASSERT_EQ(read(address(0, 7, 0), info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.peripheralType, 1u);
    EXPECT_EQ(info.ejectableMedia, 1u);
    EXPECT_EQ(info.mediaReady, 0u);
    EXPECT_EQ(std::memcmp(info.inquiryId, "VENDOR  TAPE-DRIVE-12345", 24), 0);
    EXPECT_EQ(std::memcmp(info.revisionLevel, "R9Z1", 4), 0);
    EXPECT_EQ(std::memcmp(info.vendorSpecific, "0123456789abcdef", 16), 0);
    EXPECT_EQ(info.identWord, 0xABCDu);
    EXPECT_EQ(info.enclosureId, 255);
    EXPECT_EQ(info.slotNumber, 9);
    EXPECT_EQ(info.recordVersion, 5);
    EXPECT_EQ(info.enclosureValue, 0xE1u);
    EXPECT_EQ(info.queueValue, 32u);
    EXPECT_EQ(info.device.reserved, 4u);
    EXPECT_EQ(info.transferSpeed, 300u);
    EXPECT_EQ(info.channelType, 12u);
    EXPECT_EQ(info.worldWideName, 0u) << "not ready";

    buses.setProbeVersion(4);
    ASSERT_EQ(read(address(0, 7, 0), info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.enclosureValue, 0u);

    // The older probe carries no speed or bus type: both come from the
    // transfer fields (an asynchronous disk runs at 1).
    struct Case {
        uint8_t peripheral, flags, wide, factor, offset;
        uint32_t speed, channel;
    };
    const Case cases[] = {
        {0, 0x01, 1, 40, 8, 1, 2},     {0, 0x21, 1, 40, 0, 1, 2},     {1, 0x01, 1, 40, 0, 80, 7},
        {0, 0x25, 0, 20, 8, 20, 5},    {0, 0x24, 1, 20, 8, 40, 4},    {0, 0x20, 0, 30, 8, 30, 1},
        {0, 0x20, 1, 75, 8, 150, 7},   {0, 0x20, 0, 151, 8, 151, 9},  {0, 0x20, 1, 160, 8, 320, 10},
    };
    buses.setProbeVersion(0, false);
    for (const Case& c : cases) {
        Sim::AacProbedDevice slow = device;
        slow.target = 8;
        slow.peripheral = c.peripheral;
        slow.transferFlags = c.flags;
        slow.wide = c.wide;
        slow.rateFactor = c.factor;
        slow.transferOffset = c.offset;
        Sim::AacBusModel fresh{*adapter.adapter};
        fresh.setBuses({{}, {}}, 15, 4);
        fresh.setProbeVersion(0, false);
        fresh.add(slow);
        ASSERT_EQ(read(address(0, 8, 0), info), FSA_STS_SUCCESS);
        EXPECT_EQ(info.transferSpeed, c.speed) << "flags " << int(c.flags) << " factor " << int(c.factor);
        EXPECT_EQ(info.channelType, c.channel) << "flags " << int(c.flags) << " factor " << int(c.factor);
        EXPECT_EQ(info.device.reserved, 0u);
        EXPECT_EQ(info.recordVersion, 0);
    }
}

TEST_F(StorageDeviceInfoProbeTest, WorldWideNameAndDriveCache)
{
    adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_DRIVE_CACHE_POLICY;
    disk(0, 0);
    disk(1, 1);
    disk(2, 2);
    Sim::AacProbedDevice enclosure = other(3, 0, 0);
    enclosure.deviceType = 3;
    enclosure.worldWideName = 0x5000C50011223344ull;
    buses.add(enclosure);
    Sim::AacDriveSlice enclosureSlice;
    enclosureSlice.handle = buses.handleOf(0, 3, 0);
    enclosureSlice.slice = 3;
    slices.add(enclosureSlice);
    Sim::AacProbedDevice named = other(4, 0, 0);
    named.fingerprint = 0x87654321;
    buses.add(named);
    enclosureSlice.handle = buses.handleOf(0, 4, 0);
    enclosureSlice.slice = 4;
    slices.add(enclosureSlice);
    // Drive 0 has its cache on, drive 1 off, drive 2 cannot say.
    adapter.adapter->setContainerHandler(2, CtGetDeviceCachePolicy, [](const Sim::AacContainerRequest& request) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = request.parameters[0] == 2 ? 219 : 218;
        answer.result1 = request.parameters[0] == 0 ? 1 : 0;
        return answer;
    });
    struct Case {
        uint32_t target, cache;
        uint64_t name;
    };
    const Case cases[] = {{0, 3, 0}, {1, 4, 0}, {2, 0, 0}, {3, 4, 0x5000C50011223344ull}, {4, 4, 0x87654321}};
    for (const Case& c : cases) {
        FSA_STORAGE_DEVICE_INFO info{};
        ASSERT_EQ(read(address(0, c.target, 0), info), FSA_STS_SUCCESS) << "target " << c.target;
        EXPECT_EQ(info.writeCacheState, c.cache) << "target " << c.target;
        EXPECT_EQ(info.worldWideName, c.name) << "target " << c.target;
    }
}

TEST_F(StorageDeviceInfoProbeTest, Refusals)
{
    disk(0, 0);
    FSA_STORAGE_DEVICE_INFO info{};
    EXPECT_EQ(FsaApiInternalGetStorageDeviceInfo(adapter.handle(), 0, nullptr, &info), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaApiInternalGetStorageDeviceInfo(adapter.handle(), 0, &info.device, nullptr), FSA_STS_BAD_PARAMETER);
    const FSA_STORAGE_DEVICE unnamed = address(0, 40, 0);
    EXPECT_EQ(FsaApiInternalGetStorageDeviceInfo(adapter.handle(), 0, &unnamed, &info), FSA_STS_NO_MORE_DEVICES);
    EXPECT_EQ(read(address(0, 9, 0), info), FSA_STS_DEVICE_NOT_FOUND) << "nothing answers the probe";
    EXPECT_EQ(read(address(1, 9, 0), info), 28);
    const FSA_STORAGE_DEVICE last = address(0, 0, 0);
    EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 1, &last, &info), FSA_STS_NO_MORE_DEVICES);
}

} // namespace
