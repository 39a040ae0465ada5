// The diagnostic data of a drive reached without an array controller
// (behind a host bus adapter or an enclosure): the identity and state its
// discovery and information reads recorded, and the wear gauge of a
// solid-state or NVMe drive. Nothing is sent to the drive.
#include "operations/diagnostics/module/AttributeMembers.h"
#include "operations/diagnostics/module/DiagnosticNodes.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"

#include <cstring>

namespace Operations {

namespace {

constexpr const char* InterfaceAttribute = "ATTR_NAME_INTERFACE";
// Every interface value carries it; the member shows the rest.
constexpr const char* InterfacePrefix = "ATTR_VALUE_INTERFACE_";

constexpr AttributeMembers::Row Identity[] = {
    {"WWID", "ATTR_NAME_WWID"},
    {"DriveModel", "ATTR_NAME_DRIVE_MODEL"},
    {"SerialNumber", "ATTR_NAME_SERIAL_NUMBER"},
    {"FirmwareRevision", "ATTR_NAME_FIRMWARE_REVISION"},
    {"TotalBlocks", "ATTR_NAME_TOTAL_BLOCKS"},
    {"MarketingBlocks", "ATTR_NAME_MARKETING_BLOCKS"},
    {"CurrentTemperature", "ATTR_NAME_CURRENT_TEMPERATURE"},
    {"SupportedLogPageList", "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST"},
};

constexpr const char* WearGaugeInterfaces[] = {"ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_INTERFACE_SATA_SSD",
                                               "ATTR_VALUE_INTERFACE_NVME"};

// The interface without its prefix; a text too short to carry it is shown
// as it stands.
std::string interfaceText(const std::string& value)
{
    const std::size_t prefix = std::strlen(InterfacePrefix);
    return value.size() < prefix ? value : value.substr(prefix);
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::NonBrisnelPhysicalDrive& drive)
{
    CompositePtr node;
    Core::OperationReturn result = frame(
        drive, Interface::StorageMod::NonBrisnelPhysicalDrive::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE, node);
    const CompositePtr section = DiagnosticNodes::addStructure(node, "PHYSICAL_DRIVE_INFO");
    if (drive.hasAttribute(InterfaceAttribute))
        AttributeMembers::addText(section, "Interface", interfaceText(drive.getValueFor(InterfaceAttribute)));
    AttributeMembers::addPresent(section, drive, Identity);
    for (const char* wearGauge : WearGaugeInterfaces)
        if (drive.hasAttributeAndIs(InterfaceAttribute, wearGauge)) {
            GetWendleWearGauge(drive, node);
            break;
        }
    return result;
}

} // namespace Operations
