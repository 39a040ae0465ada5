// The diagnostic data of a logical drive on a simulated array controller,
// performed as the framework performs it: the four records in their order
// with the mirror gate (split-mirror support, the six RAID levels), each
// read failing in turn, the drive number every read carries, and the
// configuration's assignment maps reaching the status and mirror-pair
// entries.
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"
#include "tests/operations/diagnostics/DeviceVisitRig.h"
#include "tests/operations/diagnostics/LogicalDriveDecoderLines.h"
#include "simulator/bmic/BmicControllerProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;

constexpr uint8_t Identify = 0x10;
constexpr uint8_t Configuration = 0x50;
constexpr uint8_t Status = 0x12;
constexpr uint8_t MirrorPairs = 0x5D;
constexpr unsigned short Number = 3;

struct LogicalDriveRig {
    // Prepares a whole visit: a controller, an array on it, the logical drive on the array, and
    // the four blocks its reads return. Faults are injected afterwards through fail(), before the
    // visit is performed.
    LogicalDriveRig(bool splitMirror, const char* raid)
    {
        // Split-mirror support is told by bit 0x10 of byte 145 of the controller's identify data.
        // Without it InitializeSupport is not called at all, which is how the case without split
        // mirror arises.
        if (splitMirror) {
            const Reply identify = Reply(512).set(145, 1, 0x10);
            rig.controller->InitializeSupport(
                Common::copy_ptr<_IDENTIFY_CONTROLLER>(identify.bytes.data(), identify.bytes.size()));
        }
        const auto array =
            SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, {0})));
        drive = SchemaTest::attach(array->getDevicePtr(), SchemaTest::logicalDrive(Number));
        drive->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "LD-UID"));
        // A null level leaves the attribute off the drive, which is not the same as a level
        // outside the mirror gate, though both end with three records.
        if (raid != nullptr)
            drive->Receive(Core::Attribute("ATTR_NAME_RAID", raid));
        // Drives 2 and 5, drive 5 remapped, drive 2 paired with 5.
        rig.bmic->setBlock(Identify, Reply(512).set(24, 1, 1).bytes);
        // Bit n of the assignment map stands for drive n: 0x24 is 0010 0100, which sets bits 2 and
        // 5.
        rig.bmic->setBlock(Configuration, Reply(1024).set(98, 1, 0x24).bytes);
        // The remap counts take two bytes per drive from offset 555, so drive 5 is at 555 + 2 * 5.
        // Drive 2 keeps a count of zero.
        rig.bmic->setBlock(Status, Reply(1536).set(555 + 10, 2, 7).bytes);
        // An entry of two bytes at offset 2 * n names the partner of drive n: offset 4 gives drive
        // 2 the partner 5, and offset 10 gives drive 5 the partner 2.
        rig.bmic->setBlock(MirrorPairs, Reply(1024).set(4, 2, 5).set(10, 2, 2).bytes);
    }

    // Sense key 5 with code 0x20 refuses the command as an invalid operation code. Only the given
    // opcode is affected.
    void fail(uint8_t opcode) { rig.bmic->injectFaultFor(opcode, Sim::checkCondition(5, 0x20, 0)); }

    BmicDiagnosticRig rig;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

// The four records' sections, without the identification pages after them.
Sections recordsOf(const CompositePtr& node)
{
    // The two identification pages must be the last sections; they are checked here and then cut
    // off, so six sections become the four records.
    Sections sections = sectionsOf(node);
    // An ASSERT cannot be used in a function that returns a value, so the shortage is recorded
    // here and the early return below keeps the size from going negative.
    EXPECT_GE(sections.size(), 2u);
    if (sections.size() < 2)
        return sections;
    EXPECT_EQ("VPD_PAGE_80", sections[sections.size() - 2].first);
    EXPECT_EQ("VPD_PAGE_83", sections.back().first);
    sections.resize(sections.size() - 2);
    return sections;
}

