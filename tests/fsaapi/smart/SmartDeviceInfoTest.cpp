/*
 * Reads the SMART data of drives by two routes and checks every field of the record that comes
 * back. One fixture describes its drives in configuration snapshot records, the other has them
 * answer device control requests, which the simulator keeps for inspection. The call's second
 * argument chooses between reading the named drive (0) and stepping to the drive after it (1),
 * where a null address starts the walk. A drive without usable readings is still a success: its
 * address is filled in and smartValid is 0.
 */
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/device/info/FsaConfigRead.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/smart/FsaSmartInfo.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/aac/physical/AacPhyDevSnapshot.h"
#include "simulator/aac/physical/AacSmartPages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

FSA_STORAGE_DEVICE address(uint32_t bus, uint32_t target, uint32_t lun) { return FsaTestDeviceAddress(bus, target, lun); }

// Packs an address into one readable number: bus 2, target 3, lun 0 gives 20030. Numbers stay
// distinct as long as the lun is below 10 and the target below 1000.
uint32_t place(const FSA_STORAGE_DEVICE& device) { return device.bus * 10000 + device.target * 10 + device.lun; }

// A record full of a pattern, as a caller's stale buffer would be.
FSA_SMART_DATA staleRecord()
{
    FSA_SMART_DATA data;
    std::memset(&data, 0xEE, sizeof data);
    return data;
}

// Callers pass a record that started out as 0xEE bytes, so zeros here show that the call cleared
// these fields and did not merely skip them.
void expectNoSecondReading(const FSA_SMART_DATA& data)
{
    EXPECT_EQ(data.secondStatus, 0u);
    EXPECT_EQ(data.secondBit3, 0u);
    EXPECT_EQ(data.secondBit0, 0u);
    EXPECT_EQ(data.secondBit7, 0u);
    EXPECT_EQ(data.secondValueSet, 0u);
    EXPECT_EQ(data.secondValueSet2, 0u);
    EXPECT_EQ(data.secondBit2, 0u);
}

// The places a walk over the drives of channel mode 1 visits, and its last status.
std::vector<uint32_t> walk(FSA_HANDLE handle, FSA_STATUS& last, std::vector<uint32_t>* valid = nullptr)
{
    std::vector<uint32_t> seen;
    // One record serves the whole walk. From the second call on, previous points into it, so the
    // call has to read the old address before it overwrites the record.
    FSA_SMART_DATA data = staleRecord();
    const FSA_STORAGE_DEVICE* previous = nullptr;
    // The call runs before the size test, so last is always from the latest call. The limit of 20
    // ends a walk that would never finish by itself; last would then still be FSA_STS_SUCCESS,
    // which the tests do not accept.
    while ((last = FsaGetSmartDeviceInfo(handle, 1, previous, &data)) == FSA_STS_SUCCESS && seen.size() < 20) {
        seen.push_back(place(data.device));
        if (valid != nullptr)
            valid->push_back(data.smartValid);
        previous = &data.device; // the record's own address, as the back end passes it
    }
    return seen;
}

// An adapter that describes its drives through the configuration snapshot;
// bus 1 is the expander bus.
class SmartSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
        adapter->m_generalInfo.fsaNumberOfBuses = 3;
        // Buses 0 and 2 get mode 1, the mode that walk() covers, and bus 1 gets mode 2.
        for (uint32_t bus = 0; bus < 3; ++bus)
            adapter->m_busMode[bus] = bus == 1 ? 2 : 1;
    }
    // Builds a snapshot record with its SMART fields at fixed offsets. Bytes 272 and 273 are the
    // two marks that must both be nonzero for SMART to count as present, 274 holds the flag bits
    // and 275 the status. The words at 276, 280 and 284 come back as smartValueC, smartValueA and
    // smartValueB, in that order, and their patterns differ so that a mix-up is seen.
    static std::vector<unsigned char> drive(uint32_t bus, uint32_t target, uint8_t presentA, uint8_t presentB)
    {
        std::vector<unsigned char> bytes = Sim::AacPhyDevSnapshot::record(bus, target, 0);
        Sim::Aac::Bytes out(bytes);
        out.u8(272, presentA);
        out.u8(273, presentB);
        out.u8(274, 0x8D); // bits 7, 3, 2 and 0
        out.u8(275, 0xA5);
        out.u32(276, 0xC0C0C0C0);
        out.u32(280, 0xA0A0A0A0);
        out.u32(284, 0xB0B0B0B0);
        return bytes;
    }
    // Records must be put before FsaStartGetConfig, since the reads are answered from the
    // configuration it loads. An empty list just starts that load again for records put earlier.
    void load(const std::vector<std::vector<unsigned char>>& records)
    {
        for (const auto& record : records)
            snapshot.put(record);
        ASSERT_EQ(FsaStartGetConfig(adapter.handle()), FSA_STS_SUCCESS);
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Sim::AacPhyDevSnapshot snapshot{*adapter.adapter};
};

