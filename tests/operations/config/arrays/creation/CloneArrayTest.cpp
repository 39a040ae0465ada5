// The array cloning on hand-built trees: which arrays it offers and which
// drives under each, when it is available and why not, and the arguments
// it refuses before anything is made (missing, set with another action,
// naming no array of the controller, drives the capability does not
// offer), a controller that does not offer array creation, and array
// creation itself refusing a drive of another array.
#include "core/devicemodel/OperationRegistry.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"
#include "operations/config/arrays/creation/WriteCreateArrayClone.h"
#include "schema/search/ControllerFinders.h"
#include "tests/operations/config/DataDriveRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DataDriveRig;
using Operations::WriteCreateArrayClone;

constexpr const char* Sata = "ATTR_VALUE_INTERFACE_SATA";
constexpr const char* NoCloneable = "ATTR_VALUE_UNAVAILABLE_REASON_NO_CLONEABLE_ARRAYS";
constexpr const char* Predictive = "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE";

// Array "ARRAY-A" over SAS drives 0 to 2 holding one RAID 5 logical drive
// that ends at block 5,000,000 of each drive; the drives around it are
// placed by each case. Array creation alone is offered on the controller.
struct CloneRig : DataDriveRig {
    // The registry list is copied in the initialiser list, before offerCreation(true) replaces it
    // in the body, so the destructor has the earlier list to put back.
    CloneRig()
        : DataDriveRig({0, 1, 2}), savedControllers(DeviceOperationRegistry<Schema::ArrayController>::sm_operations)
    {
        // Blocks per drive set the size a clone target must reach: a drive of 4,999,999 blocks is
        // too small for this volume, one of 5,000,000 is just large enough.
        volume(0, "ATTR_VALUE_RAID_5", {{"ATTR_NAME_BLOCKS_PER_DRIVE", "5000000"}});
        offerCreation(true);
    }
    // The registry is static and outlives the rig. Without this, tests that run later in the same
    // process would find array creation alone, or nothing, registered for controllers.
    ~CloneRig() { DeviceOperationRegistry<Schema::ArrayController>::sm_operations = savedControllers; }

    // Replaces the whole list registered for controllers: array creation alone when `offered`, an
    // empty list otherwise. The refresh at the end makes the controller already built take up the
    // change.
    void offerCreation(bool offered)
    {
        Core::OperationList operations;
        if (offered)
            operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteCreateArray()));
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = operations;
        controller->RefreshOperations();
    }
    // A second array "ARRAY-B" numbered 1 over SATA drive 7, no logical
    // drive on it.
    void sataArray()
    {
        pd(7, ConfigTest::DataDrive, {{"ATTR_NAME_INTERFACE", Sata}});
        // One empty 16-bit map serves for each drive role the array has no drives in.
        const PhysicalDriveMap none(16);
        auto second = SchemaTest::attach(controller->getDevicePtr(),
                                         SchemaTest::make<Schema::Array>(1, LogicalDriveMap(4), SchemaTest::mapOf(16, {7}),
                                                                         none, none, none, none,
                                                                         Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                         Schema::Array::DEDICATED_SPARES, false));
        set(*second, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                      {"ATTR_NAME_INTERFACE", Sata},
                      {"ATTR_NAME_UNIQUE_ID", "ARRAY-B"},
                      {"ATTR_NAME_ARRAY_NUMBER", "1"}});
    }
    Common::shared_ptr<Core::Device> self() const { return controller->getDevicePtr(); }
    // Counts the arrays found from the controller; ARRAY-A is there from the start, so 1 means
    // that a refused cloning added nothing.
    std::size_t arrayCount() const { return arrayFinder(self()).size(); }

    Core::OperationList savedControllers;
};

// The drives a case places around ARRAY-A.
using Shape = std::function<void(CloneRig&)>;

