#include "operations/flash/controller/WriteSoftResetArrayController.h"

#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

std::string WriteSoftResetArrayController::nameImpl() const
{
    return Interface::FlashMod::ArrayController::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER;
}

Core::OperationReturn WriteSoftResetArrayController::visit(Schema::ArrayController& controller)
{
    NoTransferControllerCommand<SoftResetControllerTrait> reset;
    // Sent once; the command record's own retries apply. Its outcome is
    // not the answer: a controller in reset need not reply.
    reset(controller);
    return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
