#include "schema/Encryption.h"

#include "core/KAVUModVocabulary.h"
#include "platform/Kernel.h"
#include "schema/ArrayController.h"
#include "schema/DeviceCommandReturn.h"
#include "transport/BmicCommandTemplates.h"
#include "transport/BmicSenseRecords.h"
#include "transport/WireBytes.h"

#include <algorithm>
#include <cstring>

std::map<std::string, Encryption::sInfo> Encryption::m_InfoMap;

namespace {

constexpr const char* LoginStatus = "ATTR_NAME_ENCRYPTION_LOGIN_STATUS";
constexpr const char* LoginStatusCrypto = "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO";
constexpr const char* LoginStatusUser = "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER";
constexpr const char* LoginStatusTimeout = "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT";

constexpr uint32_t VerifyPasswordSubCommand = 0x14;
constexpr uint32_t RekeySubCommand = 0x10;
constexpr uint32_t RoleAttributesSubCommand = 2;
constexpr std::size_t PasswordBytes = 16;
constexpr std::size_t RoleOffset = 16;
constexpr std::size_t KeyTypeOffset = 20;
constexpr std::size_t IndexOffset = 24;
constexpr std::size_t DriveTypeOffset = 28;
constexpr uint32_t KeyTypeReturnToPlaintext = 16;
// Role table entry i: role value at 4 + 20 i, capability bits at 20 + 20 i.
constexpr std::size_t RoleEntryBytes = 20;
constexpr std::size_t RoleValueOffset = 4;
constexpr std::size_t RoleCapabilityOffset = 20;

long long now() { return static_cast<long long>(Platform::current().wallClock()); }

std::string passwordText(const std::array<unsigned char, 16>& field)
{
    const auto end = std::find(field.begin(), field.end(), 0);
    return std::string(field.begin(), end);
}

void wipe(std::array<unsigned char, 16>& field)
{
    volatile unsigned char* bytes = field.data();
    for (std::size_t i = 0; i < field.size(); ++i)
        bytes[i] = 0;
}

void wipe(unsigned char* bytes, std::size_t length)
{
    volatile unsigned char* target = bytes;
    for (std::size_t i = 0; i < length; ++i)
        target[i] = 0;
}

// A 512-byte encryption request sent through `result`; its buffer is
// overwritten before it is freed, since it may carry a password.
template <class Trait>
bool sendSet(BMICDevice& transport, uint32_t subCommand, std::array<unsigned char, 512>& buffer,
             Core::OperationReturn& result)
{
    SetControllerCommand<Trait> command(buffer.data(), buffer.size(), subCommand);
    const bool sent = DeviceCommandReturn::executeCommand(command, transport, result);
    wipe(command.payload.bytes(), command.payload.size());
    wipe(buffer.data(), buffer.size());
    return sent;
}

} // namespace

void wipeSecret(std::string& text)
{
    volatile char* bytes = text.empty() ? nullptr : &text[0];
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

Encryption::Encryption(Schema::ArrayController& controller) : m_pController(&controller) {}

Encryption::Encryption(Common::shared_ptr<Core::Device> device)
    : m_pController(dynamic_cast<Schema::ArrayController*>(device.get()))
{
}

void Encryption::ClearLoginTable()
{
    for (auto& entry : m_InfoMap) {
        wipe(entry.second.bCryptoPassword);
        wipe(entry.second.bUserPassword);
    }
    m_InfoMap.clear();
}

std::string Encryption::key() const
{
    return m_pController ? m_pController->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID)
                         : std::string();
}

Encryption::sInfo* Encryption::record()
{
    if (!m_pController)
        return nullptr;
    auto found = m_InfoMap.find(key());
    return found == m_InfoMap.end() ? nullptr : &found->second;
}

void Encryption::publishLoginStatus(const char* value)
{
    if (m_pController)
        m_pController->Receive(Core::Attribute(LoginStatus, value));
}

void Encryption::clearLoginStatus()
{
    if (m_pController)
        m_pController->Clear(LoginStatus);
}

bool Encryption::Login(eRole role, std::string& password)
{
    if (!m_pController)
        return false;
    std::array<unsigned char, 16> entered{};
    std::memcpy(entered.data(), password.data(), std::min(password.size(), PasswordBytes));
    std::array<unsigned char, 512> buffer{};
    std::memcpy(buffer.data(), entered.data(), PasswordBytes);
    Core::SysMod::WireBytes(buffer.data(), buffer.size()).setLe32(RoleOffset, static_cast<uint32_t>(role));
    Core::OperationReturn own;
    BMICDevice& transport = *m_pController;
    sendSet<VerifyEncryptionPasswordTrait>(transport, VerifyPasswordSubCommand, buffer, own);

    sInfo* login = record();
    if (own) {
        wipeSecret(password);
        if (!login)
            login = &m_InfoMap[key()];
        login->lastAccess = now();
        if (role == CRYPTO_OFFICER) {
            login->bCryptoPassword = entered;
            wipe(login->bUserPassword);
        } else if (role == USER) {
            login->bUserPassword = entered;
            wipe(login->bCryptoPassword);
        }
        publishLoginStatus(role == CRYPTO_OFFICER ? LoginStatusCrypto : LoginStatusUser);
    } else {
        if (login) {
            if (role == CRYPTO_OFFICER)
                wipe(login->bCryptoPassword);
            else if (role == USER)
                wipe(login->bUserPassword);
            login->lastAccess = -1;
        }
        clearLoginStatus();
    }
    wipe(entered);
    return static_cast<bool>(own);
}

