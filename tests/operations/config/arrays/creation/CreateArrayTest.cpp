// The array creation on the simulated controller: when it is offered (and
// why not), what the new array holds and where it is numbered, the drive
// mixes it refuses, the drive-count limit, and the drives it offers.
#include "core/capabilities/Capability.h"
#include "core/search/DeviceFinder.h"
#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"
#include "operations/config/caching/WriteCreateCachingArray.h"
#include "tests/operations/config/CachingControllerRig.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::ControllerRig;

constexpr const char* Sas = "ATTR_VALUE_INTERFACE_SAS";
constexpr const char* SasSsd = "ATTR_VALUE_INTERFACE_SAS_SSD";
constexpr const char* Sata = "ATTR_VALUE_INTERFACE_SATA";
constexpr const char* SataSsd = "ATTR_VALUE_INTERFACE_SATA_SSD";
// A drive that states it has no shingled recording. This differs from a drive without the
// attribute, which the tests make by passing null.
constexpr const char* None = "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE";
constexpr const char* DriveManaged = "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM";
constexpr const char* InvalidDriveType = "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE";

struct Rig : ControllerRig {
    // The number of logical units is both the limit the filter compares arrays and logical drives
    // with and the width of a new array's logical drive map.
    explicit Rig(unsigned short logicalUnits = 32) : ControllerRig(128, logicalUnits)
    {
        // Array creation refuses any drive when no limit is stated, so the rig gives one by
        // default.
        says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "16"}});
    }
    // An unassigned drive "PD-n" of `interface`, recording mode
    // `recording` (none when null) and status OK unless given.
    Common::shared_ptr<Schema::PhysicalDrive> free(unsigned short number, const char* interface,
                                                   const char* recording = None, const Attributes& more = {})
    {
        auto made = drive(number, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                                   {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                   {"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(number)},
                                   {"ATTR_NAME_INTERFACE", interface}});
        // With null the attribute is left out altogether: solid-state drives are still offered
        // that way, hard drives are not.
        if (recording != nullptr)
            set(*made, {{"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", recording}});
        set(*made, more);
        return made;
    }
    // Runs the creation directly on the controller, without its filter, so a test can see what the
    // visit itself refuses.
    Core::OperationReturn create(const std::vector<std::string>& ids, bool caching = false)
    {
        // The switch for a caching array is a member of the creation, set here through a derived
        // class so that one helper serves both kinds.
        struct Caching : Operations::WriteCreateArray {
            explicit Caching(bool on) { m_bCachingArray = on; }
        } operation(caching);
        // One argument for each id, in the order given; the refusals depend on which drive comes
        // first.
        for (const std::string& id : ids)
            ConfigTest::setArguments(operation, {{"ATTR_NAME_UNIQUE_ID", id}});
        return operation.visit(*controller);
    }
    // The controller's arrays in child order. A new array comes last, which the tests use when
    // they look at back().
    std::vector<Common::shared_ptr<Schema::Array>> arrays() const
    {
        std::vector<Common::shared_ptr<Schema::Array>> found;
        for (auto child = controller->beginChild(); child != controller->endChild(); ++child)
            if (auto array = Common::dynamic_pointer_cast<Schema::Array>(*child))
                found.push_back(array);
        return found;
    }
    std::string reason() const { return ConfigTest::reasonOf(FilterCreateArray().applyImpl(controller->getDevicePtr())); }
};

// Turns the bits set in the data drive map into ascending drive numbers, so drives 4 and 6 give
// {4, 6} in whatever order they were named.
std::vector<unsigned> membersOf(const Schema::Array& array)
{
    std::vector<unsigned> members;
    for (uint64_t n = 0; n < array.dataDriveList().size(); ++n)
        if (array.dataDriveList().isSet(n))
            members.push_back(static_cast<unsigned>(n));
    return members;
}

