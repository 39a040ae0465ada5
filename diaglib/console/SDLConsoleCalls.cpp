#include "diaglib/console/SDLConsoleCalls.h"

#include "diaglib/SDLGlobals.h"
#include "diaglib/console/ConsoleMonitor.h"

namespace KVXSDL {

using KVXSDL_PRIVATE::ConsoleMonitor;
using KVXSDL_PRIVATE::SDLGlobals;

namespace {

// The one selected device, looked up without recording anything; empty
// without exactly one selected id or without a device recorded under it.
Common::shared_ptr<Core::Device> oneSelectedDevice()
{
    if (SDLGlobals.m_selectedDevices.size() != 1)
        return Common::shared_ptr<Core::Device>();
    auto entry = SDLGlobals.m_diagDevices.find(SDLGlobals.m_selectedDevices[0]);
    if (entry == SDLGlobals.m_diagDevices.end())
        return Common::shared_ptr<Core::Device>();
    return entry->second;
}

} // namespace

void SDLStartControllerConsoleMonitor(ConsoleCallback callback, void* context)
{
    if (SDLGlobals.m_consoleMonitor)
        return;
    const Common::shared_ptr<Core::Device> device = oneSelectedDevice();
    if (!device)
        return;
    KVXCOMMON::shared_ptr<ConsoleMonitor> monitor(new ConsoleMonitor(device, callback, context));
    if (!monitor->hasTransport())
        return;
    SDLGlobals.m_consoleMonitor = monitor;
    monitor->StartMonitor();
}

bool SDLSendContollerConsoleCommand(const std::string& line)
{
    if (SDLGlobals.m_consoleMonitor)
        return SDLGlobals.m_consoleMonitor->SendCommand(line, true);
    const Common::shared_ptr<Core::Device> device = oneSelectedDevice();
    if (!device)
        return false;
    ConsoleMonitor once(device, nullptr, nullptr);
    return once.SendCommand(line, false);
}

void SDLStopControllerConsoleMonitor()
{
    if (!SDLGlobals.m_consoleMonitor)
        return;
    SDLGlobals.m_consoleMonitor->InterruptMonitor();
    SDLGlobals.m_consoleMonitor.reset();
}

} // namespace KVXSDL
