// The role table and the rights it grants, and the commands that change
// passwords, role rights, the recovery data, the boot password, the
// firmware lock and the return to the factory state.
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionRequest.h"

#include <algorithm>
#include <cstring>

namespace {

namespace Layout = StructureLayouts::EncryptionLayout;
namespace Controller = Interface::StorageMod::ArrayController;
using EncryptionRequest::fillLogin;
using EncryptionRequest::send;
using EncryptionRequest::Staged;

constexpr unsigned int FallbackUserCount = 2;
constexpr uint32_t FactoryAction = 1;
constexpr uint32_t FirmwareLocked = 0;
constexpr uint32_t FirmwareUnlocked = 1;

constexpr const StructureLayout::Member& RoleCount = Layout::RoleAttributes::field("dwNumberOfROles");
constexpr const StructureLayout::Member& FirstRoleValue = Layout::RoleAttributes::field("bRoleValue0");
constexpr const StructureLayout::Member& FirstRoleName = Layout::RoleAttributes::field("bRoleType0");
constexpr const StructureLayout::Member& FirstRoleCapabilities =
    Layout::RoleAttributes::field("dwSupportedDetailField0");

struct CapabilityName {
    unsigned int bit;
    const char* attribute;
};

// The user-capability attribute of every capability bit.
constexpr CapabilityName CapabilityNames[] = {
    {Encryption::CAN_SET_TIME, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME},
    {Encryption::CAN_SET_IKEK, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_IKEK},
    {Encryption::CAN_SET_SERVER, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_SERVER},
    {Encryption::CAN_SET_PASSWORD, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_PASSWORD},
    {Encryption::CAN_SET_MODE, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_MODE},
    {Encryption::CAN_SET_LOCAL_KEK_CACHE, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_LOCAL_KEK_CACHE},
    {Encryption::CAN_SET_REKEY, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_REKEY},
    {Encryption::CAN_SET_FWLOCK, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_FWLOCK},
    {Encryption::CAN_SET_FACTORYMODE, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_FACTORYMODE},
    {Encryption::CAN_SET_LOCAL_KEY_PARAMS, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_LOCAL_KEY_PARAMS},
    {Encryption::CAN_VERIFY_PASSWORD, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_VERIFY_PASSWORD},
    {Encryption::CAN_SET_RECOVERY_PARAMS, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_RECOVERY_PARAMS},
    {Encryption::CAN_CHECK_RECOVERY_PARAMS, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_CHECK_RECOVERY_PARAMS},
    {Encryption::CAN_SET_CHANGE_REMOVE_BOOT_PASSWORD,
     Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_CHANGE_REMOVE_BOOT_PASSWORD},
    {Encryption::CAN_SUSPEND_RESUME_BOOT_PASSWORD,
     Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SUSPEND_RESUME_BOOT_PASSWORD},
    {Encryption::CAN_IMPORT_KEK, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_IMPORT_KEK},
    {Encryption::CAN_REMOVE_BOOT_PASSWORD, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_REMOVE_BOOT_PASSWORD},
    {Encryption::CAN_GET_PASSWORD_STATUS, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_GET_PASSWORD_STATUS},
    {Encryption::CAN_DELEGATE_SERVICE, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_DELEGATE_SERVICE},
    {Encryption::CAN_CHANGE_CRYPTO_PASSWORD, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_CHANGE_CRYPTO_PASSWORD},
    {Encryption::CAN_CHANGE_USER_PASSWORD, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_CHANGE_USER_PASSWORD},
    {Encryption::CAN_RESTORE_DEFAULTS, Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_RESTORE_DEFAULTS},
    {Encryption::CAN_SET_LOCAL_MASTER_KEY_NAME,
     Controller::ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_LOCAL_MASTER_KEY_NAME},
    {Encryption::CAN_SET_DRIVE_FEATURES, nullptr},
};

// Role table entry `index`'s member like `first`.
StructureLayout::Member roleEntry(const StructureLayout::Member& first, std::size_t index)
{
    StructureLayout::Member entry = first;
    entry.offset += Layout::RoleAttributes::EntryBytes * index;
    return entry;
}

using RoleTable = std::array<unsigned char, 512>;

uint32_t entryNumber(const RoleTable& table, const StructureLayout::Member& first, std::size_t index)
{
    const EncryptionFields fields(const_cast<unsigned char*>(table.data()), table.size());
    return fields.number(roleEntry(first, index));
}

// Entry `index` grants one of `capability`'s bits, its role value being
// `expectedRole` (any value when negative).
bool entryGrants(const RoleTable& table, std::size_t index, int expectedRole, unsigned int capability)
{
    if (expectedRole >= 0 && entryNumber(table, FirstRoleValue, index) != static_cast<uint32_t>(expectedRole))
        return false;
    return (capability & entryNumber(table, FirstRoleCapabilities, index)) != 0;
}

// A readable entry of the role table: below its count and among its ten.
bool readEntry(Encryption& encryption, unsigned int index, RoleTable& table)
{
    Core::OperationReturn own;
    table = encryption.GetRoles(own);
    if (!own || index >= Layout::RoleAttributes::Entries)
        return false;
    const EncryptionFields fields(table.data(), table.size());
    return index < fields.number(RoleCount);
}

} // namespace

