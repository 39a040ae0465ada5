// The combined data-drive operation of an array on the simulated
// controller: when it is offered, what its capability offers for each
// transformation type, the requests it refuses before anything is sent,
// and each of its five changes saved as the logical drives' new records.
#include "core/devicemodel/OperationRegistry.h"
#include "operations/config/arrays/transformations/WriteManageDataDrives.h"
#include "schema/search/DevicesDown.h"
#include "tests/operations/config/DataDriveRig.h"
#include "tests/operations/config/NamedDrives.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DataDriveRig;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Type = "ATTR_NAME_TRANSFORMATION_TYPE";
constexpr const char* Id = "ATTR_NAME_UNIQUE_ID";
constexpr const char* Expand = "ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY";
constexpr const char* Move = "ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY";
constexpr const char* Shrink = "ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY";
constexpr const char* Replace = "ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY";
constexpr const char* Mirror = "ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY";
constexpr const char* Sata = "ATTR_VALUE_INTERFACE_SATA";
constexpr const char* SataSsd = "ATTR_VALUE_INTERFACE_SATA_SSD";

// A RAID 0 logical drive 0 of 4,000,000 blocks, 1,000,000 on each of the
// rig's four drives.
void raid0(DataDriveRig& rig)
{
    // Four drives at 1,000,000 blocks each give the 4,000,000 of both block totals. The unique ID
    // matters too: a refusal case passes LD-0 as a drive to show that a logical drive's ID is not
    // taken for one.
    rig.volume(0, "ATTR_VALUE_RAID_0",
               {{"ATTR_NAME_USEABLE_BLOCKS", "4000000"}, {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000000"},
                {"ATTR_NAME_TOTAL_BLOCKS", "4000000"}, {"ATTR_NAME_UNIQUE_ID", "LD-0"}});
}

// Runs the operation's filter alone on the rig's array, without performing anything. The cases
// expect an empty string where the operation is offered, and otherwise the filter's reason.
std::string reason(const DataDriveRig& rig)
{
    return ConfigTest::reasonOf(Operations::WriteManageDataDrives().pFilter()->applyImpl(rig.array()));
}

// Turns the capability into text, one string per class: first the types on offer, then for the
// types that take drives the allowed count as [minimum..maximum by step] and the drives to choose
// from. Comparing whole lines also catches a type or drive that should not be there.
std::vector<std::string> offered(const DataDriveRig& rig)
{
    return ConfigTest::capabilityTree(Operations::WriteManageDataDrives().getCapabilityPtr(rig.array()));
}

// Visits the array with the operation directly, so a refusal seen here comes from the operation
// itself. The tests that use performOn go through the array and its guard instead.
Core::OperationReturn perform(DataDriveRig& rig, const Attributes& arguments)
{
    Operations::WriteManageDataDrives operation;
    ConfigTest::setArguments(operation, arguments);
    return operation.visit(*rig.data);
}

// Puts the type first and then one ID argument for each drive, so request(Shrink, {0, 1}) carries
// the type, PD-0 and PD-1. Keep the type in front: the save test reads element 0 as its trace
// label.
Attributes request(const char* type, std::initializer_list<unsigned> drives)
{
    Attributes arguments{{Type, type}};
    for (unsigned n : drives)
        arguments.push_back({Id, "PD-" + std::to_string(n)});
    return arguments;
}

// Builds the expected text of one type's drive class: the type, a slash, the ID attribute's name,
// then the count range and drives exactly as given.
std::string line(const std::string& type, const std::string& drives) { return type + "/" + Id + " " + drives; }

} // namespace

