// The configuration-data read on a simulated controller whose drives keep
// configuration areas: the drive-present maps of both sizes, the areas read
// in chunks with READ(10) or READ(16), equal areas grouped, the
// first-character test and the signatures, drives missing or failing, the
// creation IDs, areas and maps that claim more than can be read, the filter,
// and the read performed by name once the module is started.
#include "operations/diagnostics/data/ReadConfigurationData.h"
#include "tests/support/ByteListText.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/diagnostics/EnabledControllerOperation.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "simulator/bmic/ConfigurationAreaDrives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace {

using namespace DiagnosticTest;
using Bytes = std::vector<uint8_t>;
using Operations::ReadConfigurationData;
using Read = Sim::AreaDisk::BlockRead;

// An area of `blocks` blocks carrying `signature` in its place, a creation
// ID at 4192 where it fits, and bytes that follow from `seed`.
Bytes area(uint32_t blocks, const std::string& signature = "ZKSA_RIS", uint8_t seed = 1)
{
    // The size is in 512-byte blocks: 8 blocks are 4096 bytes, 16 are 8192.
    Bytes bytes(blocks * 512);
    // Byte i is (i + 1) * seed modulo 256, so different seeds give areas that differ and therefore
    // do not group.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * seed + seed);
    bytes[2] = 0; // a zero byte inside
    // ZKSA_RIS belongs at byte 8, the other signatures at byte 1. In the second case the signature
    // overwrites the zero set above.
    const std::size_t at = signature == "ZKSA_RIS" ? 8 : 1;
    std::memcpy(bytes.data() + at, signature.data(), signature.size());
    // The ID takes 16 bytes, 4192 to 4207, so an area needs at least 9 blocks to hold one. Only 11
    // are written here, with a zero among them; the remaining 5 keep the pattern.
    if (bytes.size() >= 4208)
        std::memcpy(bytes.data() + 4192, "CREATOR\0ID-", 11);
    return bytes;
}

// An area as the read publishes it: byte 0 and the last two bytes cleared.
Bytes cleared(Bytes bytes)
{
    // These three bytes may differ between drives that hold the same configuration. The read
    // clears them before it compares and publishes, so expected buffers have to go through here
    // too. The area must have at least two bytes.
    bytes[0] = 0;
    bytes[bytes.size() - 1] = bytes[bytes.size() - 2] = 0;
    return bytes;
}

// A controller and its drives seen from two sides: what the simulated hardware answers, and what
// the framework's tree contains. Tests can set the two apart, for instance a drive that is present
// but not in the tree. The members are built in declaration order, and the drives use the
// controller and model inside the tree, so the tree has to come before them.
struct AreaRig {
    explicit AreaRig(unsigned short units = 128)
        : tree(sim.kernel(), "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", 32, units),
          drives(*tree.rig.controller, *tree.rig.model, units)
    {
        // The filter refuses a controller without drives. The count stays 2 however many drives a
        // test adds, as the read goes by the drive-present map.
        tree.controller->Receive(Core::Attribute("ATTR_NAME_PHYSICAL_DRIVE_COUNT", "2"));
    }
    // Drive `number`, present, in the tree, with its area.
    std::shared_ptr<Sim::AreaDisk> drive(uint16_t number, uint64_t lba, uint32_t blocks, const Bytes& bytes)
    {
        auto disk = drives.addDrive(number, lba, blocks, bytes);
        inTree(number);
        return disk;
    }
    // Adds only the framework's drive and does not make it present on the controller. Its LUN text
    // is derived from the number, which ties it to the simulated drive of that number.
    void inTree(uint16_t number)
    {
        SchemaTest::attach(tree.controller->getDevicePtr(),
                           SchemaTest::make<Schema::PhysicalDrive>(
                               TransportTest::handleWith({{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, "0"},
                                                          {21, Sim::ConfigurationAreaDrives::lunText(number)}}),
                               number, Schema::PhysicalDrive::DATA_DRIVE));
    }
    Core::OperationReturn perform()
    {
        // The visit is called directly, so neither the filter nor the registration of the
        // operation plays a part.
        ReadConfigurationData operation;
        return operation.visit(*tree.controller);
    }
    // The published tree; null when there is none.
    CompositePtr read()
    {
        // The result is kept in the rig; a status other than success is reported here and needs no
        // check in each test.
        last = perform();
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", last.getValueFor("ATTR_NAME_STATUS"));
        if (!last.hasAttribute("ATTR_NAME_DIAGNOSTIC_DATA"))
            return CompositePtr();
        return last.getPublicValueFor("ATTR_NAME_DIAGNOSTIC_DATA").get<CompositePtr>();
    }

