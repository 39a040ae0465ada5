// The logical drive's geometry, block counts, block size and alignment,
// and its full-stripe size against the controller's transformation limits.
#include "common/text/Conversion.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "operations/info/ReplyBytes.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "core/attributes/AttributeNumber.h"

#include <algorithm>

namespace Operations {

namespace {

using Core::numberOf;

using namespace AttributeWriting;
namespace Field = Schema::LogicalDriveConfigField;

namespace ParamField = Schema::DriveParamField;
// The geometry of the configuration's parameter table.
constexpr std::size_t MaxHeads = Field::ParamTable + ParamField::MaxHeads;
// The parameter table lies inside the configuration, so each offset is the start of the table plus
// the place within it.
constexpr std::size_t SectorsPerTrack = Field::ParamTable + ParamField::SectorsPerTrack;
constexpr std::size_t MaxCylinders = Field::ParamTable + ParamField::MaxCylinders;
constexpr unsigned BigLogicalDrive = 0x01;  // bLogicalDriveProperty
constexpr unsigned CachingLogicalDrive = 0x04;

std::string decimal(unsigned long long value) { return std::to_string(value); }

} // namespace

// Works from the configuration alone and reads no attribute published earlier, unlike
// publishStripeInfo.
void ReadLogicalDriveInfo::publishSizeInfo(Schema::LogicalDrive& drive, const Config& config)
{
    const Common::WireBytes answer = replyBytes(config);
    unsigned long long offset = 0, blocksPerDrive = 0;
    Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(drive, config, offset, blocksPerDrive);
    publish(drive, "ATTR_NAME_HEADS", decimal(answer.u8(MaxHeads)));
    publish(drive, "ATTR_NAME_SECTORS", decimal(answer.u8(SectorsPerTrack)));
    publish(drive, "ATTR_NAME_CYLINDERS", decimal(answer.le16(MaxCylinders)));
    // Counts the blocks of all assigned drives, so it includes space that is not usable. The
    // product is formed in 64 bits.
    publish(drive, "ATTR_NAME_TOTAL_BLOCKS", decimal(blocksPerDrive * answer.le16(Field::AssignedDrives)));
    publish(drive, "ATTR_NAME_BLOCKS_PER_DRIVE", decimal(blocksPerDrive));
    unsigned long long usable = answer.le32(Field::BlocksOnVolume);
    // All ones in the 32-bit count sends the reader to the 64-bit field.
    if (usable == 0xFFFFFFFFull)
        usable = answer.le64(Field::BigBlocksInLogicalDrive);
    publish(drive, "ATTR_NAME_USEABLE_BLOCKS", decimal(usable));
    unsigned long long blockSize = answer.le16(Field::BlockSize);
    // A size of 0 is taken as 512. This also protects the division by the block size below.
    if (blockSize == 0)
        blockSize = 512;
    publish(drive, "ATTR_NAME_BLOCK_SIZE", decimal(blockSize));
    if ((answer.u8(Field::LogicalDriveProperty) & BigLogicalDrive) != 0)
        publish(drive, "ATTR_NAME_IS_BIG_LOGICAL_DRIVE", "ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE");

    // An alignment below one block (or an exponent too wide to hold) has no
    // blocks per unit: the drive is aligned to its block size.
    const unsigned exponent = answer.u8(Field::LogicalDriveAlignment) + 9u;
    // The stored value counts powers of two above 512: 0 gives 512 and 3 gives 4096. Shifting by
    // 64 or more is undefined, so such an exponent gives 0 instead.
    const unsigned long long alignment = exponent < 64 ? 1ull << exponent : 0;
    const unsigned long long perUnit = alignment / blockSize;
    // The zero test must come before the remainder. A stored value of 11 gives 1048576 bytes, or
    // 2048 blocks of 512: an offset of 2048 is aligned and publishes 1048576, while 63 publishes
    // 512. An offset of 0 also falls back to the block size.
    const bool aligned = perUnit != 0 && offset != 0 && offset % perUnit == 0;
    publish(drive, "ATTR_NAME_ALIGNMENT_SIZE", decimal(aligned ? alignment : blockSize));
}

// Reads the RAID level, stripe size and parity group count from the drive's attributes, so
// publishGeneralInfo must have run first for this configuration.
void ReadLogicalDriveInfo::publishStripeInfo(Schema::LogicalDrive& drive, const Config& config)
{
    remove(drive, "ATTR_NAME_STRIPE_SIZE_FULL_VOLUME");
    // A caching drive gets no full stripe size, and it is not compared with the controller's
    // limits.
    if ((replyBytes(config).u8(Field::LogicalDriveProperty) & CachingLogicalDrive) != 0)
        return;
    // Stays 0 for a drive without a RAID level, and that 0 is published.
    unsigned long long full = 0;
    if (drive.hasAttribute("ATTR_NAME_RAID")) {
        const std::string raid = drive.getValueFor("ATTR_NAME_RAID");
        const bool grouped = raid == "ATTR_VALUE_RAID_50" || raid == "ATTR_VALUE_RAID_60";
        const unsigned long long groups =
            grouped && drive.hasAttribute("ATTR_NAME_PARITY_GROUP_COUNT") ? numberOf(drive, "ATTR_NAME_PARITY_GROUP_COUNT")
                                                                          : 0;
        const unsigned long long stripe = numberOf(drive, "ATTR_NAME_STRIPE_SIZE");
        // The drive count comes from the parent array. If the parent is not an array the count is
        // 0, and so is the full stripe.
        const auto* array = dynamic_cast<const Schema::Array*>(drive.pParent().get());
        const unsigned long long data = array ? array->dataDriveList().count() : 0;
        // Counts below the parity drives give no stripe rather than a
        // wrapped one.
        const auto less = [](unsigned long long a, unsigned long long b) { return a > b ? a - b : 0; };
        // One drive's worth goes to parity here and two for RAID 6. A stripe of 256 over 5 drives
        // gives 1024 for RAID 5 and 768 for RAID 6.
        if (raid == "ATTR_VALUE_RAID_5")
            full = stripe * less(data, 1);
        else if (raid == "ATTR_VALUE_RAID_6")
            full = stripe * less(data, 2);
        else if (grouped) {
            // Parity groups of 0 have no stripe: nothing is published.
            if (groups == 0) {
                remove(drive, "ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM");
                return;
            }
            // The stripe is that of one parity group. RAID 60 with 12 drives in 2 groups has (12 -
            // 4) / 2 = 4 data drives, so a stripe of 256 gives 1024. The same drives as RAID 50
            // have 5.
            full = stripe * (less(data, (raid == "ATTR_VALUE_RAID_50" ? 1 : 2) * groups) / groups);
        } else
            full = stripe * data;
    }
    // Removed before the controller is looked up, so a missing controller or limit leaves no old
    // verdict.
    remove(drive, "ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM");
    publish(drive, "ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", decimal(full));
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
    if (!controller || !controller->hasAttribute("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE"))
        return;
    // The stripe has to fit both limits, so the smaller one counts.
    const unsigned long long limit = std::min(numberOf(*controller, "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE"),
                                              numberOf(*controller, "ATTR_NAME_TRANSFORMATION_CACHE_SIZE"));
    // A limit of 0 gives no verdict at all. A stripe equal to the limit still fits: 1024 against
    // 1024 publishes the false value.
    if (limit != 0)
        publish(drive, "ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                flagOf("ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", limit < full));
}

} // namespace Operations
