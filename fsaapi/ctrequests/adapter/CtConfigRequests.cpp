#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"

#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/exchange/CtStatusMaps.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"

#include <cstring>

namespace {

constexpr uint32_t CT_STATUS_MBR_READ = 132;
constexpr uint32_t CT_STATUS_PAUSED = 173;
constexpr uint32_t CT_STATUS_RELEASED = 174;
constexpr uint32_t CT_STATUS_RELEASED_CHANGED = 175;
constexpr uint32_t CT_STATUS_PAUSE_REFUSED = 432;
constexpr uint32_t CT_STATUS_UID_NOT_FOUND = 12;
constexpr uint32_t CT_STATUS_UID_NO_CONTAINER = 194;
constexpr uint32_t NVSRAM_CLEAR = 10;

constexpr FSA_STATUS FSA_STS_PAUSE_FAILED = 115;
constexpr FSA_STATUS FSA_STS_RELEASE_FAILED = 116;
constexpr FSA_STATUS FSA_STS_PAUSE_REFUSED = 669;

// One throwing request whose answer is the CT status word: that word.
uint32_t statusWord(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t param0 = 0, uint32_t* param1 = nullptr,
                    uint32_t* param2 = nullptr, void* answer = nullptr, uint32_t answerSize = 0)
{
    uint32_t status = param0;
    CT_SendReceiveFIB(context, subcommand, &status, param1, param2, nullptr, 0, answer, answerSize, 1, VM_ContainerConfig);
    return status;
}

// The same for a read whose identical repeats are answered from the
// adapter's kept answers until its configuration changes.
uint32_t rememberedStatusWord(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t param0 = 0, void* answer = nullptr,
                              uint32_t answerSize = 0)
{
    uint32_t status = param0;
    CtRememberedConfigRead(context, subcommand, &status, nullptr, answer, answerSize, 1);
    return status;
}

} // namespace

uint32_t CT_GetSliceCount(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_GetSliceCount");
    return statusWord(context, CT_GET_SLICE_COUNT);
}

void CT_GetSliceInfo(FSAAPI_CONTEXT* context, uint32_t slice, uint64_t* size, uint64_t* maxSize, uint64_t* start,
                     uint32_t* handle, uint32_t* a, uint32_t* b)
{
    FsaApiEntryExit trace("CT_GetSliceInfo");
    unsigned char answer[32] = {};
    rememberedStatusWord(context, CT_GET_SLICE_INFO, slice, answer, sizeof answer);
    const FsaByteReader in(answer, sizeof answer);
    uint64_t sliceSize = in.u32(24), sliceMax = in.u32(28), sliceStart = in.u32(4);
    const uint32_t device = in.u32(12);
    if (FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_64BIT_SLICES)) {
        sliceStart = 0;
        CT_GetSliceInfoNew64(context, slice, &sliceSize, &sliceMax, device);
    }
    auto store = [](auto* out, auto value) {
        if (out != nullptr)
            *out = value;
    };
    store(size, sliceSize);
    store(maxSize, sliceMax);
    store(start, sliceStart);
    store(handle, device);
    store(a, in.u32(8));
    store(b, in.u32(20));
}

void CT_GetSliceInfoNew64(FSAAPI_CONTEXT* context, uint32_t slice, uint64_t* size, uint64_t* maxSize, uint32_t handle)
{
    FsaApiEntryExit trace("2TB: CT_GetSliceInfoNew64");
    uint64_t sliceSize = 0, sliceMax = 0;
    if (context->m_qorIoConfig != nullptr) {
        for (const auto& phyDev : context->m_qorIoConfig->m_phyDevs) {
            if (phyDev->id() != handle)
                continue;
            sliceSize = phyDev->reader().u64(PHYDEV_SLICE_SIZE);
            sliceMax = phyDev->reader().u64(PHYDEV_MAX_SLICE_SIZE);
            trace.logToFileV("for Slice:%u, handle:%#x SliceSize:%llu MaxSliceSize:%llu", slice, handle,
                             static_cast<unsigned long long>(sliceSize), static_cast<unsigned long long>(sliceMax));
            break;
        }
    }
    if (size != nullptr)
        *size = sliceSize;
    if (maxSize != nullptr)
        *maxSize = sliceMax;
}

