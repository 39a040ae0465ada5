#include "schema/encryption/Encryption.h"

#include "common/text/Conversion.h"
#include "common/text/SecretWipe.h"
#include "core/module/KAVUModVocabulary.h"
#include "platform/Kernel.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/EncryptionRequest.h"

#include <algorithm>
#include <cctype>
#include <cstring>

std::map<std::string, Encryption::sInfo> Encryption::m_InfoMap;
std::mutex Encryption::m_InfoMapLock;
unsigned char Encryption::key[Encryption::KeyBytes] = {};

namespace {

using namespace Interface::StorageMod::ArrayController;
namespace Layout = StructureLayouts::EncryptionLayout;

constexpr const char* LoginStatus = ATTR_NAME_ENCRYPTION_LOGIN_STATUS;
constexpr const char* LoginStatusCrypto = ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO;
constexpr const char* LoginStatusUser = ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER;
constexpr const char* LoginStatusTimeout = ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT;

constexpr uint16_t DefaultLoginAttempts = 10;
constexpr uint16_t DefaultUnlockAttempts = 3;

constexpr const StructureLayout::Member& VerifyPasswordText = Layout::VerifyPassword::field("bPassword");
constexpr const StructureLayout::Member& VerifyPasswordRole = Layout::VerifyPassword::field("dwRole");
constexpr std::size_t PasswordBytes = VerifyPasswordText.size;

long long now() { return static_cast<long long>(Platform::current().wallClock()); }

std::string passwordText(const std::array<unsigned char, 16>& field)
{
    const auto end = std::find(field.begin(), field.end(), 0);
    return std::string(field.begin(), end);
}

void wipe(std::array<unsigned char, 16>& field) { Common::wipeBytes(field.data(), field.size()); }

bool holds(const std::array<unsigned char, 16>& field) { return field[0] != 0; }


} // namespace

void wipeSecret(std::string& text) { Common::wipeText(text); }

Encryption::sInfo::~sInfo()
{
    wipe(bCryptoPassword);
    wipe(bUserPassword);
}

Encryption::Encryption(Schema::ArrayController& controller) : m_pController(&controller) {}

Encryption::Encryption(Common::shared_ptr<Core::Device> device)
    : m_pController(dynamic_cast<Schema::ArrayController*>(device.get()))
{
}

void Encryption::ClearLoginTable()
{
    std::lock_guard<std::mutex> lock(m_InfoMapLock);
    for (auto& entry : m_InfoMap) {
        wipe(entry.second.bCryptoPassword);
        wipe(entry.second.bUserPassword);
    }
    m_InfoMap.clear();
}

std::string Encryption::loginKey() const
{
    return m_pController ? m_pController->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID)
                         : std::string();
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
    EncryptionRequest::Staged<SetControllerEncryptionVerifyPassword> staged;
    EncryptionFields& request = staged.fields;
    request.setText(VerifyPasswordText, password);
    request.setNumber(VerifyPasswordRole, static_cast<uint32_t>(role));
    Core::OperationReturn own;
    BMICDevice& transport = *m_pController;
    EncryptionRequest::send(transport, staged, own);

    const std::string id = loginKey();
    if (own) {
        std::array<unsigned char, 16> entered{};
        request.copyOut(VerifyPasswordText, entered.data(), entered.size());
        wipeSecret(password);
        {
            std::lock_guard<std::mutex> lock(m_InfoMapLock);
            sInfo& login = m_InfoMap[id];
            login.lastAccess = now();
            login.expiredRole = NO_ROLE;
            if (role == CRYPTO_OFFICER) {
                login.bCryptoPassword = entered;
                wipe(login.bUserPassword);
            } else if (role == USER) {
                login.bUserPassword = entered;
                wipe(login.bCryptoPassword);
            }
        }
        wipe(entered);
        publishLoginStatus(role == CRYPTO_OFFICER ? LoginStatusCrypto : LoginStatusUser);
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(m_InfoMapLock);
        auto found = m_InfoMap.find(id);
        if (found != m_InfoMap.end()) {
            if (role == CRYPTO_OFFICER)
                wipe(found->second.bCryptoPassword);
            else if (role == USER)
                wipe(found->second.bUserPassword);
            found->second.lastAccess = -1;
            if (found->second.expiredRole == role)
                found->second.expiredRole = NO_ROLE;
        }
    }
    clearLoginStatus();
    return false;
}

