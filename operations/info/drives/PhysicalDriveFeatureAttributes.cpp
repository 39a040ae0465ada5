// The groups of the physical-drive read that describe optional features of
// a drive, each published only when its controller announces the feature:
// drive and carrier authentication, SSD wear, controller-based encryption,
// write-buffer download modes, and how the drive is exposed to the host in
// host-bus-adapter and mixed port modes.
#include "common/text/Conversion.h"
#include "core/devicemodel/Device.h"
#include "operations/discovery/controllers/DiscoverPorts.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/drives/ReadPhysicalDriveInfo.h"
#include "operations/info/drives/SsdWearEstimate.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "schema/search/PortsBelow.h"

#include <algorithm>

namespace Operations {

namespace {

using Common::WireBytes;
using namespace AttributeWriting;

namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

constexpr unsigned WearOutTrip = 0x0200;             // wExtraDeviceFlags
constexpr unsigned ExtendedInfoSupported = 0x0400;   // wExtraDeviceFlags
// The endurance word carries two things: bits 0 to 14 hold the percentage used in hundredths and
// bit 15 is the log-full flag, so each is masked out before use.
constexpr unsigned EnduranceMask = 0x7FFF;
constexpr unsigned LogFull = 0x8000;
constexpr uint32_t EncryptedDrive = 0x02;            // dwMiscDriveFlags
constexpr uint32_t MaskedWithReservedInfo = 0x80;    // dwMiscDriveFlags
constexpr unsigned DataKeysVolatile = 0x08;          // wDriveEncryptionFlags
constexpr unsigned DataKeysVolatileBackup = 0x10;    // wDriveEncryptionFlags
constexpr unsigned NoConnector = 0xFF;
// Indexed in step with the ConnectorInfo bytes. If Field::Connectors grew, the array would still
// compile with null names at its end, so names must be added along with it.
constexpr const char* ConnectorPhyNames[Field::Connectors] = {
    "ATTR_NAME_DRIVE_CONNECTOR_PHY0",
    "ATTR_NAME_DRIVE_CONNECTOR_PHY1",
    "ATTR_NAME_DRIVE_CONNECTOR_PHY2",
    "ATTR_NAME_DRIVE_CONNECTOR_PHY3",
};
// Compared with the connector mode after that has been clamped to 0 through 3.
constexpr unsigned MixedPortMode = 2;

// Also builds the key for portNumbered, so its form without leading zeros has to match the text
// held in a port's connection number.
std::string decimal(unsigned long long value) { return std::to_string(value); }

// The port of connection number `number` among `ports` (below a
// controller, in the order of the downward walk): the first of that number,
// as a search for it would answer; null when none has it.
const Core::Device* portNumbered(const Core::DeviceList& ports, const std::string& number)
{
    // The result is borrowed from the list's shared pointers, so the caller must keep the list
    // alive while using it; publishConnectors does so by declaring its list outside the connector
    // loop.
    for (const Common::shared_ptr<Core::Device>& port : ports)
        if (port->hasAttributeAndIs("ATTR_NAME_PORT_CONNECTION_NUMBER", number))
            return port.get();
    return nullptr;
}

// Removed before the encryption group publishes; some come back.
constexpr const char* EncryptionRemoved[] = {
    "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_NEEDS_KEY",
    "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY",
    "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY",
    "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_NVRAM_KEY",
    "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING",
    "ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK",
    "ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND",
    "ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_ZULK_CONNECTION_ISSUE",
};

// An encryption flag bit and the attribute its TRUE value goes to.
struct FlagBit {
    uint32_t bit;
    const char* name;
};
// These bits belong to the one-byte EncryptionFlags field, not to wDriveEncryptionFlags, where
// 0x10 has another meaning. Several can be set at once: 0x44 publishes both the bad-key and the
// KEK-not-found attribute.
constexpr FlagBit EncryptionFlagBits[] = {
    {0x04, "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY"},
    {0x10, "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING"},
    {0x20, "ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK"},
    {0x40, "ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND"},
    {0x80, "ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_ZULK_CONNECTION_ISSUE"},
};
// Tested against dwMiscDriveFlags, the word that also holds EncryptedDrive and
// MaskedWithReservedInfo.
constexpr FlagBit WriteBufferModeBits[] = {
    {0x04, "ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D"},
    {0x08, "ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_E"},
    {0x10, "ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_7"},
    {0x20, "ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_5"},
};

// Shared by publishHostExposure and publishConnectors, so that a masked drive is published as not
// exposed by either.
bool isMasked(const Common::WireBytes& answer) { return (answer.le32(Field::MiscDriveFlags) & MaskedWithReservedInfo) != 0; }

void publishExposed(ReadPhysicalDriveInfo::Visit& v, bool exposed)
{
    publish(v.drive, "ATTR_NAME_DRIVE_EXPOSED_TO_OS", flagOf("ATTR_NAME_DRIVE_EXPOSED_TO_OS", exposed));
}

} // namespace

// The carrier byte is read first because it decides whether the drive byte is consulted: zero
// marks both results as not applicable and leaves the drive byte unread.
void ReadPhysicalDriveInfo::publishAuthentication(Visit& v)
{
    if (!v.controllerSays("ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT",
                        "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE"))
        return;
    const Common::WireBytes answer = v.answer();
    const unsigned carrier = answer.u8(Field::CarrierAuthentication);
    if (carrier == 0) {
        publish(v.drive, "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS",
                "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK");
        publish(v.drive, "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS",
                "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK");
    } else {
        const unsigned drive = answer.u8(Field::DriveAuthentication);
        // Only 0x80 counts as a pass. The values 0 and 1 have failure texts of their own, and any
        // other value, such as 2, becomes the general failure.
        publish(v.drive, "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS",
                drive == 0      ? "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0"
                : drive == 1    ? "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1"
                : drive == 0x80 ? "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_OK"
                                : "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL");
        publish(v.drive, "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS",
                carrier == 1   ? "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK"
                : carrier == 2 ? "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION"
                               : "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL");
    }
    // Both versions are published for a carrier byte of zero as well.
    publish(v.drive, "ATTR_NAME_CARRIER_APPLICATION_VERSION", decimal(answer.u8(Field::CarrierApplicationVersion)));
    publish(v.drive, "ATTR_NAME_CARRIER_BOOTLOADER_VERSION", decimal(answer.u8(Field::CarrierBootloaderVersion)));
}

// Passes three gates: the controller's gauge support, a SATA or SAS SSD interface, and the drive's
// extended-information bit. Failing either of the first two publishes nothing; failing the third
// still publishes that the information is unsupported.
void ReadPhysicalDriveInfo::publishSsdWear(Visit& v)
{
    if (!v.controllerSays("ATTR_NAME_GASGAUGE_SUPPORTED", "ATTR_VALUE_GASGAUGE_SUPPORTED_TRUE"))
        return;
    const std::string_view interface = Schema::PhysicalDrive::interfaceTypeExText(v.identify);
    if (interface != "ATTR_VALUE_INTERFACE_SATA_SSD" && interface != "ATTR_VALUE_INTERFACE_SAS_SSD")
        return;
    const Common::WireBytes answer = v.answer();
    const unsigned extra = answer.le16(Field::ExtraDeviceFlags);
    const bool supported = (extra & ExtendedInfoSupported) != 0;
    publish(v.drive, "ATTR_NAME_EXINFO_SUPPORTED", flagOf("ATTR_NAME_EXINFO_SUPPORTED", supported));
    if (!supported)
        return;
    const unsigned hours = answer.le16(Field::PowerOnHours);
    publish(v.drive, "ATTR_NAME_EXINFO_POWER_ON_HOURS", decimal(hours));
    const bool trip = (extra & WearOutTrip) != 0;
    publish(v.drive, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
            flagOf("ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", trip));
    const unsigned endurance = answer.le16(Field::PercentEnduranceUsed);
    // The word 0x8FA0 becomes 0x0FA0 after masking, which is 4000 and so 40.0 percent, while its
    // top bit reports the log as full further down. Unmasked, the same word would read as 367.68
    // percent.
    const double used = (endurance & EnduranceMask) / 100.0;
    publish(v.drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION", Core::AttributeValue(used));
    const SsdWearEstimate estimate = estimateSsdWear(used, hours);
    // A drive that has already tripped gets no remaining days and no warnings, and neither does
    // one for which estimateSsdWear gives no estimate.
    if (!trip && estimate.estimated) {
        publish(v.drive, "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", decimal(estimate.days));
        publish(v.drive, "ATTR_NAME_EXINFO_HAS_56DAY_WARNING",
                flagOf("ATTR_NAME_EXINFO_HAS_56DAY_WARNING", estimate.within56Days));
        publish(v.drive, "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", estimate.utilizationWarning);
    }
    publish(v.drive, "ATTR_NAME_EXINFO_LOG_FULL", flagOf("ATTR_NAME_EXINFO_LOG_FULL", (endurance & LogFull) != 0));
}

void ReadPhysicalDriveInfo::publishEncryption(Visit& v)
{
    if (!v.controllerSays("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"))
        return;
    // Clearing comes first so that a condition gone since an earlier read does not linger: the
    // loop below publishes TRUE values and has no branch that withdraws one.
    for (const char* name : EncryptionRemoved)
        remove(v.drive, name);
    const Common::WireBytes answer = v.answer();
    const unsigned flags = answer.u8(Field::EncryptionFlags);
    const bool encrypted = (answer.le32(Field::MiscDriveFlags) & EncryptedDrive) != 0;
    // The condition bits count only on an encrypted drive; on any other they are ignored and the
    // attributes removed above stay removed.
    if (flags != 0 && encrypted)
        for (const FlagBit& bit : EncryptionFlagBits)
            if ((flags & bit.bit) != 0)
                publish(v.drive, bit.name, flagOf(bit.name, true));
    publish(v.drive, "ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", flagOf("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", encrypted));
    if (encrypted)
        publish(v.drive, "ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME",
                Common::Trim(textAt(answer, Field::EncryptionKeyName, Field::EncryptionKeyNameLength)));
    // The two volatility flags come from a separate word and are published as true or false
    // whether or not the drive is encrypted.
    const unsigned keys = answer.le16(Field::DriveEncryptionFlags);
    publish(v.drive, "ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE",
            flagOf("ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE", (keys & DataKeysVolatile) != 0));
    publish(v.drive, "ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP",
            flagOf("ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP", (keys & DataKeysVolatileBackup) != 0));
}

void ReadPhysicalDriveInfo::publishHostExposure(Visit& v)
{
    const Common::WireBytes answer = v.answer();
    const uint32_t misc = answer.le32(Field::MiscDriveFlags);
    // Support is told by presence: a set bit writes a TRUE value and a clear bit removes the
    // attribute. With 0x14, modes D and 7 are set while E and 5 are removed.
    for (const FlagBit& bit : WriteBufferModeBits) {
        if ((misc & bit.bit) != 0)
            set(v.drive, bit.name, flagOf(bit.name, true));
        else
            remove(v.drive, bit.name);
    }
    const bool masked = isMasked(answer);
    set(v.drive, "ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", flagOf("ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", masked));
    // Needs both a controller in HBA mode and an unmasked drive. publishConnectors writes the same
    // attribute under its own conditions, so keep both in view when changing either.
    publishExposed(v, v.controllerSays("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA") && !masked);
}

// Publishes the drive's connectors, then compares its port mode with the modes of the ports it is
// attached to, which settles the drive type and host exposure. Without mixed-mode support on the
// controller all of this is skipped, and just a drive already typed as HBA mode has its exposure
// published.
void ReadPhysicalDriveInfo::publishConnectors(Visit& v)
{
    const Common::WireBytes answer = v.answer();
    const bool masked = isMasked(answer);
    if (!v.controllerSays("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE")) {
        if (v.drive.hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"))
            publishExposed(v, !masked);
        return;
    }
    unsigned char uniqueId[Field::DeviceUniqueIdLength] = {};
    answer.copyOut(Field::DeviceUniqueId, uniqueId, sizeof uniqueId);
    publish(v.drive, "ATTR_NAME_DRIVE_UNIQUE_ID",
            Conversion::arrayToString<unsigned char>(uniqueId, sizeof uniqueId, ""));
    // A mode byte above 3 is treated as 3, which keeps the index passed to portMode within 0 to 3.
    const unsigned modeIndex = std::min<unsigned>(answer.u8(Field::ConnectorMode), 3);
    const char* mode = DiscoverPorts::portMode(modeIndex);
    publish(v.drive, "ATTR_NAME_PORT_MODE", mode);
    for (std::size_t i = 0; i < Field::Connectors; ++i)
        publish(v.drive, ConnectorPhyNames[i], byteValue(answer.u8(Field::ConnectorInfo + i)));

    // portsMatch turns false only on a port that is found and has a different mode, so a drive
    // with no connector in use, or whose ports are not found, is published as matching.
    bool portsMatch = true, anyPortInHbaMode = false, pendingHba = false;
    unsigned connectors = 0;
    // One walk serves all connectors of a drive.
    Core::DeviceList ports;
    // A separate flag is needed because an empty list is a valid result: testing for emptiness
    // would repeat the walk for each connector of a controller without ports.
    bool portsRead = false;
    for (std::size_t i = 0; i < Field::Connectors; ++i) {
        const unsigned connection = answer.u8(Field::ConnectorInfo + i);
        if (connection == NoConnector)
            continue;
        // Counted before the port lookup, so a connector whose port is not found still counts
        // towards dual domain.
        ++connectors;
        if (!portsRead) {
            ports = Schema::portsBelow(v.controller);
            portsRead = true;
        }
        const Core::Device* port = portNumbered(ports, decimal(connection));
        if (port == nullptr)
            continue;
        if (!port->hasAttributeAndIs("ATTR_NAME_PORT_MODE", mode))
            portsMatch = false;
        if (port->hasAttributeAndIs("ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"))
            anyPortInHbaMode = true;
        if (port->hasAttributeAndIs("ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_HBA"))
            pendingHba = true;
    }
    publish(v.drive, "ATTR_NAME_DRIVE_PORTS_MATCH", flagOf("ATTR_NAME_DRIVE_PORTS_MATCH", portsMatch));
    // One attached port in HBA mode is enough, whatever the drive's own mode byte says.
    if (anyPortInHbaMode) {
        publish(v.drive, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE");
        publishExposed(v, !masked);
    } else {
        const auto type = v.drive.driveType();
        const bool unassignedOrBare = type == Schema::PhysicalDrive::BARE_ARRAY_DATA_DRIVE ||
                                      type == Schema::PhysicalDrive::BARE_ARRAY_SPARE_DRIVE ||
                                      type == Schema::PhysicalDrive::UNASSIGNED_DRIVE;
        // An array member is not exposed here even in mixed mode; the drive must be unmasked and
        // either unassigned or one of the two bare types.
        publishExposed(v, !masked && modeIndex == MixedPortMode && unassignedOrBare);
        // The pending type is published only while no attached port is in HBA mode yet; otherwise
        // the branch above has already published the final type.
        if (pendingHba)
            publish(v.drive, "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING");
    }
    // Connector bytes 1, 2, 0xFF and 0xFF count as two connectors and give TRUE.
    publish(v.drive, "ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN",
            flagOf("ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN", connectors >= 2));
}

} // namespace Operations
