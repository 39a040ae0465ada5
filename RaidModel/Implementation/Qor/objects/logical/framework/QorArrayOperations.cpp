// The plain framework operations of an array of a framework-family
// controller: identifying its data drives, deleting it, joining its free
// gaps, choosing its spares' rebuild mode and switching its SSD I/O bypass.
// Each acts on the controller through the framework; the array object keeps
// what construction read.
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilitySelection.h"
#include "RaidModel/Implementation/Qor/objects/physical/framework/QorDriveBlink.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkCall.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityFinder.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorArray";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";

Ret notThisFamily()
{
    Ret ret(0);
    ret.ReturnCode = -1;
    return ret;
}

// A spare of `spares` with the unique id `id` that already spares two or
// more arrays.
bool sharedSpare(const std::vector<HardDrive*>& spares, const std::string& id)
{
    for (HardDrive* spare : spares) {
        auto* drive = dynamic_cast<QorHardDrive*>(spare);
        if (drive != nullptr && drive->getAssignedArrays().size() >= 2 && drive->getUniqueId() == id)
            return true;
    }
    return false;
}

} // namespace

Ret QorArray::identifyDevice(bool on, unsigned int interval)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorArray::identifyDevice()");
    if (!isBrisnelController(controller))
        return notThisFamily();
    Ret ret(0);
    for (std::size_t i = 0; i < dataHardDrives.size(); ++i) {
        auto* drive = dynamic_cast<QorHardDrive*>(dataHardDrives[i]);
        if (drive == nullptr) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "One or more addresses are wrong",
                                            static_cast<int>(i));
            return ret;
        }
        if (!blinkHardDrive(*drive, on, interval, ret))
            return ret;
    }
    return ret;
}

Ret QorArray::deleteArray()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorArray::deleteArray()");
    if (!isBrisnelController(controller))
        return notThisFamily();
    Ret ret(0);
    performBrisnelOperationForReason(frameworkDevice, "OPERATION_WRITE_DELETE_ARRAY", {}, ret);
    return ret;
}

Ret QorArray::consolidateSpace()
{
    if (!isBrisnelController(controller))
        return notThisFamily();
    Ret ret(0);
    performBrisnelOperation(frameworkDevice, "OPERATION_WRITE_REMOVE_ARRAY_GAPS", {}, ret);
    return ret;
}

Ret QorArray::setSSDLintra(bool accelarationModeIN)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorArray::setSSDLintra(bool accelarationMode)");
    if (!isBrisnelController(controller))
        return notThisFamily();
    Ret ret(0);
    performBrisnelOperation(frameworkDevice, "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION",
                            {{"ATTR_NAME_ACCELERATION_MODE", accelarationModeIN
                                                                 ? "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH"
                                                                 : "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT"}},
                            ret);
    return ret;
}

Ret QorArray::setSpareType(EnumSpareType type)
{
    if (!isBrisnelController(controller))
        return notThisFamily();
    Ret ret(0);
    QorFrameworkWrite::OperationPtr operation =
        QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_MANAGE_SPARE_DRIVE", ret);
    if (!operation)
        return ret;
    const char* mode = type == SPARE_DEDICATED      ? "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED"
                       : type == SPARE_AUTO_REPLACE ? "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"
                                                    : nullptr;
    if (mode == nullptr) {
        fsaApiError(SourceFile, __LINE__, ret, "Invalid input for spare type ", static_cast<int>(type));
        return ret;
    }
    QorFrameworkWrite::set(*operation, "ATTR_NAME_SPARE_REBUILD_MODE", mode);
    if (spareHardDrives.empty()) {
        fsaApiError(SourceFile, __LINE__, ret, "no hotspare present to allow this command", 0);
        return ret;
    }
    Common::shared_ptr<Core::DeviceAssociation> spares;
    if (frameworkDevice->hasAssociation("ASSOCIATION_SPARE_DRIVE"))
        spares = frameworkDevice->getAssociation("ASSOCIATION_SPARE_DRIVE");
    if (spares) {
        for (auto it = spares->beginDevice(); it != spares->endDevice(); ++it) {
            std::string id;
            GetValueForAttribute(*it, UniqueId, id);
            // Auto replace leaves out the spares several arrays share.
            if (type == SPARE_AUTO_REPLACE && sharedSpare(spareHardDrives, id))
                continue;
            QorFrameworkWrite::set(*operation, UniqueId, id);
        }
    }
    QorFrameworkWrite::perform(frameworkDevice, operation, ret);
    return ret;
}

Ret QorArray::splitMirrorBackup(EnumSplitMirrorAction action)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorArray::splitMirrorBackup()");
    if (!isBrisnelController(controller))
        return notThisFamily();
    Ret ret(0);
    const int value = static_cast<int>(action);
    if (value < 0) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                        "Invalid parameter for the value of splitMirrorAction", value);
        return ret;
    }
    if (value > 0) {
        const char* text = value == 1   ? "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR"
                           : value == 2 ? "ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK"
                                        : "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP";
        performBrisnelOperation(frameworkDevice, "OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP",
                                {{"ATTR_NAME_SPLIT_MIRROR_ACTION", text}}, ret);
        return ret;
    }
    QorFrameworkWrite::OperationPtr operation =
        QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", ret);
    if (!operation)
        return ret;
    // The split takes the values its capability marks as the default.
    QorCapabilitySelection::CapabilityPtr root = QorCapabilitySelection::capabilityTree(operation, frameworkDevice);
    if (root) {
        for (auto node = root->beginChild(); node != root->endChild(); ++node) {
            if (!*node)
                continue;
            Core::CapabilityFinder finder(*node);
            finder.Add(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"));
            Core::CapabilityFinder::CapabilityList defaults;
            finder.find(defaults);
            for (const QorCapabilitySelection::CapabilityPtr& value : defaults)
                QorFrameworkWrite::set(*operation, UniqueId, value->getValueFor(UniqueId));
        }
    }
    QorFrameworkWrite::perform(frameworkDevice, operation, ret);
    return ret;
}
