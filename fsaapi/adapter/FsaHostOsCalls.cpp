#include "fsaapi/adapter/FsaHostOsCalls.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/FsaHandleLookups.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// The host kind whose disk layer notifies arrivals and removals, and on
// which operating-system links of logical drives are refused.
constexpr uint32_t HOST_OS_NOTIFYING = 10;
constexpr unsigned PNP_NO_WINDOW_WAIT_MILLISECONDS = 20000;
constexpr unsigned PNP_ARRIVAL_SETTLE_MILLISECONDS = 15000;

// The user-interface callbacks stored by handle. Handles are never reused
// while the process runs, so an entry cannot be taken for another adapter's.
std::mutex& callbackMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::map<uint64_t, FSA_UI_THREAD_CALLBACK>& callbacks()
{
    static std::map<uint64_t, FSA_UI_THREAD_CALLBACK> stored;
    return stored;
}

FSA_STATUS storeCallback(FSA_HANDLE handle, const FSA_UI_THREAD_CALLBACK& values)
{
    return FsaApiCall("FsaSetUiThreadCallBack", handle, FsaCallNeeds{FsaCallKind::Read}, [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
        std::lock_guard<std::mutex> lock(callbackMutex());
        callbacks()[FsaNumberFromHandle(handle)] = values;
        return FSA_STS_SUCCESS;
    });
}

// The host's disk layer linking a logical drive: not available here.
FSA_STATUS hostLinkForContainer(uint32_t operation, uintptr_t first, uintptr_t second)
{
    (void)operation;
    (void)first;
    (void)second;
    return FSA_STS_NOT_AVAILABLE_ON_OS;
}

bool accessIn(FSA_ACCESS access, std::initializer_list<FSA_ACCESS> modes)
{
    for (FSA_ACCESS mode : modes)
        if (access == mode)
            return true;
    return false;
}

} // namespace

FSA_STATUS FsaGetBusTargetLunFromDevHandle(FSA_HANDLE handle, uint32_t deviceHandle, uint32_t* bus,
                                           uint32_t* target, uint32_t* lun)
{
    return FsaApiCall("FsaGetBusTargetLunFromDevHandle", handle, FsaCallNeeds{FsaCallKind::Read},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (bus == nullptr || target == nullptr || lun == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          *bus = FsaApiGetBusFromDeviceHandle(context, deviceHandle);
                          *target = FsaApiGetTargetFromDeviceHandle(context, deviceHandle);
                          *lun = FsaApiGetLunFromDeviceHandle(context, deviceHandle);
                          return FSA_STS_SUCCESS;
                      });
}

FSA_STATUS FsaSetUiThreadCallBack(FSA_HANDLE handle, uintptr_t first, uintptr_t second, uint32_t option)
{
    const FSA_UI_THREAD_CALLBACK values{first, second, option};
    FSA_STATUS status = storeCallback(handle, values);
    if (status != FSA_STS_SUCCESS)
        return status;
    const FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    // The further members are stored directly: repeating the public call
    // on them would walk their lists, which lead back here.
    const uint32_t count = std::min(context->m_handleTableCount, FSAAPI_CONTEXT::HandleTableCapacity);
    FSA_HANDLE members[FSAAPI_CONTEXT::HandleTableCapacity];
    for (uint32_t i = 0; i < count; ++i)
        members[i] = context->m_handleTable[i].handle;
    for (uint32_t i = 0; i < count && status == FSA_STS_SUCCESS; ++i)
        if (members[i] != handle)
            status = storeCallback(members[i], values);
    return status;
}

bool FsaGetUiThreadCallBack(FSA_HANDLE handle, FSA_UI_THREAD_CALLBACK* out)
{
    std::lock_guard<std::mutex> lock(callbackMutex());
    const auto found = callbacks().find(FsaNumberFromHandle(handle));
    if (found == callbacks().end())
        return false;
    if (out != nullptr)
        *out = found->second;
    return true;
}

FSA_STATUS FsaExposeNewPhysicalSpace(FSA_HANDLE handle, uint32_t ctr)
{
    return FsaApiCall("FsaExposeNewPhysicalSpace", handle, FsaCallNeeds{FsaCallKind::Write},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          faos_ExposeExtendedContainer(context, ctr);
                          return FSA_STS_SUCCESS;
                      });
}

