/*
 * Creates a logical drive with one controller request, and commits the adapter's configuration on
 * demand. createLogicalDrive runs the whole path: it checks the arguments and the adapter's
 * limits, picks a container number, works out the usable size from the layout's rule, builds the
 * request and sends it. Only after the controller reports success is the drive exposed and its
 * address filled in. Refusals before sending are mostly raised as FSA_STATUS values, so the order
 * of the checks decides which status a caller with several mistakes sees.
 */
#include "fsaapi/logical/creation/FsaCreateContainer.h"

#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/PckStripeChecks.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtCreationRequests.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/events/AifEventParsing.h"
#include "fsaapi/logical/creation/CtCreateQorIoRequest.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"

namespace {

enum : FSA_STATUS {
    FSA_STS_PARTITION_TABLE_FULL = 89,
};

enum : unsigned {
    FSA_OPT3_EXT_WRITE_CACHE = 15, // fsaSupportedOptions3
    SSD_CACHE_WRITE_OPTION = 8,    // ssdCacheStateBits
};
constexpr int INIT_METHOD_REFUSED = 16;
constexpr int INIT_METHOD_NO_BUILD = 4;
constexpr uint32_t CREATE_FLAG_SSD_CACHE = 4;

const FsaCallNeeds WRITE_CALL{FsaCallKind::Write};

// What the caller asked for, checked before anything reaches the adapter.
void checkArguments(const tag_FSA_CONTAINER* container, const unsigned char* name, unsigned groupCount,
                    unsigned chunkCount, const FSA_CREATE_LD_OPTIONS& options)
{
    // Later steps lean on these tests: usableBlocks reads chunks[0] and divides by the group count
    // and blockSize, and headerFields reads words of cacheParams without testing the pointer.
    const bool blockSizeKnown = options.blockSize == 512 || options.blockSize == 4096;
    if (container == nullptr || name == nullptr || options.chunks == nullptr || options.cacheParams == nullptr ||
        chunkCount == 0 || groupCount == 0 || groupCount > chunkCount || !blockSizeKnown)
        FsaThrow(FSA_STS_BAD_PARAMETER);
}

// The RAID-6 size of `members` chunks of `length` bytes, in blocks.
uint64_t raid6Size(FSA_HANDLE handle, uint32_t members, uint64_t length, uint32_t blockSize)
{
    uint64_t usable = 0;
    const FSA_STATUS status = CT_GetRaid6Size(handle, members, length, &usable, blockSize);
    if (status != FSA_STS_SUCCESS)
        FsaThrow(status);
    return usable;
}

// `sum` less `count` chunks of `first` blocks; a layout whose parity would
// take more than the chunks hold is refused.
uint64_t lessParity(uint64_t sum, uint64_t count, uint64_t first)
{
    // Keeps the unsigned subtraction from wrapping: with a sum of 300 blocks and a first chunk of
    // 100, a count of 2 leaves 100, while a count of 4 exceeds 300 / 100 = 3 and is refused. A
    // first chunk of zero blocks skips the division and takes nothing off.
    if (first != 0 && count > sum / first)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    return sum - count * first;
}

// Applies the layout's size rule. The parity and RAID-6 rules take the first chunk's length as the
// length of each member.
uint64_t usableBlocks(FSA_HANDLE handle, const CtCreateLayout& layout, const FSA_STORAGE_DEVICE_SPACE* chunks,
                      uint32_t count, uint32_t groups, uint32_t blockSize)
{
    // Each chunk is rounded down to whole blocks before adding: two chunks of 1000 bytes at 512
    // give 1 + 1 = 2 blocks, not 2000 / 512 = 3.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += chunks[i].length / blockSize;
    const uint64_t first = chunks[0].length / blockSize;
    switch (layout.size) {
    case CtCreateSizeRule::Sum:
        return sum;
    case CtCreateSizeRule::Half:
        return sum / 2;
    case CtCreateSizeRule::LessGroupParity:
        // Six chunks of 100 blocks in 2 groups give 600 - 2 * 100 = 400.
        return lessParity(sum, groups, first);
    case CtCreateSizeRule::LessTwoParity:
        return lessParity(sum, 2, first);
    case CtCreateSizeRule::Raid6:
        return raid6Size(handle, count, chunks[0].length, blockSize);
    case CtCreateSizeRule::Raid6PerGroup:
        // Eight chunks in 2 groups give twice the size of a 4-member set. The length goes in as
        // bytes here, unlike `first`, which is in blocks.
        return groups * raid6Size(handle, count / groups, chunks[0].length, blockSize);
    }
    return sum;
}

// The layout checks (none for a plain volume): the fewest chunks, then the controller's partition limit.
void checkLayout(FSAAPI_CONTEXT* context, const CtCreateLayout& layout, uint32_t chunks, uint32_t groups)
{
    if (layout.fewestChunks != 0 && chunks < layout.fewestChunks)
        FsaThrow(FSA_STS_TOO_FEW_CHUNKS);
    if (layout.limit != CtCreateLimitRule::None)
        CT_CheckMaxNumberOfPartitions(context, CtCreateLimitCount(layout, chunks, groups));
}

} // namespace

