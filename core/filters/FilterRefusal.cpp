/*
 * Turns a refusal into reason attributes on a filter's answer, and a refusing answer into a failed
 * operation result.
 */
#include "core/filters/FilterRefusal.h"

#include "core/module/KAVUModVocabulary.h"

namespace Core {

void refuse(FilterReturn& result, const char* reason, const char* comment, const char* advice)
{
    // Assigning text also marks the answer unavailable, so no separate step sets the flag.
    result = reason;
    if (comment != nullptr)
        result.Comment(comment);
    if (advice != nullptr)
        result.Advice(advice);
}

bool refusedByFilter(const FilterReturn& allowed, OperationReturn& result)
{
    if (allowed)
        return false;
    result = OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(allowed);
    return true;
}

} // namespace Core
