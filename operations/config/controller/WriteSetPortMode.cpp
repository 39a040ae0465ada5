#include "operations/config/controller/WriteSetPortMode.h"

#include "common/text/Conversion.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "core/attributes/AttributeNumber.h"
#include "core/devicemodel/DeviceType.h"

#include <algorithm>

namespace Operations {

namespace {

using Core::isType;

using Core::numberOf;

namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

constexpr const char* PortModeArgument = "ATTR_NAME_PORT_MODE";
constexpr const char* Raid = "ATTR_VALUE_PORT_MODE_BRISNEL";
constexpr const char* Hba = "ATTR_VALUE_PORT_MODE_HBA";
constexpr const char* Mixed = "ATTR_VALUE_PORT_MODE_MIXED";
constexpr const char* Unknown = "ATTR_VALUE_PORT_MODE_UNKNOWN";
constexpr const char* PendingRaid = "ATTR_VALUE_PENDING_PORT_MODE_BRISNEL";
constexpr const char* PendingHba = "ATTR_VALUE_PENDING_PORT_MODE_HBA";
constexpr const char* PendingMixed = "ATTR_VALUE_PENDING_PORT_MODE_MIXED";
constexpr const char* PendingUnknown = "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN";

constexpr const char* TypePort = "ATTR_VALUE_TYPE_PORT";
constexpr const char* TypeController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
constexpr const char* TypeDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr const char* PortDevice = "ASSOCIATION_PORT_DEVICE";
constexpr const char* DataDrive = "ASSOCIATION_DATA_DRIVE";
constexpr const char* ConnectionNumber = "ATTR_NAME_PORT_CONNECTION_NUMBER";

constexpr const char* NotSupported = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";

// _CONTROLLER_PARAMETERS
constexpr std::size_t ConnectorMode = StructureLayouts::ControllerParametersLayout::field("bConnectorMode").offset;
constexpr unsigned ConnectorModeEntries = StructureLayouts::ControllerParametersLayout::field("bConnectorMode").size;
constexpr unsigned char NoPort = 255;

bool isTrue(const Core::Device& device, const char* name)
{
    return device.hasAttributeAndIsTrue(name);
}

// The devices of `type` at or below `start`, in the finder's order.
Core::DeviceList below(const Common::shared_ptr<Core::Device>& start, const char* type)
{
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, type));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// The port's connection number, as port discovery published it.
unsigned connectionOf(const Core::Device& port)
{
    return Conversion::toNumber<unsigned>(port.getValueFor(ConnectionNumber));
}

// The devices the port's association links it with.
Core::DeviceList attachedTo(const Core::Device& port)
{
    Core::DeviceList devices;
    if (!port.hasAssociation(PortDevice))
        return devices;
    const Common::shared_ptr<Core::DeviceAssociation> link = port.getAssociation(PortDevice);
    for (auto it = link->beginDevice(); it != link->endDevice(); ++it)
        if (*it)
            devices.push_back(*it);
    return devices;
}

using HBASwitch::unavailable;

// The byte of the connector-mode table for a mode, or -1 for another text.
int modeByte(const std::string& mode)
{
    if (mode == Raid)
        return 0;
    if (mode == Hba)
        return 1;
    if (mode == Mixed)
        return 2;
    return -1;
}

bool inRaidOrMixed(const Core::Device& port)
{
    const std::string mode = port.getValueFor(PortModeArgument);
    return mode == Raid || mode == Mixed;
}

// Sends the whole block as the controller parameters.
void writeBlock(std::vector<unsigned char>& block, BMICDevice& transport, Core::OperationReturn& result)
{
    SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
}

// Sets the connector-mode entry of port `number`. The table has 16
// entries; a higher number has none, and nothing past the table is
// touched: the change fails.
bool setEntry(std::vector<unsigned char>& block, unsigned number, unsigned char mode, Core::OperationReturn& result)
{
    if (number >= ConnectorModeEntries) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return false;
    }
    block[ConnectorMode + number] = mode;
    return true;
}

