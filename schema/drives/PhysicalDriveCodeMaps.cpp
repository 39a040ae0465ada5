// The physical drive's code-to-text maps of identify-reply fields.
#include "schema/devices/CodeText.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "common/bytes/WireBytes.h"

namespace Schema {

using namespace Interface::StorageMod::PhysicalDrive;

namespace {

// Fields of the identify-physical-drive reply: an RPM of 1 or bit 5 of the
// extra device flags marks a solid-state drive.
constexpr std::size_t RpmField = StructureLayouts::PhysicalDriveStatusLayout::Rpm;
constexpr std::size_t DeviceTypeField = StructureLayouts::PhysicalDriveStatusLayout::DeviceType;
constexpr std::size_t ExtraDeviceFlagsField = StructureLayouts::PhysicalDriveStatusLayout::ExtraDeviceFlags;
constexpr uint16_t SolidStateFlag = 0x20;

constexpr CodeText InterfaceTexts[] = {
    {0, ATTR_VALUE_INTERFACE_PARALLEL},
    {1, ATTR_VALUE_INTERFACE_SATA},
    {2, ATTR_VALUE_INTERFACE_SAS},
    {3, ATTR_VALUE_INTERFACE_SATA_LOGICAL},
    {4, ATTR_VALUE_INTERFACE_SAS_LOGICAL},
    {5, ATTR_VALUE_INTERFACE_EXPANDER},
    {6, ATTR_VALUE_INTERFACE_SEP},
    {7, ATTR_VALUE_INTERFACE_CONTROLLER},
    {8, ATTR_VALUE_INTERFACE_SMP},
    {0xFF, ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED},
};

// What a solid-state drive of an interface is reported as.
constexpr CodeText SolidStateInterfaceTexts[] = {
    {1, ATTR_VALUE_INTERFACE_SATA_SSD},
    {2, ATTR_VALUE_INTERFACE_SAS_SSD},
    {3, ATTR_VALUE_INTERFACE_SATA_SSD},
    {4, ATTR_VALUE_INTERFACE_SAS_SSD},
};

constexpr CodeText MaximumLinkRateTexts[] = {
    {1, ATTR_VALUE_MAXIMUM_LINK_RATE_PHY_DISABLED},
    {2, ATTR_VALUE_MAXIMUM_LINK_RATE_NEGOTIATION_FAILED},
    {3, ATTR_VALUE_MAXIMUM_LINK_RATE_SATA_SPIN_UP_HOLD},
    {8, ATTR_VALUE_MAXIMUM_LINK_RATE_1_5_GBPS},
    {9, ATTR_VALUE_MAXIMUM_LINK_RATE_3_0_GBPS},
    {10, ATTR_VALUE_MAXIMUM_LINK_RATE_6_0_GBPS},
    {11, ATTR_VALUE_MAXIMUM_LINK_RATE_12_0_GBPS},
};

constexpr CodeText NegotiatedLinkRateTexts[] = {
    {1, ATTR_VALUE_NEGOTIATED_LINK_RATE_PHY_DISABLED},
    {2, ATTR_VALUE_NEGOTIATED_LINK_RATE_NEGOTIATION_FAILED},
    {3, ATTR_VALUE_NEGOTIATED_LINK_RATE_SATA_SPIN_UP_HOLD},
    {8, ATTR_VALUE_NEGOTIATED_LINK_RATE_1_5_GBPS},
    {9, ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS},
    {10, ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS},
    {11, ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS},
};

constexpr CodeText LastFailureReasonTexts[] = {
    {0x00, ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE},
    {0x01, ATTR_VALUE_LAST_FAILURE_REASON_INIT_REPLACEMENT_TOO_SMALL},
    {0x02, ATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS},
    {0x03, ATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS},
    {0x04, ATTR_VALUE_LAST_FAILURE_REASON_FAIL_DRIVE_COMMAND},
    {0x05, ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED},
    {0x06, ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED_IN_FINISH_REMAP},
    {0x07, ATTR_VALUE_LAST_FAILURE_REASON_TIMEOUT},
    {0x08, ATTR_VALUE_LAST_FAILURE_REASON_AUTOSENSE_FAILED},
    {0x09, ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_1},
    {0x0A, ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_2},
    {0x0B, ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY_BAD_SENSE},
    {0x0C, ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY},
    {0x0D, ATTR_VALUE_LAST_FAILURE_REASON_HARDWARE_ERROR},
    {0x0E, ATTR_VALUE_LAST_FAILURE_REASON_ABORTED_COMMAND},
    {0x0F, ATTR_VALUE_LAST_FAILURE_REASON_WRITE_PROTECTED},
    {0x10, ATTR_VALUE_LAST_FAILURE_REASON_SPIN_UP_FAILURE_IN_RECOVER},
    {0x11, ATTR_VALUE_LAST_FAILURE_REASON_REBUILD_WRITE_ERROR},
    {0x12, ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REPLACEMENT_TOO_SMALL},
    {0x13, ATTR_VALUE_LAST_FAILURE_REASON_BUS_RESET_RECOVERY_ABORTED},
    {0x14, ATTR_VALUE_LAST_FAILURE_REASON_HOT_REMOVED},
    {0x15, ATTR_VALUE_LAST_FAILURE_REASON_INIT_REQUEST_SENSE_FAILED},
    {0x16, ATTR_VALUE_LAST_FAILURE_REASON_INIT_START_UNIT_FAILED},
    {0x17, ATTR_VALUE_LAST_FAILURE_REASON_INQUIRY_FAILED},
    {0x18, ATTR_VALUE_LAST_FAILURE_REASON_NON_DISK_DEVICE},
    {0x19, ATTR_VALUE_LAST_FAILURE_REASON_READ_CAPACITY_FAILED},
    {0x1A, ATTR_VALUE_LAST_FAILURE_REASON_INVALID_BLOCK_SIZE},
    {0x1B, ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REQUEST_SENSE_FAILED},
    {0x1C, ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_START_UNIT_FAILED},
    {0x1D, ATTR_VALUE_LAST_FAILURE_REASON_WRITE_ERROR_AFTER_REMAP},
    {0x1E, ATTR_VALUE_LAST_FAILURE_REASON_INIT_RESET_RECOVERY_ABORTED},
    {0x1F, ATTR_VALUE_LAST_FAILURE_REASON_DEFERRED_WRITE_ERROR},
    {0x20, ATTR_VALUE_LAST_FAILURE_REASON_MISSING_IN_SAVE_RIS},
    {0x21, ATTR_VALUE_LAST_FAILURE_REASON_WRONG_REPLACE},
    {0x22, ATTR_VALUE_LAST_FAILURE_REASON_GDP_VPD_INQUIRY_FAILED},
    {0x23, ATTR_VALUE_LAST_FAILURE_REASON_GDP_MODE_SENSE_FAILED},
    {0x24, ATTR_VALUE_LAST_FAILURE_REASON_DRIVE_NOT_IN_48BIT_MODE},
    {0x25, ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DRIVE_TYPE_MIX},
    {0x26, ATTR_VALUE_LAST_FAILURE_REASON_INIT_DRIVE_TYPE_MIX},
    {0x27, ATTR_VALUE_LAST_FAILURE_REASON_PROTOCOL_ADAPTER_FAILED},
    {0x28, ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_EMPTY},
    {0x29, ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_OCCUPIED},
    {0x2A, ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_INVALID_BAY},
    {0x2B, ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED},
    {0x30, ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH},
    {0x31, ATTR_VALUE_LAST_FAILURE_REASON_TARNOX_HUNG_BUS},
    {0x32, ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DOMAIN_VALIDATION_FAILED},
    {0x33, ATTR_VALUE_LAST_FAILURE_REASON_INIT_DOMAIN_VALIDATION_FAILED},
    {0x34, ATTR_VALUE_LAST_FAILURE_REASON_INIT_HOT_PLUG_PROBE_FAILED},
    {0x35, ATTR_VALUE_LAST_FAILURE_REASON_TARNOX_SCAN_FAILED},
    {0x36, ATTR_VALUE_LAST_FAILURE_REASON_QUEUE_FULL_ON_ZERO},
    {0x37, ATTR_VALUE_LAST_FAILURE_REASON_SMART_ERROR_REPORTED},
    {0x38, ATTR_VALUE_LAST_FAILURE_REASON_PHY_RESET_FAILED},
    {0x40, ATTR_VALUE_LAST_FAILURE_REASON_ONLY_ONE_CTLR_CAN_SEE_DRIVE},
    {0x41, ATTR_VALUE_LAST_FAILURE_REASON_KC_VOLUME_FAILED},
    {0x42, ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT},
    {0x80, ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE},
    {0x81, ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_TOO_SMALL},
    {0x82, ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_DRIVE_TYPE_MIX},
    {0x83, ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE},
};

} // namespace

const char* PhysicalDrive::interfaceTypeText(unsigned char code)
{
    return textOfCode(InterfaceTexts, code, ATTR_VALUE_INTERFACE_UNKNOWN);
}

std::string PhysicalDrive::interfaceType(const unsigned char& code)
{
    return interfaceTypeText(code);
}

const char* PhysicalDrive::interfaceTypeExText(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status)
{
    const Common::WireBytes reply(status.bytes(), status.size());
    if (!reply.has(DeviceTypeField, 1))
        return ATTR_VALUE_INTERFACE_UNKNOWN;
    const unsigned char code = reply.u8(DeviceTypeField);
    const bool solidState =
        reply.le32(RpmField) == 1 || (reply.le16(ExtraDeviceFlagsField) & SolidStateFlag) != 0;
    if (solidState) {
        if (const char* text = textOfCode(SolidStateInterfaceTexts, code, nullptr))
            return text;
    }
    return interfaceTypeText(code);
}

std::string PhysicalDrive::interfaceTypeEx(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status)
{
    return interfaceTypeExText(status);
}

std::string PhysicalDrive::maximumLinkRate(const unsigned char& code)
{
    return textOfCode(MaximumLinkRateTexts, code, ATTR_VALUE_MAXIMUM_LINK_RATE_UNKNOWN);
}

std::string PhysicalDrive::negotiatedLinkRate(const unsigned char& code)
{
    return textOfCode(NegotiatedLinkRateTexts, code, ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN);
}

const char* PhysicalDrive::lastFailureReasonText(unsigned char code)
{
    return textOfCode(LastFailureReasonTexts, code, ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN);
}

std::string PhysicalDrive::lastFailureReason(const unsigned char& code)
{
    return lastFailureReasonText(code);
}

const char* PhysicalDrive::shingledMagneticRecordingSupportText(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>&)
{
    return ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE;
}

std::string PhysicalDrive::shingledMagneticRecordingSupport(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status)
{
    return shingledMagneticRecordingSupportText(status);
}

} // namespace Schema
