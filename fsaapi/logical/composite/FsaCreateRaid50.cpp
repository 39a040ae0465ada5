#include "fsaapi/logical/composite/FsaCreateRaid50.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/PckStripeChecks.h"
#include "fsaapi/ctrequests/logical/CtCreationRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/logical/creation/CtFinishCreatedDrive.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"
#include "fsaapi/logical/creation/FsaCreateContainer.h"

#include <cstring>

namespace {

constexpr uint32_t KIND_RAID50 = 14;
constexpr uint32_t KIND_RAID60 = 19;
constexpr uint32_t ENTRY_OFFSET = 40;
constexpr uint32_t ENTRY_SIZE = 8;
constexpr uint32_t SIZE_HIGH_OFFSET = 1064;
constexpr uint32_t MAX_ENTRIES = (SIZE_HIGH_OFFSET - ENTRY_OFFSET) / ENTRY_SIZE;

uint32_t legsOf(uint32_t perLeg, uint32_t total, FSA_STATUS refusal)
{
    if (perLeg == 0 || total % perLeg != 0 || total / perLeg < 2)
        FsaThrow(refusal);
    return total / perLeg;
}

void build(FSAAPI_CONTEXT* context, uint32_t kind, uint32_t number, uint32_t perLeg, uint32_t total,
           const FSA_CREATE_RAID50_OPTIONS& options, bool quick, uint64_t usableBlocks)
{
    if (total > MAX_ENTRIES)
        FsaThrow(FSA_STS_TOO_MANY_MEMBERS);
    unsigned char request[CT_CREATE_CONTAINER_SIZE] = {};
    FsaByteWriter out(request, sizeof request);
    out.u32(0, kind);
    out.u32(4, number);
    _ContainerCreationInfo stamp{};
    CT_GenCreateInfo(context, &stamp);
    std::memcpy(request + 8, &stamp, sizeof stamp);
    out.u32(24, static_cast<uint32_t>(usableBlocks));
    out.u32(28, options.stripeSize / options.blockSize);
    out.u16(32, static_cast<uint16_t>(total / perLeg));
    out.u16(34, static_cast<uint16_t>(perLeg));
    out.u32(36, options.noBuild != 0 ? CT_BUILD_NONE : (quick ? CT_BUILD_QUICK : 0));
    for (uint32_t i = 0; i < total; ++i) {
        const FSA_STORAGE_DEVICE_SPACE& chunk = options.chunks[i];
        const uint32_t handle = SCSI_GetInternalID(context, &chunk.device);
        const int slice = CT_GetSliceFromDriveHandle(context, static_cast<int>(handle), 1, nullptr);
        const uint64_t start = chunk.start == UINT64_MAX ? 0xFFFFFFFFu : chunk.start / options.blockSize;
        // The request carries 32-bit starts: a larger one would name
        // another place on the drive.
        if (start > UINT32_MAX)
            FsaThrow(FSA_STS_BAD_PARAMETER);
        out.u32(ENTRY_OFFSET + ENTRY_SIZE * i, static_cast<uint32_t>(slice));
        out.u32(ENTRY_OFFSET + ENTRY_SIZE * i + 4, static_cast<uint32_t>(start));
    }
    out.u32(SIZE_HIGH_OFFSET, static_cast<uint32_t>(usableBlocks >> 32));
    const bool wide = FsaBit(context->m_generalInfo.fsaSupportedOptions, FSA_OPT_64BIT_LBA);
    CT_ContainerCreate(context, request, wide ? CT_CREATE_CONTAINER_SIZE : ENTRY_OFFSET + ENTRY_SIZE * total);
}

bool isRaid50(uint32_t type)
{
    return type == FSA_CT_RAID50_BUILD || type == FSA_CT_RAID50_CLEAR || type == FSA_CT_RAID50_QUICK;
}
bool isRaid60(uint32_t type)
{
    return type == FSA_CT_RAID60_BUILD || type == FSA_CT_RAID60_CLEAR || type == FSA_CT_RAID60_QUICK;
}

FSA_STATUS create(FSAAPI_CONTEXT* context, tag_FSA_CONTAINER* container, uint32_t type, const char* name,
                  uint32_t perLeg, uint32_t total, FSA_CREATE_RAID50_OPTIONS options)
{
    if (container == nullptr || options.chunks == nullptr || total == 0 ||
        (options.blockSize != 512 && options.blockSize != 4096))
        return FSA_STS_BAD_PARAMETER;
    PCK_ValidateUserChunkSize(context, &options.stripeSize);
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (total > info.maxLogicalDriveMembers)
        return FSA_STS_TOO_MANY_MEMBERS;
    CtCheckPartitionRoom(context, total);
    const uint32_t number = CT_GetNextFreeContainer(context, 0, 0);
    PCK_ValidateFreeSpace(context, options.chunks, total, 0, options.blockSize);
    const bool quick = type == FSA_CT_RAID50_QUICK || type == FSA_CT_RAID60_QUICK;
    if (isRaid50(type))
        CT_CreateRAID50(context, number, perLeg, total, options, quick);
    else if (isRaid60(type))
        CT_CreateRAID60(context, number, perLeg, total, options, quick);
    else
        return FSA_STS_INVALID_CONTAINER_TYPE;

    const bool clear = type == FSA_CT_RAID50_CLEAR || type == FSA_CT_RAID60_CLEAR;
    CtAfterCreate after;
    after.name = name;
    after.noBuild = options.noBuild;
    after.expose = options.exposeToOs != 0 && number < info.fsaMaxAccessibleContainers;
    after.cache = options.cacheParams;
    after.initOperation = quick ? 0 : (clear ? FSA_CO_CLEAR : FSA_CO_BUILD);
    return CtFinishCreatedDrive(context, number, container, after);
}

} // namespace

