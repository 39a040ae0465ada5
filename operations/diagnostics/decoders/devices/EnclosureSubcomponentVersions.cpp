// The firmware versions of an enclosure's subcomponents in its diagnostic
// data, one member per subcomponent that reported a version: from the
// enclosure processor's manufacturing buffer (versions by subcomponent
// kind), or from its configuration page (its own version) and element
// descriptor page (versions by type position).
#include "operations/diagnostics/module/DiagnosticNodes.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "transport/scsi/EnclosureCommands.h"

namespace Operations {

namespace {

using namespace DiagnosticNodes;

// The subcomponents of the manufacturing buffer, by kind.
constexpr const char* KindNames[ReadEnclosureSubcomponentVersions::TypeCount] = {
    "SEP",
    "BackplaneModule(BPM)",
    "FanControlModule(FCM)",
    "HealthMonitorModule(HMM)",
    "SevenSegmentLEDDisplay",
    "ISMIC(BladeEnclosureSwitchModule)",
    "PowerSupply",
};

// The subcomponents of the element descriptor page, by the position of
// their type descriptor header in the configuration page.
constexpr const char* PositionNames[ReadEnclosureSubcomponentVersions2::PositionCount] = {
    "DriveBay",
    "DriveBayConnector",
    "Enclosure",
    "PowerSupply",
    "FanModule1",
    "FanModule2",
    "PortAEnclosureLinkModule",
    "PortA1 SASExternalConnector",
    "PortA2 SASExternalConnector",
    "PortA SASExpander",
    "PortAAlphanumericDisplay",
    "PortATemperatureSensor",
    "PortBEnclosureLinkModule",
    "PortB1 SASExternalConnector",
    "PortB2 SASExternalConnector",
    "PortB SASExpander",
    "PortBAlphanumericDisplay",
    "PortBTemperatureSensor",
    "MidplaneLogic",
    "LEDControlPSOC",
    "MidplaneTemperatureSensor",
    "PowerConverterBox",
};

constexpr const char* Section = "SUBCOMPONENT_VERSIONS";

void addVersion(const CompositePtr& structure, const char* name, const std::string& text)
{
    addMember(structure, "BYTE", Core::AttributeValue(static_cast<unsigned char>(1)),
              Core::AttributeValue(std::string(name)), text);
}

} // namespace

void ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions(SCSIDevice& device, CompositePtr parent)
{
    if (!parent)
        return;
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA data{};
    ReadEnclosureSubcomponentVersions record(data);
    if (!record(device)) {
        CommandError<ReadEnclosureSubcomponentVersions>(record, Section, parent, nullptr);
        return;
    }
    record.getEnclosureSubcomponentVersions();
    const CompositePtr structure = addStructure(parent, Section);
    for (unsigned kind = 0; kind < ReadEnclosureSubcomponentVersions::TypeCount; ++kind)
        if (!record.version(kind).empty())
            addVersion(structure, KindNames[kind], record.version(kind));
}

void ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions2(SCSIDevice& device, CompositePtr parent)
{
    if (!parent)
        return;
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration{};
    ReadEnclosureConfigurationDiagnosticPage configurationRecord(configuration);
    if (!configurationRecord(device)) {
        CommandError<ReadEnclosureConfigurationDiagnosticPage>(configurationRecord, Section, parent, nullptr);
        return;
    }
    const CompositePtr structure = addStructure(parent, Section);
    addVersion(structure, "SEP", "(1) " + configurationRecord.getSEPRevisionLevel());

    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE elements{};
    ReadEnclosureSubcomponentVersions2 record(elements);
    if (!record(device)) {
        CommandError<ReadEnclosureSubcomponentVersions2>(record, Section, parent, nullptr);
        return;
    }
    record.getEnclosureSubcomponentVersions(configuration);
    for (unsigned position = 0; position < ReadEnclosureSubcomponentVersions2::PositionCount; ++position)
        if (!record.version(position).empty())
            addVersion(structure, PositionNames[position], record.version(position));
}

} // namespace Operations
