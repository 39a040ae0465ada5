#include "diaglib/SDLGlobals.h"

#include "core/devicemodel/DeviceFactory.h"
#include "diaglib/FrameworkBootstrap.h"
#include "diaglib/console/ConsoleMonitor.h"

#include <new>

namespace KVXSDL_PRIVATE {

_SDLGlobals SDLGlobals;

_SDLGlobals::_SDLGlobals() = default;

_SDLGlobals::~_SDLGlobals() = default;

_SDLGlobals& _SDLGlobals::operator=(_SDLGlobals&& other)
{
    if (this == &other)
        return *this;
    m_consoleMonitor = other.m_consoleMonitor;
    other.m_consoleMonitor.reset();
    m_diagDevices = other.m_diagDevices;
    m_selectedDevices = other.m_selectedDevices;
    if (!m_reportHelper.jobRunningNow()) {
        m_reportHelper.~SDReportHelper();
        new (&m_reportHelper) SDReportHelper();
    }
    m_pRoot = other.m_pRoot;
    m_initialized = other.m_initialized;
    return *this;
}

void _SDLGlobals::Initialize()
{
    m_initialized = true;
    KVXCOMMON::RegisterStorageOperations();
    KVXCOMMON::RegisterDiagnosticsOperations();
    m_pRoot = Core::DeviceFactory().pRoot()->clone();
    m_pRoot->Refresh();
}

} // namespace KVXSDL_PRIVATE