bool Encryption::Logout()
{
    if (!m_pController)
        return false;
    bool existed = false;
    {
        std::lock_guard<std::mutex> lock(m_InfoMapLock);
        auto found = m_InfoMap.find(loginKey());
        if (found != m_InfoMap.end()) {
            wipe(found->second.bCryptoPassword);
            wipe(found->second.bUserPassword);
            found->second.lastAccess = -1;
            found->second.expiredRole = NO_ROLE;
            existed = true;
        }
    }
    clearLoginStatus();
    return existed;
}

std::string Encryption::GetPassword(eRole role)
{
    if (!m_pController || !m_pController->hasAttribute(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID))
        return std::string();
    const std::string id = loginKey();
    std::lock_guard<std::mutex> lock(m_InfoMapLock);
    auto found = m_InfoMap.find(id);
    if (found == m_InfoMap.end() || (role != CRYPTO_OFFICER && role != USER))
        return std::string();
    std::string stored = passwordText(role == CRYPTO_OFFICER ? found->second.bCryptoPassword
                                                             : found->second.bUserPassword);
    std::string password = FromCipherText(stored.c_str());
    wipeSecret(stored);
    return password;
}

bool Encryption::IsLoggedIn(eRole role)
{
    std::string password = GetPassword(role);
    const bool in = !password.empty();
    wipeSecret(password);
    return in || expiredLoginOf(role);
}

bool Encryption::expiredLoginOf(eRole role)
{
    if (!m_pController || !m_pController->hasAttribute(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID) ||
        role == NO_ROLE)
        return false;
    const std::string id = loginKey();
    std::lock_guard<std::mutex> lock(m_InfoMapLock);
    auto found = m_InfoMap.find(id);
    return found != m_InfoMap.end() && found->second.expiredRole == role;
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
    if (dest != nullptr)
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
    if (!m_pController)
        return false;
    const std::string id = loginKey();
    const long long at = now();
    {
        std::lock_guard<std::mutex> lock(m_InfoMapLock);
        auto found = m_InfoMap.find(id);
        if (found == m_InfoMap.end())
            return false;
        sInfo& login = found->second;
        if (at < login.lastAccess + LoginTimeoutSeconds)
            return true;
        // Found expired: the record stays (the login is still reported,
        // as timed out, with its role), the password it can no longer be
        // used with goes.
        if (holds(login.bCryptoPassword))
            login.expiredRole = CRYPTO_OFFICER;
        else if (holds(login.bUserPassword))
            login.expiredRole = USER;
        wipe(login.bCryptoPassword);
        wipe(login.bUserPassword);
    }
    publishLoginStatus(LoginStatusTimeout);
    return false;
}

void Encryption::ResetLastAccess()
{
    if (!IsLoggedIn() || !CheckTimeoutNotExpired())
        return;
    const std::string id = loginKey();
    std::lock_guard<std::mutex> lock(m_InfoMapLock);
    auto found = m_InfoMap.find(id);
    if (found != m_InfoMap.end())
        found->second.lastAccess = now();
}

bool Encryption::ExceededLoginAttempts(eRole role)
{
    const char* attribute = role == CRYPTO_OFFICER ? ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO
                            : role == USER         ? ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER
                                                   : nullptr;
    if (attribute == nullptr || !m_pController)
        return false;
    uint16_t remaining = DefaultLoginAttempts;
    if (m_pController->hasAttribute(attribute))
        remaining = Conversion::toNumber<uint16_t>(m_pController->getValueFor(attribute));
    return remaining == 0;
}

bool Encryption::ExceededUnlockVolumeAttempts()
{
    if (!m_pController)
        return false;
    uint16_t remaining = DefaultUnlockAttempts;
    if (m_pController->hasAttribute(ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS))
        remaining =
            Conversion::toNumber<uint16_t>(m_pController->getValueFor(ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS));
    return remaining == 0;
}

bool Encryption::CheckPassword(std::string& text)
{
    if (text.size() < 8 || text.size() > 16)
        return false;
    // Each byte is cased where it lies, as the text's lower- and upper-case
    // forms would be, so no copy of the password is made.
    const auto has = [&text](auto test) { return std::any_of(text.begin(), text.end(), test); };
    if (!has([](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))) != c; }))
        return false; // no upper-case letter
    if (!has([](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))) != c; }))
        return false; // no lower-case letter
    if (!has([](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (has([](char c) { return c == ' '; }))
        return false;
    // Bytes compare as signed characters: one of 80h or above is neither.
    return has([](char c) {
        return !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    });
}

std::string Encryption::FromCipherText(const char* text) { return text ? std::string(text) : std::string(); }

void Encryption::ToCipherText(char*) {}

bool Encryption::AutoConvertPlaintext() { return false; }

void Encryption::ClearEncryptionKey() { Common::wipeBytes(key, sizeof key); }
