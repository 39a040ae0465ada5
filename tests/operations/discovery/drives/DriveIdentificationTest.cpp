/*
 * Checks how a drive is identified from what it answers over SCSI, ATA pass-through and NVMe. The
 * helpers build raw answers, attach() puts a simulated target on a device node and returns a
 * handle to it, and driveOn() makes a drive from that handle. A test then passes the drive to one
 * of the static read functions and compares the attributes and the unique identifier left on it.
 * The last test instead lays out a whole machine with its sysfs entries, runs the full discovery,
 * and also checks how the device nodes were opened.
 */
#include "operations/discovery/drives/DiscoverNonBrisnelPhysicalDrive.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "transport/handles/DeviceHandle.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/drives/NvmeNamespaceNode.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/drives/SimNvmeDrive.h"
#include "simulator/machines/devices/DriveAnswers.h"
#include "simulator/machines/devices/NvmeDriveInstall.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Operations::DiscoverNonBrisnelPhysicalDrive;
using TransportTest::handleWith;

// Vendor and product come as one string for bytes 8 to 31, so 24 characters at most; the revision
// written at byte 32 would cover anything longer. The vendor must be padded to eight characters to
// put the product in its place.
std::vector<uint8_t> standardInquiry(uint8_t type, const std::string& vendorProduct, const std::string& revision)
{
    std::vector<uint8_t> data(96, 0);
    data[0] = type;
    // The additional length counts the bytes after this one: 96 - 5 = 91.
    data[4] = 91;
    std::copy(vendorProduct.begin(), vendorProduct.end(), data.begin() + 8);
    std::copy(revision.begin(), revision.end(), data.begin() + 32);
    return data;
}

// Page 00h, the list by which discovery decides what else to ask for. A page stored on a disk but
// left out here is not used, which several tests rely on.
std::vector<uint8_t> supportedPages(const std::vector<uint8_t>& codes)
{
    std::vector<uint8_t> page(4 + codes.size(), 0);
    page[3] = static_cast<uint8_t>(codes.size());
    std::copy(codes.begin(), codes.end(), page.begin() + 4);
    return page;
}

// `type` is the whole second byte of a designator: the low four bits are the kind and bits 4-5
// what it names. 0x13 is therefore an NAA (3) of the target port (1), while plain 3 belongs to the
// logical unit.
struct Designator {
    uint8_t codeSet, type;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> identificationPage(const std::vector<Designator>& designators)
{
    std::vector<uint8_t> page = {0, 0x83, 0, 0};
    for (const Designator& d : designators) {
        page.insert(page.end(), {d.codeSet, d.type, 0, static_cast<uint8_t>(d.bytes.size())});
        page.insert(page.end(), d.bytes.begin(), d.bytes.end());
    }
    // Set last, when the size is known: one eight-byte designator makes a page of 16 bytes and a
    // length of 12. Only the low length byte is written, so the designators may take 255 bytes at
    // most.
    page[3] = static_cast<uint8_t>(page.size() - 4);
    return page;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The serial is stored as given, surrounding spaces included, so that trimming is left to the code
// under test.
std::vector<uint8_t> serialPage(const std::string& serial)
{
    std::vector<uint8_t> page(4 + serial.size(), 0);
    page[1] = 0x80;
    page[3] = static_cast<uint8_t>(serial.size());
    std::copy(serial.begin(), serial.end(), page.begin() + 4);
    return page;
}

// An ATA identify answer as the drive sends it: text words byte-swapped.
std::vector<uint8_t> ataIdentify(const std::string& serial, const std::string& firmware, const std::string& model,
                                 uint64_t sectors, uint64_t worldWideName, uint16_t rotation)
{
    std::vector<uint8_t> data(512, 0);
    // Pads or cuts the value to its field and swaps each pair of characters: "SN-1" is stored as
    // "NS1-". The length must be even, as a last odd character would not be written.
    auto text = [&](std::size_t offset, std::size_t length, std::string value) {
        value.resize(length, ' ');
        for (std::size_t i = 0; i + 1 < length; i += 2) {
            data[offset + i] = static_cast<uint8_t>(value[i + 1]);
            data[offset + i + 1] = static_cast<uint8_t>(value[i]);
        }
    };
    text(20, 20, serial);
    text(46, 8, firmware);
    text(54, 40, model);
    // The sector count, words 100 to 103, low byte first.
    for (int i = 0; i < 8; ++i)
        data[200 + i] = static_cast<uint8_t>(sectors >> (8 * i));
    for (int w = 0; w < 4; ++w) { // words 108-111, most significant word first
        // For 0x5000CCA012345678 the first word is 0x5000, stored as 0x00, 0x50: the words run
        // from high to low, the bytes inside each from low to high.
        const uint16_t word = static_cast<uint16_t>(worldWideName >> (16 * (3 - w)));
        data[216 + 2 * w] = static_cast<uint8_t>(word);
        data[216 + 2 * w + 1] = static_cast<uint8_t>(word >> 8);
    }
    // The rotation word: 1 means a medium that does not rotate, a value such as 7200 a speed.
    data[434] = static_cast<uint8_t>(rotation);
    data[435] = static_cast<uint8_t>(rotation >> 8);
    return data;
}

// The identifier is a method of the concrete class, not an attribute. Casting to a reference makes
// a device of another type throw instead of being read wrongly.
std::string uniqueIdOf(const Common::shared_ptr<Core::Device>& drive)
{
    return dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).UniqueID();
}

// CHECK CONDITION, ILLEGAL REQUEST.
Sim::ScsiAnswer refused(const Sim::ScsiExchange&)
{
    Sim::ScsiAnswer answer;
    answer.status = 2;
    answer.sense = Sim::fixedSense(5, 0x20, 0);
    return answer;
}

// A disk that answers no READ CAPACITY.
class NoCapacityDisk : public Sim::SimDisk {
protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        // The emptiness check comes first because the first byte of an empty command must not be
        // read.
        if (!exchange.cdb.empty() && exchange.cdb[0] == 0x25)
            return refused(exchange);
        return Sim::SimDisk::answer(exchange);
    }
};

