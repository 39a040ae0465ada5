// The operations that change an array's drives, on the simulated
// controller: expanding by unassigned drives, shrinking by data drives and
// healing failed ones. For each, the capability's offer, the filter's
// refusals, the arguments' failures, and the configuration the plan sends
// (the logical drive's new drive set, byte for byte where the operation
// sets it), with a refused controller command as the failure it is.
#include "core/devicemodel/DeviceAssociation.h"
#include "operations/config/arrays/transformations/WriteExpandArray.h"
#include "operations/config/arrays/transformations/WriteHealArray.h"
#include "operations/config/arrays/transformations/WriteShrinkArray.h"
#include "schema/filters/FilterIsNotBackupLogicalDevice.h"
#include "schema/search/DevicesDown.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "simulator/kernel/SimBytes.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/RefusedWrites.h"
#include "tests/support/rigs/CreationRig.h"
#include "tests/operations/config/SoleChange.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// Tests compare these with the opcodes the simulated controller recorded. SenseStatus also names
// the block the heal tests plant, so that the controller's own view of logical drive 0 can differ
// from the attributes set on the devices.
constexpr uint8_t Sense = 0x50, Set = 0x51, Change = 0x54, SenseStatus = 0x12, Identify = 0x11;
constexpr const char* Sas = "ATTR_VALUE_INTERFACE_SAS";
constexpr const char* Unassigned = "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
constexpr const char* Data = "ATTR_VALUE_DRIVE_TYPE_DATA";
constexpr const char* Spare = "ATTR_VALUE_DRIVE_TYPE_SPARE";
constexpr const char* Smr = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
constexpr const char* NoSmr = "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE";

// Gathers the devices into one named association and fills it before the device receives it. The
// operations then find an array's drives through that name, as with ASSOCIATION_SPARE_DRIVE in the
// heal tests.
void associate(const DevicePtr& device, const char* name, const std::vector<DevicePtr>& others)
{
    Common::shared_ptr<Core::DeviceAssociation> links(new Core::DeviceAssociation(name));
    for (const auto& other : others)
        links->receive(other);
    device->receive(links);
}