TEST_F(SmartSnapshotTest, ReadsTheEntrysSmartFields)
{
    load({drive(0, 4, 1, 2)});
    const FSA_STORAGE_DEVICE device = address(0, 4, 0);
    FSA_SMART_DATA data = staleRecord();
    ASSERT_EQ(FsaGetSmartDeviceInfo(adapter.handle(), 0, &device, &data), FSA_STS_SUCCESS);
    EXPECT_EQ(data.smartValid, 1u);
    EXPECT_EQ(place(data.device), place(device));
    // The stored byte is 0xA5, so the high nibble 0xA has to be dropped to get 5.
    EXPECT_EQ(data.smartStatus, 5u) << "the status is the low nibble";
    // All four flags come from 0x8D, which is 1000 1101 in binary.
    EXPECT_EQ(data.smartBit3, 1u);
    EXPECT_EQ(data.smartBit0, 1u);
    EXPECT_EQ(data.smartBit7, 1u);
    EXPECT_EQ(data.smartBit2, 1u);
    EXPECT_EQ(data.smartValueA, 0xA0A0A0A0u);
    EXPECT_EQ(data.smartValueB, 0xB0B0B0B0u);
    EXPECT_EQ(data.smartValueC, 0xC0C0C0C0u);
    expectNoSecondReading(data);
    EXPECT_EQ(snapshot.infoReads(), 1u) << "answered from the snapshot without asking the drive";
}

TEST_F(SmartSnapshotTest, SmartPresentOnlyWhenBothMarksAreSet)
{
    struct Case {
        uint8_t a, b;
    };
    for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{0, 0}}) {
        // Each round puts a record for the same drive, 0:2:0, with other marks, and load({}) then
        // makes the configuration take it up.
        snapshot.put(drive(0, 2, c.a, c.b));
        load({});
        const FSA_STORAGE_DEVICE device = address(0, 2, 0);
        FSA_SMART_DATA data = staleRecord();
        ASSERT_EQ(FsaGetSmartDeviceInfo(adapter.handle(), 0, &device, &data), FSA_STS_SUCCESS);
        // The marks are cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(data.smartValid, 0u) << int(c.a) << "," << int(c.b);
        EXPECT_EQ(place(data.device), place(device)) << "the drive is still named";
        EXPECT_EQ(data.smartStatus, 0u);
        EXPECT_EQ(data.smartValueA, 0u);
        expectNoSecondReading(data);
    }
}

TEST_F(SmartSnapshotTest, WalkPassesOverTheExpanderBusAndDrivesWithoutSmart)
{
    load({drive(0, 0, 1, 1), drive(0, 1, 0, 0), drive(1, 0, 1, 1), drive(2, 3, 1, 1)});
    FSA_STATUS last = 0;
    std::vector<uint32_t> valid;
    // The drive at 0:1:0 has no SMART but is visited all the same, as place 10 with smartValid 0.
    // Only 1:0:0 on the expander bus is left out, so the walk goes from 10 straight to 20030,
    // which is 2:3:0.
    EXPECT_EQ(walk(adapter.handle(), last, &valid), (std::vector<uint32_t>{0, 10, 20030}));
    EXPECT_EQ(valid, (std::vector<uint32_t>{1, 0, 1}));
    EXPECT_EQ(last, FSA_STS_NO_MORE_DEVICES);
}