// Compares the whole capability, flattened to text: first a line with the array ids, "(d)" marking
// the default, then one line for each array that has enough drives, with its bounds and the drives
// offered.
TEST(CloneArrayCapability, TheArraysWithTheirEligibleDrives)
{
    struct Case {
        const char* what;
        Shape shape;
        // Expected capability lines; empty when no array at all can be cloned.
        std::vector<std::string> lines;
    };
    // Both bounds are 3 because a clone takes exactly as many drives as the source has data
    // drives, here 0 to 2.
    const std::string DriveClass = "ARRAY-A/ATTR_NAME_PHYSICAL_DRIVE_ID [3..3]:";
    const Case cases[] = {
        {"two good drives for three data drives: nothing offered", [](CloneRig& r) { r.unassigned({3, 4}); }, {}},
        {"three SAS drives; the SATA drive is never offered",
         [](CloneRig& r) {
             r.unassigned({3, 4, 5});
             // Unassigned and healthy, but SATA, so it cannot stand beside the SAS drives of the
             // source.
             r.unassigned({6}, {{"ATTR_NAME_INTERFACE", Sata}});
         },
         {"ATTR_NAME_ARRAY_ID: ARRAY-A(d)", DriveClass + " PD-3 PD-4 PD-5"}},
        {"a predictive failure while predictive spare rebuild is off",
         [](CloneRig& r) {
             r.unassigned({3, 4});
             // The drive predicted to fail is needed to reach three, so its acceptance decides
             // whether ARRAY-A is offered at all.
             r.unassigned({5}, {{"ATTR_NAME_STATUS", Predictive}});
         },
         {"ATTR_NAME_ARRAY_ID: ARRAY-A(d)", DriveClass + " PD-3 PD-4 PD-5"}},
        {"a predictive failure while predictive spare rebuild is on",
         [](CloneRig& r) {
             // With the setting on, drive 5 drops out. Drives 3 and 4 are two for three places, so
             // the capability is empty instead of showing a short list.
             r.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
             r.unassigned({3, 4});
             r.unassigned({5}, {{"ATTR_NAME_STATUS", Predictive}});
         },
         {}},
        {"failed, erased, too small and over-reserved drives are left out",
         [](CloneRig& r) {
             r.unassigned({3});
             r.unassigned({4}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
             r.unassigned({5}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_COMPLETED"}});
             // One block less than the 5,000,000 the logical drive takes on each member.
             r.unassigned({6}, {{"ATTR_NAME_TOTAL_BLOCKS", "4999999"}});
             // Large enough in total, but 5000100 blocks less the 200 reserved leave 4999900,
             // which is too few.
             r.unassigned({8}, {{"ATTR_NAME_TOTAL_BLOCKS", "5000100"}, {"ATTR_NAME_RIS_BLOCKS", "200"}});
             // Exactly the needed size is accepted; with drive 3 these two make up the three
             // drives required.
             r.unassigned({9, 10}, {{"ATTR_NAME_TOTAL_BLOCKS", "5000000"}});
         },
         {"ATTR_NAME_ARRAY_ID: ARRAY-A(d)", DriveClass + " PD-3 PD-9 PD-10"}},
        {"a data drive and a spare are no targets",
         [](CloneRig& r) {
             r.unassigned({3, 4});
             // A spare that would make the third drive if drive type were ignored.
             r.pd(5, ConfigTest::SpareDrive);
         },
         {}},
        {"the first array listed is the default even when only the second is cloneable",
         [](CloneRig& r) {
             r.sataArray();
             // ARRAY-A now has one candidate for three places. It is still listed, and as the
             // default, but without a drive line; ARRAY-B needs a single SATA drive and finds
             // PD-8.
             r.unassigned({3});
             r.unassigned({8}, {{"ATTR_NAME_INTERFACE", Sata}});
         },
         {"ATTR_NAME_ARRAY_ID: ARRAY-A(d) ARRAY-B", "ARRAY-B/ATTR_NAME_PHYSICAL_DRIVE_ID [1..1]: PD-8"}},
        {"an array without a drive of its interface is not listed",
         [](CloneRig& r) {
             r.sataArray();
             // No SAS drive is unassigned, so ARRAY-A disappears from the ids altogether and
             // ARRAY-B becomes the default, unlike the case above.
             r.unassigned({8}, {{"ATTR_NAME_INTERFACE", Sata}});
         },
         {"ATTR_NAME_ARRAY_ID: ARRAY-B(d)", "ARRAY-B/ATTR_NAME_PHYSICAL_DRIVE_ID [1..1]: PD-8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own rig, since its shape changes the device tree and the controller's
        // attributes.
        CloneRig rig;
        c.shape(rig);
        WriteCreateArrayClone clone;
        EXPECT_EQ(ConfigTest::capabilityTree(clone.getCapabilityPtr(rig.self())), c.lines);
        // The yes-or-no question has to agree with the capability: cloneable exactly when the tree
        // has lines.
        EXPECT_EQ(clone.hasCloneableArray(rig.self()), !c.lines.empty());
    }
}

// Asks the filter directly, so the registry and the arguments play no part. With no unassigned
// drive both reasons would fit, and the answer is array creation's, which shows that its filter is
// consulted before the search for a cloneable array.
TEST(CloneArrayFilter, ArrayCreationThenTheControllerThenACloneableArray)
{
    struct Case {
        const char* what;
        Shape shape;
        // Expected unavailability reason; the empty string stands for an operation that is
        // offered.
        const char* reason;
    };
    // Three eligible drives for the three data drives of ARRAY-A, so that a case using it can be
    // refused only for what it adds.
    const auto enough = [](CloneRig& r) { r.unassigned({3, 4, 5}); };
    const Case cases[] = {
        {"a cloneable array", enough, ""},
        {"no array cloneable", [](CloneRig& r) { r.unassigned({3, 4}); }, NoCloneable},
        {"array creation refused comes first",
         [enough](CloneRig& r) {
             enough(r);
             r.says({{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE"},
        {"no unassigned drive at all: array creation's reason", [](CloneRig&) {},
         "ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE"},
        {"a locked controller",
         [enough](CloneRig& r) {
             enough(r);
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloneRig rig;
        c.shape(rig);
        const Core::FilterReturn result = WriteCreateArrayClone().pFilter()->applyImpl(rig.self());
        EXPECT_EQ(ConfigTest::reasonOf(result), c.reason);
        // This refusal carries the bare reason, with neither an explaining comment nor advice on
        // how to remedy it.
        if (std::string(c.reason) == NoCloneable) {
            EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
            EXPECT_FALSE(result.hasAttribute("ATTR_NAME_FIX_ADVICE"));
        }
    }
}

// Arguments as (action, name, value).
struct Given {
    Core::DeviceOperation::EnAction action;
    const char* name;
    const char* value;
};
// The cloning takes its arguments with the absolute action; the relative one is used below to
// provoke the refusal of a known name with a good value.
constexpr auto Absolute = Core::DeviceOperation::ACTION_ABSOLUTE;
constexpr auto Relative = Core::DeviceOperation::ACTION_RELATIVE_DEFAULT;

// The controller's operations are judged on the tree as the case left it.
Core::OperationReturn cloneWith(CloneRig& rig, const std::vector<Given>& arguments)
{
    // When the rig was constructed no unassigned drive was placed yet, and array creation is
    // unavailable in that state. Without a new refresh the controller could still go by that
    // earlier judgement.
    rig.controller->RefreshOperations();
    // Through the controller, as a framework client performs it.
    const Common::shared_ptr<Core::DeviceOperation> clone(new WriteCreateArrayClone());
    // The order is kept and repeated names are added one by one, which the cases with several
    // drives and with two array ids depend on.
    for (const Given& given : arguments)
        clone->SetArgument(Core::DeviceOperation::Argument(given.action, Core::Attribute(given.name, given.value)));
    return rig.controller->perform(clone);
}

// Every refusal comes before the array is made: the tree keeps its one
// array and the controller is sent nothing.
TEST(CloneArrayArguments, RefusedBeforeAnythingIsMade)
{
    // Each case spoils one thing in an otherwise acceptable request, ARRAY-A with PD-3, PD-4 and
    // PD-5, and names the argument that must be blamed.
    struct Case {
        const char* what;
        std::vector<Given> arguments;
        const char* status;
        const char* argument;
    };
    const Given source{Absolute, "ATTR_NAME_ARRAY_ID", "ARRAY-A"};
    const Given pd3{Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-3"};
    const Given pd4{Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-4"};
    const Given pd5{Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-5"};
    const char* Missing = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
    const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    // With nothing given, both arguments are absent and the answer names the drives. Naming PD-4
    // twice gives the right count of three but only two different drives, so counting the
    // arguments is not enough.
    const Case cases[] = {
        {"no argument: the drives' record is the one shown", {}, Missing, "ATTR_NAME_PHYSICAL_DRIVE_ID"},
        {"no array id", {pd3, pd4, pd5}, Missing, "ATTR_NAME_ARRAY_ID"},
        {"no drive", {source}, Missing, "ATTR_NAME_PHYSICAL_DRIVE_ID"},
        {"the array id set with another action",
         {{Relative, "ATTR_NAME_ARRAY_ID", "ARRAY-A"}, pd3, pd4, pd5}, Invalid, "ATTR_NAME_ARRAY_ID"},
        {"the drives set with another action",
         {source,
          {Relative, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-3"},
          {Relative, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-4"},
          {Relative, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-5"}},
         Invalid, "ATTR_NAME_PHYSICAL_DRIVE_ID"},
        {"an array id naming no array", {{Absolute, "ATTR_NAME_ARRAY_ID", "ARRAY-Z"}, pd3, pd4, pd5}, Invalid,
         "ATTR_NAME_ARRAY_ID"},
        {"the last array id counts",
         {source, {Absolute, "ATTR_NAME_ARRAY_ID", "ARRAY-Z"}, pd3, pd4, pd5}, Invalid, "ATTR_NAME_ARRAY_ID"},
        {"a physical drive's id as the array id", {{Absolute, "ATTR_NAME_ARRAY_ID", "PD-0"}, pd3, pd4, pd5}, Invalid,
         "ATTR_NAME_ARRAY_ID"},
        {"fewer drives than the source's data drives", {source, pd3, pd4}, Invalid, "ATTR_NAME_PHYSICAL_DRIVE_ID"},
        {"more drives than the source's data drives",
         {source, pd3, pd4, pd5, {Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-6"}}, Invalid,
         "ATTR_NAME_PHYSICAL_DRIVE_ID"},
        {"a drive named twice", {source, pd3, pd4, pd4}, Invalid, "ATTR_NAME_PHYSICAL_DRIVE_ID"},
        {"a drive of another interface",
         {source, pd3, pd4, {Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-7"}}, Invalid, "ATTR_NAME_PHYSICAL_DRIVE_ID"},
        {"a data drive of the source itself",
         {source, pd3, pd4, {Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-0"}}, Invalid, "ATTR_NAME_PHYSICAL_DRIVE_ID"},
        {"a drive no device has", {source, pd3, pd4, {Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-99"}}, Invalid,
         "ATTR_NAME_PHYSICAL_DRIVE_ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloneRig rig;
        // Four eligible drives for three places: PD-6 is acceptable in itself, so the case that
        // names four drives is refused for their number alone.
        rig.unassigned({3, 4, 5, 6});
        // Placed so that PD-7 exists and is unassigned, leaving its SATA interface as the ground
        // for refusal.
        rig.unassigned({7}, {{"ATTR_NAME_INTERFACE", Sata}});
        const Core::OperationReturn result = cloneWith(rig, c.arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), c.argument);
        EXPECT_EQ(rig.arrayCount(), 1u);
        // The array creation itself sends nothing either, so this and the array count together
        // show that the run ended before any step with an effect.
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// Performed where it is not offered, or where array creation is not
// offered, the cloning makes nothing.
TEST(CloneArrayVisit, RefusedWhereItOrArrayCreationIsNotOffered)
{
    // A complete and well-formed request, used in both blocks, so that a refusal comes from
    // availability and not from the arguments.
    const std::vector<Given> arguments = {{Absolute, "ATTR_NAME_ARRAY_ID", "ARRAY-A"},
                                          {Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-3"},
                                          {Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-4"},
                                          {Absolute, "ATTR_NAME_PHYSICAL_DRIVE_ID", "PD-5"}};
    {
        SCOPED_TRACE("two drives for three: not offered");
        CloneRig rig;
        // PD-5 is named but not placed here. The result still gives the reason for unavailability
        // and not an invalid argument, so the filter decides first.
        rig.unassigned({3, 4});
        const Core::OperationReturn result = cloneWith(rig, arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), NoCloneable);
        EXPECT_EQ(rig.arrayCount(), 1u);
    }
    {
        SCOPED_TRACE("the controller does not offer array creation");
        CloneRig rig;
        rig.unassigned({3, 4, 5});
        // Empties the registry after the drives are placed. The cloning's own filter still passes,
        // and the failure comes from array creation not being offered on the controller.
        rig.offerCreation(false);
        const Core::OperationReturn result = cloneWith(rig, arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        // Cloning itself is offered here.
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_EQ(rig.arrayCount(), 1u);
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// What the cloning relies on when its own check is passed by: the array
// creation takes no drive that belongs to another array.
TEST(CloneArrayVisit, ArrayCreationRefusesADriveOfAnotherArray)
{
    CloneRig rig;
    rig.unassigned({3, 4});
    Operations::WriteCreateArray creation;
    // The drive of ARRAY-A is named last, after two good ones, so that the check on PD-3 below can
    // tell whether accepted drives are marked before the refusal.
    ConfigTest::setArguments(creation,
                             {{"ATTR_NAME_UNIQUE_ID", "PD-3"}, {"ATTR_NAME_UNIQUE_ID", "PD-4"}, {"ATTR_NAME_UNIQUE_ID", "PD-0"}});
    // The visit is called directly, without the controller's perform and without the cloning's
    // check of its arguments.
    const Core::OperationReturn result = creation.visit(*rig.controller);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
              "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE");
    EXPECT_EQ(rig.arrayCount(), 1u);
    // A refused creation leaves the drives it had already accepted unassigned.
    EXPECT_EQ(rig.withId("PD-3")->getValueFor("ATTR_NAME_DRIVE_TYPE"), ConfigTest::UnassignedDrive);
}

} // namespace