uint32_t CT_GetScsiMethod(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_GetScsiMethod");
    return statusWord(context, CT_GET_SCSI_METHOD);
}

void CT_ReConfig(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_ReConfig");
    statusWord(context, CT_RECONFIG, container);
    CT_InvalidateCache(context);
}

uint32_t CT_GetConfigAge(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_GetConfigAge");
    return statusWord(context, CT_READ_CONFIG_AGE);
}

uint32_t CT_GetPartitionTableSize(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_GetPartitionTableSize");
    return rememberedStatusWord(context, CT_GET_PARTITION_COUNT);
}

bool CT_ReadMBR(FSAAPI_CONTEXT* context, uint32_t slice, SliceMBR* bootRecord)
{
    FsaApiEntryExit trace("CT_ReadMBR");
    SliceMBR local;
    SliceMBR& out = bootRecord != nullptr ? *bootRecord : local;
    std::memset(&out, 0, sizeof out);
    const uint32_t size = FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_64BIT_SLICES) ? 48 : 40;
    return rememberedStatusWord(context, CT_READ_MBR, slice, &out, size) == CT_STATUS_MBR_READ;
}

int CT_MbrExists(FSAAPI_CONTEXT* context, uint32_t slice)
{
    FsaApiEntryExit trace("CT_MbrExists");
    SliceMBR record;
    bool read = false;
    try {
        read = CT_ReadMBR(context, slice, &record);
    } catch (FSA_STATUS) {
        read = false;
    }
    if (!read)
        return 2;
    return record.fsaCookie == FSA_SLICE_MBR_COOKIE ? 1 : 0;
}

void CT_WriteMBR(FSAAPI_CONTEXT* context, uint32_t slice, uint32_t value)
{
    FsaApiEntryExit trace("CT_WriteMBR");
    // The firmware's two refusals are failures, not a record written: no
    // drive of that slice, and nothing done.
    const uint32_t status = statusWord(context, CT_WRITE_MBR, slice, nullptr, &value);
    if (status == CT_STATUS_DEVICE_NOT_FOUND)
        FsaThrow(FSA_STS_DEVICE_NOT_FOUND);
    if (status == CT_STATUS_NO_DATA)
        FsaThrow(FSA_STS_FAILURE);
}

void CT_PartitionEntryZero(FSAAPI_CONTEXT* context, uint32_t entry)
{
    FsaApiEntryExit trace("CT_PartitionEntryZero");
    statusWord(context, CT_ZERO_PAR_ENTRY, entry);
}

void CT_GetSerialNumber(FSAAPI_CONTEXT* context, SerialNumberT* number)
{
    FsaApiEntryExit trace("CT_GetSerialNumber");
    SerialNumberT local;
    statusWord(context, CT_READ_SERIAL_NUMBER, 0, nullptr, nullptr, number != nullptr ? number : &local,
               sizeof(SerialNumberT));
}

FSA_STATUS CT_GetContainerSerialNumber(FSA_HANDLE handle, uint32_t container, uint32_t* idOut)
{
    FsaApiEntryExit trace("CT_GetContainerSerialNumber");
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_CONTAINER_NOT_FOUND;
    uint32_t status = container;
    uint32_t id = idOut != nullptr ? *idOut : 0;
    const FSA_STATUS sent = CtRememberedConfigRead(context, CT_CID_TO_32BITS_UID, &status, &id, nullptr, 0, 0);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    if (status == CT_STATUS_UID_NOT_FOUND || status == CT_STATUS_UID_NO_CONTAINER)
        return FSA_STS_CONTAINER_NOT_FOUND;
    if (idOut != nullptr)
        *idOut = id;
    return FSA_STS_SUCCESS;
}