const char* Encryption::CapabilityAttribute(unsigned int capability)
{
    for (const CapabilityName& name : CapabilityNames)
        if (name.bit == capability)
            return name.attribute;
    return nullptr;
}

std::array<unsigned char, 512> Encryption::GetRoles(Core::OperationReturn& result)
{
    RoleTable table{};
    if (!m_pController)
        return table;
    SenseEncryptionRoleAttributes sense;
    BMICDevice& transport = *m_pController;
    if (DeviceCommandReturn::executeCommand(sense, transport, result))
        std::memcpy(table.data(), sense.payload.bytes(), std::min(sense.payload.size(), table.size()));
    return table;
}

bool Encryption::CanDo(unsigned int capability, eRole role)
{
    if (capability == NO_CAPABILITY)
        return true;
    Core::OperationReturn own;
    const RoleTable table = GetRoles(own);
    if (!own || !m_pController)
        return false;
    if (role == CRYPTO_OFFICER)
        return entryGrants(table, 0, CRYPTO_OFFICER, capability);
    if (role == USER)
        return entryGrants(table, 1, USER, capability);
    return false;
}

bool Encryption::CanDo(unsigned int capability) { return loginCanDo(capability, false); }

bool Encryption::HeldLoginCanDo(unsigned int capability) { return loginCanDo(capability, true); }

bool Encryption::loginCanDo(unsigned int capability, bool expiredCounts)
{
    if (capability == NO_CAPABILITY)
        return true;
    Core::OperationReturn own;
    const RoleTable table = GetRoles(own);
    if (!own || !m_pController)
        return false;
    // A login whose idle time has run out is nobody's.
    if (!IsLoggedIn() || (!expiredCounts && !CheckTimeoutNotExpired()))
        return capability == CAN_SET_PASSWORD || entryGrants(table, 2, -1, capability);
    if (IsLoggedIn(CRYPTO_OFFICER) && entryNumber(table, FirstRoleValue, 0) == CRYPTO_OFFICER)
        return entryGrants(table, 0, CRYPTO_OFFICER, capability);
    if (IsLoggedIn(USER))
        return entryGrants(table, 1, USER, capability);
    return false;
}

unsigned int Encryption::GetUserCount()
{
    Core::OperationReturn own;
    RoleTable table = GetRoles(own);
    if (!own || !m_pController)
        return FallbackUserCount;
    return EncryptionFields(table.data(), table.size()).number(RoleCount);
}