// Each test gets a new object and with it a new simulated environment, so node names such as
// /dev/sda can be used again from test to test.
class DriveIdentification : public ::testing::Test {
protected:
    // A drive on its own sg node; its handle names the node and the
    // transport.
    std::string attach(const std::string& node, std::shared_ptr<Sim::ScsiTarget> target,
                       const std::string& transport = "SCSI")
    {
        // The target is shared with the caller, who can still change its answers or read the
        // exchanges it has recorded.
        sim->addNode(node, std::make_shared<Sim::SgDevice>(std::move(target)));
        // The first five characters, "/dev/", are cut off: "/dev/sda" gives "/sys/block/sda". The
        // node must therefore begin with "/dev/".
        return handleWith({{3, "/sys/block/" + node.substr(5)}, {4, node}, {22, transport}});
    }
    // A drive takes two handles, its own and that of its NVMe controller. Without a controller its
    // own is used for both. The returned pointer owns the drive.
    static Common::shared_ptr<Core::Device> driveOn(const std::string& handle, const std::string& nvme = "")
    {
        return Common::shared_ptr<Core::Device>(
            new Schema::NonBrisnelPhysicalDrive(handle, nvme.empty() ? handle : nvme));
    }
    static std::string uniqueId(const Common::shared_ptr<Core::Device>& drive) { return uniqueIdOf(drive); }
    // The common starting point: a disk with a padded serial and revision, so that trimming shows.
    // Page 80h is stored even if `pages` does not list it, and a test that lists 83h has to store
    // that page itself.
    template <class Disk = Sim::SimDisk>
    static std::shared_ptr<Disk> scsiDisk(std::vector<uint8_t> pages)
    {
        auto disk = std::make_shared<Disk>();
        disk->inquiry = standardInquiry(0, "DISKCO  MODEL X         ", " A1 ");
        disk->vpdPages[0x00] = supportedPages(pages);
        disk->vpdPages[0x80] = serialPage("  SER-1  ");
        disk->blockCount = 1000;
        return disk;
    }

    Sim::Environment sim;
};