// An array of `members` data drives (numbers 0 up) holding logical drive 0
// of `level`, 2,000,000 useable blocks, with `free` unassigned SAS drives
// numbered after them, on a controller allowing 16 drives an array.
struct ArrayRig : ConfigTest::CreationRig {
    // Drives 0 to `members` - 1 become data drives and the next `free` numbers unassigned ones;
    // the defaults give 0 to 3 and 4 to 5. A level other than RAID 1 needs at least two members,
    // because the size below divides by `members` - 1.
    explicit ArrayRig(unsigned members = 4, const char* level = "ATTR_VALUE_RAID_5", unsigned free = 2)
    {
        says({{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
              {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1000000"},
              {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "16"},
              {"ATTR_NAME_KRX_SUPPORTED", "ATTR_VALUE_KRX_SUPPORTED_TRUE"}});
        std::vector<DevicePtr> memberDrives;
        // Membership is recorded twice: as drive numbers in this map, which goes into the array,
        // and as devices in the ASSOCIATION_DATA_DRIVE association. The one loop fills both so
        // that they agree.
        PhysicalDriveMap map(16);
        for (unsigned n = 0; n < members; ++n) {
            map.set(n);
            memberDrives.push_back(drive(static_cast<unsigned short>(n), physical(Data))->getDevicePtr());
        }
        for (unsigned n = members; n < members + free; ++n)
            spareDrives.push_back(drive(static_cast<unsigned short>(n), physical(Unassigned))->getDevicePtr());
        // The array starts with an empty logical drive map and no spares. Logical drive 0 is
        // entered once it exists, at the end of the constructor, and tests that need spares add
        // them themselves.
        data = SchemaTest::attach(controller->getDevicePtr(),
                                  SchemaTest::make<Schema::Array>(0, LogicalDriveMap(4), map, PhysicalDriveMap(16),
                                                                  PhysicalDriveMap(16), PhysicalDriveMap(16),
                                                                  PhysicalDriveMap(16),
                                                                  Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                  Schema::Array::DEDICATED_SPARES, false));
        set(*data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                    {"ATTR_NAME_INTERFACE", Sas},
                    {Smr, NoSmr},
                    {"ATTR_NAME_UNIQUE_ID", "ARRAY-A"},
                    {"ATTR_NAME_FREE_BLOCKS", "20000000"},
                    {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "10000000"},
                    {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"}});
        associate(data->getDevicePtr(), "ASSOCIATION_DATA_DRIVE", memberDrives);
        // RAID 1 keeps the full 2,000,000 blocks on each drive; the other levels all use a
        // one-parity split, raised by one block to cover the remainder. Four members give
        // 2,000,000 / 3 + 1 = 666,667 blocks a drive and 2,666,668 in total. The heal's size
        // boundary test depends on that 666,667.
        const unsigned long long perDrive = level == std::string("ATTR_VALUE_RAID_1") ? 2000000 : 2000000 / (members - 1) + 1;
        volume = logicalDrive(data, 0,
                              {{"ATTR_NAME_DRIVE_NUMBER", "0"},
                               {"ATTR_NAME_RAID", level},
                               {"ATTR_NAME_STRIPE_SIZE", "128"},
                               {"ATTR_NAME_USEABLE_BLOCKS", "2000000"},
                               {"ATTR_NAME_TOTAL_BLOCKS", std::to_string(perDrive * members)},
                               {"ATTR_NAME_BLOCKS_PER_DRIVE", std::to_string(perDrive)},
                               {"ATTR_NAME_DATA_OFFSET", "0"},
                               {"ATTR_NAME_BLOCK_SIZE", "512"},
                               {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                               {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}});
        // Creating the logical drive is not enough: the array must also list its number. The "no
        // logical drive" cases take just this number out again and leave the device in place.
        data->AddLogicalDriveNumber(0);
    }
    // Attributes of a healthy SAS drive that matches the array in interface and recording mode.
    // Its 10,000,000 blocks equal the array's blocks per physical drive, so a single block less
    // already makes it too small for an expansion. It is static so that tests can describe further
    // drives of their own.
    static Attributes physical(const char* type)
    {
        return {{"ATTR_NAME_DRIVE_TYPE", type}, {"ATTR_NAME_INTERFACE", Sas}, {Smr, NoSmr},
                {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},  {"ATTR_NAME_TOTAL_BLOCKS", "10000000"},
                {"ATTR_NAME_RIS_BLOCKS", "0"}};
    }
    DevicePtr array() const { return data->getDevicePtr(); }
    // Only builds the text; a drive answers to it after nameDrives has run, or after a test has
    // set the id itself.
    std::string idOf(unsigned short number) const { return "SAS-" + std::to_string(number); }

    Common::shared_ptr<Schema::Array> data;
    Common::shared_ptr<Schema::LogicalDrive> volume;
    // The unassigned drives in number order, so index 0 is the drive numbered `members`: SAS-4 on
    // a default rig. Their type is unassigned, not spare; real spares are added by the tests that
    // want them.
    std::vector<DevicePtr> spareDrives;
};

// The drive class under the type instance `type` of `root` (or directly
// under the root when `type` is empty): its count attributes and values.
std::string driveClassText(const CapabilityPtr& root, const std::string& typeName, const std::string& type)
{
    // With no type given the drive class is looked for directly under the root, which is how the
    // heal offers it, having no choice of type.
    CapabilityPtr parent = root;
    if (!type.empty()) {
        // Cleared before the search so that a type which is not offered is reported as such,
        // instead of the root's own classes being read in its place.
        parent.reset();
        // Two levels are walked: the class whose attribute name is `typeName`, then its instances,
        // one for each value offered. The instance whose value is `type` becomes the parent of the
        // drive class.
        for (auto c = root->beginChild(); c != root->endChild(); ++c)
            if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") == typeName)
                for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
                    if ((*i)->getValueFor(typeName) == type)
                        parent = *i;
        if (!parent)
            return "(no " + type + ")";
    }
    for (auto c = parent->beginChild(); c != parent->endChild(); ++c) {
        if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != "ATTR_NAME_UNIQUE_ID")
            continue;
        // The text reads as minimum..maximum, an optional step, then the drives in the order
        // offered. "2..4 by 2: SAS-6 SAS-7" means two or four drives chosen from those listed.
        std::string text = (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM") + ".." +
                           (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM");
        // The step is printed only when the class states one. Expand and shrink do; the heal's
        // class does not and reads "1..1: SAS-5(d) SAS-4".
        if ((*c)->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT"))
            text += " by " + (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT");
        text += ":";
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
            text += " " + (*i)->getValueFor("ATTR_NAME_UNIQUE_ID");
            // The mark depends on the attribute being present, not on its value.
            if ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
                text += "(d)";
        }
        // Returns at the first drive class, so a second one under the same parent would go
        // unnoticed here.
        return text;
    }
    // Absent parts come back as text rather than as a failure, so the caller's comparison prints
    // what was lacking beside what was expected.
    return "(no drive class)";
}

// Through the device, its guard first, as callers perform.
template <class Operation>
Core::OperationReturn perform(Schema::Array& array, const Attributes& arguments)
{
    return ConfigTest::performOn<Operation>(array, arguments);
}

template <class Operation>
std::string reasonOn(const DevicePtr& array)
{
    // Asks the operation's filter directly, without performing anything. An empty string means the
    // operation is available on the array.
    return ConfigTest::reasonOf(Operation().pFilter()->applyImpl(array));
}

// A change to a fresh rig and the filter's answer after it.
template <class Rig>
struct ReasonCase {
    const char* what;
    // Runs on a newly built rig before the filter is asked, so a case states only its difference
    // from an array the operation accepts.
    std::function<void(Rig&)> change;
    // Empty when the operation should be available; such a case is not performed.
    const char* reason;
};

// Each refused case is also performed on the array, as a caller that skips
// the filter would: it fails with the filter's reason and writes nothing.
template <class Operation, class Rig, class... Made>
void expectReasons(const std::vector<ReasonCase<Rig>>& cases, Made... made)
{
    for (const ReasonCase<Rig>& c : cases) {
        // `made` holds the rig's constructor arguments and is expanded again for every case, so no
        // case sees the changes of the one before it. The shrink cases use it to ask for an array
        // without free drives.
        Rig rig(made...);
        c.change(rig);
        EXPECT_EQ(reasonOn<Operation>(rig.array()), c.reason) << c.what;
        // An available operation would go on to write its plan, which the check below does not
        // allow, so these cases end with the filter's answer.
        if (*c.reason == '\0')
            continue;
        // Asking the filter may itself have reached the controller, as the heal's does with its
        // status sense. Clearing the log leaves only the requests made by performing the
        // operation.
        rig.bmic->clearRequests();
        ConfigTest::expectRefusedWithNothingWritten(rig, ConfigTest::performOn<Operation>(*rig.data), c.reason, c.what);
    }
}

// Lists the set bits of a 128-bit drive map, lowest bit of the first byte first, so 0x1D in the
// first byte gives 0, 2, 3 and 4. It reads 16 bytes from `at`, which the record must hold. The
// result is ascending, so expected lists have to be ascending too.
std::vector<unsigned> mapBits(const std::vector<uint8_t>& record, std::size_t at)
{
    std::vector<unsigned> bits;
    for (unsigned n = 0; n < 128; ++n)
        if (record[at + n / 8] & (1u << (n % 8)))
            bits.push_back(n);
    return bits;
}

// A logical drive's configuration record names `drives`: their count and
// its drive map.
void expectDrives(const std::vector<uint8_t>& record, const std::vector<unsigned>& drives)
{
    // The fixed offsets below are read only from a record of full size. The assertion leaves this
    // helper alone; the calling test carries on after it.
    ASSERT_EQ(record.size(), 1024u);
    // The count is stored low byte first in bytes 10 and 11; six drives read as 6 and 0. It is
    // checked apart from the map because the record could carry a right map with a wrong count.
    EXPECT_EQ(static_cast<std::size_t>(record[10] | record[11] << 8), drives.size());
    EXPECT_EQ(mapBits(record, 98), drives);
}

// Nothing sent to the controller but the status sense a guard reads to
// judge the array (the heal's guard reads it first).
void expectOnlyTheGuardsSense(const ConfigTest::ControllerRig& rig, const char* what = "")
{
    // Passes as well when nothing at all was sent, so the same check serves operations whose guard
    // reads nothing.
    for (const auto& request : rig.bmic->requests()) {
        EXPECT_EQ(SenseStatus, request.opcode) << what;
        // The opcode alone would not prove a read, so the direction is checked too: no request may
        // carry data out to the controller.
        EXPECT_NE(Sim::BmicController::Direction::Out, request.direction) << what;
    }
}

// The result's status and failure reason (the visit's, or the guard's
// where the filter refuses the array), with nothing sent to the controller
// but the guard's sense.
void expectRefused(const ConfigTest::ControllerRig& rig, const Core::OperationReturn& result, const char* status,
                   const char* reason, const char* what)
{
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), status) << what;
    // A guard's refusal carries its reason under one attribute and a visit's failure under the
    // other, so whichever the result has is read. A refusal for a bad argument is expected to give
    // no reason, which the cases state as an empty string.
    const char* const name = result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON") ? "ATTR_NAME_UNAVAILABLE_REASON"
                                                                                 : "ATTR_NAME_OPERATION_FAILURE_REASON";
    EXPECT_EQ(result.getValueFor(name), reason) << what;
    expectOnlyTheGuardsSense(rig, what);
}

// Unique ids the drives answer: "SAS-<number>".
void nameDrives(ArrayRig& rig)
{
    // Names every physical drive found under the controller at the time of the call, so drives
    // added later must be given their ids by the test. The search returns physical drives only,
    // which the cast below relies on, as its result is used without a null test.
    for (auto& device : Schema::devicesDown(rig.controller->getDevicePtr(),
                                            {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}})) {
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(device.get());
        device->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", rig.idOf(drive->physicalDriveNumber())));
    }
}


// The capability `Operation` offers on the rig's array, its drives named:
// `types` as the one choice of `typeName`, and under `type` the drive
// class `drives`.
template <class Operation>
CapabilityPtr expectOffer(ArrayRig& rig, const std::string& typeName, const std::string& types,
                          const std::string& type, const std::string& drives)
{
    // The ids are set before the capability is built, since the expected text lists the drives by
    // those ids.
    nameDrives(rig);
    const CapabilityPtr root = Operation().getCapabilityPtr(rig.array());
    // The whole list is compared, so a further type class, or another choice within this one,
    // fails the test as surely as an absent one.
    EXPECT_EQ(ConfigTest::capabilityLines(*root), std::vector<std::string>{typeName + ": " + types});
    EXPECT_EQ(driveClassText(root, typeName, type), drives);
    // Handed back so that a test can go on to read the drive class under a second type of the same
    // capability.
    return root;
}

} // namespace

// --- the shrink arithmetic

TEST(ShrinkArithmetic, MinimumStepAndBlocksPerLevel)
{
    struct Case {
        const char* level;
        const char* groups;
        unsigned short current;
        // False keeps the number of parity groups and thins each one; true keeps the group size
        // and removes whole groups. Nine RAID 50 drives in 3 groups cannot go below 9 the first
        // way, three being the least a group can have, but can drop to 6 the second way.
        bool parityGroups;
        unsigned short minimum, step;
        unsigned short count;
        // Useable blocks divided over the drives that hold data, rounded up, times all the drives.
        // RAID 5 on 4 drives gives 1000 / 3, raised to 334, times 4 = 1336. RAID 50 on 9 drives in
        // 3 groups has 6 data drives: 167 x 9 = 1503.
        unsigned long long blocks; // for 1000 useable blocks on `count` drives
    };
    // Mirrored levels step by the number of copies: two for RAID 10, three for RAID 1ZDQ. RAID 1E
    // has no smaller size, shown by a minimum of 65535 that no array reaches, and by 0 blocks.
    const Case cases[] = {
        {"ATTR_VALUE_RAID_0", "", 4, false, 1, 1, 3, 1000},
        {"ATTR_VALUE_RAID_10", "", 6, false, 2, 2, 4, 2000},
        {"ATTR_VALUE_RAID_1ZDQ", "", 6, false, 3, 3, 3, 3000},
        {"ATTR_VALUE_RAID_5", "", 4, false, 3, 1, 4, 1336},
        {"ATTR_VALUE_RAID_5", "", 4, false, 3, 1, 3, 1500},
        {"ATTR_VALUE_RAID_6", "", 5, false, 4, 1, 4, 2000},
        {"ATTR_VALUE_RAID_50", "3", 9, false, 9, 3, 9, 1503},
        {"ATTR_VALUE_RAID_50", "3", 9, true, 6, 3, 6, 1500},
        {"ATTR_VALUE_RAID_60", "2", 8, false, 8, 2, 8, 2000},
        {"ATTR_VALUE_RAID_60", "2", 8, true, 8, 4, 8, 2000},
        {"ATTR_VALUE_RAID_1E", "", 4, false, 65535, 1, 4, 0},
        // A parity group count of 0 counts as one group.
        {"ATTR_VALUE_RAID_50", "0", 6, true, 12, 6, 12, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.groups + (c.parityGroups ? " groups" : ""));
        // The rig has four drives in every case, even where `current` is 9. The functions take the
        // drive count as an argument, so only the level, useable blocks and group count need
        // setting.
        ArrayRig rig(4);
        rig.set(*rig.volume, {{"ATTR_NAME_RAID", c.level}, {"ATTR_NAME_USEABLE_BLOCKS", "1000"}});
        // A level without parity groups leaves the attribute unset, which is a different case from
        // the group count of "0" tested last.
        if (*c.groups)
            rig.set(*rig.volume, {{"ATTR_NAME_PARITY_GROUP_COUNT", c.groups}});
        unsigned short current = c.current;
        bool mode = c.parityGroups;
        EXPECT_EQ(c.minimum, Operations::minimumDriveCount(rig.volume->getDevicePtr(), current, mode));
        EXPECT_EQ(c.step, Operations::moduloDriveCount(rig.volume->getDevicePtr(), current, mode));
        EXPECT_EQ(c.blocks, Operations::totalBlocksForDriveCount(rig.array(), current, c.count, mode));
    }
}

TEST(ShrinkArithmetic, SparesMustHoldTheSmallestRemainingDrive)
{
    // Built without free drives, so the only drives besides the four members are those the test
    // adds.
    ArrayRig rig(4, "ATTR_VALUE_RAID_5", 0);
    auto spare = rig.drive(9, {{"ATTR_NAME_DRIVE_TYPE", Spare}, {"ATTR_NAME_TOTAL_BLOCKS", "10000"}});
    PhysicalDriveMap spares(16);
    spares.set(9);
    // Here the array learns of its spare through its drive number map; no association is made for
    // it.
    rig.data->SpareDriveListIs(spares);
    // Drive 0 is the smallest data drive.
    rig.set(*Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}})
                 .front(),
            {{"ATTR_NAME_TOTAL_BLOCKS", "10000"}});
    // A spare as large as the smallest remaining drive passes; once that
    // drive leaves, the floor rises above it.
    PhysicalDriveMap leaving(16);
    EXPECT_TRUE(Operations::isSpareDriveSizeOK(*rig.data, rig.controller->getDevicePtr(), leaving));
    // With drive 0 gone the smallest remaining drive has 10,000,000 blocks, against the spare's
    // 10,000. The spare did not change; the set it has to cover did.
    leaving.set(0);
    EXPECT_FALSE(Operations::isSpareDriveSizeOK(*rig.data, rig.controller->getDevicePtr(), leaving));
    // Raised to exactly the size of the remaining drives, which is enough: the comparison admits
    // equality.
    rig.set(*spare, {{"ATTR_NAME_TOTAL_BLOCKS", "10000000"}});
    EXPECT_TRUE(Operations::isSpareDriveSizeOK(*rig.data, rig.controller->getDevicePtr(), leaving));
}

