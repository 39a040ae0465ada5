#include "diaglib/SDLGlobals.h"

#include "core/DeviceFactory.h"
#include "diaglib/FrameworkBootstrap.h"

namespace KVXSDL_PRIVATE {

_SDLGlobals SDLGlobals;

void _SDLGlobals::Initialize()
{
    m_initialized = true;
    KVXCOMMON::RegisterStorageOperations();
    KVXCOMMON::RegisterDiagnosticsOperations();
    m_pRoot = Core::DeviceFactory().pRoot()->clone();
    m_pRoot->Refresh();
}

} // namespace KVXSDL_PRIVATE
