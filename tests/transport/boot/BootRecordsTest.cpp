// The controller order and boot device order images, their reordering, the
// IPL table of the BIOS image and physical memory reads, on a simulated
// platform whose variable interface serves neither boot list.
#include "simulator/kernel/PhysicalMemoryNode.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/transport/ControllerOrderImage.h"
#include "transport/boot/BootRecords.h"
#include "transport/boot/PhysicalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using Core::SysMod::BootOrder;
using Core::SysMod::BootUtils;
using Core::SysMod::IPLTable;
using Core::SysMod::System::Memory;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes imageBytes() { return Bytes(reinterpret_cast<uint8_t*>(BootUtils::m_records),
                                  reinterpret_cast<uint8_t*>(BootUtils::m_records) + BootUtils::ImageLength); }

Bytes orderBytes() { return Bytes(BootOrder::m_ZHVIPLTable, BootOrder::m_ZHVIPLTable + BootOrder::TableLength); }

// A BIOS image of 64 KiB at 0xF0000 with "$IPL" at `at` followed by
// entries of the given device types.
Bytes biosImage(std::size_t at, const std::vector<uint16_t>& types)
{
    Bytes image(IPLTable::ImageSize, 0);
    if (at + 4 <= image.size())
        std::memcpy(image.data() + at, "$IPL", 4);
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::size_t entry = at + 4 + 16 * i;
        if (entry + 16 > image.size())
            break;
        image[entry] = static_cast<uint8_t>(types[i]);
        image[entry + 1] = static_cast<uint8_t>(types[i] >> 8);
    }
    return image;
}

// The images at their start values, a fresh simulated machine with a
// "/dev/mem" node, and the images reset again afterwards.
struct BootRig : ::testing::Test {
    BootRig()
    {
        BootUtils::ResetRecords();
        BootOrder::ResetRecords();
        sim->addNode("/dev/mem", memory);
    }
    ~BootRig() override
    {
        BootUtils::ResetRecords();
        BootOrder::ResetRecords();
    }
    // The controller order as the firmware holds it: places of
    // (identity, slot, bus, function) in use.
    void firmwareOrder(const std::vector<std::array<unsigned, 4>>& places) { TransportTest::loadControllerOrder(places); }

    Sim::Environment sim;
    std::shared_ptr<Sim::PhysicalMemoryNode> memory = std::make_shared<Sim::PhysicalMemoryNode>();
};

TEST_F(BootRig, ControllerOrderReorderingKeepsTheOthersInOrder)
{
    struct Case {
        const char* what;
        unsigned char index;
        bool marker;
        std::vector<int> expected; // old place of each new place, first four
    };
    const Case cases[] = {
        {"place 31 to the front", 31, false, {31, 0, 1, 2}},
        {"place 0 stays", 0, false, {0, 1, 2, 3}},
        {"the marked second controller exchanges the next two", 5, true, {5, 1, 0, 2}},
        {"the marked second controller at place 0 too", 0, true, {0, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        BootUtils::ResetRecords();
        for (int place = 0; place < BootUtils::RecordCount; ++place)
            std::memset(&BootUtils::m_records[place], place + 1, 8);
        if (c.marker) {
            const unsigned char marker[4] = {0x5D, 0x3A, 0x0E, 0x91};
            std::memcpy(BootUtils::m_records[1].subsystemId, marker, 4);
        }
        const Bytes before = imageBytes();
        BootUtils::FixupBootRecords(c.index);
        const Bytes after = imageBytes();
        for (std::size_t place = 0; place < c.expected.size(); ++place)
            EXPECT_EQ(Bytes(before.begin() + 8 * c.expected[place], before.begin() + 8 * c.expected[place] + 8),
                      Bytes(after.begin() + 8 * place, after.begin() + 8 * place + 8))
                << c.what << ", place " << place;
        if (c.index == 31) {
            // Places 0 to 30 follow in order.
            EXPECT_EQ(Bytes(before.begin(), before.begin() + 248), Bytes(after.begin() + 8, after.end()));
        }
    }
}

TEST_F(BootRig, DeviceOrderReordering)
{
    std::iota(BootOrder::m_ZHVIPLTable, BootOrder::m_ZHVIPLTable + 16, 'A');
    BootOrder::FixupBootRecords(2);
    EXPECT_EQ(Bytes({'C', 'A', 'B', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}), orderBytes());
    // Only the places in use are rewritten.
    std::iota(BootOrder::m_ZHVIPLTable, BootOrder::m_ZHVIPLTable + 16, 'A');
    BootOrder::m_ZHVIPLTableLength = 4;
    BootOrder::FixupBootRecords(15);
    EXPECT_EQ(Bytes({'P', 'A', 'B', 'C', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}), orderBytes());
}

TEST_F(BootRig, APlatformThatCannotWriteTheOrderKeepsItAsItWas)
{
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(3, 0x1234));
    EXPECT_EQ(BootUtils::NoPlace, BootUtils::AddControllerToBootRecords(0x1234, 3, 5, 0));
    EXPECT_EQ(Bytes(256, 0), imageBytes());
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(3, 0x1234));
    EXPECT_FALSE(BootUtils::IsBootController(3, 0x1234));
    EXPECT_FALSE(BootUtils::SetBootController(3, 0x1234));

    // A controller in place 2 is not made first when the write fails.
    firmwareOrder({{0x1111, 1, 0, 0}, {0x2222, 2, 0, 0}, {0x1234, 3, 5, 0}});
    const Bytes before = imageBytes();
    EXPECT_FALSE(BootUtils::SetBootController(3, 0x1234));
    EXPECT_EQ(before, imageBytes());
    EXPECT_EQ(2, BootUtils::GetIndexInBootRecord(3, 0x1234));
    BootUtils::DeleteLastRecord();
    EXPECT_EQ(before, imageBytes());

    // No write is ever tried through the EFI variables.
    for (const auto& call : sim->calls())
        EXPECT_EQ(std::string::npos, call.path.find("efivars")) << call.what << " " << call.path;
}

