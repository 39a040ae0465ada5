#include "core/operations/PerformTime.h"

#include <cstdio>

#include "core/module/KAVUModVocabulary.h"

namespace Core {

void publishPerformTime(OperationReturn& result, const Common::Synchronization::Timer& timer)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(timer.elapsedSeconds()));
    AttributePublisher::Publish(result, Attribute(Interface::KAVUMod::OperationReturn::ATTR_NAME_PERFORM_TIME, text),
                                false);
}

} // namespace Core
