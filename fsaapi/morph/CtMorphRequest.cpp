// The migration request in its two forms, with the checks made while it is
// built.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/checks/PckStripeChecks.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/morph/FsaMorphContainer.h"

#include <vector>

namespace {

constexpr uint32_t DEFAULT_BLOCK = 512;
constexpr uint32_t CT_STATUS_MORPH_STARTED = 253;

// The firmware's kind code of each target type.
struct MorphKind {
    uint32_t targetType;
    uint32_t kind;
};
// Several targets share one kind: 34 and 35 both give 15. The table is wider than the list
// CT_MorphContainer accepts, which leaves out 8, 10, 12, 35 and 46, so a new target needs a row
// here as well as a place in that list.
constexpr MorphKind MORPH_KINDS[] = {
    {1, 2},   {2, 3},   {3, 1},   {4, 4},   {8, 4},   {9, 9},   {10, 9},  {11, 13}, {12, 13},
    {13, 10}, {15, 12}, {34, 15}, {35, 15}, {40, 17}, {45, 18}, {46, 18},
};

uint32_t kindOf(uint32_t targetType)
{
    for (const MorphKind& row : MORPH_KINDS)
        if (row.targetType == targetType)
            return row.kind;
    // An unlisted target raises instead of returning, so callers need no test for a "not found"
    // value.
    FsaThrow(FSA_STS_INVALID_CONTAINER_TYPE);
}

// Names the targets whose stripe size is tested against the new size. Of the targets
// CT_MorphContainer accepts, 1, 3 and 15 are absent here, so their stripe size skips that test.
bool checksStripeAgainstSize(uint32_t targetType)
{
    switch (targetType) {
    case 2:
    case 4:
    case 9:
    case 11:
    case 13:
    case 34:
    case 40:
    case 45:
        return true;
    default:
        return false;
    }
}

// Derives the request's mode word. Adding wins over the drive count: add with 2 drives gives 2,
// the same drives without add give 4, and no drives without add gives 1.
uint32_t modeOf(int add, uint32_t driveCount)
{
    if (add != 0)
        return 2;
    return driveCount != 0 ? 4 : 1;
}

struct MorphFields {
    uint32_t kind;
    uint32_t stripeBlocks;
    uint64_t sizeBlocks;
    uint32_t mode;
    // One byte for each given drive, in the caller's order.
    std::vector<uint8_t> slices;
};

// Does the work both request forms share: it checks the arguments, turns drives into slices and
// bytes into blocks, and returns the values without sending anything. Every failure is raised, so
// a returned MorphFields is complete.
MorphFields prepare(FSAAPI_CONTEXT* context, uint32_t targetType, uint32_t driveCount, const FSA_STORAGE_DEVICE* drives,
                    uint32_t stripeBytes, uint64_t newSizeBytes, int add, uint32_t blockSize)
{
    // The drive limit also protects the writers below: their buffers have room for exactly 128
    // slice bytes.
    if (driveCount > CT_GEN_MORPH_MAX_DRIVES || (driveCount != 0 && drives == nullptr))
        FsaThrow(FSA_STS_BAD_PARAMETER);
    // A zero stands for "keep the current one", so the two sizes can be compared only when both
    // are given.
    if (checksStripeAgainstSize(targetType) && stripeBytes != 0 && newSizeBytes != 0)
        PCK_ValidateChunkSize(context, stripeBytes, newSizeBytes);
    if (driveCount != 0)
        PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, drives, driveCount);
    MorphFields fields{};
    for (uint32_t i = 0; i < driveCount; ++i) {
        const uint32_t handle = SCSI_GetInternalID(context, &drives[i]);
        const int slice = CT_GetSliceFromDriveHandle(context, static_cast<int>(handle), 1, nullptr);
        // The request carries a slice in one byte: a larger one would name
        // another drive.
        if (slice < 0 || slice > 0xFF)
            FsaThrow(FSA_STS_BAD_PARAMETER);
        fields.slices.push_back(static_cast<uint8_t>(slice));
    }
    fields.kind = kindOf(targetType);
    const uint32_t block = blockSize == 0 ? DEFAULT_BLOCK : blockSize;
    // Division drops any part block: with 512-byte blocks a 65536-byte stripe becomes 128, and
    // 1000000 bytes of size become 1953 blocks. Zero stays zero and so keeps its meaning.
    fields.stripeBlocks = stripeBytes / block;
    fields.sizeBlocks = newSizeBytes / block;
    fields.mode = modeOf(add, driveCount);
    // Adding needs at least one drive to add; this is refused here, before a request goes out.
    if (add != 0 && driveCount == 0)
        FsaThrow(FSA_STS_MORPH_REFUSED);
    return fields;
}

