// The diagnostic data of a drive cage: the controller's bus parameters of
// the location where discovery found it.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "schema/enclosures/DriveCageVocabulary.h"

namespace Operations {

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::DriveCage& cage)
{
    CompositePtr node;
    Core::OperationReturn result = frame(cage, Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, node);
    GetSenseBusParameters(cage, node, cage.targetNumber(), cage.busNumber());
    return result;
}

} // namespace Operations
