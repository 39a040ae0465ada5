#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/device/info/FsaConfigRead.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"
#include "fsaapi/device/info/FsaPhysicalDeviceInfo.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/physical/AacPhyDevSnapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

FSA_STORAGE_DEVICE address(uint32_t bus, uint32_t target, uint32_t lun) { return FsaTestDeviceAddress(bus, target, lun); }

// An adapter that describes its physical devices through the configuration snapshot.
class StorageDeviceInfoSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
        adapter->m_generalInfo.adapterSerial[0] = 0xC0FFEE;
        adapter->m_generalInfo.fsaNumberOfBuses = 3;
        for (uint32_t bus = 0; bus < 3; ++bus)
            adapter->m_busMode[bus] = bus == 1 ? 2 : 1;
    }
    // Puts the records and reads the configuration.
    void load(const std::vector<std::vector<unsigned char>>& records)
    {
        for (const auto& record : records)
            snapshot.put(record);
        ASSERT_EQ(FsaStartGetConfig(adapter.handle()), FSA_STS_SUCCESS);
    }
    const FsaQorIoPhyDevInfo* entry(size_t position) const { return adapter->m_qorIoConfig->m_phyDevs.at(position).get(); }
    // The buses, targets and LUNs a walk of one channel mode visits, and its last status.
    std::vector<uint32_t> walk(FSA_STATUS (*read)(FSA_HANDLE, int, const FSA_STORAGE_DEVICE*, FSA_STORAGE_DEVICE_INFO*),
                               FSA_STATUS& last)
    {
        std::vector<uint32_t> seen;
        FSA_STORAGE_DEVICE_INFO info{};
        const FSA_STORAGE_DEVICE* previous = nullptr;
        while ((last = read(adapter.handle(), 1, previous, &info)) == FSA_STS_SUCCESS && seen.size() < 10) {
            seen.push_back(info.device.bus * 10000 + info.device.target * 10 + info.device.lun);
            previous = &info.device; // the record's own address, as the back end passes it
        }
        return seen;
    }
    // A disk record with every field the record read takes set.
    static std::vector<unsigned char> richRecord()
    {
        std::vector<unsigned char> bytes = Sim::AacPhyDevSnapshot::record(0, 3, 1);
        Sim::Aac::Bytes out(bytes);
        out.u8(0, 0x03);
        out.u32(32, 600);
        out.u8(36, 12);
        out.u8(37, 1);
        out.u8(38, 2);
        out.u8(39, 17);
        out.u64(40, 0x1'2345'6789ull);
        out.u64(48, 0x2'0000'0010ull);
        out.u64(56, 0x3'0000'0020ull);
        out.u32(64, 512);
        out.u8(68, 0xB2); // blinking, ready, bit 5, bit 7
        out.u8(69, 0xDB); // bits 0, 1, 3, 4, 6, 7
        out.u8(70, 0x01);
        out.u64(72, 0x1122334455667788ull);
        out.u8(80, 0x00);
        out.u8(81, 0x80);
        out.u8(82, 5);
        out.copy(88, "VENDOR  PRODUCT-NAME-XYZ", 24);
        out.copy(112, "R123", 4);
        out.copy(116, "vendor-specific!", 16);
        out.u32(132, 0xABCD);
        for (uint32_t i = 0; i < 20; ++i)
            out.u8(304 + i, static_cast<uint8_t>(0xA0 + i));
        out.u32(324, 32);
        out.u32(332, 0xE1);
        out.u32(336, 1);
        out.u32(352, 0x55);
        out.u32(356, 0x66);
        out.u32(368, 0x368);
        out.u32(372, 0x372);
        out.u32(400, 0x87654321);
        out.u32(404, 0x404);
        for (uint32_t i = 0; i < 6; ++i)
            out.u32(408 + 4 * i, 0x4080 + i);
        return bytes;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Sim::AacPhyDevSnapshot snapshot{*adapter.adapter};
};

