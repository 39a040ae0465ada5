#include "fsaapi/ctrequests/logical/CtContainerRecord.h"

#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

#include <cstring>

namespace {

bool exists(const cttype& record, uint32_t typeCode)
{
    return record.memberCount() != 0 || typeCode == CT_TYPE_SNAPSHOT_A || typeCode == CT_TYPE_SNAPSHOT_B;
}

} // namespace

void CtWidenOldContainerRecord(const unsigned char (&old)[CT_CONTAINER_RECORD_OLD_SIZE], cttype& record)
{
    const FsaByteReader in(old, sizeof old);
    FsaByteWriter out(record.bytes, sizeof record.bytes);
    out.clear(0, sizeof record.bytes);
    out.u32(0, in.u32(0));
    out.u32(4, in.u32(4));
    out.u32(8, 0); // the old size is 32 bits wide
    out.u32(CTTYPE_FLAGS, in.u32(8));
    out.u32(CTTYPE_FLAG_BYTES, in.u32(140));
    out.copy(CTTYPE_MEMBERS, old + 12, 32 * 4);
    out.copy(CTTYPE_CHUNK_SIZE, old + 144, CT_CONTAINER_RECORD_OLD_SIZE - 144);
}

bool CT_GetContainer(FSAAPI_CONTEXT* context, uint32_t container, cttype* record, uint32_t* statusOut)
{
    FsaApiEntryExit trace("CT_GetContainer");
    cttype local;
    cttype& out = record != nullptr ? *record : local;
    std::memset(out.bytes, 0, sizeof out.bytes);
    uint32_t status = container;
    const FSA_STATUS sent =
        CtRememberedConfigRead(context, CT_GET_CONTAINER_INFO, &status, nullptr, out.bytes, sizeof out.bytes, 0);
    if (sent != FSA_STS_SUCCESS) {
        if (FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_EXTENDED_OPTIONS))
            return false;
        if (sent != FSA_STS_CT_BAD_STATUS)
            FsaThrow(sent);
        unsigned char old[CT_CONTAINER_RECORD_OLD_SIZE] = {};
        status = container;
        const FSA_STATUS older = CT_SendReceiveFIB(context, CT_GET_CONTAINER_INFO_OLD, &status, nullptr, nullptr, nullptr,
                                                   0, old, sizeof old, 0, VM_ContainerConfig);
        if (older == FSA_STS_CT_BAD_STATUS)
            return false;
        if (older != FSA_STS_SUCCESS)
            FsaThrow(older);
        CtWidenOldContainerRecord(old, out);
    }
    if (statusOut != nullptr)
        *statusOut = status;
    return exists(out, status);
}

uint64_t CT_GetContainerSize(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_GetContainerSize");
    cttype record;
    if (!CT_GetContainer(context, container, &record, nullptr))
        FsaThrow(FSA_STS_CONTAINER_NOT_FOUND);
    return record.sizeBlocks() * 512u;
}

uint32_t CT_CheckConflicts(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_CheckConflicts");
    uint32_t status = container;
    CT_SendReceiveFIB(context, CT_CONTAINER_EXISTS, &status, nullptr, nullptr, nullptr, 0, nullptr, 0, 1, VM_ContainerConfig);
    return status;
}
