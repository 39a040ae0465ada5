// The online controller diagnostic and the diagnostic entry by kind.
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/adapterlogs/FsaAdapterLogsFrame.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/handles/FsaHandleLookups.h"
#include "fsaapi/dumps/MscMonitorArchive.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/nvram/FsaNvram.h"

namespace {

constexpr uint16_t ONLINE_DIAGNOSTIC_SIZE = 4;
// fsaSupportedOptions2: the online controller diagnostic.
constexpr unsigned OPT2_ONLINE_DIAGNOSTIC = 0;

FsaCallNeeds onlineDiagnosticCall()
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions2;
    needs.optionBit = OPT2_ONLINE_DIAGNOSTIC;
    return needs;
}

bool printsText(uint32_t kind)
{
    return kind == FSA_DIAG_TEXT_DUMP || kind == FSA_DIAG_BATTERY || kind == FSA_DIAG_MONITOR_ARCHIVE;
}

} // namespace

FSA_STATUS FsaOnlineControllerDiagnostic(FSA_HANDLE handle)
{
    return FsaApiCall("FsaOnlineControllerDiagnostic", handle, onlineDiagnosticCall(),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          FsaDedicatedFib fib(OnLineDiagnostic, ONLINE_DIAGNOSTIC_SIZE);
                          fib.exchange(context);
                          return fib.answer().u8(0) != 0 ? FSA_STS_FAILURE : FSA_STS_SUCCESS;
                      });
}

FSA_STATUS FsaDiagnostic(FSA_HANDLE handle, uint32_t kind, uint32_t* parameter, FSA_PRINT_CALLBACK callback,
                         void* user)
{
    return FsaApiCall("FsaDiagnostic", handle, FsaAdapterLogCall(FsaCallKind::Read, false),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (printsText(kind) && callback == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          if ((kind == FSA_DIAG_TEXT_DUMP || kind == FSA_DIAG_MONITOR_ARCHIVE) && parameter == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          switch (kind) {
                          case FSA_DIAG_TEXT_DUMP:
                              return MSC_DumpMassiveTextData(context, *parameter, callback, user);
                          case FSA_DIAG_RECONFIGURE_ALL: {
                              const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
                              if (access != FSA_STS_SUCCESS)
                                  return access;
                              CT_ReConfig(context, 2);
                              return FSA_STS_SUCCESS;
                          }
                          case FSA_DIAG_RECONFIGURE:
                              CT_ReConfig(context, 1);
                              return FSA_STS_SUCCESS;
                          case FSA_DIAG_BATTERY:
                              MSC_ShowBattery(context, callback, user);
                              return FSA_STS_SUCCESS;
                          case FSA_DIAG_MONITOR_ARCHIVE:
                              return MSC_DumpMonitorArchive(context, *parameter, callback, user);
                          default:
                              return FSA_STS_INVALID_REQUEST;
                          }
                      });
}

FSA_STATUS FsaDiagnosticEx(FSA_HANDLE handle, uint32_t adapterIndex, uint32_t kind, uint32_t* parameter,
                           FSA_PRINT_CALLBACK callback, void* user)
{
    return FsaApiCall("FsaDiagnosticEx", handle, FsaAdapterLogCall(FsaCallKind::Read, false),
                      [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
                          FSA_HANDLE target = nullptr;
                          const FSA_STATUS found = FsaGetHandleFromIndex(handle, adapterIndex, &target);
                          if (found != FSA_STS_SUCCESS)
                              return found;
                          return FsaDiagnostic(target, kind, parameter, callback, user);
                      });
}
