// The logical drive's code-to-text maps: volume status, expand failure,
// data distribution, RAID level and transformation capability.
#include "schema/devices/CodeText.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"
#include "common/bytes/WireBytes.h"

namespace Schema {

using namespace Interface::StorageMod::LogicalDrive;

namespace {

// Fields of the logical-drive status reply.
constexpr std::size_t UnitStatusField = StructureLayouts::LogicalDriveStatusLayout::UnitStatus;
constexpr std::size_t UnitFlagsField = StructureLayouts::LogicalDriveStatusLayout::UnitFlags;
constexpr uint8_t EraseInProgressFlag = 0x80;
constexpr uint8_t OkStatus = 0;

constexpr CodeText VolumeStatusTexts[] = {
    {0, ATTR_VALUE_STATUS_OK},
    {1, ATTR_VALUE_STATUS_FAILED},
    {2, ATTR_VALUE_STATUS_NOT_CONFIGURED},
    {3, ATTR_VALUE_STATUS_INTERIM_RECOVERY},
    {4, ATTR_VALUE_STATUS_READY_FOR_RECOVERY},
    {5, ATTR_VALUE_STATUS_RECOVERING},
    {6, ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED},
    {7, ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED},
    {8, ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING},
    {9, ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED},
    {10, ATTR_VALUE_STATUS_EXPANDING},
    {11, ATTR_VALUE_STATUS_NOT_YET_AVAILABLE},
    {12, ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION},
    {13, ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT},
    {14, ATTR_VALUE_STATUS_EJECTED},
    {15, ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
    {18, ATTR_VALUE_STATUS_RPI_IN_PROGRESS},
    {19, ATTR_VALUE_STATUS_RPI_QUEUED},
    {20, ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY},
    {21, ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE},
    {22, ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION},
    {23, ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING},
    {24, ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF},
    {25, ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED},
    {26, ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED},
    {27, ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER},
};

constexpr CodeText ExpandFailureTexts[] = {
    {0x00, ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS},
    {0x01, ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
    {0x81, ATTR_VALUE_EXPAND_FAILURE_REASON_CACHE_BOARD_MISSING},
    {0x82, ATTR_VALUE_EXPAND_FAILURE_REASON_PROGRESS_DATA_INVALID},
    {0x83, ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_ERROR},
    {0x84, ATTR_VALUE_EXPAND_FAILURE_REASON_SET_CONFIG_ISSUED},
    {0x85, ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR},
};

constexpr CodeText DataDistributionTexts[] = {
    {0, ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING},
    {1, ATTR_VALUE_DATA_DISTRIBUTION_MODE_DIRECT_MAPPING},
    {2, ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_BLOCK_INTERLEAVE_MAPPING},
    {3, ATTR_VALUE_DATA_DISTRIBUTION_MODE_BLOCK_INTERLEAVE_MAPPING},
    {4, ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_BLOCK_INTERLEAVE_MAPPING},
    {5, ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_MULTI_BLOCK_INTERLEAVE_MAPPING},
    {6, ATTR_VALUE_DATA_DISTRIBUTION_MODE_MIXED_DRIVE_CAPACITY_MAPPING},
    {7, ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_PARITY_GROUP_MAPPING},
    {10, ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING},
};

// The RAID level of a fault-tolerance mode: the single-group level when
// the distribution is multiple block interleave, the nested one otherwise.
struct FaultToleranceLevel {
    unsigned int mode;
    const char* singleGroup;
    const char* nested;
};
constexpr unsigned char SingleGroupDistribution = 2;
constexpr FaultToleranceLevel FaultToleranceLevels[] = {
    {0, ATTR_VALUE_RAID_0, ATTR_VALUE_RAID_0},
    {1, ATTR_VALUE_RAID_4, ATTR_VALUE_RAID_4},
    {3, ATTR_VALUE_RAID_5, ATTR_VALUE_RAID_50},
    {4, ATTR_VALUE_RAID_51, ATTR_VALUE_RAID_51},
    {5, ATTR_VALUE_RAID_6, ATTR_VALUE_RAID_60},
};
// Modes 2 (mirroring) and 6 (n-way mirroring) choose by the drives
// consumed for fault tolerance.
constexpr unsigned char MirrorMode = 2;
constexpr unsigned char NWayMirrorMode = 6;

constexpr CodeText TransformationCapabilityTexts[] = {
    {0, ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK},
    {1, ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_NOT_CONFIGURED},
    {2, ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED},
    {3, ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS},
};

} // namespace

std::string LogicalDrive::volumeStatus(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status)
{
    const Common::WireBytes reply(status.bytes(), status.size());
    if (!reply.has(UnitStatusField, 1))
        return ATTR_VALUE_STATUS_UNKNOWN;
    const uint8_t code = reply.u8(UnitStatusField);
    if (code == OkStatus && reply.has(UnitFlagsField, 1) && (reply.u8(UnitFlagsField) & EraseInProgressFlag) != 0)
        return ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    return textOfCode(VolumeStatusTexts, code, ATTR_VALUE_STATUS_UNKNOWN);
}

std::string LogicalDrive::expandFailureReason(const unsigned char& code)
{
    return textOfCode(ExpandFailureTexts, code, ATTR_VALUE_EXPAND_FAILURE_REASON_ANY);
}

std::string LogicalDrive::dataDistributionMode(const unsigned char& code)
{
    return textOfCode(DataDistributionTexts, code, ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN);
}

std::string LogicalDrive::faultTolerance(const unsigned char& mode, const unsigned char& distribution,
                                         const unsigned short& consumed)
{
    const bool singleGroup = distribution == SingleGroupDistribution;
    if (mode == MirrorMode)
        return consumed == 1 ? ATTR_VALUE_RAID_1 : ATTR_VALUE_RAID_10;
    if (mode == NWayMirrorMode) {
        if (!singleGroup)
            return std::string();
        return consumed <= 2 ? ATTR_VALUE_RAID_1ZDQ : ATTR_VALUE_RAID_10ZDQ;
    }
    for (const FaultToleranceLevel& level : FaultToleranceLevels) {
        if (level.mode == mode)
            return singleGroup ? level.singleGroup : level.nested;
    }
    return std::string();
}

std::string LogicalDrive::transformationCapabilityStatus(const unsigned char& code)
{
    return textOfCode(TransformationCapabilityTexts, code, ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK);
}

} // namespace Schema
