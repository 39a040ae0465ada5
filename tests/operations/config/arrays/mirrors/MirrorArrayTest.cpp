// Mirroring an array of RAID 0 logical drives on the simulated controller:
// when it is offered and by which method, the partners its capability
// offers, the refusals that send nothing, the planned mirror saved as RAID
// 1 or RAID 10 records, and the mirror through a temporary logical drive
// joined to each logical drive, with its undo after a failed join.
#include "common/containers/CopyPtr.h"
#include "operations/config/arrays/mirrors/WriteMirrorArray.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "tests/operations/config/DataDriveRig.h"
#include "simulator/kernel/SimBytes.h"
#include "common/bytes/WireBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DataDriveRig;

constexpr const char* MirrorType = "ATTR_NAME_MIRROR_TYPE";
constexpr const char* Planned = "ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING";
constexpr const char* Temporary = "ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR";
// The commands the tests look for in the request log: Sense reads the record of a logical drive,
// Set writes one, and Join merges a second logical drive into the one it is sent to.
constexpr uint8_t Sense = 0x50, Set = 0x51, Join = 0x5E;

// The offset is taken from the layout by field name, so the flag set in the rig follows the layout
// if fields move.
constexpr auto IdentifyControllerMoreControllerFlags = StructureLayouts::IdentifyControllerLayout::at("bMoreControllerFlags");

