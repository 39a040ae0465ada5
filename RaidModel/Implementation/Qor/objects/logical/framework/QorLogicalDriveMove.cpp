// Moving a framework-family logical drive into one existing array or onto
// hard drives that will form a new array, through the move operation of
// the drive's own framework device, after the addresses and the room at
// the destination are checked.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "fsaapi/base/FsaStatus.h"

#include <algorithm>
#include <vector>

namespace {

// Handed to badParameter with the line number, so a refused address or combination of addresses
// can be traced to its check.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorBasicLogicalDrive";
constexpr const char* MoveOperation = "OPERATION_WRITE_MOVE_LOGICAL_DRIVE";
// These two go into APIReturnCode beside ReturnCode -5 and tell the caller which destination was
// too small, the hard drives or the existing array.
constexpr int32_t DrivesTooSmall = 1069;
constexpr int32_t ArrayTooSmall = 1070;

// A null array counts as zero drives, so a logical drive without an array can be compared with a
// destination without a separate null test.
std::size_t hardDriveCount(Array* array)
{
    if (array == nullptr)
        return 0;
    std::vector<HardDrive*> drives;
    array->getHardDrives(drives);
    return drives.size();
}

} // namespace

// The checks run from cheap to costly and stop at the first failure: controller family, empty
// list, each address, the combination, then the room. The framework operation is taken only after
// all of them pass, so a refused request sends nothing to the device.
Ret QorBasicLogicalDrive::moveLogicalDriveToArray(AddrCollection& memberAddrCollection)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorBasicLogicalDrive::moveLogicalDriveToArray(AddrCollection &memberAddrCollection)");
    Ret ret(0);
    if (!isBrisnelController(controller)) {
        ret.ReturnCode = -1;
        return ret;
    }
    // The room needed, in MB. A framework-family drive's data space counts
    // 512-byte blocks whatever the block size of its drives.
    const uint64_t needed = getDataSpace64() >> 11;
    // An empty list must end here, because the code after the loop relies on at least one member
    // being in either drives or arrays.
    if (memberAddrCollection.getAddrCount() == 0) {
        ret.ReturnCode = -5;
        ret.APIReturnCode = FSA_STS_DEVICE_NOT_FOUND;
        return ret;
    }
    std::vector<QorHardDrive*> drives;
    std::vector<QorArray*> arrays;
    uint64_t smallest = 0;
    uint64_t arrayRoom = 0;
    for (std::size_t i = 0; i < memberAddrCollection.getAddrCount(); ++i) {
        RaidObject* object = controller->getObject(memberAddrCollection.getAddr(i));
        const int index = static_cast<int>(i);
        if (object == nullptr) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "member not found", index);
            return ret;
        }
        auto* drive = dynamic_cast<QorHardDrive*>(object);
        auto* destination = dynamic_cast<QorArray*>(object);
        if (drive != nullptr && object->isInstanceOf("HardDrive")) {
            const uint64_t capacity = drive->getSize() * drive->blockSize;
            // The first drive sets the value outright. Since smallest starts at 0, taking the
            // minimum at once would keep it at 0 for good.
            smallest = drives.empty() ? capacity : std::min(smallest, capacity);
            drives.push_back(drive);
        } else if (destination != nullptr && object->isInstanceOf("Array")) {
            // The destination must hold as many hard drives as the drive's present array. A move
            // from an array of four drives to one of three is refused here, before its free space
            // is looked at.
            if (hardDriveCount(destination) != hardDriveCount(getArray())) {
                QorOperationChecks::badParameter(
                    SourceFile, __LINE__, ret,
                    "Number of Harddrive should be same in source array as well as destination array\n", 50);
                return ret;
            }
            const bool mirrored = raidLevel == RAID_1 || raidLevel == RAID_10;
            // A shift by 11 turns 512-byte blocks into MB, and one more bit halves the result
            // because mirrored levels store the data twice. With 8388608 unused blocks the room is
            // 4096 MB, or 2048 MB for RAID 1 and RAID 10.
            arrayRoom = destination->unUsedSpace >> (mirrored ? 12 : 11);
            arrays.push_back(destination);
        } else {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "member not valid", index);
            return ret;
        }
    }
    // Every accepted address went into one of the two lists, so both being filled means the
    // request mixes destinations. This is tested after the loop, so an invalid member is reported
    // ahead of a bad combination.
    if (!drives.empty() && !arrays.empty()) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                        "cant have both of array and physical member present in the input.",
                                        static_cast<int>(drives.size()));
        return ret;
    }
    if (arrays.size() > 1) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "cant have more than one array as input.",
                                        static_cast<int>(arrays.size()));
        return ret;
    }
    // For a new array each drive counts only as much as the smallest one. Drives of 4, 4 and 2 GiB
    // give 3 times 2 GiB, which is 6144 MB. For an existing array the room was worked out in the
    // loop, and the check above leaves just one array to supply it.
    const uint64_t room = arrays.empty() ? (memberAddrCollection.getAddrCount() * smallest) >> 20 : arrayRoom;
    if (room < needed) {
        ret.ReturnCode = -5;
        ret.APIReturnCode = arrays.empty() ? DrivesTooSmall : ArrayTooSmall;
        return ret;
    }
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(frameworkDevice, MoveOperation, ret);
    if (!operation)
        return ret;
    // An existing array is named by one unique id, a new one by the id of each hard drive that
    // will form it. The move type tells the operation which of the two the ids stand for.
    if (!arrays.empty()) {
        QorFrameworkWrite::set(*operation, "ATTR_NAME_UNIQUE_ID",
                               QorOperationChecks::uniqueIdOf(arrays.front()->getFrameworkDevice()));
        QorFrameworkWrite::set(*operation, "ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY");
    } else {
        for (QorHardDrive* drive : drives)
            QorFrameworkWrite::set(*operation, "ATTR_NAME_UNIQUE_ID",
                                   QorOperationChecks::uniqueIdOf(drive->getDevicePtr()));
        QorFrameworkWrite::set(*operation, "ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY");
    }
    QorFrameworkWrite::perform(frameworkDevice, operation, ret);
    return ret;
}