    Sim::Environment sim;
    InfoTest::ControllerTree tree;
    Sim::ConfigurationAreaDrives drives;
    Core::OperationReturn last;
};

// A structure's members by name: "type size value".
std::map<std::string, std::string> membersOf(const CompositePtr& structure)
{
    // The map sorts by name and a repeated name overwrites the earlier one, so the order of
    // members has to be checked with childNames().
    std::map<std::string, std::string> members;
    for (const CompositePtr& member : children(structure)) {
        EXPECT_EQ("ATTR_NAME_MEMBER", member->first);
        members[text(member, "ATTR_NAME_NAME")] = text(member, "ATTR_NAME_TYPE") + " " +
                                                  text(member, "ATTR_NAME_SIZE") + " " +
                                                  text(member, "ATTR_NAME_VALUE");
    }
    return members;
}

// The device numbers of each configuration-data structure, in order, from
// their index nodes (each checked against its association).
std::vector<std::vector<unsigned>> groupsOf(const CompositePtr& root)
{
    std::vector<std::vector<unsigned>> groups;
    const std::vector<CompositePtr> structures = children(root);
    // Child 0 is the structure of creation IDs; the configuration-data structures begin at 1.
    for (std::size_t i = 1; i < structures.size(); ++i) {
        EXPECT_EQ("CONFIGURATION_DATA", text(structures[i], "ATTR_NAME_NAME"));
        // The device numbers must be the first member; at() throws if the structure is empty.
        const CompositePtr numbers = children(structures[i]).at(0);
        EXPECT_EQ("wDeviceNumber", text(numbers, "ATTR_NAME_NAME"));
        std::vector<unsigned> group;
        for (const CompositePtr& index : children(numbers)) {
            EXPECT_EQ("ATTR_NAME_INDEX", index->first);
            const AttributeMap entries = mapOf(index);
            const auto association = entries.find("ATTR_NAME_ASSOCIATION");
            // Without an association an empty map is used, so the comparison below fails with the
            // absent text and no end iterator is followed.
            const AttributeMap named =
                association != entries.end() ? association->second.get<AttributeMap>() : AttributeMap();
            const auto number = named.find("ATTR_NAME_DEVICE_NUMBER");
            EXPECT_EQ(text(index, "ATTR_NAME_VALUE"), number != named.end() ? number->second.text() : "<absent>");
            group.push_back(static_cast<unsigned>(std::stoul(text(index, "ATTR_NAME_VALUE"))));
        }
        groups.push_back(group);
    }
    return groups;
}

// The creation-ID member names of the CREATED_BY_DATA structure.
std::vector<std::string> creatorsOf(const CompositePtr& root)
{
    // This structure is always expected first, even when no drive contributes an ID to it.
    const CompositePtr created = children(root).at(0);
    EXPECT_EQ("CREATED_BY_DATA", text(created, "ATTR_NAME_NAME"));
    return childNames(created);
}

