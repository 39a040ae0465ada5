// The drive error-handling tunables of a firmware-API controller (a
// profile, or a user-defined list of parameters) and the parameters of a
// tunable performance mode. Each is one request in the usual frame; a
// failed error-tunable request carries the firmware's three detail words.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/types/ControllerTuningRecords.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "fsaapi/adapter/FsaSpmParameters.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <cstring>

namespace {

// Reads and changes the drive error-handling tunables and the performance-mode parameters through
// firmware requests. Each public method runs its body as a lambda inside runFsaCall; the body
// reports a failure through the call scope's result and leaves early. The error-tunable methods
// check the feature flag first, then their arguments, and a method that changes something opens a
// write handle only after those checks, while the two readers use m_hAdapter. Request records are
// zeroed before they are filled, and after a failed error-tunable request the same record is read
// back for its detail words.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
// Return code of a refused request; the firmware's own status travels beside it in APIReturnCode.
constexpr int TunableCommandFailed = -23;
constexpr uint8_t UserDefinedProfile = FSA_ERROR_TUNABLE_USER_PROFILE;
// Both memcpy calls between the caller's list and the record use this one size, so the assertion
// below is what keeps either copy from running past its target.
constexpr size_t ValueBytes = sizeof(ERROR_TUNABLE_PARAM_STRUCT::values);
static_assert(ValueBytes == sizeof(FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST::parameterList),
              "the caller's values fill the record's list");

// The record's three detail words (bytes 8 to 19 of the record).
struct DetailWords {
    // The order of these fields matters: detailWords() fills them by position, and the third is
    // signed while the first two are not.
    uint32_t data1, data2;
    int32_t data3;
};
DetailWords detailWords(const FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST& record)
{
    const FsaByteReader in(&record, sizeof record);
    // Each read takes four bytes, so the words cover bytes 8 to 11, 12 to 15 and 16 to 19.
    return {in.u32(8), in.u32(12), in.s32(16)};
}

// The usual guard of the three: the controller must offer error tunables.
bool tunablesOffered(QorAdapter& adapter, FsaCallScope& call)
{
    // Compares with exactly 1, which is what the feature rules store when bit 30 of
    // SupportedOptions4 is set; they store 0 otherwise.
    if (adapter.getFeature(featErrorTunable) == 1)
        return true;
    call.result() = QorOperationChecks::notSupported(SourceFile, __LINE__,
                                                     "Error Tunable Feature is not supported on this controller.");
    return false;
}

// Used before any request is sent, so the status here is set locally and does not come from the
// firmware.
void invalidProfile(FsaCallScope& call, const char* text)
{
    call.result() = Ret(-5);
    call.result().APIReturnCode = FSA_STS_ERROR_TUNABLE_INVALID;
    QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", text,
                   static_cast<int>(FSA_STS_ERROR_TUNABLE_INVALID));
}

// A refused error-tunable request: -23 with the status and detail words.
void tunableFailed(FsaCallScope& call, const char* label, FSA_STATUS status,
                   const FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST& record)
{
    const DetailWords words = detailWords(record);
    Ret& ret = call.result();
    // The fresh Ret replaces the whole result, so it has to be assigned before the status and
    // detail words are put in; the other way round they would be lost.
    ret = Ret(TunableCommandFailed);
    ret.APIReturnCode = static_cast<int32_t>(status);
    ret.ErrorData1 = static_cast<int32_t>(words.data1);
    ret.ErrorData2 = static_cast<int32_t>(words.data2);
    ret.ErrorData3 = words.data3;
    QorErrorPrintf(SourceFile, __LINE__,
                   "*** Error Tunable Command Failed: %s data1: %d data2: %d data3: %d fsaStatus: %d ***", label,
                   static_cast<int>(words.data1), static_cast<int>(words.data2), static_cast<int>(words.data3),
                   static_cast<int>(status));
}

bool listGiven(FsaCallScope& call, const ERROR_TUNABLE_PARAM_STRUCT* list)
{
    // A list that is present short-circuits to true. For a null list badParameter() records the
    // error, and its return value becomes the answer that stops the caller.
    return list != nullptr || call.badParameter(__LINE__, "No error tunable parameter list given", 0);
}

} // namespace