void addClass(Core::Capability& root, const std::vector<std::pair<const char*, std::pair<bool, bool>>>& instances)
{
    Common::shared_ptr<Core::Capability> mode = PolicyCapability::closedStringClass(PortModeArgument);
    for (const auto& instance : instances)
        PolicyCapability::addInstance(*mode, instance.first, instance.second.first, instance.second.second);
    root.Subscribe(mode);
}

// The support bitmap's modes: bit 0 RAID, bit 1 HBA, bit 2 mixed; no bit
// at all offers every mode.
struct Support {
    explicit Support(const Core::Device& port)
        : bits(numberOf<unsigned char>(port, "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP"))
    {
    }
    bool raid() const { return bits == 0 || (bits & 0x01) != 0; }
    bool hba() const { return bits == 0 || (bits & 0x02) != 0; }
    bool mixed() const { return bits == 0 || (bits & 0x04) != 0; }
    unsigned char bits;
};

void controllerCapabilityNoMixedSupport(const Core::Device& controller, Core::Capability& root)
{
    const bool hba = controller.hasAttributeAndIs("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA");
    addClass(root, {{Hba, {false, hba}}, {Raid, {true, !hba}}});
}

void controllerCapabilityMixedSupport(const Common::shared_ptr<Core::Device>& controller, Core::Capability& root)
{
    bool allRaid = true, allHba = true, allMixed = true, dataDrive = false, failed = false;
    for (const auto& port : below(controller, TypePort)) {
        if (dataDrive)
            break;
        if (!failed)
            failed = WriteSetPortMode::hasFailedConfiguration(port);
        const Support support(*port);
        if (inRaidOrMixed(*port))
            dataDrive = WriteSetPortMode::hasGoodConfig(port);
        allRaid = allRaid && support.raid();
        allHba = allHba && support.hba();
        allMixed = allMixed && support.mixed();
    }
    std::vector<std::pair<const char*, std::pair<bool, bool>>> instances;
    if (allRaid)
        instances.push_back({Raid, {false, false}});
    if (!dataDrive && !failed && allHba)
        instances.push_back({Hba, {false, false}});
    if (allMixed)
        instances.push_back({Mixed, {false, false}});
    addClass(root, instances);
}

void portCapability(const Common::shared_ptr<Core::Device>& port, Core::Capability& root)
{
    const std::string present = port->getValueFor(PortModeArgument);
    const std::string pending = port->getValueFor("ATTR_NAME_PENDING_PORT_MODE");
    const Support support(*port);
    const bool failed = WriteSetPortMode::hasFailedConfiguration(port);
    const bool good = inRaidOrMixed(*port) && WriteSetPortMode::hasGoodConfig(port);
    std::vector<std::pair<const char*, std::pair<bool, bool>>> instances;
    if (support.raid())
        instances.push_back({Raid, {present == Raid || present == Unknown, pending == PendingRaid || pending == PendingUnknown}});
    if (!good && !failed && support.hba())
        instances.push_back({Hba, {present == Hba, pending == PendingHba}});
    if (support.mixed())
        instances.push_back({Mixed, {present == Mixed, pending == PendingMixed}});
    addClass(root, instances);
}

class WriteSetPortModeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        if (isType(*device, TypePort))
            return WriteSetPortMode::WriteSetPortModeFilterPort(device);
        if (!isType(*device, TypeController))
            return Core::FilterReturn();
        const Core::FilterReturn encryption = HBASwitch::encryptionTest(*device);
        if (!encryption)
            return encryption;
        if (isTrue(*device, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
            return WriteSetPortMode::WriteSetPortModeFilterArrayControllerMixedSupport(device);
        return WriteSetPortMode::WriteSetPortModeFilterArrayControllerNoMixedSupport(device);
    }
};

} // namespace

std::string WriteSetPortMode::nameImpl() const { return Interface::ConfigMod::Port::OPERATION_WRITE_SET_PORT_MODE; }

Common::shared_ptr<Core::Filter> WriteSetPortMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetPortModeFilter>());
}