// Cases that break several conditions at once fix the order of the tests: HBA mode, encrypted
// creation, controller status, the unassigned drives, and only then the configuration lockout.
TEST(CreateArrayFilter, TheFirstFailingTestDecides)
{
    struct Case {
        const char* name;
        Attributes controller;
        const char* freeStatus; // the one unassigned drive's status, null for none
        // Arrays and logical drives are counted against the 4 logical units of the rig below.
        unsigned arrays;
        unsigned logicalDrives;
        const char* reason;
    };
    const Attributes hba = {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}};
    const Attributes noEncryptedCreation = {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                                            {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED",
                                             "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE"}};
    const Attributes notOk = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}};
    const Attributes lockout = {{"ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", "ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE"}};
    const Attributes predictive = {{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}};
    // HBA mode together with both encryption refusals; the case adds full limits and no free
    // drive, so each later test would refuse as well.
    Attributes everything = hba;
    everything.insert(everything.end(), noEncryptedCreation.begin(), noEncryptedCreation.end());
    everything.insert(everything.end(), lockout.begin(), lockout.end());
    // Two refusals without HBA mode, to show that the encryption setting is looked at before the
    // controller status.
    Attributes lockedAndNotOk = noEncryptedCreation;
    lockedAndNotOk.insert(lockedAndNotOk.end(), notOk.begin(), notOk.end());
    // With 4 units, 4 arrays are already too many for another, and so are 4 logical drives on 3
    // arrays; 3 of each still pass. A drive predicted to fail counts as usable until predictive
    // spare rebuild is on.
    const std::vector<Case> cases = {
        {"a usable unassigned drive", {}, "ATTR_VALUE_STATUS_OK", 0, 0, ""},
        {"HBA mode wins over everything", everything, nullptr, 4, 4, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE"},
        {"encrypted creation off before the status", lockedAndNotOk, "ATTR_VALUE_STATUS_OK", 0, 0,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT"},
        {"status not OK", notOk, "ATTR_VALUE_STATUS_OK", 0, 0, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {"as many arrays as logical units", {}, "ATTR_VALUE_STATUS_OK", 4, 4,
         "ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED"},
        {"as many logical drives as logical units", {}, "ATTR_VALUE_STATUS_OK", 3, 4,
         "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED"},
        {"below both limits", {}, "ATTR_VALUE_STATUS_OK", 3, 3, ""},
        {"no unassigned drive", {}, nullptr, 0, 0,
         "ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE"},
        {"a failed unassigned drive", {}, "ATTR_VALUE_STATUS_FAILED", 0, 0,
         "ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE"},
        {"predictive failure without predictive rebuild", {}, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE", 0, 0, ""},
        {"predictive failure with predictive rebuild", predictive, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE", 0, 0,
         "ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE"},
        {"configuration lockout", lockout, "ATTR_VALUE_STATUS_OK", 0, 0,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT"},
        {"lockout without drives: the drives are tested first", lockout, nullptr, 0, 0,
         "ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four logical units keep the limits within reach of a few arrays.
        Rig rig(4);
        rig.says(c.controller);
        // A data drive and a spare never count as unassigned.
        rig.drive(20, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        rig.drive(21, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        if (c.freeStatus != nullptr)
            rig.free(0, Sas, None, {{"ATTR_NAME_STATUS", c.freeStatus}});
        unsigned placed = 0;
        for (unsigned a = 0; a < c.arrays; ++a) {
            auto array = rig.array(static_cast<unsigned short>(a + 1), PhysicalDriveMap(16));
            // Each array gets one logical drive and the last one takes the rest. For 3 arrays and
            // 4 drives the first two arrays hold 0 and 1, the third holds 2 and 3, so the drive
            // limit is met while the array limit is not.
            for (unsigned l = 0; placed < c.logicalDrives && (l == 0 || a + 1 == c.arrays); ++l)
                rig.logicalDrive(array, static_cast<unsigned short>(placed++), {});
        }
        EXPECT_EQ(c.reason, rig.reason());
    }
}

TEST(CreateArrayFilter, TheHbaModeAnswerComesWithItsComment)
{
    Rig rig;
    // The mode is given here by another attribute than in the cases above and leads to the same
    // refusal. No drive is placed, so the comment also shows that HBA mode is reported ahead of
    // the lack of drives.
    rig.says({{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}});
    const Core::FilterReturn result = FilterCreateArray().applyImpl(rig.controller->getDevicePtr());
    EXPECT_FALSE(result);
    EXPECT_EQ("Controller is in HBA mode, or scheduled to be in HBA mode after the next reboot",
              result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
}

TEST(CreateArray, TheNewArrayFollowsTheExistingOnesAndMarksItsDrives)
{
    Rig rig;
    // Three arrays with the numbers 10 to 12. The new one gets 3, the count of arrays before it,
    // and not 13.
    for (unsigned short a = 0; a < 3; ++a)
        rig.array(static_cast<unsigned short>(10 + a), PhysicalDriveMap(16));
    auto first = rig.free(4, Sata);
    auto second = rig.free(6, Sata);
    // An eligible drive that is not named, to show that only the chosen ones change their type.
    auto untouched = rig.free(7, Sata);
    // The same drive named twice counts once.
    const Core::OperationReturn result = rig.create({"PD-4", "PD-6", "PD-4"});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    EXPECT_EQ("3", result.getValueFor("ATTR_NAME_ARRAY_NUMBER"));
    const auto arrays = rig.arrays();
    ASSERT_EQ(4u, arrays.size());
    // The reference stays valid because `arrays` above holds the shared pointers for the rest of
    // the test.
    const Schema::Array& made = *arrays.back();
    EXPECT_EQ(3, made.arrayNumber());
    EXPECT_EQ((std::vector<unsigned>{4, 6}), membersOf(made));
    EXPECT_EQ(0u, made.logicalDriveMap().count());
    // The map is empty but already as wide as the 32 logical units of the controller.
    EXPECT_EQ(32u, made.logicalDriveMap().size());
    EXPECT_FALSE(made.isAcceleratedIOMode());
    EXPECT_EQ("ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED", made.getValueFor("ATTR_NAME_SPARE_REBUILD_MODE"));
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_DATA", first->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_DATA", second->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", untouched->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    // Nothing reaches the controller before a logical drive is made.
    EXPECT_TRUE(rig.bmic->requests().empty());
}

// Refused mixes: nothing is built, and no drive is marked, not even those
// accepted before the refused one.
TEST(CreateArray, RefusesDriveMixesAndUnknownDrives)
{
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        Attributes controller;
        bool caching;
        const char* status;
        const char* reason;
        const char* argument;
        // Drives expected to have become data drives; empty in each case here, since a refusal may
        // leave no trace.
        std::vector<unsigned> marked;
    };
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    // The controller attribute that makes SAS hard drives and SAS solid-state drives alike
    // unacceptable.
    const Attributes sasRefused = {{"ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES",
                                    "ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_TRUE"}};
    // An unknown id gives two answers. Alone, it leaves no drive at all and fails like an empty
    // request; after a good drive it is an invalid argument, and the argument is named. The
    // recording case passes PD-4 without a mode, PD-5 drive-managed and PD-0 with none, all SATA,
    // so only the recording modes differ.
    const std::vector<Case> cases = {
        {"SATA SSD then SAS SSD", {"PD-3", "PD-2"}, {}, false, Failure, InvalidDriveType, "", {}},
        {"SATA then SATA SSD", {"PD-0", "PD-3"}, {}, false, Failure, InvalidDriveType, "", {}},
        {"no mode, drive-managed, then none", {"PD-4", "PD-5", "PD-0"}, {}, false, Failure, InvalidDriveType, "", {}},
        {"a SAS drive where SAS is refused", {"PD-1"}, sasRefused, false, Failure, InvalidDriveType, "", {}},
        {"a SAS SSD where SAS is refused", {"PD-0", "PD-2"}, sasRefused, false, Failure, InvalidDriveType, "", {}},
        {"a hard drive for a caching array", {"PD-3", "PD-0"}, {}, true, Failure, InvalidDriveType, "", {}},
        {"no drive named", {}, {}, false, Failure, InvalidDriveType, "", {}},
        {"an unknown drive alone", {"PD-99"}, {}, false, Failure, InvalidDriveType, "", {}},
        {"an unknown drive after a good one", {"PD-0", "PD-99"}, {}, false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "",
         "ATTR_NAME_UNIQUE_ID", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.says(c.controller);
        rig.free(0, Sata);
        rig.free(1, Sas);
        // The solid-state drives and drive 4 have no recording mode attribute; only drives 0, 1
        // and 5 state one.
        rig.free(2, SasSsd, nullptr);
        rig.free(3, SataSsd, nullptr);
        rig.free(4, Sata, nullptr);
        rig.free(5, Sata, DriveManaged);
        const Core::OperationReturn result = rig.create(c.ids, c.caching);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_TRUE(rig.arrays().empty());
        std::vector<unsigned> marked;
        // Looks at all six drives placed above, including those a case does not name. Each is
        // known to exist, so the result of the search can be used directly.
        for (unsigned short n = 0; n < 6; ++n) {
            // A new finder for each drive, so that the ids are not gathered as criteria of one
            // search.
            Core::DeviceFinder finder(rig.controller->getDevicePtr());
            finder.AddAttribute(Core::Attribute("ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)));
            if (finder.find(Core::DeviceFinder::DOWN)->hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"))
                marked.push_back(n);
        }
        EXPECT_EQ(c.marked, marked);
    }
}

TEST(CreateArray, TakesAtMostTheControllersDrivesPerArray)
{
    struct Case {
        const char* limit; // null: the controller does not say
        unsigned drives;
        bool built;
    };
    // The limit itself is allowed and one more is refused. A controller that states no limit
    // refuses a single drive: an absent limit counts as none allowed, not as unlimited.
    for (const Case& c : {Case{"16", 16, true}, Case{"16", 17, false}, Case{nullptr, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.drives) + " drives");
        Rig rig;
        // The rig's constructor has already set 16, which would hide the case without a limit.
        rig.controller->Clear("ATTR_NAME_MAX_DRIVES_PER_ARRAY");
        if (c.limit != nullptr)
            rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", c.limit}});
        std::vector<std::string> ids;
        for (unsigned short n = 0; n < c.drives; ++n) {
            rig.free(n, Sas);
            ids.push_back("PD-" + std::to_string(n));
        }
        const Core::OperationReturn result = rig.create(ids);
        EXPECT_EQ(c.built, static_cast<bool>(result));
        EXPECT_EQ(c.built ? "" : "ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY",
                  result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        // Going over the limit builds nothing; the array is not made with the first 16 drives.
        EXPECT_EQ(c.built ? 1u : 0u, rig.arrays().size());
    }
}

TEST(CreateArray, AcceleratedIoForSsdDataArraysOnlyAndCachingArraysAreMarked)
{
    struct Case {
        const char* interface;
        bool caching;
        bool accelerated;
    };
    // The second case differs from the first in the interface, the third in the caching flag, so
    // each condition for accelerated I/O is shown by itself.
    for (const Case& c : {Case{SasSsd, false, true}, Case{Sas, false, false}, Case{SasSsd, true, false}}) {
        SCOPED_TRACE(std::string(c.interface) + (c.caching ? " caching" : ""));
        Rig rig;
        // The controller supports the bypass in each case, so the drives and the kind of array
        // decide.
        rig.says({{"ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE"}});
        rig.free(0, c.interface, nullptr);
        rig.free(1, c.interface, nullptr);
        ASSERT_TRUE(rig.create({"PD-0", "PD-1"}, c.caching));
        const auto arrays = rig.arrays();
        ASSERT_EQ(1u, arrays.size());
        EXPECT_EQ(c.accelerated, arrays[0]->isAcceleratedIOMode());
        // A data array answers with an empty type after creation; tests that need it marked as
        // data set the attribute themselves.
        EXPECT_EQ(c.caching ? "ATTR_VALUE_ARRAY_TYPE_CACHE" : "", arrays[0]->getValueFor("ATTR_NAME_ARRAY_TYPE"));
    }
}

// The visit takes only what the capability offers, whoever performs it: an
// unassigned physical drive in a usable state whose number the drive map
// holds. Anything else is refused with nothing marked in the tree.
TEST(CreateArray, TakesOnlyOfferedDrivesWhoeverNamesThem)
{
    struct Case {
        const char* name;
        // An empty list leaves PD-1 as good as PD-0. A drive of the wrong type or state fails with
        // a reason, while an unusable device number is reported as an invalid argument.
        Attributes drive; // given to drive 1 ("PD-1"), named after drive 0
        bool logicalDrive; // name a logical drive instead
        bool array;        // name an array instead
        const char* status;
        const char* reason;
        const char* argument;
    };
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    const std::vector<Case> cases = {
        {"an unassigned OK drive", {}, false, false, "ATTR_VALUE_STATUS_SUCCESS", "", ""},
        {"a data drive of another array", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}}, false, false, Failure,
         InvalidDriveType, ""},
        {"a spare", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}}, false, false, Failure, InvalidDriveType, ""},
        {"a failed drive", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, false, false, Failure, InvalidDriveType, ""},
        {"an erasing drive", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}}, false, false, Failure,
         InvalidDriveType, ""},
        {"a logical drive", {}, true, false, Failure, InvalidDriveType, ""},
        {"an array", {}, false, true, Failure, InvalidDriveType, ""},
        {"a number beyond the map", {{"ATTR_NAME_DEVICE_NUMBER", "257"}}, false, false, Invalid, "", "ATTR_NAME_UNIQUE_ID"},
        {"a number that is not decimal", {{"ATTR_NAME_DEVICE_NUMBER", "x5"}}, false, false, Invalid, "",
         "ATTR_NAME_UNIQUE_ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto first = rig.free(0, Sas);
        auto second = rig.free(1, Sas, None, c.drive);
        // Present in each case, so one array is the starting point and a successful creation makes
        // two. It also gives the array and logical drive cases something to name.
        auto other = rig.array(9, PhysicalDriveMap(16));
        if (c.array)
            rig.set(*other, {{"ATTR_NAME_UNIQUE_ID", "AR-9"}});
        // The logical drive is given the same SAS interface as PD-0, so it is not refused for a
        // differing interface.
        if (c.logicalDrive)
            rig.logicalDrive(other, 0, {{"ATTR_NAME_UNIQUE_ID", "LD-0"}, {"ATTR_NAME_INTERFACE", Sas}});
        const std::string named = c.array ? "AR-9" : c.logicalDrive ? "LD-0" : "PD-1";
        const Core::OperationReturn result = rig.create({"PD-0", named});
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        const bool built = static_cast<bool>(result);
        EXPECT_EQ(built ? 2u : 1u, rig.arrays().size());
        // The drive accepted before the refused one must still be unassigned, or a failed request
        // would take it out of use.
        EXPECT_EQ(built ? "ATTR_VALUE_DRIVE_TYPE_DATA" : "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED",
                  first->getValueFor("ATTR_NAME_DRIVE_TYPE"));
        if (built) {
            EXPECT_EQ((std::vector<unsigned>{0, 1}), membersOf(*rig.arrays().back()));
        } else if (c.drive.empty() || c.drive[0].first != "ATTR_NAME_DRIVE_TYPE") {
            EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", second->getValueFor("ATTR_NAME_DRIVE_TYPE"));
        }
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// The offered drives as lines: the interface class, then each interface's
// drive class with its bounds.
std::vector<std::string> offered(const Core::Capability& root)
{
    // Walks four levels: the interface class, its interfaces, the drive class under each, and the
    // drives. One line comes out for each interface, such as "ATTR_VALUE_INTERFACE_SATA [1..32]
    // PD-0 PD-3".
    std::vector<std::string> lines;
    for (auto c = root.beginChild(); c != root.endChild(); ++c)
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
            std::string line = (*i)->getValueFor("ATTR_NAME_INTERFACE");
            // An interface that carries a default value attribute is the one preselected.
            if ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
                line += "(d)";
            for (auto d = (*i)->beginChild(); d != (*i)->endChild(); ++d) {
                line += " [" + (*d)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM") + ".." +
                        (*d)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM") + "]";
                for (auto u = (*d)->beginChild(); u != (*d)->endChild(); ++u)
                    line += " " + (*u)->getValueFor("ATTR_NAME_UNIQUE_ID");
            }
            lines.push_back(line);
        }
    return lines;
}

TEST(CreateArrayCapability, GroupsTheUsableUnassignedDrives)
{
    Rig rig;
    // A limit other than the rig's usual 16, so that the upper bound in the lines can be seen to
    // come from the controller.
    rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "32"}});
    rig.free(0, Sata);
    rig.free(1, SasSsd, nullptr);
    rig.free(2, Sata, DriveManaged);
    rig.free(3, Sata);
    // A drive-managed solid-state drive stays in the ordinary SAS SSD group with PD-1, whereas the
    // drive-managed SATA hard drive 2 forms a group of its own.
    rig.free(4, SasSsd, DriveManaged);
    // Never offered: a host-managed drive, a drive without a recording
    // mode, an NVMe drive, unusable statuses, spare and data drives.
    rig.free(5, Sata, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM");
    // A hard drive must state its recording mode to be offered; the solid-state drive 1 lacks it
    // as well and is offered.
    rig.free(6, Sas, nullptr);
    rig.free(7, "ATTR_VALUE_INTERFACE_NVME", nullptr);
    rig.free(8, Sata, None, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}});
    rig.free(9, Sata, None, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
    rig.free(10, Sata, None, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
    rig.free(11, Sata, None, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}});
    // Offered while predictive spare rebuild is off.
    rig.free(12, Sata, None, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}});

    Operations::WriteCreateArray operation;
    const auto root = operation.getCapabilityPtr(rig.controller->getDevicePtr());
    // The groups do not follow the drive numbers: the SAS SSD group comes first and is the default
    // although PD-0 is SATA. PD-12, predicted to fail, is still among the SATA drives.
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_INTERFACE_SAS_SSD(d) [1..32] PD-1 PD-4",
                                        "ATTR_VALUE_INTERFACE_SATA [1..32] PD-0 PD-3 PD-12",
                                        "ATTR_VALUE_INTERFACE_SATA_SMR_DM [1..32] PD-2"}),
              offered(*root));
    // Stops the test before the empty tree would be dereferenced below.
    ASSERT_NE(root->beginChild(), root->endChild());
    const auto& interfaces = *root->beginChild();
    // One interface is chosen, and it takes no action as an argument; the drives under it are the
    // multiple choice that is passed on, with the absolute action.
    EXPECT_EQ("ATTR_VALUE_CARDINALITY_SINGLE", interfaces->getValueFor("ATTR_NAME_CARDINALITY"));
    EXPECT_EQ("ATTR_VALUE_ACTION_NONE", interfaces->getValueFor("ATTR_NAME_ACTION"));
    const auto& drives = *(*interfaces->beginChild())->beginChild();
    EXPECT_EQ("ATTR_VALUE_CARDINALITY_MULTIPLE", drives->getValueFor("ATTR_NAME_CARDINALITY"));
    EXPECT_EQ("ATTR_VALUE_ACTION_ABSOLUTE", drives->getValueFor("ATTR_NAME_ACTION"));
    EXPECT_EQ("ATTR_VALUE_INSTANCE_TYPE_DEVICE", drives->getValueFor("ATTR_NAME_INSTANCE_TYPE"));

    // With predictive spare rebuild the failing drive is left out; without
    // a limit the groups say 0.
    rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
    // Without a limit the upper bound is written as 0 and the drives are still listed, though the
    // visit would refuse them.
    rig.controller->Clear("ATTR_NAME_MAX_DRIVES_PER_ARRAY");
    // Index 1 is the SATA group, after the SAS SSD one. PD-12 has gone from it because of the
    // setting made above.
    EXPECT_EQ("ATTR_VALUE_INTERFACE_SATA [1..0] PD-0 PD-3",
              offered(*operation.getCapabilityPtr(rig.controller->getDevicePtr()))[1]);
}