TEST_F(BootRig, TheFirmwareOrderAnswersLookups)
{
    firmwareOrder({{0x1234, 3, 5, 0}});
    const Bytes image = imageBytes();
    EXPECT_EQ((Bytes{0x00, 0x00, 0x12, 0x34, 0x03, 0x05, 0x00, 0x01}), Bytes(image.begin(), image.begin() + 8));
    EXPECT_EQ(0, BootUtils::GetIndexInBootRecord(3, 0x1234));
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(4, 0x1234)); // the slot counts too
    EXPECT_TRUE(BootUtils::IsBootController(3, 0x1234));
    EXPECT_TRUE(BootUtils::SetBootController(3, 0x1234)); // already first: nothing to write
    std::string text;
    EXPECT_EQ(4660u, BootUtils::GetBootControlerPciID(text));
    EXPECT_EQ("4660", text);

    firmwareOrder({{0x80000001, 1, 0, 0}});
    EXPECT_EQ(0x80000001u, BootUtils::GetBootControlerPciID(text));
    EXPECT_EQ("-2147483647", text);
}

TEST_F(BootRig, AnOrderThePlatformCannotGiveHasNoPlaces)
{
    // The cache as a write left it (32 places, to be reloaded); the reload
    // fails on this platform, as every read of the order does.
    std::vector<std::array<unsigned, 4>> places;
    for (unsigned i = 0; i < 32; ++i)
        places.push_back({0x100 + i, i, 0, 0});
    firmwareOrder(places);
    BootUtils::m_bRecordsValid = false;
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(3, 0x103));
    EXPECT_EQ(0, BootUtils::m_recordsLength);
    EXPECT_EQ(Bytes(256, 0), imageBytes());

    // From the start values: no zero place names slot 0 and subsystem 0.
    BootUtils::ResetRecords();
    EXPECT_FALSE(BootUtils::IsBootController(0, 0));
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(0, 0));
    EXPECT_EQ(0, BootUtils::m_recordsLength);
}

TEST_F(BootRig, AFullOrderTakesNoController)
{
    std::vector<std::array<unsigned, 4>> places;
    for (unsigned i = 0; i < 32; ++i)
        places.push_back({0x100 + i, i, 0, 0});
    firmwareOrder(places);
    const Bytes before = imageBytes();
    EXPECT_EQ(BootUtils::NoPlace, BootUtils::AddControllerToBootRecords(0x1234, 3, 5, 0));
    EXPECT_EQ(before, imageBytes());
    EXPECT_EQ(256, BootUtils::m_recordsLength);
    EXPECT_EQ(31, BootUtils::GetIndexInBootRecord(31, 0x11F));
}

TEST_F(BootRig, PhysicalMemoryReadsByRange)
{
    memory->place(0xF0000, {'$', 'I', 'P', 'L'});
    sim->setPhysicalMemory(0xC0000, Bytes(4096, 0xC5));
    struct Case {
        const char* what;
        unsigned long long address;
        unsigned long long length;
        bool ok;
        bool positioned; // read from "/dev/mem" with a positioned read
    };
    const Case cases[] = {
        {"64 KiB at 0xF0000", 0xF0000, 65536, true, true},
        {"4 KiB at 0xC0000", 0xC0000, 4096, true, false},
        {"the last byte of the BIOS area", 0xFFFFF, 1, true, true},
        {"a range running past the BIOS area", 0xFFFF0, 32, false, false},
        {"a range below the BIOS area without memory", 0xD0000, 16, false, false},
        {"nothing", 0xF0000, 0, false, false},
    };
    for (const Case& c : cases) {
        sim->clearCalls();
        std::vector<unsigned char> buffer(c.length + 1, 0);
        EXPECT_EQ(c.ok, Memory::Read(c.address, buffer.data(), c.length)) << c.what;
        unsigned opens = 0;
        for (const auto& call : sim->calls())
            opens += call.what == "open" && call.path == "/dev/mem";
        EXPECT_EQ(c.positioned ? 1u : 0u, opens) << c.what;
        if (c.ok && c.address == 0xF0000) {
            EXPECT_EQ(0, std::memcmp(buffer.data(), "$IPL", 4)) << c.what;
        }
        if (c.ok && c.address == 0xC0000) {
            EXPECT_EQ(0xC5, buffer[4095]) << c.what;
        }
    }
    EXPECT_EQ(0u, sim->openDescriptors());
    sim->removePath("/dev/mem");
    unsigned char byte;
    EXPECT_FALSE(Memory::Read(0xF0000, &byte, 1));
}

