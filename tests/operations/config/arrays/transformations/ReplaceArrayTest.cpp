// Replacing an array on the simulated controller: the targets its
// capability offers (existing empty arrays and groups of unassigned drives
// with their defaults, the space each needs), its filter's refusals, a
// replace onto an existing array and onto new drives saved on the target,
// and the argument refusals that send nothing.
#include "core/capabilities/Capability.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/config/plans/VirtualArray.h"
#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "operations/config/arrays/transformations/WriteReplaceArray.h"
#include "schema/search/DevicesDown.h"
#include "tests/operations/config/NamedDrives.h"
#include "tests/operations/config/RefusedWrites.h"
#include "tests/operations/config/TransformationRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

// Every class of the tree as one line, "path/argument: value(d) ...",
// with the classes below an instance after it.
void linesOf(const Core::Capability& node, const std::string& path, std::vector<std::string>& lines)
{
    // The tree alternates two kinds of node: the children of `node` are argument classes, and the
    // children of a class are the instances holding its values. An instance without classes below
    // it adds no lines, which ends the recursion.
    for (auto c = node.beginChild(); c != node.endChild(); ++c) {
        // The class names the attribute under which its instances hold their value, so this name
        // is also the key for reading them below.
        const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string line = path + name;
        // The range is printed when the class carries a minimum, so an argument that takes exactly
        // four values shows as " [4..4]" and one without a range shows nothing.
        if ((*c)->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"))
            line += " [" + (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM") + ".." +
                    (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM") + "]";
        line += ":";
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            line += " " + (*i)->getValueFor(name) + ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") ? "(d)" : "");
        // Pushed before the recursion, so an argument's line precedes the lines below its
        // instances. The tests compare whole lists and depend on this order.
        lines.push_back(line);
        // A second pass over the same instances, so the class's own line is complete before deeper
        // ones start. The path grows by the value and not the argument name:
        // "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY/" becomes
        // "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY/ATTR_VALUE_INTERFACE_SAS/".
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            linesOf(**i, path + (*i)->getValueFor(name) + "/", lines);
    }
}

constexpr const char* Existing = "ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY";
constexpr const char* New = "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY";
constexpr const char* Sas = "ATTR_VALUE_INTERFACE_SAS";
constexpr const char* Sata = "ATTR_VALUE_INTERFACE_SATA";

// The source, array 0 ("ARRAY-A"): logical drive 0, a RAID 5 over SAS
// drives 0 to 3 using 1,000,000 blocks on each. An empty array 1
// ("ARRAY-B") over SAS drives 7 to 10 of 2,000,000 blocks each. Unassigned
// SAS drives 4, 11, 12 and 13 large enough, SAS drive 5 one block short,
// SATA drive 6, on a controller with KRX support.
struct ReplaceRig : ConfigTest::TransformationRig {
    ReplaceRig() : TransformationRig(6000000, "10000000", "1000000")
    {
        // The KRX attribute is a precondition of the whole operation: the tests that clear it get
        // the replace refused before any target matters.
        says({{"ATTR_NAME_KRX_SUPPORTED", "ATTR_VALUE_KRX_SUPPORTED_TRUE"},
              {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "16"}});
        set(*data, {{"ATTR_NAME_INTERFACE", Sas}});
        // The sizes belong together: four members of 1,000,000 blocks make the 4,000,000 total,
        // and RAID 5 gives up one member's worth to parity, leaving 3,000,000 useable. The cases
        // that miss a target by one block are built on these numbers.
        placeDrive({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                    {"ATTR_NAME_STRIPE_SIZE", "128"},
                    {"ATTR_NAME_USEABLE_BLOCKS", "3000000"},
                    {"ATTR_NAME_TOTAL_BLOCKS", "4000000"},
                    {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000000"}});
        // The members of both arrays, 0 to 3 for the source and 7 to 10 for the target. As data
        // drives they are not candidates for a new array.
        for (unsigned short n : {0, 1, 2, 3, 7, 8, 9, 10})
            member(n, "ATTR_VALUE_DRIVE_TYPE_DATA");
        // These four are exactly as many as the source has members, so losing one of them takes
        // away the new-array choice.
        for (unsigned short n : {4, 11, 12, 13})
            member(n, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        // 1,000,999 blocks less the 1,000 reserved ones leave 999,999, one below the 1,000,000 the
        // source uses on each member.
        member(5, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", "1000999");
        // Far larger than needed, so its size is not what keeps it out: it differs in interface
        // and is alone of its kind.
        member(6, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", "9000000", Sata);
        const PhysicalDriveMap none(16);
        // Array 1 holds no logical drive, which makes it a possible target. Its capacity is set
        // directly on the array, with 4 x 2,000,000 = 8,000,000 free blocks, so a case can shrink
        // the array without touching its drives.
        target = SchemaTest::attach(controller->getDevicePtr(),
                                    SchemaTest::make<Schema::Array>(1, LogicalDriveMap(4),
                                                                    SchemaTest::mapOf(16, {7, 8, 9, 10}), none, none,
                                                                    none, none,
                                                                    Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                    Schema::Array::DEDICATED_SPARES, false));
        set(*target, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                      {"ATTR_NAME_UNIQUE_ID", "ARRAY-B"},
                      {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_INTERFACE", Sas},
                      {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "2000000"},
                      {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
                      {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
                      {"ATTR_NAME_FREE_BLOCKS", "8000000"},
                      {"ATTR_NAME_NEXT_DATA_OFFSET", "0"}});
        // The map of plans is static and outlives a rig. Starting from an empty one lets a test
        // take any entry found later as left behind by its own operation.
        VirtualArrayFactory::sm_VirtualArrayPtrMap.clear();
    }
    // Runs also when a failed ASSERT leaves the test early, so plans of one test do not reach the
    // next.
    ~ReplaceRig() { VirtualArrayFactory::sm_VirtualArrayPtrMap.clear(); }

    // The defaults make a drive that just fits: 1,001,000 blocks less 1,000 reserved leave the
    // 1,000,000 needed. The id "PD-n" is what the tests pass as an argument and look up with
    // find().
    void member(unsigned short n, const char* type, const char* blocks = "1001000", const char* interface = Sas)
    {
        ControllerRig::drive(n, {{"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)},
                  {"ATTR_NAME_DEVICE_NUMBER", std::to_string(n)},
                  {"ATTR_NAME_INTERFACE", interface},
                  {"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"},
                  {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                  {"ATTR_NAME_DRIVE_TYPE", type},
                  {"ATTR_NAME_TOTAL_BLOCKS", blocks},
                  {"ATTR_NAME_RIS_BLOCKS", "1000"}});
    }
    Common::shared_ptr<Core::Device> find(const std::string& id)
    {
        // The id must be in the tree, since front() needs at least one match.
        return Schema::devicesDown(controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", id.c_str()}}).front();
    }
    std::vector<std::string> offered()
    {
        std::vector<std::string> lines;
        // Asked anew on each call, so a test can change the rig between two calls and compare what
        // is offered.
        const auto root = Operations::WriteReplaceArray().getCapabilityPtr(data->getDevicePtr());
        linesOf(*root, "", lines);
        // A refusal is an attribute of the root and not a class below it, so it is added as a last
        // line. When nothing is offered it is the whole list.
        if (root->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"))
            lines.push_back(root->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        return lines;
    }
    std::string reason()
    {
        // Asks the filter alone, without building the capability tree. An empty string means the
        // replace is offered.
        return ConfigTest::reasonOf(Operations::WriteReplaceArray().pFilter()->applyImpl(data->getDevicePtr()));
    }
    // Performed as a framework client does, through the array.
    Core::OperationReturn replace(const Attributes& arguments)
    {
        // The arguments are a list of pairs and not a map: a new array names its drives by
        // repeating ATTR_NAME_UNIQUE_ID, and the repeats must survive.
        return ConfigTest::performOn<Operations::WriteReplaceArray>(*data, arguments);
    }

    // Array 1, kept at hand so that a test can spoil it after construction and before the replace
    // is offered or performed.
    Common::shared_ptr<Schema::Array> target;
};

// SAS is the one interface listed and so the default; the single SATA drive does not form a group.
const std::string SasGroup = "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY/ATTR_NAME_INTERFACE: ATTR_VALUE_INTERFACE_SAS(d)";
// The range is 4..4 because the source spans four drives. The drives are expected in the order in
// which the rig sets them up.
const std::string SasDrives =
    "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY/ATTR_VALUE_INTERFACE_SAS/ATTR_NAME_UNIQUE_ID [4..4]: PD-4 PD-11 PD-12 PD-13";

TEST(ReplaceArray, OffersEmptyArraysAndDriveGroupsWithTheirDefaults)
{
    {
        // Both: the existing array first and default. Drive 5 is one block
        // short; the one SATA drive makes no group of four.
        ReplaceRig rig;
        // The whole list is compared, so an additional line, a missing default mark or another
        // order fails as well.
        EXPECT_EQ(rig.offered(),
                  (std::vector<std::string>{
                      "ATTR_NAME_REPLACE_TYPE: ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY(d) ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY",
                      "ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY/ATTR_NAME_UNIQUE_ID: ARRAY-B(d)", SasGroup, SasDrives}));
        EXPECT_EQ(rig.reason(), "");
    }
    {
        // Drive 5 large enough too; a logical drive on array 1 takes it out.
        ReplaceRig rig;
        // With the 1,000 reserved blocks taken off, drive 5 now has exactly the 1,000,000 needed.
        rig.set(*rig.find("PD-5"), {{"ATTR_NAME_TOTAL_BLOCKS", "1001000"}});
        // A target must be empty, so one logical drive number is enough to rule array 1 out,
        // whatever its free space.
        rig.target->AddLogicalDriveNumber(3);
        const auto lines = rig.offered();
        // The three lines are the replace type, the interface and the drives. The ASSERT also
        // guards the indexing that follows.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "ATTR_NAME_REPLACE_TYPE: ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY(d)");
        // Five drives now qualify, yet the range stays 4..4: it follows the source's width and not
        // the number of candidates. Drive 5 comes last, as the rig sets it up after 11 to 13.
        EXPECT_EQ(lines[2], "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY/ATTR_VALUE_INTERFACE_SAS/ATTR_NAME_UNIQUE_ID [4..4]: "
                            "PD-4 PD-11 PD-12 PD-13 PD-5");
    }
    {
        // Only the existing array: three unassigned SAS drives are too few.
        ReplaceRig rig;
        // A drive being erased does not count as a candidate. That leaves 4, 11 and 12, and drive
        // 5 is still one block short, so the new-array choice disappears entirely instead of
        // showing an empty group.
        rig.set(*rig.find("PD-13"), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}});
        EXPECT_EQ(rig.offered(),
                  (std::vector<std::string>{"ATTR_NAME_REPLACE_TYPE: ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY(d)",
                                            "ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY/ATTR_NAME_UNIQUE_ID: ARRAY-B(d)"}));
        // Neither: not offered.
        rig.set(*rig.target, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
        // The same rig still has drive 13 being erased, so failing array 1 removes the last
        // remaining choice.
        EXPECT_EQ(rig.offered(),
                  std::vector<std::string>{"ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE"});
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE");
    }
}

TEST(ReplaceArray, ExistingArrayMustHoldTheLogicalDrives)
{
    // Two need formulas meet here. The plain one compares totals: 4 x 999,999 = 3,999,996 falls
    // short of 4,000,000. The aligned one takes off the reserved blocks: 1,000,100 - 101 = 999,999
    // is below the plan's 1,000,000 per drive.
    struct Case {
        const char* name;
        // Laid over the rig's attributes of array 1; an empty list leaves that array as the rig
        // made it.
        Attributes target;
        // Laid over the controller's attributes. It is filled just for the predictive rebuild
        // case, which makes roaming spares acceptable behind RAID 0 again.
        Attributes controller;
        // Turns logical drive 0 into a RAID 0, which has no redundancy to rebuild from. Its sizes
        // stay the same, so the RAID level is what decides these cases.
        bool raid0;
        bool offered;
    } cases[] = {
        {"plain need fits", {}, {}, false, true},
        // 4,000,000 blocks over four drives of 999,999.
        {"plain need one block short", {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "999999"}}, {}, false, false},
        // Alignment equal to the block size: still the plain need.
        {"alignment of one block",
         {{"ATTR_NAME_ALIGNMENT_SIZE", "4096"}, {"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "4096"},
          {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000000"}},
         {}, false, true},
        // Aligned need: four drives of the plan's 1,000,000 blocks each.
        {"aligned need fits",
         {{"ATTR_NAME_ALIGNMENT_SIZE", "1048576"}, {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000000"}}, {}, false,
         true},
        {"aligned need one block short",
         {{"ATTR_NAME_ALIGNMENT_SIZE", "1048576"}, {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000100"},
          {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "101"}},
         {}, false, false},
        {"block size 0", {{"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "0"}}, {}, false, false},
        {"roaming spares behind RAID 0", {{"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"}}, {},
         true, false},
        {"roaming spares with predictive rebuild",
         {{"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"}},
         {{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}}, true, true},
        {"roaming spares behind RAID 5", {{"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"}}, {},
         false, true},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so that the attributes laid over one do not carry into the
        // next.
        ReplaceRig rig;
        rig.set(*rig.target, c.target);
        rig.says(c.controller);
        if (c.raid0)
            rig.set(*rig.drive, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
        const auto lines = rig.offered();
        // The line searched for ends in the default mark, so array 1 must be offered and also be
        // the default to count as found.
        const bool found =
            std::find(lines.begin(), lines.end(), "ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY/ATTR_NAME_UNIQUE_ID: ARRAY-B(d)") !=
            lines.end();
        EXPECT_EQ(found, c.offered) << c.name;
        // The plan measured is let go again.
        EXPECT_TRUE(VirtualArrayFactory::sm_VirtualArrayPtrMap.empty()) << c.name;
    }
}

// An empty array numbered `n` over drive 20 + n, of no size.
void emptyArray(ReplaceRig& rig, unsigned short n)
{
    const PhysicalDriveMap none(16);
    // The array gets an id but no status, size or type. It is there to raise the array count and
    // must not become a target, which would change the offered lines.
    auto made = SchemaTest::attach(rig.controller->getDevicePtr(),
                                   SchemaTest::make<Schema::Array>(n, LogicalDriveMap(4),
                                                                   SchemaTest::mapOf(16, {20u + n}), none, none, none,
                                                                   none,
                                                                   Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                   Schema::Array::DEDICATED_SPARES, false));
    rig.set(*made, {{"ATTR_NAME_UNIQUE_ID", "ARRAY-" + std::to_string(n)}});
}

TEST(ReplaceArray, NewArraysAtTheArrayLimit)
{
    // As many arrays as the controller has logical units: creation is
    // refused for the array count, and new drives are still offered.
    ReplaceRig rig;
    const unsigned short units = rig.controller->maxLogicalUnits();
    // Arrays 0 and 1 exist already, so numbers 2 to units - 1 bring the count to exactly `units`.
    // With 64 units, 62 arrays are added.
    for (unsigned short n = 2; n < units; ++n)
        emptyArray(rig, n);
    // Proves that the limit is really reached. Without this check the test could pass with an
    // array number still free, and show nothing about the limit.
    ASSERT_EQ(ConfigTest::reasonOf(FilterCreateArray().applyImpl(rig.controller->getDevicePtr())),
              "ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED");
    // The replace is more lenient than creation here. It deletes the source once the logical
    // drives have moved, so the count ends where it began.
    const auto lines = rig.offered();
    EXPECT_NE(std::find(lines.begin(), lines.end(), SasDrives), lines.end());
    // One more array: above the limit, no new array.
    emptyArray(rig, units);
    // Now units + 1 arrays exist, and the drives are no longer offered although nothing about them
    // has changed.
    const auto fewer = rig.offered();
    EXPECT_EQ(std::find(fewer.begin(), fewer.end(), SasDrives), fewer.end());
}

TEST(ReplaceArray, FilterRefusals)
{
    // Two rules on the array's status show in the table: a spare that is too small does not stop
    // the replace, while a missing status counts as not OK.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything; what
        // they need comes through the rig.
        void (*spoil)(ReplaceRig&);
        // Empty for a case the filter lets pass.
        const char* reason;
    } cases[] = {
        {"no logical drive", [](ReplaceRig& rig) { rig.data->RemoveLogicalDriveNumber(0); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN"},
        {"spare too small passes",
         [](ReplaceRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"}}); },
         ""},
        {"no status", [](ReplaceRig& rig) { rig.data->Clear("ATTR_NAME_STATUS"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK"},
        {"no KRX", [](ReplaceRig& rig) { rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED"},
        {"failed logical drive",
         [](ReplaceRig& rig) { rig.set(*rig.drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE"},
    };
    for (const Case& c : cases) {
        ReplaceRig rig;
        c.spoil(rig);
        EXPECT_EQ(rig.reason(), c.reason) << c.name;
        // A case that passes the filter has no refusal to check, so it is not performed.
        if (*c.reason == '\0')
            continue;
        // The arguments would be accepted on an unspoiled rig, as the test of the existing array
        // shows, so the refusal comes from the spoiled source.
        ConfigTest::expectRefusedWithNothingWritten(
            rig, rig.replace({{"ATTR_NAME_REPLACE_TYPE", Existing}, {"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}}), c.reason, c.name);
        // The source is deleted at the end of a successful replace, so its survival shows that the
        // operation stopped before that step.
        EXPECT_FALSE(rig.data->isDeleted()) << c.name;
    }
}

TEST(ReplaceArray, MovesTheLogicalDrivesOntoAnExistingArray)
{
    ReplaceRig rig;
    const Core::OperationReturn result =
        rig.replace({{"ATTR_NAME_REPLACE_TYPE", Existing}, {"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}});
    // An ASSERT, since the later checks on the request and the tree mean nothing after a failed
    // replace.
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    // Logical drive 0 written again over drives 7 to 10.
    const auto changes = rig.sent(0x54);
    // Must stop the test on a wrong count, because changes[0] is read next.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].driveIndex, 0);
    EXPECT_EQ(changes[0].dataOut.at(10), 4);
    // The drives are a bitmap starting at byte 98, with drive n at byte 98 + n / 8, bit n % 8.
    // Drive 7 is bit 7 of byte 98, which is 0x80.
    EXPECT_EQ(changes[0].dataOut.at(98), 0x80);
    // Drives 8, 9 and 10 are bits 0 to 2 of the next byte: 1 + 2 + 4 = 0x07. The exact match also
    // shows that none of the source's drives 0 to 3 remain in the map, as they would set bits in
    // byte 98.
    EXPECT_EQ(changes[0].dataOut.at(99), 0x07);
    EXPECT_TRUE(rig.data->isDeleted());
    EXPECT_TRUE(VirtualArrayFactory::sm_VirtualArrayPtrMap.empty());
}

// Stands in for the array read of discovery: publishes what the read finds
// on an array of four drives of 1,000,000 blocks, then `changed`.
class ArrayReadStandIn : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    // `changed` lets a test make the array read back differently from what the replace planned
    // for. By default the new array is fit to take the logical drives.
    explicit ArrayReadStandIn(Attributes changed = {})
        : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS), m_changed(std::move(changed))
    {
    }
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::Array& array) override
    {
        // The order of the two lists matters: m_changed is received second, so its value stands
        // where both name an attribute. A case with 999999 blocks per drive first publishes
        // 1000000 and then replaces it.
        for (const Attributes& attributes : {Attributes{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                                        {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000000"},
                                                        {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
                                                        {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
                                                        {"ATTR_NAME_INTERFACE", Sas},
                                                        {"ATTR_NAME_UNIQUE_ID", "ARRAY-NEW"}},
                                             m_changed})
            for (const auto& attribute : attributes)
                array.Receive(Core::Attribute(attribute.first, attribute.second));
        return Core::OperationReturn();
    }
    std::string nameImpl() const override { return "OPERATION_READ_ARRAY_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

private:
    Attributes m_changed;
};

TEST(ReplaceArray, MovesTheLogicalDrivesOntoNewDrives)
{
    ReplaceRig rig;
    // A reference to the static registry, so the changes below affect every test in the process
    // until they are undone.
    Core::OperationList& enabled = DeviceOperationRegistry<Schema::Array>::sm_operations;
    const Core::OperationList saved = enabled;
    enabled.push_back(Common::shared_ptr<Core::DeviceOperation>(new ArrayReadStandIn()));
    const Core::OperationReturn result = rig.replace({{"ATTR_NAME_REPLACE_TYPE", New},
                                                      {"ATTR_NAME_UNIQUE_ID", "PD-4"},
                                                      {"ATTR_NAME_UNIQUE_ID", "PD-11"},
                                                      {"ATTR_NAME_UNIQUE_ID", "PD-12"},
                                                      {"ATTR_NAME_UNIQUE_ID", "PD-13"}});
    enabled = saved;
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const auto changes = rig.sent(0x54);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].driveIndex, 0);
    // The same bitmap as for an existing array. Drive 4 is bit 4 of byte 98, and drives 11 to 13
    // are bits 3 to 5 of byte 99: 0x08 + 0x10 + 0x20 = 0x38.
    EXPECT_EQ(changes[0].dataOut.at(98), 0x10); // drive 4
    EXPECT_EQ(changes[0].dataOut.at(99), 0x38); // drives 11, 12, 13
    // The new array is the controller's array 2, its drives data drives.
    const auto made = Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", "ARRAY-NEW"}});
    ASSERT_EQ(made.size(), 1u);
    // Numbers 0 and 1 belong to the source and the empty array, so the new one takes the next
    // number.
    EXPECT_EQ(made.front()->getValueFor("ATTR_NAME_ARRAY_NUMBER"), "2");
    EXPECT_EQ(rig.find("PD-11")->getValueFor("ATTR_NAME_DRIVE_TYPE"), "ATTR_VALUE_DRIVE_TYPE_DATA");
    EXPECT_TRUE(rig.data->isDeleted());
}

// The replace onto new drives whose new array, read once built in memory,
// cannot take the logical drives, or whose change the controller refuses:
// nothing taken, with the new array out of the tree again and its drives
// unassigned as before (a re-enumeration would carry a bare array over).
TEST(ReplaceArray, ANewArrayNothingWasSavedOnLeavesTheTreeAsItWas)
{
    const struct {
        const char* name;
        Attributes read;
        bool refused;       // the controller refuses the change
        const char* reason; // the failure reason, if any
    } cases[] = {
        {"status not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, false,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK"},
        {"a block per drive short", {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "999999"}}, false, ""},
        {"the change refused", {}, true, ""},
    };
    Core::OperationList& enabled = DeviceOperationRegistry<Schema::Array>::sm_operations;
    const Core::OperationList saved = enabled;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceRig rig;
        if (c.refused)
            rig.refuses(0x54);
        enabled = saved;
        enabled.push_back(Common::shared_ptr<Core::DeviceOperation>(new ArrayReadStandIn(c.read)));
        // Taken after the rig is complete and before the replace, as the reference for the
        // comparison at the end of the round.
        const std::vector<std::string> before = ConfigTest::treeLines(*rig.controller);
        const Core::OperationReturn result = rig.replace({{"ATTR_NAME_REPLACE_TYPE", New},
                                                          {"ATTR_NAME_UNIQUE_ID", "PD-4"},
                                                          {"ATTR_NAME_UNIQUE_ID", "PD-11"},
                                                          {"ATTR_NAME_UNIQUE_ID", "PD-12"},
                                                          {"ATTR_NAME_UNIQUE_ID", "PD-13"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), c.reason);
        // The first two cases fail on what was read, before anything is sent. In the third the
        // request goes out once and is refused, so it still counts as sent.
        EXPECT_EQ(rig.sent(0x54).size(), c.refused ? 1u : 0u);
        EXPECT_TRUE(rig.sent(0x51).empty());
        EXPECT_FALSE(rig.data->isDeleted());
        // Comparing the whole tree covers a leftover array as well as drives still marked as data
        // drives.
        EXPECT_EQ(ConfigTest::treeLines(*rig.controller), before);
    }
    // The checks in the loop are EXPECTs, so a failed one does not skip this restore.
    enabled = saved;
}

TEST(ReplaceArray, RefusalsSendNothing)
{
    struct Case {
        const char* name;
        // Repeated ids stand for several drives. An unknown replace type is not what gets reported
        // in the case that uses "other": the complaint expected there is about the id, which names
        // a drive.
        Attributes arguments;
        const char* status;
        // Which attribute this is compared with depends on `status`: the failure reason for
        // ATTR_VALUE_STATUS_FAILURE, otherwise the name of the argument at fault. Mixing two
        // interfaces is the one row of the first kind.
        const char* argument; // or the failure reason
    } cases[] = {
        {"nothing", {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", "ATTR_NAME_REPLACE_TYPE"},
        {"no type", {{"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", "ATTR_NAME_REPLACE_TYPE"},
        {"no id", {{"ATTR_NAME_REPLACE_TYPE", Existing}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", "ATTR_NAME_UNIQUE_ID"},
        {"no such array", {{"ATTR_NAME_REPLACE_TYPE", Existing}, {"ATTR_NAME_UNIQUE_ID", "NOWHERE"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"a drive, not an array", {{"ATTR_NAME_REPLACE_TYPE", "other"}, {"ATTR_NAME_UNIQUE_ID", "PD-4"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"the source itself", {{"ATTR_NAME_REPLACE_TYPE", Existing}, {"ATTR_NAME_UNIQUE_ID", "ARRAY-A"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"one drive short",
         {{"ATTR_NAME_REPLACE_TYPE", New},
          {"ATTR_NAME_UNIQUE_ID", "PD-4"},
          {"ATTR_NAME_UNIQUE_ID", "PD-11"},
          {"ATTR_NAME_UNIQUE_ID", "PD-12"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"a data drive of another array",
         {{"ATTR_NAME_REPLACE_TYPE", New},
          {"ATTR_NAME_UNIQUE_ID", "PD-4"},
          {"ATTR_NAME_UNIQUE_ID", "PD-11"},
          {"ATTR_NAME_UNIQUE_ID", "PD-12"},
          {"ATTR_NAME_UNIQUE_ID", "PD-7"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"two interfaces",
         {{"ATTR_NAME_REPLACE_TYPE", New},
          {"ATTR_NAME_UNIQUE_ID", "PD-4"},
          {"ATTR_NAME_UNIQUE_ID", "PD-6"},
          {"ATTR_NAME_UNIQUE_ID", "PD-12"},
          {"ATTR_NAME_UNIQUE_ID", "PD-13"}},
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE"},
    };
    for (const Case& c : cases) {
        ReplaceRig rig;
        // Counted before the replace and compared afterwards, to catch a new array that was built
        // and then left in the tree.
        const std::size_t arrays =
            Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}}).size();
        const Core::OperationReturn result = rig.replace(c.arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status) << c.name;
        EXPECT_EQ(result.getValueFor(std::string(c.status) == "ATTR_VALUE_STATUS_FAILURE"
                                         ? "ATTR_NAME_OPERATION_FAILURE_REASON"
                                         : "ATTR_NAME_ARGUMENT_NAME"),
                  c.argument)
            << c.name;
        // Looks at all requests and not just the change, so a refused replace may not even read
        // from the controller.
        EXPECT_TRUE(rig.bmic->requests().empty()) << c.name;
        EXPECT_FALSE(rig.data->isDeleted()) << c.name;
        EXPECT_EQ(Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}}).size(),
                  arrays)
            << c.name;
        // Drive 4 is named in several of the cases. It would be a data drive by now if a refused
        // replace had already assigned its drives.
        EXPECT_EQ(rig.find("PD-4")->getValueFor("ATTR_NAME_DRIVE_TYPE"), "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") << c.name;
    }
    {
        // A drive number past the controller's 128 units (260 would read
        // as drive 4 in 8 bits).
        ReplaceRig rig;
        // Drive 4 is also named in the arguments, so a number cut to 8 bits (260 - 256 = 4) would
        // put it in the set twice and leave three distinct drives for a four-drive layout.
        rig.set(*rig.find("PD-13"), {{"ATTR_NAME_DEVICE_NUMBER", "260"}});
        const Core::OperationReturn result = rig.replace({{"ATTR_NAME_REPLACE_TYPE", New},
                                                          {"ATTR_NAME_UNIQUE_ID", "PD-11"},
                                                          {"ATTR_NAME_UNIQUE_ID", "PD-12"},
                                                          {"ATTR_NAME_UNIQUE_ID", "PD-13"},
                                                          {"ATTR_NAME_UNIQUE_ID", "PD-4"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    {
        // A source the replace is not offered on: its controller cannot
        // transform arrays.
        ReplaceRig rig;
        rig.controller->Clear("ATTR_NAME_KRX_SUPPORTED");
        const Core::OperationReturn result =
            rig.replace({{"ATTR_NAME_REPLACE_TYPE", Existing}, {"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}});
        // The reason is reported as an unavailable reason and not as an argument name, because the
        // arguments are fine and the source is what is refused.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED");
        EXPECT_TRUE(rig.bmic->requests().empty());
        EXPECT_FALSE(rig.data->isDeleted());
    }
    {
        // An empty array of two data drives, which the capability does not
        // offer for a logical drive over four: rewritten there, the RAID 5
        // would lose half its drives.
        ReplaceRig rig;
        const PhysicalDriveMap none(16);
        auto narrow = SchemaTest::attach(rig.controller->getDevicePtr(),
                                         SchemaTest::make<Schema::Array>(2, LogicalDriveMap(4), SchemaTest::mapOf(16, {11, 12}),
                                                                         none, none, none, none,
                                                                         Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                         Schema::Array::DEDICATED_SPARES, false));
        // Two drives of 9,000,000 blocks hold 18,000,000, far above the 4,000,000 needed, and
        // type, status and interface all match. That leaves the width as the reason for the
        // refusal.
        rig.set(*narrow, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                          {"ATTR_NAME_UNIQUE_ID", "ARRAY-C"},
                          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                          {"ATTR_NAME_INTERFACE", Sas},
                          {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "9000000"},
                          {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
                          {"ATTR_NAME_ALIGNMENT_SIZE", "512"}});
        const Core::OperationReturn result =
            rig.replace({{"ATTR_NAME_REPLACE_TYPE", Existing}, {"ATTR_NAME_UNIQUE_ID", "ARRAY-C"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_UNIQUE_ID");
        EXPECT_TRUE(rig.bmic->requests().empty());
        EXPECT_FALSE(rig.data->isDeleted());
    }
    {
        // A target whose status is not OK.
        ReplaceRig rig;
        // The four unassigned drives still make a new array possible, so the replace stays offered
        // on the source. The refusal therefore comes from the check of the named target, which
        // reports a failure reason and not an invalid argument.
        rig.set(*rig.target, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
        const Core::OperationReturn result =
            rig.replace({{"ATTR_NAME_REPLACE_TYPE", Existing}, {"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                  "ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// The replace where the capability offers nothing for one of its tests
// of a target (a drive set or an existing array), or offers it but not the
// set named, performed through the array: refused with nothing sent and the
// source kept. Its twin, the same controller without that one difference,
// performed with the same arguments, sends the logical drive rewritten on
// the target. The new drives are 4, 11, 12 and 13 with array 1 failed; the
// existing target is array 1 with drive 13 being erased (three good drives
// make no group of four).
TEST(ReplaceArray, EachTestOfATargetRefusesWhereItsTwinSends)
{
    using Spoil = void (*)(ReplaceRig&);
    // Failing array 1 leaves the new drives as the sole choice, so a spoiled drive set makes the
    // filter refuse the replace altogether.
    const Spoil newDrives = [](ReplaceRig& rig) { rig.set(*rig.target, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); };
    // The reverse: with three good drives left, array 1 is the sole choice, and spoiling it has
    // the same effect.
    const Spoil existingArray = [](ReplaceRig& rig) {
        rig.set(*rig.find("PD-13"), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}});
    };
    // The replace type must stay first in both argument lists, since the loop reads the first
    // argument to tell them apart.
    const Attributes fourNew{{"ATTR_NAME_REPLACE_TYPE", New},
                             {"ATTR_NAME_UNIQUE_ID", "PD-4"},
                             {"ATTR_NAME_UNIQUE_ID", "PD-11"},
                             {"ATTR_NAME_UNIQUE_ID", "PD-12"},
                             {"ATTR_NAME_UNIQUE_ID", "PD-13"}};
    const Attributes arrayB{{"ATTR_NAME_REPLACE_TYPE", Existing}, {"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}};
    struct Case {
        const char* name;
        // Applied to both rigs, and before `spoil`, so that the two differ in that one step.
        Spoil base;  // the state both share
        Spoil spoil; // the one difference
        // The row with five drives gets its fifth id after the table, by its index, so inserting
        // or moving rows means changing that index too.
        Attributes arguments;
        // True just for the five drives: a group of four can still be chosen there, and it is the
        // set named that is wrong.
        bool offered; // whether the filter still offers the replace
        const char* status;
        const char* detail; // the argument named, or the failure reason
    } cases[] = {
        {"a new drive one block short of the source's blocks per drive", newDrives,
         [](ReplaceRig& rig) { rig.set(*rig.find("PD-12"), {{"ATTR_NAME_TOTAL_BLOCKS", "1000999"}}); }, fourNew, false,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"a new drive of the same interface and another recording", newDrives,
         [](ReplaceRig& rig) {
             // Three SAS drives of the same recording kind remain, one too few for a group, though
             // all four share the interface.
             rig.set(*rig.find("PD-12"), {{"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT",
                                           "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM"}});
         },
         fourNew, false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"a new drive of another interface", newDrives,
         [](ReplaceRig& rig) { rig.set(*rig.find("PD-12"), {{"ATTR_NAME_INTERFACE", Sata}}); }, fourNew, false,
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE"},
        {"no new array possible", newDrives,
         [](ReplaceRig& rig) {
             // The upper bound is included, unlike in the test at the array limit. With arrays 0
             // and 1 that gives units + 1 arrays, the first count at which no new array is
             // offered.
             for (unsigned short n = 2; n <= rig.controller->maxLogicalUnits(); ++n)
                 emptyArray(rig, n);
         },
         fourNew, false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"five new drives for four", newDrives,
         [](ReplaceRig& rig) { rig.set(*rig.find("PD-5"), {{"ATTR_NAME_TOTAL_BLOCKS", "1001000"}}); }, fourNew, true,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"an existing array one block short", existingArray,
         [](ReplaceRig& rig) { rig.set(*rig.target, {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "999999"}}); }, arrayB,
         false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
        {"an existing array holding a logical drive", existingArray,
         [](ReplaceRig& rig) { rig.target->AddLogicalDriveNumber(3); }, arrayB, false,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID"},
    };
    // The five-drive case names drive 5 as well; its twin the four.
    cases[4].arguments.push_back({"ATTR_NAME_UNIQUE_ID", "PD-5"});
    Core::OperationList& enabled = DeviceOperationRegistry<Schema::Array>::sm_operations;
    const Core::OperationList saved = enabled;
    enabled.push_back(Common::shared_ptr<Core::DeviceOperation>(new ArrayReadStandIn()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // In a scope of its own, so that this rig is gone before the twin is built. Its
            // destructor clears the static map of plans, which must not happen while the twin is
            // using it.
            ReplaceRig rig;
            c.base(rig);
            c.spoil(rig);
            // Checked before the replace, to show that the filter agrees with the outcome expected
            // when it is performed.
            EXPECT_EQ(rig.reason(), c.offered ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE");
            const std::size_t arrays =
                Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}}).size();
            const Core::OperationReturn result = rig.replace(c.arguments);
            EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status);
            EXPECT_EQ(result.getValueFor(std::string(c.status) == "ATTR_VALUE_STATUS_FAILURE"
                                             ? "ATTR_NAME_OPERATION_FAILURE_REASON"
                                             : "ATTR_NAME_ARGUMENT_NAME"),
                      c.detail);
            EXPECT_TRUE(rig.bmic->requests().empty());
            EXPECT_FALSE(rig.data->isDeleted());
            EXPECT_EQ(Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}})
                          .size(),
                      arrays);
            EXPECT_EQ(rig.find("PD-4")->getValueFor("ATTR_NAME_DRIVE_TYPE"), "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        }
        // Proves that the refusal above came from the one difference: without it the same base and
        // arguments go through.
        ReplaceRig twin;
        c.base(twin);
        EXPECT_EQ(twin.reason(), "");
        // The row with five drives is the exception to using the same arguments: its twin must
        // name four to succeed. For the other rows with new drives, fourNew equals their own
        // arguments.
        const Core::OperationReturn sent =
            twin.replace(c.arguments.front().second == New ? fourNew : c.arguments);
        EXPECT_TRUE(sent) << "the twin: " << sent.getValueFor("ATTR_NAME_STATUS");
        // The source holds one logical drive, so one change request is expected.
        EXPECT_EQ(twin.sent(0x54).size(), 1u) << "the twin sends nothing";
        EXPECT_TRUE(twin.data->isDeleted());
    }
    // Reached after failed checks too, since the loop uses EXPECTs throughout.
    enabled = saved;
}

} // namespace
