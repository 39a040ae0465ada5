#include "fsaapi/ctrequests/adapter/CtSoftwareSector.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/exchange/CtStatusMaps.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

#include <cstring>

const char FSA_SW_METADATA_TAG[12] = "RiRaDeZaD:)";

namespace {

void exchangeSector(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t device, const void* request, void* answer)
{
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_SW_METADATA))
        FsaThrow(FSA_STS_NOT_SUPPORTED);
    uint32_t status = device;
    uint32_t length = FSAAPI_SW_METADATA_SIZE;
    CT_SendReceiveFIB(context, subcommand, &status, &length, nullptr, request, request != nullptr ? FSAAPI_SW_METADATA_SIZE : 0,
                      answer, answer != nullptr ? FSAAPI_SW_METADATA_SIZE : 0, 1, VM_ContainerConfig);
    CtRaiseDeviceStatus(status, FSA_STS_FAILURE);
}

} // namespace

void CT_ReadSWSector(FSAAPI_CONTEXT* context, uint32_t device, FSAAPI_SW_METADATA* sector)
{
    FsaApiEntryExit trace("CT_ReadSWSector");
    if (sector == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    std::memset(sector, 0, sizeof *sector);
    exchangeSector(context, CT_READ_SW_SECTOR, device, nullptr, sector);
}

void CT_WriteSWSector(FSAAPI_CONTEXT* context, uint32_t device, const FSAAPI_SW_METADATA* sector)
{
    FsaApiEntryExit trace("CT_WriteSWSector");
    if (sector == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    exchangeSector(context, CT_WRITE_SW_SECTOR, device, sector, nullptr);
}

void CtWriteCandidateSpareMark(FSAAPI_CONTEXT* context, uint32_t device, uint32_t mark)
{
    FSAAPI_SW_METADATA sector;
    CT_ReadSWSector(context, device, &sector);
    if (std::memcmp(sector.kindTag, FSA_SW_METADATA_TAG, sizeof sector.kindTag) != 0) {
        std::memset(&sector, 0, sizeof sector);
        std::memcpy(sector.kindTag, FSA_SW_METADATA_TAG, sizeof sector.kindTag);
        sector.layout = 1;
        sector.word = 4;
    }
    sector.candidateSpare = mark;
    CT_WriteSWSector(context, device, &sector);
}

void CT_SetCandidateSpare(FSAAPI_CONTEXT* context, uint32_t device)
{
    FsaApiEntryExit trace("CT_SetCandidateSpare");
    CtWriteCandidateSpareMark(context, device, 1);
}
