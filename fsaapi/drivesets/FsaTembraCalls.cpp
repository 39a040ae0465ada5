// The SSD cache's own calls: the background check, the caching logical
// drives, the feature record, clearing the pool and the dirty-data queries.
#include "fsaapi/drivesets/FsaDriveSets.h"

#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/drivesets/TembraCapability.h"

#include <cstring>

namespace {

FsaCallNeeds newerInterface(FsaCallKind kind)
{
    FsaCallNeeds needs;
    needs.kind = kind;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions3;
    needs.optionBit = FSA_OPT3_TEMBRA_NEWER;
    return needs;
}

} // namespace

FSA_STATUS FsaStartTembraBgCheck(FSA_HANDLE handle)
{
    return FsaApiCall("FsaStartTembraBgCheck", handle, newerInterface(FsaCallKind::Write),
                      [&](FSAAPI_CONTEXT* context) { return CT_StartTembraBgCheck(context); });
}

FSA_STATUS FsaGetTembraIndexList(FSA_HANDLE handle, int32_t* list, int32_t* count)
{
    return FsaApiCall("FsaGetTembraIndexList", handle, newerInterface(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (list == nullptr || count == nullptr || *count < 0)
                              return FSA_STS_BAD_PARAMETER;
                          uint32_t found = static_cast<uint32_t>(*count);
                          const FSA_STATUS status =
                              CT_GetTembraContainerList(context, reinterpret_cast<uint32_t*>(list), &found);
                          *count = static_cast<int32_t>(found);
                          return status;
                      });
}

FSA_STATUS FsaGetTembraFeatures(FSA_HANDLE handle, TembraFeatures* features)
{
    if (features != nullptr)
        std::memset(features, 0, sizeof *features);
    return FsaApiCall("FsaGetTembraFeatures", handle, newerInterface(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (features == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          TembraFeatures answer{};
                          const FSA_STATUS status = CT_GetTembraFeatures(context, &answer);
                          if (status == FSA_STS_SUCCESS)
                              *features = answer;
                          return status;
                      });
}

FSA_STATUS FsaClearTembraPool(FSA_HANDLE handle)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaClearTembraPool", handle, needs, [&](FSAAPI_CONTEXT* context) {
        TembraRequirePool(context);
        return CT_ClearTembraPool(context);
    });
}

FSA_STATUS FsaHasDirtyDataContainer(FSA_HANDLE handle, uint32_t* containerId)
{
    return FsaApiCall("FsaHasDirtyDataContainer", handle, newerInterface(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (containerId == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          const uint32_t container = *containerId;
                          if (CT_CheckConflicts(context, container) == 0)
                              return FSA_STS_CONTAINER_NOT_FOUND;
                          if (container >= context->m_generalInfo.fsaMaxAccessibleContainers)
                              return FSA_STS_HIDDEN_CONTAINER;
                          return CT_HasDirtyData(context, container);
                      });
}

FSA_STATUS FsaHasDirtyData(FSA_HANDLE handle)
{
    FsaCallNeeds needs;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions3;
    needs.optionBit = FSA_OPT3_DIRTY_DATA_QUERY;
    return FsaApiCall("FsaHasDirtyData", handle, needs, [&](FSAAPI_CONTEXT* context) {
        if (FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_TEMBRA_NEWER))
            return CT_HasDirtyData(context, TEMBRA_ALL_CONTAINERS);
        return CT_HasDirtyData(context);
    });
}
