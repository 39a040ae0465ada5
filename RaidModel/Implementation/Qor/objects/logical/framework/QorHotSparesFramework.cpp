// Hot spares of framework-family controllers: spares belong to arrays, in
// the array's rebuild mode (dedicated, or auto replace, which the framework
// calls roaming). The array's manage-spare operation takes the complete set
// of drives that are to be its spares afterwards.
#include "RaidModel/Implementation/Qor/objects/logical/QorHotSpares.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"

#include <strings.h>

#include <string>

namespace QorFrameworkSpares {

namespace {

using QorFrameworkWrite::DevicePtr;
using QorFrameworkWrite::OperationPtr;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* ManageSpares = "OPERATION_WRITE_MANAGE_SPARE_DRIVE";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* RebuildMode = "ATTR_NAME_SPARE_REBUILD_MODE";
constexpr int AutoReplaceWithSeveralArrays = 53;
constexpr int NotASpareOfTheArray = 910;

void reenumerateController(const QorHardDrive& drive)
{
    Adapter* adapter = drive.getAdapter();
    if (adapter != nullptr && adapter->getFrameworkDevice())
        adapter->getFrameworkDevice()->Reenumerate(Core::Device::ReenumeratePredicate());
}

std::string uniqueIdOf(const HardDrive* spare)
{
    if (spare == nullptr || !spare->isInstanceOf("QorHardDrive"))
        return std::string();
    return static_cast<const QorHardDrive*>(spare)->getUniqueId();
}

// The rebuild-mode argument for a requested spare type, and the mode text
// of the array it keeps the present spares for.
struct RebuildModeChoice {
    std::string argument;
    const char* modeText;
};

RebuildModeChoice rebuildModeFor(EnumSpareType type, const DevicePtr& arrayDevice)
{
    if (type == SPARE_DEDICATED)
        return {"ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED", "Dedicated"};
    if (type == SPARE_AUTO_REPLACE)
        return {"ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING", "Auto Replace"};
    RebuildModeChoice present{std::string(), "none"};
    GetValueForAttribute(arrayDevice, RebuildMode, present.argument);
    return present;
}

// Makes the drive a spare of one array; false ends the whole request.
bool addToArray(QorHardDrive& drive, QorArray& array, EnumSpareType type, Ret& ret)
{
    const DevicePtr& device = array.getFrameworkDevice();
    Ret step(0);
    OperationPtr operation = QorFrameworkWrite::take(device, ManageSpares, step);
    if (!operation) {
        ret = step;
        return false;
    }
    const RebuildModeChoice mode = rebuildModeFor(type, device);
    QorFrameworkWrite::set(*operation, RebuildMode, mode.argument);
    // The present spares stay only when the mode stays; an array with a
    // failed drive lists none of them.
    const bool keepsMode = strcasecmp(array.spareRebuildMode.c_str(), mode.modeText) == 0 || type == SPARE_NONE;
    if (keepsMode && strcasecmp(array.status.c_str(), "Has Failed Physical Drive") != 0) {
        for (HardDrive* spare : array.spareHardDrives)
            QorFrameworkWrite::set(*operation, UniqueId, uniqueIdOf(spare));
    }
    QorFrameworkWrite::set(*operation, UniqueId, drive.getUniqueId());
    QorFrameworkWrite::perform(device, operation, step);
    if (step.ReturnCode != 0) {
        ret = step;
        return true;
    }
    drive.addAssignedArray(&array);
    array.spareHardDrives.push_back(&drive);
    reenumerateController(drive);
    return true;
}

bool isAssigned(const QorHardDrive& drive, unsigned long arrayID)
{
    for (Array* array : drive.getAssignedArrays()) {
        if (array->getAddr().getArrayID() == arrayID)
            return true;
    }
    return false;
}

// Gives the array the spare set it has without this drive; `spares`
// appends the set's unique ids to the operation.
template <class Spares>
void withoutDrive(QorArray& array, Ret& ret, Spares&& spares)
{
    const DevicePtr& device = array.getFrameworkDevice();
    if (!device)
        return;
    Ret step(0);
    OperationPtr operation = QorFrameworkWrite::take(device, ManageSpares, step);
    if (operation) {
        spares(*operation);
        QorFrameworkWrite::perform(device, operation, step);
    }
    if (step.ReturnCode != 0)
        ret = step;
}

} // namespace

Ret createAssigned(QorHardDrive& drive, const AddrCollection& arrays, EnumSpareType type)
{
    Ret ret(0);
    const unsigned long count = arrays.getAddrCount();
    if (count > 1 && type == SPARE_AUTO_REPLACE)
        return QorOperationChecks::badParameter(
            SourceFile, __LINE__,
            "Hotspare can protect multiple arrays only if all the arrays spare rebuild mode is of type "
            "Dedicated.",
            AutoReplaceWithSeveralArrays);
    for (unsigned long i = 0; i < count; ++i) {
        RaidObject* object = drive.getAdapter() != nullptr ? drive.getAdapter()->getChild(arrays.getAddr(i), true)
                                                           : nullptr;
        QorArray* array = object != nullptr && object->isInstanceOf("QorArray") ? static_cast<QorArray*>(object)
                                                                                : nullptr;
        if (array != nullptr && isAssigned(drive, array->getAddr().getArrayID()))
            continue;
        if (array == nullptr || !array->getFrameworkDevice())
            return QorOperationChecks::badParameter(SourceFile, __LINE__, "Not a valid array object passed as input",
                                                    static_cast<int>(count));
        if (!addToArray(drive, *array, type, ret))
            return ret;
    }
    return ret;
}

Ret deleteAssigned(QorHardDrive& drive, const AddrCollection& arrays)
{
    if (drive.getAssignedArrays().empty())
        return QorOperationChecks::badParameter(SourceFile, __LINE__, "A hard drive is not spare for any of the array",
                                                0);
    Ret ret(0);
    for (unsigned long i = 0; i < arrays.getAddrCount(); ++i) {
        const unsigned long arrayID = arrays.getAddr(i).getArrayID();
        bool found = false;
        // A copy: the list is not changed here, yet the walk must not
        // depend on it.
        const std::vector<Array*> assigned = drive.getAssignedArrays();
        for (Array* entry : assigned) {
            reenumerateController(drive);
            if (entry->getAddr().getArrayID() != arrayID)
                continue;
            found = true;
            if (!entry->isInstanceOf("QorArray"))
                continue;
            QorArray& array = *static_cast<QorArray*>(entry);
            withoutDrive(array, ret, [&](Core::DeviceOperation& operation) {
                const DevicePtr& device = array.getFrameworkDevice();
                if (!device->hasAssociation("ASSOCIATION_SPARE_DRIVE"))
                    return;
                Common::shared_ptr<Core::DeviceAssociation> spares = device->getAssociation("ASSOCIATION_SPARE_DRIVE");
                for (auto it = spares->beginDevice(); it != spares->endDevice(); ++it) {
                    std::string id;
                    if (GetValueForAttribute(*it, UniqueId, id) && id != drive.getUniqueId())
                        QorFrameworkWrite::set(operation, UniqueId, id);
                }
            });
        }
        if (!found) {
            ret = Ret(-5);
            ret.APIReturnCode = NotASpareOfTheArray;
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                           "the array doesn't have the drive as a spare to perform this operation", NotASpareOfTheArray);
        }
    }
    return ret;
}

Ret deleteFirst(QorHardDrive& drive)
{
    if (drive.getAssignedArrays().empty())
        return QorOperationChecks::badParameter(SourceFile, __LINE__, "A hard drive is not spare for any of the array",
                                                0);
    Ret ret(0);
    Array* first = drive.getAssignedArrays().front();
    if (!first->isInstanceOf("QorArray"))
        return ret;
    QorArray& array = *static_cast<QorArray*>(first);
    withoutDrive(array, ret, [&](Core::DeviceOperation& operation) {
        for (HardDrive* spare : array.spareHardDrives) {
            const std::string id = uniqueIdOf(spare);
            if (id != drive.getUniqueId())
                QorFrameworkWrite::set(operation, UniqueId, id);
        }
    });
    return ret;
}

} // namespace QorFrameworkSpares
