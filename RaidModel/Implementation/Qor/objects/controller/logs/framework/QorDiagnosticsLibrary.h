// The back end's door to the diagnostics library: the library's calls for
// controller reports and the serial console, which the back end uses for
// framework-family controllers. The library lives in a layer above the
// back end, so it hands its calls in when the program starts (install);
// until then no library is present and the back end finds no diagnostic
// devices.
#pragma once

#include "common/containers/Map.h"
#include "common/streams/OutputStream.h"
#include "common/containers/Vector.h"

#include <memory>
#include <string>

class QorDiagnosticsLibrary {
public:
    // Console output: the context given when the monitor started, the text
    // and its length (the text need not end with a NUL).
    using ConsoleCallback = void (*)(void* context, const char* text, unsigned long length);
    // A report generated on the report thread is done.
    using ReportDone = void (*)(void* context);

    // The class that lists every diagnostic device.
    static constexpr const char* SDLClassAllDevices = "SDLClassAllDevices";
    // The version text the back end hands the library.
    static constexpr const char* Version = "2.20.3.5";

    virtual ~QorDiagnosticsLibrary() = default;

    virtual bool SDLInitialize(bool debugToConsole, bool skipSupportedControllers, bool prepareControllers,
                               const char* version) = 0;
    // The unique identifiers of the array controllers, in the order found.
    virtual Common::vector<std::string> SDLEnumerateDiagDevices(const std::string& deviceClass) = 0;
    virtual bool SDLSelectDiagDevice(const std::string& uniqueId) = 0;
    virtual Common::map<std::string, std::string> SDLGetDeviceDetails() = 0;
    // Without `done` the report is generated on the calling thread.
    virtual bool SDLBeginKWTReport(bool archive, ReportDone done, void* context) = 0;
    virtual bool SDLBeginSSDReport(bool archive, ReportDone done, void* context) = 0;
    // Writes the whole archive of the last report.
    virtual void SDLGetCompleteReportContents(Common::OutputStream& stream) = 0;
    virtual void SDLStartControllerConsoleMonitor(ConsoleCallback callback, void* context) = 0;
    // With a monitor running, returns once the controller's answer has
    // been delivered to the console callback.
    virtual bool SDLSendContollerConsoleCommand(const std::string& line) = 0;
    virtual void SDLStopControllerConsoleMonitor() = 0;

    // The library the program runs with; null to remove it.
    static void install(std::shared_ptr<QorDiagnosticsLibrary> library);
    static std::shared_ptr<QorDiagnosticsLibrary> installed();

    // Initialises the library, lists its devices and, for every listed
    // identifier equal to `uniqueId` (byte for byte, whole length),
    // selects it, reads its details and calls `run`; a selection the
    // library refuses leaves its earlier selection in place, so `run` is
    // not called for it. Nothing happens without a library.
    template <class Run>
    static void forControllerDevice(const std::string& uniqueId, Run&& run)
    {
        std::shared_ptr<QorDiagnosticsLibrary> library = installed();
        if (!library)
            return;
        library->SDLInitialize(false, false, true, Version);
        Common::vector<std::string> devices = library->SDLEnumerateDiagDevices(SDLClassAllDevices);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (devices[i] != uniqueId)
                continue;
            if (!library->SDLSelectDiagDevice(devices[i]))
                continue;
            library->SDLGetDeviceDetails();
            if (!run(*library))
                return;
        }
    }
};
