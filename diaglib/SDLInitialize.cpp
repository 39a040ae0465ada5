#include "common/streams/DebugLogger.h"
#include "common/streams/OutputStream.h"
#include "diaglib/DiscoverySettings.h"
#include "diaglib/SDLCalls.h"
#include "diaglib/SDLGlobals.h"

namespace KVXSDL {

using KVXSDL_PRIVATE::SDLGlobals;

bool SDLInitialize(bool debugToConsole, bool allControllers, bool applyDiscoverySettings, const char*)
{
    if (SDLGlobals.m_initialized)
        return true;
    SDLGlobals.Initialize();
    if (debugToConsole) {
        Common::shared_ptr<Common::OutputStream> console(new Common::OutputStreamToConsole());
        Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::CommandMask, console);
    }
    if (applyDiscoverySettings) {
        if (!allControllers)
            KVXCOMMON::EnableSupportedControllers(SDLGlobals.m_pRoot);
        KVXCOMMON::EnableCommandCache(SDLGlobals.m_pRoot);
    }
    return true;
}

void SDLShutdown() {}

} // namespace KVXSDL
