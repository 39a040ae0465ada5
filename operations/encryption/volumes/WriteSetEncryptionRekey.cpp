#include "operations/encryption/volumes/WriteSetEncryptionRekey.h"

#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionRoleVocabulary.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/encryption/Encryption.h"
#include "core/filters/FilterRefusal.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::EncryptionRoles;

using DevicePtr = Common::shared_ptr<Core::Device>;
using EncryptionVisit::failWith;

// The controller holding a device's keys: the device itself or the one
// above it.
DevicePtr controllerOf(const DevicePtr& device)
{
    if (device && device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"))
        return device;
    return arrayControllerFinder(device);
}

// An encrypted logical drive whose keys the controller keeps (they are not
// volatile).
bool persistentlyEncrypted(const Core::Device& drive)
{
    return drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON") &&
           drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                   "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE");
}

} // namespace

std::string WriteSetEncryptionRekey::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_REKEY;
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRekey::getCapabilityPtr(DevicePtr device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const DevicePtr controller = controllerOf(device);
    if (!controller)
        return root;
    Encryption encryption(controller);
    if (!encryption.bound())
        return root;
    if (encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired())
        return root;
    if (controller->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET,
                                      "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE") &&
        encryption.CanDo(Encryption::CAN_SET_REKEY, Encryption::USER)) {
        Common::shared_ptr<Core::Capability> role = PolicyCapability::closedStringClass(Args::ATTR_NAME_ENCRYPTION_MYROLE);
        PolicyCapability::addInstance(*role, Args::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO, true, false);
        PolicyCapability::addInstance(*role, Args::ATTR_VALUE_ENCRYPTION_MYROLE_USER, false, false);
        root->Subscribe(role);
    }
    root->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_ENCRYPTION_PASSWORD, "16", "8"));
    return root;
}

void WriteSetEncryptionRekey::HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result)
{
    const bool passwordGiven = hasArgument(Args::ATTR_NAME_ENCRYPTION_PASSWORD);
    if (!passwordGiven) {
        if (!encryption.IsLoggedIn())
            failWith(result, Args::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN);
        else if (encryption.LoginHasTimedOut())
            failWith(result, Args::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT);
        return;
    }
    // The password leaves the argument list at once, its text overwritten;
    // the one copy for the login is wiped after it.
    std::string password = getArgValue(Args::ATTR_NAME_ENCRYPTION_PASSWORD);
    WipeArgument(Args::ATTR_NAME_ENCRYPTION_PASSWORD);
    const Encryption::eRole role =
        hasArgumentAndIs(Args::ATTR_NAME_ENCRYPTION_MYROLE, Args::ATTR_VALUE_ENCRYPTION_MYROLE_USER)
            ? Encryption::USER
            : Encryption::CRYPTO_OFFICER;
    if (encryption.ExceededLoginAttempts(role))
        failWith(result, Args::ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED);
    else if (encryption.Login(role, password))
        loggedInHere = true;
    else
        failWith(result, Args::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
    wipeSecret(password);
}

template <class Keys>
Core::OperationReturn WriteSetEncryptionRekey::rekey(const DevicePtr& device, Keys keys)
{
    Core::OperationReturn result;
    if (refusedByFilter(availability(device), result)) {
        WipeArgument(Args::ATTR_NAME_ENCRYPTION_PASSWORD);
        return result;
    }
    Encryption encryption(controllerOf(device));
    if (!encryption.bound()) {
        WipeArgument(Args::ATTR_NAME_ENCRYPTION_PASSWORD);
        failWith(result, Args::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN);
        return result;
    }
    bool loggedInHere = false;
    HandleLogin(encryption, loggedInHere, result);
    if (result)
        keys(encryption, result);
    if (loggedInHere)
        encryption.Logout();
    return result;
}

Core::OperationReturn WriteSetEncryptionRekey::visit(Schema::ArrayController& controller)
{
    return rekey(controller.getDevicePtr(),
                 [](Encryption& encryption, Core::OperationReturn& result) { encryption.RekeyAllKEKs(result); });
}

Core::OperationReturn WriteSetEncryptionRekey::visit(Schema::LogicalDrive& drive)
{
    const unsigned short number = drive.logicalDriveNumber();
    return rekey(drive.getDevicePtr(), [number](Encryption& encryption, Core::OperationReturn& result) {
        encryption.RekeyLogicalUnitDEK(number, result);
    });
}

Core::OperationReturn WriteSetEncryptionRekey::visit(Schema::PhysicalDrive& drive)
{
    const unsigned short number = drive.physicalDriveNumber();
    return rekey(drive.getDevicePtr(), [number](Encryption& encryption, Core::OperationReturn& result) {
        encryption.RekeyPhysicalUnitDEK(number, result);
    });
}

Core::OperationReturn WriteSetEncryptionRekey::visit(Schema::Array& array)
{
    const DevicePtr device = array.getDevicePtr();
    return rekey(device, [&device](Encryption& encryption, Core::OperationReturn& result) {
        // After a failed command the later drives get none: the return
        // keeps the first failure.
        for (const DevicePtr& found : logicalDriveFinder(device)) {
            const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(found.get());
            if (drive != nullptr && persistentlyEncrypted(*drive))
                encryption.RekeyLogicalUnitDEK(drive->logicalDriveNumber(), result);
        }
    });
}

} // namespace Operations
