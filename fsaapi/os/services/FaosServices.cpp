/*
 * Answers small questions about the host and the driver, several of them with fixed values. The
 * host name, the driver's version ioctl and the trap signal go through Platform::current(), and
 * the feature flags are read as text files. The calls that probe the driver need the context's
 * m_osComm, one for its file descriptor and one for its SCSI host number. The JBOD probe leaves
 * its finding in the context, not in its return value.
 */
#include "fsaapi/os/services/FaosServices.h"

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/services/FauxTextFile.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

uint32_t faos_GetOSType() { return FSA_OS_TYPE_THIS_OS; }

uint32_t faos_GetOEMWithNoContext() { return FSA_OEM_GENERIC; }

int faos_GetHostName(wchar_t* buffer, uint32_t* length)
{
    std::string name;
    if (Platform::current().hostName(name) != 0)
        name.clear();
    // A name stops at its first zero, and at 256 characters.
    name = name.substr(0, std::min<std::size_t>(name.find('\0'), 256));
    if (buffer == nullptr || length == nullptr)
        return 1;
    uint32_t n = static_cast<uint32_t>(name.size());
    // Room for the zero comes out of the capacity.
    if (*length == 0)
        return 1;
    // With capacity 4 and the name "server", n becomes 3: the buffer gets "ser" and a zero, and
    // the caller reads back length 3.
    if (n >= *length)
        n = *length - 1;
    *length = n;
    // Going through unsigned char keeps bytes above 127 positive when widened; each byte becomes
    // one wide character, without decoding.
    for (uint32_t i = 0; i < n; ++i)
        buffer[i] = static_cast<wchar_t>(static_cast<unsigned char>(name[i]));
    buffer[n] = 0;
    return 1;
}

int faos_GetLastError() { return errno; }

int faos_IsThereOCE(FSAAPI_CONTEXT* context)
{
    (void)context;
    return 1;
}

FSA_STATUS faos_GetVersionStatus(FSAAPI_CONTEXT* context, uint32_t* status)
{
    if (context == nullptr || context->m_osComm == nullptr || context->m_osComm->fd < 0)
        return FSA_STS_INVALID_HANDLE;
    if (status == nullptr)
        return FSA_STS_BAD_PARAMETER;
    *status = 2;
    // The status stays 2 when the ioctl fails or answers something other than 1 or 2, and the call
    // still succeeds.
    uint32_t answer = 0;
    if (Platform::current().ioctl(context->m_osComm->fd, FSACTL_GET_VERSION_MATCHING, &answer) == 0) {
        if (answer == 1)
            *status = 0;
        else if (answer == 2)
            *status = 1;
    }
    return FSA_STS_SUCCESS;
}

int faos_OsAndDriverSupport64BitLBA(FSAAPI_CONTEXT* context)
{
    if (context == nullptr || context->m_osComm == nullptr || context->m_osComm->scsiHostNumber < 0)
        return 1;
    const int host = context->m_osComm->scsiHostNumber;
    std::string text;
    // The procfs file is tried only when the sysfs one cannot be opened, not when it lacks the
    // word.
    if (!faux_ReadTextFile(Platform::path("/sys/class/scsi_host/host" + std::to_string(host) + "/flags"), 4096, text) &&
        !faux_ReadTextFile(Platform::path("/proc/scsi/aacraid/" + std::to_string(host)), 4096, text))
        return 1;
    if (text.find("SUPPORTED_JBOD") != std::string::npos) {
        context->m_generalInfo.fsaFeatureFlags |= 1u << 7;
        context->m_driverSupportsJbod = 1;
    }
    return 1;
}

void faos_BreakInDebugger()
{
    // Stops in a debugger that is attached; without one the trap ends the
    // process, and the abort ends it should the trap be ignored.
    Platform::current().raiseSignal(SIGTRAP);
    std::abort();
}

int faos_W2kOpenPnPRegistrationWindow() { return 1; }
void faos_W2kClosePnPRegistrationWindow() {}

int faos_W2kWaitOnRemovalPnPRegistrationNotification(const char* name, uint32_t timeout)
{
    (void)name;
    (void)timeout;
    return 1;
}

int faos_W2kWaitOnArrivalPnPRegistrationNotification(const char* name, uint32_t timeout)
{
    (void)name;
    (void)timeout;
    return 1;
}
