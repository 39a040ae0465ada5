// The back end's start-up hands the configuration module the creators of
// the encryption operations built above it: once started, a front end can
// enable each on controllers by its name, and gets the operation's class.
#include "RaidModel/Implementation/Qor/system/framework/QorConfigModuleCreators.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include "core/devicemodel/Device.h"
#include "core/devicemodel/ModRoot.h"
#include "operations/encryption/keys/WriteClearEncryptionModeServer.h"
#include "operations/encryption/volumes/WriteSetEncryptionCryptoErase.h"
#include "operations/encryption/volumes/WriteSetEncryptionDriveOptions.h"
#include "operations/encryption/logins/WriteSetEncryptionBootPassword.h"
#include "operations/encryption/logins/WriteSetEncryptionEnableBootPassword.h"
#include "operations/encryption/controller/WriteSetEncryptionFirmwareLock.h"
#include "operations/encryption/keys/WriteSetEncryptionLocalKEKCache.h"
#include "operations/encryption/logins/WriteSetEncryptionLogin.h"
#include "operations/encryption/keys/WriteSetEncryptionMode.h"
#include "operations/encryption/logins/WriteSetEncryptionPasswords.h"
#include "operations/encryption/logins/WriteSetEncryptionRecoverPassword.h"
#include "operations/encryption/logins/WriteSetEncryptionManageUser.h"
#include "operations/encryption/keys/WriteSetEncryptionModeEnable.h"
#include "operations/encryption/keys/WriteSetEncryptionModeKeyName.h"
#include "operations/encryption/keys/WriteSetEncryptionModeMixedVols.h"
#include "operations/encryption/keys/WriteSetEncryptionModeKeyManager.h"
#include "operations/encryption/keys/WriteSetEncryptionModeServer.h"
#include "operations/encryption/volumes/WriteSetEncryptionRekey.h"
#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"
#include "operations/encryption/logins/WriteSetEncryptionRemoveBootPassword.h"
#include "operations/encryption/logins/WriteSetEncryptionResetRoles.h"
#include "operations/encryption/controller/WriteSetEncryptionReturnToFactory.h"
#include "operations/encryption/keys/WriteSetEncryptionSetServerName.h"
#include "operations/encryption/volumes/WriteSetEncryptionDisableOnUnit.h"
#include "operations/encryption/volumes/WriteSetEncryptionEncode.h"
#include "operations/encryption/volumes/WriteSetEncryptionUnlockVolumes.h"
#include "operations/encryption/volumes/WriteSetEncryptionVolatileKey.h"
#include "operations/encryption/keys/WriteSetEncryptionKEK.h"
#include "operations/encryption/logins/WriteSetEncryptionLogout.h"
#include "operations/encryption/keys/WriteSetEncryptionRescanKeys.h"
#include "operations/encryption/logins/WriteSetEncryptionRecoveryParams.h"
#include "operations/encryption/keys/WriteSetEncryptionForeignLocalKeyImport.h"
#include "operations/encryption/logins/WriteSetEncryptionControllerPasswordSkip.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace {

// Pairs the name a front end uses with a test for the class behind it. Checking both catches a
// name that is registered for the wrong operation.
struct Expected {
    const char* name;
    std::function<bool(Core::DeviceOperation*)> isItsClass;
};

// Gives each class a plain function that fits the table's predicate. The cast also accepts classes
// derived from Op, and a null pointer gives false.
template <class Op>
bool is(Core::DeviceOperation* operation)
{
    return dynamic_cast<Op*>(operation) != nullptr;
}