const char* Encryption::GetUserRole(unsigned int index)
{
    static char roleName[16];
    std::memset(roleName, 0, sizeof roleName);
    RoleTable table;
    if (!m_pController || !readEntry(*this, index, table))
        return roleName;
    const EncryptionFields fields(table.data(), table.size());
    fields.copyOut(roleEntry(FirstRoleName, index), roleName, sizeof roleName - 1);
    return roleName;
}

int Encryption::GetUserID(unsigned int index)
{
    RoleTable table;
    if (!m_pController || !readEntry(*this, index, table))
        return -1;
    return static_cast<int>(entryNumber(table, FirstRoleValue, index));
}

unsigned int Encryption::GetUserCapability(unsigned int index)
{
    RoleTable table;
    if (!m_pController || !readEntry(*this, index, table))
        return 0;
    return entryNumber(table, FirstRoleCapabilities, index);
}

static constexpr const auto& PasswordRecoveryQuestion = Layout::PasswordRecovery::field("bQuestion");

std::string Encryption::GetRecoveryQuestion()
{
    if (!m_pController)
        return std::string();
    Core::OperationReturn own;
    SenseEncryptionRecoveryQuestion sense;
    BMICDevice& transport = *m_pController;
    if (!DeviceCommandReturn::executeCommand(sense, transport, own) || !own)
        return std::string();
    const EncryptionFields answer(sense.payload.bytes(), sense.payload.size());
    return answer.text(PasswordRecoveryQuestion);
}

static constexpr const auto& PasswordMyRole = Layout::Password::field("dwMyRole");
static constexpr const auto& PasswordMyPassword = Layout::Password::field("bMyPassword");
static constexpr const auto& PasswordRoleToChange = Layout::Password::field("dwRoleToChange");
static constexpr const auto& PasswordNewPassword = Layout::Password::field("bNewPassword");

void Encryption::SetPassword(eRole myRole, eRole roleToChange, std::string& newPassword, bool loginAfter,
                             Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionPassword> request;
    request.fields.setNumber(PasswordMyRole, static_cast<uint32_t>(myRole));
    std::array<unsigned char, 16> current{};
    GetCurrentPassword(current.data());
    request.fields.setText(PasswordMyPassword, current.data(), current.size());
    Common::wipeBytes(current.data(), current.size());
    request.fields.setNumber(PasswordRoleToChange, static_cast<uint32_t>(roleToChange));
    request.fields.setText(PasswordNewPassword, newPassword);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    if (result && loginAfter)
        Login(roleToChange, newPassword);
    ResetLastAccess();
}

static constexpr const auto& RoleServicesPassword = Layout::RoleServices::field("bPassword");
static constexpr const auto& RoleServicesRole = Layout::RoleServices::field("dwRole");
static constexpr const auto& RoleServicesRoleToModify = Layout::RoleServices::field("dwRoleToModify");
static constexpr const auto& RoleServicesNewCaps = Layout::RoleServices::field("dwNewCaps");

