#include "operations/encryption/volumes/WriteSetEncryptionDriveOptions.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceType.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"

#include <vector>

namespace Operations {

namespace {

using Core::isType;
using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* PhysicalDriveType = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr const char* VolatileKey = "ATTR_NAME_VOLATILE_KEY";
constexpr const char* VolatileKeyTrue = "ATTR_VALUE_VOLATILE_KEY_TRUE";
constexpr const char* VolatileKeyFalse = "ATTR_VALUE_VOLATILE_KEY_FALSE";
constexpr const char* KeyAction = "ATTR_NAME_VOLATILE_KEY_ACTION";
constexpr const char* KeyActionBackup = "ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP";
constexpr const char* LogicalDriveVolatile = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE";
constexpr const char* LogicalDriveVolatileTrue = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE";

// The drive-features request of a logical drive: switch (feature 0) or
// switch on with a key backup (feature 1), and the option.
struct DriveFeature {
    unsigned short feature;
    unsigned short option;
};
constexpr DriveFeature KeysOnWithBackup = {1, 3};
constexpr DriveFeature KeysOn = {0, 1};
constexpr DriveFeature KeysOff = {0, 0};

// The request "ATTR_NAME_VOLATILE_KEY" asks for on a logical drive; a
// missing or unknown value makes `result` "ATTR_VALUE_STATUS_ARGUMENT_INVALID".
bool logicalDriveFeature(const Core::DeviceOperation& operation, DriveFeature& chosen, Core::OperationReturn& result)
{
    const std::string value = operation.getArgValue(VolatileKey);
    if (operation.hasArgument(VolatileKey) && value == VolatileKeyTrue)
        chosen = operation.hasArgumentAndIs(KeyAction, KeyActionBackup) ? KeysOnWithBackup : KeysOn;
    else if (operation.hasArgument(VolatileKey) && value == VolatileKeyFalse)
        chosen = KeysOff;
    else {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, VolatileKey, result);
        return false;
    }
    return true;
}

// The filter asked again, then the controller's live login; null (with
// `result` failed) when either refuses.
Schema::ArrayController* controllerToSend(const DevicePtr& device, Core::OperationReturn& result)
{
    if (EncryptionVisit::refusedInVisit(WriteSetEncryptionDriveOptions::availability(device), result))
        return nullptr;
    auto* controller = dynamic_cast<Schema::ArrayController*>(storageSystemFinder(device).get());
    if (controller == nullptr || !Encryption(*controller).CheckTimeoutNotExpired()) {
        EncryptionVisit::failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT");
        return nullptr;
    }
    return controller;
}

} // namespace

std::string WriteSetEncryptionDriveOptions::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS;
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionDriveOptions::getCapabilityPtr(DevicePtr device)
{
    CapabilityPtr root(new Core::Capability());
    if (!device)
        return root;
    const DevicePtr controller = storageSystemFinder(device);
    const bool logicalDrive = isType(*device, LogicalDriveType);
    const bool physicalDrive = isType(*device, PhysicalDriveType);
    const bool current =
        logicalDrive ? device->hasAttributeAndIs(LogicalDriveVolatile, LogicalDriveVolatileTrue)
                     : physicalDrive && device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE",
                                                                  "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE");

    CapabilityPtr keys = PolicyCapability::closedStringClass(VolatileKey);
    CapabilityPtr keysOn(new CapabilityInstance(VolatileKeyTrue, false, current));
    // A backup is offered with switching the keys on where a key manager
    // holds the keys.
    if (controller && controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                                    "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE")) {
        CapabilityPtr backup = PolicyCapability::closedStringClass(KeyAction);
        PolicyCapability::addInstance(*backup, KeyActionBackup, true, true);
        keysOn->Subscribe(backup);
    }
    keys->Subscribe(keysOn);
    PolicyCapability::addInstance(*keys, VolatileKeyFalse, true, logicalDrive && !current);

    if (!logicalDrive && !physicalDrive) {
        CapabilityPtr ids(new CapabilityClass(UniqueId, "ATTR_VALUE_INSTANCE_TYPE_DEVICE", "ATTR_VALUE_CARDINALITY_MULTIPLE",
                                              "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
        for (const DevicePtr& drive : logicalDriveFinder(device)) {
            Core::FilterReturn own;
            CheckLogicalDrive(drive, own);
            if (own)
                PolicyCapability::addInstance(*ids, drive->getValueFor(UniqueId).c_str(), false,
                                              drive->hasAttributeAndIs(LogicalDriveVolatile, LogicalDriveVolatileTrue));
        }
        root->Subscribe(ids);
    }
    root->Subscribe(keys);
    return root;
}

Core::OperationReturn WriteSetEncryptionDriveOptions::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    Schema::ArrayController* controller = controllerToSend(drive.getDevicePtr(), result);
    DriveFeature chosen{};
    if (controller == nullptr || !logicalDriveFeature(*this, chosen, result))
        return result;
    Encryption(*controller).SetDriveOptions(drive.logicalDriveNumber(), chosen.feature, chosen.option,
                                            Encryption::LOGICAL_DRIVE, result);
    return result;
}

Core::OperationReturn WriteSetEncryptionDriveOptions::visit(Schema::Array& array)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    Schema::ArrayController* controller = controllerToSend(array.getDevicePtr(), result);
    DriveFeature chosen{};
    if (controller == nullptr || !logicalDriveFeature(*this, chosen, result))
        return result;
    // Every id is resolved before the first request: only a logical drive
    // is addressed by its drive number (any other device carrying the id
    // would read as logical drive 0), and one whose keys cannot be changed
    // now stops the whole visit.
    std::vector<unsigned int> numbers;
    bool refused = false;
    ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
        Core::DeviceFinder finder(controller->getDevicePtr());
        finder.AddAttribute(Core::Attribute(UniqueId, id));
        const DevicePtr found = finder.find(Core::DeviceFinder::DOWN);
        if (!found || !isType(*found, LogicalDriveType) || !found->hasAttribute(DriveNumber))
            return true;
        Core::FilterReturn own;
        CheckLogicalDrive(found, own);
        if (!own) {
            DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
            refused = true;
            return false;
        }
        numbers.push_back(Common::toDWord(found->getValueFor(DriveNumber)));
        return true;
    });
    if (refused)
        return result;
    if (numbers.empty()) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
        return result;
    }
    Encryption encryption(*controller);
    for (unsigned int number : numbers) {
        encryption.SetDriveOptions(number, chosen.feature, chosen.option, Encryption::LOGICAL_DRIVE, result);
        if (!result)
            break;
    }
    return result;
}

Core::OperationReturn WriteSetEncryptionDriveOptions::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    Schema::ArrayController* controller = controllerToSend(drive.getDevicePtr(), result);
    if (controller == nullptr)
        return result;
    // Without the argument there is nothing to switch: refused as on a
    // logical drive, nothing sent.
    if (!hasArgument(VolatileKey)) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, VolatileKey, result);
        return result;
    }
    const unsigned short option = hasArgumentAndIs(VolatileKey, VolatileKeyTrue) ? KeysOn.option : KeysOff.option;
    Encryption(*controller).SetDriveOptions(drive.physicalDriveNumber(), 0, option, Encryption::PHYSICAL_DRIVE, result);
    return result;
}

} // namespace Operations
