// The controller's encryption mode (on or off, local or remote keys,
// plaintext volumes beside encrypted ones, automatic conversion), the
// master key names, the key manager, and the local key cache.
#include "common/synchronization/Sleep.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionRequest.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

#include <string>

namespace {

namespace Layout = StructureLayouts::EncryptionLayout;
using EncryptionRequest::fillLogin;
using EncryptionRequest::send;
using EncryptionRequest::Staged;
using namespace Interface::StorageMod::ArrayController;

constexpr const char* FailureReason = Interface::KAVUMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON;
constexpr const char* StatusFailure = Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
constexpr const char* StatusAttribute = Interface::KAVUMod::OperationReturn::ATTR_NAME_STATUS;

// dwEncryptionStatus of the identify reply.
constexpr uint32_t StatusEncryptionOn = 0x1;
constexpr uint32_t StatusLocalKeyMode = 0x4;
constexpr uint32_t StatusSelfTestFailed = 0x8;
constexpr uint32_t StatusPlaintextVolumes = 0x80000;
constexpr const StructureLayouts::IdentifyControllerLayout::Member& EncryptionStatusWord = StructureLayouts::IdentifyControllerLayout::field("dwEncryptionStatus");

// dwAction of the mode command.
constexpr uint32_t ActionEncryptionOn = 0x1;
constexpr uint32_t ActionLocalKeyMode = 0x2;
constexpr uint32_t ActionPlaintextVolumes = 0x4;
constexpr uint32_t ActionAutoConvert = 0x8;

uint32_t modeWord(bool autoConvert, bool plaintextVolumes, bool localKeyMode, bool encryptionOn)
{
    return (autoConvert ? ActionAutoConvert : 0) | (plaintextVolumes ? ActionPlaintextVolumes : 0) |
           (localKeyMode ? ActionLocalKeyMode : 0) | (encryptionOn ? ActionEncryptionOn : 0);
}

// Master-key status values of the status sense.
constexpr uint8_t KeyInPlace = 3;
constexpr uint8_t KeyNotFound = 4;
constexpr unsigned KeyPolls = 480;
constexpr unsigned KeyPollMilliseconds = 250;

struct KeyFailure {
    uint8_t code;
    const char* reason;
};
constexpr KeyFailure KeyFailures[] = {
    {4, ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND},
    {5, ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_COMM_FAILURE},
    {9, ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_VERIFY_FAILURE},
    {12, ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_REPLICATION_CHECK_FAILURE},
};
constexpr const char* KeyNotRetrieved = ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY;

// A fresh failure with `reason`; what the return held before is dropped.
void failWith(Core::OperationReturn& result, const char* reason)
{
    result = Core::OperationReturn();
    result.Receive(Core::Attribute(StatusAttribute, StatusFailure));
    result.Receive(Core::Attribute(FailureReason, reason));
}

} // namespace

uint32_t Encryption::encryptionStatus(Core::OperationReturn& result, bool uncached)
{
    if (!m_pController) {
        result.Receive(Core::Attribute(StatusAttribute, StatusFailure));
        return 0;
    }
    SenseControllerCommand<IdentifyControllerTrait> identify;
    identify.NoCache(uncached);
    BMICDevice& transport = *m_pController;
    if (!DeviceCommandReturn::executeCommand(identify, transport, result) || !result)
        return 0;
    const Common::WireBytes reply(identify.payload.bytes(), identify.payload.size());
    return reply.le32(EncryptionStatusWord.offset);
}

bool Encryption::IsEncryptionOn()
{
    Core::OperationReturn own;
    const uint32_t status = encryptionStatus(own, false);
    return own && (status & StatusEncryptionOn) != 0;
}

bool Encryption::IsKeyModeLocal()
{
    Core::OperationReturn own;
    const uint32_t status = encryptionStatus(own, false);
    return !own || (status & StatusLocalKeyMode) != 0;
}

bool Encryption::PlaintextVolumesEnabled()
{
    Core::OperationReturn own;
    const uint32_t status = encryptionStatus(own, false);
    return own && (status & StatusPlaintextVolumes) != 0;
}

static constexpr const auto& SetModePassword = Layout::SetMode::field("bPassword");
static constexpr const auto& SetModeRole = Layout::SetMode::field("dwRole");
static constexpr const auto& SetModeAction = Layout::SetMode::field("dwAction");

void Encryption::sendMode(uint32_t action, Core::OperationReturn& result)
{
    Staged<SetControllerEncryptionMode> request;
    fillLogin(*this, request.fields, SetModePassword, SetModeRole);
    request.fields.setNumber(SetModeAction, action);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
}

