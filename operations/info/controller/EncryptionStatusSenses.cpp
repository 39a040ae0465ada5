// The encryption senses of a controller that supports encryption: the
// one-button setup, the local key cache, the boot password, password
// attempts and lockouts, the key manager, logical drives disabled at boot,
// the initial key status and the recovery question. All share one return:
// from the first failure on nothing more is sent, and the read's own return
// never sees it.
#include "common/bytes/WireText.h"
#include "operations/info/controller/CodeTexts.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/EncryptionAttributes.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicSenseRecords.h"
#include "transport/bmic/EncryptionCommands.h"
#include "transport/records/bmic/encryption/EncryptionLayouts.h"
#include "operations/discovery/senses/CommandAnswer.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;

namespace {

// Ties a trait and its sub-command number together, so each sense below is a single alias. The two
// belong together and have to be changed as a pair.
template <class Trait, unsigned SubCommand>
using EncryptionSense = SenseEncryptionClass<SenseControllerCommand<Trait>, Trait, SubCommand>;

using SenseRecoveryParams = EncryptionSense<SetEncryptionRecoveryParamsTrait, 3>;
using SenseLocalKEKCache = SenseEncryptionLocalKEKCacheAttributes;
using SenseBootPasswordStatus = EncryptionSense<SenseEncryptionBootPasswordStatusTrait, 6>;
using SensePasswordStatus = EncryptionSense<SenseEncryptionPasswordStatusTrait, 9>;
using SenseKeyManagerStatus = EncryptionSense<SenseEncryptionKeyManagerStatusTrait, 10>;
using SenseBootStatus = EncryptionSense<SenseEncryptionBootStatusTrait, 8>;
using SenseIKEKStatus = EncryptionSense<SenseEncryptionIKEKStatusTrait, 7>;

// The members the senses read, from the encryption buffer layouts.
namespace E = StructureLayouts::EncryptionLayout;

// The recovery-parameters sense answers with the question alone, from byte
// 0, as wide as the question member of the recovery parameters.
constexpr std::size_t QuestionLength = E::RecoveryParams::field("bQuestion").size;

namespace LocalKeyCache {
// The supported bits decide which of the other members publishLocalKeyCache uses.
constexpr std::size_t SupportedBits = E::LocalKEKCacheAttributes::at("dwSupportedBits");
constexpr std::size_t CurrentRetryAttempts = E::LocalKEKCacheAttributes::at("wCurrentRetryAttempts");
constexpr std::size_t CurrentRetryInterval = E::LocalKEKCacheAttributes::at("wCurrentRetryInterval");
constexpr std::size_t Flags = E::LocalKEKCacheAttributes::at("dwFlags");
} // namespace LocalKeyCache

// One word packs the flags into bits 0 to 2 and the unlock attempts into bits 12 to 15.
constexpr std::size_t BootPasswordStatusWord = E::BootPasswordStatus::at("wStatus");

namespace PasswordStatus {
// Zero roles means that the remaining counters are not published.
constexpr std::size_t NumberOfRoles = E::PasswordStatus::at("dwNumberOfRoles");
constexpr std::size_t CryptoAttemptsRemaining = E::PasswordStatus::at("dwCryptoAttemptsRemaining");
constexpr std::size_t CryptoLockoutSecondsRemaining = E::PasswordStatus::at("dwCryptoLockoutSecondsRemaining");
constexpr std::size_t UserAttemptsRemaining = E::PasswordStatus::at("dwUserAttemptsRemaining");
constexpr std::size_t UserLockoutSecondsRemaining = E::PasswordStatus::at("dwUserLockoutSecondsRemaining");
} // namespace PasswordStatus

namespace KeyManagerStatus {
constexpr std::size_t RetrievalStatus = E::KeyManagerStatus::at("bRetreivalStatus");
constexpr std::size_t ConnectionStatus = E::KeyManagerStatus::at("bConnectionStatus");
} // namespace KeyManagerStatus

namespace BootStatus {
// The reasons are used only when the complete status is exactly 1.
constexpr std::size_t CompleteStatus = E::BootStatus::at("dwCompleteStatus");
constexpr std::size_t Reasons = E::BootStatus::at("dwBootStatus");
} // namespace BootStatus

// The three initial key statuses, a byte each, in the order of the names
// they are published under.
constexpr std::size_t InitialKeyStatuses[] = {E::IKEKStatus::at("bIkek"), E::IKEKStatus::at("bIkekReset"),
                                               E::IKEKStatus::at("bControllerKey")};

// dwEncryptionStatus of the identify reply.
constexpr unsigned StandaloneModeBit = 2;
// Counted from bit 0, so the mask is 0x10000. While it is clear, the one-button check sends no
// sense.
constexpr unsigned RecoveryParamsSetBit = 16;

constexpr CodeText RetrievalStatuses[] = {
    {0, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED},
    {1, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NEEDED},
    {2, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_REQUESTED},
    {3, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID},
};
// Repeats code 3 of the table above and has to stay in step with it, since it decides whether the
// connection status is published.
constexpr uint8_t RetrievalValid = 3;

constexpr CodeText ConnectionStatuses[] = {
    {0, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED},
    {1, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_OK},
    {2, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_ONE_CONNECTION},
    {3, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_NO_CONNECTION},
    {4, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_OK},
    {5, ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_NO_CONNECTION},
};

// The position in this array is the bit number in the boot status reasons: bit 0 is the
// connectivity error, bit 4 the key mismatch. Reordering the names would publish reasons under the
// wrong attribute.
constexpr const char* BootStatusFlags[] = {
    ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR,
    ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_TORVAL,
    ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT,
    ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD,
    ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH,
};

// A code above 13 has no entry; the caller gives it the unknown text, so the attribute is still
// published.
constexpr CodeText InitialStatuses[] = {
    {0, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_APPLICABLE},
    {1, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED},
    {2, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_REQUESTED},
    {3, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED},
    {4, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND},
    {5, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR},
    {6, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_MISMATCH},
    {7, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_VERIFY},
    {8, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_VERIFY_IN_PROGRESS},
    {9, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_VERIFY_FAILED},
    {10, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_CHECK_REPLICATION},
    {11, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CHECK_REPLICATION},
    {12, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_FAILED_REPLICATION},
    {13, ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_BEING_IMPORTED},
};

// The recovery question: the bytes up to the first zero, at most 256.
std::string questionOf(const SenseRecoveryParams& record)
{
    return Common::textAt(answerOf(record), 0, QuestionLength);
}

// The senses call this before they send anything, so a failed or skipped sense leaves no value
// from an earlier run.
void clear(Core::Device& controller, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        controller.Clear(name);
}

// The controller was set up by the one-button setup: its recovery question
// is that setup's own.
bool isOneButtonSetup(Schema::ArrayController& controller, Core::OperationReturn& group)
{
    // A failure here stays in the shared return and so stops the senses that follow as well.
    SenseRecoveryParams sense;
    DeviceCommandReturn::executeCommand(sense, controller, group);
    // The return is tested first, so the answer is compared only after a successful sense. The
    // comparison is exact: a question that differs in one character is not the one-button setup.
    return group && questionOf(sense) == std::string(Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion);
}

// Works through gates, each of which ends or narrows what is published: the sense must succeed,
// bit 0 must report the cache as supported, and the retry values need a supported bit of their
// own.
void publishLocalKeyCache(Schema::ArrayController& controller, uint32_t status, Core::OperationReturn& group)
{
    // Removed up front because the paths that return early, and standalone mode, do not publish it
    // again.
    controller.Clear(ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT);
    SenseLocalKEKCache sense;
    DeviceCommandReturn::executeCommand(sense, controller, group);
    if (!group)
        return;
    const Common::WireBytes answer = answerOf(sense);
    // With supported bits of 0x3 the cache is supported and the retry attempts are published, but
    // not the interval, which needs 0x4.
    const uint32_t supportedBits = answer.le32(LocalKeyCache::SupportedBits);
    publishFlag(controller, ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED, (supportedBits & 1u) != 0);
    if ((supportedBits & 1u) == 0)
        return;
    // Persistence is reported only outside standalone mode, that is, while bit 2 of the identify
    // status is clear. It is bit 1 of the answer's flags.
    if (((status >> StandaloneModeBit) & 1u) == 0)
        publishFlag(controller, ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT, (answer.le32(LocalKeyCache::Flags) & 0x2u) != 0);
    if (supportedBits & 0x2u)
        publishU16(controller, ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS, answer.le16(LocalKeyCache::CurrentRetryAttempts));
    if (supportedBits & 0x4u)
        publishU16(controller, ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL, answer.le16(LocalKeyCache::CurrentRetryInterval));
}

// False when the sense did not answer: this run knows no boot password.
bool publishBootPassword(Schema::ArrayController& controller, Core::OperationReturn& group, bool& passwordSet)
{
    clear(controller, {ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED,
                       ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
                       ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS});
    SenseBootPasswordStatus sense;
    DeviceCommandReturn::executeCommand(sense, controller, group);
    if (!group)
        return false;
    // A status of 0x3005 reads as password set (bit 0), not locked (bit 1 clear), suspended
    // password present (bit 2) and 0x3005 >> 12 = 3 unlock attempts.
    const uint16_t status = answerOf(sense).le16(BootPasswordStatusWord);
    passwordSet = (status & 0x1u) != 0;
    publishFlag(controller, ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET, passwordSet);
    publishFlag(controller, ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED, (status & 0x2u) != 0);
    publishFlag(controller, ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD, (status & 0x4u) != 0);
    // The shift leaves the top four bits, so the number lies between 0 and 15.
    publishU16(controller, ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS, status >> 12);
    return true;
}

// Publishes the remaining attempts and lockout seconds for the crypto and user roles, all four or
// none.
void publishPasswordStatus(Schema::ArrayController& controller, Core::OperationReturn& group)
{
    clear(controller, {ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO,
                       ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER,
                       ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO,
                       ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER});
    SensePasswordStatus sense;
    DeviceCommandReturn::executeCommand(sense, controller, group);
    if (!group)
        return;
    const Common::WireBytes answer = answerOf(sense);
    // Without any role the counters have no meaning, so the four attributes stay cleared instead
    // of showing numbers.
    if (answer.le32(PasswordStatus::NumberOfRoles) == 0)
        return;
    publishU32(controller, ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO,
               answer.le32(PasswordStatus::CryptoAttemptsRemaining));
    publishU32(controller, ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER,
               answer.le32(PasswordStatus::UserAttemptsRemaining));
    publishU32(controller, ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO,
               answer.le32(PasswordStatus::CryptoLockoutSecondsRemaining));
    publishU32(controller, ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER,
               answer.le32(PasswordStatus::UserLockoutSecondsRemaining));
}

// The connection status depends on the retrieval status, so one answer can publish both, the first
// alone, or neither when the retrieval code is not in its table.
void publishKeyManager(Schema::ArrayController& controller, Core::OperationReturn& group)
{
    clear(controller,
          {ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS, ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS});
    SenseKeyManagerStatus sense;
    DeviceCommandReturn::executeCommand(sense, controller, group);
    if (!group)
        return;
    const Common::WireBytes answer = answerOf(sense);
    const uint8_t retrieval = answer.u8(KeyManagerStatus::RetrievalStatus);
    publishIfNotEmpty(controller, ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS,
                      textForCode(RetrievalStatuses, retrieval));
    // A retrieval status of 1 publishes "needed" and leaves the connection status cleared; only 3,
    // valid, lets the connection byte be read.
    if (retrieval == RetrievalValid)
        publishIfNotEmpty(controller, ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS,
                          textForCode(ConnectionStatuses, answer.u8(KeyManagerStatus::ConnectionStatus)));
}

void publishBootStatus(Schema::ArrayController& controller, Core::OperationReturn& group)
{
    // Cleared even if the sense is then not sent, so no reason from an earlier run remains.
    for (const char* name : BootStatusFlags)
        controller.Clear(name);
    SenseBootStatus sense;
    DeviceCommandReturn::executeCommand(sense, controller, group);
    if (!group)
        return;
    const Common::WireBytes answer = answerOf(sense);
    // Until the controller reports the status as complete, the reasons are not published at all,
    // not even as false.
    if (answer.le32(BootStatus::CompleteStatus) != 1)
        return;
    const uint32_t reasons = answer.le32(BootStatus::Reasons);
    // Publishes a true or false for each name. Reasons of 0x9 set bits 0 and 3: the connectivity
    // error and the bad boot password are true, the other three false.
    for (unsigned bit = 0; bit < sizeof BootStatusFlags / sizeof BootStatusFlags[0]; ++bit)
        publishFlag(controller, BootStatusFlags[bit], ((reasons >> bit) & 1u) != 0);
}

// Only with encryption on under remote key management.
void publishInitialKeyStatus(Schema::ArrayController& controller, Core::OperationReturn& group)
{
    // Comes before the mode test, so the statuses also disappear when encryption is turned off or
    // the controller moves to standalone mode.
    clear(controller, {ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK, ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET,
                       ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY});
    // Standalone mode must be reported as false explicitly. When the attribute is missing, the
    // mode is unknown and the sense is not sent.
    if (!controller.hasAttributeAndIs(ATTR_NAME_ENCRYPTION_ENABLED, ATTR_VALUE_ENCRYPTION_ENABLED_TRUE) ||
        !controller.hasAttributeAndIs(ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                      ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE))
        return;
    SenseIKEKStatus sense;
    DeviceCommandReturn::executeCommand(sense, controller, group);
    if (!group)
        return;
    const Common::WireBytes answer = answerOf(sense);
    // Runs parallel to InitialKeyStatuses: entry i names the attribute for the byte at offset i of
    // that array. A change to one order needs the same change to the other.
    const char* const names[] = {ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK, ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET,
                                 ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY};
    // An unlisted code such as 14 is published as unknown, unlike the key manager codes, which are
    // dropped when unlisted.
    for (std::size_t i = 0; i < 3; ++i)
        publish(controller, names[i],
                textForCode(InitialStatuses, answer.u8(InitialKeyStatuses[i]), ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_UNKNOWN));
}

// Sends the same sense as isOneButtonSetup again, since that check runs only with bit 16 set and
// does not keep its answer. An empty question publishes nothing.
void publishRecoveryQuestion(Schema::ArrayController& controller, Core::OperationReturn& group)
{
    controller.Clear(ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION);
    SenseRecoveryParams sense;
    DeviceCommandReturn::executeCommand(sense, controller, group);
    if (group)
        publishIfNotEmpty(controller, ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION, questionOf(sense));
}

} // namespace