// The identifier has to name the logical unit itself; port and device designators never supply it.
// An NAA, an EUI-64 or a name string will do, vendor specific and T10 designators will not.
TEST_F(DriveIdentification, WorldWideIdentifierFromTheIdentificationPage)
{
    const std::vector<uint8_t> lu = {0x50, 1, 2, 3, 4, 5, 6, 7}, port = {0x50, 9, 9, 9, 9, 9, 9, 9};
    // In the first row both designators belong to the logical unit, and the later one wins. In the
    // second, the zeros behind "naa.ABC" are dropped and the binary vendor specific designator
    // before it is ignored.
    struct Case {
        const char* name;
        std::vector<Designator> designators;
        // Empty if the unit must end without an identifier, and then without the WWID attribute as
        // well.
        std::string expected;
    } const cases[] = {
        {"two NAA", {{1, 3, lu}, {1, 3, port}}, "5009090909090909"},
        {"name string", {{1, 0, lu}, {2, 8, bytesOf(std::string("naa.ABC\0\0", 9))}}, "naa.ABC"},
        {"EUI-64", {{1, 2, lu}}, "5001020304050607"},
        // Byte 1 bits 4-5: 1 the target port, 2 the target device. The
        // logical unit's own designator wins wherever it stands.
        {"target port NAA after the logical unit's", {{1, 3, lu}, {1, 0x13, port}}, "5001020304050607"},
        {"target port NAA before the logical unit's", {{1, 0x13, port}, {1, 3, lu}}, "5001020304050607"},
        {"logical unit name string over a target device NAA",
         {{1, 0x23, port}, {2, 8, bytesOf("naa.LU")}}, "naa.LU"},
        // A unit with no designator of its own that names it has no
        // identifier: its port's or device's would be shared by every
        // logical unit behind them.
        {"only a target port NAA", {{1, 0x13, port}}, ""},
        {"only a target device name string", {{1, 0x14, lu}, {2, 0x28, bytesOf("naa.DEVICE")}}, ""},
        {"the unit's vendor specific designator and a target port NAA",
         {{2, 0x00, bytesOf("LUN10")}, {1, 0x13, port}}, ""},
        {"the unit's T10 designator and a target device EUI-64",
         {{2, 0x01, bytesOf("QEMU    QEMU HARDDISK")}, {1, 0x22, lu}}, ""},
        {"the unit's EUI-64 over a target port NAA", {{1, 0x13, port}, {1, 0x02, lu}}, "5001020304050607"},
    };
    // Gives each case a node of its own, /dev/sda, /dev/sdb and so on, so that no case finds the
    // disk of another. One letter is enough for 26 cases.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto disk = scsiDisk({0x80, 0x83});
        disk->vpdPages[0x83] = identificationPage(c.designators);
        auto drive = driveOn(attach("/dev/sd" + std::string(1, static_cast<char>('a' + n++)), disk));
        // True is expected in the rows without an identifier too: a missing one does not refuse
        // the drive.
        ASSERT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, false, false));
        EXPECT_EQ(c.expected, uniqueId(drive));
        EXPECT_EQ(!c.expected.empty(), drive->hasAttribute("ATTR_NAME_WWID"));
        // An absent attribute reads as an empty string, so this holds for the rows without an
        // identifier; the line above tells absent from empty.
        EXPECT_EQ(c.expected, drive->getValueFor("ATTR_NAME_WWID"));
        // Only the ends are trimmed. The two spaces that pad the vendor to eight characters stay
        // inside the model.
        EXPECT_EQ("DISKCO  MODEL X", drive->getValueFor("ATTR_NAME_DRIVE_MODEL"));
        EXPECT_EQ("SER-1", drive->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
        EXPECT_EQ("A1", drive->getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
        EXPECT_EQ("1000", drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
        EXPECT_TRUE(drive->hasAttribute("ATTR_NAME_MARKETING_BLOCKS"));
    }
}

// A disk whose page 83h holds no world wide designator (only vendor
// specific and T10 ones, as a virtual disk's), or that lists no page 83h:
// it keeps what INQUIRY and page 80h told, takes no identifier and is
// accepted on its capacity.
TEST_F(DriveIdentification, WithoutAWorldWideDesignatorTheIdentityStays)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> pages;
        bool capacityAnswers;
    } const cases[] = {
        {"vendor specific and T10 designators", {0x80, 0x83}, true},
        {"no page 83h", {0x80}, true},
        {"no capacity", {0x80, 0x83}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held as the base type because the two calls return pointers to different classes.
        std::shared_ptr<Sim::SimDisk> disk =
            c.capacityAnswers ? scsiDisk(c.pages) : scsiDisk<NoCapacityDisk>(c.pages);
        // Stored in every case, also in the one that does not list page 83h.
        disk->vpdPages[0x83] = identificationPage({{2, 0, bytesOf("drive-scsi0")}, {2, 1, bytesOf("QEMU    HARDDISK")}});
        auto drive = driveOn(attach("/dev/sd" + std::string(1, static_cast<char>('a' + n++)), disk));
        EXPECT_EQ(c.capacityAnswers, DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, false, false));
        EXPECT_EQ("", uniqueId(drive));
        EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_WWID"));
        EXPECT_EQ("ATTR_VALUE_INTERFACE_SAS", drive->getValueFor("ATTR_NAME_INTERFACE"));
        EXPECT_EQ("DISKCO  MODEL X", drive->getValueFor("ATTR_NAME_DRIVE_MODEL"));
        EXPECT_EQ("SER-1", drive->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
        EXPECT_EQ("A1", drive->getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
        // The capacity is what decides: without it the drive is refused with a total of 0,
        // although the identity checked above has already been put on it.
        EXPECT_EQ(c.capacityAnswers ? "1000" : "0", drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
    }
}

// A listed page 89h makes the drive SATA, otherwise it is SAS. Solid state is learned from page
// B1h if it is listed, and from MODE SENSE if not.
TEST_F(DriveIdentification, TheInterfaceRule)
{
    std::vector<uint8_t> mode(32, 0);
    // The mode page starts after an eight-byte header. Its rotation rate is at offset 20 of the
    // page, so in bytes 28 and 29 of the answer.
    mode[8] = 0x04;
    mode[29] = 1; // non-rotating
    std::vector<uint8_t> blockCharacteristics(64, 0);
    blockCharacteristics[1] = 0xB1;
    // The rate of page B1h is in bytes 4 and 5, high byte first, so this makes it 1: not rotating.
    blockCharacteristics[5] = 1;
    struct Case {
        std::vector<uint8_t> pages;
        bool modeSaysSolidState;
        const char* expected;
        // False only where page B1h has already given the answer and a second question would be
        // wasted.
        bool modeSenseSent;
    } const cases[] = {
        {{0x83, 0x89, 0xB1}, false, "ATTR_VALUE_INTERFACE_SATA_SSD", false},
        {{0x83}, true, "ATTR_VALUE_INTERFACE_SAS_SSD", true},
        {{0x83, 0x89}, false, "ATTR_VALUE_INTERFACE_SATA", true},
        {{0x83}, false, "ATTR_VALUE_INTERFACE_SAS", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto disk = scsiDisk(c.pages);
        // The running number ends the identifier, so that the cases do not share one.
        disk->vpdPages[0x83] = identificationPage({{1, 3, {0x50, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(n)}}});
        // Stored for every case though only the first lists it. The two rows without solid state
        // would fail if the page were read unlisted.
        disk->vpdPages[0xB1] = blockCharacteristics;
        disk->modeData = c.modeSaysSolidState ? mode : std::vector<uint8_t>(32, 0);
        auto drive = driveOn(attach("/dev/sd" + std::string(1, static_cast<char>('a' + n++)), disk));
        ASSERT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, false, false));
        EXPECT_EQ(c.expected, drive->getValueFor("ATTR_NAME_INTERFACE"));
        bool modeSense = false;
        // Looks through everything the disk was sent, since the command's place in the sequence
        // does not matter.
        for (const auto& exchange : disk->exchanges())
            modeSense = modeSense || exchange.cdb[0] == 0x5A;
        EXPECT_EQ(c.modeSenseSent, modeSense);
        // Page 80h is not listed: no serial number.
        EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_SERIAL_NUMBER"));
    }
}

// A disk whose page B1h or MODE SENSE answer moves fewer bytes than it
// leaves in the buffer (its residual says how many arrived).
class ShortRateDisk : public Sim::SimDisk {
public:
    // Which command is cut short and how many of its bytes count as arrived. Both are set before
    // the drive is read.
    uint8_t opcode = 0;
    int delivered = 0;

protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        // The full answer is kept and only the residual changed, so the buffer still holds a valid
        // rate past the point where delivery stopped. If 64 bytes are asked for and 5 delivered,
        // the residual is 59.
        Sim::ScsiAnswer answer = Sim::SimDisk::answer(exchange);
        // An INQUIRY is cut only for page B1h. The standard data and the other pages arrive whole,
        // so the identity is still read.
        if (exchange.cdb[0] == opcode && (opcode != 0x12 || exchange.cdb[2] == 0xB1))
            answer.residualOverride = static_cast<int>(exchange.dataInLength) - delivered;
        return answer;
    }
};

