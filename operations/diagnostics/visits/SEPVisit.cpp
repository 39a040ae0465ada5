// The diagnostic data of an enclosure processor: the controller's identify
// reply for its BMIC index, then, after its information is read afresh
// (which republishes its attributes), its ASIC revision. The information
// read is performed on the processor while this read holds its lock; the
// lock is recursive.
#include "operations/diagnostics/module/AttributeMembers.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/diagnostics/module/DiagnosticNodes.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "schema/enclosures/SEPVocabulary.h"

namespace Operations {

namespace {

constexpr const char* AsicRevision = "ATTR_NAME_ASIC_REVISION";

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::SEP& sep)
{
    CompositePtr node;
    Core::OperationReturn result = frame(sep, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, node);
    GetIdentifyPhysicalDrive(sep, node, sep.bmicIndex());

    const char* readInfo = Interface::DiagnosticMod::SEP::OPERATION_READ_SEP_INFO;
    if (!sep.hasOperation(readInfo))
        return result;
    const Common::shared_ptr<Core::DeviceOperation> operation = sep.getOperation(readInfo);
    if (!operation || !sep.perform(operation) || !sep.hasAttribute(AsicRevision))
        return result;
    const CompositePtr section = DiagnosticNodes::addStructure(node, "HARDWARE_REVISIONS");
    AttributeMembers::addText(section, "cASICRevision", sep.getPublicValueFor(AsicRevision).text());
    return result;
}

} // namespace Operations