bool Encryption::Logout()
{
    sInfo* login = record();
    if (login) {
        wipe(login->bCryptoPassword);
        wipe(login->bUserPassword);
        login->lastAccess = -1;
    }
    clearLoginStatus();
    return login != nullptr;
}

std::string Encryption::GetPassword(eRole role)
{
    if (!m_pController || !m_pController->hasAttribute(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID))
        return std::string();
    sInfo* login = record();
    if (!login)
        return std::string();
    if (role == CRYPTO_OFFICER)
        return passwordText(login->bCryptoPassword);
    if (role == USER)
        return passwordText(login->bUserPassword);
    return std::string();
}

bool Encryption::IsLoggedIn(eRole role)
{
    std::string password = GetPassword(role);
    const bool in = !password.empty();
    wipeSecret(password);
    return in;
}

bool Encryption::IsLoggedIn() { return IsLoggedIn(CRYPTO_OFFICER) || IsLoggedIn(USER); }

Encryption::eRole Encryption::GetCurrentRole()
{
    if (IsLoggedIn(USER))
        return USER;
    if (IsLoggedIn(CRYPTO_OFFICER))
        return CRYPTO_OFFICER;
    return NO_ROLE;
}

void Encryption::FillPassword(unsigned char* dest, eRole role)
{
    std::string password = GetPassword(role);
    std::memcpy(dest, password.data(), std::min(password.size(), PasswordBytes));
    wipeSecret(password);
}

void Encryption::GetCurrentPassword(unsigned char* dest)
{
    const eRole role = GetCurrentRole();
    if (role != NO_ROLE)
        FillPassword(dest, role);
}

bool Encryption::CheckTimeoutNotExpired()
{
    sInfo* login = record();
    if (!login)
        return false;
    if (now() >= login->lastAccess + LoginTimeoutSeconds) {
        publishLoginStatus(LoginStatusTimeout);
        return false;
    }
    return true;
}

void Encryption::ResetLastAccess()
{
    if (IsLoggedIn() && CheckTimeoutNotExpired())
        record()->lastAccess = now();
}

std::array<unsigned char, 512> Encryption::GetRoles(Core::OperationReturn& result)
{
    std::array<unsigned char, 512> table{};
    if (!m_pController)
        return table;
    SenseEncryptionClass<SenseControllerCommand<SenseEncryptionRoleAttributesTrait>,
                         SenseEncryptionRoleAttributesTrait, RoleAttributesSubCommand>
        sense;
    BMICDevice& transport = *m_pController;
    if (DeviceCommandReturn::executeCommand(sense, transport, result))
        std::memcpy(table.data(), sense.payload.bytes(), std::min(sense.payload.size(), table.size()));
    return table;
}

namespace {

// Entry `index` of the role table grants one of `capability`'s bits, its
// role value being `expectedRole`.
bool entryGrants(const std::array<unsigned char, 512>& table, std::size_t index, int expectedRole,
                 unsigned int capability)
{
    Core::SysMod::WireBytes bytes(const_cast<unsigned char*>(table.data()), table.size());
    if (expectedRole >= 0 && bytes.u8(RoleValueOffset + RoleEntryBytes * index) != expectedRole)
        return false;
    return (capability & bytes.le32(RoleCapabilityOffset + RoleEntryBytes * index)) != 0;
}

} // namespace

bool Encryption::CanDo(unsigned int capability, eRole role)
{
    if (capability == NO_CAPABILITY)
        return true;
    Core::OperationReturn own;
    const auto table = GetRoles(own);
    if (!own || !m_pController)
        return false;
    if (role == CRYPTO_OFFICER)
        return entryGrants(table, 0, 0, capability);
    if (role == USER)
        return entryGrants(table, 1, 1, capability);
    return false;
}

bool Encryption::CanDo(unsigned int capability)
{
    if (capability == NO_CAPABILITY)
        return true;
    Core::OperationReturn own;
    const auto table = GetRoles(own);
    if (!own || !m_pController)
        return false;
    if (!IsLoggedIn())
        return capability == CAN_SET_PASSWORD || entryGrants(table, 2, -1, capability);
    if (IsLoggedIn(CRYPTO_OFFICER)) {
        Core::SysMod::WireBytes bytes(const_cast<unsigned char*>(table.data()), table.size());
        if (bytes.u8(RoleValueOffset) == 0)
            return entryGrants(table, 0, 0, capability);
    }
    if (IsLoggedIn(USER))
        return entryGrants(table, 1, 1, capability);
    return false;
}

void Encryption::SetVolumeToPlainText(unsigned short number, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    std::array<unsigned char, 512> buffer{};
    GetCurrentPassword(buffer.data());
    Core::SysMod::WireBytes fields(buffer.data(), buffer.size());
    fields.setLe32(RoleOffset, static_cast<uint32_t>(GetCurrentRole()));
    fields.setLe32(KeyTypeOffset, KeyTypeReturnToPlaintext);
    fields.setLe32(IndexOffset, number);
    fields.setLe32(DriveTypeOffset, LOGICAL_DRIVE);
    BMICDevice& transport = *m_pController;
    sendSet<SetEncryptionRekeyTrait>(transport, RekeySubCommand, buffer, result);
    ResetLastAccess();
}