TEST_F(SmartSnapshotTest, RefusedAddressesAndRecords)
{
    load({drive(0, 0, 1, 1), drive(1, 0, 1, 1)});
    FSA_SMART_DATA data{};
    // Three addresses that fail in different ways: a target without a record on a usable bus, a
    // drive that has a record but sits on the expander bus, and a bus past the three that the
    // adapter has. Each gives its own status.
    const FSA_STORAGE_DEVICE missing = address(0, 9, 0), expander = address(1, 0, 0), farBus = address(7, 0, 0);
    EXPECT_EQ(FsaGetSmartDeviceInfo(adapter.handle(), 0, &missing, &data), FSA_STS_NO_MORE_DEVICES);
    EXPECT_EQ(FsaGetSmartDeviceInfo(adapter.handle(), 0, &expander, &data), 28);
    EXPECT_EQ(FsaGetSmartDeviceInfo(adapter.handle(), 0, &farBus, &data), 36);
    // A null address is refused here because 0 asks for a named drive. With 1 it would be the
    // start of a walk, so the next line is refused for its null record instead.
    EXPECT_EQ(FsaGetSmartDeviceInfo(adapter.handle(), 0, nullptr, &data), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaGetSmartDeviceInfo(adapter.handle(), 1, nullptr, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaApiInternalGetSmartDeviceInfo(adapter.handle(), 0, nullptr, &data), FSA_STS_BAD_PARAMETER);
    // The expander drive 1:0:0 is the last record loaded, so stepping on from it finds nothing,
    // although reading it directly gives 28.
    EXPECT_EQ(FsaNewApiInternalGetSmartDeviceInfo(adapter.handle(), 1, &expander, &data), FSA_STS_NO_MORE_DEVICES)
        << "after the last entry";
    EXPECT_EQ(FsaGetSmartDeviceInfo(FsaHandleFromNumber(0x999), 1, nullptr, &data), FSA_STS_INVALID_HANDLE);
}

// An adapter without the snapshot: the drives are asked with device
// control requests.
class SmartDriveTest : public ::testing::Test {
protected:
    // The snapshot option is not set here, which is what sends the reads to the drives themselves.
    // Bus 1 is again the expander bus, with mode 2.
    void SetUp() override
    {
        adapter->m_generalInfo.fsaNumberOfBuses = 2;
        adapter->m_generalInfo.fsaDevicesAvailablePerBus = 15;
        adapter->m_busMode[0] = 1;
        adapter->m_busMode[1] = 2;
        buses.setBuses({{}, {}}, 15, 4);
    }
    // A disk that keeps SMART readings, with a slice.
    Sim::AacProbedDevice disk(uint32_t target, uint32_t bus = 0)
    {
        Sim::AacProbedDevice device;
        device.bus = bus;
        device.target = target;
        device.smartCapable = true;
        return device;
    }
    // Registers the drive on its bus and gives it a slice with the same number as its target, or
    // -1 for none. The slice is filed under the drive's handle, which is also the key for the
    // SMART pages.
    void add(const Sim::AacProbedDevice& device, bool withSlice = true)
    {
        buses.add(device);
        Sim::AacDriveSlice drive;
        drive.handle = handleOf(device);
        drive.slice = withSlice ? static_cast<int32_t>(device.target) : -1;
        slices.add(drive);
    }
    uint32_t handleOf(const Sim::AacProbedDevice& device) const
    {
        return buses.handleOf(device.bus, device.target, device.lun);
    }
    // Values chosen so that each conversion shows. In the first reading 0x8D sets flags 7, 3, 2
    // and 0, 0xF3 gives status 3, and the two words have four different bytes each, so a wrong
    // byte order is noticed. In the second, 0x09 sets only flags 3 and 0, and 0x20 gives status 0.
    // The device status 77 is returned as smartValueB.
    static Sim::AacSmartDrive readings()
    {
        Sim::AacSmartDrive drive;
        drive.first = {0x8D, 0xF3, 0x01020304, 0xA0B0C0D0, true};
        drive.second = {0x09, 0x20, 0x00FFFFFF, 0x7F000000, true};
        drive.deviceStatus = 77;
        return drive;
    }
    FSA_STATUS read(uint32_t bus, uint32_t target, FSA_SMART_DATA& data)
    {
        const FSA_STORAGE_DEVICE device = address(bus, target, 0);
        return FsaGetSmartDeviceInfo(adapter.handle(), 0, &device, &data);
    }
    // Picks the recorded device control requests with one command, in the order they were sent, so
    // a test can check their number as well as their content.
    std::vector<Sim::AacAdapter::DeviceControl> controls(uint32_t command) const
    {
        std::vector<Sim::AacAdapter::DeviceControl> found;
        for (const auto& control : adapter.adapter->deviceControls())
            if (control.command == command)
                found.push_back(control);
        return found;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Sim::AacBusModel buses{*adapter.adapter};
    Sim::AacDriveSlices slices{*adapter.adapter};
    Sim::AacSmartPages pages{*adapter.adapter};
};

TEST_F(SmartDriveTest, BothReadingsAndTheDeviceStatus)
{
    Sim::AacProbedDevice device = disk(3);
    // Set to a nonzero value because the probe's device type is returned in data.device.reserved.
    device.deviceType = 2;
    add(device);
    pages.set(handleOf(device), readings());
    FSA_SMART_DATA data = staleRecord();
    ASSERT_EQ(read(0, 3, data), FSA_STS_SUCCESS);
    EXPECT_EQ(data.smartValid, 1u);
    EXPECT_EQ(place(data.device), 30u);
    EXPECT_EQ(data.device.reserved, 2u) << "the device type from the probe";
    EXPECT_EQ(data.smartStatus, 3u);
    EXPECT_EQ(data.smartBit3, 1u);
    EXPECT_EQ(data.smartBit0, 1u);
    EXPECT_EQ(data.smartBit2, 1u);
    EXPECT_EQ(data.smartBit7, 1u);
    EXPECT_EQ(data.smartValueC, 0x01020304u) << "most significant byte first";
    EXPECT_EQ(data.smartValueA, 0xA0B0C0D0u);
    EXPECT_EQ(data.smartValueB, 77u);
    EXPECT_EQ(data.secondStatus, 0u) << "only the low nibble counts";
    EXPECT_EQ(data.secondBit3, 1u);
    EXPECT_EQ(data.secondBit0, 1u);
    EXPECT_EQ(data.secondBit7, 0u);
    EXPECT_EQ(data.secondBit2, 0u);
    EXPECT_EQ(data.secondValueSet, 1u);
    EXPECT_EQ(data.secondValueSet2, 0u);

    const auto modePages = controls(Sim::AacSmartPages::ReadModePage);
    ASSERT_EQ(modePages.size(), 2u);
    // The two readings are two requests of equal size to the same handle. Byte 0 of the data tells
    // them apart: 28 for the first, 92 for the second.
    for (size_t i = 0; i < 2; ++i) {
        const auto& request = modePages[i];
        ASSERT_EQ(request.data.size(), 140u);
        EXPECT_EQ(request.handle, handleOf(device));
        EXPECT_EQ(request.data[0], i == 0 ? 28 : 92);
        EXPECT_EQ(request.data[8], 12);
    }
    const auto status = controls(Sim::AacSmartPages::GetDeviceStatus);
    // The device status is asked for once per drive, not once for each reading.
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].data.size(), 8u);
}

