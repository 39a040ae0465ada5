// The names of the AIF commands and requests.
#include "fsaapi/base/tracing/FsaCodeNames.h"

namespace {

// Two separate ranges, 1 to 4 and 100 to 111: a code between them, such as 50, gives "Unknown".
// Rows are matched by their code, not their position, so the gap needs no filler rows.
constexpr FSA_CODE_NAME Names[] = {
    {1, "AifCmdEventNotify"},
    {2, "AifCmdJobProgress"},
    {3, "AifCmdAPIReport"},
    {4, "AifCmdDriverNotify"},
    {100, "AifReqJobList"},
    {101, "AifReqJobsForCtr"},
    {102, "AifReqJobsForScsi"},
    {103, "AifReqJobReport"},
    {104, "AifReqTerminateJob"},
    {105, "AifReqSuspendJob"},
    {106, "AifReqResumeJob"},
    {107, "AifReqSendAPIReport"},
    {108, "AifReqAPIJobStart"},
    {109, "AifReqAPIJobUpdate"},
    {110, "AifReqAPIJobFinish"},
    {111, "AifReqTerminatePendJob"},
};

} // namespace

const char* FSA_API_XLATE_AIF_SUBCMD(uint32_t code) { return FsaCodeName(Names, code); }