TEST(CreateArrayCapability, NoUsableDriveOffersNothing)
{
    Rig rig;
    // An interface that belongs to no group. The capability then has no child at all, not even an
    // interface class without entries.
    rig.free(0, "ATTR_VALUE_INTERFACE_NVME", nullptr);
    Operations::WriteCreateArray operation;
    const auto root = operation.getCapabilityPtr(rig.controller->getDevicePtr());
    EXPECT_EQ(root->beginChild(), root->endChild());
}

} // namespace

namespace {

// The caching-array creation: only SAS, then SATA, solid-state drives are
// offered; it is refused, in order, without SSD caching support, without a
// battery, once a caching array exists, without a data logical drive large
// enough to cache, and without an unassigned solid-state drive.
TEST(CreateCachingArray, OffersSolidStateDrivesOnly)
{
    Rig rig;
    rig.free(0, Sata);
    rig.free(1, SataSsd, nullptr);
    // The capability for caching arrays still lists this failed drive, as the expected lines show,
    // while the drive being erased next to it is left out.
    rig.free(2, SasSsd, nullptr, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
    rig.free(3, SasSsd, nullptr, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}});
    Operations::WriteCreateCachingArray operation;
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_INTERFACE_SAS_SSD(d) [1..16] PD-2",
                                        "ATTR_VALUE_INTERFACE_SATA_SSD [1..16] PD-1"}),
              offered(*operation.getCapabilityPtr(rig.controller->getDevicePtr())));
    EXPECT_EQ(operation.nameImpl(), "OPERATION_WRITE_CREATE_CACHING_ARRAY");
    // A hard disk among the drives named creates nothing.
    EXPECT_EQ(rig.create({"PD-1", "PD-0"}, true).getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), InvalidDriveType);
    EXPECT_TRUE(rig.arrays().empty());
}