TEST(LogicalDriveVisit, TheRecordsFollowTheMirrorGateAndEachFailure)
{
    // The three records read for every logical drive; the mirror pairs make the fourth when the
    // gate holds.
    const Sections three = {dataSection("IDENTIFY_LOGICAL_DRIVE"), dataSection("LOGICAL_DRIVE_CONFIG"),
                            dataSection("LOGICAL_DRIVE_STATUS")};
    Sections four = three;
    four.push_back(dataSection("MIRROR_DRIVE_PAIR_INFO"));
    // The gate depends on split-mirror support and the RAID level, not on how the other reads
    // went: with all four failing, RAID 1 still ends in an error section for the mirror pairs,
    // while RAID 5 has no such section. When one read fails, its own section alone turns into an
    // error.
    const struct {
        const char* name;
        bool splitMirror;
        const char* raid;
        std::vector<uint8_t> failing;
        Sections sections;
    } cases[] = {
        {"raid 1, split mirror", true, "ATTR_VALUE_RAID_1", {}, four},
        {"raid 1, no split mirror", false, "ATTR_VALUE_RAID_1", {}, three},
        {"raid 10", true, "ATTR_VALUE_RAID_10", {}, four},
        {"raid 1 zdq", true, "ATTR_VALUE_RAID_1ZDQ", {}, four},
        {"raid 10 zdq", true, "ATTR_VALUE_RAID_10ZDQ", {}, four},
        {"raid 50", true, "ATTR_VALUE_RAID_50", {}, four},
        {"raid 60", true, "ATTR_VALUE_RAID_60", {}, four},
        {"raid 5", true, "ATTR_VALUE_RAID_5", {}, three},
        {"raid 6", true, "ATTR_VALUE_RAID_6", {}, three},
        {"no raid attribute", true, nullptr, {}, three},
        {"all fail, gate holds", true, "ATTR_VALUE_RAID_1", {Identify, Configuration, Status, MirrorPairs},
         {errorSection("IDENTIFY_LOGICAL_DRIVE"), errorSection("LOGICAL_DRIVE_CONFIG"),
          errorSection("LOGICAL_DRIVE_STATUS"), errorSection("MIRROR_DRIVE_PAIR_INFO")}},
        {"all fail, no gate", true, "ATTR_VALUE_RAID_5", {Identify, Configuration, Status, MirrorPairs},
         {errorSection("IDENTIFY_LOGICAL_DRIVE"), errorSection("LOGICAL_DRIVE_CONFIG"),
          errorSection("LOGICAL_DRIVE_STATUS")}},
        {"identify fails", true, "ATTR_VALUE_RAID_1", {Identify},
         {errorSection("IDENTIFY_LOGICAL_DRIVE"), dataSection("LOGICAL_DRIVE_CONFIG"),
          dataSection("LOGICAL_DRIVE_STATUS"), dataSection("MIRROR_DRIVE_PAIR_INFO")}},
        {"configuration fails", true, "ATTR_VALUE_RAID_1", {Configuration},
         {dataSection("IDENTIFY_LOGICAL_DRIVE"), errorSection("LOGICAL_DRIVE_CONFIG"),
          dataSection("LOGICAL_DRIVE_STATUS"), dataSection("MIRROR_DRIVE_PAIR_INFO")}},
        {"mirror pairs fail", true, "ATTR_VALUE_RAID_1", {MirrorPairs},
         {dataSection("IDENTIFY_LOGICAL_DRIVE"), dataSection("LOGICAL_DRIVE_CONFIG"),
          dataSection("LOGICAL_DRIVE_STATUS"), errorSection("MIRROR_DRIVE_PAIR_INFO")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds a new rig, so neither the injected faults nor the recorded requests
        // carry over to the next.
        LogicalDriveRig ld(c.splitMirror, c.raid);
        for (uint8_t opcode : c.failing)
            ld.fail(opcode);
        const CompositePtr node = performDiagnostics(*ld.drive);
        EXPECT_EQ("ATTR_VALUE_TYPE_LOGICAL_DRIVE", text(node, "ATTR_NAME_TYPE"));
        // The identifier is looked up only when deviceOf answers "-". For another answer the empty
        // text takes its place, which differs from "LD-UID" and fails the check.
        EXPECT_EQ("LD-UID", deviceOf(mapOf(node).find("ATTR_NAME_ASSOCIATION")->second) == "-"
                                ? mapOf(node)
                                      .find("ATTR_NAME_ASSOCIATION")
                                      ->second.get<AttributeMap>()
                                      .find("ATTR_NAME_UNIQUE_ID")
                                      ->second.text()
                                : std::string());
        EXPECT_EQ(c.sections, recordsOf(node));
        // Every read names the drive.
        for (uint8_t opcode : {Identify, Configuration, Status, MirrorPairs})
            for (const auto& request : ld.rig.sent(opcode))
                EXPECT_EQ(Number, request.driveIndex) << int(opcode);
        // One status read serves the visit, also in the cases where it fails: it is not tried
        // again.
        EXPECT_EQ(1u, ld.rig.sent(Status).size());
    }
}

TEST(LogicalDriveVisit, TheAssignmentMapsReachTheStatusAndMirrorPairEntries)
{
    LogicalDriveRig ld(true, "ATTR_VALUE_RAID_1");
    const std::vector<CompositePtr> records = children(performDiagnostics(*ld.drive));
    // Four records and two identification pages. The checks below take records by position, so a
    // wrong count must stop the test.
    ASSERT_EQ(6u, records.size());
    EXPECT_EQ((std::vector<std::string>{"0 ATTR_NAME_BOOT_SUPPORT=ATTR_VALUE_BOOT_SUPPORT_DISABLED "
                                        "ATTR_VALUE_STATUS_INFORMATIONAL"}),
              entriesOf(records[0], "bBIOSDisableFlag"));
    // Drives 2 and 5 come from the bits of 0x24 set in the rig.
    EXPECT_EQ((std::vector<std::string>{"2 @2", "5 @5"}), entriesOf(records[1], "pbBigDriveAssignmentMap"));
    // Both assigned drives are listed, but only drive 5 carries the warning, for its count of 7;
    // the count of drive 2 is zero.
    EXPECT_EQ((std::vector<std::string>{"2 @2", "5 ATTR_VALUE_STATUS_WARNING @5"}),
              entriesOf(records[2], "pwBigRemapCount"));
    // Each entry belongs to one drive and names the other as its association, so the pair shows up
    // from both sides.
    EXPECT_EQ((std::vector<std::string>{"2 ATTR_NAME_ASSOCIATION=#5 @2", "5 ATTR_NAME_ASSOCIATION=#2 @5"}),
              entriesOf(records[3], "pwPairedDrive"));

    // Without the configuration the map stays empty: no counts, no pairs.
    LogicalDriveRig failed(true, "ATTR_VALUE_RAID_1");
    // Only the configuration read fails. The status block still holds the count of 7 and the pair
    // block still holds 2 and 5, so the empty lists below come from the missing map and not from
    // missing data.
    failed.fail(Configuration);
    const std::vector<CompositePtr> without = children(performDiagnostics(*failed.drive));
    ASSERT_EQ(6u, without.size());
    EXPECT_EQ(std::vector<std::string>{}, entriesOf(without[2], "pwBigRemapCount"));
    EXPECT_EQ(std::vector<std::string>{}, entriesOf(without[3], "pwPairedDrive"));
}

} // namespace

namespace {

// A controller of 256 physical units told by its profile (every map also in
// its extended form, the status grown past its layout): the extended maps
// and arrays of the drive's records name the drives beyond 127.
TEST(LogicalDriveVisit, TheExtendedRecordsOfAProfiledControllerOfTwoHundredFiftySixUnits)
{
    Sim::BmicControllerProfile profile;
    profile.maxPhysicalUnits = 256;
    profile.splitMirrorSupport = true;
    Sim::BmicLogicalDriveProfile drive;
    drive.number = Number;
    // One data drive on each side of the limit: drive 1 fits the base map, which ends at 127, and
    // drive 130 fits only the extended one.
    drive.dataDrives = {1, 130};
    drive.spareDrives = {2};
    drive.activeSpares = {140};
    drive.failedDrives = {130};
    // The active spare 140 stands in for the failed drive 130, the first number being the spare.
    drive.spareToReplace = {{140, 130}};
    // Indexed by drive number: entry 1 names drive 2 and entry 2 names drive 1.
    drive.pairEntries = {0, 2, 1};
    profile.logicalDrives = {drive};

    BmicDiagnosticRig rig(256);
    profile.applyTo(*rig.bmic);
    // The profile tells no identify record: a plain one.
    rig.bmic->setBlock(Identify, Reply(512).bytes);
    // The controller object learns its support from the same profile as the simulated one, so the
    // split-mirror gate and the drive limit agree on both sides.
    const std::vector<uint8_t> identify = profile.identifyController();
    rig.controller->InitializeSupport(Common::copy_ptr<_IDENTIFY_CONTROLLER>(identify.data(), identify.size()));
    // The array's map is made with 32 instead of the 16 used by LogicalDriveRig, so that it has
    // room for drive 130.
    const auto array =
        SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(32, {1, 130})));
    const auto logical = SchemaTest::attach(array->getDevicePtr(), SchemaTest::logicalDrive(Number));
    logical->Receive(Core::Attribute("ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"));

    const CompositePtr node = performDiagnostics(*logical);
    const Sections expected = {dataSection("IDENTIFY_LOGICAL_DRIVE"), dataSection("LOGICAL_DRIVE_CONFIG"),
                               dataSection("LOGICAL_DRIVE_STATUS"), dataSection("MIRROR_DRIVE_PAIR_INFO")};
    ASSERT_EQ(expected, recordsOf(node));
    const std::vector<CompositePtr> records = children(node);
    using Lines = std::vector<std::string>;
    // The base map lists drive 1 alone; drive 130 shows up only in the extended map checked next.
    EXPECT_EQ((Lines{"1 @1"}), entriesOf(records[1], "pbBigDriveAssignmentMap"));
    EXPECT_EQ((Lines{"1 @1", "130 @130"}), entriesOf(records[1], "bExtendedDriveAssignmentMap"));
    EXPECT_EQ((Lines{"2 @2"}), entriesOf(records[1], "bExtendedSpareAssignmentMap"));
    EXPECT_EQ((Lines{"130 @130"}), entriesOf(records[2], "bExtendedDriveFailureMap"));
    EXPECT_EQ((Lines{"140 @140"}), entriesOf(records[2], "bExtendedActiveSpareMap"));
    // The entry of spare 140 refers to drive 130, the drive it replaces, and not to itself as the
    // entries of the other maps do.
    EXPECT_EQ((Lines{"140 @130"}), entriesOf(records[2], "wExtendedSpareToReplaceMap"));
    EXPECT_EQ("256", text(childNamed(records[2], "wExtendedSpareToReplaceMap"), "ATTR_NAME_SIZE"));
    // The assigned drive map holds drives 1 and 2 (the drive and the spare
    // below 128).
    EXPECT_EQ((Lines{"1 ATTR_NAME_ASSOCIATION=#2 @1", "2 ATTR_NAME_ASSOCIATION=#1 @2"}),
              entriesOf(records[3], "pwPairedDrive"));
}

} // namespace