TEST_F(StorageDeviceInfoSnapshotTest, DeviceIndexAndHandleLookups)
{
    load({Sim::AacPhyDevSnapshot::record(0, 0, 0), Sim::AacPhyDevSnapshot::record(0, 1, 0),
          Sim::AacPhyDevSnapshot::record(2, 5, 3)});
    struct Case {
        FSA_STORAGE_DEVICE device;
        int plain;
        int next;
    };
    const Case cases[] = {
        {address(0, 0, 0), 0, 1},
        {address(0, 1, 0), 1, 2},
        {address(2, 5, 3), 2, 3},
        {address(2, 5, 4), -1, -1}, // the LUN differs
        {address(1, 0, 0), -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FsaGetDeviceIndex(adapter.handle(), &c.device, 0), c.plain) << c.device.bus << ":" << c.device.target;
        EXPECT_EQ(FsaGetDeviceIndex(adapter.handle(), &c.device, 1), c.next) << c.device.bus << ":" << c.device.target;
    }
    EXPECT_EQ(FsaGetDeviceIndex(adapter.handle(), nullptr, 1), 0);
    EXPECT_EQ(FsaGetDeviceIndex(adapter.handle(), nullptr, 0), -1);
    EXPECT_EQ(FsaGetDeviceIndex(FsaHandleFromNumber(0x999), nullptr, 1), FSA_STS_INVALID_HANDLE);

    EXPECT_EQ(FsaGetPhyDevFromHandle(adapter.context.get(), (2u << 24) | (3u << 16) | 5u), entry(2));
    EXPECT_EQ(FsaGetPhyDevFromHandle(adapter.context.get(), 0x01000000), nullptr);
    EXPECT_EQ(FsaGetPhyDevFromHandle(nullptr, 0), nullptr);
}

