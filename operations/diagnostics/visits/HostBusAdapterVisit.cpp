// The diagnostic data of a host bus adapter: the identity its discovery
// recorded, with its adapter type as a display text. Nothing is sent.
#include "operations/diagnostics/module/AttributeMembers.h"
#include "operations/diagnostics/module/DiagnosticNodes.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"

namespace Operations {

namespace {

constexpr AttributeMembers::Row Name[] = {{"MarketingName", "ATTR_NAME_MARKETING_NAME"}};
constexpr AttributeMembers::Row Identity[] = {
    {"SerialNumber", "ATTR_NAME_SERIAL_NUMBER"},
    {"FirmwareVersion", "ATTR_NAME_FIRMWARE_VERSION"},
    {"OptionROMVersion", "ATTR_NAME_OPTION_ROM_VERSION"},
    {"PCIBus", "ATTR_NAME_PCI_BUS"},
    {"PCIDevice", "ATTR_NAME_PCI_DEVICE"},
    {"PCIFunction", "ATTR_NAME_PCI_FUNCTION"},
    {"PCISubsystemID", "ATTR_NAME_SUBSYSTEM_ID"},
};

struct AdapterTypeText {
    const char* type;
    const char* text;
};
constexpr AdapterTypeText AdapterTypes[] = {
    {"ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA", "Zorvik SAS HBA"},
    {"ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA", "Generic HBA"},
    {"ATTR_VALUE_ADAPTER_TYPE_NVME", "NVMe"},
};

// The display text of an adapter type; a type of no row as it stands.
std::string adapterTypeText(const std::string& type)
{
    for (const AdapterTypeText& row : AdapterTypes)
        if (type == row.type)
            return row.text;
    return type;
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::HostBusAdapter& adapter)
{
    CompositePtr node;
    Core::OperationReturn result = frame(adapter, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA, node);
    const CompositePtr section = DiagnosticNodes::addStructure(node, "HOST_BUS_ADAPTER_INFO");
    AttributeMembers::addPresent(section, adapter, Name);
    AttributeMembers::addText(section, "AdapterType", adapterTypeText(adapter.getValueFor("ATTR_NAME_ADAPTER_TYPE")));
    AttributeMembers::addPresent(section, adapter, Identity);
    return result;
}

} // namespace Operations