TEST_F(BootRig, TheIplTableOfTheBiosImage)
{
    std::vector<uint16_t> twenty;
    for (uint16_t i = 0; i < 20; ++i)
        twenty.push_back(static_cast<uint16_t>(i % 2 == 0 ? 0x0102 : 0x80));
    struct Case {
        const char* what;
        Bytes image;
        unsigned long entries;
    };
    const Case cases[] = {
        {"twenty entries: the first sixteen", biosImage(0x100, twenty), 16},
        {"a type of 0 ends the table", biosImage(0x100, {0x03, 0x05, 0, 0x02}), 2},
        {"entries that would start beyond 65520", biosImage(65520, {0x02}), 0},
        {"entries starting at 65520: one fits", biosImage(65516, {0x02, 0x03}), 1},
        {"no signature", Bytes(65536, 0x02), 0},
    };
    for (const Case& c : cases) {
        memory->place(0xF0000, c.image);
        IPLTable table;
        table.Init();
        EXPECT_EQ(c.entries, table.count()) << c.what;
    }
    memory->place(0xF0000, biosImage(0x100, {0x0102, 0x80, 0x06, 0x21, 0x10}));
    IPLTable table;
    table.Init();
    ASSERT_EQ(5u, table.count());
    EXPECT_EQ("ATTR_VALUE_BOOT_DEVICE_ORDER_HD", static_cast<const std::string&>(table[0].text)); // by the low byte
    EXPECT_EQ(0x0102, table[0].deviceType);
    EXPECT_EQ("ATTR_VALUE_BOOT_DEVICE_ORDER_PXE", static_cast<const std::string&>(table[1].text));
    EXPECT_EQ("ATTR_VALUE_BOOT_DEVICE_ORDER_PXE", static_cast<const std::string&>(table[2].text));
    EXPECT_EQ("", static_cast<const std::string&>(table[3].text)); // a type without a text
    EXPECT_EQ("ATTR_VALUE_BOOT_DEVICE_ORDER_BLDQCONTROLLER", static_cast<const std::string&>(table[4].text));
    EXPECT_EQ(0x10, table[0xFF].deviceType); // beyond the table: the last entry
    // A later image with fewer entries leaves the higher ones.
    memory->place(0xF0000, biosImage(0x100, {0x03}));
    table.Init();
    EXPECT_EQ(5u, table.count());
    EXPECT_EQ("ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM", static_cast<const std::string&>(table[0].text));

    IPLTable empty;
    EXPECT_EQ(0, empty[3].deviceType);
    EXPECT_EQ("", static_cast<const std::string&>(empty[3].text));
}

TEST_F(BootRig, TheDeviceOrderIsEmptyUntilThePlatformGivesIt)
{
    memory->place(0xF0000, biosImage(0x100, {0x01, 0x02, 0x03}));
    EXPECT_TRUE(BootOrder::GetOrder().empty()); // not fifteen copies of entry 0
    EXPECT_FALSE(BootOrder::SetFirstBootDevice("ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY"));
    EXPECT_EQ(3u, BootOrder::m_systemIPLTable.count());
}

TEST_F(BootRig, AGivenDeviceOrderNamesItsDevices)
{
    memory->place(0xF0000, biosImage(0x100, {0x01, 0x02, 0x03}));
    const Bytes given{2, 0, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(BootOrder::m_ZHVIPLTable, given.data(), given.size());
    BootOrder::m_bootDevicesOrderRead = true;
    const Common::list<std::string> order = BootOrder::GetOrder();
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM", "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY",
                                        "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"}),
              std::vector<std::string>(order.begin(), order.end()));
    EXPECT_FALSE(BootOrder::SetFirstBootDevice("attr_value_boot_device_order_hd")); // case counts
    // A match whose write the platform refuses leaves the order as it was.
    EXPECT_FALSE(BootOrder::SetFirstBootDevice("ATTR_VALUE_BOOT_DEVICE_ORDER_HD"));
    EXPECT_EQ(given, orderBytes());
}

} // namespace
