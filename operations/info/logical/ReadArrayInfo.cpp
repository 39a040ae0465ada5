/*
 * Works out an array's label, type and status from the array itself, its logical drives and the
 * physical drives below the same storage system. The visit takes one of two paths: in a bottom-up
 * re-enumeration it settles only the array type, otherwise it reads the drive sizes, then the
 * logical drives, then checks the spares and condenses the findings into one status. That order
 * matters, because each step hands its flags and the shared operation result to the next. Searches
 * for physical drives cover the whole storage system, so their results are narrowed by the array's
 * own drive maps.
 */
#include "operations/info/logical/ReadArrayInfo.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/operations/OperationContext.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drives/PhysicalDrive.h"

namespace Operations {

namespace {

using namespace AttributeWriting;
using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

// The physical drives of `driveType` below the array's storage system.
DeviceList drivesOfType(Schema::Array& array, const char* driveType)
{
    DeviceList found;
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
    // No storage system gives an empty list, which the callers treat as no matching drive.
    if (!system)
        return found;
    Core::DeviceFinder finder(system);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"));
    finder.AddAttribute(Core::Attribute("ATTR_NAME_DRIVE_TYPE", driveType));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// A null device or one that is not a physical drive is simply not a member.
bool isMemberOf(const Common::shared_ptr<Core::Device>& device, const PhysicalDriveMap& map)
{
    const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(device.get());
    return drive != nullptr && map.isSet(drive->physicalDriveNumber());
}

// The tests run in order of precedence and the first that holds decides. An array with both an
// erasing drive and a spare that is too small reports the erasing drive.
std::string arrayStatus(Schema::Array& array, bool sizeEstablished, bool erasing, bool sparesLargeEnough,
                        bool initializing)
{
    if (array.failedDriveList().count() != 0)
        return "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE";
    if (!sizeEstablished)
        return "ATTR_VALUE_STATUS_FAILED";
    if (erasing)
        return "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE";
    if (array.hasAttributeAndIs("ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"))
        return "ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS";
    if (!sparesLargeEnough)
        return "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL";
    if (initializing)
        return "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE";
    return "ATTR_VALUE_STATUS_OK";
}

void publishPredictiveSpare(Schema::Array& array)
{
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
    if (!system ||
        !system->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"))
        return;
    publish(array, "ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD",
            flagOf("ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD",
                   ReadArrayInfo::checkForPredictiveFailedDataDrive(array)));
}

// The array types and the logical-drive types they come from.
enum class SetRole { Data, Cache, Primary, Backup, BackupOrphan, Other };

// A type that is not recognised becomes Other, not Data: publishArrayType lets Other leave the
// array type unchanged.
SetRole roleOfLogicalDrive(const std::string& type)
{
    if (type == "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA")
        return SetRole::Data;
    if (type == "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE")
        return SetRole::Cache;
    if (type == "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY")
        return SetRole::Primary;
    if (type == "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP")
        return SetRole::Backup;
    if (type == "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN")
        return SetRole::BackupOrphan;
    return SetRole::Other;
}

const char* arrayTypeText(SetRole role)
{
    switch (role) {
    case SetRole::Cache:
        return "ATTR_VALUE_ARRAY_TYPE_CACHE";
    case SetRole::Primary:
        return "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY";
    case SetRole::Backup:
        return "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP";
    case SetRole::BackupOrphan:
        return "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN";
    // Data and Other both end here.
    default:
        return "ATTR_VALUE_ARRAY_TYPE_DATA";
    }
}

// A primary or backup set stays one while the peer of its first logical
// drive exists on an array holding as many logical drives.
bool peerArrayMatches(Schema::Array& array)
{
    // Only the first logical drive's peer is looked up; the rest are compared by number alone. An
    // array without logical drives counts as matching, so nothing is relabelled.
    const DeviceList drives = logicalDriveFinder(array.getDevicePtr());
    if (drives.empty())
        return true;
    const Common::shared_ptr<Core::Device> peer = mirrorPeerLogicalDriveFinder(*drives.begin());
    if (!peer)
        return false;
    return logicalDriveFinder(peer->pParent()).size() == drives.size();
}

} // namespace

Core::OperationReturn ReadArrayInfo::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::OperationContext> context = getOperationContext();
    // The type depends on the logical drives' types and is the only thing published in this pass.
    if (context && context->isBottomUpReenumerateContext()) {
        publishArrayType(array);
        return result;
    }

    bool erasing = false;
    bool initializing = false;
    // One object serves both reading steps, so that replies already held are used by each of them.
    const EnumerationSenses senses(*this, arrayControllerFinder(array.getDevicePtr()).get());
    const bool sizeEstablished = publishCommonDriveSize(array, erasing, result, senses);
    publishArrayNumber(array);
    bool sparesLargeEnough = true;
    // Once reading the drive sizes has failed, the logical drives are not sensed and the spares
    // are not checked. The label above does not depend on this.
    if (result) {
        publishLogicalDriveInfo(array, !sizeEstablished, erasing, initializing, result, senses);
        sparesLargeEnough = checkSpareDriveSize(array);
    }
    // Tested again because the logical drive step can also put a failure in `result`; the array
    // then gets no new status.
    if (result)
        publish(array, "ATTR_NAME_STATUS",
                arrayStatus(array, sizeEstablished, erasing, sparesLargeEnough, initializing));
    publishPredictiveSpare(array);
    return result;
}

// Builds the letters from the last to the first, in a count that has no zero digit. 25 gives Z; 26
// gives A, then 26 / 26 - 1 = 0 gives another A, so AA; 701 gives ZZ and 702 AAA.
std::string ReadArrayInfo::arrayLabel(unsigned short number)
{
    unsigned n = number;
    std::string label;
    for (;;) {
        label.insert(label.begin(), static_cast<char>('A' + n % 26));
        if (n < 26)
            break;
        // The minus one makes up for the missing zero: without it 26 would come out as BA.
        n = n / 26 - 1;
    }
    return label;
}

void ReadArrayInfo::publishArrayNumber(Schema::Array& array)
{
    if (!array.hasAttribute("ATTR_NAME_ARRAY_NUMBER"))
        return;
    const auto number = Conversion::toNumber<unsigned short>(array.getValueFor("ATTR_NAME_ARRAY_NUMBER"));
    publish(array, "ATTR_NAME_ARRAY_LABEL", arrayLabel(number));
}

bool ReadArrayInfo::checkForPredictiveFailedDataDrive(Schema::Array& array)
{
    // The search returns data drives of other arrays as well, so a failed drive counts only if it
    // is in this array's map.
    for (const auto& drive : drivesOfType(array, "ATTR_VALUE_DRIVE_TYPE_DATA"))
        if (drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA") &&
            isMemberOf(drive, array.dataDriveList()))
            return true;
    return false;
}

bool ReadArrayInfo::checkSpareDriveSize(Schema::Array& array)
{
    // Only the array's own spares count: an array without any needs no
    // search of the controller's drives.
    if (array.spareDriveList().count() == 0)
        return true;
    const auto minimum =
        Conversion::toNumber<unsigned long long>(array.getValueFor("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE"));
    for (const auto& spare : drivesOfType(array, "ATTR_VALUE_DRIVE_TYPE_SPARE")) {
        // A spare that does not state its size is passed over, not taken as too small.
        if (!isMemberOf(spare, array.spareDriveList()) || !spare->hasAttribute("ATTR_NAME_TOTAL_BLOCKS"))
            continue;
        // Equal size is enough; a single smaller spare decides the result.
        if (Conversion::toNumber<unsigned long long>(spare->getValueFor("ATTR_NAME_TOTAL_BLOCKS")) < minimum)
            return false;
    }
    return true;
}

void ReadArrayInfo::publishArrayType(Schema::Array& array)
{
    // An array already typed as cache keeps that type, whatever its logical drives say.
    if (array.hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"))
        return;
    remove(array, "ATTR_NAME_ARRAY_TYPE");

    SetRole type = SetRole::Data;
    // Remembers a primary even where the type ends up as Data, so that the drives still labelled
    // primary are relabelled below.
    bool primarySeen = false;
    bool first = true;
    for (auto it = array.beginChild(); it != array.endChild(); ++it) {
        const Common::shared_ptr<Core::Device>& child = *it;
        if (!child || !child->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"))
            continue;
        // One logical drive without a type makes the whole array Data and ends the scan. If a
        // primary came before it, primarySeen still leads to the relabelling.
        if (!child->hasAttribute("ATTR_NAME_LOGICAL_DRIVE_TYPE")) {
            type = SetRole::Data;
            break;
        }
        const SetRole role = roleOfLogicalDrive(child->getValueFor("ATTR_NAME_LOGICAL_DRIVE_TYPE"));
        // The first logical drive sets the type outright; later ones can only change it by the
        // precedence below.
        if (first) {
            first = false;
            if (role != SetRole::Other)
                type = role;
            if (role == SetRole::Primary)
                primarySeen = true;
            continue;
        }
        // An orphan overrides everything, and a backup everything but an orphan. Later Data, Cache
        // and Other drives change nothing.
        if (role == SetRole::BackupOrphan) {
            type = SetRole::BackupOrphan;
        } else if (role == SetRole::Backup) {
            if (type != SetRole::Backup && type != SetRole::BackupOrphan)
                type = SetRole::Backup;
        } else if (role == SetRole::Primary) {
            // A primary that follows a data or cache drive does not make a primary set: Data then
            // Primary leaves Data with primarySeen set, and all the drives become data drives.
            if (type != SetRole::Primary && type != SetRole::Backup && type != SetRole::BackupOrphan) {
                type = SetRole::Data;
                primarySeen = true;
            }
        }
    }

    bool relabel = false;
    // A set with both halves in place keeps its type; the peer check is made only for Primary and
    // Backup.
    if (type == SetRole::Primary || type == SetRole::Backup)
        relabel = !peerArrayMatches(array);
    else if (primarySeen && type == SetRole::Data)
        relabel = true;

    if (relabel) {
        // A backup that has lost its match becomes an orphan, while a primary goes back to being
        // plain data.
        type = type == SetRole::Backup ? SetRole::BackupOrphan : SetRole::Data;
        const char* logicalType = type == SetRole::BackupOrphan
                                      ? "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"
                                      : "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
        // Every logical drive of the array gets the new type, so that the drives agree with the
        // array type published next.
        for (const auto& drive : logicalDriveFinder(array.getDevicePtr()))
            publish(*drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE", logicalType);
    }
    publish(array, "ATTR_NAME_ARRAY_TYPE", arrayTypeText(type));
}

} // namespace Operations
