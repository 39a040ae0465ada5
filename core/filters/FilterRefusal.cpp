#include "core/filters/FilterRefusal.h"

#include "core/module/KAVUModVocabulary.h"

namespace Core {

bool refusedByFilter(const FilterReturn& allowed, OperationReturn& result)
{
    if (allowed)
        return false;
    result = OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(allowed);
    return true;
}

} // namespace Core