TEST_F(StorageDeviceInfoSnapshotTest, ConfigurationReadTakesChangedRecords)
{
    std::vector<unsigned char> record = Sim::AacPhyDevSnapshot::record(0, 4, 0);
    load({record});
    ASSERT_EQ(adapter->m_qorIoConfig->m_phyDevs.size(), 1u);
    snapshot.put(Sim::AacPhyDevSnapshot::record(0, 6, 0));
    Sim::Aac::Bytes(record).u32(64, 4096);
    snapshot.put(record);
    ASSERT_EQ(FsaStartGetConfig(adapter.handle()), FSA_STS_SUCCESS);
    ASSERT_EQ(adapter->m_qorIoConfig->m_phyDevs.size(), 2u);
    EXPECT_EQ(entry(0)->reader().u32(64), 4096u);

    // An adapter without the snapshot still reads its configuration.
    adapter->m_generalInfo.fsaSupportedOptions3 = 0;
    EXPECT_EQ(FsaStartGetConfig(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaStartGetConfig(FsaHandleFromNumber(0x999)), FSA_STS_INVALID_HANDLE);
}

TEST_F(StorageDeviceInfoSnapshotTest, DeviceLocationFromTheRecord)
{
    struct Case {
        uint8_t kind, flags68, flags69, flags70;
        uint32_t type, osAddress;
    };
    const Case cases[] = {
        {1, 0x00, 0x80, 0x01, 0, 1}, {2, 0x40, 0x80, 0x01, 2, 0}, {3, 0x00, 0x00, 0x01, 3, 0},
        {4, 0x00, 0x80, 0x00, 4, 0}, {0, 0x00, 0x80, 0x01, 1, 1}, {9, 0xBF, 0xFF, 0xFF, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = Sim::AacPhyDevSnapshot::record(1, 300, 2);
        Sim::Aac::Bytes out(bytes);
        out.u8(37, c.kind);
        out.u8(68, c.flags68);
        out.u8(69, c.flags69);
        out.u8(70, c.flags70);
        out.u32(376, 4);
        out.u32(380, 5);
        out.u32(384, 6);
        const FsaQorIoPhyDevInfo record(bytes.data());
        FSA_STORAGE_DEVICE device{};
        device.adapterSerial = 77;
        FsaSetDeviceLocation(&record, &device);
        EXPECT_EQ(device.reserved, c.type) << "kind " << int(c.kind);
        EXPECT_EQ(device.addressKind, c.osAddress) << "kind " << int(c.kind);
        EXPECT_EQ(device.bus, 1u);
        EXPECT_EQ(device.target, 300u);
        EXPECT_EQ(device.lun, 2u);
        EXPECT_EQ(device.osChannel, 4u);
        EXPECT_EQ(device.osTarget, 5u);
        EXPECT_EQ(device.osLun, 6u);
        EXPECT_EQ(device.adapterSerial, 77u);
    }
}

TEST_F(StorageDeviceInfoSnapshotTest, WalksVisitTheDevicesOfTheirChannelModeInListOrder)
{
    load({Sim::AacPhyDevSnapshot::record(2, 0, 0), Sim::AacPhyDevSnapshot::record(1, 4, 0),
          Sim::AacPhyDevSnapshot::record(0, 7, 1), Sim::AacPhyDevSnapshot::record(1, 5, 0),
          Sim::AacPhyDevSnapshot::record(0, 2, 0)});
    FSA_STATUS last = 0;
    EXPECT_EQ(walk(FsaGetStorageDeviceInfo, last), (std::vector<uint32_t>{20000, 71, 20}));
    EXPECT_EQ(last, FSA_STS_NO_MORE_DEVICES);
    EXPECT_EQ(walk(FsaGetScsiStorageDeviceInfo, last), (std::vector<uint32_t>{10040, 10050}));
    EXPECT_EQ(last, FSA_STS_NO_MORE_DEVICES);
    EXPECT_EQ(walk(FsaApiInternalGetStorageDeviceInfo, last), (std::vector<uint32_t>{20000, 10040, 71, 10050, 20}));
}

// A device list that names a device again is read once per device, and
// the walk ends after the last one rather than going back to the first.
TEST_F(StorageDeviceInfoSnapshotTest, AListNamingADeviceTwiceIsWalkedOnce)
{
    snapshot.put(Sim::AacPhyDevSnapshot::record(0, 1, 0));
    snapshot.put(Sim::AacPhyDevSnapshot::record(0, 2, 0));
    adapter.adapter->setContainerHandler(2, Sim::AacPhyDevSnapshot::CtGetPhydevList, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.data.assign(16, 0);
        Sim::Aac::Bytes out(answer.data);
        out.u32(0, 3);
        out.u32(4, 1);
        out.u32(8, 2);
        out.u32(12, 1);
        return answer;
    });
    ASSERT_EQ(FsaStartGetConfig(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_EQ(adapter->m_qorIoConfig->m_phyDevs.size(), 2u);
    EXPECT_EQ(snapshot.infoReads(), 2u);
    FSA_STATUS last = 0;
    EXPECT_EQ(walk(FsaGetStorageDeviceInfo, last), (std::vector<uint32_t>{10, 20}));
    EXPECT_EQ(last, FSA_STS_NO_MORE_DEVICES);
}

TEST_F(StorageDeviceInfoSnapshotTest, RecordFieldsFromTheSnapshotEntry)
{
    adapter->m_generalInfo.fsaSupportedOptions3 |= (1u << 2) | (1u << 6);
    adapter->m_generalInfo.fsaSupportedOptions4 = 1u << 8;
    load({richRecord()});
    FSA_STORAGE_DEVICE_INFO info;
    std::memset(&info, 0xEE, sizeof info);
    const FSA_STORAGE_DEVICE device = address(0, 3, 1);
    ASSERT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &device, &info), FSA_STS_SUCCESS);

    EXPECT_EQ(info.device.reserved, 0u);
    EXPECT_EQ(info.device.addressKind, 1u);
    EXPECT_EQ(info.device.adapterSerial, 0xC0FFEEu);
    EXPECT_EQ(info.deviceState, 0u);
    EXPECT_EQ(info.deviceUsage, 0u) << "ready, but its operating-system address is valid";
    EXPECT_EQ(info.taskActive, 1u);
    EXPECT_EQ(info.failoverCount, 0u);
    EXPECT_EQ(info.mediaReady, 1u);
    EXPECT_EQ(info.peripheralType, 0u);
    EXPECT_EQ(info.ejectableMedia, 1u);
    EXPECT_EQ(std::memcmp(info.inquiryId, "VENDOR  PRODUCT-NAME-XYZ", 24), 0);
    EXPECT_EQ(std::memcmp(info.revisionLevel, "R123", 4), 0);
    EXPECT_EQ(std::memcmp(info.vendorSpecific, "vendor-specific!", 16), 0);
    EXPECT_EQ(info.identWord, 0xABCDu);
    EXPECT_EQ(info.blockCountLow, 0x23456789u);
    EXPECT_EQ(info.blockCountHigh, 1u);
    EXPECT_EQ(info.blockSize, 512u);
    EXPECT_EQ(info.blinking, 1u);
    EXPECT_EQ(info.channelType, 12u) << "the channel-type byte alone, not the bytes after it";
    EXPECT_EQ(info.transferSpeed, 600u);
    EXPECT_EQ(info.capacityALow, 0x10u);
    EXPECT_EQ(info.capacityAHigh, 2u);
    EXPECT_EQ(info.capacityBLow, 0x20u);
    EXPECT_EQ(info.capacityBHigh, 3u);
    EXPECT_EQ(info.writeCacheState, 3u);
    EXPECT_EQ(info.worldWideName, 0x1122334455667788ull);
    EXPECT_EQ(info.queueValue, 32u);
    EXPECT_EQ(info.deviceFlags, 0u);
    EXPECT_EQ(info.valueC, 0x404u);
    EXPECT_EQ(info.word352, 0u);
    EXPECT_EQ(info.isSpareCandidate, 0u);
    EXPECT_EQ(info.enclosureId, 255);
    EXPECT_EQ(info.slotNumber, 17);
    EXPECT_EQ(info.recordVersion, 5);
    EXPECT_EQ(info.enclosureValue, 0xE1u);
    EXPECT_EQ(info.deviceStateWord, 0x55u);
    EXPECT_EQ(info.deviceOptions, 0x66u);
    EXPECT_EQ(info.copiedValues[0], 0xA0);
    EXPECT_EQ(info.copiedValues[19], 0xB3);
    EXPECT_EQ(info.deviceIdentifier, (1u << 16) | 3u);
    EXPECT_EQ(info.flag68bit7, 1u);
    EXPECT_EQ(info.flag69bit0, 1u);
    EXPECT_EQ(info.flag69bit1, 1u);
    EXPECT_EQ(info.flag68bit5, 1u);
    EXPECT_EQ(info.flag69bit3, 1u);
    EXPECT_EQ(info.flag69bit4, 1u);
    EXPECT_EQ(info.flag69bit6, 1u);
    EXPECT_EQ(info.flag68bit6, 0u);
    EXPECT_EQ(info.osAddressFlag, 1u);
    EXPECT_EQ(info.flag70bit0, 1u);
    EXPECT_EQ(info.valueA, 0x368u);
    EXPECT_EQ(info.valueB, 0x372u);
    EXPECT_EQ(info.blockSize2, 512u);
    EXPECT_EQ(info.nibbleWord, 0x87654321u);
    const uint8_t nibbles[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(info.nibbles, nibbles, 8), 0);
    EXPECT_EQ(info.identifyFlag, 0);
    EXPECT_EQ(info.extraWords[0], 0x4080u);
    EXPECT_EQ(info.extraWords[5], 0x4085u);
    EXPECT_EQ(info.cleared288, 0xEEEEEEEEu) << "not the snapshot's to write";

    // Without the option bits the option-dependent fields are 0; reading
    // again gives the same nibbles, as the entry itself is left alone.
    adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
    adapter->m_generalInfo.fsaSupportedOptions4 = 0;
    ASSERT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &device, &info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.deviceStateWord, 0u);
    EXPECT_EQ(info.deviceOptions, 0u);
    EXPECT_EQ(info.flag69bit0, 0u);
    EXPECT_EQ(info.flag69bit1, 0u);
    EXPECT_EQ(info.extraWords[0], 0u);
    EXPECT_EQ(info.nibbleWord, 0x87654321u);
    EXPECT_EQ(std::memcmp(info.nibbles, nibbles, 8), 0);
}

