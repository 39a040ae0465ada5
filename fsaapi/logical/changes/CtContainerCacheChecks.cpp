#include "fsaapi/logical/changes/CtContainerCacheChecks.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/CtQorIoRecordFill.h"
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t INFO_BUFFER_SIZE = 4096;

} // namespace

bool CtContainerIsHidden(const FSAAPI_CONTEXT* context, uint32_t container)
{
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    const bool thirdCount = ((info.fsaSupportedOptions3 >> FSA_OPT3_THIRD_COUNT) & 1u) != 0 &&
                            (info.controllerModeCode == 1 || info.controllerModeCode == 4);
    return container >= (thirdCount ? info.thirdContainerCount : info.fsaMaxAccessibleContainers);
}

void CtCheckContainerCacheChange(FSAAPI_CONTEXT* context, uint32_t container)
{
    if (CT_CheckConflicts(context, container) == 0)
        FsaThrow(FSA_STS_CONTAINER_NOT_FOUND);
    if (CtContainerIsHidden(context, container))
        FsaThrow(FSA_STS_HIDDEN_CONTAINER);
    std::vector<unsigned char> buffer(INFO_BUFFER_SIZE, 0);
    auto* info = reinterpret_cast<FSA_CONTAINER_INFO*>(buffer.data());
    const tag_FSA_CONTAINER address{container, 0, CtAdapterSerial(context)};
    const FSA_STATUS read = FsaGetContainerInfo(context->m_hAdapter, 0, &address, info, INFO_BUFFER_SIZE);
    if (read != FSA_STS_SUCCESS)
        FsaThrow(read);
    uint32_t locked = 0;
    std::memcpy(&locked, buffer.data() + offsetof(FSA_CONTAINER_INFO_EXTND, locked), sizeof locked);
    if (locked != 0)
        FsaThrow(FSA_STS_CONTAINER_LOCKED);
}