// The rotation rate is read only from the bytes that arrived: a page B1h
// or a mode page 04h that stops before its rate names no solid-state
// medium, whatever the rest of the buffer holds.
TEST_F(DriveIdentification, TheRotationRateComesFromTheBytesDelivered)
{
    std::vector<uint8_t> mode(32, 0);
    mode[8] = 0x04;
    mode[29] = 1;
    std::vector<uint8_t> characteristics(64, 0);
    characteristics[1] = 0xB1;
    characteristics[5] = 1;
    // Both bytes of the rate must arrive: page B1h needs 6 bytes and the mode answer 30. With 5 or
    // 29 only the high byte, which is zero, has come.
    struct Case {
        const char* name;
        std::vector<uint8_t> pages;
        uint8_t opcode;
        int delivered;
        const char* expected;
    } const cases[] = {
        {"page B1h whole", {0x83, 0xB1}, 0x12, 64, "ATTR_VALUE_INTERFACE_SAS_SSD"},
        {"page B1h cut before the rate", {0x83, 0xB1}, 0x12, 4, "ATTR_VALUE_INTERFACE_SAS"},
        {"page B1h cut inside the rate", {0x83, 0xB1}, 0x12, 5, "ATTR_VALUE_INTERFACE_SAS"},
        {"mode page 04h whole", {0x83}, 0x5A, 32, "ATTR_VALUE_INTERFACE_SAS_SSD"},
        {"mode page 04h cut before the rate", {0x83}, 0x5A, 28, "ATTR_VALUE_INTERFACE_SAS"},
        {"mode page 04h cut inside the rate", {0x83}, 0x5A, 29, "ATTR_VALUE_INTERFACE_SAS"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto disk = scsiDisk<ShortRateDisk>(c.pages);
        disk->opcode = c.opcode;
        disk->delivered = c.delivered;
        disk->vpdPages[0x83] = identificationPage({{1, 3, {0x50, 0, 0, 0, 0, 0, 1, static_cast<uint8_t>(n)}}});
        disk->vpdPages[0xB1] = characteristics;
        // In the page B1h rows MODE SENSE would arrive whole and report a medium that does not
        // rotate. They still expect plain SAS, so a listed page B1h that is cut short is not made
        // up for by the mode page.
        disk->modeData = mode;
        auto drive = driveOn(attach("/dev/sd" + std::string(1, static_cast<char>('a' + n++)), disk));
        ASSERT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, false, false));
        EXPECT_EQ(c.expected, drive->getValueFor("ATTR_NAME_INTERFACE"));
    }
}

// The total is blocks x block size / 512, rounded down: 1000 x 4096 / 512 = 8000, and 1000 x 520 /
// 512 = 1015.6 gives 1015.
TEST_F(DriveIdentification, CapacityInFiveHundredTwelveByteBlocks)
{
    struct Case {
        uint32_t blockSize;
        const char* expected;
    } const cases[] = {{4096, "8000"}, {512, "1000"}, {520, "1015"}};
    int n = 0;
    for (const Case& c : cases) {
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->blockCount = 1000; // last block address 999
        disk->blockSize = c.blockSize;
        auto drive = driveOn(attach("/dev/sd" + std::string(1, static_cast<char>('a' + n++)), disk));
        // No INQUIRY answer: no identity, yet the capacity is read and the
        // drive accepted.
        EXPECT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, false, false));
        EXPECT_EQ(c.expected, drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS")) << c.blockSize;
        EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_WWID"));
    }

    // A capacity beyond 32 bits whose long read fails: total 0, accepted.
    auto big = std::make_shared<Sim::ScriptedTarget>();
    // A last address of 0xFFFFFFFF says that the capacity does not fit in 32 bits and has to be
    // read with the long command. The block length that follows is 0x200, or 512.
    big->on(0x25, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 2, 0};
        return answer;
    });
    big->on(0x9E, refused);
    auto drive = driveOn(attach("/dev/sdx", big));
    // The first command was answered, so the drive is accepted; the marker is not taken for a real
    // size, and the total stays 0.
    EXPECT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, false, true));
    EXPECT_EQ("0", drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));

    // A processor's INQUIRY publishes no identity; without READ CAPACITY it
    // is refused.
    auto sep = std::make_shared<Sim::ScriptedTarget>();
    sep->on(0x12, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn = standardInquiry(0x0D, "VENDOR  SEP             ", "1.00");
        return answer;
    });
    sep->on(0x25, refused);
    auto processor = driveOn(attach("/dev/sdy", sep));
    // Here the first capacity command itself is refused, and unlike the large disk above the drive
    // is not accepted.
    EXPECT_FALSE(DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(processor, false, false));
    EXPECT_FALSE(processor->hasAttribute("ATTR_NAME_DRIVE_MODEL"));
}

// A capacity whose count of 512-byte blocks 64 bits cannot hold (a last
// address of 2^64 - 1, or a large count of large blocks) is the largest
// count, never a wrapped one, and so is its marketing size.
TEST_F(DriveIdentification, CapacitiesBeyondSixtyFourBitsAreTheLargestCount)
{
    // With a last address of 2^64 - 1, adding one for the count would already wrap to 0. In the
    // third row the count fits but times 8 it passes 2^65. The last row just fits: 2^60 blocks x 8
    // = 2^63.
    struct Case {
        uint64_t lastLba;
        uint32_t blockLength;
        const char* totalBlocks;
        // A multiple of ten in each row; for the largest total, ending in 615, it is the value
        // ending in 610.
        const char* marketingBlocks;
    } const cases[] = {
        {UINT64_MAX, 512, "18446744073709551615", "18446744073709551610"},
        {UINT64_MAX, 4096, "18446744073709551615", "18446744073709551610"},
        {uint64_t(1) << 62, 4096, "18446744073709551615", "18446744073709551610"},
        {(uint64_t(1) << 60) - 1, 4096, "9223372036854775808", "10837462143304361990"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLba);
        auto target = std::make_shared<Sim::ScriptedTarget>();
        // The short answer is the same for every case and only sends discovery on to the long
        // read.
        target->on(0x25, [](const Sim::ScsiExchange&) {
            Sim::ScsiAnswer answer;
            answer.dataIn = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 2, 0};
            return answer;
        });
        target->on(0x9E, [c](const Sim::ScsiExchange&) {
            Sim::ScsiAnswer answer;
            // High bytes first: the last address in bytes 0 to 7, the block length in bytes 8 to
            // 11, where 4096 becomes 00 00 10 00.
            answer.dataIn.assign(32, 0);
            for (int i = 0; i < 8; ++i)
                answer.dataIn[i] = static_cast<uint8_t>(c.lastLba >> (56 - 8 * i));
            for (int i = 0; i < 4; ++i)
                answer.dataIn[8 + i] = static_cast<uint8_t>(c.blockLength >> (24 - 8 * i));
            return answer;
        });
        auto drive = driveOn(attach("/dev/sd" + std::string(1, static_cast<char>('a' + n++)), target));
        EXPECT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(drive, false, true));
        EXPECT_EQ(c.totalBlocks, drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
        EXPECT_EQ(c.marketingBlocks, drive->getValueFor("ATTR_NAME_MARKETING_BLOCKS"));
    }
}