// --- expansion

TEST(ExpandArray, CapabilityOffersTheDrivesInTheLogicalDrivesStep)
{
    {
        // RAID 5 over 3 drives, 4 free drives, no stripe limit.
        ArrayRig rig(3, "ATTR_VALUE_RAID_5", 4);
        // RAID 5 grows one drive at a time, and 3 + 4 = 7 stays under the 16 drives the rig
        // allows, so all four free drives may be taken.
        expectOffer<Operations::WriteExpandArray>(rig, "ATTR_NAME_EXPAND_TYPE",
                                                  "ATTR_VALUE_EXPAND_TYPE_ORIGINAL(d)", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL",
                                                  "1..4 by 1: SAS-3 SAS-4 SAS-5 SAS-6");
    }
    {
        // RAID 50 in 2 groups over 6 drives on a controller adding parity
        // groups: two drives at a time, or a whole group of three.
        ArrayRig rig(6, "ATTR_VALUE_RAID_50", 5);
        rig.says({{"ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE"}});
        // Two groups over six drives means three drives a group, the figure from which both steps
        // offered below follow.
        rig.set(*rig.volume, {{"ATTR_NAME_PARITY_GROUP_COUNT", "2"}});
        // Keeping two groups means adding to both alike, so counts go in twos. Five free drives
        // allow at most four to be taken, yet all five are listed, since the choice among them is
        // left to the caller.
        CapabilityPtr root = expectOffer<Operations::WriteExpandArray>(
            rig, "ATTR_NAME_EXPAND_TYPE",
            "ATTR_VALUE_EXPAND_TYPE_ORIGINAL(d) ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS",
            "ATTR_VALUE_EXPAND_TYPE_ORIGINAL", "2..4 by 2: SAS-6 SAS-7 SAS-8 SAS-9 SAS-10");
        EXPECT_EQ(reasonOn<Operations::WriteExpandArray>(rig.array()), "") << "offered, so available";
        // A new group needs three drives, like the existing ones. Five free drives make one such
        // group and fall short of two, so minimum and maximum are both 3.
        EXPECT_EQ(driveClassText(root, "ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS"),
                  "3..3 by 3: SAS-6 SAS-7 SAS-8 SAS-9 SAS-10");
        // One free drive is not enough for either.
        ArrayRig one(6, "ATTR_VALUE_RAID_50", 1);
        one.says({{"ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE"}});
        one.set(*one.volume, {{"ATTR_NAME_PARITY_GROUP_COUNT", "2"}});
        root = Operations::WriteExpandArray().getCapabilityPtr(one.array());
        // With nothing to choose, the root has no classes and carries the reason itself. The
        // filter is then expected to give that same reason, so offer and refusal cannot drift
        // apart.
        EXPECT_EQ(root->beginChild(), root->endChild());
        EXPECT_EQ(root->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS");
        EXPECT_EQ(reasonOn<Operations::WriteExpandArray>(one.array()),
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS");
    }
    {
        // The stripe limit leaves no room: 128-block stripes on 5 drives
        // exceed 512 blocks.
        ArrayRig rig(4, "ATTR_VALUE_RAID_5", 2);
        // The array is already at this limit: 4 drives x 128 blocks = 512. A fifth would make 640.
        rig.says({{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "512"}});
        const CapabilityPtr root = Operations::WriteExpandArray().getCapabilityPtr(rig.array());
        EXPECT_EQ(root->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                  "ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED");
        EXPECT_EQ(reasonOn<Operations::WriteExpandArray>(rig.array()),
                  "ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED")
            << "the filter gives the capability's reason";
    }
}

TEST(ExpandArray, FilterRefusals)
{
    // Each change breaks one condition of an array that is otherwise ready. "At the drive limit"
    // sets the maximum to 4, the number of members the default rig already has.
    expectReasons<Operations::WriteExpandArray>(std::vector<ReasonCase<ArrayRig>>{
        {"ready", [](ArrayRig&) {}, ""},
        {"no free drive", [](ArrayRig& rig) {
             // Both free drives are given another type; leaving one unassigned would keep the
             // expansion available.
             for (auto& d : rig.spareDrives)
                 rig.set(*d, {{"ATTR_NAME_DRIVE_TYPE", Data}});
         }, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE"},
        {"array not OK", [](ArrayRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DEGRADED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK"},
        {"failed logical drive", [](ArrayRig& rig) { rig.set(*rig.volume, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE"},
        {"at the drive limit", [](ArrayRig& rig) { rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "4"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES"},
        {"no logical drive", [](ArrayRig& rig) { rig.data->RemoveLogicalDriveNumber(0); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN"},
    });
}

TEST(ExpandArray, SendsTheLogicalDriveOverTheLargerDriveSet)
{
    ArrayRig rig;
    nameDrives(rig);
    const Core::OperationReturn result = perform<Operations::WriteExpandArray>(
        *rig.data, {{"ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"}, {"ATTR_NAME_UNIQUE_ID", "SAS-4"},
                    {"ATTR_NAME_UNIQUE_ID", "SAS-5"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    // The four original members must still be in the record beside the two new drives, for six in
    // all: the operation sends the full new drive set, not just the additions.
    expectDrives(ConfigTest::soleChangeOfDrive0(rig), {0, 1, 2, 3, 4, 5});
}

// Performing does not apply the capability: the visit takes only what it
// offers, and refuses anything else before the plan is taken.
TEST(ExpandArray, TakesOnlyTheDrivesItsCapabilityOffers)
{
    struct Case {
        const char* what;
        Attributes drive; // given to SAS-4
        bool accepted;
    };
    const Case cases[] = {
        {"an unassigned OK drive of the array's kind", {}, true},
        {"a data drive of another array", {{"ATTR_NAME_DRIVE_TYPE", Data}}, false},
        {"a spare", {{"ATTR_NAME_DRIVE_TYPE", Spare}}, false},
        {"a failed drive", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, false},
        {"an erasing drive", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}}, false},
        {"another interface", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}}, false},
        {"below the array's blocks per drive", {{"ATTR_NAME_TOTAL_BLOCKS", "9999999"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrayRig rig;
        nameDrives(rig);
        // Only SAS-4 is altered. SAS-5 stays fit to use, so the guard still lets the operation
        // through and the refusal comes from the drive named in the argument.
        rig.set(*rig.spareDrives[0], c.drive);
        const Core::OperationReturn result = perform<Operations::WriteExpandArray>(
            *rig.data, {{"ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"}, {"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
        if (c.accepted) {
            ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
            expectDrives(ConfigTest::soleChangeOfDrive0(rig), {0, 1, 2, 3, 4});
            continue;
        }
        // The result names the argument at fault, so that a caller can tell which of those it gave
        // was refused.
        EXPECT_EQ("ATTR_NAME_UNIQUE_ID", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        expectRefused(rig, result, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "", c.what);
    }
}

TEST(ExpandArray, ArgumentsAndLimitsSendNothing)
{
    struct Case {
        const char* what;
        Attributes arguments;
        const char* status;
        const char* reason;
    };
    // In the last two cases the ids either match no device or belong to one that is not a physical
    // drive. Both count as invalid arguments, and neither gives a reason.
    const Case cases[] = {
        {"no type", {{"ATTR_NAME_UNIQUE_ID", "SAS-4"}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", ""},
        {"unknown drive", {{"ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"}, {"ATTR_NAME_UNIQUE_ID", "NONE"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
        {"the array itself", {{"ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"}, {"ATTR_NAME_UNIQUE_ID", "ARRAY-A"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
    };
    for (const Case& c : cases) {
        ArrayRig rig;
        nameDrives(rig);
        expectRefused(rig, perform<Operations::WriteExpandArray>(*rig.data, c.arguments), c.status, c.reason, c.what);
    }
    {
        // A drive of another recording type is named as the reason.
        ArrayRig rig;
        nameDrives(rig);
        // Unlike a drive of another interface, which is refused without a reason, this mismatch is
        // named in the result. The id is valid and the drive unassigned, so the reason is what
        // tells the caller why.
        rig.set(*rig.spareDrives[0], {{Smr, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM"}});
        const Core::OperationReturn result = perform<Operations::WriteExpandArray>(
            *rig.data, {{"ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"}, {"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                  "ATTR_VALUE_OPERATION_FAILURE_REASON_SMR_DISK_TYPE_MISMATCH");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    {
        // Past the controller's drive limit.
        ArrayRig rig;
        nameDrives(rig);
        // The array holds 4 drives, so one more would still fit and the guard passes. Adding two
        // makes 6, and the visit has to refuse it.
        rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "5"}});
        const Core::OperationReturn result = perform<Operations::WriteExpandArray>(
            *rig.data, {{"ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"},
                        {"ATTR_NAME_UNIQUE_ID", "SAS-4"}, {"ATTR_NAME_UNIQUE_ID", "SAS-5"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                  "ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    {
        // A mirror on an odd drive count whose full stripe passes the limit
        // (128 x 5 > 512), on an array the limit still lets grow: the
        // largest total that fits is 4.
        ArrayRig rig(2, "ATTR_VALUE_RAID_1", 3);
        nameDrives(rig);
        rig.says({{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "512"}});
        const Core::OperationReturn result = perform<Operations::WriteExpandArray>(
            *rig.data, {{"ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"},
                        {"ATTR_NAME_UNIQUE_ID", "SAS-2"}, {"ATTR_NAME_UNIQUE_ID", "SAS-3"}, {"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                  "ATTR_VALUE_OPERATION_FAILURE_REASON_MAX_STRIP_SIZE_EXCEEDED");
        // This is the total the array may have, not the number that may be added: 512 / 128 = 4,
        // two more than its present members.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON_MAX_DISKS"), "4");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    {
        // The controller refuses the change: the failure is the command's.
        ArrayRig rig;
        nameDrives(rig);
        // The first value is the sense key that the result is expected to report below as "5",
        // which shows that the controller's own answer reaches the caller.
        rig.bmic->injectFaultFor(Change, Sim::checkCondition(0x05, 0x24, 0x00));
        const Core::OperationReturn result = perform<Operations::WriteExpandArray>(
            *rig.data, {{"ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"}, {"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
    }
}

// --- shrink

TEST(ShrinkArray, CapabilityOffersHowManyDrivesMayGo)
{
    {
        // RAID 5 of 2,000,000 blocks over 4 drives of 10,000,000: it fits on 3.
        ArrayRig rig(4, "ATTR_VALUE_RAID_5", 0);
        // Three drives is the least for RAID 5, so only one of the four may go. All four are
        // listed because any of them can be the one.
        expectOffer<Operations::WriteShrinkArray>(rig, "ATTR_NAME_SHRINK_TYPE",
                                                  "ATTR_VALUE_SHRINK_TYPE_ORIGINAL(d)", "ATTR_VALUE_SHRINK_TYPE_ORIGINAL",
                                                  "1..1 by 1: SAS-0 SAS-1 SAS-2 SAS-3");
    }
    {
        // The same logical drive needing every drive: nothing to offer.
        ArrayRig rig(4, "ATTR_VALUE_RAID_5", 0);
        // On three drives RAID 5 could hold 2 x 10,000,000 = 20,000,000 blocks, too few for
        // 29,000,000; on the present four it holds 30,000,000. No drive can be spared.
        rig.set(*rig.volume, {{"ATTR_NAME_USEABLE_BLOCKS", "29000000"}});
        const CapabilityPtr root = Operations::WriteShrinkArray().getCapabilityPtr(rig.array());
        EXPECT_EQ(root->beginChild(), root->endChild());
        EXPECT_EQ(root->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                  "ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED");
    }
    {
        // RAID 50 in 3 groups over 9 drives: only whole groups may go, and
        // only where the controller changes parity groups.
        ArrayRig rig(9, "ATTR_VALUE_RAID_50", 0);
        rig.set(*rig.volume, {{"ATTR_NAME_PARITY_GROUP_COUNT", "3"}});
        // Three groups of three are already at the smallest group size, so no group can give up a
        // drive. Without support for changing the groups, that leaves nothing to offer.
        CapabilityPtr root = Operations::WriteShrinkArray().getCapabilityPtr(rig.array());
        EXPECT_EQ(root->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                  "ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED");
        rig.says({{"ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE"}});
        // Asked again on the same rig, because the controller's new attribute is the only
        // difference between the two answers.
        root = Operations::WriteShrinkArray().getCapabilityPtr(rig.array());
        EXPECT_FALSE(root->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_EQ(ConfigTest::capabilityLines(*root),
                  std::vector<std::string>{"ATTR_NAME_SHRINK_TYPE: ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS(d)"});
        // Only the first nine characters, the counts, are compared, as this rig's drives were not
        // given ids. Removing one group of three leaves two groups; removing a second would leave
        // a single one, under the minimum of six drives.
        EXPECT_EQ(driveClassText(root, "ATTR_NAME_SHRINK_TYPE", "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS").substr(0, 9),
                  "3..3 by 3");
    }
}

TEST(ShrinkArray, FilterRefusals)
{
    // The arguments after the list build each rig as four RAID 5 members with no free drives: a
    // shrink takes away members and needs none.
    expectReasons<Operations::WriteShrinkArray>(std::vector<ReasonCase<ArrayRig>>{
        {"ready", [](ArrayRig&) {}, ""},
        {"no KRX support", [](ArrayRig& rig) { rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED"},
        {"unaligned logical drives",
         [](ArrayRig& rig) {
             rig.set(*rig.data, {{"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES",
                                  "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES"},
        {"a caching array", [](ArrayRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
        {"no logical drive", [](ArrayRig& rig) { rig.data->RemoveLogicalDriveNumber(0); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN"},
        {"no room", [](ArrayRig& rig) { rig.set(*rig.volume, {{"ATTR_NAME_USEABLE_BLOCKS", "29000000"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED"},
    }, 4u, "ATTR_VALUE_RAID_5", 0u);
}

TEST(ShrinkArray, SendsTheLogicalDriveOverTheRemainingDrives)
{
    ArrayRig rig(4, "ATTR_VALUE_RAID_5", 0);
    nameDrives(rig);
    const Core::OperationReturn result = perform<Operations::WriteShrinkArray>(
        *rig.data, {{"ATTR_NAME_SHRINK_TYPE", "ATTR_VALUE_SHRINK_TYPE_ORIGINAL"}, {"ATTR_NAME_UNIQUE_ID", "SAS-3"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    // SAS-3 is gone, and both the count and the map must say so: three drives, bits 0 to 2.
    expectDrives(ConfigTest::soleChangeOfDrive0(rig), {0, 1, 2});
}

TEST(ShrinkArray, CountsSpaceAndArgumentsSendNothing)
{
    struct Case {
        const char* what;
        const char* level;
        unsigned members;
        Attributes arguments;
        const char* status;
        const char* reason;
    };
    const char* type = "ATTR_NAME_SHRINK_TYPE";
    const char* original = "ATTR_VALUE_SHRINK_TYPE_ORIGINAL";
    // Two drives off a RAID 5 of four leaves 2, under its minimum of 3. One drive off a RAID 10 of
    // six leaves 5, which is not a whole number of mirrored pairs. These two fail in the visit,
    // while RAID 1E is stopped earlier by its guard.
    const Case cases[] = {
        {"no type", "ATTR_VALUE_RAID_5", 4, {{"ATTR_NAME_UNIQUE_ID", "SAS-3"}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", ""},
        {"unknown drive", "ATTR_VALUE_RAID_5", 4, {{type, original}, {"ATTR_NAME_UNIQUE_ID", "NONE"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
        {"RAID 5 below three", "ATTR_VALUE_RAID_5", 4,
         {{type, original}, {"ATTR_NAME_UNIQUE_ID", "SAS-3"}, {"ATTR_NAME_UNIQUE_ID", "SAS-2"}},
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS"},
        {"RAID 10 by one", "ATTR_VALUE_RAID_10", 6, {{type, original}, {"ATTR_NAME_UNIQUE_ID", "SAS-5"}},
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS"},
        // A RAID 1E array never shrinks: its filter, asked first, refuses it.
        {"RAID 1E never", "ATTR_VALUE_RAID_1E", 4, {{type, original}, {"ATTR_NAME_UNIQUE_ID", "SAS-3"}},
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED"},
    };
    for (const Case& c : cases) {
        // Level and member count come from the case, as the RAID 10 case needs six drives to be
        // above its minimum at all.
        ArrayRig rig(c.members, c.level, 0);
        nameDrives(rig);
        expectRefused(rig, perform<Operations::WriteShrinkArray>(*rig.data, c.arguments), c.status, c.reason, c.what);
    }
    // The logical drive's blocks must fit the remaining drives: exactly
    // their capacity passes the space test, one block more does not.
    for (const unsigned long long used : {30000000ull, 30000001ull}) {
        ArrayRig rig(4, "ATTR_VALUE_RAID_5", 0);
        nameDrives(rig);
        // Only the total is raised, to the 3 x 10,000,000 blocks of the remaining drives or one
        // beyond. The useable blocks stay at 2,000,000, so the filter still allows the shrink and
        // the visit's own space test decides.
        rig.set(*rig.volume, {{"ATTR_NAME_TOTAL_BLOCKS", std::to_string(used)}});
        // With the change set to fail, a sense key in the result proves that the command was
        // reached, and no sense key proves that the space test stopped it first.
        rig.bmic->injectFaultFor(Change, Sim::checkCondition(0x05, 0x24, 0x00));
        const Core::OperationReturn result = perform<Operations::WriteShrinkArray>(
            *rig.data, {{type, original}, {"ATTR_NAME_UNIQUE_ID", "SAS-3"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                  used == 30000000ull ? "" : "ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ENOUGH_SPACE_ON_PHYSICAL_DRIVE");
        // Within the space the refused change is the failure.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), used == 30000000ull ? "5" : "");
    }
}

// --- heal

namespace {

// Array 0 over drives 0 to 3 with drive `failed` failed and two free drives
// (4 and 5), the logical drive degraded.
struct HealRig : ArrayRig {
    // `failed` must be the number of a member, 0 to 3. The change is made on the drive alone; the
    // member stays in the array's map and association, as a failed drive does until it is
    // replaced.
    explicit HealRig(unsigned short failed = 1) : ArrayRig(4, "ATTR_VALUE_RAID_5", 2)
    {
        // Has to come first: the failed drive is looked up by its unique id just below, and the
        // search would find nothing before the ids are set.
        nameDrives(*this);
        const std::string id = idOf(failed);
        for (auto& device : Schema::devicesDown(controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", id.c_str()}}))
            set(*device, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
        set(*data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DEGRADED"}});
        set(*volume, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_INTERIM_RECOVERY"}});
        // The controller senses the logical drive at rest (interim recovery).
        std::vector<uint8_t> status(1536, 0);
        // The first byte is logical drive 0's state as the controller reports it. These tests use
        // 1 for failed, 3 for interim recovery and 5 for recovering.
        status[0] = 3;
        // Kept apart from the status attribute set on the logical drive above. The heal's guard
        // asks the controller, so a test that needs another state has to replace this block;
        // changing the attribute does not alter what is sensed.
        bmic->setBlock(SenseStatus, status);
    }
    Core::OperationReturn heal(const Attributes& arguments) { return perform<Operations::WriteHealArray>(*data, arguments); }
};

} // namespace

TEST(HealArray, CapabilityOffersTheSmallestFittingFreeDrives)
{
    HealRig rig;
    // SAS-4 is now twice the size of SAS-5, so the smaller SAS-5 is expected first and as the
    // default although its number is higher.
    rig.set(*rig.spareDrives[0], {{"ATTR_NAME_TOTAL_BLOCKS", "20000000"}});
    // Too small for the logical drive's end on each member.
    auto small = rig.drive(6, ArrayRig::physical(Unassigned));
    // These drives are made after the rig named its own, so each gets its id here. Its 100 blocks
    // are far below the 666,667 the logical drive takes up on each member.
    rig.set(*small, {{"ATTR_NAME_TOTAL_BLOCKS", "100"}, {"ATTR_NAME_UNIQUE_ID", "SAS-6"}});
    auto failedFree = rig.drive(7, ArrayRig::physical(Unassigned));
    rig.set(*failedFree, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}, {"ATTR_NAME_UNIQUE_ID", "SAS-7"}});
    const CapabilityPtr root = Operations::WriteHealArray().getCapabilityPtr(rig.array());
    // One member failed, so exactly one drive is asked for. SAS-6 is left out for its size and
    // SAS-7 for its status.
    EXPECT_EQ(driveClassText(root, "", ""), "1..1: SAS-5(d) SAS-4");
    EXPECT_EQ(reasonOn<Operations::WriteHealArray>(rig.array()), "");

    // A spare smaller than the free drives caps the window.
    auto spare = rig.drive(8, ArrayRig::physical(Spare));
    // A replacement may not be larger than the array's spare. At 5,000,000 blocks the spare rules
    // out SAS-4 and SAS-5, while SAS-6 remains too small, so no drive is left to offer.
    rig.set(*spare, {{"ATTR_NAME_TOTAL_BLOCKS", "5000000"}});
    associate(rig.array(), "ASSOCIATION_SPARE_DRIVE", {spare->getDevicePtr()});
    const CapabilityPtr capped = Operations::WriteHealArray().getCapabilityPtr(rig.array());
    EXPECT_EQ(capped->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE");
}

TEST(HealArray, FilterRefusals)
{
    // No constructor arguments follow the list, so every case starts with drive 1 failed and the
    // array degraded, a state that can be healed.
    expectReasons<Operations::WriteHealArray>(std::vector<ReasonCase<HealRig>>{
        {"degraded", [](HealRig&) {}, ""},
        {"healthy", [](HealRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK"},
        {"no transformation memory", [](HealRig& rig) { rig.says({{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "0"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO"},
        {"no logical drive", [](HealRig& rig) { rig.data->RemoveLogicalDriveNumber(0); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN"},
        {"rebuilding now",
         [](HealRig& rig) {
             std::vector<uint8_t> status(1536, 0);
             status[0] = 5; // recovering, as the controller senses it
             rig.bmic->setBlock(SenseStatus, status);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
        {"split-mirror backup",
         [](HealRig& rig) {
             rig.set(*rig.data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
        {"split-mirror primary of RAID 5",
         [](HealRig& rig) {
             rig.set(*rig.data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
        {"no free drive",
         [](HealRig& rig) {
             for (auto& d : rig.spareDrives)
                 rig.set(*d, {{"ATTR_NAME_DRIVE_TYPE", Data}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE"},
        {"encrypted volume, encryption off",
         [](HealRig& rig) {
             // Neither setting is enough by itself: the refusal needs an encrypted logical drive
             // together with a controller whose encryption is off.
             rig.says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}});
             rig.set(*rig.volume, {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED"},
    });
    // No failed member: nothing to heal.
    ArrayRig healthy;
    // Marked degraded so that the test of the array's status lets it through. The members are all
    // in good order, and that is then the reason given.
    healthy.set(*healthy.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DEGRADED"}});
    EXPECT_EQ(reasonOn<Operations::WriteHealArray>(healthy.array()), "ATTR_VALUE_UNAVAILABLE_REASON_NO_FAILED_DRIVES");
}

TEST(HealArray, SendsTheFailedLogicalDriveOnTheNewDrives)
{
    HealRig rig;
    // The controller senses logical drive 0 failed: the heal sets its
    // configuration anew rather than changing it.
    std::vector<uint8_t> status(1536, 0);
    // Replaces the interim recovery the rig planted. This byte decides between Set, as here, and
    // Change, as in the failed spare test further on.
    status[0] = 1;
    rig.bmic->setBlock(SenseStatus, status);
    const Core::OperationReturn result = rig.heal({{"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    // The extended info reports a dropped spare, and this array has none.
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_OPERATION_EXTENDED_INFO"));
    // The guard's status sense first; after the set, the controller's
    // identify tells whether encryption is on (here it is not): no return
    // to plaintext follows.
    EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{SenseStatus, Sense, SenseStatus, Set, Identify}));
    const auto set = rig.sent(Set);
    ASSERT_EQ(set.size(), 1u);
    // Drive 4 takes the place of failed drive 1, so the count stays at four. SAS-5 was not named
    // and stays out, although it would have fitted as well.
    expectDrives(set[0].dataOut, {0, 2, 3, 4});
}

TEST(HealArray, CountsSizesAndArgumentsSendNothing)
{
    struct Case {
        const char* what;
        Attributes arguments;
        const char* status;
        const char* reason;
    };
    // One member failed, so exactly one replacement must be named; none and two are refused alike.
    // In the last case a drive's id stands under another attribute name and is not counted, which
    // makes it the same as naming none.
    const Case cases[] = {
        {"none named", {}, "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS"},
        {"two for one", {{"ATTR_NAME_UNIQUE_ID", "SAS-4"}, {"ATTR_NAME_UNIQUE_ID", "SAS-5"}}, "ATTR_VALUE_STATUS_FAILURE",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS"},
        {"unknown drive", {{"ATTR_NAME_UNIQUE_ID", "NONE"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
        {"the array itself", {{"ATTR_NAME_UNIQUE_ID", "ARRAY-A"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
        {"other arguments do not count", {{"ATTR_NAME_SIZE", "SAS-4"}}, "ATTR_VALUE_STATUS_FAILURE",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS"},
    };
    for (const Case& c : cases) {
        HealRig rig;
        expectRefused(rig, rig.heal(c.arguments), c.status, c.reason, c.what);
    }
    // The logical drive ends at block 666,667 of each member: a drive one
    // block short is refused, one of exactly that size taken.
    for (const unsigned long long blocks : {666666ull, 666667ull}) {
        HealRig rig;
        // The size is given as 10 blocks more with 10 reserved, so the boundary falls at 666,667
        // only if the reserved blocks are subtracted.
        rig.set(*rig.spareDrives[0], {{"ATTR_NAME_TOTAL_BLOCKS", std::to_string(blocks + 10)}, {"ATTR_NAME_RIS_BLOCKS", "10"}});
        const Core::OperationReturn result = rig.heal({{"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                  blocks == 666666ull ? "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL" : "")
            << blocks;
    }
    // A failed spare is dropped and said so.
    HealRig rig;
    auto spare = rig.drive(8, ArrayRig::physical(Spare));
    rig.set(*spare, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
    // The failed spare is entered both as an association and, just below, in the array's spare
    // map, the two ways in which these tests make a spare known to an array.
    associate(rig.array(), "ASSOCIATION_SPARE_DRIVE", {spare->getDevicePtr()});
    PhysicalDriveMap spares(16);
    spares.set(8);
    rig.data->SpareDriveListIs(spares);
    const Core::OperationReturn result = rig.heal({{"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_EXTENDED_INFO"), "ATTR_VALUE_OPERATION_EXTENDED_INFO_SPARE_REMOVED");
    const auto change = rig.sent(Change);
    ASSERT_EQ(change.size(), 1u);
    // The spare map begins right after the 16 bytes of the drive map at 98. It must be empty,
    // since the array's one spare was dropped.
    EXPECT_TRUE(mapBits(change[0].dataOut, 114).empty());
}

// A replacement must be what the capability offers: an unassigned drive
// of a usable status, of the array's interface and recording mode. Any
// other is neither offered nor taken, and the visit sends nothing.
TEST(HealArray, OnlyAnOfferedDriveStandsInForAFailedOne)
{
    struct Case {
        const char* what;
        Attributes change; // to drive 4, the first free drive
        // Holds for the offer and the visit together: a drive that is listed must be taken, and
        // one that is not must be refused.
        bool accepted;
    };
    const Case cases[] = {
        {"an unassigned drive", {}, true},
        {"a predictive failure without predictive spare rebuild", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}}, true},
        {"a data drive of another array", {{"ATTR_NAME_DRIVE_TYPE", Data}}, false},
        {"a spare", {{"ATTR_NAME_DRIVE_TYPE", Spare}}, false},
        {"a failed drive", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, false},
        {"a drive being erased", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}}, false},
        {"another interface", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}}, false},
        {"another recording mode", {{Smr, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HOST_MANAGED"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HealRig rig;
        // SAS-5 is left as it was, so a free drive remains and the guard passes even when SAS-4 is
        // unfit. The refusal then concerns the named drive and not a lack of drives.
        rig.set(*rig.spareDrives[0], c.change);
        const std::string offered = driveClassText(Operations::WriteHealArray().getCapabilityPtr(rig.array()), "", "");
        // Looks for the id anywhere in the text, because the altered drive's place in the list and
        // its default mark do not matter here.
        EXPECT_EQ(offered.find("SAS-4") != std::string::npos, c.accepted) << offered;
        const Core::OperationReturn result = rig.heal({{"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
        if (c.accepted) {
            EXPECT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        } else {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
            EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_UNIQUE_ID");
            expectOnlyTheGuardsSense(rig);
        }
    }
    // A member of the array itself is not unassigned either.
    HealRig rig;
    // SAS-0 is healthy and of the right size and interface, but its type is data, so it cannot be
    // taken a second time.
    expectRefused(rig, rig.heal({{"ATTR_NAME_UNIQUE_ID", "SAS-0"}}), "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "",
                  "a member of the array");
}

// A drive that reports more reserved blocks than it holds has no usable
// size (its difference would wrap to a huge one): it is never offered,
// even where no spare bounds the window, and the visit finds it too small.
TEST(HealArray, ADriveReservingMoreThanItHoldsIsNeverLargeEnough)
{
    HealRig rig;
    // 100 - 200 in unsigned arithmetic would give an enormous number of blocks and pass a test for
    // a minimum size.
    rig.set(*rig.spareDrives[0], {{"ATTR_NAME_TOTAL_BLOCKS", "100"}, {"ATTR_NAME_RIS_BLOCKS", "200"}});
    EXPECT_EQ(driveClassText(Operations::WriteHealArray().getCapabilityPtr(rig.array()), "", ""), "1..1: SAS-5(d)");
    EXPECT_FALSE(Operations::WriteHealArray::hasGoodSize(rig.spareDrives[0], rig.array()));
    // Though it was not offered, the drive is refused for its size and not as an invalid argument,
    // so the caller learns the actual cause.
    expectRefused(rig, rig.heal({{"ATTR_NAME_UNIQUE_ID", "SAS-4"}}), "ATTR_VALUE_STATUS_FAILURE",
                  "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL", "reserving more than it holds");

    // A drive that reports neither size still passes the visit's size test.
    HealRig unsized;
    // Both sizes are removed. With nothing reported there is nothing to compare, and the heal goes
    // ahead.
    unsized.spareDrives[0]->Clear("ATTR_NAME_TOTAL_BLOCKS");
    unsized.spareDrives[0]->Clear("ATTR_NAME_RIS_BLOCKS");
    const Core::OperationReturn result = unsized.heal({{"ATTR_NAME_UNIQUE_ID", "SAS-4"}});
    EXPECT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
}

// The backup filter judges the device's own type alone.
TEST(HealArray, BackupFilterJudgesTheDeviceItself)
{
    ArrayRig rig;
    const auto reason = [](const DevicePtr& device) { return ConfigTest::reasonOf(FilterIsNotBackupLogicalDevice().applyImpl(device)); };
    rig.set(*rig.data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}});
    // An array typed as an orphaned backup still passes, since this filter does not act on the
    // array type.
    EXPECT_EQ(reason(rig.array()), "");
    rig.set(*rig.volume, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}});
    EXPECT_EQ(reason(rig.volume->getDevicePtr()), "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
    // Asked again now that the array holds a backup logical drive: the drive itself is refused,
    // but that does not carry up to its array or, below, to the controller.
    EXPECT_EQ(reason(rig.array()), "");
    EXPECT_EQ(reason(rig.controller->getDevicePtr()), "");
}