// Expects the enabled, standalone mode, local key and firmware lock attributes to be current,
// because it reads them instead of sensing them.
void publishEncryptionStatusSenses(Schema::ArrayController& controller, uint32_t status)
{
    // Local to this call and handed to each sense by reference; this is how one failure reaches
    // all later senses while the caller learns nothing of it.
    Core::OperationReturn group;
    // Published as false first, so the attribute has a value even when the check below is skipped
    // or fails.
    publishFlag(controller, ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, false);
    controller.Clear(ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR);
    // The bit is tested first, so a controller without recovery parameters is not asked for its
    // question here.
    const bool oneButton = ((status >> RecoveryParamsSetBit) & 1u) != 0 && isOneButtonSetup(controller, group);
    if (oneButton)
        publishFlag(controller, ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, true);
    // The part of the soundness rule that attributes can answer: encryption enabled, standalone
    // mode, a local key set and firmware not locked. A missing attribute fails the first three but
    // passes the last.
    const bool soundSetup =
        controller.hasAttributeAndIs(ATTR_NAME_ENCRYPTION_ENABLED, ATTR_VALUE_ENCRYPTION_ENABLED_TRUE) &&
        controller.hasAttributeAndIs(ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                     ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE) &&
        controller.hasAttributeAndIs(ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET, ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE) &&
        !controller.hasAttributeAndIs(ATTR_NAME_ENCRYPTION_FW_LOCKED, ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE);

    publishLocalKeyCache(controller, status, group);
    // A one-button setup is sound only without a boot password, as this
    // run's boot password sense reports it; without that answer no setup
    // error is decided.
    bool bootPasswordSet = false;
    // The boot password sense stands first in the condition, so it runs on every controller and
    // fills bootPasswordSet before that is read. For a one-button setup with all attributes sound,
    // a set boot password alone raises the error; a failed sense raises none.
    if (publishBootPassword(controller, group, bootPasswordSet) && oneButton && (!soundSetup || bootPasswordSet))
        publish(controller, ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR,
                ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR_TRUE);
    // These calls are made even after a failure, because each one also removes its own old
    // attributes. Returning early from here would leave them in place.
    publishPasswordStatus(controller, group);
    publishKeyManager(controller, group);
    publishBootStatus(controller, group);
    publishInitialKeyStatus(controller, group);
    publishRecoveryQuestion(controller, group);
}

} // namespace Operations