void Encryption::reportSelfTest(Core::OperationReturn& result)
{
    if (result)
        return;
    Core::OperationReturn own;
    const uint32_t status = encryptionStatus(own, true);
    if (own && (status & StatusSelfTestFailed) != 0)
        result.Receive(Core::Attribute(FailureReason, ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_SELFTEST_FAILED));
}

void Encryption::SetMode(bool autoConvert, bool plaintextVolumes, bool localKeyMode, bool encryptionOn,
                         Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    sendMode(modeWord(autoConvert, plaintextVolumes, localKeyMode, encryptionOn), result);
    reportSelfTest(result);
    ResetLastAccess();
}

void Encryption::EnableEncryption(bool on, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    const bool local = IsKeyModeLocal();
    const bool plaintext = PlaintextVolumesEnabled();
    sendMode(modeWord(AutoConvertPlaintext(), plaintext, local, on), result);
    reportSelfTest(result);
    ResetLastAccess();
}

void Encryption::SetLocalRemoteKeyMode(bool local, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    const bool on = IsEncryptionOn();
    const bool plaintext = PlaintextVolumesEnabled();
    sendMode(modeWord(AutoConvertPlaintext(), plaintext, local, on), result);
    ResetLastAccess();
}

void Encryption::EnableAutoconvert(bool autoConvert, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    const bool on = IsEncryptionOn();
    const bool local = IsKeyModeLocal();
    const bool plaintext = PlaintextVolumesEnabled();
    sendMode(modeWord(autoConvert, plaintext, local, on), result);
    ResetLastAccess();
}

void Encryption::EnableMixing(bool plaintextVolumes, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    const bool on = IsEncryptionOn();
    const bool local = IsKeyModeLocal();
    sendMode(modeWord(AutoConvertPlaintext(), plaintextVolumes, local, on), result);
    ResetLastAccess();
}

namespace {

constexpr const char* KeyNameArgument = "ATTR_NAME_KEK_NAME";

// A key name set with the login's credentials: the password, role and name
// members of the command's layout. A name longer than its member is
// refused, nothing sent: cut to the member it would name another key.
template <class Command>
void sendKeyName(Encryption& encryption, BMICDevice& transport, const StructureLayout::Member& password,
                 const StructureLayout::Member& role, const StructureLayout::Member& nameMember,
                 const std::string& name, Core::OperationReturn& result)
{
    if (result && name.size() > nameMember.size) {
        DeviceCommandReturn::ArgumentProblem(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             KeyNameArgument, result);
        result.Receive(Core::Attribute(FailureReason, "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT"));
        return;
    }
    Staged<Command> request;
    fillLogin(encryption, request.fields, password, role);
    request.fields.setText(nameMember, name);
    send(transport, request, result);
}

} // namespace

static constexpr const auto& IKEKPassword = Layout::IKEK::field("bPassword");
static constexpr const auto& IKEKRole = Layout::IKEK::field("dwRole");
static constexpr const auto& IKEKValue = Layout::IKEK::field("bIKEK");

void Encryption::SetIKEKName(std::string& name, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    sendKeyName<SetControllerEncryptionIKEK>(*this, *m_pController, IKEKPassword, IKEKRole,
                                             IKEKValue, name, result);
    ResetLastAccess();
}

static constexpr const auto& LocalKEKPassword = Layout::LocalKEK::field("bPassword");
static constexpr const auto& LocalKEKRole = Layout::LocalKEK::field("dwRole");
static constexpr const auto& LocalKEKValue = Layout::LocalKEK::field("bLocalKEK");

void Encryption::SetLocalKEKName(std::string& name, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    sendKeyName<SetControllerEncryptionLocalKEK>(*this, *m_pController, LocalKEKPassword, LocalKEKRole,
                                                 LocalKEKValue, name, result);
    ResetLastAccess();
}

static constexpr const auto& ForeignLocalKeyImportPassword = Layout::ForeignLocalKeyImport::field("bPassword");
static constexpr const auto& ForeignLocalKeyImportKeyName = Layout::ForeignLocalKeyImport::field("bKeyName");
static constexpr const auto& ForeignLocalKeyImportRole = Layout::ForeignLocalKeyImport::field("dwRole");

void Encryption::SetForeignLocalKeyName(std::string& name, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    sendKeyName<SetControllerEncryptionForeignLocalKeyImport>(*this, *m_pController, ForeignLocalKeyImportPassword,
                                                              ForeignLocalKeyImportRole,
                                                              ForeignLocalKeyImportKeyName, name, result);
    ResetLastAccess();
}