TEST_F(SmartDriveTest, DrivesWithoutReadingsReportNoSmartData)
{
    struct Case {
        const char* what;
        bool capable, slice, firstAnswered;
        uint8_t peripheral;
        bool ready;
    };
    // Each case spoils one condition and leaves the others good, so any single one is enough to
    // lose the SMART data. None of them is an error to the caller.
    const Case cases[] = {
        {"the probe offers no SMART", false, true, true, 0, true},
        {"no slice", true, false, true, 0, true},
        {"the reading fails", true, true, false, 0, true},
        {"not a disk", true, true, true, 5, true},
        {"medium not ready", true, true, true, 0, false},
    };
    // Every case uses a new target, so it gets its own handle and nothing set up for an earlier
    // drive can answer for it.
    uint32_t target = 0;
    for (const Case& c : cases) {
        Sim::AacProbedDevice device = disk(target);
        device.smartCapable = c.capable;
        device.peripheral = c.peripheral;
        device.ready = c.ready;
        add(device, c.slice);
        Sim::AacSmartDrive drive = readings();
        drive.first.answered = c.firstAnswered;
        pages.set(handleOf(device), drive);
        FSA_SMART_DATA data = staleRecord();
        ASSERT_EQ(read(0, target, data), FSA_STS_SUCCESS) << c.what;
        EXPECT_EQ(data.smartValid, 0u) << c.what;
        EXPECT_EQ(place(data.device), target * 10) << c.what;
        EXPECT_EQ(data.smartStatus, 0u) << c.what;
        EXPECT_EQ(data.smartValueA, 0u) << c.what;
        EXPECT_EQ(data.smartValueB, 0u) << c.what;
        expectNoSecondReading(data);
        ++target;
    }
    // Requests are not cleared between the cases, so this covers all five drives: the device
    // status is asked for only after a first reading has succeeded.
    EXPECT_TRUE(controls(Sim::AacSmartPages::GetDeviceStatus).empty()) << "no second reading without a first";
}