TEST(ConfigurationData, EqualAreasShareOneStructure)
{
    AreaRig rig;
    const Bytes shared = area(16);
    // Drives 3 and 5 hold the same bytes at different block addresses: the grouping goes by
    // content and not by place.
    rig.drive(3, 0x1000, 16, shared);
    rig.drive(4, 0x1000, 16, area(16, "PELMAR", 3));
    rig.drive(5, 0x2000, 16, shared);
    const CompositePtr root = rig.read();
    ASSERT_TRUE(root);
    EXPECT_EQ("ATTR_NAME_DIAGNOSTIC_DATA", root->first);
    EXPECT_TRUE(keys(root).empty());
    EXPECT_EQ((std::vector<std::string>{"DeviceNumber 3 controller creation ID", "DeviceNumber 4 controller creation ID",
                                        "DeviceNumber 5 controller creation ID"}),
              creatorsOf(root));
    const auto creators = membersOf(children(root)[0]);
    // All 16 bytes are published, the zero included, which is why the expected text is built with
    // explicit lengths. The pattern goes on at 4192 + 11 = 4203, where 4204 modulo 256 is 108, so
    // the text ends in lmnop.
    EXPECT_EQ("char [] 16 " + std::string("CREATOR\0ID-", 11) + std::string(reinterpret_cast<const char*>(&shared[4203]), 5),
              creators.at("DeviceNumber 3 controller creation ID"));

    // The areas in byte order: the shared one begins 0x00 0x02 0x00, drive 4's 0x00 'P'.
    EXPECT_EQ((std::vector<std::vector<unsigned>>{{3, 5}, {4}}), groupsOf(root));
    const auto equal = membersOf(children(root)[1]);
    // The size is in bytes: two device numbers of 2 bytes each.
    EXPECT_EQ("WORD [] 4 0x0003 0x0005", equal.at("wDeviceNumber"));
    EXPECT_EQ("char [] 8 ZKSA_RIS", equal.at("sRISSignature"));
    EXPECT_EQ("BYTE [] 8192 " + TestSupport::byteListText(cleared(shared)), equal.at("bBuffer"));
    // Checked through the list of names, as membersOf() loses the order.
    EXPECT_EQ((std::vector<std::string>{"wDeviceNumber", "sRISSignature", "bBuffer"}), childNames(children(root)[1]));
    EXPECT_EQ("char [] 6 PELMAR", membersOf(children(root)[2]).at("sRISSignature"));
}

TEST(ConfigurationData, AreasDifferingOnlyInTheChangingBytesAreOneGroup)
{
    AreaRig rig;
    Bytes first = area(8, "TALVERN"), second = first;
    // The first byte and the last two of the 4096 are the ones cleared before areas are compared,
    // so drives 1 and 2 end up equal.
    second[0] ^= 0xFF;
    second[4095] ^= 0x5A;
    second[4094] ^= 0x01;
    rig.drive(1, 0x100, 8, first);
    rig.drive(2, 0x100, 8, second);
    Bytes third = first;
    // Byte 4093 is the last one compared. It changes from 0xFE to 0xFF, so drive 7 gets a
    // structure of its own and sorts after the other two.
    third[4093] ^= 1; // a byte that counts
    rig.drive(7, 0x100, 8, third);
    const CompositePtr root = rig.read();
    EXPECT_EQ((std::vector<std::vector<unsigned>>{{1, 2}, {7}}), groupsOf(root));
    EXPECT_EQ("char [] 7 TALVERN", membersOf(children(root)[1]).at("sRISSignature"));
    // 8 blocks hold no creation ID.
    EXPECT_TRUE(creatorsOf(root).empty());
}

TEST(ConfigurationData, DrivesNotFoundOrNotIdentifiedShareTheEmptyStructureFirst)
{
    AreaRig rig;
    rig.drive(6, 0x100, 9, area(9));
    rig.drives.addPresent(2);             // present, not in the tree
    rig.drives.addDrive(4, 0x100, 8, area(8)); // present with an area, not in the tree
    rig.drives.addPresent(9);             // in the tree, no identify answer
    rig.inTree(9);
    rig.drive(11, 0x100, 0, {});          // an area of no blocks
    const CompositePtr root = rig.read();
    // All four drives without area bytes share the empty content, which sorts before any other.
    // They are listed by number, whatever the cause.
    EXPECT_EQ((std::vector<std::vector<unsigned>>{{2, 4, 9, 11}, {6}}), groupsOf(root));
    const CompositePtr empty = children(root)[1];
    // With no bytes to test there is no signature member, while the buffer member stays with size
    // 0.
    EXPECT_EQ((std::vector<std::string>{"wDeviceNumber", "bBuffer"}), childNames(empty));
    EXPECT_EQ("WORD [] 8 0x0002 0x0004 0x0009 0x000B", membersOf(empty).at("wDeviceNumber"));
    EXPECT_EQ("BYTE [] 0 ", membersOf(empty).at("bBuffer"));
    EXPECT_EQ((std::vector<std::string>{"DeviceNumber 6 controller creation ID"}), creatorsOf(root));
}

