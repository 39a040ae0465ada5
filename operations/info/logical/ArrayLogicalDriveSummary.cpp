// The array read's summary of the logical drives on an array: each one's
// status and configuration sensed through the array, their extents on the
// data drives, gaps between them, alignment, the offset where the next one
// would start and the blocks still free.
#include "common/text/Conversion.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/logical/ReadArrayInfo.h"
#include "operations/info/ReplyBytes.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

namespace {

using namespace AttributeWriting;
namespace Config = Schema::LogicalDriveConfigField;
namespace Status = StructureLayouts::LogicalDriveStatusLayout;

constexpr unsigned PathFailureBit = 0x02; // bRedundantCablingFlags

std::string decimal(unsigned long long value) { return std::to_string(value); }

unsigned long long roundUp(unsigned long long x, unsigned long long m)
{
    if (m == 0 || x % m == 0)
        return x;
    return x + m - x % m;
}

bool isTransforming(const std::string& status)
{
    static const char* const Transforming[] = {
        "ATTR_VALUE_STATUS_INTERIM_RECOVERY",       "ATTR_VALUE_STATUS_READY_FOR_RECOVERY",
        "ATTR_VALUE_STATUS_RECOVERING",             "ATTR_VALUE_STATUS_EXPANDING",
        "ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION",   "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION",
        "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING", "ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED",
        "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED",
    };
    for (const char* value : Transforming)
        if (status == value)
            return true;
    return false;
}

// Free blocks on all data drives: what lies beyond `used` on each. A drive
// whose reserved blocks exceed its size has none.
unsigned long long freeBlocks(const Schema::Array& array, unsigned long long used)
{
    const auto total = Conversion::toNumber<unsigned long long>(array.getValueFor("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE"));
    const auto ris = Conversion::toNumber<unsigned int>(array.getValueFor("ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE"));
    if (ris > total || used >= total - ris)
        return 0;
    return (total - ris - used) * array.dataDriveList().count();
}

} // namespace

