// The adapter's statistics, the reset of its counters and the clearing of
// the controller's non-volatile settings memory.
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"

#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"

#include <algorithm>

namespace {

constexpr uint32_t STATISTICS_RESET_COUNTERS = 2;
// fsaSupportedOptions3: the statistics counters can be reset.
constexpr unsigned OPT3_STATISTICS_RESET = 8;

} // namespace

FSA_STATUS FsaGetControllerStats(FSA_HANDLE handle, uint32_t type, void* buffer, const uint32_t* bufferSize,
                                 uint32_t* delivered)
{
    FsaCallNeeds needs;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions;
    needs.optionBit = FSA_OPT_STATISTICS;
    return FsaApiCall("FsaGetControllerStats", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (bufferSize == nullptr || (*bufferSize != 0 && buffer == nullptr))
            return FSA_STS_BAD_PARAMETER;
        uint32_t status = type;
        uint32_t answered = 0;
        const FSA_STATUS result = CT_SendReceiveFIB(context, CT_GET_STATISTIC_DATA, &status, nullptr, nullptr,
                                                    nullptr, 0, buffer, *bufferSize, 0, VM_ContainerConfig, nullptr,
                                                    nullptr, &answered);
        if (delivered != nullptr)
            *delivered = result == FSA_STS_SUCCESS ? std::min(answered, *bufferSize) : 0;
        return result;
    });
}

FSA_STATUS FsaResetControllerStatsCounters(FSA_HANDLE handle)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions3;
    needs.optionBit = OPT3_STATISTICS_RESET;
    return FsaApiCall("FsaResetControllerStatsCounters", handle, needs, [&](FSAAPI_CONTEXT* context) {
        uint32_t status = STATISTICS_RESET_COUNTERS;
        return CT_SendReceiveFIB(context, CT_GET_STATISTIC_DATA, &status, nullptr, nullptr, nullptr, 0, nullptr, 0, 0,
                                 VM_ContainerConfig);
    });
}

FSA_STATUS FsaClearControllerNvsRam(FSA_HANDLE handle)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaClearControllerNvsRam", handle, needs,
                      [&](FSAAPI_CONTEXT* context) { return CT_ClearControllerNvsRam(context); });
}