TEST(ConfigurationData, TheDrivePresentMapOfTheControllersSize)
{
    struct Case {
        unsigned short units;
        uint16_t drive;
    };
    // Drive 127 is the last a map of 128 units can name and 128 the first that needs the extended
    // one; 200 lies well inside the extended map.
    for (const Case& c : {Case{128, 127}, Case{129, 128}, Case{256, 200}}) {
        SCOPED_TRACE(c.units);
        AreaRig rig(c.units);
        rig.drive(0, 0x10, 8, area(8));
        // Another seed keeps the two areas apart. Byte 0 is cleared, so byte 1 decides the order:
        // 2 for drive 0 and 10 for the other.
        rig.drive(c.drive, 0x10, 8, area(8, "ZKSA_RIS", 5));
        EXPECT_EQ((std::vector<std::vector<unsigned>>{{0}, {c.drive}}), groupsOf(rig.read()));
    }
    // An extended map that would lie beyond the answer names no drive: no
    // byte outside the answer is taken.
    AreaRig rig(129);
    rig.drive(128, 0x10, 8, area(8));
    Bytes identify = rig.drives.identifyAnswer();
    // These two bytes say where the extended map lies. Taken low byte first they give 0xFFF0, or
    // 65520.
    identify[162] = 0xF0;
    identify[163] = 0xFF;
    rig.tree.rig.controller->setBlock(0x11, identify);
    const CompositePtr root = rig.read();
    // Drive 128 is present and has a readable area, yet only the creation-ID structure comes out,
    // since the map that would name it is not there.
    EXPECT_EQ(1u, children(root).size());
    EXPECT_TRUE(creatorsOf(root).empty());
}

