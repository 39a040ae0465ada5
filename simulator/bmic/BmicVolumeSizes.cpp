/*
 * Completes the two derived sizes of a raw configuration record in place. The volume's blocks are
 * worked out first, because each member's share is divided from them. A size that is already
 * nonzero is kept, so a second call changes nothing.
 */
#include "simulator/bmic/BmicVolumeSizes.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

namespace F {
constexpr std::size_t DistributionMode = 6, AssignedDrives = 10, FaultToleranceMode = 12, Consumed = 14, BigBlocks = 16,
                      ParityGroups = 29, Geometry = 30, Stripe = 50, BlocksOnVolume = 74, BlocksPerDrive = 78;
constexpr uint16_t CylinderLimit = 0xFFFF;
} // namespace F

void putClamped32(std::vector<uint8_t>& record, std::size_t at, uint64_t value)
{
    putLe32(record.data(), at, value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value));
}

} // namespace

void fillDerivedVolumeSizes(std::vector<uint8_t>& record)
{
    // Covers every read below, since the blocks per drive are the last field used.
    if (record.size() < F::BlocksPerDrive + 4)
        return;
    const uint64_t cylinders = le16At(record.data(), F::Geometry);
    uint64_t blocks = cylinders * record[F::Geometry + 2] * record[F::Geometry + 14];
    if (cylinders == F::CylinderLimit)
        blocks = le64At(record.data(), F::BigBlocks);
    // The division further down uses the computed blocks even when the record keeps a volume size
    // of its own.
    if (le32At(record.data(), F::BlocksOnVolume) == 0)
        putClamped32(record, F::BlocksOnVolume, blocks);
    if (le32At(record.data(), F::BlocksPerDrive) != 0)
        return;
    const unsigned members = le16At(record.data(), F::AssignedDrives);
    const unsigned groups = record[F::ParityGroups] == 0 ? 1 : record[F::ParityGroups];
    const bool grouped = record[F::DistributionMode] == 7;
    unsigned parity = 0;
    switch (record[F::FaultToleranceMode]) {
    case 0: parity = 0; break;                                  // RAID 0
    case 1: parity = 1; break;                                  // RAID 4
    case 2: parity = members / 2; break;                        // mirrored
    case 3: parity = grouped ? groups : 1; break;               // RAID 5, 50
    case 5: parity = grouped ? 2 * groups : 2; break;           // RAID 6, 60
    default: parity = le16At(record.data(), F::Consumed); break;
    }
    // With no data members the size stays 0, which also avoids a division by zero.
    const unsigned data = members > parity ? members - parity : 0;
    if (data == 0)
        return;
    const uint64_t stripe = le16At(record.data(), F::Stripe);
    // Rounds up to whole stripes: 1000 blocks over 3 data members with stripe 128 need 3 stripes,
    // so 384 each; with stripe 0 each gives 334.
    const uint64_t perDrive = stripe == 0 ? (blocks + data - 1) / data : (blocks + stripe * data - 1) / (stripe * data) * stripe;
    putClamped32(record, F::BlocksPerDrive, perDrive);
}

uint32_t blocksPerDriveOf(const std::vector<uint8_t>& record)
{
    return record.size() < F::BlocksPerDrive + 4 ? 0 : le32At(record.data(), F::BlocksPerDrive);
}

} // namespace Sim
