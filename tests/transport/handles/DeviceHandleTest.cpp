/*
 * Checks how a device handle, one string of 27 text fields parted by "\r\n", is split, joined and
 * read, and how device nodes are opened from it. The first tests compare the ways of splitting and
 * joining with one another, and later ones build handles with handleWith and pass them to the
 * readers of single fields. The address tests turn the text of an address field into the eight
 * bytes of a LUN. The last tests run OpenDeviceNode and SendIOCTL against simulated nodes, where a
 * Sim::Environment must exist and hold the node before it is opened.
 */
#include "common/text/Conversion.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/handles/DeviceAddress.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/handles/StorageAdapterType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>

using namespace Core::SysMod;
using TransportTest::handleWith;

namespace {

TEST(DeviceHandle, SplitsAtEverySeparatorAndIgnoresFieldsPastTheLast)
{
    std::string table[HandleFieldCount];
    toPropertyTable("whole text", table);
    EXPECT_EQ(table[0], "whole text");
    for (std::size_t i = 1; i < HandleFieldCount; ++i)
        EXPECT_TRUE(table[i].empty());

    std::string longer;
    for (int i = 0; i < 30; ++i)
        longer += (i ? "\r\n" : "") + std::to_string(i);
    // Thirty fields go in, and the valid indexes are 0 to 26, so "27", "28" and "29" are dropped
    // and not added to the last field.
    toPropertyTable(longer, table);
    EXPECT_EQ(table[0], "0");
    EXPECT_EQ(table[26], "26");

    // Two separators in a row enclose an empty field; they are not merged, or "c" would move to
    // index 1.
    toPropertyTable("a\r\n\r\nc", table);
    EXPECT_EQ(table[0], "a");
    EXPECT_EQ(table[1], "");
    EXPECT_EQ(table[2], "c");
}

TEST(DeviceHandle, OneFieldIsTheFieldOfTheWholeSplit)
{
    std::string longer;
    for (int i = 0; i < 30; ++i)
        longer += (i ? "\r\n" : "") + std::to_string(i);
    // The samples include a handle ending in a separator and one ending in a lone carriage return,
    // where a splitter and a single-field reader could easily disagree about the last field.
    for (const std::string& handle : {std::string(), std::string("whole text"), std::string("a\r\n\r\nc"),
                                     std::string("a\r\n"), std::string("\r\n\r"), longer}) {
        std::string table[HandleFieldCount];
        toPropertyTable(handle, table);
        std::string_view views[HandleFieldCount];
        toFieldViews(handle, views);
        // The loop runs two indexes past the table to show that handleField returns an empty
        // string there; the condition keeps table[i] itself within bounds.
        for (std::size_t i = 0; i < HandleFieldCount + 2; ++i)
            EXPECT_EQ(handleField(handle, i), i < HandleFieldCount ? table[i] : std::string()) << i;
        for (std::size_t i = 0; i < HandleFieldCount; ++i)
            EXPECT_EQ(views[i], table[i]) << i;
    }
}

TEST(DeviceHandle, AHandleMadeFromSomeFieldsIsTheJoinOfTheirTable)
{
    struct Case {
        std::initializer_list<HandleFieldText> fields;
        std::initializer_list<std::pair<std::size_t, std::string>> table;
    };
    // Indexes must rise from one accepted field to the next. In the last case 4 and the second 5
    // do not exceed 5, and 27 is out of range; being left out, 27 does not block the 6 that
    // follows.
    const Case cases[] = {
        {{}, {}},
        {{{0, "first"}}, {{0, "first"}}},
        {{{26, "last"}}, {{26, "last"}}},
        {{{0, "a"}, {1, ""}, {3, "key"}, {19, "12"}, {26, "z"}}, {{0, "a"}, {3, "key"}, {19, "12"}, {26, "z"}}},
        // Out of order, repeated or past the last index: left out.
        {{{5, "x"}, {4, "y"}, {5, "again"}, {27, "past"}, {6, "w"}}, {{5, "x"}, {6, "w"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinHandleFields(c.fields), handleWith(c.table));
}

TEST(DeviceHandle, JoiningASplitHandleGivesTheSameFields)
{
    std::string table[HandleFieldCount];
    // Indexes divisible by 3 stay empty, which covers an empty first field. Index 26 is not
    // divisible by 3, so the handle ends in "f26".
    for (std::size_t i = 0; i < HandleFieldCount; ++i)
        table[i] = i % 3 ? "f" + std::to_string(i) : "";
    const std::string handle = toDeviceInfo(table);
    // The empty field 0 leaves only its separator, then come "f1" and the next separator: six
    // characters.
    EXPECT_EQ(handle.substr(0, 6), "\r\nf1\r\n");
    // Separators stand between fields and not after the last one. This check relies on field 26
    // having text, since an empty one would leave the handle ending in "\r\n".
    EXPECT_NE(handle.substr(handle.size() - 2), "\r\n");
    std::string again[HandleFieldCount];
    toPropertyTable(handle, again);
    for (std::size_t i = 0; i < HandleFieldCount; ++i)
        EXPECT_EQ(again[i], table[i]) << i;
}

TEST(DeviceHandle, FieldsWrittenByNameReadBackByName)
{
    // A name that shared another's index would lose its text to the later
    // write.
    namespace Field = HandleField;
    // A field name is covered only if it is listed here, so a new one has to be added by hand.
    const std::size_t named[] = {
        Field::PciIdentity, Field::PciSubsystemIdentity, Field::ClassCode, Field::UniqueKey, Field::NodePath,
        Field::Slot, Field::SerialNumber, Field::FirmwareVersion, Field::OptionRomVersion, Field::Status,
        Field::DriverName, Field::AdapterDriverName, Field::DriverVersion, Field::IoBypass, Field::PciLocation,
        Field::AccessName, Field::Description, Field::VolumeIdentifier, Field::DeviceIndex, Field::AdapterKind,
        Field::Address, Field::InterfaceType, Field::DeviceType, Field::ParentAddress, Field::Model, Field::InUse};
    std::string table[HandleFieldCount];
    for (std::size_t i = 0; i < std::size(named); ++i)
        table[named[i]] = "text" + std::to_string(i);
    const std::string handle = toDeviceInfo(table);
    // Reading starts after all the writes are done. Had the names at positions 3 and 7 the same
    // index, position 3 would read back "text7".
    for (std::size_t i = 0; i < std::size(named); ++i)
        EXPECT_EQ(handleField(handle, named[i]), "text" + std::to_string(i)) << i;
}

TEST(DeviceHandle, ReadersTakeTheirFields)
{
    // A CSMI address holds a phy number and then a SAS address, parted by colons. The index "12x"
    // shows that reading a number stops at the first character that is no digit.
    const std::string h = handleWith({{3, "/sys/devices/pci0000:00/0000:01:00.0"},
                                      {19, "12x"},
                                      {21, "CSMI:3:5000001234567890"},
                                      {23, "EXPANDER"},
                                      {24, "CSMI:7:50000000000000AA"}});
    EXPECT_EQ(getDeviceUniqueKey(h), "/sys/devices/pci0000:00/0000:01:00.0");
    EXPECT_EQ(getDeviceIndex(h), 12);
    EXPECT_EQ(getDeviceType(h), 5);
    EXPECT_EQ(getSasAddress(h), "5000001234567890");
    EXPECT_EQ(getPhyIdentifier(h), 3);
    EXPECT_EQ(getParentSasAddress(h), "50000000000000AA");
    EXPECT_EQ(getParentPhyIdentifier(h), 7);
    unsigned char bytes[8] = {};
    // The 16 hexadecimal digits become eight bytes in the order written, from "50" first to "90"
    // last.
    getSasAddress(h, bytes);
    EXPECT_EQ(bytes[0], 0x50);
    EXPECT_EQ(bytes[7], 0x90);
    EXPECT_FALSE(isCellBasedSystem());
}

TEST(DeviceHandle, MalformedAddressesReadAsEmptyOrZero)
{
    // "CSMI:3" has no second colon, so even the phy number that is present reads as 0.
    const std::string noColon = handleWith({{21, "CSMI:3"}, {24, "CISS:0011223344556677"}});
    EXPECT_EQ(getPhyIdentifier(noColon), 0);
    EXPECT_EQ(getSasAddress(noColon), "");
    EXPECT_EQ(getParentSasAddress(noColon), ""); // only CSMI parents have one
    EXPECT_EQ(getDeviceIndex(noColon), 0);
    // A handle without a device type gets the same code, 8, as a logical drive.
    EXPECT_EQ(getDeviceType(noColon), 8);
    // The CISS text that gives nothing as a parent address is accepted in the device's own address
    // field.
    EXPECT_EQ(getSasAddress(handleWith({{21, "CISS:0011223344556677"}})), "0011223344556677");
    EXPECT_EQ(getSasAddress(handleWith({{21, "SCSI:0:1:0"}})), "");
}

TEST(DeviceHandle, DeviceTypeCodes)
{
    const std::pair<const char*, unsigned short> cases[] = {
        {"SEP", 6}, {"EXPANDER", 5}, {"PHYSICAL_DRIVE", 0}, {"TAPE_DRIVE", 1}, {"LOGICAL_DRIVE", 8}, {"", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(getDeviceType(handleWith({{23, c.first}})), c.second) << c.first;
}

TEST(DeviceHandle, SameDeviceComparesKeyAndAddressOnly)
{
    const std::string a = handleWith({{3, "/sys/x"}, {21, "CISS:0000000000004000"}, {6, "S1"}});
    // Fields 6 and 23 differ from those of the first handle, and the two still count as the same
    // device.
    const std::string b = handleWith({{3, "/sys/x"}, {21, "CISS:0000000000004000"}, {6, "S2"}, {23, "SEP"}});
    EXPECT_TRUE(isSameDevice(a, b));
    EXPECT_FALSE(isSameDevice(a, handleWith({{3, "/sys/y"}, {21, "CISS:0000000000004000"}})));
    // This address is one zero shorter, which is enough to make it another device: the text
    // counts, not its numeric value.
    EXPECT_FALSE(isSameDevice(a, handleWith({{3, "/sys/x"}, {21, "CISS:000000000000400"}})));
}

TEST(DeviceHandle, BusIndexDependsOnTheDeviceType)
{
    // The same address gives bus 1 for a physical drive and bus 2 for a logical device, so the
    // type field must be set before the bus index means anything. A CSMI address gives 0 even with
    // the same digits.
    EXPECT_EQ(getDeviceBusIndex(handleWith({{21, "CISS:0000024100000000"}, {23, "PHYSICAL_DRIVE"}})), 1);
    EXPECT_EQ(getDeviceBusIndex(handleWith({{21, "CISS:0000024100000000"}, {23, "LOCAL_LOGICAL_DEVICE"}})), 2);
    EXPECT_EQ(getDeviceBusIndex(handleWith({{21, "CISS:0000024100000000"}, {23, "EXTERNAL_LOGICAL_DEVICE"}})), 2);
    EXPECT_EQ(getDeviceBusIndex(handleWith({{21, "CSMI:1:0000024100000000"}})), 0);
}

TEST(DeviceHandle, AdapterKindIsOneToFourDecimalDigitsOrTheGenericKind)
{
    const unsigned short generic = Interface::SysMod::Discovery::StorageAdapterGeneric;
    // Length is judged before value: "0003" is 3, but "00000" has five digits and falls back to
    // the generic kind although its value would be 0. Signs and blanks are refused too, which a
    // plain number parser might skip over.
    const struct {
        const char* text;
        unsigned short kind;
    } cases[] = {{"0", 0},        {"1", 1},          {"6", 6},         {"0003", 3},     {"9999", 9999},
                 {"", generic},   {"12345", generic}, {"00000", generic}, {"1a", generic}, {" 1", generic},
                 {"+1", generic}, {"-1", generic},   {"1 ", generic},  {"\x31", 1}};
    for (const auto& c : cases) {
        std::string table[HandleFieldCount];
        table[HandleField::AdapterKind] = c.text;
        EXPECT_EQ(c.kind, adapterKindOf(table)) << "'" << c.text << "'";
    }
}

TEST(DeviceAddress, TheFirstFourCharactersNameTheForm)
{
    // Only the first four characters count and case matters, so "CSMIX" passes and "ciss:0102"
    // does not. The last address is built with an explicit length because it contains a NUL; that
    // NUL must not be matched with the end of the three-letter form.
    const struct {
        std::string address;
        const char* form;
        bool has;
    } cases[] = {{"CISS:0102", "CISS", true},  {"CISS", "CISS", true},       {"CSMIX", "CSMI", true},
                 {"CIS", "CISS", false},       {"", "CISS", false},          {"ciss:0102", "CISS", false},
                 {"BMIC:1", "CISS", false},    {std::string("CIS\0:", 5), "CIS", false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.has, addressHasForm(c.address, c.form)) << c.address << " " << c.form;
}

TEST(DeviceAddress, BmicAddressesUseVolumeAddressing)
{
    unsigned char lun[8];
    // 258 is 0x0102, stored low byte first as 02 01, and the fourth byte is set to 0x40.
    lunFromBmicAddress("BMIC:258", lun);
    const unsigned char expected[8] = {0x02, 0x01, 0x00, 0x40, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(lun, expected, 8));
    // The buffer still holds the previous LUN, so this also shows that bytes without text are
    // zeroed: the 0x40 has to disappear.
    lunFromCissAddress("CISS:0102", lun); // a short text fills only its bytes
    const unsigned char shortLun[8] = {0x01, 0x02, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(lun, shortLun, 8));
}

TEST(DeviceAddress, CissAddressPiecesReadAsTheCommonHexadecimalReaderReadsThem)
{
    // Every pair of characters an address text may hold, well formed or
    // not: each piece gives the byte the common reader gives it.
    const std::string characters = "0123456789abcdefABCDEFxXgG :-\r";
    for (const char first : characters)
        for (const char second : characters) {
            const std::string piece{first, second};
            unsigned char lun[8];
            // The filler 0xEE is expected nowhere in the result, so a byte the function fails to
            // write makes the comparison fail.
            std::memset(lun, 0xEE, sizeof lun);
            // The "7F" after the piece shows that a malformed pair neither stops the reading nor
            // shifts the byte that follows.
            lunFromCissAddress("CISS:" + piece + "7F", lun);
            const unsigned char expected[8] = {Conversion::hexStringToByte(piece), 0x7F, 0, 0, 0, 0, 0, 0};
            EXPECT_EQ(0, std::memcmp(lun, expected, 8)) << piece;
        }
    // Too short for a byte, odd lengths and more than eight bytes.
    const struct {
        const char* address;
        unsigned char lun[8];
    } cases[] = {{"", {}},
                 {"CISS:", {}},
                 {"CISS:1", {}},
                 {"CISS:123", {0x12}},
                 {"CISS:00112233445566778899", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}}};
    // An odd last digit is dropped, so "CISS:123" gives only 0x12, and of ten bytes of text the
    // first eight are kept.
    for (const auto& c : cases) {
        unsigned char lun[8];
        std::memset(lun, 0xEE, sizeof lun);
        lunFromCissAddress(c.address, lun);
        EXPECT_EQ(0, std::memcmp(lun, c.lun, 8)) << c.address;
    }
}

TEST(DeviceHandle, ACarriageReturnInsideAFieldIsNoSeparator)
{
    // Only a carriage return directly followed by a line feed separates. In "b\r\r\nc" the first
    // return belongs to field 0 and the second starts the separator.
    const std::string handle = "a\rb\r\r\nc\n\r\nd\r";
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    EXPECT_EQ(table[0], "a\rb\r");
    EXPECT_EQ(table[1], "c\n");
    EXPECT_EQ(table[2], "d\r");
    EXPECT_EQ(table[3], "");
    EXPECT_EQ(handleField(handle, 1), "c\n");
    EXPECT_EQ(handleField(handle, 2), "d\r");
}

// Simulated node that accepts request 0x1, refuses any other with EPERM, and records the last
// request and the open flags for the tests to inspect.
class CountingNode : public Sim::Device {
public:
    int ioctl(unsigned long request, void*, int& error) override
    {
        last = request;
        if (request == 0x1)
            return 7; // any non-negative result is success
        error = EPERM;
        return -1;
    }
    unsigned long last = 0;
    // Stays -1 until the node has been opened.
    int lastFlags = -1;
    void opened(int flags) override { lastFlags = flags; }
};

TEST(OpenDeviceNode, OpensTheNodeOfTheHandleAndClosesItAgain)
{
    Sim::Environment sim;
    auto device = std::make_shared<CountingNode>();
    sim->addNode("/dev/sg3", device);
    std::string table[HandleFieldCount];
    // Index 3 supplies the key and index 4 the path of the node to open.
    table[3] = "/sys/key";
    table[4] = "/dev/sg3";
    {
        // The inner block ends the object's life, so the descriptor count afterwards shows that
        // the destructor closed the node.
        OpenDeviceNode node(table, false);
        EXPECT_TRUE(node.isOpen());
        EXPECT_EQ(node.error, 0u);
        EXPECT_EQ(node.key, "/sys/key");
        EXPECT_FALSE(node.bsg);
        EXPECT_EQ(node.csmiController, -1);
        // The mask leaves only the access mode, so other open flags do not affect the test.
        EXPECT_EQ(device->lastFlags & O_ACCMODE, O_RDWR);
        EXPECT_EQ(sim->openDescriptors(), 1u);
    }
    EXPECT_EQ(sim->openDescriptors(), 0u);
    OpenDeviceNode readOnly(std::string("/dev/sg3"), true);
    EXPECT_EQ(device->lastFlags & O_ACCMODE, O_RDONLY);
}

TEST(OpenDeviceNode, CsmiMarkerAndBsgPathsAreRecognised)
{
    Sim::Environment sim;
    sim->addNode("/dev/mpt2ctl", std::make_shared<CountingNode>());
    sim->addNode("/dev/bsg/0:0:0:0", std::make_shared<CountingNode>());
    // The text before the marker is the path that gets opened, and the number after it becomes the
    // controller.
    OpenDeviceNode csmi(std::string("/dev/mpt2ctl:CSMIDEVID:2"), false);
    EXPECT_TRUE(csmi.isOpen());
    EXPECT_EQ(csmi.csmiController, 2);
    // This reads the first recorded call, so no other node may be opened earlier in this test.
    EXPECT_EQ(sim->calls().front().path, "/dev/mpt2ctl");
    OpenDeviceNode bsg(std::string("/dev/bsg/0:0:0:0"), false);
    EXPECT_TRUE(bsg.bsg);
}

TEST(OpenDeviceNode, AFailedOpenKeepsItsErrnoAndIssuesNoIoctl)
{
    Sim::Environment sim;
    OpenDeviceNode missing(std::string("/dev/sg9"), false);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.fd, -1);
    EXPECT_EQ(missing.error, static_cast<uint32_t>(ENOENT));

    sim->addNode("/dev/sg1", std::make_shared<CountingNode>());
    // The node exists here, so the error has to come from the refused open and not from a missing
    // path.
    sim->failOpen("/dev/sg1", EACCES);
    OpenDeviceNode refused(std::string("/dev/sg1"), false);
    EXPECT_EQ(refused.error, static_cast<uint32_t>(EACCES));
}

TEST(SendIOCTL, ReportsErrnoOnlyOnFailureAndKeepsHighRequestNumbers)
{
    Sim::Environment sim;
    auto device = std::make_shared<CountingNode>();
    sim->addNode("/dev/ctl", device);
    OpenDeviceNode node(std::string("/dev/ctl"), false);
    // 99 is a marker: a successful call must leave the caller's error variable untouched.
    unsigned int error = 99;
    EXPECT_TRUE(SendIOCTL(node.fd, 0x1, nullptr, error));
    EXPECT_EQ(error, 99u);
    // As an int this request is negative. Widened with its sign to a 64-bit unsigned long it would
    // reach the device as 0xFFFFFFFFC058420B, so it must be converted through an unsigned 32-bit
    // value.
    EXPECT_FALSE(SendIOCTL(node.fd, static_cast<int>(0xC058420Bu), nullptr, error));
    EXPECT_EQ(device->last, 0xC058420Bul);
    EXPECT_EQ(error, static_cast<unsigned int>(EPERM));
}

} // namespace