void CT_CreateRAID50(FSAAPI_CONTEXT* context, uint32_t number, uint32_t chunksPerLeg, uint32_t totalChunks,
                     const FSA_CREATE_RAID50_OPTIONS& options, bool quick)
{
    FsaApiEntryExit trace("CT_CreateRAID50");
    const uint32_t legs = legsOf(chunksPerLeg, totalChunks, FSA_STS_RAID50_LEGS);
    CT_CheckMaxNumberOfPartitions(context, totalChunks + legs + 1);
    const uint64_t first = options.chunks[0].length / options.blockSize;
    build(context, KIND_RAID50, number, chunksPerLeg, totalChunks, options, quick,
          static_cast<uint64_t>(legs) * (chunksPerLeg - 1) * first);
}

void CT_CreateRAID60(FSAAPI_CONTEXT* context, uint32_t number, uint32_t chunksPerLeg, uint32_t totalChunks,
                     const FSA_CREATE_RAID50_OPTIONS& options, bool quick)
{
    FsaApiEntryExit trace("CT_CreateRAID60");
    const uint32_t legs = legsOf(chunksPerLeg, totalChunks, FSA_STS_RAID60_LEGS);
    CT_CheckMaxNumberOfPartitions(context, totalChunks + legs + 1);
    uint64_t leg = 0;
    FsaReturnOrThrow(CT_GetRaid6Size(context->m_hAdapter, chunksPerLeg, options.chunks[0].length, &leg,
                                     options.blockSize),
                     1);
    build(context, KIND_RAID60, number, chunksPerLeg, totalChunks, options, quick, legs * leg);
}

FSA_STATUS FsaCreateRAID50(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t type, const char* name,
                           uint32_t chunksPerLeg, uint32_t totalChunks, FSA_CREATE_RAID50_OPTIONS options)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaCreateRAID50", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return create(context, container, type, name, chunksPerLeg, totalChunks, options);
    });
}

FSA_STATUS FsaCreateRAID60(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t type, const char* name,
                           uint32_t chunksPerLeg, uint32_t totalChunks, FSA_STORAGE_DEVICE_SPACE* chunks,
                           uint32_t stripeSize, const uint32_t* cacheParams, uint32_t blockSize, int noBuild,
                           int exposeToOs)
{
    const FSA_CREATE_RAID50_OPTIONS options{chunks, stripeSize, cacheParams, blockSize, noBuild, exposeToOs};
    return FsaCreateRAID50(handle, container, type, name, chunksPerLeg, totalChunks, options);
}