Ret QorAdapter::setErrorTunableProfile(EnumErrorTunableProfile profile)
{
    return runFsaCall("QorAdapter::setErrorTunableProfile()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (!tunablesOffered(*this, call))
            return;
        // Zero and negative profile numbers are refused here, before a handle is opened; no upper
        // limit is tested at this point.
        if (static_cast<int>(profile) < 1) {
            invalidProfile(call, "Invalid Profile ID passed in setErrorTunableProfile()");
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST record;
        // Besides clearing the request, this makes the detail words read as 0 if the call fails
        // without writing to the record.
        std::memset(&record, 0, sizeof record);
        const FSA_STATUS status = FsaSetErrorTunableProfile(handle, &record, static_cast<uint32_t>(profile));
        if (status != FSA_STS_SUCCESS)
            tunableFailed(call, "FsaSetErrorTunableProfile() failed", status, record);
    });
}

Ret QorAdapter::getErrorTunableParam(EnumErrorTunableProfile profile, ERROR_TUNABLE_PARAM_STRUCT* list)
{
    return runFsaCall("QorAdapter::getErrorTunableParam()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        // The feature test comes first, so an unsupported controller is reported as such even when
        // the list is null. Past this line the list is known to be non-null.
        if (!tunablesOffered(*this, call) || !listGiven(call, list))
            return;
        if (static_cast<int>(profile) < 1) {
            invalidProfile(call, "Invalid Profile ID passed in getErrorTunableParam()");
            return;
        }
        FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST record;
        std::memset(&record, 0, sizeof record);
        const FSA_STATUS status = FsaGetErrorTunableParamList(m_hAdapter, static_cast<uint32_t>(profile), &record);
        if (status != FSA_STS_SUCCESS) {
            tunableFailed(call, "FsaGetErrorTunableParamList() failed", status, record);
            return;
        }
        // The caller's list is written only after success; on any failure above it keeps its old
        // contents.
        list->maskLow = record.wordA;
        list->maskHigh = record.wordB;
        std::memcpy(list->values, record.parameterList, ValueBytes);
    });
}

Ret QorAdapter::setErrorTunableParam(ERROR_TUNABLE_PARAM_STRUCT* list)
{
    return runFsaCall("QorAdapter::setErrorTunableParam()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (!tunablesOffered(*this, call) || !listGiven(call, list))
            return;
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST record;
        std::memset(&record, 0, sizeof record);
        // This method takes no profile argument: a list of single values goes to the user-defined
        // profile, and the two mask words are passed on as the caller set them.
        record.profileSelector = UserDefinedProfile;
        record.wordA = list->maskLow;
        record.wordB = list->maskHigh;
        std::memcpy(record.parameterList, list->values, ValueBytes);
        const FSA_STATUS status = FsaSetErrorTunableParams(handle, &record);
        if (status != FSA_STS_SUCCESS)
            tunableFailed(call, "FsaSetErrorTunableParams() failed", status, record);
    });
}

Ret QorAdapter::GetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& params)
{
    return runFsaCall("QorAdapter::GetPerfModeParameters()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        PERF_MODE_PARAMS record;
        std::memset(&record, 0, sizeof record);
        // The mode byte is an input of the read: it tells the firmware which mode's parameters to
        // return, so it must be set after the memset and before the call.
        record.bytes[PERF_MODE] = static_cast<unsigned char>(mode);
        if (!call.check(__LINE__, "FsaGetSPMParameters()", FsaGetSPMParameters(m_hAdapter, &record)))
            return;
        // Flags and mode, the firmware's word, the mask and the 44 value
        // bytes that follow it; the reserved byte and the last four bytes
        // of the caller's block stay as they were.
        std::memcpy(params.bytes + PERF_FLAGS, record.bytes + PERF_FLAGS, PERF_MODE + 1 - PERF_FLAGS);
        // The count is the end offset 60 minus the start, so the copy stops just before byte 60.
        std::memcpy(params.bytes + PERF_STATUS, record.bytes + PERF_STATUS, 60 - PERF_STATUS);
    });
}

Ret QorAdapter::SetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& params)
{
    return runFsaCall("QorAdapter::SetPerfModeParameters()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        PERF_MODE_PARAMS record;
        std::memset(&record, 0, sizeof record);
        std::memcpy(record.bytes + PERF_FLAGS, params.bytes + PERF_FLAGS, 2);
        // The mode comes from the argument; whatever mode byte the caller's block holds is not
        // used.
        record.bytes[PERF_MODE] = static_cast<unsigned char>(mode);
        // Runs to the end of the block, so it also sends the last four bytes, which
        // GetPerfModeParameters() does not fill. The firmware's word is not copied and goes out as
        // zero.
        std::memcpy(record.bytes + PERF_MASK, params.bytes + PERF_MASK, PERF_MODE_PARAMS_SIZE - PERF_MASK);
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSetSPMParameters()", FsaSetSPMParameters(handle, &record));
    });
}
