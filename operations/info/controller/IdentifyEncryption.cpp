// The encryption stretch of the identify step: three feature flags of the
// later flag words, whether the controller supports encryption, and when it
// does its encryption features, mode and status flags, before the
// encryption senses.
#include "operations/info/controller/CodeTexts.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/EncryptionAttributes.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

// Turns single bits and small codes of one identify reply into attributes on the controller
// object. publishIdentifyEncryption reads the reply through IdentifyFields, hands tables of name
// and bit position to publishFlags, and looks up multi-bit codes with textForCode. The support
// decision splits the path: without support the encryption attributes are removed and the function
// ends, while with it the feature byte, the mode and the status word are published in turn. The
// same status word then goes on to the senses.
constexpr std::size_t EncryptionFeatureByte = 8;
constexpr uint8_t EncryptionSupportedBit = 0x01;

// One table row. The bit is counted from the least significant end of the word given to
// publishFlags and must stay below 32, or the shift there is undefined.
struct FlagBit {
    const char* name;
    unsigned bit;
};

// Feature byte 8.
constexpr FlagBit EncryptionFeatures[] = {
    {ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED, 2},
    {ATTR_NAME_ENCRYPTION_VOLTRIM_MIXING_SUPPORTED, 3},
    {ATTR_NAME_ENCRYPTION_ACOUSTICS_MIXING_SUPPORTED, 4},
    {ATTR_NAME_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED, 5},
    {ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED, 6},
};

// dwEncryptionStatus, before the return-to-factory reason.
constexpr FlagBit StatusFlagsBeforeReason[] = {
    {ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS, 8},
    {ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED, 10},
    {ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, 11},
    {ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET, 12},
    {ATTR_NAME_ENCRYPTION_FW_LOCKED, 14},
    {ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET, 16},
    {ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET, 17},
    {ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD, 18},
    {ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, 19},
};

// dwEncryptionStatus, after the volume-creation bit.
constexpr FlagBit StatusFlagsAfterCreation[] = {
    {ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED, 25},
    {ATTR_NAME_ENCRYPTION_REMOTE_MODE_KEY_MISMATCH, 26},
    {ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET, 27},
    {ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED, 28},
};

// The code comes from a two-bit field, so 3 can occur and has no row here.
constexpr CodeText EncryptionModes[] = {
    {0, ATTR_VALUE_ENCRYPTION_MODE_BYPASS},
    {1, ATTR_VALUE_ENCRYPTION_MODE_ALTERNATING_BYPASS},
    {2, ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS},
};

// The code comes from a four-bit field, so 5 to 15 can occur; they take the fallback text passed
// at the lookup.
constexpr CodeText ReturnToFactoryReasons[] = {
    {0, ATTR_VALUE_ENCRYPTION_REASON_RTF_NOT_ME},
    {1, ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM},
    {2, ATTR_VALUE_ENCRYPTION_REASON_RTF_SRAM_POWER_LOST},
    {3, ATTR_VALUE_ENCRYPTION_REASON_RTF_CACHE_MODULE_CHANGED},
    {4, ATTR_VALUE_ENCRYPTION_REASON_RTF_ZMR_MODE},
};

// N is deduced from the table, so a row can be added without keeping a count. A clear bit is
// passed on as false, not skipped: for the word 0x0C, rows for bits 2 and 3 give true and a row
// for bit 4 gives false.
template <std::size_t N>
void publishFlags(Core::Device& controller, const FlagBit (&flags)[N], uint32_t word)
{
    for (const FlagBit& flag : flags)
        publishFlag(controller, flag.name, ((word >> flag.bit) & 1u) != 0);
}

// The failure text comes first. Both texts have the same type, so swapped arguments would compile
// and invert the result.
const char* passedOrFailed(bool failed, const char* whenFailed, const char* whenPassed)
{
    return failed ? whenFailed : whenPassed;
}

} // namespace

void ReadArrayControllerInfo::publishIdentifyEncryption(Schema::ArrayController& controller, const Identify& identify)
{
    const IdentifyFields fields(identify);
    const bool extraValid = isExtraControllerFlagsValid(identify);
    const uint32_t extra = fields.value(StructureLayouts::IdentifyControllerLayout::ExtraControllerFlags);
    publishFlag(controller, ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED, extraValid && ((extra >> 15) & 1u) != 0);
    publishFlag(controller, ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED,
                extraValid && ((extra >> 16) & 1u) != 0);
    // This member has its own validity test because it lies at its own offset, and the reported
    // length may cover one flag word but not the other.
    publishFlag(controller, ATTR_NAME_GASGAUGE_SUPPORTED,
                isEvenMoreControllerFlagsValid(identify) &&
                    fields.bit(StructureLayouts::IdentifyControllerLayout::EvenMoreControllerFlags, 12));

    const uint8_t features = fields.feature(EncryptionFeatureByte);
    // The firmware bit alone is not enough; the global capability mask must allow encryption too.
    const bool supported = (features & EncryptionSupportedBit) != 0 &&
                           Interface::StorageMod::GlobalCapabilityMaskClass::m_EncryptionSupport;
    publishFlag(controller, ATTR_NAME_ENCRYPTION_SUPPORTED, supported);
    if (!supported) {
        removeEncryptionAttributes(controller);
        return;
    }
    publishFlags(controller, EncryptionFeatures, features);

    // Cleared first because code 3 yields no text and publishIfNotEmpty then writes nothing, which
    // would leave an earlier mode standing.
    controller.Clear(ATTR_NAME_ENCRYPTION_MODE);
    publishIfNotEmpty(controller, ATTR_NAME_ENCRYPTION_MODE, textForCode(EncryptionModes, extra & 3u));

    const uint32_t status = fields.value(StructureLayouts::IdentifyControllerLayout::EncryptionStatus);
    const auto bit = [status](unsigned n) { return ((status >> n) & 1u) != 0; };
    publishFlag(controller, ATTR_NAME_ENCRYPTION_ENABLED, bit(0));
    publishFlag(controller, ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED, bit(2));
    // In this and the next two statuses a set bit means failure, so an all-clear word reports
    // three passes.
    publish(controller, ATTR_NAME_ENCRYPTION_SELFTEST_STATUS,
            passedOrFailed(bit(3), ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED,
                           ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED));
    publish(controller, ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS,
            passedOrFailed(bit(4), ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED,
                           ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_PASSED));
    publish(controller, ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS,
            passedOrFailed(bit(5), ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED,
                           ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_PASSED));
    publishFlags(controller, StatusFlagsBeforeReason, status);
    // Bits 20 to 23 hold the reason. A status of 0x00300000 shifts down to 3, the changed cache
    // module, while 0x00700000 gives 7 and the unknown text.
    publish(controller, ATTR_NAME_ENCRYPTION_REASON_RTF,
            textForCode(ReturnToFactoryReasons, (status >> 20) & 0xFu, ATTR_VALUE_ENCRYPTION_REASON_RTF_UNKNOWN));
    // The bit says creation is disabled.
    publishFlag(controller, ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED, !bit(24));
    publishFlags(controller, StatusFlagsAfterCreation, status);

    publishEncryptionStatusSenses(controller, status);
}

} // namespace Operations