static constexpr const auto& ServerNameText = Layout::ServerName::field("bServerName");

void Encryption::SetServerName(std::string& name, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionServerName> request;
    request.fields.setText(ServerNameText, name);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

static constexpr const auto& IKEKStatusIkek = Layout::IKEKStatus::field("bIkek");
static constexpr const auto& IKEKStatusIkekReset = Layout::IKEKStatus::field("bIkekReset");
static constexpr const auto& IKEKStatusControllerKey = Layout::IKEKStatus::field("bControllerKey");

void Encryption::SetKEKName(std::string& name, bool local, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    const bool replacing = m_pController->getValueFor(ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET) ==
                           "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_TRUE";
    if (local) {
        SetLocalKEKName(name, result);
        return;
    }
    SetIKEKName(name, result);
    // A refused set (or a return that had already failed) keeps its own
    // failure: there is no key to wait for.
    if (!result)
        return;

    SenseEncryptionIKEKStatus status;
    BMICDevice& transport = *m_pController;
    uint8_t ikek = 0;
    uint8_t reset = 0;
    for (unsigned poll = 0; poll < KeyPolls; ++poll) {
        status.NoCache(true);
        if (!DeviceCommandReturn::executeCommand(status, transport, result) || !result)
            return; // the status read's own failure stays
        const EncryptionFields answer(status.payload.bytes(), status.payload.size());
        ikek = static_cast<uint8_t>(answer.number(IKEKStatusIkek));
        reset = static_cast<uint8_t>(answer.number(IKEKStatusIkekReset));
        const uint8_t controllerKey = static_cast<uint8_t>(answer.number(IKEKStatusControllerKey));
        if (!replacing) {
            if (ikek == KeyInPlace && controllerKey == KeyInPlace)
                return;
            if (ikek == KeyNotFound)
                break;
        } else {
            if (reset == KeyInPlace || (reset == 0 && ikek == KeyInPlace))
                return;
            if (reset == KeyNotFound)
                break;
        }
        Common::Synchronization::Sleep(KeyPollMilliseconds);
    }
    const char* reason = KeyNotRetrieved;
    for (const KeyFailure& failure : KeyFailures) {
        if (ikek == failure.code || (replacing && reset == failure.code)) {
            reason = failure.reason;
            break;
        }
    }
    failWith(result, reason);
}

void Encryption::CheckRMGPStatus(Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    const std::string retrieval = m_pController->getValueFor(ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS);
    if (retrieval == "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED")
        return;
    if (retrieval != "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID") {
        failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID");
        return;
    }
    const std::string connection = m_pController->getValueFor(ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS);
    if (connection == "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED")
        failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NOT_CONFIGURED");
    else if (connection == "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_NO_CONNECTION" ||
             connection == "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_NO_CONNECTION")
        failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NO_CONNECTION");
}

static constexpr const auto& LocalKEKCachePassword = Layout::LocalKEKCache::field("bPassword");
static constexpr const auto& LocalKEKCacheRole = Layout::LocalKEKCache::field("dwRole");
static constexpr const auto& LocalKEKCacheControl = Layout::LocalKEKCache::field("dwControl");
static constexpr const auto& LocalKEKCacheRetryAttempts = Layout::LocalKEKCache::field("wRetryAttempts");
static constexpr const auto& LocalKEKCacheRetryInterval = Layout::LocalKEKCache::field("wRetryInterval");

void Encryption::SetLocalKEKCache(unsigned int control, unsigned short retryAttempts, unsigned short retryInterval,
                                  Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionLocalKEKCache> request;
    fillLogin(*this, request.fields, LocalKEKCachePassword, LocalKEKCacheRole);
    request.fields.setNumber(LocalKEKCacheControl, control);
    request.fields.setNumber(LocalKEKCacheRetryAttempts, retryAttempts);
    request.fields.setNumber(LocalKEKCacheRetryInterval, retryInterval);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

static constexpr const auto& LocalKEKCacheAttributesSupportedBits =
    Layout::LocalKEKCacheAttributes::field("dwSupportedBits");
static constexpr const auto& LocalKEKCacheAttributesFlags = Layout::LocalKEKCacheAttributes::field("dwFlags");
static constexpr const auto& LocalKEKCacheAttributesMinRetryAttempts =
    Layout::LocalKEKCacheAttributes::field("wMinRetryAttempts");
static constexpr const auto& LocalKEKCacheAttributesMaxRetryAttempts =
    Layout::LocalKEKCacheAttributes::field("wMaxRetryAttempts");
static constexpr const auto& LocalKEKCacheAttributesCurrentRetryAttempts =
    Layout::LocalKEKCacheAttributes::field("wCurrentRetryAttempts");
static constexpr const auto& LocalKEKCacheAttributesMinRetryInterval =
    Layout::LocalKEKCacheAttributes::field("wMinRetryInterval");
static constexpr const auto& LocalKEKCacheAttributesMaxRetryInterval =
    Layout::LocalKEKCacheAttributes::field("wMaxRetryInterval");
static constexpr const auto& LocalKEKCacheAttributesCurrentRetryInterval =
    Layout::LocalKEKCacheAttributes::field("wCurrentRetryInterval");

void Encryption::SenseLocalKEKCache(bool& supported, bool& retryAttemptsValid, bool& retryIntervalValid,
                                    bool& reserved, bool& persistenceSupported, bool& persistenceEnabled,
                                    unsigned short& minRetryAttempts, unsigned short& maxRetryAttempts,
                                    unsigned short& retryAttempts, unsigned short& minRetryInterval,
                                    unsigned short& maxRetryInterval, unsigned short& retryInterval,
                                    unsigned int& flags, Core::OperationReturn& result)
{
    supported = retryAttemptsValid = retryIntervalValid = reserved = persistenceEnabled = false;
    retryAttempts = retryInterval = 0;
    if (!m_pController) {
        result.Receive(Core::Attribute(StatusAttribute, StatusFailure));
        return;
    }
    SenseEncryptionLocalKEKCacheAttributes sense;
    BMICDevice& transport = *m_pController;
    if (!DeviceCommandReturn::executeCommand(sense, transport, result) || !result)
        return;
    const EncryptionFields answer(sense.payload.bytes(), sense.payload.size());
    const uint32_t bits = answer.number(LocalKEKCacheAttributesSupportedBits);
    flags = answer.number(LocalKEKCacheAttributesFlags);
    supported = (bits & 0x1) != 0;
    retryAttemptsValid = (bits & 0x2) != 0;
    retryIntervalValid = (bits & 0x4) != 0;
    persistenceSupported = (bits & 0x8) != 0;
    if (persistenceSupported)
        persistenceEnabled = (flags & 0x2) != 0;
    if (retryAttemptsValid) {
        minRetryAttempts = static_cast<unsigned short>(answer.number(LocalKEKCacheAttributesMinRetryAttempts));
        maxRetryAttempts = static_cast<unsigned short>(answer.number(LocalKEKCacheAttributesMaxRetryAttempts));
        retryAttempts = static_cast<unsigned short>(answer.number(LocalKEKCacheAttributesCurrentRetryAttempts));
    }
    if (retryIntervalValid) {
        minRetryInterval = static_cast<unsigned short>(answer.number(LocalKEKCacheAttributesMinRetryInterval));
        maxRetryInterval = static_cast<unsigned short>(answer.number(LocalKEKCacheAttributesMaxRetryInterval));
        retryInterval = static_cast<unsigned short>(answer.number(LocalKEKCacheAttributesCurrentRetryInterval));
    }
}

namespace {

struct CacheAnswer {
    bool supported = false, attempts = false, interval = false, reserved = false, persistence = false,
         persistent = false;
    unsigned short words[6] = {};
    unsigned int flags = 0;
};

CacheAnswer senseCache(Encryption& encryption, Core::OperationReturn& result)
{
    CacheAnswer a;
    encryption.SenseLocalKEKCache(a.supported, a.attempts, a.interval, a.reserved, a.persistence, a.persistent,
                                  a.words[0], a.words[1], a.words[2], a.words[3], a.words[4], a.words[5], a.flags,
                                  result);
    return a;
}

} // namespace

bool Encryption::IsLocalKEKCacheSupported()
{
    Core::OperationReturn own;
    const CacheAnswer answer = senseCache(*this, own);
    return own && answer.supported;
}

bool Encryption::IsPersistentKEKCacheSupported()
{
    Core::OperationReturn own;
    const CacheAnswer answer = senseCache(*this, own);
    return own && answer.persistence;
}

static constexpr const auto& GetServerServerName = Layout::GetServer::field("bServerName");

std::string Encryption::GetServerName()
{
    if (!m_pController)
        return std::string();
    Core::OperationReturn own;
    SenseEncryptionGetServerName sense;
    BMICDevice& transport = *m_pController;
    if (!DeviceCommandReturn::executeCommand(sense, transport, own) || !own)
        return std::string();
    const auto& field = GetServerServerName;
    std::string name(field.size, '\0');
    EncryptionFields(sense.payload.bytes(), sense.payload.size()).copyOut(field, &name[0], name.size());
    return name;
}
