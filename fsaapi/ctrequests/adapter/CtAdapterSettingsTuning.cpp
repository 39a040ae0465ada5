// The error-tuning profiles: the parameter lists of the three fixed
// profiles and the user-defined one, their change, and the active profile.
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"

#include "fsaapi/handles/FsaApiFrame.h"

#include <cstring>

namespace {

enum : uint32_t {
    VM_ERROR_TUNABLE_GET_LIST = 31,
    VM_ERROR_TUNABLE_SET = 32,
    VM_ERROR_TUNABLE_GET_PROFILE = 33,
};
constexpr uint32_t HIGHEST_FIXED_PROFILE = 3;
// The number the calls give the user-defined profile.
constexpr uint32_t USER_PROFILE_ID = 4;

} // namespace

FSA_STATUS FsaGetErrorTunableParamList(FSA_HANDLE handle, uint32_t kind, FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST* record)
{
    return FsaApiCall("FsaGetErrorTunableParamList", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (kind < 1 || kind > USER_PROFILE_ID)
            return FSA_STS_ERROR_TUNABLE_INVALID;
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        record->profileSelector = static_cast<uint8_t>(kind == USER_PROFILE_ID ? FSA_ERROR_TUNABLE_USER_PROFILE : kind);
        return SendErrorTunableFib(context, record, VM_ERROR_TUNABLE_GET_LIST);
    });
}

FSA_STATUS FsaSetErrorTunableParams(FSA_HANDLE handle, FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST* record)
{
    return FsaApiCall("FsaSetErrorTunableParams", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return SendErrorTunableFib(context, record, VM_ERROR_TUNABLE_SET);
    });
}

FSA_STATUS FsaSetErrorTunableProfile(FSA_HANDLE handle, FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST* record,
                                     uint32_t profile)
{
    return FsaApiCall("FsaSetErrorTunableProfile", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (profile < 1 || profile > HIGHEST_FIXED_PROFILE)
            return FSA_STS_ERROR_TUNABLE_INVALID;
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        record->profileSelector = static_cast<uint8_t>(profile);
        return SendErrorTunableFib(context, record, VM_ERROR_TUNABLE_SET);
    });
}

FSA_STATUS FsaGetErrorTunableProfileID(FSA_HANDLE handle, uint32_t* profile)
{
    return FsaApiCall("FsaGetErrorTunableProfileID", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (profile == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST record;
        std::memset(&record, 0, sizeof record);
        const FSA_STATUS status = SendErrorTunableFib(context, &record, VM_ERROR_TUNABLE_GET_PROFILE);
        if (status != FSA_STS_SUCCESS)
            return status;
        const uint32_t answered = record.profileSelector;
        if (answered >= 1 && answered <= HIGHEST_FIXED_PROFILE)
            *profile = answered;
        else if (answered == FSA_ERROR_TUNABLE_USER_PROFILE)
            *profile = USER_PROFILE_ID;
        else
            *profile = 0;
        return FSA_STS_SUCCESS;
    });
}
