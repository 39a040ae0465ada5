#include "diaglib/FrameworkDiagnosticsLibrary.h"

#include "diaglib/SDLCalls.h"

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

bool FrameworkDiagnosticsLibrary::SDLBeginKWTReport(bool, ReportDone, void*) { return false; }

bool FrameworkDiagnosticsLibrary::SDLBeginSSDReport(bool, ReportDone, void*) { return false; }

void FrameworkDiagnosticsLibrary::SDLGetCompleteReportContents(Common::OutputStream&) {}

void FrameworkDiagnosticsLibrary::SDLStartControllerConsoleMonitor(ConsoleCallback, void*) {}

bool FrameworkDiagnosticsLibrary::SDLSendContollerConsoleCommand(const std::string&) { return false; }

void FrameworkDiagnosticsLibrary::SDLStopControllerConsoleMonitor() {}

void installDiagnosticsLibrary()
{
    if (QorDiagnosticsLibrary::installed())
        return;
    std::shared_ptr<QorDiagnosticsLibrary> library(new (std::nothrow) FrameworkDiagnosticsLibrary());
    if (library)
        QorDiagnosticsLibrary::install(library);
}

} // namespace KVXSDL
