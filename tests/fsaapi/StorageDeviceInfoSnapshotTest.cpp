/*
 * Checks how physical devices are found and described from the configuration snapshot. The fixture
 * switches the snapshot option on, load() puts raw device records into the simulated adapter, and
 * FsaStartGetConfig turns them into the context's device list. The tests then look devices up by
 * address, by walking and by packed handle, and read a changed configuration a second time. The
 * last test needs no configuration read: it patches record bytes itself and translates them into a
 * device address.
 */
#include "fsaapi/core/FsaQorIoConfig.h"
#include "fsaapi/device/FsaConfigRead.h"
#include "tests/fsaapi/FsaTestAdapter.h"
#include "tests/sim/AacPhyDevSnapshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

FSA_STORAGE_DEVICE address(uint32_t bus, uint32_t target, uint32_t lun)
{
    FSA_STORAGE_DEVICE device{};
    device.bus = bus;
    device.target = target;
    device.lun = lun;
    return device;
}

// An adapter that describes its physical devices through the configuration snapshot.
class StorageDeviceInfoSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This bit selects the snapshot path and must be set before load() reads the
        // configuration.
        adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
        adapter->m_generalInfo.adapterSerial[0] = 0xC0FFEE;
        for (uint32_t bus = 0; bus < 3; ++bus)
            adapter->m_busMode[bus] = bus == 1 ? 2 : 1;
    }
    // Puts the records and reads the configuration.
    void load(const std::vector<std::vector<unsigned char>>& records)
    {
        // Put the records before the read, since the device list is filled by FsaStartGetConfig
        // and not by put().
        for (const auto& record : records)
            snapshot.put(record);
        ASSERT_EQ(FsaStartGetConfig(adapter.handle()), FSA_STS_SUCCESS);
    }
    // Indexes the list as last read, and at() throws for a position past its end. Call it again
    // after another configuration read instead of keeping the pointer.
    const FsaQorIoPhyDevInfo* entry(size_t position) const { return adapter->m_qorIoConfig->m_phyDevs.at(position).get(); }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Sim::AacPhyDevSnapshot snapshot{*adapter.adapter};
};

TEST_F(StorageDeviceInfoSnapshotTest, DeviceIndexAndHandleLookups)
{
    load({Sim::AacPhyDevSnapshot::record(0, 0, 0), Sim::AacPhyDevSnapshot::record(0, 1, 0),
          Sim::AacPhyDevSnapshot::record(2, 5, 3)});
    // The field plain is the index expected with a last argument of 0, and next the one expected
    // with 1. For a known device next is plain + 1; for an unknown one both are -1.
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
    // A null device with 1 starts a walk at index 0. The last of the three devices gives 3 above,
    // not -1, so a walk ends by comparing with the device count.
    EXPECT_EQ(FsaGetDeviceIndex(adapter.handle(), nullptr, 1), 0);
    EXPECT_EQ(FsaGetDeviceIndex(adapter.handle(), nullptr, 0), -1);
    EXPECT_EQ(FsaGetDeviceIndex(FsaHandleFromNumber(0x999), nullptr, 1), FSA_STS_INVALID_HANDLE);

    // The handle packs the bus from bit 24, the LUN from bit 16 and the target below: bus 2, LUN
    // 3, target 5 is 0x02030005, the third record.
    EXPECT_EQ(FsaGetPhyDevFromHandle(adapter.context.get(), (2u << 24) | (3u << 16) | 5u), entry(2));
    EXPECT_EQ(FsaGetPhyDevFromHandle(adapter.context.get(), 0x01000000), nullptr);
    EXPECT_EQ(FsaGetPhyDevFromHandle(nullptr, 0), nullptr);
}

TEST_F(StorageDeviceInfoSnapshotTest, ConfigurationReadTakesChangedRecords)
{
    std::vector<unsigned char> record = Sim::AacPhyDevSnapshot::record(0, 4, 0);
    load({record});
    ASSERT_EQ(adapter->m_qorIoConfig->m_phyDevs.size(), 1u);
    // A new address adds a device, while putting 0:4:0 again below replaces its record. That is
    // why the second read must give two devices and not three.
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
    // Kinds 1 to 4 give types 0, 2, 3 and 4; 0 and 9 fall back to 1. The OS address counts when
    // bit 0x40 of byte 68 is clear, bit 0x80 of byte 69 is set and bit 0x01 of byte 70 is set. The
    // rows for kinds 2, 3 and 4 each break one condition, and 0xBF in the last row sets every bit
    // but 0x40.
    const Case cases[] = {
        {1, 0x00, 0x80, 0x01, 0, 1}, {2, 0x40, 0x80, 0x01, 2, 0}, {3, 0x00, 0x00, 0x01, 3, 0},
        {4, 0x00, 0x80, 0x00, 4, 0}, {0, 0x00, 0x80, 0x01, 1, 1}, {9, 0xBF, 0xFF, 0xFF, 1, 1},
    };
    for (const Case& c : cases) {
        // Target 300 does not fit in one byte, so a translation that narrowed it would give 44.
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
        // Set beforehand because the location call must leave the caller's serial as it was.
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

} // namespace