TEST_F(SmartDriveTest, AFailedSecondReadingLeavesTheFirst)
{
    struct Case {
        bool statusAnswered, secondAnswered;
        uint32_t valueB;
    };
    uint32_t target = 0;
    // The steps depend on each other in order. Without a device status, smartValueB is 0 and the
    // second reading is not reported, although the drive would answer it. With a status but no
    // second reading, smartValueB keeps its 77. The first reading stays valid in both cases.
    for (const Case& c : {Case{false, true, 0}, Case{true, false, 77}}) {
        const Sim::AacProbedDevice device = disk(target);
        add(device);
        Sim::AacSmartDrive drive = readings();
        drive.statusAnswered = c.statusAnswered;
        drive.second.answered = c.secondAnswered;
        pages.set(handleOf(device), drive);
        FSA_SMART_DATA data = staleRecord();
        ASSERT_EQ(read(0, target, data), FSA_STS_SUCCESS);
        EXPECT_EQ(data.smartValid, 1u);
        EXPECT_EQ(data.smartValueA, 0xA0B0C0D0u);
        EXPECT_EQ(data.smartValueB, c.valueB);
        expectNoSecondReading(data);
        ++target;
    }
}

TEST_F(SmartDriveTest, WalkAndUnknownDrives)
{
    add(disk(0));
    add(disk(2));
    add(disk(1, 1)); // on the expander bus
    // This drive is put on the bus only, with no slice, and it comes after the other two so that
    // the walk reaches them first.
    Sim::AacProbedDevice silent = disk(5);
    silent.answersProbe = false;
    buses.add(silent);
    pages.set(buses.handleOf(0, 2, 0), readings());

    FSA_STATUS last = 0;
    std::vector<uint32_t> valid;
    // Drive 0 was given no SMART pages, so it is visited with smartValid 0, and drive 2 has
    // readings. The disk on bus 1 is never seen, and the silent drive at target 5 ends the walk
    // without being listed.
    const std::vector<uint32_t> seen = walk(adapter.handle(), last, &valid);
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 20}));
    EXPECT_EQ(valid, (std::vector<uint32_t>{0, 1}));
    EXPECT_NE(last, FSA_STS_SUCCESS) << "the walk ends at the drive that does not answer its probe";

    // A drive that does not answer its probe: the address is reported back.
    FSA_SMART_DATA data = staleRecord();
    EXPECT_EQ(read(0, 5, data), FSA_STS_DEVICE_NOT_FOUND);
    // Although the read failed, the stale record now holds the address that was asked for, 0:5:0.
    EXPECT_EQ(place(data.device), 50u);
    FSA_STORAGE_DEVICE farTarget = address(0, 0, 0);
    farTarget.target = 0x10000; // no device handle packs it
    EXPECT_EQ(FsaApiInternalGetSmartDeviceInfo(adapter.handle(), 0, &farTarget, &data), FSA_STS_NO_MORE_DEVICES);
}

} // namespace
