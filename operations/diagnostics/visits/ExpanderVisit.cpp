// The diagnostic data of a SAS expander behind an array controller: the
// controller's identify reply for the expander's BMIC index.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "schema/enclosures/ExpanderVocabulary.h"

namespace Operations {

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::Expander& expander)
{
    CompositePtr node;
    Core::OperationReturn result = frame(expander, Interface::StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER, node);
    GetIdentifyPhysicalDrive(expander, node, expander.bmicIndex());
    return result;
}

} // namespace Operations