bool WriteSetPortMode::hasGoodConfig(Common::shared_ptr<Core::Device> port)
{
    if (!port)
        return false;
    for (const auto& device : attachedTo(*port))
        if (isType(*device, TypeDrive) &&
            (device->hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA") ||
             device->hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE")))
            return true;
    return false;
}

bool WriteSetPortMode::hasFailedConfiguration(Common::shared_ptr<Core::Device> port)
{
    // Ports are discovered below their controller; a port hanging below
    // none has no drives recorded on it.
    const Common::shared_ptr<Core::Device> controller = port ? arrayControllerFinder(port) : nullptr;
    if (!controller)
        return false;
    const std::string name = port->getValueFor("ATTR_NAME_PORT_NAME");
    for (const auto& drive : below(controller, TypeDrive))
        if (drive->hasAssociation(DataDrive) && drive->hasAttribute("ATTR_NAME_PORT") &&
            drive->getValueFor("ATTR_NAME_PORT") == name)
            return true;
    return false;
}

Core::FilterReturn WriteSetPortMode::WriteSetPortModeFilterPort(Common::shared_ptr<Core::Device> port)
{
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(port);
    if (!controller || !isTrue(*controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
        return unavailable(NotSupported,
                           "The controller is reporting it does not support HBA Mixed mode - "
                           "pIDControllerBuffer->dwExtraControllerFlags & BIT10 ",
                           "Upgrade the controller and/or FW");
    const Core::FilterReturn encryption = HBASwitch::encryptionTest(*controller);
    if (!encryption)
        return encryption;
    const unsigned char number = numberOf<unsigned char>(*port, ConnectionNumber);
    for (const auto& device : attachedTo(*port)) {
        const unsigned char first = numberOf<unsigned char>(*device, "ATTR_NAME_DRIVE_CONNECTOR_PHY0");
        if (first != NoPort && first != number)
            return unavailable("ATTR_VALUE_UNAVAILABLE_REASON_PORT_IS_DUAL_DOMAIN",
                               "A Dual Domain configuration has been discovered on this port.",
                               "Configure the other port");
    }
    return Core::FilterReturn();
}

Core::FilterReturn WriteSetPortMode::WriteSetPortModeFilterArrayControllerMixedSupport(
    Common::shared_ptr<Core::Device> controller)
{
    for (const auto& port : below(controller, TypePort)) {
        const Core::FilterReturn result = WriteSetPortModeFilterPort(port);
        if (!result)
            return result;
    }
    return Core::FilterReturn();
}

Core::FilterReturn WriteSetPortMode::WriteSetPortModeFilterArrayControllerNoMixedSupport(
    Common::shared_ptr<Core::Device> controller)
{
    for (Core::FilterReturn (*test)(const Core::Device&) :
         {&HBASwitch::supportTest, &HBASwitch::familyTest, &HBASwitch::firmwareTest, &HBASwitch::logicalDriveTest}) {
        const Core::FilterReturn result = test(*controller);
        if (!result)
            return result;
    }
    return Core::FilterReturn();
}

Common::shared_ptr<Core::Capability> WriteSetPortMode::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device)
        return root;
    if (isType(*device, TypePort))
        portCapability(device, *root);
    else if (isType(*device, TypeController)) {
        if (isTrue(*device, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
            controllerCapabilityMixedSupport(device, *root);
        else
            controllerCapabilityNoMixedSupport(*device, *root);
    }
    return root;
}

bool WriteSetPortMode::readBlock(BMICDevice& transport, std::vector<unsigned char>& block,
                                 Core::OperationReturn& result)
{
    if (!hasArgument(PortModeArgument)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, PortModeArgument, result);
        return false;
    }
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!WholeRecord::sense(sense, transport, result))
        return false;
    block.assign(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    // A block too short for the connector-mode table is no block to write back.
    if (block.size() < ConnectorMode + ConnectorModeEntries) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return false;
    }
    return true;
}

Core::OperationReturn WriteSetPortMode::visit(Schema::ArrayController& controller)
{
    return visitBMICDeviceController(controller, controller);
}

Core::OperationReturn WriteSetPortMode::visit(Schema::Port& port) { return visitBMICDevicePort(port, port); }

Core::OperationReturn WriteSetPortMode::visitBMICDeviceController(BMICDevice& transport,
                                                                  Schema::ArrayController& controller)
{
    if (isTrue(controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
        return visitBMICDeviceControllerMixedSupport(controller, transport);
    return visitBMICDeviceControllerNoMixedSupport(controller, transport);
}

Core::OperationReturn WriteSetPortMode::visitBMICDeviceControllerNoMixedSupport(Schema::ArrayController& controller,
                                                                                BMICDevice& transport)
{
    Core::OperationReturn result;
    std::vector<unsigned char> block;
    if (!readBlock(transport, block, result))
        return result;
    const std::string mode = getArgValue(PortModeArgument);
    if (mode != Hba && mode != Raid) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, PortModeArgument, result);
        return result;
    }
    // readBlock holds the block to the connector-mode table, past the flags.
    HBASwitch::rewriteNvramFlags(block, HBASwitch::modeMask(controller), mode == Hba);
    writeBlock(block, transport, result);
    return result;
}

Core::OperationReturn WriteSetPortMode::visitBMICDeviceControllerMixedSupport(Schema::ArrayController& controller,
                                                                              BMICDevice& transport)
{
    Core::OperationReturn result;
    std::vector<unsigned char> block;
    if (!readBlock(transport, block, result))
        return result;
    const int mode = modeByte(getArgValue(PortModeArgument));
    for (const auto& port : below(controller.getDevicePtr(), TypePort)) {
        if (!result)
            break;
        if (mode < 0) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, PortModeArgument,
                                                 result);
            break;
        }
        const unsigned number = connectionOf(*port);
        if (!setEntry(block, number, static_cast<unsigned char>(mode), result))
            break;
        writeBlock(block, transport, result);
        if (result)
            UpdateGangedDualDomainPorts(port, block, transport, static_cast<unsigned char>(number),
                                        static_cast<unsigned char>(mode), result);
    }
    return result;
}