TEST(ConfigurationData, AreasAreReadInChunksWithTheReadTheirBlocksNeed)
{
    struct Case {
        const char* what;
        uint64_t lba;
        uint32_t blocks;
        std::vector<Read> reads;
    };
    // Nine blocks are not split into 8 and 1: nine reads of one block are expected, from 0x500 to
    // 0x508.
    std::vector<Read> singles;
    for (uint64_t i = 0; i < 9; ++i)
        singles.push_back({0x28, 0x500 + i, 1});
    // READ(10), opcode 0x28, carries a 32-bit block address and READ(16), 0x88, a 64-bit one. The
    // choice is made for each chunk by its first block, so 0xFFFFFFFF still goes with READ(10),
    // and an area that crosses the limit uses both.
    const Case cases[] = {
        {"9 blocks one by one", 0x500, 9, singles},
        {"16 blocks in two reads", 0x600, 16, {{0x28, 0x600, 8}, {0x28, 0x608, 8}}},
        {"at 0xFFFFFFFF", 0xFFFFFFFFull, 1, {{0x28, 0xFFFFFFFFull, 1}}},
        {"at 0x100000000", 0x100000000ull, 16, {{0x88, 0x100000000ull, 8}, {0x88, 0x100000008ull, 8}}},
        // The second chunk's first block has no 32-bit address.
        {"across 32 bits", 0xFFFFFFF8ull, 16, {{0x28, 0xFFFFFFF8ull, 8}, {0x88, 0x100000000ull, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AreaRig rig;
        const Bytes bytes = area(c.blocks);
        const auto disk = rig.drive(1, c.lba, c.blocks, bytes);
        const CompositePtr root = rig.read();
        // The whole buffer is compared, which shows that the chunks were joined in order with no
        // gap.
        EXPECT_EQ("BYTE [] " + std::to_string(bytes.size()) + " " + TestSupport::byteListText(cleared(bytes)),
                  membersOf(children(root).at(1)).at("bBuffer"));
        const std::vector<Read> reads = disk->blockReads();
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(c.reads.size(), reads.size());
        for (std::size_t i = 0; i < reads.size(); ++i) {
            EXPECT_EQ(c.reads[i].opcode, reads[i].opcode) << i;
            EXPECT_EQ(c.reads[i].lba, reads[i].lba) << i;
            EXPECT_EQ(c.reads[i].blocks, reads[i].blocks) << i;
        }
    }
}

TEST(ConfigurationData, DrivesWhoseAreaCannotBeReadAreLeftOut)
{
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        // Counted from 1. The 16-block area takes two reads, so 2 fails the second half after the
        // first has arrived.
        unsigned failedRead; // 0: none
        bool kept;
        const char* signature; // null: no signature member
    };
    // An area is kept when its first character is right in either place, Z at byte 8 or P at byte
    // 1, and the case of the letter counts. The signature member needs the full text, so one right
    // character keeps the area but publishes no signature. A failed read drops the whole area,
    // also when part of it was read.
    const Case cases[] = {
        {"a failed second read", [](Bytes&) {}, 2, false, nullptr},
        {"a failed first read", [](Bytes&) {}, 1, false, nullptr},
        {"no first character", [](Bytes& b) { b[8] = 'z'; b[1] = 'X'; }, 0, false, nullptr},
        {"byte 8 alone", [](Bytes& b) { b[9] = 'X'; }, 0, true, nullptr},
        {"byte 1 alone", [](Bytes& b) { b[8] = 0; b[1] = 'P'; b[2] = 'X'; }, 0, true, nullptr},
        {"PELMAR", [](Bytes& b) { b[8] = 0; std::memcpy(&b[1], "PELMAR", 6); }, 0, true, "PELMAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AreaRig rig;
        // Drive 1 is good in each case and shows that a neighbour that is dropped does not disturb
        // it.
        rig.drive(1, 0x40, 16, area(16, "ZKSA_RIS", 7));
        Bytes bytes = area(16);
        c.change(bytes);
        const auto disk = rig.drive(2, 0x40, 16, bytes);
        disk->failRead(c.failedRead);
        const CompositePtr root = rig.read();
        const auto groups = groupsOf(root);
        if (!c.kept) {
            // Drive 2 is gone altogether: it does not join the empty structure and leaves no
            // creation ID.
            EXPECT_EQ((std::vector<std::vector<unsigned>>{{1}}), groups);
            EXPECT_EQ((std::vector<std::string>{"DeviceNumber 1 controller creation ID"}), creatorsOf(root));
            continue;
        }
        ASSERT_EQ(2u, groups.size());
        // The place of drive 2 depends on its bytes. Drive 1 has 14 in byte 1; drive 2 has 2 there
        // when only byte 9 was changed and comes first, but P is 80 and puts it second. The index
        // counts from 1 because child 0 holds the creation IDs.
        const std::size_t at = groups[0] == std::vector<unsigned>{2} ? 1 : 2;
        const auto members = membersOf(children(root)[at]);
        EXPECT_EQ(c.signature ? 1u : 0u, members.count("sRISSignature"));
        if (c.signature) {
            EXPECT_EQ("char [] 6 PELMAR", members.at("sRISSignature"));
        }
    }
}

// An area longer than the longest taken (every one whose byte count has no
// 32-bit form among them), or whose blocks run past 64-bit addresses, is
// left out without a read.
TEST(ConfigurationData, AreasBeyondWhatCanBeAddressedAreLeftOutUnread)
{
    struct Case {
        const char* what;
        uint64_t lba;
        uint32_t blocks;
    };
    // 8388608 blocks of 512 bytes are exactly 2^32 bytes, which would be 0 in 32 bits. In the last
    // case the first 8 blocks end at the highest 64-bit address, so a second chunk would have to
    // start at 0.
    const Case cases[] = {
        {"one block past the longest area", 0x10, ReadConfigurationData::MaxAreaBytes / 512 + 1},
        {"2^32 bytes", 0x10, 8388608},
        {"the largest block count", 0x10, 0xFFFFFFFFu},
        {"past the last 64-bit block", 0xFFFFFFFFFFFFFFF8ull, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AreaRig rig;
        // The drive is complete and readable, so the lack of reads below can only come from the
        // place and size it is made to claim next.
        const auto disk = rig.drive(3, 0, 8, area(8));
        InfoTest::Block block(2560);
        // The claim replaces what the drive says of its area: the block address in 8 bytes at 130,
        // the block count in 4 bytes at 138.
        block.set(130, 8, c.lba).set(138, 4, c.blocks);
        // The drive number goes in the top byte of the parameter, so this answer belongs to drive
        // 3 alone.
        rig.tree.rig.controller->setBlock(0x15, 3u << 24, 0, block.bytes);
        const CompositePtr root = rig.read();
        // The drive is missing even from an empty structure, unlike one that claims an area of no
        // blocks.
        EXPECT_EQ(1u, children(root).size());
        EXPECT_TRUE(disk->blockReads().empty());
    }
}

TEST(ConfigurationData, NoPresentDriveGivesTheCreatorStructureAlone)
{
    AreaRig rig;
    rig.inTree(1); // in the tree, not present
    const CompositePtr root = rig.read();
    // Has to hold before child 0 is used in the next line.
    ASSERT_EQ(1u, children(root).size());
    EXPECT_TRUE(children(children(root)[0]).empty());
}

TEST(ConfigurationData, AFailedControllerIdentifyPublishesNothing)
{
    AreaRig rig;
    const auto disk = rig.drive(1, 0x10, 8, area(8));
    // The drive-present map comes from this command, so without its answer there is no drive to go
    // to.
    rig.tree.rig.controller->injectFaultFor(0x11, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = rig.perform();
    EXPECT_FALSE(static_cast<bool>(result));
    // The sense key of the refused command is passed on in the result.
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_DIAGNOSTIC_DATA"));
    EXPECT_TRUE(disk->blockReads().empty());
}

TEST(ConfigurationData, OfferedOnControllersWithDrivesOutsideOneFamily)
{
    // The family is looked at first: the excluded one gives not applicable even with a count of 0.
    // A missing count is not applicable as well, while a count of 0 has its own reason. 65536 is
    // treated as 0, which is what its low 16 bits hold.
    const struct {
        const char* family;
        const char* count; // null: no count
        const char* reason;
    } cases[] = {
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "4", ""},
        {nullptr, "1", ""},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX", "4", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX", "0", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "0", "ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO"},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "65536", "ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family ? c.family : "no family") + " " + (c.count ? c.count : "no count"));
        ConfigTest::ControllerRig rig;
        // A null is not sent as an empty value: the attribute stays off the controller, which is
        // what these cases are about.
        if (c.family)
            rig.says({{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family}});
        if (c.count)
            rig.says({{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", c.count}});
        const Core::FilterReturn result = ReadConfigurationData().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
    }
    ReadConfigurationData operation;
    EXPECT_EQ("OPERATION_READ_CONFIGURATION_DATA", operation.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_READ, operation.eType());
}

// The tree as the test built it: nothing found again is taken away.
struct KeepTheTree : Core::Device::ReenumeratePredicate {
    // The drives were attached by hand and not discovered, so re-enumeration could otherwise drop
    // them as stale before the read reaches them.
    bool canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device>) const override { return false; }
};

// As the report generator asks for it: by name.
TEST(ConfigurationData, PerformedByNameOnceTheModuleIsStartedAndThePairEnabled)
{
    // Enabled before the re-enumeration below, which is what puts the operation on the controller.
    // Declared ahead of the rig, it restores the type's list only after the rig is gone.
    const DiagnosticTest::EnabledControllerOperation enabled("OPERATION_READ_CONFIGURATION_DATA");

    AreaRig rig;
    rig.drive(3, 0x800, 16, area(16));
    rig.drive(5, 0x900, 16, area(16));
    // Re-enumeration offers the read, and does not perform it.
    rig.tree.controller->Reenumerate(KeepTheTree());
    EXPECT_TRUE(rig.tree.rig.controller->requests().empty());
    // Must hold before the operation is fetched by name below.
    ASSERT_TRUE(rig.tree.controller->hasOperation("OPERATION_READ_CONFIGURATION_DATA"));
    const Core::OperationReturn result =
        rig.tree.controller->perform(rig.tree.controller->getOperation("OPERATION_READ_CONFIGURATION_DATA"));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    const CompositePtr root = result.getPublicValueFor("ATTR_NAME_DIAGNOSTIC_DATA").get<CompositePtr>();
    // Both areas have the same bytes at different addresses, so the read by name groups them just
    // as the direct visit does.
    EXPECT_EQ((std::vector<std::vector<unsigned>>{{3, 5}}), groupsOf(root));
}

} // namespace