FSA_STATUS CT_GetContainerUIDFromPartition(FSAAPI_CONTEXT* context, const void* partition, uint32_t* idOut,
                                           uint32_t value)
{
    FsaApiEntryExit trace("CT_GetContainerUIDFromPartition");
    if (partition == nullptr)
        return FSA_STS_BAD_PARAMETER;
    uint32_t selector = value;
    uint32_t id = idOut != nullptr ? *idOut : 0;
    const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_PAR_TO_32BITS_UID, &selector, &id, nullptr, partition,
                                              CT_PARTITION_RECORD_SIZE, nullptr, 0, 0, VM_ContainerConfig);
    if (sent == FSA_STS_SUCCESS && idOut != nullptr)
        *idOut = id;
    return sent;
}

void CT_UpdateEvents(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_UpdateEvents");
    if (context->m_updateEventsSent != 0 ||
        (context->m_access != FSA_ACC_READ_WRITE && context->m_access != FSA_ACC_LL_READ_WRITE))
        return;
    statusWord(context, CT_OPEN_READ_WRITE);
    context->m_updateEventsSent = 1;
}

void CT_CommitConfig(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_CommitConfig");
    if (statusWord(context, CT_COMMIT_CONFIG, 0) != CT_STATUS_OK)
        FsaThrow(FSA_STS_CT_BAD_STATUS);
}

void CT_PauseIo(FSAAPI_CONTEXT* context, uint32_t a, uint32_t b, uint32_t c)
{
    FsaApiEntryExit trace("CT_PauseIo");
    const uint32_t status = statusWord(context, CT_PAUSE_IO, a, &b, &c);
    if (status == CT_STATUS_PAUSED)
        return;
    FsaThrow(status == CT_STATUS_PAUSE_REFUSED ? FSA_STS_PAUSE_REFUSED : FSA_STS_PAUSE_FAILED);
}

void CT_ReleaseIo(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_ReleaseIo");
    const uint32_t status = statusWord(context, CT_RELEASE_IO);
    if (status == CT_STATUS_RELEASED)
        return;
    if (status == CT_STATUS_RELEASED_CHANGED) {
        CT_InvalidateCache(context);
        return;
    }
    FsaThrow(FSA_STS_RELEASE_FAILED);
}

void CT_GetOemId(FSAAPI_CONTEXT* context, uint32_t* idOut)
{
    FsaApiEntryExit trace("CT_GetOemId");
    uint32_t id = idOut != nullptr ? *idOut : 0;
    const FSA_STATUS sent =
        CT_SendReceiveFIB(context, CT_GET_EE_OEM_ID, &id, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, VM_ContainerConfig);
    if (sent != FSA_STS_SUCCESS) {
        if (idOut != nullptr)
            *idOut = 0;
        FsaThrow(sent);
    }
    if (idOut != nullptr)
        *idOut = id;
}

FSA_STATUS CT_ClearControllerNvsRam(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_ClearControllerNvsRam");
    uint32_t status = 0;
    return CT_SendReceiveFIB(context, NVSRAM_CLEAR, &status, nullptr, nullptr, nullptr, 0, nullptr, 0, 0,
                             VM_SasNvsramAccess);
}

void CT_GetGenerationId(FSAAPI_CONTEXT* context, tag_FSA_GENERATION* generation)
{
    const uint32_t age = CT_GetConfigAge(context);
    if (generation != nullptr)
        generation->value = age;
}

bool CT_IsGenerationEqual(const tag_FSA_GENERATION* a, const tag_FSA_GENERATION* b)
{
    return a != nullptr && b != nullptr && a->value == b->value;
}

bool CT_IsGenerationCurrent(FSAAPI_CONTEXT* context, const tag_FSA_GENERATION* generation)
{
    tag_FSA_GENERATION current{0};
    CT_GetGenerationId(context, &current);
    return CT_IsGenerationEqual(&current, generation);
}