TEST_F(StorageDeviceInfoSnapshotTest, StateUsageCacheAndNameByFlags)
{
    struct Case {
        uint8_t flags68, validity, writeCache, kind, wwnFirst;
        uint32_t state, usage, cache;
        bool bigEndianName;
        uint32_t flag69bit3;
    };
    const Case cases[] = {
        {0x01, 0, 1, 1, 0x00, 2, 3, 2, false, 0}, {0x51, 0, 3, 1, 0x50, 2, 3, 4, true, 0},
        {0x50, 1, 0, 1, 0x00, 0, 1, 0, false, 1}, {0x10, 1, 7, 3, 0x00, 0, 0, 0, true, 1},
        {0x40, 0, 2, 2, 0x00, 0, 0, 3, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = Sim::AacPhyDevSnapshot::record(0, 1, 0);
        Sim::Aac::Bytes out(bytes);
        out.u8(0, c.validity);
        out.u8(68, c.flags68);
        out.u8(69, 0x08);
        out.u8(38, c.writeCache);
        out.u8(37, c.kind);
        out.u64(72, 0x0102030405060708ull);
        out.u8(288, c.wwnFirst);
        for (uint32_t i = 1; i < 8; ++i)
            out.u8(288 + i, static_cast<uint8_t>(0x10 + i));
        snapshot.put(bytes);
        load({});
        FSA_STORAGE_DEVICE_INFO info{};
        const FSA_STORAGE_DEVICE device = address(0, 1, 0);
        ASSERT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &device, &info), FSA_STS_SUCCESS);
        const uint64_t bigEndian = (uint64_t{c.wwnFirst} << 56) | 0x11121314151617ull;
        EXPECT_EQ(info.deviceState, c.state) << "flags " << int(c.flags68);
        EXPECT_EQ(info.deviceUsage, c.usage) << "flags " << int(c.flags68);
        EXPECT_EQ(info.writeCacheState, c.cache) << "cache code " << int(c.writeCache);
        EXPECT_EQ(info.worldWideName, c.bigEndianName ? bigEndian : 0x0102030405060708ull) << "kind " << int(c.kind);
        EXPECT_EQ(info.flag69bit3, c.flag69bit3);
    }
}

