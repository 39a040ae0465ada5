#include "diaglib/FrameworkDiagnosticsLibrary.h"

#include "diaglib/SDLCalls.h"
#include "diaglib/SDLReportCalls.h"
#include "diaglib/console/SDLConsoleCalls.h"

#include <new>

namespace KVXSDL {

bool FrameworkDiagnosticsLibrary::SDLInitialize(bool debugToConsole, bool allControllers, bool applyDiscoverySettings,
                                                const char* version)
{
    return KVXSDL::SDLInitialize(debugToConsole, allControllers, applyDiscoverySettings, version);
}

Common::vector<std::string> FrameworkDiagnosticsLibrary::SDLEnumerateDiagDevices(const std::string& deviceClass)
{
    return KVXSDL::SDLEnumerateDiagDevices(deviceClass);
}

bool FrameworkDiagnosticsLibrary::SDLSelectDiagDevice(const std::string& uniqueId)
{
    return KVXSDL::SDLSelectDiagDevice(uniqueId);
}

Common::map<std::string, std::string> FrameworkDiagnosticsLibrary::SDLGetDeviceDetails()
{
    return KVXSDL::SDLGetDeviceDetails();
}

bool FrameworkDiagnosticsLibrary::SDLBeginKWTReport(bool archive, ReportDone done, void* context)
{
    return KVXSDL::SDLBeginKWTReport(archive, done, context);
}

bool FrameworkDiagnosticsLibrary::SDLBeginSSDReport(bool archive, ReportDone done, void* context)
{
    return KVXSDL::SDLBeginSSDReport(archive, done, context);
}

void FrameworkDiagnosticsLibrary::SDLGetCompleteReportContents(Common::OutputStream& stream)
{
    KVXSDL::SDLGetCompleteReportContents(stream);
}

void FrameworkDiagnosticsLibrary::SDLStartControllerConsoleMonitor(ConsoleCallback callback, void* context)
{
    KVXSDL::SDLStartControllerConsoleMonitor(callback, context);
}

bool FrameworkDiagnosticsLibrary::SDLSendContollerConsoleCommand(const std::string& line)
{
    return KVXSDL::SDLSendContollerConsoleCommand(line);
}

void FrameworkDiagnosticsLibrary::SDLStopControllerConsoleMonitor() { KVXSDL::SDLStopControllerConsoleMonitor(); }

void installDiagnosticsLibrary()
{
    if (QorDiagnosticsLibrary::installed())
        return;
    std::shared_ptr<QorDiagnosticsLibrary> library(new (std::nothrow) FrameworkDiagnosticsLibrary());
    if (library)
        QorDiagnosticsLibrary::install(library);
}

} // namespace KVXSDL