bool ReadArrayInfo::publishLogicalDriveInfo(Schema::Array& array, bool sizeFailed, bool& erasing, bool& initializing,
                                            Core::OperationReturn& result, const EnumerationSenses& senses)
{
    remove(array, "ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE");
    remove(array, "ATTR_NAME_IS_ARRAY_TRANSFORMING");
    remove(array, "ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE");
    remove(array, "ATTR_NAME_ARRAY_HAS_GAPS");
    unsigned long long blockSize = Conversion::toNumber<unsigned short>(array.getValueFor("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"));
    if (blockSize == 0)
        blockSize = 512;
    remove(array, "ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES");
    const auto alignment = Conversion::toNumber<unsigned long long>(array.getValueFor("ATTR_NAME_ALIGNMENT_SIZE"));
    unsigned long long alignmentBlocks = alignment / blockSize;
    if (alignmentBlocks == 0)
        alignmentBlocks = 1;
    const Common::shared_ptr<Core::Device> controller = controllerOf(array);
    const bool multipath =
        controller && controller->hasAttributeAndIs("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE");

    const LogicalDriveMap& logical = array.logicalDriveMap();
    if (logical.count() == 0) {
        if (array.hasAttribute("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE")) {
            publish(array, "ATTR_NAME_NEXT_DATA_OFFSET", "0");
            publish(array, "ATTR_NAME_FREE_BLOCKS", decimal(freeBlocks(array, 0)));
        }
        return true;
    }

    bool faultTolerant = false, transforming = false, pathFailure = false, failedDrive = false, unaligned = false;
    unsigned long long maxAligned = 0, highestOffset = 0, highestBlocks = 0, lastLogicalDrive = 0;
    ExtentMap extents;
    // The run's result changes only where a drive is sensed: it is tested
    // at the drives of the map, not at every number the map could hold.
    for (uint64_t k = 0; k < logical.size(); ++k) {
        if (!logical.isSet(k))
            continue;
        if (!result)
            break;
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> statusSense(static_cast<uint16_t>(k));
        if (!senses.execute<SenseLogicalDriveStatusTrait>(statusSense, array, static_cast<uint16_t>(k), result))
            break;
        const std::string status = Schema::LogicalDrive::volumeStatus(statusSense.payload);
        if (isTransforming(status))
            transforming = true;
        else if (status == "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS")
            erasing = true;
        else if (status == "ATTR_VALUE_STATUS_FAILED")
            failedDrive = true;
        else if (status == "ATTR_VALUE_STATUS_RPI_IN_PROGRESS" || status == "ATTR_VALUE_STATUS_RPI_QUEUED")
            initializing = true;
        if (multipath && (replyBytes(statusSense.payload).u8(Status::RedundantCablingFlags) & PathFailureBit) != 0)
            pathFailure = true;

        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configSense(static_cast<uint16_t>(k));
        if (!senses.execute<SenseLogicalDriveConfigurationTrait>(configSense, array, static_cast<uint16_t>(k), result))
            break;
        const Common::WireBytes config = replyBytes(configSense.payload);
        if (config.le16(Config::FaultToleranceMode) != 0)
            faultTolerant = true;
        unsigned long long offset = 0, blocks = 0;
        Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(array, configSense.payload, offset, blocks);

        // The drive's alignment, at least a block; an offset off its grid
        // counts as aligned to a block only. The exponent is kept below 64.
        const unsigned exponent = config.u8(Config::LogicalDriveAlignment) + 9u;
        unsigned long long ldAlignment = exponent < 64 ? 1ull << exponent : 0;
        if (ldAlignment < blockSize)
            ldAlignment = blockSize;
        if (offset % (ldAlignment / blockSize) != 0)
            ldAlignment = blockSize;
        if (offset != 0) {
            if (ldAlignment < alignment && offset % alignmentBlocks != 0)
                unaligned = true;
            for (unsigned p = 0; p <= 20; ++p) {
                if ((offset & (1ull << p)) == 0)
                    continue;
                const unsigned long long candidate = blockSize << p;
                if (maxAligned == 0 || candidate < maxAligned)
                    maxAligned = candidate;
                break;
            }
        }
        extents[offset] = _LogicalDriveInfo{blocks, ldAlignment};
        if (offset >= highestOffset) {
            highestOffset = offset;
            highestBlocks = blocks;
            lastLogicalDrive = k;
        }
    }

    if (multipath)
        publish(array, "ATTR_NAME_MULTI_DOMAIN_STATUS",
                pathFailure ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE" : "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK");
    if (!result)
        return !failedDrive;

    bool gaps = false;
    unsigned long long expected = 0;
    for (const auto& extent : extents) {
        if (extent.first != expected) {
            const unsigned long long gap = extent.first - expected;
            if (gap > extent.second.alignment / blockSize - 1) {
                publish(array, "ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE");
                gaps = true;
                break;
            }
        }
        expected = extent.first + extent.second.blocks;
    }

    const unsigned long long endOfLast = roundUp(highestOffset + highestBlocks, alignmentBlocks);
    unsigned long long nextFree = endOfLast;
    if (!gaps && !extents.empty()) {
        unsigned long long position = extents.begin()->first;
        for (const auto& extent : extents) {
            const unsigned long long ld = extent.second.alignment;
            const unsigned long long step =
                alignment != 0 && ld > alignment && ld % alignment == 0 ? ld / blockSize : alignmentBlocks;
            position = roundUp(position, step) + extent.second.blocks;
        }
        nextFree = roundUp(position, alignmentBlocks);
    }

    if (faultTolerant)
        publish(array, "ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE");
    if (transforming)
        publish(array, "ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE");
    publish(array, "ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", decimal(lastLogicalDrive));
    publish(array, "ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES",
            flagOf("ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", unaligned));
    publish(array, "ATTR_NAME_NEXT_DATA_OFFSET", decimal(endOfLast));
    publish(array, "ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE", decimal(maxAligned));
    publish(array, "ATTR_NAME_FREE_BLOCKS", sizeFailed ? std::string("0") : decimal(freeBlocks(array, nextFree)));
    return !failedDrive;
}

} // namespace Operations