TEST_F(StorageDeviceInfoSnapshotTest, DirectAccessAndUnusedDeviceFlag)
{
    struct Case {
        uint32_t options2, options3;
        uint8_t peripheral, flags68;
        uint32_t flag;
    };
    const Case cases[] = {
        {0, 0, 0x00, 0x00, 0},           {1u << 27, 0, 0x1F, 0x00, 1}, {1u << 27, 0, 0x20, 0x00, 0},
        {0, 1u << 16, 0x20, 0x00, 1},    {0, 1u << 16, 0x00, 0x01, 0}, {0, 1u << 16, 0x00, 0x50, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = Sim::AacPhyDevSnapshot::record(0, 1, 0);
        Sim::Aac::Bytes(bytes).u8(80, c.peripheral);
        Sim::Aac::Bytes(bytes).u8(68, c.flags68);
        snapshot.put(bytes);
        load({});
        adapter->m_generalInfo.fsaSupportedOptions2 = c.options2;
        adapter->m_generalInfo.fsaSupportedOptions3 = c.options3 | (1u << FSA_OPT3_CONFIG_SNAPSHOT);
        FSA_STORAGE_DEVICE_INFO info{};
        const FSA_STORAGE_DEVICE device = address(0, 1, 0);
        ASSERT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &device, &info), FSA_STS_SUCCESS);
        EXPECT_EQ(info.deviceFlags, c.flag) << "peripheral " << int(c.peripheral) << " flags " << int(c.flags68);
        EXPECT_EQ(info.peripheralType, c.peripheral & 0x1Fu);
    }
}

