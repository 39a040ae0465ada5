// A failed command in the diagnostic data: its STRUCTURE node holds the
// command's status fields as ERROR nodes in place of decoded members.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"

#include "common/containers/Map.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/layouts/TypeProxy.h"

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = ReadDeviceDiagnosticInfo::CompositePtr;

void addError(const CompositePtr& structure, const char* type, const char* name, const std::string& value)
{
    // The value arrives already as text; the type string tells a reader how wide the original
    // field was.
    AttributeMap map;
    map[Dc::ATTR_NAME_TYPE] = Core::AttributeValue(type);
    map[Dc::ATTR_NAME_NAME] = Core::AttributeValue(name);
    map[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    structure->Receive(CompositePtr(new Core::AttributeComposite(Dc::ATTR_NAME_ERROR, Core::AttributeValue(map))));
}

} // namespace

void ReadDeviceDiagnosticInfo::commandError(const SCSIStatus& status, char const* structureName, CompositePtr parent,
                                            char const* variation)
{
    // Without a parent there is nowhere to publish the failure, so it is dropped silently.
    if (!parent)
        return;
    AttributeMap map;
    map[Dc::ATTR_NAME_NAME] = Core::AttributeValue(structureName);
    // A null variation leaves the attribute out altogether instead of storing an empty one.
    if (variation != nullptr)
        map[Dc::ATTR_NAME_VARIATION] = Core::AttributeValue(variation);
    const CompositePtr structure(new Core::AttributeComposite(Dc::ATTR_NAME_STRUCTURE, Core::AttributeValue(map)));
    // The parent receives the node before it has children; the error nodes are added afterwards
    // through the shared pointer.
    parent->Receive(structure);

    // A low-level status other than 0 is reported alone, and the command, SCSI and sense fields
    // are left out. With 0 the five fields below are published instead, even those that are 0.
    if (status.i32LowLevelStatus() != 0) {
        addError(structure, "INT32", "i32LowLevelStatus", toNumberTypeProxy<int>(status.i32LowLevelStatus()));
        return;
    }
    addError(structure, "WORD", "wCommandStatus", toNumberTypeProxy<unsigned short>(status.wCommandStatus()));
    addError(structure, "BYTE", "bScsiStatus", toNumberTypeProxy<unsigned char>(status.bScsiStatus()));
    addError(structure, "BYTE", "bSenseKey", toNumberTypeProxy<unsigned char>(status.bSenseKey()));
    addError(structure, "BYTE", "bASC", toNumberTypeProxy<unsigned char>(status.bASC()));
    addError(structure, "BYTE", "bASCQ", toNumberTypeProxy<unsigned char>(status.bASCQ()));
}

} // namespace Operations
