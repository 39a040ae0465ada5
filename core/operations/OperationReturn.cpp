#include "core/operations/OperationReturn.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/attributes/KeptTextAttributes.h"

#include <string_view>

namespace Core {

namespace Names = Interface::KAVUMod::OperationReturn;

namespace {

// Results start with one of a few statuses, again and again.
KeptTextAttributes& statuses()
{
    thread_local KeptTextAttributes kept(Names::ATTR_NAME_STATUS);
    return kept;
}

} // namespace

OperationReturn::OperationReturn() : OperationReturn(Names::ATTR_VALUE_STATUS_SUCCESS) {}

OperationReturn::OperationReturn(const char* status)
{
    Receive(statuses().of(status == nullptr ? std::string_view() : std::string_view(status)));
}

OperationReturn::OperationReturn(const std::string& status)
{
    Receive(statuses().of(status));
}

OperationReturn::operator bool() const
{
    return hasAttributeAndIs(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Core