void CtCheckPartitionRoom(FSAAPI_CONTEXT* context, uint32_t chunks)
{
    const uint64_t inUse = CT_GetPartitionTableSize(context);
    uint32_t capacity = 0;
    uint32_t second = 0;
    CT_GetContainerCount(context, &capacity, &second, nullptr, nullptr, 0);
    // The sum is 64-bit and cannot wrap. Filling the table exactly is allowed: with a capacity of
    // 64, 60 in use and 4 more pass, 61 and 4 more raise.
    if (inUse + chunks > capacity)
        FsaThrow(FSA_STS_PARTITION_TABLE_FULL);
}

namespace {

// Translates the caller's options into header values, falling back to a neutral value when an
// option is out of range or the adapter lacks the feature. It relies on createLogicalDrive having
// checked blockSize, cacheParams and the stripe's block count first.
CtCreateRequestFields headerFields(const FSA_GENERAL_INFO2& info, const FSA_CREATE_LD_OPTIONS& options,
                                   uint32_t number, uint32_t groups, const unsigned char* name)
{
    const uint32_t* cache = options.cacheParams;
    const bool extWriteCache = FsaBit(info.fsaSupportedOptions3, FSA_OPT3_EXT_WRITE_CACHE);
    const bool ssdWriteOption = FsaBit(info.ssdCacheStateBits, SSD_CACHE_WRITE_OPTION);
    // Word 2, the SSD-cache read, has no field in the request.
    const bool ssdWriteAsked = (cache[3] & 1u) != 0;

    CtCreateRequestFields fields{};
    fields.initMethod = options.initMethod >= 1 && options.initMethod <= 4 ? static_cast<uint8_t>(options.initMethod) : 0;
    // The SSD-cache write request travels one of two ways: as cacheOption 1 when the adapter has
    // that option, otherwise as read cache value 2. The second way needs the read-cache bit,
    // because a clear bit gives 0 whatever word 3 holds.
    fields.readCache = (cache[0] & 1u) == 0 ? 0 : (ssdWriteAsked && !ssdWriteOption ? 2 : 1);
    // Bit 0 wins when both are set, so a word of 3 is sent as 1.
    fields.writeCache = (cache[1] & 1u) != 0 ? 1 : ((cache[1] & 2u) != 0 ? 2 : 0);
    fields.createFlags = options.tembraCache != 0 ? CREATE_FLAG_SSD_CACHE : 0;
    fields.priority = options.priority == 0 ? 0 : (options.priority == 1 ? 1 : 2);
    fields.containerNumber = number;
    fields.stripeBlocks = static_cast<uint16_t>(options.stripeSize / options.blockSize);
    // A single group is sent as 0; 2 and more go out as they are.
    fields.groupCount = static_cast<uint16_t>(groups == 1 ? 0 : groups);
    fields.name = name;
    fields.cacheOption = ssdWriteAsked && ssdWriteOption ? 1 : 0;
    fields.extWriteCache = extWriteCache ? static_cast<uint8_t>(cache[3] & 1u) : 0;
    const bool modeKnown = options.writeBackMode >= 1 && options.writeBackMode <= 4;
    fields.writeBackMode = extWriteCache && modeKnown ? static_cast<uint8_t>(options.writeBackMode) : 0;
    return fields;
}

FSA_STATUS createLogicalDrive(FSA_HANDLE handle, FSAAPI_CONTEXT* context, tag_FSA_CONTAINER* container, int raidType,
                              const unsigned char* name, unsigned groupCount, unsigned chunkCount,
                              FSA_CREATE_LD_OPTIONS& options)
{
    // A code beyond the layouts would go out as a plain volume.
    if (raidType < 0 || raidType > FSA_CREATE_HIGHEST_RAID_TYPE)
        FsaThrow(FSA_STS_INVALID_CONTAINER_TYPE);
    checkArguments(container, name, groupCount, chunkCount, options);
    FSA_GENERAL_INFO2 refreshed;
    FsaGetGeneralInformation2Ex(handle, 0, &refreshed, 0);
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;

    // May rewrite stripeSize through the pointer, so it has to run before the block count is
    // tested and before headerFields uses it. `options` refers to the API function's own by-value
    // copy, so the caller's structure keeps its value.
    PCK_ValidateUserChunkSize(context, &options.stripeSize);
    // The request carries the stripe as a 16-bit count of blocks.
    if (options.stripeSize / options.blockSize > UINT16_MAX)
        FsaThrow(FsaCheckStatus::InvalidChunkSize);
    if (chunkCount > info.maxLogicalDriveMembers)
        FsaThrow(FSA_STS_TOO_MANY_MEMBERS);
    CtCheckPartitionRoom(context, chunkCount);
    const uint32_t number = CT_GetNextFreeContainer(context, 0, 0);
    PCK_ValidateFreeSpace(context, options.chunks, chunkCount, 0, options.blockSize);

    const CtCreateLayout& layout = CtCreateLayoutOf(raidType);
    checkLayout(context, layout, chunkCount, groupCount);
    const uint64_t sizeBlocks = usableBlocks(handle, layout, options.chunks, chunkCount, groupCount, options.blockSize);
    // Tested after the space and layout checks, so their statuses come first for a request that
    // fails both.
    if (options.initMethod == INIT_METHOD_REFUSED)
        FsaThrow(FSA_STS_BAD_PARAMETER);

    // A request beyond what one exchange carries is never sent.
    if (CtCreateRequestLength(layout, chunkCount) > CT_MAX_REQUEST_DATA)
        return FSA_STS_CREATE_FAILED;
    unsigned char request[QORIO_CREATE_BUFFER_SIZE];
    const CtCreateRequestFields fields = headerFields(info, options, number, groupCount, name);
    CtBuildQorIoCreateRequest(request, sizeof request, layout, fields, options.chunks, chunkCount, options.blockSize,
                              sizeBlocks);

    const FSA_STATUS created =
        CT_QorIoCreateLogicalDrive(context, reinterpret_cast<const QORIO_CREATE_HEADER_S*>(request), sizeof request);
    // Done before the status is looked at, so cached data is dropped after a failed request too.
    CT_InvalidateCache(context);
    // A drive the controller did not create is neither exposed nor addressed.
    if (created != FSA_STS_SUCCESS)
        return created;

    // An SSD cache drive is addressed by the number fsaMaxAccessibleContainers instead of the free
    // number sent in the request. That number also fails the comparison below, so such a drive is
    // not exposed even when exposeToOs is set.
    const uint32_t newNumber = options.tembraCache != 0 ? info.fsaMaxAccessibleContainers : number;
    FSA_STATUS result = created;
    if (options.exposeToOs != 0 && newNumber < info.fsaMaxAccessibleContainers) {
        const FSA_STATUS exposed =
            FsaExposeCtrToOs(context, newNumber, options.initMethod == INIT_METHOD_NO_BUILD ? 1 : 0);
        // A failed exposure only changes the returned status; the address is still filled in, so
        // the caller can reach the drive.
        if (exposed != FSA_STS_SUCCESS)
            result = exposed;
    }
    PopulateContainerContents(container, context, newNumber);
    return result;
}

} // namespace

FSA_STATUS FsaCreateLogicalDrive(FSA_HANDLE handle, tag_FSA_CONTAINER* container, int raidType, const unsigned char* name,
                                 unsigned groupCount, unsigned chunkCount, FSA_CREATE_LD_OPTIONS options)
{
    return FsaApiCall("FsaCreateLogicalDrive", handle, WRITE_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return createLogicalDrive(handle, context, container, raidType, name, groupCount, chunkCount, options);
    });
}

FSA_STATUS FsaCommitDriveConfiguration(FSA_HANDLE handle)
{
    return FsaApiCall("FsaCommitDriveConfiguration", handle, WRITE_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        // The lambda returns success itself, so a refusal can reach the caller only as a raised
        // status.
        CT_CommitConfig(context);
        return FSA_STS_SUCCESS;
    });
}
