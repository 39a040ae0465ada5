#include "operations/discovery/enclosures/DiscoverSEP.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/drives/ActivePath.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/enclosures/ConnectorName.h"
#include "operations/discovery/enclosures/EnclosureProductNames.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "operations/discovery/enclosures/SepUtils.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/scsi/EnclosureCommands.h"

namespace Operations {

using AttributeWriting::textAt;

using namespace Interface::StorageMod::EnclosureDiscovery;
using Common::WireBytes;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

namespace {

constexpr unsigned char SepDeviceType = 6;
constexpr unsigned char ControllerBox = 255;
constexpr const char* DefaultModelName = "SEP";

// The seven versions of the manufacturing buffer, by subcomponent type.
constexpr const char* BufferVersionNames[] = {
    "ATTR_NAME_SEP_VERSION",   "ATTR_NAME_BPM_VERSION",
    "ATTR_NAME_FCM_VERSION",   "ATTR_NAME_HMM_VERSION",
    "ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION", "ATTR_NAME_ISMIC_VERSION",
    "ATTR_NAME_POWER_SUPPLY_VERSION",
};

// The 22 versions of the element descriptors, by type descriptor position.
constexpr const char* DescriptorVersionNames[] = {
    "ATTR_NAME_DRIVE_BAY_VERSION",
    "ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION",
    "ATTR_NAME_ENCLOSURE_VERSION",
    "ATTR_NAME_POWER_SUPPLY_VERSION",
    "ATTR_NAME_FAN_MODULE_1_VERSION",
    "ATTR_NAME_FAN_MODULE_2_VERSION",
    "ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION",
    "ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION",
    "ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION",
    "ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION",
    "ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION",
    "ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION",
    "ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_MIDPLANE_LOGIC_VERSION",
    "ATTR_NAME_LED_CONTROL_PSOC_VERSION",
    "ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_POWER_CONVERTER_BOX_VERSION",
};
static_assert(std::size(BufferVersionNames) == ReadEnclosureSubcomponentVersions::TypeCount, "one name a type");
static_assert(std::size(DescriptorVersionNames) == ReadEnclosureSubcomponentVersions2::PositionCount,
              "one name a position");

// The controller below the storage system whose path settings apply.
Common::shared_ptr<Core::Device> controllerBelow(const Common::shared_ptr<Core::Device>& storageSystem)
{
    Core::DeviceFinder finder(storageSystem);
    finder.AddAttribute(
        Core::Attribute(ATTR_NAME_TYPE, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.find(Core::DeviceFinder::DOWN);
}

} // namespace

Core::FilterReturn DiscoverSEPFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    const std::string type = device ? device->getValueFor(ATTR_NAME_TYPE) : std::string();
    bool available = false;
    if (type == Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {
        const Common::shared_ptr<Core::Device> parent = device->pParent();
        available = !(parent &&
                      parent->getValueFor(ATTR_NAME_TYPE) == Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA &&
                      !device->hasAttribute(ATTR_NAME_BOX_INDEX));
    } else if (type == Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        available = true;
    }
    if (!available)
        result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverSEP::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverSEPFilter());
}

Core::OperationReturn DiscoverSEP::visit(Schema::ArrayController& controller)
{
    return discover(controller, controller, controller, ControllerBox);
}

Core::OperationReturn DiscoverSEP::visit(Schema::StorageEnclosure& enclosure)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> parent = enclosure.pParent();
    const Common::shared_ptr<Core::Device> storageSystem = parent ? storageSystemFinder(parent) : parent;
    if (storageSystem &&
        storageSystem->getValueFor(ATTR_NAME_TYPE) == Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA) {
        if (enclosure.sepDevice) {
            publishSubcomponentVersionInfo(enclosure.sepDevice);
            enclosure.receive(enclosure.sepDevice);
        }
        return result;
    }
    auto* bmic = dynamic_cast<ConcreteBMICDevice*>(storageSystem.get());
    auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(storageSystem.get());
    if (bmic == nullptr || scsi == nullptr) {
        result.Receive(Core::Attribute(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_FAILURE));
        return result;
    }
    const unsigned char box = Common::toByte(enclosure.getValueFor(ATTR_NAME_BOX_INDEX));
    return discover(enclosure, *bmic, *scsi, box);
}

Core::OperationReturn DiscoverSEP::discover(Core::Device& parent, BMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                            unsigned char boxIndex)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> self = parent.getDevicePtr();
    const Common::shared_ptr<Core::Device> storageSystem = self ? storageSystemFinder(self) : self;
    // Every enclosure's visit identifies every processor to find its own:
    // one report and one identify per processor and re-enumeration serve
    // them all.
    const EnumerationSenses senses(*this, self ? arrayControllerFinder(self).get() : nullptr);
    PhysicalDeviceIterator devices = senses.physicalDevices(scsi);
    if (devices.size(SepDeviceType) == 0)
        return result;
    for (auto entry = devices.begin(SepDeviceType); entry != devices.end(SepDeviceType) && result; ++entry)
        result = publishSepInfo(parent, storageSystem, bmic, senses, *entry, boxIndex);
    return result;
}