void Encryption::SetRoles(unsigned int newCapabilities, unsigned int roleToModify, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionRoleServices> request;
    fillLogin(*this, request.fields, RoleServicesPassword, RoleServicesRole);
    request.fields.setNumber(RoleServicesRoleToModify, roleToModify);
    request.fields.setNumber(RoleServicesNewCaps, newCapabilities);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

static constexpr const auto& RoleServicesResetPassword = Layout::RoleServicesReset::field("bPassword");
static constexpr const auto& RoleServicesResetRole = Layout::RoleServicesReset::field("dwRole");

void Encryption::ResetRoles(Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionRoleServicesReset> request;
    fillLogin(*this, request.fields, RoleServicesResetPassword,
              RoleServicesResetRole);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

static constexpr const auto& RecoveryParamsCheckAnswer = Layout::RecoveryParamsCheck::field("bAnswer");
static constexpr const auto& RecoveryParamsCheckNewPassword = Layout::RecoveryParamsCheck::field("bNewPassword");

void Encryption::RecoverPassword(std::string& newPassword, std::string& answer, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionRecoveryCheck> request;
    request.fields.setText(RecoveryParamsCheckAnswer, answer);
    request.fields.setText(RecoveryParamsCheckNewPassword, newPassword);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    if (result)
        Login(CRYPTO_OFFICER, newPassword);
}

static constexpr const auto& RecoveryParamsPassword = Layout::RecoveryParams::field("bPassword");
static constexpr const auto& RecoveryParamsRole = Layout::RecoveryParams::field("dwRole");
static constexpr const auto& RecoveryParamsQuestion = Layout::RecoveryParams::field("bQuestion");
static constexpr const auto& RecoveryParamsAnswer = Layout::RecoveryParams::field("bAnswer");

void Encryption::SetRecoveryParams(std::string& question, std::string& answer, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionRecoveryParams> request;
    fillLogin(*this, request.fields, RecoveryParamsPassword,
              RecoveryParamsRole);
    request.fields.setText(RecoveryParamsQuestion, question);
    request.fields.setText(RecoveryParamsAnswer, answer);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

static constexpr const auto& BootPasswordPassword = Layout::BootPassword::field("bPassword");
static constexpr const auto& BootPasswordRole = Layout::BootPassword::field("dwRole");
static constexpr const auto& BootPasswordValue = Layout::BootPassword::field("bBootPassword");

void Encryption::SetBootPassword(std::string& bootPassword, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionSetBootPassword> request;
    fillLogin(*this, request.fields, BootPasswordPassword, BootPasswordRole);
    request.fields.setText(BootPasswordValue, bootPassword, Layout::BootPasswordLength);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

namespace {

template <class Command>
void sendBootPasswordChange(Encryption& encryption, BMICDevice& transport, Core::OperationReturn& result)
{
    Staged<Command> request;
    fillLogin(encryption, request.fields, BootPasswordPassword,
              BootPasswordRole);
    send(transport, request, result);
}

} // namespace

void Encryption::ModifyBootPasswordState(eBootPwd change, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    BMICDevice& transport = *m_pController;
    switch (change) {
    case BOOT_PWD_REMOVE:
        sendBootPasswordChange<SetControllerEncryptionBootPasswordRemove>(*this, transport, result);
        break;
    case BOOT_PWD_SUSPEND:
        sendBootPasswordChange<SetControllerEncryptionBootPasswordSuspend>(*this, transport, result);
        break;
    case BOOT_PWD_RESUME:
        sendBootPasswordChange<SetControllerEncryptionBootPasswordResume>(*this, transport, result);
        break;
    }
    ResetLastAccess();
}

static constexpr const auto& LockFirmwarePassword = Layout::LockFirmware::field("bPassword");
static constexpr const auto& LockFirmwareRole = Layout::LockFirmware::field("dwRole");
static constexpr const auto& LockFirmwareAction = Layout::LockFirmware::field("dwAction");

void Encryption::LockFirmware(bool lock, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionLockFirmware> request;
    fillLogin(*this, request.fields, LockFirmwarePassword, LockFirmwareRole);
    request.fields.setNumber(LockFirmwareAction, lock ? FirmwareLocked : FirmwareUnlocked);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

static constexpr const auto& ReturnToFactoryAction = Layout::ReturnToFactory::field("dwAction");
static constexpr const auto& ReturnToFactoryKEK = Layout::ReturnToFactory::field("bKEK");
static constexpr const auto& ReturnToFactoryRole = Layout::ReturnToFactory::field("dwRole");

void Encryption::ReturnToFactoryMode(const std::string& keyName, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionReturnToFactory> request;
    request.fields.setNumber(ReturnToFactoryAction, FactoryAction);
    request.fields.setText(ReturnToFactoryKEK, keyName);
    request.fields.setNumber(ReturnToFactoryRole, 0);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    if (result) {
        ClearLoginTable();
        Logout();
    }
}
