#include "fsaapi/logical/snapshots/FsaSnapshotQueries.h"

#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/base/fib/FsaBytes.h"

namespace {

constexpr uint64_t MINIMUM_BACKING_BYTES = 0xA00000; // 10 MiB
constexpr uint64_t BACKING_HEADER_BLOCKS = 8;
constexpr FSA_STATUS FSA_STS_BAD_CHUNK = static_cast<FSA_STATUS>(26);
constexpr FSA_STATUS FSA_STS_SNAPSHOT_DEAD = static_cast<FSA_STATUS>(218);

// The copy unit in blocks grows with the drive.
uint32_t copyUnitBlocks(uint64_t blocks)
{
    if (blocks <= 0x800000)
        return 16;
    if (blocks <= 0x2000000)
        return 32;
    if (blocks <= 0x10000000)
        return 64;
    return 128;
}

uint64_t ceilDiv(uint64_t value, uint64_t by) { return value / by + (value % by != 0 ? 1 : 0); }

// `numerator` x 1000 / `denominator` without overflowing the product.
uint32_t thousandths(uint64_t numerator, uint64_t denominator)
{
    return static_cast<uint32_t>(static_cast<unsigned __int128>(numerator) * 1000u / denominator);
}

} // namespace

FSA_STATUS FsaSnapshotSizeEstimate(FSAAPI_CONTEXT* context, uint32_t container, uint32_t chunkBytes,
                                   FSA_SNAPSHOT_SIZE* out)
{
    if (out == nullptr)
        return FSA_STS_BAD_PARAMETER;
    const uint64_t chunkBlocks = chunkBytes / FSA_BLOCK_SIZE;
    if (chunkBlocks == 0)
        return FSA_STS_BAD_CHUNK;
    // The whole 64-bit block count: a drive of 2 TiB or more needs its full bitmap.
    const uint64_t blocks = CT_GetContainerSize(context, container) / FSA_BLOCK_SIZE;
    const uint64_t bitmapBlocks = ceilDiv(ceilDiv(blocks / chunkBlocks, 8), FSA_BLOCK_SIZE);
    FSA_SNAPSHOT_SIZE size{};
    size.minimumBytes = MINIMUM_BACKING_BYTES;
    size.fullBytes = (blocks + bitmapBlocks + BACKING_HEADER_BLOCKS) * FSA_BLOCK_SIZE;
    size.copyUnitBytes = copyUnitBlocks(blocks) * FSA_BLOCK_SIZE;
    *out = size;
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaSnapshotStatistics(FSAAPI_CONTEXT* context, uint32_t container, FSA_SNAPSHOT_STATS* out)
{
    if (out == nullptr)
        return FSA_STS_BAD_PARAMETER;
    PCK_ContainerIs(context, container, PCK_CTR_SNAPSHOT, FSA_THROW_ON_FAILURE);
    FsaSnapshotInfo info{};
    CT_GetSnapshotInfo(context, container, &info);
    const FsaByteReader in(info.bytes, sizeof info.bytes);
    if (in.u32(4) == 0)
        return FSA_STS_SNAPSHOT_DEAD;
    FSA_SNAPSHOT_STATS stats = *out;
    stats.words[0] = in.u32(8);
    if (in.u64(72) != 0)
        stats.words[1] = thousandths(in.u64(80), in.u64(72));
    else if (in.u32(12) != 0)
        stats.words[1] = thousandths(in.u32(16), in.u32(12));
    stats.words[2] = in.u32(24) + in.u32(28) + in.u32(32);
    stats.words[3] = in.u32(36);
    stats.words[4] = in.u32(40) + in.u32(44);
    for (size_t word = 5; word < 10; ++word)
        stats.words[word] = in.u32(48 + (word - 5) * 4);
    *out = stats;
    return FSA_STS_SUCCESS;
}
