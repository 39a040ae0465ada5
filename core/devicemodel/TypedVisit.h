// The dispatch every concrete device class performs in performImpl: when
// the visiting operation also implements the class's own visitor interface
// (a class with a typed visit for exactly that device class), its typed
// visit runs; otherwise the answer is
// "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE".
//
//     Core::OperationReturn Schema::Array::performImpl(Core::VisitorDevice& visitor)
//     {
//         return Core::TypedVisit<Schema::VisitorArray>(visitor, *this);
//     }
#pragma once

#include "core/devicemodel/VisitorDevice.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationReturn.h"

namespace Core {

template <class TypedVisitor, class ConcreteDevice>
OperationReturn TypedVisit(VisitorDevice& visitor, ConcreteDevice& device)
{
    TypedVisitor* typed = dynamic_cast<TypedVisitor*>(&visitor);
    if (typed == nullptr)
        return OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    return typed->visit(device);
}

} // namespace Core