TEST_F(StorageDeviceInfoSnapshotTest, IdentifyRequestOnDeviceBusesOnly)
{
    adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_WIDE_HANDLES;
    adapter->m_generalInfo.fsaSupportedOptions4 = 1u << 3;
    adapter->m_generalInfo.fsaDevicesAvailablePerBus = 64;
    load({Sim::AacPhyDevSnapshot::record(0, 3, 0), Sim::AacPhyDevSnapshot::record(0, 4, 0),
          Sim::AacPhyDevSnapshot::record(2, 3, 0)});
    snapshot.setIdentify(3, 218, 1, 0x55);
    snapshot.setIdentify(4, 219, 1, 0x66);
    snapshot.setIdentify((2u << 24) | 3u, 218, 1, 0x77);
    struct Case {
        FSA_STORAGE_DEVICE device;
        uint8_t flag;
        uint32_t value;
    };
    const Case cases[] = {{address(0, 3, 0), 1, 0x55}, {address(0, 4, 0), 0, 0}, {address(2, 3, 0), 0, 0}};
    for (const Case& c : cases) {
        FSA_STORAGE_DEVICE_INFO info{};
        info.identifyFlag = 9;
        info.identifyValue = 9;
        ASSERT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &c.device, &info), FSA_STS_SUCCESS);
        EXPECT_EQ(info.identifyFlag, c.flag) << "target " << c.device.target << " bus " << c.device.bus;
        EXPECT_EQ(info.identifyValue, c.value) << "target " << c.device.target << " bus " << c.device.bus;
    }
    unsigned asked = 0;
    for (const Sim::AacContainerRequest& request : adapter.adapter->containerRequests())
        if (request.subcommand == Sim::AacPhyDevSnapshot::CtGetDeviceIdentify) {
            EXPECT_EQ(request.parameters[1], 1u);
            ++asked;
        }
    EXPECT_EQ(asked, 2u) << "the expander bus is not asked";
}

TEST_F(StorageDeviceInfoSnapshotTest, Refusals)
{
    load({Sim::AacPhyDevSnapshot::record(0, 1, 0), Sim::AacPhyDevSnapshot::record(1, 1, 0)});
    FSA_STORAGE_DEVICE_INFO info{};
    const FSA_STORAGE_DEVICE missing = address(0, 9, 0);
    const FSA_STORAGE_DEVICE expander = address(1, 1, 0);
    const FSA_STORAGE_DEVICE beyond = address(12, 1, 0);
    EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &missing, &info), FSA_STS_NO_MORE_DEVICES);
    EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &expander, &info), 28) << "a device of the other mode";
    EXPECT_EQ(FsaGetScsiStorageDeviceInfo(adapter.handle(), 0, &expander, &info), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, &beyond, &info), 36);
    EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 0, nullptr, &info), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 1, nullptr, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaGetStorageDeviceInfo(FsaHandleFromNumber(0x999), 1, nullptr, &info), FSA_STS_INVALID_HANDLE);
    EXPECT_EQ(FsaGetStorageDeviceInfo(adapter.handle(), 1, &missing, &info), FSA_STS_NO_MORE_DEVICES);
}

TEST_F(StorageDeviceInfoSnapshotTest, PhysicalDeviceReadRereadsTheEntry)
{
    std::vector<unsigned char> bytes = Sim::AacPhyDevSnapshot::record(2, 6, 1);
    load({Sim::AacPhyDevSnapshot::record(0, 1, 0), bytes});
    Sim::Aac::Bytes(bytes).u32(64, 4096);
    snapshot.put(bytes);
    const unsigned readsBefore = snapshot.infoReads();

    FSA_STORAGE_DEVICE device = address(2, 6, 1);
    device.osChannel = 11;
    device.deviceWords[3] = 0x1234;
    device.adapterSerial = 0xC0FFEE;
    FSA_STORAGE_DEVICE_INFO info{};
    ASSERT_EQ(FsaGetPhysicalDeviceInfo(adapter.handle(), &device, &info), FSA_STS_SUCCESS);
    EXPECT_EQ(snapshot.infoReads(), readsBefore + 1);
    EXPECT_EQ(info.blockSize, 4096u) << "the entry was read again";
    EXPECT_EQ(entry(1)->reader().u32(64), 4096u);
    EXPECT_EQ(info.device.bus, 2u);
    EXPECT_EQ(info.device.deviceWords[3], 0x1234u);
    const Sim::AacContainerRequest last = adapter.adapter->containerRequests().back();
    EXPECT_EQ(last.parameters[0], (2u << 24) | (1u << 16) | 6u);

    EXPECT_EQ(FsaGetPhysicalDeviceInfo(adapter.handle(), nullptr, &info), FSA_STS_BAD_PARAMETER);
}

} // namespace
