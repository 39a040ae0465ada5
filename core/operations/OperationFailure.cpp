#include "core/operations/OperationFailure.h"

#include "core/attributes/Attribute.h"
#include "core/module/KAVUModVocabulary.h"

namespace Core {

namespace Names = Interface::KAVUMod::OperationReturn;

OperationReturn failure() { return OperationReturn(Names::ATTR_VALUE_STATUS_FAILURE); }

OperationReturn failure(const char* reason)
{
    OperationReturn result(Names::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(Attribute(Names::ATTR_NAME_OPERATION_FAILURE_REASON, reason));
    return result;
}

} // namespace Core