Core::OperationReturn WriteSetPortMode::visitBMICDevicePort(BMICDevice& transport, Schema::Port& port)
{
    Core::OperationReturn result;
    std::vector<unsigned char> block;
    if (!readBlock(transport, block, result))
        return result;
    const std::string requested = getArgValue(PortModeArgument);
    const int mode = modeByte(requested);
    if (mode < 0)
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, PortModeArgument, result);
    const Common::shared_ptr<Core::Device> self = port.getDevicePtr();
    const bool failed = hasFailedConfiguration(self);
    const bool good = hasGoodConfig(self);
    if ((failed || good) && requested == Hba) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, PortModeArgument, result);
        result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON",
                                       "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT"));
    }
    if (!result)
        return result;
    const unsigned number = connectionOf(port);
    if (!setEntry(block, number, static_cast<unsigned char>(mode), result))
        return result;
    writeBlock(block, transport, result);
    if (result)
        UpdateGangedDualDomainPorts(self, block, transport, static_cast<unsigned char>(number),
                                    static_cast<unsigned char>(mode), result);
    return result;
}

void WriteSetPortMode::UpdateGangedDualDomainPorts(Common::shared_ptr<Core::Device> port,
                                                   std::vector<unsigned char> block, BMICDevice& transport,
                                                   unsigned char portNumber, unsigned char mode,
                                                   Core::OperationReturn& result)
{
    if (!port || !port->hasAssociation(PortDevice))
        return;
    std::vector<unsigned char> ganged;
    for (const auto& device : attachedTo(*port))
        for (const char* phy : {"ATTR_NAME_DRIVE_CONNECTOR_PHY0", "ATTR_NAME_DRIVE_CONNECTOR_PHY1",
                                "ATTR_NAME_DRIVE_CONNECTOR_PHY2", "ATTR_NAME_DRIVE_CONNECTOR_PHY3"}) {
            const unsigned char other = numberOf<unsigned char>(*device, phy);
            if (other != NoPort && other != portNumber)
                ganged.push_back(other);
        }
    ganged.erase(std::unique(ganged.begin(), ganged.end()), ganged.end());
    if (ganged.empty())
        return;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(port);
    if (!controller) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    for (const unsigned char other : ganged) {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, TypePort));
        finder.AddAttribute(Core::Attribute(ConnectionNumber, Conversion::toString(other)));
        const Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DOWN);
        if (!found) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            continue;
        }
        if (!result)
            continue;
        if (setEntry(block, other, mode, result))
            writeBlock(block, transport, result);
    }
}

} // namespace Operations
