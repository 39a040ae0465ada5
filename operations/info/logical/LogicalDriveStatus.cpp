// The logical drive's status, encryption state, multi-domain state, the
// progress of a rebuild, expansion or parity initialization with the marks
// on the physical drives being rebuilt, and its spare flags.
#include "common/text/Conversion.h"
#include "operations/info/logical/LogicalDriveProgress.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "operations/info/ReplyBytes.h"
#include "operations/info/logical/ReplyTables.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/records/bmic/SmallUnitCounts.h"
#include "core/attributes/AttributeNumber.h"

namespace Operations {

namespace {

using Core::numberOf;
using Common::WireBytes;
using namespace AttributeWriting;
namespace Field = StructureLayouts::LogicalDriveStatusLayout;
namespace Progress = LogicalDriveProgress;

constexpr unsigned Encrypted = 0x01;           // bEncryptionFlags
constexpr unsigned PathFailure = 0x02;         // bRedundantCablingFlags
constexpr unsigned CachingLogicalDrive = 0x04; // bLogicalDriveProperty
// The byte of additional encryption flags exists only when the reply's fixed structure length is
// greater than its own offset; a length equal to the offset means the structure ends just before
// it.
constexpr std::size_t AdditionalEncryptionPresentAbove = Field::AdditionalEncryptionFlags;
using StructureLayouts::SmallPhysicalUnits;

// A flag bit and the attribute whose TRUE or FALSE value it gives.
struct FlagBit {
    // A mask rather than a bit number: publishFlags ANDs it with the status byte.
    unsigned bit;
    const char* name;
};
// These masks apply to the same byte as Encrypted, whose bit 0x01 is left out here because
// publishEncryption writes it as an ON or OFF value of its own.
constexpr FlagBit EncryptionDetail[] = {
    {0x02, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT"},
    {0x04, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT"},
    {0x08, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING"},
    {0x10, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING"},
    {0x20, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING"},
};
// Bits 0 and 1 of the additional encryption byte; bits 2 to 4 of that byte are the index into
// VolatileKeyStatus.
constexpr FlagBit VolatileKeys[] = {
    {0x01, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE"},
    {0x02, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP"},
};
// Indexed by a three-bit field, so it must keep eight entries: the values 0, 5, 6 and 7 all give
// NO_OP, and a shorter table would be read past its end.
constexpr const char* VolatileKeyStatus[8] = {"NO_OP", "BACKUP_IN_PROGRESS", "BACKUP_AND_SET_IN_PROGRESS",
                                              "RESTORE_IN_PROGRESS", "DELETE_IN_PROGRESS", "NO_OP", "NO_OP", "NO_OP"};
// Shares the spare status byte with PredictiveSpareFlags. The masks of the two tables do not
// overlap, so each can be published without the other.
constexpr FlagBit SpareFlags[] = {
    {0x01, "ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED"},
    {0x02, "ATTR_NAME_VOLUME_SPARE_STATUS_REBUILDING"},
    {0x04, "ATTR_NAME_VOLUME_SPARE_STATUS_SPARE_REBUILT"},
    {0x08, "ATTR_NAME_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED"},
    {0x10, "ATTR_NAME_VOLUME_SPARE_STATUS_ACTIVATED"},
    {0x20, "ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION"},
};
constexpr FlagBit PredictiveSpareFlags[] = {
    {0x40, "ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE"},
    {0x80, "ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE"},
};

// Cleared before every run's encryption step, so that what the controller
// stops reporting does not stay.
constexpr const char* EncryptionAttributes[] = {
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION",
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT",
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT",
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING",
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING",
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING",
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP",
    "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
};

// Must list every attribute publishProgress can write. One added there but not here would keep its
// last figure after the drive has left the state it belongs to.
constexpr const char* ProgressAttributes[] = {
    "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD",
    "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND",
    "ATTR_NAME_REBUILD_PERCENT_COMPLETE",
    "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE",
    "ATTR_NAME_EXPAND_PERCENT_COMPLETE",
    "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED",
};

// Writes every attribute of the table [first, last), FALSE for a clear bit as well as TRUE for a
// set one. With EncryptionDetail and bits 0x0B, key wait (0x02) and rekey running (0x08) become
// TRUE and the other three FALSE; bit 0x01 matches no entry.
void publishFlags(Core::Device& device, const FlagBit* first, const FlagBit* last, unsigned bits)
{
    for (const FlagBit* flag = first; flag != last; ++flag)
        publish(device, flag->name, flagOf(flag->name, (bits & flag->bit) != 0));
}

// Works from the general to the particular and returns at the first condition that does not hold,
// so what was published up to then stays: ON or OFF for an encrypting controller, the detail flags
// for an encrypted data drive, the volatile key state when the reply is long enough to hold it.
void publishEncryption(Schema::LogicalDrive& drive, const Common::WireBytes& status)
{
    for (const char* name : EncryptionAttributes)
        remove(drive, name);
    // Without a controller, or with encryption not enabled on it, the drive ends up with none of
    // the encryption attributes, not even OFF.
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.pParent());
    if (!controller || !controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"))
        return;
    const unsigned flags = status.u8(Field::EncryptionFlags);
    const bool encrypted = (flags & Encrypted) != 0;
    publish(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION",
            encrypted ? "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON" : "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF");
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configSense(drive.logicalDriveNumber());
    // A failed configuration command is not passed on to the caller; it only keeps the details
    // from being published, while the ON or OFF written above remains.
    Core::OperationReturn ignored;
    // The details are a data drive's: without the configuration it is not
    // known to be one.
    if (!DeviceCommandReturn::executeCommand(configSense, static_cast<BMICDevice&>(drive), ignored) || !encrypted)
        return;
    // The caching property is in the configuration reply, not in the status reply, which is why a
    // second command is needed here.
    const bool caching =
        (replyBytes(configSense.payload).u8(Schema::LogicalDriveConfigField::LogicalDriveProperty) & CachingLogicalDrive) != 0;
    if (caching)
        return;
    publishFlags(drive, std::begin(EncryptionDetail), std::end(EncryptionDetail), flags);
    // A shorter structure has no additional flags byte, and whatever lay at that offset would be
    // taken for key flags.
    if (status.le32(Field::FixedStructureLength) <= AdditionalEncryptionPresentAbove)
        return;
    const unsigned additional = status.u8(Field::AdditionalEncryptionFlags);
    publishFlags(drive, std::begin(VolatileKeys), std::end(VolatileKeys), additional);
    // With additional at 0x0D, bit 0 makes the volatile flag TRUE, bit 1 leaves the backup flag
    // FALSE, and (0x0D >> 2) & 7 is 3, RESTORE_IN_PROGRESS.
    publish(drive, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
            valueOf("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS", VolatileKeyStatus[(additional >> 2) & 7]));
}

// The physical drives a running rebuild involves.
void markRebuildingDrives(Schema::LogicalDrive& drive, const Common::WireBytes& status, const PhysicalDriveMap& replacements)
{
    // May be null; publishPhysDriveRebuildingInfo then returns without marking anything.
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(drive.getDevicePtr());
    // Three sources are tried in turn: the one-byte drive number, the 16-bit drive number, then
    // the table of percentages per drive. The first two name a single drive and end the search.
    const unsigned big = status.u8(Field::BigDriveRebuilding);
    const unsigned extended = status.le16(Field::ExtendedDriveRebuilding);
    // 0xFF means that this field names no drive, so drive number 255 can only come from the
    // sources below.
    if (big != 0xFF) {
        ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(system, static_cast<unsigned short>(big), replacements);
        return;
    }
    // 0xFFFF plays the same part for the wider field.
    if (extended != 0xFFFF) {
        ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(system, static_cast<unsigned short>(extended), replacements);
        return;
    }
    // The percentage table is consulted only when the drive's maximum of physical units is above
    // the small count.
    const unsigned units = drive.maxPhysicalUnits();
    if (units <= SmallPhysicalUnits)
        return;
    // Several drives can be rebuilding at once. A call for drive 3 may set drive 5 to waiting, but
    // the later call for 5 sets it to rebuilding, and drive 3 keeps its mark because only drives
    // with status OK are turned to waiting.
    for (unsigned i = 0; i < units; ++i) {
        // The table has one byte per physical drive. The first entry that lies outside the reply
        // ends the loop, as those after it lie further on.
        std::size_t at = 0;
        if (!extendedEntryAt(status, units, i, Field::OffsetToDriveRebuildPercentage, 2, 1, at))
            break;
        // Only a rebuild under way counts: 1 and 99 mark the drive, while 0 and 100 or more do
        // not.
        const unsigned percent = status.u8(at);
        if (percent >= 1 && percent <= 99)
            ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(system, static_cast<unsigned short>(i), replacements);
    }
}

// The state selects one group of attributes, and a state not named here publishes none. The caller
// must have removed ProgressAttributes first, since nothing is cleared here.
void publishProgress(Schema::LogicalDrive& drive, const Common::WireBytes& status, const std::string& state)
{
    const unsigned long long left = Progress::blocksLeft(status);
    const std::string leftText = std::to_string(left);
    double percent = 0;
    if (state == "ATTR_VALUE_STATUS_RECOVERING") {
        // The map serves twice: it tells which drives wait for their rebuild, and its count enters
        // the fault tolerance percentage.
        const PhysicalDriveMap replacements = Progress::replacementDrives(status, drive.maxPhysicalUnits());
        markRebuildingDrives(drive, status, replacements);
        publish(drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", leftText);
        // When no percentage can be worked out, the count of blocks left stays published and both
        // percentages stay absent.
        if (!Progress::percentDone(numberOf(drive, "ATTR_NAME_BLOCKS_PER_DRIVE"), left, percent))
            return;
        publish(drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE", Core::AttributeValue(percent));
        // The fault tolerance figure is derived from the rebuild percentage, so it can only follow
        // a successful percentDone.
        const auto drives = Conversion::toNumber<unsigned short>(drive.getValueFor("ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE"));
        double tolerance = 0;
        if (Progress::faultTolerancePercent(percent, drives, replacements.count(), tolerance))
            publish(drive, "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", Core::AttributeValue(tolerance));
    } else if (state == "ATTR_VALUE_STATUS_READY_FOR_RECOVERY") {
        // The rebuild has not begun, so the percentage is a plain zero and no physical drive is
        // marked.
        publish(drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", leftText);
        publish(drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE", Core::AttributeValue(0.0));
    } else if (state == "ATTR_VALUE_STATUS_EXPANDING" || state == "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING" ||
               state == "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION") {
        // Rekeying and encryption migration report through the expansion attributes. The total
        // here is the drive's useable blocks, whereas a rebuild is measured against the blocks per
        // drive.
        publish(drive, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", leftText);
        if (Progress::percentDone(numberOf(drive, "ATTR_NAME_USEABLE_BLOCKS"), left, percent))
            publish(drive, "ATTR_NAME_EXPAND_PERCENT_COMPLETE", Core::AttributeValue(percent));
    } else if (state == "ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION") {
        publish(drive, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", leftText);
        publish(drive, "ATTR_NAME_EXPAND_PERCENT_COMPLETE", Core::AttributeValue(0.0));
    } else if (state == "ATTR_VALUE_STATUS_RPI_IN_PROGRESS") {
        // Parity initialization gives a percentage only; its blocks left are not published.
        if (Progress::percentDone(numberOf(drive, "ATTR_NAME_BLOCKS_PER_DRIVE"), left, percent))
            publish(drive, "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", Core::AttributeValue(percent));
    }
}

} // namespace

// The order matters: the status comes first because the progress step reads it back, the old
// progress is removed before the new is written, and the override for unsupported caching comes
// last.
void ReadLogicalDriveInfo::publishStatusInfo(Schema::LogicalDrive& drive, const Status& status)
{
    const Common::WireBytes answer = replyBytes(status);
    const std::string state = Schema::LogicalDrive::volumeStatus(status);
    publish(drive, "ATTR_NAME_STATUS", state);
    publishEncryption(drive, answer);
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.pParent());
    if (controller && controller->hasAttributeAndIs("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"))
        publish(drive, "ATTR_NAME_MULTI_DOMAIN_STATUS",
                (answer.u8(Field::RedundantCablingFlags) & PathFailure) != 0 ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"
                                                                             : "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK");
    for (const char* name : ProgressAttributes)
        remove(drive, name);
    publishProgress(drive, answer, drive.getValueFor("ATTR_NAME_STATUS"));
    // This attribute and the expand failure below are either TRUE or absent; removing them first
    // is what takes back an earlier TRUE.
    remove(drive, "ATTR_NAME_MEDIA_EXCHANGE_READY");
    if (answer.u8(Field::MediaExchanged) != 0)
        publish(drive, "ATTR_NAME_MEDIA_EXCHANGE_READY", "ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE");
    remove(drive, "ATTR_NAME_EXPAND_FAILURE");
    if (answer.u8(Field::ExpandFailure) != 0)
        publish(drive, "ATTR_NAME_EXPAND_FAILURE", "ATTR_VALUE_EXPAND_FAILURE_TRUE");
    // Replaces the status published at the top. Done any earlier, it would hide the controller's
    // own state from publishProgress, which would then match none of its branches.
    if (LogicalDriveProgress::cachingUnsupported(drive))
        publish(drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER");
}

// One status byte feeds both tables, each behind its own condition: a global switch for the
// general flags, the storage system's predictive spare setting for the other two.
void ReadLogicalDriveInfo::publishSpareInfo(Schema::LogicalDrive& drive, const Status& status)
{
    const unsigned spare = replyBytes(status).u8(Field::SpareStatus);
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental)
        publishFlags(drive, std::begin(SpareFlags), std::end(SpareFlags), spare);
    // When the setting is not enabled or no storage system is found, bits 0x40 and 0x80 are not
    // looked at and their attributes are left as they are.
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(drive.pParent());
    if (system && system->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"))
        publishFlags(drive, std::begin(PredictiveSpareFlags), std::end(PredictiveSpareFlags), spare);
}

} // namespace Operations
