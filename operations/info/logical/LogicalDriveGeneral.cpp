// The logical drive's general attributes from its configuration (signatures,
// visibility, RAID level, parity groups and layout, stripe size, offset,
// boot support, spare rebuild mode, split-mirror backup time), its name and
// unique identifier, and, in the bottom-up pass, its type.
#include "common/text/Conversion.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "operations/info/ReplyBytes.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/scsi/DeviceIdentificationPages.h"
#include "transport/records/bmic/logical/IdentifyLogicalDriveLayout.h"
#include "transport/records/scsi/ScsiResponses.h"

#include <cstdio>

namespace Operations {

namespace {

using Common::WireBytes;
using namespace AttributeWriting;
namespace Field = Schema::LogicalDriveConfigField;

// LOGICAL_DRIVE_CONFIG, from the shared field list.
constexpr unsigned ParityGroupDistribution = 7;
// These two bits are read only in publishLogicalDriveType, where the caching bit is tested first.
constexpr unsigned SplitMirrorBackup = 0x02;       // bLogicalDriveProperty
constexpr unsigned CachingLogicalDrive = 0x04;

// IDENTIFY_LOGICAL_DRIVE
namespace Identify = StructureLayouts::IdentifyLogicalDriveLayout;
constexpr std::size_t VolumeLabel = Identify::at("sVolumeLabel");
// The size comes from the layout, so the scan in logicalDriveName follows the field if its length
// changes there.
constexpr std::size_t VolumeLabelLength = Identify::field("sVolumeLabel").size;
constexpr std::size_t Page83Identifier = Identify::at("bPage83Identifier");
// Sizes the local buffer and the copy alike, so the two cannot disagree.
constexpr std::size_t IdentifierLength = Identify::field("bPage83Identifier").size;

// A level listed here has no parity shift or distribution published. A level text not listed is
// handled as having parity, so a new level without parity must be added.
constexpr const char* NoParityLevels[] = {"ATTR_VALUE_RAID_0", "ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10",
                                          "ATTR_VALUE_RAID_1E"};
// Indexed by the low two bits of the distribution mode, so it must keep exactly four entries in
// this order.
constexpr const char* ParityDistributions[] = {"LEFT_ASYMMETRIC", "RIGHT_ASYMMETRIC", "LEFT_SYMMETRIC",
                                               "RIGHT_SYMMETRIC"};

std::string decimal(unsigned long long value) { return std::to_string(value); }

std::string hexOf(const unsigned char* bytes, std::size_t count)
{
    return Conversion::arrayToString<unsigned char>(bytes, count, "");
}

// The plain ASCII range, fixed here so that the result does not depend on the locale. A blank
// counts as printable, so trailing blanks in a label are kept.
bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// The label scanned from its last byte: trailing NULs and unprintable
// bytes go, inner unprintable bytes become blanks.
std::string logicalDriveName(const Common::WireBytes& identify)
{
    std::string name;
    // Trimming starts only if the field ends in a NUL. A label that fills the field is kept at
    // full length, and an unprintable last byte then becomes a blank.
    bool trailing = identify.u8(VolumeLabel + VolumeLabelLength - 1) == 0;
    // The index is lowered after the comparison, so the loop visits the last byte down to byte 0
    // without the unsigned counter wrapping inside it.
    for (std::size_t i = VolumeLabelLength; i-- > 0;) {
        const unsigned char c = identify.u8(VolumeLabel + i);
        if (trailing) {
            if (!printable(c))
                continue;
            // The first printable byte from the end closes the trimming; from there on every byte
            // yields one character.
            trailing = false;
        }
        // Characters go in at the front because the scan runs backwards. The bytes A, 0x01, B, 0,
        // 0 become "A B".
        name.insert(name.begin(), printable(c) ? static_cast<char>(c) : ' ');
    }
    return name;
}

// The stamp packs, from the top, 12 bits of year, 4 of month, 5 of day, 5 of hour and 6 of minute.
// 0x7E837B9E gives 2024-03-15 14:30. The fields are printed as they come, with no check that they
// form a real date.
std::string backupTimeText(uint32_t stamp)
{
    // The widest text, with a year of 4095, takes 16 characters and the ending NUL, so the buffer
    // cannot cut it.
    char text[32];
    std::snprintf(text, sizeof text, "%u-%02u-%02u %02u:%02u", stamp >> 20, (stamp >> 16) & 0x0F, (stamp >> 11) & 0x1F,
                  (stamp >> 6) & 0x1F, stamp & 0x3F);
    return text;
}

} // namespace

// Other methods of the class build on these attributes. publishStripeInfo reads the RAID level,
// parity group count and stripe size; publishLogicalDriveType reads the signatures of the drive
// and the hidden flag and backup time of its peer. This method must have run before them.
void ReadLogicalDriveInfo::publishGeneralInfo(Schema::LogicalDrive& drive, const Config& config)
{
    const Common::WireBytes answer = replyBytes(config);
    publish(drive, "ATTR_NAME_SIGNATURE", decimal(answer.le32(Field::Signature)));
    publish(drive, "ATTR_NAME_SIGNATURE_OTHER", decimal(answer.le32(Field::OtherVolumeSignature)));
    // One byte carries two settings: bit 0x02 hides the volume and bit 0x01, used further down,
    // disables boot support.
    const unsigned bios = answer.u8(Field::BIOSDisableFlag);
    publish(drive, "ATTR_NAME_IS_VOLUME_HIDDEN", flagOf("ATTR_NAME_IS_VOLUME_HIDDEN", (bios & 0x02) != 0));
    publish(drive, "ATTR_NAME_DRIVE_MIX", flagOf("ATTR_NAME_DRIVE_MIX", answer.u8(Field::DriveTypeMixFlag) == 1));
    // Kept because it is used twice: as an input to the RAID level and to decide whether there are
    // parity groups to count.
    const unsigned distribution = answer.u8(Field::DataDistributionMode);
    const std::string raid = Schema::LogicalDrive::faultTolerance(
        static_cast<unsigned char>(answer.le16(Field::FaultToleranceMode) & 0xFF), static_cast<unsigned char>(distribution),
        answer.le16(Field::DrivesConsumedForFaultTolerance));
    publish(drive, "ATTR_NAME_RAID", sharedText(raid));
    // Removed first because the count is published only for one distribution mode; a drive that
    // changed its layout would otherwise keep the old count.
    remove(drive, "ATTR_NAME_PARITY_GROUP_COUNT");
    if (distribution == ParityGroupDistribution)
        publish(drive, "ATTR_NAME_PARITY_GROUP_COUNT", decimal(answer.u8(Field::NumberOfParityGroups)));
    publish(drive, "ATTR_NAME_STRIPE_SIZE", decimal(answer.le16(Field::Distribution)));
    // One call fills both values, but only the offset is published here. publishSizeInfo makes the
    // same call for the blocks per drive.
    unsigned long long offset = 0, blocks = 0;
    Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(drive, config, offset, blocks);
    publish(drive, "ATTR_NAME_DATA_OFFSET", decimal(offset));
    publish(drive, "ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", decimal(answer.le16(Field::DrivesConsumedForFaultTolerance)));
    remove(drive, "ATTR_NAME_PARITY_SHIFT");
    remove(drive, "ATTR_NAME_PARITY_DISTRIBUTION");
    bool parity = true;
    for (const char* level : NoParityLevels)
        if (raid == level)
            parity = false;
    // Both parity attributes were removed above, so a drive whose level has no parity ends up
    // without them.
    if (parity) {
        const unsigned shift = answer.u8(Field::ParityShiftFactor);
        publish(drive, "ATTR_NAME_PARITY_SHIFT",
                valueOf("ATTR_NAME_PARITY_SHIFT", shift == 0    ? "EVERY_STRIPE"
                                                  : shift == 4    ? "EVERY_16_STRIPES"
                                                  : shift == 0x40 ? "NEVER"
                                                                  : "UNKNOWN"));
        // The mask keeps the index inside the four entries whatever the byte holds: a mode of 6
        // reads entry 2, LEFT_SYMMETRIC.
        publish(drive, "ATTR_NAME_PARITY_DISTRIBUTION",
                valueOf("ATTR_NAME_PARITY_DISTRIBUTION",
                        ParityDistributions[answer.u8(Field::ParityDistributionMode) & 3]));
    }
    publish(drive, "ATTR_NAME_BOOT_SUPPORT",
            (bios & 0x01) != 0 ? "ATTR_VALUE_BOOT_SUPPORT_DISABLED" : "ATTR_VALUE_BOOT_SUPPORT_ENABLED");
    if ((answer.u8(Field::ConfigurationFlags) & 0x01) != 0)
        drive.AddState("ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP");

    // Must be removed before the two attempts below, because the second one is made only if the
    // attribute is still absent after the first.
    remove(drive, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER");
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(drive.logicalDriveNumber());
    if (identify(static_cast<BMICDevice&>(drive))) {
        const Common::WireBytes identity = replyBytes(identify.payload);
        publish(drive, "ATTR_NAME_LOGICAL_DRIVE_NAME", logicalDriveName(identity));
        unsigned char id[IdentifierLength] = {};
        identity.copyOut(Page83Identifier, id, IdentifierLength);
        // An identifier of all zero bytes counts as none, so it is not published and the inquiry
        // below gets its turn.
        bool zero = true;
        for (unsigned char b : id)
            zero = zero && b == 0;
        if (!zero)
            publish(drive, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", hexOf(id, IdentifierLength));
    }
    // Reached with no identifier either when the identify command failed or when it returned
    // zeros. If the inquiry fails too, the drive is left without one.
    if (!drive.hasAttribute("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER")) {
        _VolumeIdentifier identifier;
        VolumeIdentification inquiry(identifier);
        if (inquiry(static_cast<SCSIDevice&>(drive)))
            publish(drive, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", worldWideNameText(identifier));
    }

    const uint32_t stamp = answer.le32(Field::BackupTimestamp);
    // A stamp of 0 means no backup time. Publishing it would matter beyond the text, since
    // publishLogicalDriveType takes the mere presence of this attribute as the sign of a stamped
    // peer.
    if (stamp != 0)
        publish(drive, "ATTR_NAME_BACKUP_TIMESTAMP", backupTimeText(stamp));
    publish(drive, "ATTR_NAME_SPARE_REBUILD_MODE",
            (answer.u8(Field::MoreUnitFlags) & 0x01) != 0 ? "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"
                                                          : "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED");

    // Done before the early return, so that a drive that is no longer encrypted loses an earlier
    // warning.
    remove(drive, "ATTR_NAME_ENCRYPTION_VOLTRIM_MIXING_WARNING");
    // Only an encrypted drive can get the warning: the searches for its
    // array and controller are made for one.
    if (!drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"))
        return;
    const auto arrays = arrayFinderUp(drive.getDevicePtr());
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
    // The emptiness and null tests come first because the first array and the controller are used
    // right after them. Only the first array found is examined.
    if (!arrays.empty() && controller &&
        (*arrays.begin())->hasAttributeAndIs("ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH") &&
        controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_VOLTRIM_MIXING_SUPPORTED",
                                      "ATTR_VALUE_ENCRYPTION_VOLTRIM_MIXING_SUPPORTED_FALSE"))
        publish(drive, "ATTR_NAME_ENCRYPTION_VOLTRIM_MIXING_WARNING", "ATTR_VALUE_ENCRYPTION_VOLTRIM_MIXING_WARNING_TRUE");
}

// Needs the general attributes of this drive and of its mirror peer already published, as the
// choice compares the two drives. The caching bit decides first, then the backup bit together with
// the state of the peer.
void ReadLogicalDriveInfo::publishLogicalDriveType(Schema::LogicalDrive& drive, const EnumerationSenses& senses)
{
    // Removed before the read, so a drive whose configuration read fails shows no type instead of
    // an old one.
    remove(drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE");
    // The type that stands when no case below applies, including a drive that lacks either
    // signature.
    const char* type = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configSense(drive.logicalDriveNumber());
    Core::OperationReturn ignored;
    // A drive whose configuration could not be read has no known type: a
    // caching drive is no data drive.
    if (!senses.execute<SenseLogicalDriveConfigurationTrait>(configSense, drive, drive.logicalDriveNumber(), ignored))
        return;
    const unsigned property = replyBytes(configSense.payload).u8(Field::LogicalDriveProperty);
    const bool backup = (property & SplitMirrorBackup) != 0;
    // Caching comes before the mirror cases, so a drive with both bits is typed as a cache and no
    // peer is searched for.
    if ((property & CachingLogicalDrive) != 0) {
        type = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE";
    } else if (drive.hasAttribute("ATTR_NAME_SIGNATURE") && drive.hasAttribute("ATTR_NAME_SIGNATURE_OTHER")) {
        const Common::shared_ptr<Core::Device> peer = mirrorPeerLogicalDriveFinder(drive.getDevicePtr());
        // Casting a null peer gives null, so testing sibling covers both a missing peer and one
        // that is not a logical drive. Each use of the peer below depends on that test.
        const auto* sibling = dynamic_cast<const Schema::LogicalDrive*>(peer.get());
        const bool hidden =
            sibling && peer->hasAttributeAndIs("ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE");
        const bool stamped = sibling && peer->hasAttribute("ATTR_NAME_BACKUP_TIMESTAMP");
        // A drive that is no backup keeps the data type beside a peer that
        // is not both hidden and stamped, sibling or not: the sibling test
        // is made only where its answer counts.
        const bool isSibling = sibling && (backup || (hidden && stamped)) &&
                               drive.isSplitMirrorSibling(arrayControllerFinder(drive.getDevicePtr()), *sibling);
        // From here both flags are true only for a confirmed sibling, so an unrelated drive that
        // happens to be hidden and stamped cannot make this one a primary.
        const bool peerHidden = isSibling && hidden;
        const bool peerStamped = isSibling && stamped;
        // A backup without a sibling is an orphan. With one it is a backup only if the sibling is
        // not hidden, not stamped and not failed; any one of these makes it an orphan. A drive
        // that is no backup becomes primary only beside a sibling both hidden and stamped, and
        // stays data otherwise.
        if (!isSibling)
            type = backup ? "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN" : type;
        else if (backup)
            type = !peerHidden && !peerStamped && !peer->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED")
                       ? "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"
                       : "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN";
        else if (peerHidden && peerStamped)
            type = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";
    }
    publish(drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE", type);
}

} // namespace Operations
