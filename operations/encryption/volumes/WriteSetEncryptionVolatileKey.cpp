#include "operations/encryption/volumes/WriteSetEncryptionVolatileKey.h"

#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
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

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* Action = "ATTR_NAME_VOLATILE_KEY_ACTION";
constexpr const char* Backup = "ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP";
constexpr const char* Restore = "ATTR_VALUE_VOLATILE_KEY_ACTION_RESTORE";
constexpr const char* Remove = "ATTR_VALUE_VOLATILE_KEY_ACTION_REMOVE";
constexpr const char* VolatileKey = "ATTR_NAME_VOLATILE_KEY";
constexpr unsigned short ActionSelector = 1;
constexpr unsigned short OptionSelector = 0;

// An action with its code in the drive-features request.
struct KeyAction {
    const char* value;
    unsigned short code;
    bool isDefault;
};

// The actions a logical drive's backup state allows, in the capability's
// order: a drive backed up may be removed from the key server, and, while
// it waits for its key, restored from it; any other is backed up.
std::vector<KeyAction> offeredActions(const Core::Device& drive)
{
    if (!drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP",
                                 "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE"))
        return {{Backup, 0, true}};
    std::vector<KeyAction> actions;
    if (drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE"))
        actions.push_back({Restore, 1, true});
    actions.push_back({Remove, 2, false});
    return actions;
}

// The controller's live login; null (with `result` failed) without one.
Schema::ArrayController* liveController(const DevicePtr& device, Core::OperationReturn& result)
{
    auto* controller = dynamic_cast<Schema::ArrayController*>(storageSystemFinder(device).get());
    if (controller == nullptr || !Encryption(*controller).CheckTimeoutNotExpired()) {
        EncryptionVisit::failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT");
        return nullptr;
    }
    return controller;
}

} // namespace

std::string WriteSetEncryptionVolatileKey::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION;
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionVolatileKey::getCapabilityPtr(DevicePtr device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> actions = PolicyCapability::closedStringClass(Action);
    if (device)
        for (const KeyAction& action : offeredActions(*device))
            PolicyCapability::addInstance(*actions, action.value, action.isDefault, false);
    root->Subscribe(actions);
    return root;
}

Core::OperationReturn WriteSetEncryptionVolatileKey::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    const DevicePtr self = drive.getDevicePtr();
    Schema::ArrayController* controller = liveController(self, result);
    if (controller == nullptr)
        return result;
    if (!drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                 "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE") ||
        !hasArgument(Action))
        return result;
    const std::string value = getArgValue(Action);
    const KeyAction* chosen = nullptr;
    const std::vector<KeyAction> offered = offeredActions(drive);
    for (const KeyAction& action : offered)
        if (value == action.value)
            chosen = &action;
    // One of the three texts that the drive's backup state does not allow
    // (a second backup, a restore of a drive that has its key) is refused
    // as an unknown one is.
    if (chosen == nullptr) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Action, result);
        return result;
    }
    if (EncryptionVisit::refusedInVisit(availability(self), result))
        return result;
    Encryption(*controller).SetDriveOptions(drive.logicalDriveNumber(), ActionSelector, chosen->code,
                                            Encryption::LOGICAL_DRIVE, result);
    return result;
}

Core::OperationReturn WriteSetEncryptionVolatileKey::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    const DevicePtr self = drive.getDevicePtr();
    Schema::ArrayController* controller = liveController(self, result);
    if (controller == nullptr || !hasArgument(VolatileKey))
        return result;
    if (EncryptionVisit::refusedInVisit(availability(self), result))
        return result;
    const unsigned short value = hasArgumentAndIs(VolatileKey, "ATTR_VALUE_VOLATILE_KEY_TRUE") ? 1 : 0;
    Encryption(*controller).SetDriveOptions(drive.physicalDriveNumber(), OptionSelector, value,
                                            Encryption::PHYSICAL_DRIVE, result);
    return result;
}

} // namespace Operations