void send(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t container, const unsigned char* data, uint32_t length)
{
    CtRequest request{subcommand, container};
    request.data = data;
    request.dataLength = length;
    // The status to expect is 253, not zero. The pairs set firmware statuses against the API's
    // own, and the last argument is the general refusal.
    CtSendExpecting(context, request, CT_STATUS_MORPH_STARTED,
                    {{255, 324}, {256, 41}, {257, 325}, {258, 326}, {259, 327}, {260, FSA_STS_OUT_OF_MEMORY},
                     {261, FSA_STS_NOT_SUPPORTED}, {331, 496}, {332, 497}, {389, 610}},
                    FSA_STS_MORPH_REFUSED);
    // The migration changes what the cache describes. This line is reached only if the send did
    // not raise, so a raised failure leaves the cache as it was.
    CT_InvalidateCache(context);
}

} // namespace

void CT_GenerateMorphContainerNew64(FSAAPI_CONTEXT* context, uint32_t container, uint32_t targetType,
                                    uint32_t driveCount, const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes,
                                    uint64_t newSizeBytes, int add, uint32_t blockSize)
{
    FsaApiEntryExit trace("CT_GenerateMorphContainerNew64");
    const MorphFields fields =
        prepare(context, targetType, driveCount, drives, stripeBytes, newSizeBytes, add, blockSize);
    // The 156 bytes are 28 of fixed fields and 128 slices. Clearing them first leaves the slots
    // past driveCount at zero.
    unsigned char data[CT_GEN_MORPH64_SIZE] = {};
    FsaByteWriter out(data, sizeof data);
    out.u32(0, container);
    out.u32(4, fields.kind);
    out.u32(8, driveCount);
    out.u32(12, fields.stripeBlocks);
    out.u64(16, fields.sizeBlocks);
    out.u32(24, fields.mode);
    for (size_t i = 0; i < fields.slices.size(); ++i)
        out.u8(28 + i, fields.slices[i]);
    send(context, CT_GEN_MORPH64, container, data, sizeof data);
}

void CT_GenerateMorphContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t targetType, uint32_t driveCount,
                               const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes, uint64_t newSizeBytes, int add,
                               uint32_t blockSize)
{
    FsaApiEntryExit trace("CT_GenerateMorphContainer");
    const MorphFields fields =
        prepare(context, targetType, driveCount, drives, stripeBytes, newSizeBytes, add, blockSize);
    // The older form carries 32 bits of the new size: a larger one would
    // ask for a smaller drive than meant.
    if (fields.sizeBlocks > UINT32_MAX)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    unsigned char data[CT_GEN_MORPH_SIZE] = {};
    FsaByteWriter out(data, sizeof data);
    out.u32(0, container);
    out.u32(4, fields.kind);
    out.u32(8, driveCount);
    out.u32(12, fields.stripeBlocks);
    // The size takes 4 bytes here instead of 8, so the mode moves from 24 to 20 and the slices
    // from 28 to 24.
    out.u32(16, static_cast<uint32_t>(fields.sizeBlocks));
    out.u32(20, fields.mode);
    for (size_t i = 0; i < fields.slices.size(); ++i)
        out.u8(24 + i, fields.slices[i]);
    send(context, CT_GEN_MORPH, container, data, sizeof data);
}
