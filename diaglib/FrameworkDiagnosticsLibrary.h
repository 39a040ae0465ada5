// The diagnostics library as the back end reaches it: its public calls
// behind the back end's library interface, and the installation the
// program makes at start-up.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/logs/framework/QorDiagnosticsLibrary.h"

namespace KVXSDL {

class FrameworkDiagnosticsLibrary : public QorDiagnosticsLibrary {
public:
    bool SDLInitialize(bool debugToConsole, bool allControllers, bool applyDiscoverySettings,
                       const char* version) override;
    Common::vector<std::string> SDLEnumerateDiagDevices(const std::string& deviceClass) override;
    bool SDLSelectDiagDevice(const std::string& uniqueId) override;
    Common::map<std::string, std::string> SDLGetDeviceDetails() override;

    bool SDLBeginKWTReport(bool archive, ReportDone done, void* context) override;
    bool SDLBeginSSDReport(bool archive, ReportDone done, void* context) override;
    void SDLGetCompleteReportContents(Common::OutputStream& stream) override;
    void SDLStartControllerConsoleMonitor(ConsoleCallback callback, void* context) override;
    bool SDLSendContollerConsoleCommand(const std::string& line) override;
    void SDLStopControllerConsoleMonitor() override;
};

// Installs the library for the back end unless one is installed already
// (a test's stand-in stays).
void installDiagnosticsLibrary();

} // namespace KVXSDL