// An array of RAID 0 logical drives over `members`, drives 4 to 7 free,
// on a controller that may or may not join mirrors.
struct MirrorRig : DataDriveRig {
    explicit MirrorRig(const std::vector<unsigned>& members = {0, 1}, bool joins = true) : DataDriveRig(members)
    {
        // Without this block the controller is not told that it can join mirrors, which leaves the
        // planned method as the only one to judge.
        if (joins) {
            std::vector<uint8_t> identify(512, 0);
            // The rest of the 512 bytes is zero, so this flag is the one capability the block
            // announces.
            identify[IdentifyControllerMoreControllerFlags] = 0x10;
            controller->InitializeSupport(Common::copy_ptr<_IDENTIFY_CONTROLLER>(identify.data(), identify.size()));
        }
        // The temporary logical drive's record is later expected to carry this count at byte 8.
        says({{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "8"}});
        unassigned({4, 5, 6, 7});
        // The controller keeps its maps in place.
        std::vector<uint8_t> blank = blankTemplate();
        // Both fields are cleared before the template is stored, so all the blocks set below share
        // the change.
        Common::WireBytes(blank.data(), blank.size()).setLe16(250, 0);
        Common::WireBytes(blank.data(), blank.size()).setLe16(252, 0);
        // Stored once without a drive number and then under numbers 0 to 7, where raid0 fetches
        // the block it fills in.
        bmic->setBlock(Sense, blank);
        for (uint16_t number = 0; number < 8; ++number)
            bmic->setBlock(Sense, 0, number, blank);
    }
    // RAID 0 logical drive `number` at `offset`, configured on the
    // controller over the members.
    void raid0(unsigned short number, unsigned long long offset)
    {
        volume(number, "ATTR_VALUE_RAID_0",
               {{"ATTR_NAME_USEABLE_BLOCKS", "200000"}, {"ATTR_NAME_BLOCKS_PER_DRIVE", "100000"},
                {"ATTR_NAME_TOTAL_BLOCKS", "200000"}},
               offset);
        // A copy of the blank record; the simulated controller sees the changes only after
        // setBlock at the end. Going through setBlock sends no command, so the request log stays
        // empty and the tests need not clear it.
        std::vector<uint8_t> record = bmic->blockOf(Sense, 0, number);
        Common::WireBytes fields(record.data(), record.size());
        // The count and the map at byte 98 both come from the array's data drive list, so the
        // record agrees with the members the rig was made with.
        fields.setLe16(10, static_cast<uint16_t>(data->dataDriveList().count()));
        fields.setLe64(16, 200000);
        // The offset is cut to 32 bits in this field. The offsets used here, 0 and 100000, fit.
        fields.setLe32(66, static_cast<uint32_t>(offset));
        // Drive n is bit n % 8 of byte 98 + n / 8: drive 5 sets 0x20 in byte 98. The loop covers
        // drives 0 to 15.
        for (uint64_t n = 0; n < 16; ++n)
            if (data->dataDriveList().isSet(n))
                record[98 + n / 8] = static_cast<uint8_t>(record[98 + n / 8] | 1u << (n % 8));
        bmic->setBlock(Sense, 0, number, record);
    }
    Core::OperationReturn mirror(const char* type, std::initializer_list<unsigned> drives)
    {
        // The type comes first and is followed by one identifier per partner, so drives {4, 5} add
        // PD-4 and PD-5. The operation then visits the array directly, without a call to its
        // filter here.
        Attributes arguments{{MirrorType, type}};
        for (unsigned n : drives)
            arguments.push_back({"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)});
        Operations::WriteMirrorArray operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(*data);
    }
};

std::string reason(const MirrorRig& rig)
{
    // An empty string means that mirroring is offered.
    return ConfigTest::reasonOf(Operations::WriteMirrorArray().pFilter()->applyImpl(rig.array()));
}

} // namespace

// Each case changes one thing on an array of two members with four free drives. Mirroring stays on
// offer as long as one of its two methods can be used.
TEST(MirrorArray, OfferedOnRaid0ArraysWithEnoughPartners)
{
    struct Case {
        const char* what;
        std::function<void(MirrorRig&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"two RAID 0 drives, four partners", [](MirrorRig&) {}, ""},
        {"no logical drive", [](MirrorRig& rig) { rig.data->RemoveLogicalDriveNumber(0); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED"},
        {"a spare too small passes",
         [](MirrorRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"}}); },
         ""},
        {"an initialising logical drive",
         [](MirrorRig& rig) {
             // This status has a reason of its own, whereas the one for a spare that is too small
             // is let through.
             rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"},
        {"a RAID 5 logical drive",
         [](MirrorRig& rig) { rig.volume(1, "ATTR_VALUE_RAID_5", {}, 500000); },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0"},
        {"a failed logical drive",
         [](MirrorRig& rig) {
             // Logical drive 0 stays a healthy RAID 0 drive, so a single bad logical drive is
             // enough to refuse the whole array.
             rig.volume(1, "ATTR_VALUE_RAID_0", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, 500000);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
        {"one partner for two drives",
         [](MirrorRig& rig) {
             // Turning these into data drives leaves PD-4 as the one free partner, and two members
             // need two.
             for (const char* id : {"PD-5", "PD-6", "PD-7"})
                 rig.set(*rig.withId(id), {{"ATTR_NAME_DRIVE_TYPE", ConfigTest::DataDrive}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE"},
        {"the cache disabled, but joins possible",
         [](MirrorRig& rig) { rig.says({{"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}}); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MirrorRig rig;
        // The logical drive must exist before the change runs, since one case removes it again.
        rig.raid0(0, 0);
        c.change(rig);
        EXPECT_EQ(reason(rig), c.reason);
    }
    // Without joins, the planned method's reason is the one reported.
    MirrorRig rig({0, 1}, false);
    rig.raid0(0, 0);
    // The same disabled cache passed in the table above, where joins were possible, so it blocks
    // the planned method and not the one through a temporary drive.
    rig.says({{"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}});
    EXPECT_EQ(reason(rig), "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK");
}

TEST(MirrorArray, CapabilityOffersTheMethodsAndOnePartnerPerDrive)
{
    // Flattens the capability into one string per class: the choices in order, (d) after the
    // default, and for the drives how many must be picked.
    const auto offered = [](const MirrorRig& rig) {
        return ConfigTest::capabilityTree(Operations::WriteMirrorArray().getCapabilityPtr(rig.array()));
    };
    {
        // Partners: drive 5 too small, drive 6 of another interface, drive
        // 7 of a size the controller calls not valid but large enough.
        MirrorRig rig({0});
        rig.raid0(0, 0);
        rig.set(*rig.withId("PD-5"), {{"ATTR_NAME_TOTAL_BLOCKS", "9999999"}});
        rig.set(*rig.withId("PD-6"), {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}});
        rig.set(*rig.withId("PD-7"), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SIZE_NOT_VALID"}});
        // One member needs exactly one partner, hence [1..1]. PD-5 and PD-6 are dropped, while
        // PD-7 stays in spite of its status.
        EXPECT_EQ(offered(rig), (std::vector<std::string>{
                                    std::string(MirrorType) + ": " + Planned + "(d) " + Temporary,
                                    "ATTR_NAME_UNIQUE_ID [1..1]: PD-4 PD-7"}));
    }
    {
        // Only joins: the re-mirror is the default.
        MirrorRig rig;
        rig.raid0(0, 0);
        rig.says({{"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}});
        // The planned method is gone from the list, not merely replaced as the default.
        EXPECT_EQ(offered(rig)[0], std::string(MirrorType) + ": " + Temporary + "(d)");
    }
    {
        // Three drives and two partners: a reason, no class.
        MirrorRig rig({0, 1, 2});
        rig.raid0(0, 0);
        // Neither a spare nor a data drive counts as a partner, which leaves PD-4 and PD-5 for
        // three members.
        rig.set(*rig.withId("PD-6"), {{"ATTR_NAME_DRIVE_TYPE", ConfigTest::SpareDrive}});
        rig.set(*rig.withId("PD-7"), {{"ATTR_NAME_DRIVE_TYPE", ConfigTest::DataDrive}});
        const auto root = Operations::WriteMirrorArray().getCapabilityPtr(rig.array());
        EXPECT_EQ(root->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                  "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE");
        EXPECT_TRUE(ConfigTest::capabilityTree(root).empty());
    }
}

TEST(MirrorArray, RefusalsSendNothing)
{
    struct Case {
        const char* what;
        Attributes arguments;
        const char* status;
        const char* argument;
    };
    const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
    const char* Id = "ATTR_NAME_UNIQUE_ID";
    // Apart from the case with too few partners, the invalid lists name PD-4 and one bad entry.
    // The number of drives is then right for two members, and the refusal can come only from that
    // second entry.
    const Case cases[] = {
        {"no drive", {{MirrorType, Planned}}, Missing, Id},
        {"no type, drives given", {{Id, "PD-4"}, {Id, "PD-5"}}, Missing, MirrorType},
        {"one partner for two drives", {{MirrorType, Planned}, {Id, "PD-4"}}, Invalid, Id},
        {"an unknown drive", {{MirrorType, Planned}, {Id, "PD-4"}, {Id, "PD-99"}}, Invalid, Id},
        {"the array itself", {{MirrorType, Planned}, {Id, "PD-4"}, {Id, "ARRAY-A"}}, Invalid, Id},
        {"another array's drive", {{MirrorType, Planned}, {Id, "PD-4"}, {Id, "PD-8"}}, Invalid, Id},
        {"a spare", {{MirrorType, Temporary}, {Id, "PD-4"}, {Id, "PD-9"}}, Invalid, Id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MirrorRig rig;
        rig.raid0(0, 0);
        // Drives 8 and 9 exist on the controller but are in use, as a data drive and as a spare;
        // PD-99 is not made at all.
        rig.pd(8, ConfigTest::DataDrive);
        rig.pd(9, ConfigTest::SpareDrive);
        Operations::WriteMirrorArray operation;
        ConfigTest::setArguments(operation, c.arguments);
        const Core::OperationReturn result = operation.visit(*rig.data);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), c.argument);
        // The log holds nothing from the set-up, so an empty one means the refused operation did
        // not even sense a record.
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(MirrorArray, PlannedMirrorSavesRaid1OrRaid10)
{
    struct Case {
        std::vector<unsigned> members;
        std::initializer_list<unsigned> partners;
        std::vector<unsigned> drives;
    };
    // Members, then partners, then the drives expected in the record: one plus one for RAID 1,
    // three plus three for RAID 10.
    const Case cases[] = {{{0}, {4}, {0, 4}}, {{0, 1, 2}, {4, 5, 6}, {0, 1, 2, 4, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drives.size());
        MirrorRig rig(c.members);
        rig.raid0(0, 0);
        const Core::OperationReturn result = rig.mirror(Planned, c.partners);
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        const std::vector<uint8_t> record = rig.writtenRecord(0);
        ASSERT_EQ(record.size(), 1024u);
        EXPECT_EQ(ConfigTest::recordDrives(record), c.drives);
        // RAID 1 and RAID 10 share the fault tolerance value 2 and differ in the number of drives.
        EXPECT_EQ(Sim::le16At(record.data(), 12), 2u) << "mirrored";
        // The planned method writes the mirror directly, so no temporary drive is joined.
        EXPECT_TRUE(rig.sent(Join).empty());
    }
}

TEST(MirrorArray, TemporaryDriveJoinsEachLogicalDrive)
{
    // Logical drives at offsets 100000 and 0: the one at 0 goes first;
    // logical drive number 1 is in use elsewhere, so 2 is the temporary
    // number for both.
    MirrorRig rig;
    // The higher number has the lower offset, so an order by number would handle logical drive 0
    // first and fail the check below.
    rig.raid0(0, 100000);
    rig.raid0(3, 0);
    SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::logicalDrive(1));
    const Core::OperationReturn result = rig.mirror(Temporary, {4, 5});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    std::vector<std::pair<uint8_t, uint16_t>> sent;
    for (const auto& request : rig.bmic->requests())
        sent.emplace_back(request.opcode, request.driveIndex);
    // Four commands per logical drive: sense the target, sense the temporary number, create the
    // temporary drive, join it to the target. The join frees number 2 again, which is why the
    // second round can use it too.
    EXPECT_EQ(sent, (std::vector<std::pair<uint8_t, uint16_t>>{
                        {Sense, 3}, {Sense, 2}, {Set, 2}, {Join, 3}, {Sense, 0}, {Sense, 2}, {Set, 2}, {Join, 0}}));
    const auto temporary = rig.sent(Set).at(0).dataOut;
    // The temporary drive lies on the partners alone, and the members come in with the join.
    EXPECT_EQ(ConfigTest::recordDrives(temporary), (std::vector<unsigned>{4, 5}));
    EXPECT_EQ(Sim::le16At(temporary.data(), 10), 2u);
    EXPECT_EQ(Sim::le16At(temporary.data(), 12), 0u) << "RAID 0";
    EXPECT_EQ(Sim::le16At(temporary.data(), 8), 8u) << "the controller's physical drives";
    EXPECT_EQ(Sim::le16At(temporary.data(), 24), 512u);
    EXPECT_EQ(temporary[73] & 0x02, 0x02) << "hidden";
    // The second temporary drive takes the offset of its target, logical drive 0.
    EXPECT_EQ(Sim::le32At(rig.sent(Set).at(1).dataOut.data(), 66), 100000u);
    // Members 0 and 1 and partners 4 and 5 make four drives at fault tolerance 2. Byte 232 names
    // the temporary drive 2 as the one that ends.
    const auto joined = rig.sent(Join).at(0).dataOut;
    EXPECT_EQ(ConfigTest::recordDrives(joined), (std::vector<unsigned>{0, 1, 4, 5}));
    EXPECT_EQ(Sim::le16At(joined.data(), 10), 4u);
    EXPECT_EQ(Sim::le16At(joined.data(), 12), 2u);
    EXPECT_EQ(Sim::le16At(joined.data(), 232), 2u);
    EXPECT_EQ(joined[56], 2u);
}

TEST(MirrorArray, TemporaryDriveFailures)
{
    {
        // A refused join: the temporary drive is given no drives again,
        // the next logical drive is not touched, the join's failure stays.
        MirrorRig rig;
        rig.raid0(0, 0);
        rig.raid0(1, 100000);
        Sim::BmicController::Fault refused;
        refused.scsiStatus = 2;
        refused.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0};
        rig.bmic->injectFaultFor(Join, refused);
        const Core::OperationReturn result = rig.mirror(Temporary, {4, 5});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        // The SCSI status belongs to the refused join. It shows that the undo, which follows and
        // succeeds, does not overwrite the result.
        EXPECT_FALSE(result.getValueFor("ATTR_NAME_SCSI_STATUS").empty());
        const auto sets = rig.sent(Set);
        // The first Set creates the temporary drive and the second takes it back. Logical drives 0
        // and 1 are in use, so both go to number 2.
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[1].driveIndex, 2u);
        EXPECT_EQ(Sim::le16At(sets[1].dataOut.data(), 10), 0u) << "undone";
        // A second join would mean that the walk had gone on to logical drive 1 at offset 100000.
        EXPECT_EQ(rig.sent(Join).size(), 1u);
    }
    {
        // The temporary number holds drives already: a plain failure.
        MirrorRig rig;
        rig.raid0(0, 0);
        // With logical drive 0 alone on the array, 1 is the first free number. The controller's
        // record for it is given a drive count of 2, although no such logical drive is attached.
        std::vector<uint8_t> held = rig.bmic->blockOf(Sense, 0, 1);
        held[10] = 2;
        rig.bmic->setBlock(Sense, 0, 1, held);
        const Core::OperationReturn result = rig.mirror(Temporary, {4, 5});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        // No command failed; the operation stopped because of what it read, so there is no SCSI
        // status to report.
        EXPECT_TRUE(result.getValueFor("ATTR_NAME_SCSI_STATUS").empty());
        EXPECT_TRUE(rig.sent(Set).empty());
    }
    {
        // Every logical-drive number in use: nothing is sent.
        MirrorRig rig({0, 1});
        rig.raid0(0, 0);
        // Numbers 1 to 31 together with logical drive 0 take up all 32, which leaves none for a
        // temporary drive.
        for (unsigned short n = 1; n < 32; ++n)
            SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::logicalDrive(n));
        Core::FilterReturn allowed;
        // Asks about the temporary method by itself and gets the reason through the second
        // argument.
        EXPECT_FALSE(Operations::WriteMirrorArray().canPerformMethod2(rig.array(), allowed));
        EXPECT_EQ(ConfigTest::reasonOf(allowed), "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED");
        const Core::OperationReturn result = rig.mirror(Temporary, {4, 5});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        // The lack of a number is found before the first sense, so the target's record is not read
        // either.
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}
