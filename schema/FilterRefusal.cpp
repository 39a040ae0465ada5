#include "schema/FilterRefusal.h"

#include "core/KAVUModVocabulary.h"

bool refusedByFilter(const Core::FilterReturn& allowed, Core::OperationReturn& result)
{
    if (allowed)
        return false;
    result = Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(allowed);
    return true;
}