Core::OperationReturn DiscoverSEP::publishSepInfo(Core::Device& parent, Common::shared_ptr<Core::Device> storageSystem,
                                                  BMICDevice& bmic, const EnumerationSenses& senses,
                                                  const std::string& handle, unsigned char boxIndex)
{
    const unsigned short index = Core::SysMod::getDeviceIndex(handle);
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(index);
    Core::OperationReturn result;
    senses.execute<IdentifyPhysicalDriveTrait>(identify, bmic, index, result);
    if (!result)
        return result;
    const Common::WireBytes status(identify.payload.bytes(), identify.payload.size());
    if (status.u8(Field::BoxIndex) != boxIndex)
        return result;
    // Only a processor of this box is made.
    auto* newSep = new Schema::SEP(handle);
    const Common::shared_ptr<Core::Device> device(newSep);
    Schema::SEP& sep = *newSep;

    const std::string port = storageSystem ? connectorName(*storageSystem, status, Field::LongConnectorName, Field::PhysicalPort) : textAt(status, Field::PhysicalPort, 2);
    publishAttribute(sep, ATTR_NAME_PORT, port == "??" ? std::string(ATTR_VALUE_PORT_UNKNOWN) : port);
    const unsigned box = status.u8(Field::PhysicalBox);
    if (box != 0 && box != 255)
        publishAttribute(sep, ATTR_NAME_BOX, std::to_string(box));
    publishAttribute(sep, ATTR_NAME_VENDOR_ID, textAt(status, Field::VendorId, 8));
    publishAttribute(sep, ATTR_NAME_PRODUCT_ID, textAt(status, Field::ProductId, 16));
    publishAttribute(sep, ATTR_NAME_FIRMWARE_REVISION, textAt(status, Field::DriveFirmwareRevision, 8));
    unsigned char wwid[8] = {};
    status.copyOut(Field::Wwid, wwid, sizeof wwid);
    publishAttribute(sep, ATTR_NAME_WWID, Conversion::arrayToString(wwid, sizeof wwid, ""));
    if (storageSystem)
        if (const Common::shared_ptr<Core::Device> controller = controllerBelow(storageSystem))
            publishActivePath(sep, *controller, status);
    publishSubcomponentVersionInfo(device);
    publishSepMarketingName(sep);
    parent.receive(device);
    return result;
}

void DiscoverSEP::publishSepMarketingName(Core::Device& sep)
{
    static Common::map<std::string, std::string> s_SEPMarketingNameList;
    if (s_SEPMarketingNameList.empty())
        for (std::size_t i = 0; i < SepModelNameCount; ++i)
            s_SEPMarketingNameList[SepModelNames[i].productId] = SepModelNames[i].modelName;
    std::string name = DefaultModelName;
    if (sep.hasAttribute(ATTR_NAME_PRODUCT_ID)) {
        const auto row = s_SEPMarketingNameList.find(sep.getValueFor(ATTR_NAME_PRODUCT_ID));
        if (row != s_SEPMarketingNameList.end())
            name = row->second;
    }
    publishAttribute(sep, ATTR_NAME_MARKETING_NAME, name);
}

void DiscoverSEP::publishSubcomponentVersionInfo(Common::shared_ptr<Core::Device> device)
{
    auto* sep = dynamic_cast<Schema::SEP*>(device.get());
    if (sep == nullptr || !sep->hasAttribute(ATTR_NAME_PRODUCT_ID))
        return;
    const std::string family = Common::Trim(SepUtils::getProductId(device));
    if (keepsVersionsInBuffer(family)) {
        MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA data{};
        ReadEnclosureSubcomponentVersions command(data);
        if (command(*sep) && command.getEnclosureSubcomponentVersions())
            for (unsigned type = 0; type < ReadEnclosureSubcomponentVersions::TypeCount; ++type)
                publishAttribute(*sep, BufferVersionNames[type], command.version(type));
        return;
    }
    if (family != ElementDescriptorFamilyId)
        return;
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration{};
    ReadEnclosureConfigurationDiagnosticPage configurationPage(configuration);
    if (!configurationPage(*sep))
        return;
    const std::string revision = configurationPage.getSEPRevisionLevel();
    publishAttribute(*sep, "ATTR_NAME_SEP_VERSION", revision.empty() ? revision : "(1) " + revision);
    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE page{};
    ReadEnclosureSubcomponentVersions2 descriptors(page);
    if (descriptors(*sep) && descriptors.getEnclosureSubcomponentVersions(configuration))
        for (unsigned position = 0; position < ReadEnclosureSubcomponentVersions2::PositionCount; ++position)
            publishAttribute(*sep, DescriptorVersionNames[position], descriptors.version(position));
}

} // namespace Operations