// The identifier is the world wide name if there is one, else the serial number, else empty.
TEST_F(DriveIdentification, AtaDrives)
{
    struct Case {
        const char* name;
        std::string serial, firmware;
        uint64_t wwn;
        // Of these values only 1 makes the drive an SSD; 7200 and 0 both leave it plain SATA.
        uint16_t rotation;
        const char* uniqueId; // "": left to where the drive sits
        // A revision that fills all eight characters shows its last four: "FW123456" becomes
        // "3456". The shorter ones are shown whole, with leading spaces kept and the padding
        // behind them dropped.
        const char* firmwareShown;
        const char* interface;
    } const cases[] = {
        {"world wide name", "SN-1", "FW123456", 0x5000CCA012345678ull, 1, "5000CCA012345678", "3456",
         "ATTR_VALUE_INTERFACE_SATA_SSD"},
        {"serial only", "SN-2", "  FW1", 0, 7200, "SN-2", "  FW1", "ATTR_VALUE_INTERFACE_SATA"},
        {"neither", "", "F2", 0, 0, "", "F2", "ATTR_VALUE_INTERFACE_SATA"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto disk = std::make_shared<Sim::SimDisk>();
        // No INQUIRY data is given to this disk, so everything checked below comes from the
        // identify answer.
        disk->ataIdentify = ataIdentify(c.serial, c.firmware, "ATA MODEL", 1953525168ull, c.wwn, c.rotation);
        auto drive = driveOn(attach("/dev/sd" + std::string(1, static_cast<char>('a' + n++)), disk, "SCSIPT"));
        ASSERT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadSATADeviceInfo(drive));
        EXPECT_EQ(c.uniqueId, uniqueId(drive));
        EXPECT_EQ(c.wwn != 0, drive->hasAttribute("ATTR_NAME_WWID"));
        EXPECT_EQ(c.firmwareShown, drive->getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
        EXPECT_EQ(c.interface, drive->getValueFor("ATTR_NAME_INTERFACE"));
        EXPECT_EQ("1953525168", drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
        EXPECT_EQ("ATA MODEL", drive->getValueFor("ATTR_NAME_DRIVE_MODEL"));
        // This path sets no marketing size, in contrast to the SAS and NVMe ones.
        EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_MARKETING_BLOCKS"));
    }
}

// The identity comes from the controller's Identify data and, with a node that takes SCSI, the
// capacity from READ CAPACITY on the namespace. The two are reached through different handles.
TEST_F(DriveIdentification, NvmeDrives)
{
    std::vector<uint8_t> identify(4096, 0);
    const std::string serial = "  NVSER-9           ", model = "NV MODEL" + std::string(32, ' '),
                      firmware = "ABCD1.02";
    // The serial starts at byte 4, the model at 24 and the firmware at 64. They are plain text,
    // without the byte swapping of the ATA answer.
    std::copy(serial.begin(), serial.end(), identify.begin() + 4);
    std::copy(model.begin(), model.end(), identify.begin() + 24);
    std::copy(firmware.begin(), firmware.end(), identify.begin() + 64);
    auto controller = std::make_shared<Sim::NvmeDevice>();
    // Answers each Identify with the controller's data, whatever the command asks about.
    controller->on(0x06, [identify](const nvme_admin_cmd&) {
        Sim::NvmeDevice::Answer answer;
        answer.data = identify;
        return answer;
    });
    sim->addNode("/dev/nvme0", controller);
    const std::string adapter = handleWith({{3, "/sys/nvme0"}, {4, "/dev/nvme0"}, {23, "NVME_DEVICE"}});
    auto namespaceDisk = std::make_shared<Sim::SimDisk>();
    namespaceDisk->blockCount = 2000;
    auto drive = driveOn(attach("/dev/nvme0n1", namespaceDisk, "NVME"), adapter);
    ASSERT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadNVMEDeviceInfo(drive));
    // The trimmed serial number alone is the identifier, since no world wide name is read on this
    // path.
    EXPECT_EQ("NVSER-9", uniqueId(drive));
    EXPECT_EQ("ATTR_VALUE_INTERFACE_NVME", drive->getValueFor("ATTR_NAME_INTERFACE"));
    EXPECT_EQ("NV MODEL", drive->getValueFor("ATTR_NAME_DRIVE_MODEL"));
    EXPECT_EQ("ABCD1.02", drive->getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
    EXPECT_EQ("2000", drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
    EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_WWID"));
    for (const auto& exchange : namespaceDisk->exchanges())
        EXPECT_NE(0x12, exchange.cdb[0]); // the capacity only

    // Identify works but READ CAPACITY fails: refused.
    auto failing = std::make_shared<Sim::ScriptedTarget>();
    failing->on(0x25, refused);
    // A good identity is not enough: without a capacity an NVMe drive is refused like a SAS one.
    EXPECT_FALSE(DiscoverNonBrisnelPhysicalDrive::ReadNVMEDeviceInfo(driveOn(attach("/dev/nvme0n2", failing, "NVME"), adapter)));

    // Without an answering controller: the SCSI identification, with the
    // combined identifier and the NVMe interface.
    auto translated = scsiDisk({0x80, 0x83});
    translated->vpdPages[0x83] = identificationPage({{1, 3, {0x50, 1, 1, 1, 1, 1, 1, 1}}});
    // No node is ever added for this path, so the controller cannot be asked.
    const std::string silent = handleWith({{3, "/sys/nvme9"}, {4, "/dev/nvme9"}});
    auto fallback = driveOn(attach("/dev/nvme9n1", translated, "NVME"), silent);
    ASSERT_TRUE(DiscoverNonBrisnelPhysicalDrive::ReadNVMEDeviceInfo(fallback));
    // The world wide name and the serial number joined by a colon, unlike the bare name that the
    // SAS test above expects.
    EXPECT_EQ("5001010101010101:SER-1", uniqueId(fallback));
    EXPECT_EQ("ATTR_VALUE_INTERFACE_NVME", fallback->getValueFor("ATTR_NAME_INTERFACE"));
    EXPECT_EQ("5001010101010101", fallback->getValueFor("ATTR_NAME_WWID"));
}

// On current kernels the namespace's block node refuses SCSI: the
// capacity comes from Identify Namespace of the namespace the node names
// (its identifier from the driver, not from the node's name).
TEST_F(DriveIdentification, NvmeCapacityFromIdentifyNamespace)
{
    std::vector<uint8_t> identify(4096, 0);
    // The serial is shorter than its field and followed by zeros, the firmware is padded with
    // spaces; both must come out without the filling.
    const std::string serial = "NVSER-7", firmware = "7.2.22  ";
    std::copy(serial.begin(), serial.end(), identify.begin() + 4);
    std::copy(firmware.begin(), firmware.end(), identify.begin() + 64);
    auto controller = std::make_shared<Sim::NvmeDevice>();
    // A namespace of zero blocks: it does answer Identify, but has no capacity to offer.
    std::vector<uint8_t> inactive = Sim::nvmeIdentifyNamespace(0, 512);
    // Namespace 3 has 1000 blocks of 4096 bytes, which is 8000 of 512. Number 9, used in the cases
    // below, is not among those the controller knows.
    Sim::answerIdentifyAndHealthLog(*controller, identify,
                                    {{3, Sim::nvmeIdentifyNamespace(1000, 4096)}, {4, inactive}},
                                    std::vector<uint8_t>(512, 0));
    sim->addNode("/dev/nvme0", controller);
    const std::string adapter = handleWith({{3, "/sys/nvme0"}, {4, "/dev/nvme0"}, {23, "NVME_DEVICE"}});
    auto translating = std::make_shared<Sim::SimDisk>();
    // Differs from the 8000 of the identified namespace, so the total tells which source was used.
    translating->blockCount = 2000;
    struct Case {
        const char* name;
        // What the driver reports for the node. It differs from the number in the node's name in
        // every case: the first is nvme0n1 but names namespace 3.
        uint32_t namespaceId;
        bool translates; // the node also answers SCSI, as older kernels do
        bool accepted;
        const char* totalBlocks;
    } const cases[] = {
        {"identified namespace", 3, false, true, "8000"},
        {"identified namespace, SCSI unused", 3, true, true, "8000"},
        {"unknown namespace, SCSI answers", 9, true, true, "2000"},
        {"unknown namespace, no SCSI", 9, false, false, nullptr},
        {"inactive namespace, no SCSI", 4, false, false, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string node = "/dev/nvme0n" + std::to_string(++n);
        // One disk serves all cases, so its record is emptied to keep an earlier case's commands
        // out of the check below.
        translating->clearExchanges();
        // Without an inner device the node refuses SCSI and can only tell its namespace.
        sim->addNode(node, std::make_shared<Sim::NvmeNamespaceNode>(
                               c.namespaceId, c.translates ? std::make_shared<Sim::SgDevice>(translating) : nullptr));
        auto drive = driveOn(handleWith({{3, "/sys/block/nvme0n1"}, {4, node}, {22, "NVME"}}), adapter);
        EXPECT_EQ(c.accepted, DiscoverNonBrisnelPhysicalDrive::ReadNVMEDeviceInfo(drive));
        if (!c.accepted)
            continue;
        EXPECT_EQ("NVSER-7", uniqueId(drive));
        EXPECT_EQ("7.2.22", drive->getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
        EXPECT_EQ(c.totalBlocks, drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
        EXPECT_TRUE(drive->hasAttribute("ATTR_NAME_MARKETING_BLOCKS"));
        // SCSI is only a fallback: nothing may be sent to the disk once Identify Namespace has
        // given the capacity.
        EXPECT_EQ(c.namespaceId == 3, translating->exchanges().empty());
    }
    // Identify Namespace went to the identifier the driver named.
    bool askedForThree = false;
    // A zero in the low byte of cdw10 selects Identify Namespace; the controller's own Identify
    // shares the operation code and would otherwise be counted too.
    for (const nvme_admin_cmd& command : controller->commands())
        askedForThree = askedForThree || (command.opcode == 0x06 && (command.cdw10 & 0xFF) == 0 && command.nsid == 3);
    EXPECT_TRUE(askedForThree);
}

// A SCSI disk that refuses ATA pass-through, as a virtio-scsi disk does.
class ScsiOnlyDisk : public Sim::SimDisk {
protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        // Both forms of the pass-through command are refused, the 16-byte and the 12-byte one, so
        // that ATA IDENTIFY cannot get through by the other. The rest goes to the ordinary disk.
        if (!exchange.cdb.empty() && (exchange.cdb[0] == 0x85 || exchange.cdb[0] == 0xA1))
            return refused(exchange);
        return Sim::SimDisk::answer(exchange);
    }
};

// An NVMe controller /dev/nvme<index> with several namespaces (identifier,
// blocks of 4096 bytes), laid out as the machines' NVMe drives are: each a
// block device nvme<index>n<identifier> below the controller whose node
// names its namespace and refuses SCSI.
void addNvmeController(Sim::Kernel& k, unsigned index, const Sim::Machines::DriveSpec& spec,
                       const std::map<uint32_t, uint64_t>& namespaces)
{
    auto controller = std::make_shared<Sim::NvmeDevice>();
    std::map<uint32_t, std::vector<uint8_t>> identified;
    // The controller answers for exactly the namespaces that get a node below, under the same
    // identifiers.
    for (const auto& space : namespaces)
        identified[space.first] = Sim::nvmeIdentifyNamespace(space.second, 4096);
    Sim::answerIdentifyAndHealthLog(*controller, Sim::Machines::nvmeIdentifyController(spec), identified,
                                    std::vector<uint8_t>(512, 0));
    const std::string name = "nvme" + std::to_string(index);
    k.addNode("/dev/" + name, controller);
    Sim::PciFunction function;
    // The index becomes the second digit of the bus, 1 giving 0000:41:00.0, so it must be a single
    // digit.
    function.address = "0000:4" + std::to_string(index) + ":00.0";
    function.classCode = "0x010802";
    function.vendor = function.subsystemVendor = "0x1b36";
    function.device = "0x0010";
    function.driver = "nvme";
    const std::string folder = Sim::addPciFunction(k, function) + "/nvme/" + name;
    k.addFile(folder + "/model", spec.vendor + " " + spec.product + "\n");
    k.addFile(folder + "/serial", spec.serial + "\n");
    k.addFile(folder + "/firmware_rev", spec.firmware + "\n");
    k.addSymlink("/sys/class/nvme/" + name, folder);
    for (const auto& space : namespaces) {
        const std::string block = name + "n" + std::to_string(space.first);
        // sysfs counts in units of 512 bytes whatever the block size, hence the factor 8: 32768
        // blocks are written as 262144.
        k.addFile(folder + "/" + block + "/size", std::to_string(space.second * 8) + "\n");
        k.addFile(folder + "/" + block + "/removable", "0\n");
        // Leads from the block device back to its controller, whose folder holds the model, serial
        // and firmware files.
        k.addSymlink(folder + "/" + block + "/device", folder);
        k.addSymlink("/sys/block/" + block, folder + "/" + block);
        // No inner SCSI device is passed, so the capacity has to come from Identify Namespace.
        k.addNode("/dev/" + block, std::make_shared<Sim::NvmeNamespaceNode>(space.first));
    }
}

// The disks of a machine without a controller, found by the whole
// discovery: a virtio-scsi disk (SCSIPT, refusing ATA IDENTIFY), one with
// the virtual machine's defaults (no world wide name, no serial number), an
// AHCI SATA disk, an NVMe namespace whose node refuses SCSI and a second
// NVMe controller with two namespaces. Each becomes a drive with its own
// identity, and no node is opened for writing.
TEST(PlainAdapterDrives, DisksBehindPlainAdaptersAndNvmeAreDrivesAndEveryOpenReadsOnly)
{
    DiscoveryTest::DiscoveryMachine machine;
    Sim::Kernel& k = machine.sim.kernel();
    k.addFile("/etc/mtab", "");
    k.addFile("/etc/fstab", "");

    auto virtio = std::make_shared<ScsiOnlyDisk>();
    virtio->inquiry = standardInquiry(0, "VELDRAN VIRTIODISK      ", "2.5+");
    virtio->vpdPages[0x00] = supportedPages({0x00, 0x80, 0x83});
    virtio->vpdPages[0x80] = serialPage("VSCSI0001");
    // The vendor specific designator comes first and must be passed over; the identifier is the
    // NAA behind it.
    virtio->vpdPages[0x83] = identificationPage(
        {{2, 0, bytesOf("VSCSI0001")}, {1, 3, {0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78}}});
    virtio->blockCount = 131072;
    const std::string virtioFunction = Sim::addPciFunction(
        k, {"0000:00:04.0", "0x010000", "0x1af4", "0x1004", "0x1af4", "0x0008", "virtio-pci"});
    // Both virtio disks sit on this host, at targets 0 and 1.
    const std::string virtioHost = Sim::addScsiHost(k, virtioFunction + "/virtio1", "host0", "virtio_scsi");
    Sim::addBlockDevice(k, Sim::addScsiDevice(k, virtioHost, "0:0:0:0", "0"),
                        {"sda", "131072", "0", "VELDRAN", "VIRTIODISK", ""});
    k.addNode("/dev/sda", std::make_shared<Sim::SgDevice>(virtio));

    auto plain = std::make_shared<ScsiOnlyDisk>();
    plain->inquiry = standardInquiry(0, "QEMU    QEMU HARDDISK   ", "2.5+");
    plain->vpdPages[0x00] = supportedPages({0x00, 0x83});
    // Neither a page 80h nor a designator that names the unit, so nothing the disk says identifies
    // it and its identifier is made from its handle.
    plain->vpdPages[0x83] = identificationPage({{2, 0, bytesOf("vplain")}});
    plain->blockCount = 98304;
    Sim::addBlockDevice(k, Sim::addScsiDevice(k, virtioHost, "0:0:1:0", "0"),
                        {"sdc", "98304", "0", "QEMU", "QEMU HARDDISK", ""});
    k.addNode("/dev/sdc", std::make_shared<Sim::SgDevice>(plain));

    auto sata = std::make_shared<Sim::SimDisk>();
    // INQUIRY has room for 16 characters of the product and cuts it to "Dis". The full "Disk"
    // expected below shows that the model came from the ATA answer.
    sata->inquiry = standardInquiry(0, "ATA     Veldran SATA Dis", "2.5+");
    sata->vpdPages[0x00] = supportedPages({0x00, 0x80, 0x89});
    sata->vpdPages[0x80] = serialPage("SATA0002");
    // The world wide name is 0, meaning none, so the serial number becomes the identifier.
    sata->ataIdentify = ataIdentify("SATA0002", "2.5+", "Veldran SATA Disk", 196608, 0, 0);
    sata->blockCount = 196608;
    const std::string ahci = Sim::addPciFunction(
        k, {"0000:00:1f.2", "0x010601", "0x8086", "0x2922", "0x1af4", "0x1100", "ahci"});
    const std::string ahciHost = Sim::addScsiHost(k, ahci + "/ata1", "host1", "ahci");
    Sim::addBlockDevice(k, Sim::addScsiDevice(k, ahciHost, "1:0:0:0", "0"),
                        {"sdb", "196608", "0", "ATA", "Veldran SATA Dis", ""});
    k.addNode("/dev/sdb", std::make_shared<Sim::SgDevice>(sata));

    Sim::Machines::DriveSpec nvme;
    nvme.interface = Sim::Machines::DriveInterface::Nvme;
    nvme.vendor = "QEMU";
    nvme.product = "NVMe Ctrl";
    nvme.serial = "NVME0003";
    nvme.firmware = "7.2.22";
    nvme.blocks = 262144;
    Sim::Machines::BuiltMachine built;
    Sim::Machines::addNvmeDrive(nvme, 0, k, built);
    // Only the serial differs. The sizes come from the map passed on the next line, not from the
    // copied block count.
    Sim::Machines::DriveSpec shared = nvme;
    shared.serial = "NVME0004";
    addNvmeController(k, 1, shared, {{1, 32768}, {2, 8192}});

    // After the whole setup and right before discovery, so that the calls checked at the end are
    // those of discovery alone.
    k.clearCalls();
    machine.reenumerate();

    // Keyed by device node, so the checks do not depend on the order of discovery. Two drives on
    // one node would fall together and spoil the count below.
    std::map<std::string, Common::shared_ptr<Core::Device>> drives;
    for (const auto& drive : machine.all("ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE"))
        drives[Core::SysMod::handleField(
            dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).ConcreteSCSIDevice::handle(),
            Core::SysMod::HandleField::NodePath)] = drive;
    // Two virtio disks, one SATA disk and three NVMe namespaces.
    ASSERT_EQ(6u, drives.size());
    // A controller with one namespace gives its drive the bare serial number. The two namespaces
    // of the other share a serial, so their numbers are appended to keep them apart: "NVME0004:1"
    // and "NVME0004:2". Their totals are 32768 x 8 = 262144 and 8192 x 8 = 65536.
    struct Expected {
        const char* node;
        const char* serial;
        const char* model;
        const char* firmware;
        const char* totalBlocks;
        const char* interface;
        const char* uniqueId; // null: the checksum of its handle
    } const expected[] = {
        {"/dev/sda", "VSCSI0001", "VELDRAN VIRTIODISK", "2.5+", "131072", "ATTR_VALUE_INTERFACE_SAS",
         "5000C50012345678"},
        {"/dev/sdc", "", "QEMU    QEMU HARDDISK", "2.5+", "98304", "ATTR_VALUE_INTERFACE_SAS", nullptr},
        {"/dev/sdb", "SATA0002", "Veldran SATA Disk", "2.5+", "196608", "ATTR_VALUE_INTERFACE_SATA", "SATA0002"},
        {"/dev/nvme0n1", "NVME0003", "QEMU NVMe Ctrl", "7.2.22", "262144", "ATTR_VALUE_INTERFACE_NVME", "NVME0003"},
        {"/dev/nvme1n1", "NVME0004", "QEMU NVMe Ctrl", "7.2.22", "262144", "ATTR_VALUE_INTERFACE_NVME",
         "NVME0004:1"},
        {"/dev/nvme1n2", "NVME0004", "QEMU NVMe Ctrl", "7.2.22", "65536", "ATTR_VALUE_INTERFACE_NVME",
         "NVME0004:2"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.node);
        // Must come before the lookup, because operator[] would add an empty pointer for a missing
        // node and the checks would then follow it.
        ASSERT_EQ(1u, drives.count(e.node));
        const auto& drive = drives[e.node];
        EXPECT_EQ(e.serial, drive->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
        EXPECT_EQ(e.model, drive->getValueFor("ATTR_NAME_DRIVE_MODEL"));
        EXPECT_EQ(e.firmware, drive->getValueFor("ATTR_NAME_FIRMWARE_REVISION"));
        EXPECT_EQ(e.totalBlocks, drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
        EXPECT_EQ(e.interface, drive->getValueFor("ATTR_NAME_INTERFACE"));
        // For a checksum only the prefix is compared: rfind() with position 0 finds "CHK_" at the
        // very start or not at all.
        if (e.uniqueId != nullptr)
            EXPECT_EQ(e.uniqueId, uniqueIdOf(drive));
        else
            EXPECT_EQ(0u, uniqueIdOf(drive).rfind("CHK_", 0)) << uniqueIdOf(drive);
    }

    int deviceOpens = 0;
    for (const auto& call : k.calls()) {
        // Reads of sysfs and other files do not matter here; only device nodes are held to the
        // rule.
        if (call.path.compare(0, 5, "/dev/") != 0)
            continue;
        if (call.what == "open") {
            ++deviceOpens;
            // The mask leaves just the access mode, so other flags given to open() do not disturb
            // the comparison.
            EXPECT_EQ(O_RDONLY, static_cast<int>(call.value) & O_ACCMODE) << call.path;
        } else if (call.what == "ioctl") {
            // Judged by the flags its descriptor was opened with, so a command sent through a
            // writable descriptor would be caught here as well.
            EXPECT_EQ(O_RDONLY, call.openFlags & O_ACCMODE) << call.path;
        }
    }
    // Without a single open the loop above would pass without having checked anything.
    EXPECT_GT(deviceOpens, 0);
}

} // namespace
