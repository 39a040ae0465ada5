#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"

#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"

namespace {

constexpr uint32_t SLICE_ANSWER_SIZE = 32;
constexpr uint32_t SLICE_ANSWER_ADAPTER = 8;
constexpr uint32_t SLICE_ANSWER_HANDLE = 12;
constexpr uint32_t SLICE_ANSWER_KIND = 20;

void clearFlag(int* outFlag)
{
    if (outFlag != nullptr)
        *outFlag = 0;
}

int noSlice(int mustExist)
{
    if (mustExist != 0)
        FsaThrow(FSA_STS_DEVICE_NOT_FOUND);
    return CT_NO_SLICE;
}

} // namespace

int CT_GetSliceFromDriveHandle(FSAAPI_CONTEXT* context, int handle, int mustExist, int* outFlag)
{
    FsaApiEntryExit trace("CT_GetSliceFromDriveHandle");
    if (FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_64BIT_SLICES))
        return CT_GetNewSliceFromDriveHandle(context, handle, mustExist, outFlag);
    clearFlag(outFlag);
    unsigned char answer[SLICE_ANSWER_SIZE] = {};
    uint32_t slice = static_cast<uint32_t>(handle);
    const FSA_STATUS status = CT_SendReceiveFIB(context, CT_GET_SLICE_FROM_DEVT, &slice, nullptr, nullptr, nullptr, 0,
                                                answer, sizeof answer, 0, VM_ContainerConfig);
    if (status != FSA_STS_SUCCESS) {
        if (mustExist != 0)
            FsaThrow(status);
        return CT_NO_SLICE;
    }
    if (static_cast<int>(slice) == CT_NO_SLICE)
        return noSlice(mustExist);
    const FsaByteReader in(answer, sizeof answer);
    // The adapter serial number names the adapter that owns the slice.
    if (outFlag != nullptr && in.u32(SLICE_ANSWER_ADAPTER) == context->m_generalInfo.adapterSerial[0] &&
        in.u32(SLICE_ANSWER_HANDLE) == static_cast<uint32_t>(handle))
        *outFlag = in.u32(SLICE_ANSWER_KIND) == CT_SLICE_KIND_JBOD ? 1 : 0;
    return static_cast<int>(slice);
}

int CT_GetNewSliceFromDriveHandle(FSAAPI_CONTEXT* context, int handle, int mustExist, int* outFlag)
{
    FsaApiEntryExit trace("CT_GetNewSliceFromDriveHandle");
    clearFlag(outFlag);
    if (context->m_qorIoConfig != nullptr) {
        const auto& devices = context->m_qorIoConfig->m_phyDevs;
        for (size_t position = 0; position < devices.size(); ++position) {
            if (devices[position]->id() != static_cast<uint32_t>(handle))
                continue;
            const uint32_t slice = static_cast<uint32_t>(position);
            trace.logToFileV("for dh = %u slice = %u", static_cast<uint32_t>(handle), slice);
            return static_cast<int>(slice);
        }
    }
    return noSlice(mustExist);
}

bool SCSI_hasDosPartition(FSAAPI_CONTEXT* context, int slice)
{
    FsaApiEntryExit trace("SCSI_hasDosPartition");
    if (slice < 0)
        return false;
    uint32_t type = 0;
    CT_GetSliceInfo(context, static_cast<uint32_t>(slice), nullptr, nullptr, nullptr, nullptr, nullptr, &type);
    return type == CT_SLICE_TYPE_DOS;
}
