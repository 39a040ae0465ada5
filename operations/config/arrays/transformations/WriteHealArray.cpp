/*
 * Heals an array by putting unassigned drives in the place of its failed data drives and dropping
 * its failed spares. The filter rules out arrays and controllers in an unsuitable state, then
 * takes over the capability's own reason and runs the encryption tests. getCapabilityPtr asks for
 * as many drives as have failed and offers those that fit in status, size, interface and recording
 * mode. visit tests the named drives again, builds new data and spare maps from the survivors and
 * the replacements, and commits both to the array's plan.
 */
#include "operations/config/arrays/transformations/WriteHealArray.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "schema/search/SortPredicate.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/arrays/transformations/WriteMoveArray.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/filters/FilterIsNotBackupLogicalDevice.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/filters/TransformationFilters.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"
#include "schema/controllers/PredictiveSpareRebuild.h"

#include <limits>
#include <string>

namespace Operations {

namespace {

namespace Args = ArrayDriveArguments;
using Args::CapabilityPtr;
using Args::DevicePtr;
using Args::usableBlocks;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* Failed = "ATTR_VALUE_STATUS_FAILED";
constexpr const char* FailedDueToPsa = "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA";
constexpr const char* TotalBlocks = "ATTR_NAME_TOTAL_BLOCKS";
// visit applies its size test only to a drive that reports both this and the total blocks.
constexpr const char* RisBlocks = "ATTR_NAME_RIS_BLOCKS";
constexpr const char* Reason = "ATTR_NAME_UNAVAILABLE_REASON";
constexpr const char* Smr = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
constexpr const char* DataAssociation = "ASSOCIATION_DATA_DRIVE";
constexpr const char* SpareAssociation = "ASSOCIATION_SPARE_DRIVE";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";

// Statuses that bar a drive from replacing a failed one. A predicted failure is not listed because
// it counts only while the controller has predictive spare rebuild on, so the users of
// hasGoodStatus test for it themselves.
constexpr const char* BadStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_FAILED",           "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA",
    "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_STATUS_ERASE_COMPLETED",
    "ATTR_VALUE_STATUS_ERASE_FAILED",    "ATTR_VALUE_STATUS_ERASE_ABORTED"};

// States a logical drive is in while the controller is still changing it.
constexpr const char* BusyStates[] = {
    "ATTR_VALUE_STATUS_RECOVERING",          "ATTR_VALUE_STATUS_EXPANDING",
    "ATTR_VALUE_STATUS_RPI_IN_PROGRESS",     "ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION",
    "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION", "ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED",
    "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING"};

bool isFailed(const Core::Device& drive)
{
    // Both statuses count as failed for the capability and for visit alike, so the number of
    // drives asked for and the number expected back agree.
    return drive.hasAttributeAndIs(Status, Failed) || drive.hasAttributeAndIs(Status, FailedDueToPsa);
}

// Everything but the size that a replacement must be, as the capability
// offers it: unassigned, of a usable status, and of the array's interface
// and shingled-recording support.
bool acceptableReplacement(const Core::Device& drive, const Core::Device& array, bool predictive)
{
    // The loop in getCapabilityPtr applies the same conditions, partly through its search. The two
    // have to change together, or a drive offered there could be refused here.
    const std::string status = drive.getValueFor(Status);
    return WriteHealArray::hasGoodStatus(status) && !(status == "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE" && predictive) &&
           drive.hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") &&
           drive.getValueFor("ATTR_NAME_INTERFACE") == array.getValueFor("ATTR_NAME_INTERFACE") &&
           drive.getValueFor(Smr) == array.getValueFor(Smr);
}

DevicePtr controllerOf(const DevicePtr& array)
{
    // The storage system itself when it is a controller, else the first
    // controller below it.
    return storageArrayControllerFinder(array);
}

// A split mirror's primary half whose logical drives are not all RAID 1 or
// RAID 10.
bool splitPrimaryWithoutMirrors(const DevicePtr& array)
{
    // An array of another type is not held to the mirror rule.
    if (!array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"))
        return false;
    // One logical drive of another level is enough for true. A primary half without logical drives
    // gives false.
    for (const DevicePtr& drive : Schema::devicesDown(array, {{ATTR_NAME_TYPE, LogicalDriveType}})) {
        const std::string level = drive->getValueFor("ATTR_NAME_RAID");
        if (level != "ATTR_VALUE_RAID_1" && level != "ATTR_VALUE_RAID_10")
            return true;
    }
    return false;
}

// Decides whether healing applies to an array. It calls back into the operation for its
// capability, so the reasons found there need no second set of tests here.
class WriteHealArrayFilter : public Core::Filter {
public:
    explicit WriteHealArrayFilter(WriteHealArray* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        auto* array = dynamic_cast<Schema::Array*>(device.get());
        const DevicePtr controller = controllerOf(device);
        // Every later step runs only with the array and its controller.
        FilterChain chain(device);
        chain.test([&] { return array != nullptr && controller; }, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE")
            .apply(FilterIsNotCaching())
            .apply(FilterEncryptionCheckControllerLockout(), controller)
            .test([&] {
                // A controller that does not report a cache size is treated like one that reports
                // 0. The value is compared as text.
                return controller->hasAttribute("ATTR_NAME_TRANSFORMATION_CACHE_SIZE") &&
                       controller->getValueFor("ATTR_NAME_TRANSFORMATION_CACHE_SIZE") != "0";
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO",
                  "There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist",
                  "Repair or add a cache board")
            .test([&] { return !device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_OK"); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK", "There are no failed or degraded arrays to heal")
            .test([&] { return array->logicalDriveMap().count() != 0; }, "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN")
            .test([&] { return WriteHealArray::CheckVolumeStatusAcceptable(array); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", "The array has a transformation in progress",
                  "Wait for the transformation to complete")
            .apply(FilterIsNotBackupLogicalDevice())
            .test([&] { return !splitPrimaryWithoutMirrors(device); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
                  "Heal Array only supports RAID1 or RAID10 on array type  SPLIT_MIRROR_SET_PRIMARY")
            .apply(FilterControllerStatus())
            .apply(FilterCacheStatus())
            .step([&](Core::FilterReturn& result) {
                // The capability covers the cases of no failed drive, a member being erased and
                // too few replacements. Each of them leaves a reason on its root, which becomes
                // the filter's result.
                Args::adoptCapabilityReason(m_operation->getCapabilityPtr(device), result);
            })
            .step([&](Core::FilterReturn& result) { encryptionTests(*controller, device, result); });
        return chain.result();
    }

private:
    static void encryptionTests(Core::Device& controller, const DevicePtr& array, Core::FilterReturn& result)
    {
        // Two flags, because a controller that does not report the attribute is neither enabled
        // nor disabled. The tests that depend on one of the flags are then skipped.
        const bool enabled = controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
        const bool disabled = controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE");
        const DevicePtr controllerPtr = controller.getDevicePtr();
        for (const DevicePtr& drive : Schema::devicesDown(array, {{ATTR_NAME_TYPE, LogicalDriveType}})) {
            // Looked at before a drive is examined, so the reason found for one logical drive is
            // not overwritten by those after it.
            if (!result)
                return;
            const bool failed = drive->hasAttributeAndIs(Status, Failed);
            if (enabled && drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF")) {
                // The login matters only for a plaintext drive that has failed. A login that has
                // timed out gets a reason of its own, apart from having no login.
                if (failed) {
                    Encryption encryption(controllerPtr);
                    if (!encryption.IsLoggedIn()) {
                        result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN";
                        result.Comment("There is no encryption user logged in on this controller");
                        result.Advice("Log in to the controller");
                    } else if (!encryption.CheckTimeoutNotExpired()) {
                        result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT";
                        result.Comment("There is an encryption user logged in on this controller but the login has timed out");
                        result.Advice("Log in to the controller");
                    }
                }
                // Runs whatever the login tests found, so the controller's mode takes precedence:
                // its reason replaces a login reason set just above.
                if (controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED",
                                                 "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE")) {
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_PLAINTEXT_VOLUMES_NOT_ENABLED";
                    result.Comment("One or more failed volumes are plaintext but the encryption is enabled and the "
                                   "controller mode does not allow plaintext volumes");
                    result.Advice("Enabled plaintext volumes in the encryption configuration");
                }
            }
            // From here on a test runs only while the result is still good, so the first reason
            // found for this drive stands.
            if (result && disabled &&
                drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED";
                result.Comment("There is an encrypted volume in this array but encryption is disabled");
                result.Advice("Enable encryption");
            }
            // Does not depend on the controller's encryption setting, unlike the tests above.
            if (result && drive->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_HAS_MISSING_KEYS";
                result.Comment("There is an encrypted volume in this array with missing keys - "
                               "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY");
                result.Advice("Import the volume with the correct keys");
            }
            // A failed drive is exempt from this test, though not from the missing key status
            // tested above. Both give the same reason, and the comment text tells which of them
            // applied.
            if (result && !failed &&
                drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT",
                                         "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_HAS_MISSING_KEYS";
                result.Comment("There is an encrypted volume in this array with missing keys - "
                               "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE");
                result.Advice("Import the volume with the correct keys");
            }
        }
    }

    // Not owned. applyImpl calls it, so the operation has to outlive the filter.
    WriteHealArray* m_operation;
};

} // namespace

std::string WriteHealArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_HEAL_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteHealArray::pFilterImpl() const
{
    // The filter asks this operation for its capability, which changes
    // nothing of it.
    return Common::shared_ptr<Core::Filter>(new WriteHealArrayFilter(const_cast<WriteHealArray*>(this)));
}

unsigned long long WriteHealArray::minimumDriveSize(Common::shared_ptr<Core::Device> array)
{
    // Healing and moving an array share one definition of the smallest drive that will do, so a
    // change there alters what is accepted here.
    return WriteMoveArray::minimumDriveSize(array);
}

unsigned long long WriteHealArray::maximumDriveSize(Common::shared_ptr<Core::Device> array)
{
    // The bound is the size of the smallest spare: spares of 1000 and 800 blocks give 800. Without
    // spares it stays at the largest number, which lets through a drive of whatever size.
    unsigned long long bound = std::numeric_limits<unsigned long long>::max();
    for (const DevicePtr& spare : Args::associated(*array, SpareAssociation)) {
        const unsigned long long total = Common::toQWord(spare->getValueFor(TotalBlocks));
        // A spare that reports 0 blocks is passed over, as it would otherwise pull the bound down
        // to 0.
        if (total != 0 && total < bound)
            bound = total;
    }
    return bound;
}

bool WriteHealArray::hasGoodStatus(const std::string& status)
{
    // Works by exclusion: a status that is not listed passes, and so does a predicted failure.
    for (const char* bad : BadStatuses)
        if (status == bad)
            return false;
    return true;
}

bool WriteHealArray::hasGoodSize(Common::shared_ptr<Core::Device> drive, Common::shared_ptr<Core::Device> array)
{
    unsigned long long size = 0;
    // usableBlocks has to come first, because it fills `size` and its failure ends the test before
    // the bounds are compared. Both bounds are inclusive.
    return usableBlocks(*drive, size) && minimumDriveSize(array) <= size && size <= maximumDriveSize(array);
}

// The state comes from a status command sent for each logical drive in the map, not from the
// device's attributes. One busy drive is enough to refuse the array.
bool WriteHealArray::CheckVolumeStatusAcceptable(Schema::Array* array)
{
    const LogicalDriveMap& map = array->logicalDriveMap();
    // Takes up the errors of the sense commands, which are not passed on to the caller.
    Core::OperationReturn scratch;
    for (uint64_t n = 0; n < map.size(); ++n) {
        if (!map.isSet(n))
            continue;
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> sense(static_cast<uint16_t>(n));
        // A logical drive whose state cannot be read does not count as busy. If no command
        // succeeds, the answer is true.
        if (!DeviceCommandReturn::executeCommand(sense, *array, scratch))
            continue;
        const std::string state = Schema::LogicalDrive::volumeStatus(sense.payload);
        for (const char* busy : BusyStates)
            if (state == busy)
                return false;
    }
    return true;
}

Common::shared_ptr<Core::Capability> WriteHealArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    // An array without data drive associations is reported in the same way as one in which no
    // drive has failed.
    if (!device || !device->hasAssociation(DataAssociation)) {
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_NO_FAILED_DRIVES"));
        return root;
    }
    // Members being erased are counted apart from the failed ones, since a single one of them
    // holds back the healing of the whole array.
    unsigned short failed = 0, erasing = 0;
    for (const DevicePtr& member : Args::associated(*device, DataAssociation)) {
        if (isFailed(*member))
            ++failed;
        if (member->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"))
            ++erasing;
    }
    // Comes before the erase test, so an array without failed drives gets this reason even while
    // one of its members is being erased.
    if (failed == 0) {
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_NO_FAILED_DRIVES"));
        return root;
    }
    if (erasing > 0) {
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE"));
        return root;
    }
    // The search for drives starts at the storage system, which need not be a controller itself.
    // Controller settings are read through controllerOf instead.
    const DevicePtr controller = storageSystemFinder(device);
    const std::string interface = device->getValueFor("ATTR_NAME_INTERFACE");
    const std::string smr = device->getValueFor(Smr);
    // The search matches type, interface and recording mode; status, size and being unassigned are
    // left to the loop. Without a storage system the list is empty, which ends in the reason for
    // missing drives below.
    Core::DeviceList candidates =
        controller ? Schema::devicesDown(controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                                      {"ATTR_NAME_INTERFACE", interface.c_str()},
                                                      {Smr, smr.c_str()}})
                   : Core::DeviceList();
    // The order decides which drives are preselected, because the loop marks the first ones it
    // accepts.
    Common::sort(candidates.begin(), candidates.end(), Core::SortPredicate<unsigned long long>(TotalBlocks, 0));
    const unsigned long long lower = minimumDriveSize(device), upper = maximumDriveSize(device);
    // The failed count is given as both the least and the most, so an array with 2 failed drives
    // asks for 2 replacements, no fewer and no more.
    CapabilityPtr drives = Args::driveClass(failed, failed, 0);
    const bool predictive = Schema::predictiveSpareRebuildOn(controllerOf(device));
    unsigned short accepted = 0;
    for (const DevicePtr& candidate : candidates) {
        const std::string status = candidate->getValueFor(Status);
        unsigned long long size = 0;
        // The order of these tests matters: usableBlocks fills `size` before it is compared with
        // the bounds. A drive for which usableBlocks fails is left out.
        if (!hasGoodStatus(status) || (status == "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE" && predictive) ||
            !usableBlocks(*candidate, size) || size < lower || size > upper ||
            !candidate->hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"))
            continue;
        // With 2 failed drives and 5 that fit, the first 2 are preselected and the other 3 are
        // offered as alternatives.
        const bool chosen = accepted < failed;
        drives->Subscribe(Args::instance(candidate->getValueFor(ATTR_NAME_UNIQUE_ID), chosen, chosen));
        ++accepted;
    }
    // A choice that could not be completed is not offered: with 2 failed drives and 1 that fits,
    // the root carries the reason and no drive class.
    if (accepted >= failed)
        root->Subscribe(drives);
    else
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE"));
    return root;
}

Core::OperationReturn WriteHealArray::visit(Schema::Array& array)
{
    namespace Codes = Interface::KAVUMod::OperationReturn;
    Core::OperationReturn result;
    // Working copies. Failed drives are cleared from them and replacements added, and the plan
    // gets to see them only after the checks have passed.
    PhysicalDriveMap data = array.dataDriveList();
    PhysicalDriveMap spares = array.spareDriveList();
    const DevicePtr arrayPtr = array.getDevicePtr();
    const DevicePtr controller = storageSystemFinder(arrayPtr);
    const unsigned long long lower = minimumDriveSize(arrayPtr);
    const bool predictive = Schema::predictiveSpareRebuildOn(controllerOf(arrayPtr));
    unsigned short failedData = 0, failedSpares = 0, replacements = 0;
    // Clears the failed drives of one association from its map and counts them. Map and
    // association have to match, as the drive's number is cleared in whichever map is passed.
    const auto dropFailed = [&array](const char* association, PhysicalDriveMap& map, unsigned short& count) {
        for (const DevicePtr& drive : Args::associated(array, association)) {
            if (!isFailed(*drive))
                continue;
            map.reset(Args::driveNumberOf(*drive));
            ++count;
        }
    };
    // Leaves the surviving data drives in `data`, to which the loop adds the replacements. With
    // drives 1 to 4 of which 3 has failed, it holds 1, 2 and 4, and naming drive 7 makes it 1, 2,
    // 4 and 7.
    dropFailed(DataAssociation, data, failedData);
    // A failed spare is dropped without a replacement. Its count plays no part in the number of
    // drives expected and serves only to report the removal.
    dropFailed(SpareAssociation, spares, failedSpares);
    Args::forEachDriveId(*this, [&](const std::string& id) {
        const DevicePtr found = Args::deviceWithId(controller, id);
        // Only an unassigned physical drive of a usable status and of the
        // array's interface and recording mode can stand in for a failed
        // one, as the capability offers them: a data drive of another
        // array, a spare or a failed drive is refused before the plan is
        // touched.
        const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        // The cast gives null for an id without a device as well as for a device of another kind.
        // The null test has to stay first, because the second test dereferences `found`.
        if (physical == nullptr || !acceptableReplacement(*found, *arrayPtr, predictive)) {
            DeviceCommandReturn::ArgumentProblem(Codes::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return false;
        }
        // A drive without its two sizes, or of no usable size, passes the
        // lower bound; one that reserves more blocks than it holds is never
        // large enough.
        unsigned long long size = 0;
        const bool sized = found->hasAttribute(TotalBlocks) && found->hasAttribute(RisBlocks);
        // With a lower bound of 1000, a drive with 999 usable blocks is refused and one with 1000
        // is accepted.
        if (sized && (!usableBlocks(*found, size) || (size != 0 && size < lower))) {
            result = Args::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL");
            return false;
        }
        data.set(physical->physicalDriveNumber());
        ++replacements;
        return true;
    });
    // Tested only while the result is good, so that a refused drive keeps its own reason and is
    // not reported as a wrong count. With 2 failed data drives, 1 or 3 accepted replacements are
    // refused.
    if (Args::succeeded(result) && replacements != failedData)
        result = Args::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS");
    // The last exit before the plan is changed; up to here only the local maps have been altered.
    if (!Args::succeeded(result))
        return result;
    // Replace takes no account of its size.
    result = Args::commitPlan(arrayPtr, [&](VirtualArray& plan) { plan.Replace(data, spares, 0); }, true);
    // Attached after the commit, whose return value replaces the result: set any earlier, the note
    // would be lost. It goes out only with a success.
    if (Args::succeeded(result) && failedSpares > 0)
        result.Receive(Core::Attribute("ATTR_NAME_OPERATION_EXTENDED_INFO", "ATTR_VALUE_OPERATION_EXTENDED_INFO_SPARE_REMOVED"));
    return result;
}

} // namespace Operations
