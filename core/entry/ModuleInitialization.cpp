#include "core/entry/ModuleInitialization.h"

#include "common/containers/SharedPtr.h"
#include "core/events/EventSourceCreator.h"
#include "core/events/EventSourceRegistry.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/module/KAVUModule.h"
#include "core/treedelta/EventSourceKAVUModTreeDelta.h"

namespace Interface {
namespace KAVUMod {

void InitializeModule(const bool& enableDebugXMLFile, const bool& enableProfiling)
{
    static bool sModuleInitialized = false;
    if (sModuleInitialized)
        return;
    sModuleInitialized = true;
    m_enableDebugXMLFile = enableDebugXMLFile;
    m_enableProfiling = enableProfiling;
    // Only the creator is registered: the source itself is made by the first
    // event broker that names it.
    Core::RegisterEventSource(
        EventSourceTreeDelta::EVENT_SOURCE_KAVUMOD_TREE_DELTA,
        Common::shared_ptr<Core::EventSourceCreatorBase>(new Core::EventSourceCreator<EventSourceKAVUModTreeDelta>()));
}

} // namespace KAVUMod
} // namespace Interface