TEST(ManageDataDrives, OfferedWhileAnyChangeIsPossible)
{
    struct Case {
        const char* what;
        // Runs after raid0 has placed logical drive 0, so a case may remove that drive or add to
        // it.
        std::function<void(DataDriveRig&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"a suitable drive", [](DataDriveRig& rig) { rig.unassigned({4}); }, ""},
        {"no logical drive", [](DataDriveRig& rig) { rig.data->RemoveLogicalDriveNumber(0); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED"},
        {"a caching array",
         [](DataDriveRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
        {"a spare too small passes the status test",
         [](DataDriveRig& rig) {
             // Drive 4 alone would make the array eligible, as the first case shows, so the result
             // here depends on the status set next.
             rig.unassigned({4});
             rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"}});
         },
         ""},
        {"another array status",
         [](DataDriveRig& rig) {
             // The free drive is there so that the refusal can come from the array's status and
             // not from a lack of drives.
             rig.unassigned({4});
             rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK"},
        {"a failed logical drive",
         [](DataDriveRig& rig) {
             rig.unassigned({4});
             // The last argument places logical drive 1 at block 2,000,000, clear of the 1,000,000
             // blocks that drive 0 takes on each member. The array's own status is left alone, so
             // the reason must come from the logical drive.
             rig.set(*rig.volume(1, "ATTR_VALUE_RAID_0", {}, 2000000),
                     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE"},
        {"only a mirror is possible",
         [](DataDriveRig& rig) {
             // Four free drives match the four members, as a mirror needs one new drive for each.
             // The limit of four drives then rules out adding any to the array, and clearing KRX
             // support rules out the move.
             rig.unassigned({4, 5, 6, 7});
             rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED");
             rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "4"}});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps one case's changed attributes and drives out of the next.
        DataDriveRig rig;
        raid0(rig);
        c.change(rig);
        EXPECT_EQ(reason(rig), c.reason);
    }
    // Three drives of a RAID 5 and no free drive: every change fails, and
    // the mirror's reason is the one given.
    DataDriveRig rig({0, 1, 2});
    rig.volume(0, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_USEABLE_BLOCKS", "2000000"}});
    EXPECT_EQ(reason(rig), "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0");
}

TEST(ManageDataDrives, CapabilityOffersEachPossibleType)
{
    const std::string types = std::string(Type) + ":";
    {
        // Every filter fails: no type class at all.
        DataDriveRig rig({0, 1, 2});
        rig.volume(0, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_USEABLE_BLOCKS", "2000000"}});
        EXPECT_TRUE(offered(rig).empty());
    }
    {
        // Four drives, two suitable free ones: the expansion is the
        // default; the move lists the current drives as default and current.
        DataDriveRig rig;
        raid0(rig);
        rig.unassigned({4, 5});
        // Two free drives allow an expansion by one or two. The move must name exactly four
        // drives, as many as the array has, and the shrink keeps one to three, so at least one
        // goes. No mirror is listed, since it would need four free drives.
        EXPECT_EQ(offered(rig), (std::vector<std::string>{
                                    types + " " + Expand + "(d) " + Move + " " + Shrink,
                                    line(Expand, "[1..2 by 1]: PD-4 PD-5"),
                                    line(Move, "[4..4]: PD-0(d)(c) PD-1(d)(c) PD-2(d)(c) PD-3(d)(c) PD-4 PD-5"),
                                    line(Shrink, "[1..3 by 1]: PD-0(d)(c) PD-1(d)(c) PD-2(d)(c) PD-3(d)(c)"),
                                }));
    }
    {
        // Six drives of a RAID 50 in two groups: both expansions, with the
        // same drives and their own counts.
        DataDriveRig rig({0, 1, 2, 3, 4, 5});
        rig.volume(0, "ATTR_VALUE_RAID_50",
                   {{"ATTR_NAME_PARITY_GROUP_COUNT", "2"}, {"ATTR_NAME_USEABLE_BLOCKS", "4000000"}});
        rig.unassigned({6, 7, 8, 9});
        const std::vector<std::string> lines = offered(rig);
        // The next checks index up to lines[2], so the test must stop here if fewer lines came
        // back.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], types + " ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NDPG(d) "
                                    "ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG " + Move);
        // With two parity groups the drives come in pairs, one for each group, so four free drives
        // allow two or four.
        EXPECT_EQ(lines[1], line("ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NDPG", "[2..4 by 2]: PD-6 PD-7 PD-8 PD-9"));
        // Here a whole further group is added. Six drives in two groups make three a group, and
        // four free drives hold only one such set, hence a minimum and maximum of three.
        EXPECT_EQ(lines[2], line("ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG", "[3..3 by 3]: PD-6 PD-7 PD-8 PD-9"));
    }
    {
        // A RAID 5 over six drives with room to spare and no free drive:
        // the shrink alone, keeping three to five drives.
        DataDriveRig rig({0, 1, 2, 3, 4, 5});
        rig.volume(0, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_USEABLE_BLOCKS", "4000000"}});
        // With no free drive the expansion and the move drop out, and the shrink becomes the
        // default as the first type left. Five is the maximum because keeping all six would change
        // nothing.
        EXPECT_EQ(offered(rig),
                  (std::vector<std::string>{
                      types + " " + Shrink + "(d)",
                      line(Shrink, "[3..5 by 1]: PD-0(d)(c) PD-1(d)(c) PD-2(d)(c) PD-3(d)(c) PD-4(d)(c) PD-5(d)(c)")}));
    }
    {
        // Four SATA SSD, two SATA and four NVMe drives free beside a SAS
        // array: the SATA SSD group alone makes a set of four.
        DataDriveRig rig;
        raid0(rig);
        rig.unassigned({4, 5, 6, 7}, {{"ATTR_NAME_INTERFACE", SataSsd}});
        rig.unassigned({8, 9}, {{"ATTR_NAME_INTERFACE", Sata}});
        // These are four as well, enough in number to replace the array, so their absence from the
        // expected lines shows that the interface counts and not just the size of the set.
        rig.unassigned({10, 11, 12, 13}, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_NVME"}});
        // No free drive shares the array's interface, so neither expansion nor move appears. The
        // replace has one more level than the other types: the interface is chosen first, then the
        // drives of that interface.
        EXPECT_EQ(offered(rig), (std::vector<std::string>{
                                    types + " " + Shrink + "(d) " + Replace,
                                    line(Shrink, "[1..3 by 1]: PD-0(d)(c) PD-1(d)(c) PD-2(d)(c) PD-3(d)(c)"),
                                    std::string(Replace) + "/ATTR_NAME_INTERFACE: " + SataSsd + "(d)",
                                    std::string(Replace) + "/" + SataSsd + "/" + Id + " [4..4]: PD-4 PD-5 PD-6 PD-7",
                                }));
    }
    {
        // A RAID 0 over two drives with three free: the mirror takes two.
        DataDriveRig rig({0, 1});
        rig.volume(0, "ATTR_VALUE_RAID_0", {{"ATTR_NAME_USEABLE_BLOCKS", "4000000"}});
        rig.unassigned({2, 3, 4});
        const std::vector<std::string> lines = offered(rig);
        // Guards the reads of the first and last line below, as back() on an empty vector is
        // undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], types + " " + Expand + "(d) " + Move + " " + Shrink + " " + Mirror);
        // The count is fixed at one new drive per member, while all three free drives are listed
        // to choose the two from.
        EXPECT_EQ(lines.back(), line(Mirror, "[2..2]: PD-2 PD-3 PD-4"));
    }
}

// Each refused request sends nothing and leaves the array as it was.
TEST(ManageDataDrives, RefusalsSendNothing)
{
    struct Case {
        const char* what;
        Attributes arguments;
        const char* status;
        const char* argument; // or the failure reason
        // Runs last, on top of the shared drives, just before the operation is performed.
        std::function<void(DataDriveRig&)> change;
    };
    const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
    const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    const char* Count = "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS";
    const auto none = [](DataDriveRig&) {};
    // The first three rows fix the order of the presence tests: with both arguments absent the
    // drive is reported, and the type is reported only once a drive is there. Further down, a
    // drive that may not be used gives an invalid argument, while a wrong count, a drive too small
    // or a change not on offer gives a failure with a reason.
    const Case cases[] = {
        {"no argument", {}, Missing, Id, none},
        {"no drive", {{Type, Expand}}, Missing, Id, none},
        {"no type", {{Id, "PD-4"}}, Missing, Type, none},
        {"a type none of the nine", request("ATTR_VALUE_TRANSFORMATION_TYPE_HEAL_ARRAY", {4}), Invalid, Type, none},
        {"a variant not offered", request("ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG", {4}), Invalid, Type, none},
        {"an unknown drive", {{Type, Expand}, {Id, "PD-99"}, {Id, "PD-98"}}, Invalid, Id, none},
        {"the array's own id", {{Type, Expand}, {Id, "ARRAY-A"}}, Invalid, Id, none},
        {"a logical drive's id", {{Type, Expand}, {Id, "LD-0"}}, Invalid, Id, none},
        {"an expansion by another array's drive", request(Expand, {8}), Invalid, Id, none},
        {"an expansion by a spare", request(Expand, {9}), Invalid, Id, none},
        {"an expansion by a drive of another interface", request(Expand, {10}), Invalid, Id, none},
        {"an expansion by a drive too small", request(Expand, {4, 11}), Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL", none},
        {"an expansion past the drive limit", request(Expand, {4, 5}), Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY",
         [](DataDriveRig& rig) { rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "5"}}); }},
        {"a move onto another array's drive", request(Move, {0, 1, 2, 8}), Invalid, Id, none},
        {"a move onto three drives", request(Move, {0, 1, 4}), Failure, Count, none},
        {"a shrink naming a free drive", request(Shrink, {0, 1, 4}), Invalid, Id, none},
        {"a shrink keeping every drive", request(Shrink, {0, 1, 2, 3}), Failure, Count, none},
        {"a shrink keeping none", {{Type, Shrink}, {Id, "PD-0"}}, Failure, Count, none},
        {"a mirror by another array's drive", request(Mirror, {4, 5, 6, 8}), Invalid, Id, none},
        {"a mirror by three drives", request(Mirror, {4, 5, 6}), Failure, Count, none},
        {"a replace by a drive of the array's interface", request(Replace, {12, 13, 14, 4}), Invalid, Id, none},
        {"a replace by three drives", request(Replace, {12, 13, 14}), Failure, Count, none},
        {"an array not offered the change", request(Move, {0, 1, 2, 4}), Failure,
         "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED",
         [](DataDriveRig& rig) { rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED"); }},
        {"an array status not OK", request(Expand, {4}), Failure, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK",
         [](DataDriveRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDriveRig rig;
        raid0(rig);
        // Four free drives keep the expansion, the move and the mirror possible, so that a request
        // for one of them is judged on the drives it names.
        rig.unassigned({4, 5, 6, 7});
        rig.pd(8, ConfigTest::DataDrive);
        rig.pd(9, ConfigTest::SpareDrive);
        rig.unassigned({10}, {{"ATTR_NAME_INTERFACE", Sata}});
        // 5000 blocks are far below the 1,000,000 that logical drive 0 takes on each member.
        rig.unassigned({11}, {{"ATTR_NAME_TOTAL_BLOCKS", "5000"}});
        // Four SATA drives make a full replacement set, so the replace is on offer and the request
        // naming three of them fails on its count, not on its type.
        rig.unassigned({12, 13, 14, 15}, {{"ATTR_NAME_INTERFACE", Sata}});
        // In the drive limit case this sets the limit to five. Four members plus the two requested
        // make six, yet adding one drive would still fit, so the expansion stays possible and the
        // request fails for going past the limit.
        c.change(rig);
        Operations::WriteManageDataDrives operation;
        ConfigTest::setArguments(operation, c.arguments);
        // The conversion to a string makes this compare the text; two character pointers would be
        // compared by address.
        if (std::string(c.what) == "a shrink keeping none") {
            // A drive argument of another action passes the presence test
            // yet names no drive.
            operation.ClearArgumentList();
            operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                                  Core::Attribute(Type, Shrink)));
            operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_RELATIVE_DEFAULT,
                                                                  Core::Attribute(Id, "PD-0")));
        }
        const Core::OperationReturn result = operation.visit(*rig.data);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status);
        const std::string status = c.status;
        // Picks the attribute that explains the refusal. Any status but a failure names the
        // argument at fault. A failure carries an operation failure reason if the request was
        // wrong, as with the drive too small, or an unavailable reason if the array may not change
        // at all, as with the missing KRX support.
        const char* named = status != Failure ? "ATTR_NAME_ARGUMENT_NAME"
                            : result.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON")
                                ? "ATTR_NAME_OPERATION_FAILURE_REASON"
                                : "ATTR_NAME_UNAVAILABLE_REASON";
        EXPECT_EQ(result.getValueFor(named), c.argument);
        EXPECT_TRUE(rig.bmic->requests().empty());
        EXPECT_FALSE(rig.data->isDeleted());
        // The rig starts with four members, so this count shows that a refused request added and
        // removed none.
        EXPECT_EQ(rig.data->dataDriveList().count(), 4u);
    }
}

// --- the changes, saved on the simulated controller

TEST(ManageDataDrives, ExpandMoveAndShrinkSaveTheNewDriveSets)
{
    struct Case {
        Attributes arguments;
        // The members the saved record must list, in ascending order.
        std::vector<unsigned> drives;
    };
    // An expansion names the drives to add, while a move or shrink names all the drives the array
    // ends up with: adding 4 and 5 gives six members, but a shrink to 0, 1 and 2 gives three.
    // Naming 3 before 1 still saves 1 and 3. The two NDPG types are accepted on this RAID 0
    // although its capability lists only the plain ones.
    const Case cases[] = {
        {request(Expand, {4, 5}), {0, 1, 2, 3, 4, 5}},
        {request("ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NDPG", {4}), {0, 1, 2, 3, 4}},
        {request(Move, {0, 1, 4, 5}), {0, 1, 4, 5}},
        {request(Shrink, {0, 1, 2}), {0, 1, 2}},
        {request("ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NDPG", {3, 1}), {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0].second);
        DataDriveRig rig;
        raid0(rig);
        rig.unassigned({4, 5});
        const Core::OperationReturn result = perform(rig, c.arguments);
        // Stops before the record is read, since a failed change may not have written one, and
        // prints the status to show why.
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        const std::vector<uint8_t> record = rig.writtenRecord(0);
        ASSERT_EQ(record.size(), 1024u);
        EXPECT_EQ(ConfigTest::recordDrives(record), c.drives);
        // The record holds the number of drives beside the drive map, as a 16-bit little-endian
        // value at byte 10, and the two must agree.
        EXPECT_EQ(Sim::le16At(record.data(), 10), c.drives.size());
        // This map outlives the rig, so an entry left behind by one change would still be there
        // for the next case.
        EXPECT_TRUE(VirtualArrayFactory::sm_VirtualArrayPtrMap.empty());
    }
}

TEST(ManageDataDrives, ShrinkDropsSparesTooSmallForTheDrivesLeft)
{
    // Shrunk to three drives, the logical drive needs 4,000,000 / 3, or 1,333,334 blocks on each.
    // Both spares hold far more, so the smaller one is not dropped for want of room for the
    // logical drive.
    for (const char* spareBlocks : {"9000000", "10000000"}) {
        SCOPED_TRACE(spareBlocks);
        DataDriveRig rig;
        raid0(rig);
        rig.pd(6, ConfigTest::SpareDrive, {{"ATTR_NAME_TOTAL_BLOCKS", spareBlocks}});
        PhysicalDriveMap spares(16);
        spares.set(6);
        // The array's own spare list is filled by hand so that it counts one spare before the
        // shrink.
        rig.data->SpareDriveListIs(spares);
        ASSERT_TRUE(perform(rig, request(Shrink, {0, 1, 2})));
        EXPECT_EQ(rig.data->spareDriveList().count(), std::string(spareBlocks) == "9000000" ? 0u : 1u);
    }
}

TEST(ManageDataDrives, MirrorTurnsRaid0IntoRaid1OrRaid10)
{
    struct Case {
        std::vector<unsigned> members;
        // An initializer_list does not own its numbers. They last as long as the table because
        // each case is initialised in place with braces, so do not copy a case to somewhere that
        // outlives it.
        std::initializer_list<unsigned> added;
        std::vector<unsigned> drives;
    };
    const Case cases[] = {{{0}, {1}, {0, 1}}, {{0, 1}, {2, 3}, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drives.size());
        DataDriveRig rig(c.members);
        rig.volume(0, "ATTR_VALUE_RAID_0", {{"ATTR_NAME_USEABLE_BLOCKS", "2000000"}});
        rig.unassigned({2, 3});
        // Drive 1 is a member in the second case and must not be added again as a free drive. In
        // the first case it is the very drive the mirror takes.
        if (c.members.size() == 1)
            rig.unassigned({1});
        const Core::OperationReturn result = perform(rig, request(Mirror, c.added));
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        const std::vector<uint8_t> record = rig.writtenRecord(0);
        ASSERT_EQ(record.size(), 1024u);
        EXPECT_EQ(ConfigTest::recordDrives(record), c.drives);
        // Both cases expect the same value: one mirrored pair and a mirror over two pairs differ
        // in their drives, not in this field.
        EXPECT_EQ(Sim::le16At(record.data(), 12), 2u) << "fault tolerance: mirrored";
    }
}

namespace {

// Stands in for the array read of discovery on the replace's new array:
// its status, alignment and the blocks of its drives.
class NewArrayRead : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    NewArrayRead() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS) {}
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::Array& array) override
    {
        // The source array is visited too. Leaving it untouched keeps its status and ID, so just
        // the new array becomes ARRAY-NEW.
        if (array.getValueFor("ATTR_NAME_UNIQUE_ID") == "ARRAY-A")
            return Core::OperationReturn();
        // No blocks are reserved, so the room on each new drive is exactly the number the test
        // passes in. The ID set here is the one newArray() searches for.
        for (const auto& attribute : Attributes{{"ATTR_NAME_STATUS", status},
                                                {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", blocks},
                                                {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
                                                {"ATTR_NAME_ALIGNMENT_SIZE", alignment},
                                                {"ATTR_NAME_INTERFACE", Sata},
                                                {"ATTR_NAME_UNIQUE_ID", "ARRAY-NEW"}})
            array.Receive(Core::Attribute(attribute.first, attribute.second));
        return Core::OperationReturn();
    }
    std::string nameImpl() const override { return "OPERATION_READ_ARRAY_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

    // Shared by all instances and set by ReadStandIn, so a single set of values is in force at a
    // time.
    static std::string status, blocks, alignment;
};
std::string NewArrayRead::status, NewArrayRead::blocks, NewArrayRead::alignment;

// The array's read operations for one test: the stand-in alone.
struct ReadStandIn {
    ReadStandIn(const std::string& status, const std::string& blocks, const std::string& alignment)
        : saved(DeviceOperationRegistry<Schema::Array>::sm_operations)
    {
        NewArrayRead::status = status;
        NewArrayRead::blocks = blocks;
        NewArrayRead::alignment = alignment;
        Core::OperationList reads;
        reads.push_back(Common::shared_ptr<Core::DeviceOperation>(new NewArrayRead()));
        DeviceOperationRegistry<Schema::Array>::sm_operations = reads;
    }
    // Puts the saved list back when the test scope ends, also when a failed assertion leaves it
    // early, so later tests find the registry as it was.
    ~ReadStandIn() { DeviceOperationRegistry<Schema::Array>::sm_operations = saved; }
    Core::OperationList saved;
};

// The source: logical drives 0 and 1 of 1000 blocks a drive, back to
// back, over SAS drives 0 to 3; four free SATA drives 4 to 7.
struct ReplaceRig : DataDriveRig {
    ReplaceRig()
    {
        volume(0, "ATTR_VALUE_RAID_0",
               {{"ATTR_NAME_USEABLE_BLOCKS", "4000"}, {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000"}, {"ATTR_NAME_TOTAL_BLOCKS", "4000"}});
        // The 1000 at the end is the block at which logical drive 1 starts on each member, right
        // after the 1000 blocks of drive 0. The replace cases compare their new offsets with this
        // packed layout.
        volume(1, "ATTR_VALUE_RAID_0",
               {{"ATTR_NAME_USEABLE_BLOCKS", "4000"}, {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000"}, {"ATTR_NAME_TOTAL_BLOCKS", "4000"}},
               1000);
        unassigned({4, 5, 6, 7}, {{"ATTR_NAME_INTERFACE", Sata}});
    }
    // Searches below the controller and gives a null pointer if no such array exists, so test the
    // result before using it.
    DevicePtr newArray() const
    {
        const auto found = Schema::devicesDown(controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", "ARRAY-NEW"}});
        return found.empty() ? DevicePtr() : found.front();
    }
};

} // namespace

TEST(ManageDataDrives, ReplaceMovesTheLogicalDrivesOntoANewArray)
{
    struct Case {
        const char* what;
        const char* blocks;
        const char* alignment;
        uint32_t secondOffset;
    };
    // 2048-block alignment: aligned, the drives need 2048 + 1000 blocks.
    const Case cases[] = {
        {"a 512-byte alignment", "10000000", "512", 1000},
        {"room to spare: packed", "10000000", "1048576", 1000},
        {"exactly the aligned room: aligned", "3048", "1048576", 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceRig rig;
        const ReadStandIn read("ATTR_VALUE_STATUS_OK", c.blocks, c.alignment);
        const Core::OperationReturn result = perform(rig, request(Replace, {4, 5, 6, 7}));
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        const DevicePtr made = rig.newArray();
        // The pointer is dereferenced next, so the test ends here if no new array was made.
        ASSERT_TRUE(made);
        EXPECT_EQ(made->getValueFor("ATTR_NAME_ARRAY_NUMBER"), "1");
        for (uint16_t number : {0, 1}) {
            const std::vector<uint8_t> record = rig.writtenRecord(number);
            ASSERT_EQ(record.size(), 1024u);
            EXPECT_EQ(ConfigTest::recordDrives(record), (std::vector<unsigned>{4, 5, 6, 7}));
            // Reads the logical drive's start block as a 32-bit little-endian value. Drive 0
            // starts at 0 in each case; only the second one moves with the alignment.
            EXPECT_EQ(Sim::le32At(record.data(), 66), number == 0 ? 0u : c.secondOffset);
        }
        // The source may go only once both logical drives are saved on the new array, so this is
        // checked after both records.
        EXPECT_TRUE(rig.data->isDeleted());
        EXPECT_FALSE(dynamic_cast<Schema::Array&>(*made).isDeleted());
        EXPECT_TRUE(VirtualArrayFactory::sm_VirtualArrayPtrMap.empty());
    }
}

// A replace whose new array the controller took no logical drive onto (the
// new array's read not OK, the first change refused) leaves the tree as it
// was: a re-enumeration would carry a bare array over. Once it took the
// first, the new array is the controller's and stays.
TEST(ManageDataDrives, ReplaceOntoANewArrayKeepsItOnlyOnceALogicalDriveIsSaved)
{
    const struct {
        const char* name;
        const char* status; // of the new array's read
        int taken;          // the changes the controller takes; -1 all
        // A refused change counts as sent, so letting one through and refusing the second makes
        // two. A new array that is not OK stops the replace before the first.
        std::size_t sent;   // the changes sent
    } cases[] = {
        {"new array not OK", "ATTR_VALUE_STATUS_FAILED", -1, 0},
        {"the first change refused", "ATTR_VALUE_STATUS_OK", 0, 1},
        {"the second change refused", "ATTR_VALUE_STATUS_OK", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceRig rig;
        const ReadStandIn read(c.status, "10000000", "512");
        // Lets the given number of changes through before refusing; with -1 no refusal is set up
        // and the replace must fail by itself.
        if (c.taken >= 0)
            rig.refuses(0x54, static_cast<unsigned>(c.taken));
        // Taken before the replace, so that the new array and any altered drive would show up as a
        // difference afterwards.
        const std::vector<std::string> before = ConfigTest::treeLines(*rig.controller);
        const Core::OperationReturn result =
            ConfigTest::performOn<Operations::WriteManageDataDrives>(*rig.data, request(Replace, {4, 5, 6, 7}));
        EXPECT_FALSE(result);
        EXPECT_EQ(rig.sent(0x54).size(), c.sent);
        EXPECT_TRUE(rig.sent(0x51).empty());
        EXPECT_FALSE(rig.data->isDeleted());
        // With one logical drive already on the new array, undoing it in the tree would contradict
        // the controller. So the array stays and its drives count as data drives, while the source
        // remains for the logical drive that did not move.
        if (c.taken > 0) {
            ASSERT_TRUE(rig.newArray());
            EXPECT_EQ(rig.withId("PD-4")->getValueFor("ATTR_NAME_DRIVE_TYPE"), ConfigTest::DataDrive);
        } else {
            EXPECT_EQ(ConfigTest::treeLines(*rig.controller), before);
        }
    }
}

// A shrink the controller refuses keeps the spares it would have dropped.
TEST(ManageDataDrives, ARefusedShrinkKeepsTheSpares)
{
    DataDriveRig rig;
    raid0(rig);
    // The same 9,000,000-block spare that a successful shrink to these three drives drops, so its
    // survival below is due to the refusal.
    rig.pd(6, ConfigTest::SpareDrive, {{"ATTR_NAME_TOTAL_BLOCKS", "9000000"}});
    PhysicalDriveMap spares(16);
    spares.set(6);
    rig.data->SpareDriveListIs(spares);
    rig.refuses(0x54);
    EXPECT_FALSE(ConfigTest::performOn<Operations::WriteManageDataDrives>(*rig.data, request(Shrink, {0, 1, 2})));
    // One change went out, so the failure came from the controller and not from an earlier check
    // of the arguments.
    EXPECT_EQ(rig.sent(0x54).size(), 1u);
    // The spare list may change only after the controller has taken the shrink; dropping the spare
    // beforehand would leave a count of 0 here.
    EXPECT_EQ(rig.data->spareDriveList().count(), 1u);
}
