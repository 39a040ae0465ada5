#include "core/OperationReturn.h"

#include "core/KAVUModVocabulary.h"

namespace Core {

namespace Names = Interface::KAVUMod::OperationReturn;

OperationReturn::OperationReturn() : OperationReturn(Names::ATTR_VALUE_STATUS_SUCCESS) {}

OperationReturn::OperationReturn(const std::string& status)
{
    Receive(Attribute(Names::ATTR_NAME_STATUS, AttributeValue(status)));
}

OperationReturn::operator bool() const
{
    return hasAttributeAndIs(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Core