// The operations a controller must offer. Two tests read this table: one compares its names with
// the creators handed in, the other enables each entry and looks for it on controllers. A new
// creator needs an entry here or in one of the tables below, otherwise the comparison of names
// fails.
const Expected EncryptionOperations[] = {
    {"OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK", is<Operations::WriteSetEncryptionFirmwareLock>},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE", is<Operations::WriteSetEncryptionModeEnable>},
    {"OPERATION_WRITE_SET_ENCRYPTION_SERVER_NAME", is<Operations::WriteSetEncryptionSetServerName>},
    {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE", is<Operations::WriteSetEncryptionEnableBootPassword>},
    {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", is<Operations::WriteSetEncryptionRemoveBootPassword>},
    {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES", is<Operations::WriteSetEncryptionUnlockVolumes>},
    {"OPERATION_WRITE_SET_ENCRYPTION_MANAGE_USER", is<Operations::WriteSetEncryptionManageUser>},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESET_ROLES", is<Operations::WriteSetEncryptionResetRoles>},
    {"OPERATION_WRITE_SET_ENCRYPTION_REKEY", is<Operations::WriteSetEncryptionRekey>},
    {"OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP", is<Operations::WriteSetEncryptionOneButtonSetup>},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE", is<Operations::WriteSetEncryptionMode>},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS", is<Operations::WriteSetEncryptionModeMixedVols>},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", is<Operations::WriteSetEncryptionModeKeyName>},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", is<Operations::WriteSetEncryptionLocalKEKCache>},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOGIN", is<Operations::WriteSetEncryptionLogin>},
    {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", is<Operations::WriteSetEncryptionPasswords>},
    {"OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD", is<Operations::WriteSetEncryptionRecoverPassword>},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", is<Operations::WriteSetEncryptionModeKeyManager>},
    {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", is<Operations::WriteSetEncryptionBootPassword>},
    {"OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", is<Operations::WriteSetEncryptionReturnToFactory>},
    {"OPERATION_WRITE_SET_ENCRYPTION_KEK", is<Operations::WriteSetEncryptionKEK>},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", is<Operations::WriteSetEncryptionLogout>},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS", is<Operations::WriteSetEncryptionRescanKeys>},
    {"OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS", is<Operations::WriteSetEncryptionRecoveryParams>},
    {"OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", is<Operations::WriteSetEncryptionForeignLocalKeyImport>},
    {"OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP", is<Operations::WriteSetEncryptionControllerPasswordSkip>},
};

// The operations on units, offered on arrays, logical drives and physical
// drives.
const Expected UnitOperations[] = {
    {"OPERATION_WRITE_SET_ENCRYPTION_ENCODE", is<Operations::WriteSetEncryptionEncode>},
    {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT", is<Operations::WriteSetEncryptionDisableOnUnit>},
    // Also on controllers.
    {"OPERATION_WRITE_SET_ENCRYPTION_REKEY", is<Operations::WriteSetEncryptionRekey>},
    {"OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", is<Operations::WriteSetEncryptionDriveOptions>},
};

// Offered on logical drives alone.
const Expected LogicalDriveOperations[] = {
    {"OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE", is<Operations::WriteSetEncryptionCryptoErase>},
};

// Offered on logical and physical drives.
const Expected DriveOperations[] = {
    {"OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", is<Operations::WriteSetEncryptionVolatileKey>},
};

// Set up across controllers from the storage root.
const Expected RootOperations[] = {
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_SERVER", is<Operations::WriteSetEncryptionModeServer>},
    {"OPERATION_WRITE_CLEAR_ENCRYPTION_MODE_SERVER", is<Operations::WriteClearEncryptionModeServer>},
};

// Returns 0 when the type lists the operation exactly once under its name and with its class, and
// 1 otherwise. Being absent, being listed twice and having the wrong class all count as the same
// failure. The tests add these results up, so 0 in total means that everything was found.
template <class Type>
int offeredOnce(const Expected& e)
{
    int found = 0;
    // The list is a static member of the type, so no device object is needed to see what is
    // offered. It has to be read after the operation was registered for that type.
    for (const auto& operation : Type::sm_operations)
        if (operation->name() == e.name && e.isItsClass(operation.get()))
            ++found;
    return found == 1 ? 0 : 1;
}

// Compares the names of the creators with the names in all five tables, in both directions: a
// creator without an entry fails the test just as an entry without a creator does.
TEST(QorConfigModuleCreators, HandsInOneCreatorPerEncryptionOperation)
{
    std::set<std::string> names;
    for (const auto& creator : configModuleCreators()) {
        // An empty creator must end the test here, because the next line calls through it.
        ASSERT_TRUE(creator);
        // A creator is asked for its name by way of an operation it makes, so this also shows that
        // each one can build its operation.
        names.insert(creator->createOperationPtr()->name());
    }
    // The tables overlap, as the rekey operation is offered on controllers and on units. A set
    // keeps such a name once, which is also how it appears among the collected names.
    std::set<std::string> expected;
    for (const Expected& e : EncryptionOperations)
        expected.insert(e.name);
    for (const Expected& e : UnitOperations)
        expected.insert(e.name);
    for (const Expected& e : RootOperations)
        expected.insert(e.name);
    for (const Expected& e : LogicalDriveOperations)
        expected.insert(e.name);
    for (const Expected& e : DriveOperations)
        expected.insert(e.name);
    EXPECT_EQ(names, expected);
}

// The child counts the entries that fail and exits with that number, so exit code 0 means all were
// found. The table is short enough for the count to stay well below 256, where an exit status
// would wrap round to 0.
TEST(QorConfigModuleCreators, TheStartedModuleOffersThemOnControllers)
{
    // Enabling lasts for the process and makes every later re-enumeration
    // apply the filters: it is done in a child.
    EXPECT_EXIT(
        {
            QorSystem::RegisterOperations();
            int missing = 0;
            for (const Expected& e : EncryptionOperations) {
                // Registering makes the operation available on this type alone, so it comes before
                // the search and is repeated for each name.
                Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", e.name);
                int found = 0;
                for (const auto& operation : Schema::ArrayController::sm_operations)
                    if (operation->name() == e.name && e.isItsClass(operation.get()))
                        ++found;
                // Zero means the operation is absent or has another class, and two or more means
                // it was added repeatedly. Either way it counts as one failure.
                if (found != 1)
                    ++missing;
            }
            std::exit(missing);
        },
        ::testing::ExitedWithCode(0), "");
}

// Each unit operation must appear on arrays, logical drives and physical drives alike. An
// operation adds one failure for each type that lacks it, so the four entries can give at most 12.
TEST(QorConfigModuleCreators, TheUnitOperationsAreOfferedOnTheirThreeTypes)
{
    // The block has to end in std::exit, since EXPECT_EXIT fails when the statement simply
    // returns. The parent process registers nothing itself, so each of these tests starts from the
    // same state and their order does not matter.
    EXPECT_EXIT(
        {
            QorSystem::RegisterOperations();
            int missing = 0;
            for (const Expected& e : UnitOperations) {
                // The operation is enabled on all three types before any of them is counted, so
                // the sum below looks at the final state of every list.
                for (const char* type : {"ATTR_VALUE_TYPE_ARRAY", "ATTR_VALUE_TYPE_LOGICAL_DRIVE",
                                         "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"})
                    Core::Device::RegisterOperation(type, e.name);
                missing += offeredOnce<Schema::Array>(e) + offeredOnce<Schema::LogicalDrive>(e) +
                           offeredOnce<Schema::PhysicalDrive>(e);
            }
            std::exit(missing);
        },
        ::testing::ExitedWithCode(0), "");
}

// Crypto erase is enabled on logical drives and looked for there. What other types offer is not
// examined.
TEST(QorConfigModuleCreators, TheLogicalDriveOperationsAreOfferedOnLogicalDrives)
{
    EXPECT_EXIT(
        {
            QorSystem::RegisterOperations();
            int missing = 0;
            for (const Expected& e : LogicalDriveOperations) {
                // The type is named twice in different forms, as a string for the registration and
                // as a schema class for the lookup. The two must stand for the same type, or the
                // search reads a list that was not changed.
                Core::Device::RegisterOperation("ATTR_VALUE_TYPE_LOGICAL_DRIVE", e.name);
                missing += offeredOnce<Schema::LogicalDrive>(e);
            }
            std::exit(missing);
        },
        ::testing::ExitedWithCode(0), "");
}

// Covers the operations shared by logical and physical drives but not by arrays, which is why they
// have a table apart from the unit operations.
TEST(QorConfigModuleCreators, TheDriveOperationsAreOfferedOnBothDriveTypes)
{
    EXPECT_EXIT(
        {
            QorSystem::RegisterOperations();
            int missing = 0;
            for (const Expected& e : DriveOperations) {
                Core::Device::RegisterOperation("ATTR_VALUE_TYPE_LOGICAL_DRIVE", e.name);
                Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", e.name);
                // One operation can add 0, 1 or 2 here, depending on how many of the two drive
                // types fail to list it exactly once.
                missing += offeredOnce<Schema::LogicalDrive>(e) + offeredOnce<Schema::PhysicalDrive>(e);
            }
            std::exit(missing);
        },
        ::testing::ExitedWithCode(0), "");
}

// The server operations belong to the root of the device tree and not to a single controller, so
// they are registered for the root type and looked up in the list of Schema::ModRoot.
TEST(QorConfigModuleCreators, TheRootOperationsAreOfferedOnTheRoot)
{
    // RegisterOperations runs first inside the child, as it hands over the creators that the
    // registrations by name depend on.
    EXPECT_EXIT(
        {
            QorSystem::RegisterOperations();
            int missing = 0;
            for (const Expected& e : RootOperations) {
                Core::Device::RegisterOperation("ATTR_VALUE_TYPE_MOD_ROOT", e.name);
                missing += offeredOnce<Schema::ModRoot>(e);
            }
            std::exit(missing);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
