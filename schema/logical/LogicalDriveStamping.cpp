// Stamping of logical-drive configuration records before they are written
// (version fields by the features in use), the time-based signatures of new
// logical drives and split-mirror backups, and the disk signature of a new
// logical drive's master boot record.
#include "schema/logical/LogicalDrive.h"

#include "platform/Kernel.h"
#include "schema/drivemaps/LogicalDriveRecordMaps.h"
#include "schema/logical/LogicalDriveConfigVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

namespace Schema {

namespace Field = LogicalDriveConfigField;
namespace Config = Interface::StorageMod::LogicalDriveConfig;
using Common::WireBytes;

namespace {

constexpr std::size_t BootBlockBytes = 512;
// Byte offset in the boot block; the signature fills bytes 440 to 443.
constexpr std::size_t DiskSignature = 440;

// Format versions of configuration records by the newest feature in use.
enum ConfigVersion : unsigned char {
    PlainVersion = 4,
    SizedVersion = 5,
    // Takes at least two spares; a record with one spare stays at 4 or 5.
    SparesVersion = 7,
    LegacyGeometryVersion = 8,
    LargeVolumeVersion = 9,
    LargeDriveVersion = 10,
    ParityInitVersion = 11,
    MoreUnitFeaturesVersion = 13,
    MoreUnitFlag3Version = 14,
    AlignmentOrEncryptionVersion = 15,
    WritePolicyVersion = 16,
};

std::tm localNow()
{
    const std::time_t now = Platform::current().wallClock();
    std::tm local = {};
    // Fills the caller's own buffer, so the result does not rest on the static storage that
    // localtime shares.
    localtime_r(&now, &local);
    return local;
}

constexpr auto LogicalDriveConfigLUCacheWritePolicyEnd = StructureLayouts::LogicalDriveConfigLayout::field("bLUCacheWritePolicy").end();

// The version by the first rule that holds; false when a rule cannot be
// judged on this record.
bool versionOf(const Common::shared_ptr<Core::Device>& controller, BMICDevice& transport,
               const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config, unsigned char& version)
{
    const WireBytes record(config.bytes(), config.size());
    // Checked before the fields are read, so a record too short is refused with the version left
    // unchanged.
    if (!record.has(0, LogicalDriveConfigLUCacheWritePolicyEnd))
        return false;
    const unsigned char moreUnitFlags = record.u8(Field::MoreUnitFlags);
    const unsigned char property = record.u8(Field::LogicalDriveProperty);
    const unsigned long long blocks = record.le64(Field::BigBlocksInLogicalDrive);
    // The rules run from the highest version to the lowest and the first hit returns, so their
    // order matters: policy 3 on a record that also has an alignment gives 16, not 15.
    if (record.u8(Field::LUCacheWritePolicy) == 3) {
        version = WritePolicyVersion;
        return true;
    }
    // Encryption counts by what the controller supports, not by whether this drive uses it.
    if (record.u8(Field::LogicalDriveAlignment) != 0 ||
        (controller && controller->hasAttributeAndIs(Config::ATTR_NAME_ENCRYPTION_SUPPORTED,
                                                     Config::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE))) {
        version = AlignmentOrEncryptionVersion;
        return true;
    }
    if (moreUnitFlags & 0x08) {
        version = MoreUnitFlag3Version;
        return true;
    }
    // Tested before the 0x02 bit below, so a property of 0x06 gives 13 and not 11.
    if ((property & 0x04) || (moreUnitFlags & 0x01)) {
        version = MoreUnitFeaturesVersion;
        return true;
    }
    if ((property & 0x02) || (record.u8(Field::ParityInitializationFlags) & 0x01)) {
        version = ParityInitVersion;
        return true;
    }
    bool largeDrives = false;
    // Reached only when no higher rule has matched. A failure stops the stamping instead of
    // falling through to a lower version.
    if (!LogicalDrive::greaterThan2TiBRequirement(transport, config, largeDrives))
        return false;
    if (largeDrives) {
        version = LargeDriveVersion;
        return true;
    }
    // A volume of exactly the boundary does not count as large and goes on to the rules below.
    if (blocks > LogicalDrive::MAX_LOGICAL_DRIVE_BOUNDARY) {
        version = LargeVolumeVersion;
        return true;
    }
    if (record.u8(Field::ParamTable + DriveParamField::SectorsPerTrack) == 32 &&
        record.le16(Field::ParamTable + DriveParamField::MaxCylinders) == LogicalDrive::MAX_CYLINDERS &&
        blocks != 0) {
        version = LegacyGeometryVersion;
        return true;
    }
    PhysicalDriveMap spares;
    if (!recordDriveMap(record, transport.maxPhysicalUnits(), Field::BigSpareAssignmentMap,
                        Field::OffsetToExtendedSpareAssignmentMap, spares))
        return false;
    // Two spares give 7 whatever the size; with fewer, a record of 1000 blocks gives 5 and one of
    // zero blocks gives 4.
    if (spares.count() >= 2)
        version = SparesVersion;
    else
        version = blocks != 0 ? SizedVersion : PlainVersion;
    return true;
}

} // namespace

// Settles the version before writing anything, so when it returns false the record's fields have
// not been altered. On success the version fields are changed in the caller's record.
bool LogicalDrive::Stamp(Common::shared_ptr<Core::Device> controller, BMICDevice& transport,
                         Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config)
{
    unsigned char version = PlainVersion;
    if (!versionOf(controller, transport, config, version))
        return false;
    Common::WireBytes record(config.bytes(), config.size());
    record.set8(Field::GuiMajorVersion, 0);
    record.set8(Field::GuiMinorVersion, 0);
    record.set8(Field::GuiOptions, 8);
    record.set8(Field::ConfigModMajorVersion, version);
    return true;
}

// Packs six fields into 32 bits without overlap: 6 bits of value, then month, day, hour, minute
// and second. The month stays zero-based and the year is left out. Value 1 with tm_mon 2, tm_mday
// 5 and 14:30:15 gives 0x048AE78F; a value of 65 packs as 1.
unsigned int LogicalDrive::GenerateSignature(const unsigned short& value, const std::tm& local)
{
    return (static_cast<unsigned int>(value & 0x3F) << 26) | (static_cast<unsigned int>(local.tm_mon & 0x0F) << 22) |
           (static_cast<unsigned int>(local.tm_mday & 0x1F) << 17) |
           (static_cast<unsigned int>(local.tm_hour & 0x1F) << 12) |
           (static_cast<unsigned int>(local.tm_min & 0x3F) << 6) | static_cast<unsigned int>(local.tm_sec & 0x3F);
}

unsigned int LogicalDrive::GenerateSignature(const unsigned short& value)
{
    return GenerateSignature(value, localNow());
}

// Here the year leads and the month counts from 1, so a later local time gives a larger number, to
// the minute. tm_year 100, tm_mon 2, tm_mday 5 and 14:30 give 0x7D032B9E.
void LogicalDrive::GenerateBackupTimestamp(unsigned int& stamp, const std::tm& local)
{
    stamp = (static_cast<unsigned int>(local.tm_year + 1900) << 20) +
            (static_cast<unsigned int>((local.tm_mon + 1) & 0x0F) << 16) +
            (static_cast<unsigned int>(local.tm_mday & 0x1F) << 11) +
            (static_cast<unsigned int>(local.tm_hour & 0x1F) << 6) + static_cast<unsigned int>(local.tm_min & 0x3F);
}

void LogicalDrive::GenerateBackupTimestamp(unsigned int& stamp)
{
    GenerateBackupTimestamp(stamp, localNow());
}

// Reads the drive's first block, fills in the signature if those bytes are zero and writes the
// block back. Nothing is returned, so a caller cannot tell a failed read or write from a signature
// that was already there.
void LogicalDrive::SetMBRSignatureIfZero(BMICDevice& transport, unsigned short number, bool lengthAsCount,
                                         const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config)
{
    const Common::WireBytes record(config.bytes(), config.size());
    if (!record.has(Field::Signature, 4))
        return;
    // The read and the write must carry the same length value, hence one constant for both.
    const uint32_t count = lengthAsCount ? 0 : 1;
    SenseLogicalDriveCommand<ReadLogicalDriveTrait> read(number);
    read.payload = Common::copy_ptr<ReadLogicalDriveTrait::Payload>(BootBlockBytes);
    read.SetNumMaxRetries(0);
    read.cdbLength = count;
    if (!read(transport))
        return;
    Common::WireBytes block(read.payload.bytes(), read.payload.size());
    // The size is tested first, so the signature is not read from a short buffer. A nonzero
    // signature is kept.
    if (!block.has(0, BootBlockBytes) || block.le32(DiskSignature) != 0)
        return;
    // Read little-endian and stored big-endian, so the bytes are reversed: 11 22 33 44 in the
    // record become 44 33 22 11 on the drive.
    block.setBe32(DiskSignature, record.le32(Field::Signature));
    // Sends the whole block as read, so the bytes around the signature keep their contents.
    SetLogicalDriveCommand<WriteLogicalDriveTrait> write(number, block.data(), BootBlockBytes);
    write.cdbLength = count;
    write(transport);
}

} // namespace Schema