// Each case starts from a controller prepared for caching, with one hard drive and one solid-state
// drive, and changes one thing. Leaving the controller as it is already fails for want of a data
// logical drive.
TEST(CreateCachingArray, FilterRefusals)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture. They return nothing, as
        // ASSERT_TRUE requires, and a failed assertion ends only the lambda, not the test around
        // it.
        void (*change)(Rig&);
        const char* reason;
    };
    const Case cases[] = {
        {"no SSD caching",
         [](Rig& rig) { rig.says({{"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"},
        {"no battery", [](Rig& rig) { rig.says({{"ATTR_NAME_BATTERY_PACK_COUNT", "0"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK"},
        {"caching array exists", [](Rig& rig) { ASSERT_TRUE(rig.create({"PD-1"}, true)); },
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_ARRAY_EXISTS"},
        {"no data array", [](Rig&) {}, "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES"},
        {"a logical drive of 2^25 - 1 blocks",
         [](Rig& rig) {
             // Uses the hard drive, so that solid-state drive PD-1 remains unassigned for the
             // caching array.
             ASSERT_TRUE(rig.create({"PD-0"}));
             // Creation leaves the type of a data array empty, so it is set by hand to make this
             // count as a data array.
             rig.set(*rig.arrays().at(0), {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}});
             rig.logicalDrive(rig.arrays().at(0), 0,
                              {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_USEABLE_BLOCKS", "33554431"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES"},
        {"a logical drive of 2^25 blocks",
         [](Rig& rig) {
             ASSERT_TRUE(rig.create({"PD-0"}));
             rig.set(*rig.arrays().at(0), {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}});
             // 33554432 blocks, 2^25, is the smallest size that can be cached; one block less in
             // the case above is refused. This is the one case in which the creation is offered.
             rig.logicalDrive(rig.arrays().at(0), 0,
                              {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_USEABLE_BLOCKS", "33554432"}});
         },
         ""},
        {"only a hard disk left",
         [](Rig& rig) {
             // Spends the only solid-state drive on the data array. The logical drive is large
             // enough, so the search for a drive is the test that fails.
             ASSERT_TRUE(rig.create({"PD-1"}));
             rig.set(*rig.arrays().at(0), {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}});
             rig.logicalDrive(rig.arrays().at(0), 0,
                              {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_USEABLE_BLOCKS", "33554432"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_SSD_DRIVES_FOR_CREATION_NOT_AVAILABLE"},
    };
    for (const Case& c : cases) {
        Rig rig;
        // The state from which the cases depart: a good cache status and the attributes of a
        // controller that supports caching. It must be set before the change, which overrides
        // single values of it.
        rig.says({{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}});
        rig.says(ConfigTest::CachingController::cachingController());
        rig.free(0, Sata);
        rig.free(1, SasSsd, nullptr);
        // Runs after the drives are placed because some changes create arrays from PD-0 or PD-1.
        c.change(rig);
        const Core::FilterReturn verdict =
            Operations::WriteCreateCachingArray().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(ConfigTest::reasonOf(verdict), c.reason) << c.what;
        // The cache status is given as OK in this case too, so the comment tells that the battery
        // count of 0 is the cause.
        if (std::string(c.what) == "no battery") {
            EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), "The Battery Pack Count is 0");
        }
    }
}

} // namespace
