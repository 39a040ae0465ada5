// The drive read's groups that tell whether a drive is usable: sanitize
// support, the status with a running erase or sanitize, configuration
// membership, temperatures and parity-initialization capability.
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/drives/ReadPhysicalDriveInfo.h"
#include "operations/info/drives/Sanitize.h"
#include "schema/controllers/ArrayController.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"

namespace Operations {

namespace {

using Common::WireBytes;
using namespace AttributeWriting;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

// Named once because every status rule below writes this same attribute.
constexpr const char* Status = "ATTR_NAME_STATUS";
// Compared with the last-failure-reason byte of the identify answer; it only chooses between the
// two failed texts and never decides that a drive has failed.
constexpr unsigned char SmartErrorReported = 55;
// Bit 4 of the 16-bit extra flags. Set, it keeps a drive whose two low device flags are clear from
// being called failed, and later sends the status through the controller's erase read.
constexpr unsigned short ControllerHoldsEraseState = 0x0010;

// Interfaces whose erase state can be read from the drive itself, in the
// order they are tested.
constexpr const char* DirectEraseInterfaces[] = {
    "ATTR_VALUE_INTERFACE_SAS_SSD",
    "ATTR_VALUE_INTERFACE_SATA_SSD",
    "ATTR_VALUE_INTERFACE_SAS",
    "ATTR_VALUE_INTERFACE_SATA",
};

// A reason byte of 55 gives the PSA text, any other value the plain failed text. The caller must
// already know that the drive has failed.
const char* failedStatus(const Common::WireBytes& answer)
{
    return answer.u8(Field::LastFailureReason) == SmartErrorReported ? "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA"
                                                                      : "ATTR_VALUE_STATUS_FAILED";
}

// Writes the four values of one erase read together. The visit removes erase status, pattern and
// percentage at its start, so a run that does not come through here leaves none of the three on
// the drive.
void publishEraseOutputs(Core::Device& drive, const std::string& status, const std::string& eraseStatus,
                         const std::string& pattern, unsigned short percent)
{
    publish(drive, Status, status);
    publish(drive, "ATTR_NAME_ERASE_STATUS", eraseStatus);
    publish(drive, "ATTR_NAME_ERASE_PATTERN", pattern);
    publish(drive, "ATTR_NAME_ERASE_PERCENT_COMPLETE", Core::AttributeValue(percent));
}

} // namespace

// Runs whether or not the identify succeeded, because the capability flags come from the Sanitize
// object; only the model text is taken from the answer.
void ReadPhysicalDriveInfo::publishSanitizeSupport(Visit& v, Sanitize& sanitize)
{
    const char* supported = "ATTR_NAME_SANITIZE_ERASE_SUPPORTED";
    // A drive without sanitize gets just the false flag. The time estimates need no handling here,
    // as the visit has already removed them.
    if (!sanitize.m_bSanitizeEraseSupported) {
        publish(v.drive, supported, flagOf(supported, false));
        return;
    }
    const Common::WireBytes answer = v.answer();
    // The string is sized before the copy because copyOut writes into its storage. The model keeps
    // its full field length, so the whitelist test gets it untrimmed.
    std::string model(Field::DriveModelLength, '\0');
    answer.copyOut(Field::DriveModel, &model[0], model.size());
    const char* whitelisted = "ATTR_NAME_SANITIZE_WHITELISTED_DRIVE";
    publish(v.drive, whitelisted, flagOf(whitelisted, sanitize.DriveIsInWhitelist(model)));
    publish(v.drive, supported, flagOf(supported, true));
    const struct {
        const char* name;
        bool on;
    } methods[] = {
        {"ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED", sanitize.m_bCryptoScrambleSupported},
        {"ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED", sanitize.m_bBlockEraseSupported},
        {"ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED", sanitize.m_bOverwriteSupported},
        {"ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED", sanitize.m_bUnrestrictedSupported},
    };
    for (const auto& method : methods)
        publish(v.drive, method.name, flagOf(method.name, method.on));
    // Zero counts as no estimate, and the attribute then stays absent.
    if (sanitize.m_wSanitizeEstimatedTime != 0)
        publish(v.drive, "ATTR_NAME_SANITIZE_ESTIMATED_TIME", Core::AttributeValue(sanitize.m_wSanitizeEstimatedTime));
    // This estimate has two values that are not published, 0 and 0xFFFF; a value such as 2 is
    // published as it stands.
    const unsigned short crypto = sanitize.m_wCryptoScrambleEstimatedTime;
    if (crypto != 0 && crypto != 0xFFFF)
        publish(v.drive, "ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME", Core::AttributeValue(crypto));
}

// Works as a chain in which the first matching rule sets the status and returns: failed,
// predictive failure, not supported, transient data, running erase, controller-reported erase,
// then the last three outcomes. Moving a rule changes which status wins for a drive that matches
// several.
void ReadPhysicalDriveInfo::publishStatusAndEraseState(Visit& v, Sanitize& sanitize)
{
    const char* running = "ATTR_NAME_SANITIZE_ERASE_RUNNING";
    // This marker is published only as true and is not in the list the visit clears, so it has to
    // go here or a finished erase would still show as running.
    remove(v.drive, running);
    bool eraseRunning = false;
    if (!v.controllerSays("ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED", "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE")) {
        const std::string interface = v.drive.getValueFor("ATTR_NAME_INTERFACE");
        bool direct = false;
        for (const char* value : DirectEraseInterfaces)
            direct = direct || interface == value;
        // The drive itself is asked only when its interface is one of the four listed and the
        // Sanitize object reports direct access.
        if (direct && sanitize.m_bDirectAccess) {
            std::string status, eraseStatus, pattern;
            unsigned short percent = 0;
            sanitize.ReadEraseStatus(status, eraseStatus, pattern, percent);
            // Only an erase in progress is taken from the direct read. Any other result is
            // dropped, and the flags of the identify answer decide the status.
            if (status == "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS") {
                publish(v.drive, running, flagOf(running, true));
                publishEraseOutputs(v.drive, status, eraseStatus, pattern, percent);
                // There is no return here, so the failed, predictive, not-supported and transient
                // rules still get their turn and can publish a status of their own.
                eraseRunning = true;
            }
        }
    }

    const Common::WireBytes answer = v.answer();
    const unsigned deviceFlags = answer.u8(Field::DeviceFlags);
    const unsigned moreFlags = answer.u8(Field::MoreDeviceFlags);
    const unsigned extraFlags = answer.le16(Field::ExtraDeviceFlags);
    const unsigned char vorn = answer.u8(Field::VornSupport);
    // Failed needs both low device flags clear and the controller's erase bit clear. Device flags
    // 0x04 with extra flags 0x0000 is failed; the same flags with 0x0010 go on to the later rules,
    // and so do device flags 0x02.
    if ((deviceFlags & 0x03) == 0 && (extraFlags & ControllerHoldsEraseState) == 0) {
        publish(v.drive, Status, failedStatus(answer));
        return;
    }
    // Both bits have to be set: 0x0600 matches, 0x0200 alone does not.
    if ((extraFlags & 0x0600) == 0x0600) {
        publish(v.drive, Status, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
        return;
    }
    // Any non-zero byte ends the chain, and its text is published beside the status to say which
    // case it is.
    if (vorn != 0) {
        publish(v.drive, Status, "ATTR_VALUE_STATUS_NOT_SUPPORTED");
        publish(v.drive, "ATTR_NAME_VORN_SUPPORT", sharedText(Schema::ArrayController::vornSupport(vorn)));
        return;
    }
    if (v.drive.hasAttributeAndIs("ATTR_NAME_TRANSIENT_DATA_DRIVE", "ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE")) {
        publish(v.drive, Status, "ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE");
        return;
    }
    // The erase status is already on the drive; going on would let the closing rules replace it
    // with OK or a size message.
    if (eraseRunning)
        return;
    if ((extraFlags & ControllerHoldsEraseState) != 0) {
        std::string status, eraseStatus, pattern;
        unsigned short percent = 0;
        sanitize.ReadEraseStatusSupportedController(status, eraseStatus, pattern, percent);
        // An erase state the controller could not report leaves the drive to
        // the rules below rather than without a status.
        if (!status.empty()) {
            publishEraseOutputs(v.drive, status, eraseStatus, pattern, percent);
            return;
        }
    }
    // Needs bits 0 and 2 together and at least one of bits 1 and 3. 0x07 qualifies, since it has
    // 0x05 and 0x02; 0x05 alone does not and falls through to the block count, where any non-zero
    // total gives OK.
    if ((moreFlags & 0x05) == 0x05 && (moreFlags & 0x0A) != 0)
        publish(v.drive, Status, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
    else if (v.totalBlocks != 0)
        publish(v.drive, Status, "ATTR_VALUE_STATUS_OK");
    else
        publish(v.drive, Status, "ATTR_VALUE_STATUS_SIZE_NOT_VALID");
}

// The visit's path for an identify that did not succeed. No device flag is tested, so the outcome
// is one of the two failed texts.
void ReadPhysicalDriveInfo::publishFailedStatus(Visit& v) { publish(v.drive, Status, failedStatus(v.answer())); }

void ReadPhysicalDriveInfo::publishMembershipTemperaturesAndParity(Visit& v)
{
    const Common::WireBytes answer = v.answer();
    const unsigned extraFlags = answer.le16(Field::ExtraDeviceFlags);
    // Bit 6 of the extra flags, published as true or false on every call.
    const char* member = "ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER";
    set(v.drive, member, flagOf(member, (extraFlags & 0x0040) != 0));
    // Each temperature is used only if the answer reaches its offset. The comparison is strict
    // because an offset equal to the length is already one byte past the end.
    const std::size_t length = v.identify.size();
    const unsigned char current = answer.u8(Field::CurrentTemperature);
    // For the current temperature both 0 and 0xFF count as no reading, while the two limits below
    // leave out only 0. A value left out stays absent, as the visit removed all three first.
    if (length > Field::CurrentTemperature && current != 0 && current != 0xFF)
        set(v.drive, "ATTR_NAME_CURRENT_TEMPERATURE", Core::AttributeValue(current));
    const unsigned char threshold = answer.u8(Field::TemperatureThreshold);
    if (length > Field::TemperatureThreshold && threshold != 0)
        set(v.drive, "ATTR_NAME_TEMPERATURE_THRESHOLD", Core::AttributeValue(threshold));
    const unsigned char maximum = answer.u8(Field::MaximumTemperature);
    if (length > Field::MaximumTemperature && maximum != 0)
        set(v.drive, "ATTR_NAME_MAXIMUM_TEMPERATURE", Core::AttributeValue(maximum));
    // Bit 14 of the extra flags is looked at only when the controller reports rapid parity
    // initialization; otherwise the drive's capability is not written.
    if (v.controllerSays("ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED",
                       "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE")) {
        const char* rpi = "ATTR_NAME_RPI_CAPABLE";
        publish(v.drive, rpi, flagOf(rpi, (extraFlags & 0x4000) != 0));
    }
}

} // namespace Operations