FSA_STATUS FsaGetDriveLetterUsage(FSA_HANDLE handle, uint32_t* usage)
{
    return FsaApiCall("FsaGetDriveLetterUsage", handle, FsaCallNeeds{FsaCallKind::Read}, [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
        (void)usage; // drive letters are not a notion of this host
        return FSA_STS_NOT_AVAILABLE_ON_OS;
    });
}

FSA_STATUS FsaGetDriveLetterUsageEx(FSA_HANDLE handle, uint32_t index, uint32_t* usage)
{
    return FsaApiCall("FsaGetDriveLetterUsageEx", handle, FsaCallNeeds{FsaCallKind::Read}, [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
        FSA_HANDLE member = nullptr;
        const FSA_STATUS found = FsaGetHandleFromIndex(handle, index, &member);
        if (found != FSA_STS_SUCCESS)
            return found;
        return FsaGetDriveLetterUsage(member, usage);
    });
}

FSA_STATUS FsaNTLinkForContainer(FSA_HANDLE handle, uint32_t operation, uintptr_t first, uintptr_t second)
{
    return FsaApiCall("FsaNTLinkForContainer", handle, FsaCallNeeds{FsaCallKind::Read},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          const FSA_ACCESS access = context->m_access;
                          bool permitted = false;
                          if (operation == 1) {
                              permitted = accessIn(access, {FSA_ACC_READ_WRITE, FSA_ACC_LL_READ_WRITE, FSA_ACC_SNAPSHOT,
                                                            FSA_ACC_LL_SNAPSHOT, FSA_ACC_UTILITY});
                              if (permitted && context->m_generalInfo.osType == HOST_OS_NOTIFYING)
                                  return FSA_STS_LINK_REFUSED;
                          } else if (operation == 5 || operation == 6) {
                              permitted = true;
                          } else {
                              permitted = accessIn(access, {FSA_ACC_READ_WRITE, FSA_ACC_LL_READ_WRITE, FSA_ACC_UTILITY});
                          }
                          if (!permitted)
                              return FSA_STS_NEEDS_READ_WRITE;
                          return hostLinkForContainer(operation, first, second);
                      });
}

FSA_STATUS FsaLinkForContainerExInternal(FSA_HANDLE handle, uint32_t serial, uint32_t operation, uintptr_t first,
                                         uintptr_t second)
{
    return FsaApiCall("FsaLinkForContainerExInternal", handle, FsaCallNeeds{FsaCallKind::Read},
                      [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
                          FSA_HANDLE member = nullptr;
                          const FSA_STATUS found = FsaGetHandleFromSerial(handle, serial, &member);
                          if (found != FSA_STS_SUCCESS)
                              return found;
                          return FsaNTLinkForContainer(member, operation, first, second);
                      });
}

PnPWindowGrabber::PnPWindowGrabber(const FSAAPI_CONTEXT* context)
    : PnPWindowGrabber(context != nullptr && context->m_generalInfo.osType == HOST_OS_NOTIFYING)
{
}

// The registration window always opens on this host.
PnPWindowGrabber::PnPWindowGrabber(bool wait) : wait_(wait), window_(true) {}

void PnPWindowGrabber::WaitForRemoval(const char* name, unsigned timeoutMilliseconds)
{
    (void)name;
    (void)timeoutMilliseconds;
    if (!wait_)
        return;
    // With a window the removal notification has arrived by now.
    if (!window_)
        Platform::sleepMilliseconds(PNP_NO_WINDOW_WAIT_MILLISECONDS);
}

void PnPWindowGrabber::WaitForArrival(const char* name, unsigned timeoutMilliseconds)
{
    (void)name;
    (void)timeoutMilliseconds;
    if (!wait_)
        return;
    // The arrival notification comes at once; the disk is given time to settle.
    Platform::sleepMilliseconds(window_ ? PNP_ARRIVAL_SETTLE_MILLISECONDS : PNP_NO_WINDOW_WAIT_MILLISECONDS);
}
