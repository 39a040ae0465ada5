/*
 * Creates the port devices of an array controller from its subsystem information and controller
 * parameters. discover first makes sure the controller answers an identify, then reads the two
 * replies, and gives up before creating a port if any of the three fails. It walks the internal
 * and then the external port tables, names and numbers each port, lets PublishPortInfo add address
 * and modes and PublishCableInfo add cable data, and hands the port to the controller. The replies
 * are read through byte views that borrow the command payloads, so the commands must live as long
 * as the views.
 */
#include "operations/discovery/controllers/DiscoverPorts.h"

#include "common/text/Conversion.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/senses/KeptControllerSense.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/controllers/Port.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "transport/records/bmic/subsystem/SubsystemParametersLayout.h"

#include <algorithm>

namespace Operations {

namespace {

using AttributeWriting::textAt;
using Common::WireBytes;

// Indexed by the mode code of the replies. This table and the pending one below keep the same
// order, so equal codes in the two name the same mode.
constexpr const char* sMode[] = {
    "ATTR_VALUE_PORT_MODE_BRISNEL",
    "ATTR_VALUE_PORT_MODE_HBA",
    "ATTR_VALUE_PORT_MODE_MIXED",
    "ATTR_VALUE_PORT_MODE_UNKNOWN",
};
constexpr const char* sPendingMode[] = {
    "ATTR_VALUE_PENDING_PORT_MODE_BRISNEL",
    "ATTR_VALUE_PENDING_PORT_MODE_HBA",
    "ATTR_VALUE_PENDING_PORT_MODE_MIXED",
    "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN",
};
// Must stay the index of the last entry in both tables, since it is also the upper limit to which
// codes are clamped.
constexpr unsigned UnknownMode = 3;

// SUBSYSTEM_PARAMETERS
namespace Subsystem {
namespace L = StructureLayouts::SubsystemParametersLayout;
// Offsets from the start of the subsystem reply. The port tables come in internal and external
// pairs of eight entries each, and the size constants are the steps from one entry to the next.
constexpr std::size_t InternalPortCount = L::at("bInternalPortCount");
constexpr std::size_t ExternalPortCount = L::at("bExternalPortCount");
constexpr std::size_t InternalPortInfo = L::at("internalPortInfo"); // 8 x 12
constexpr std::size_t ExternalPortInfo = L::at("externalPortInfo"); // 8 x 12
constexpr std::size_t PortInfoSize = L::PhysicalPortInfoSize;
constexpr std::size_t ShortNameInPortInfo = L::at(L::PhysicalPortInfo, "sPhysicalPort"); // 2 characters
constexpr std::size_t AdditionalInternalPortInfo = L::at("additionalInternalPortInfo"); // 8 x 32
constexpr std::size_t AdditionalExternalPortInfo = L::at("additionalExternalPortInfo"); // 8 x 32
constexpr std::size_t AdditionalPortInfoSize = L::AdditionalPortInfoSize;
constexpr std::size_t ManagedCableInfo = L::at("managedCableInfo"); // 8 x 40
constexpr std::size_t ManagedCableInfoSize = L::ManagedCableInfoSize;
constexpr std::size_t LongConnectorNameInternal = L::at("longConnectorNameInternal"); // 8 x 8
constexpr std::size_t LongConnectorNameExternal = L::at("longConnectorNameExternal"); // 8 x 8
constexpr std::size_t LongConnectorNameSize = L::LongConnectorNameSize;
} // namespace Subsystem

// ADDITIONAL_PHYSICAL_PORT_INFO
namespace Additional {
namespace L = StructureLayouts::SubsystemParametersLayout;
// These offsets count from the start of one entry, not of the reply; they are used on the view
// that entryOf returns.
constexpr std::size_t SasAddress = L::at(L::AdditionalPortInfo, "bSASAddress"); // 8 bytes
constexpr std::size_t ConnectionNumber = L::at(L::AdditionalPortInfo, "bConnectionNumber");
constexpr std::size_t ConnectionMode = L::at(L::AdditionalPortInfo, "bConnectionMode");
constexpr std::size_t ConnModeSupport = L::at(L::AdditionalPortInfo, "bConnModeSupport");
} // namespace Additional

// MANAGED_CABLE_INFO
namespace Cable {
namespace L = StructureLayouts::SubsystemParametersLayout;
// Also relative to one entry. The text fields have fixed widths, which the reads in
// PublishCableInfo repeat as 16 and 2.
constexpr std::size_t State = L::at(L::ManagedCableInfo, "dwCableState"); // 32 bits
constexpr std::size_t VendorPartNumber = L::at(L::ManagedCableInfo, "bVendorPartNumber"); // 16 characters
constexpr std::size_t VendorRevision = L::at(L::ManagedCableInfo, "bVendorRevision"); // 2 characters
constexpr std::size_t VendorSerialNumber = L::at(L::ManagedCableInfo, "bVendorSerialNumber"); // 16 characters
constexpr std::size_t Length = L::at(L::ManagedCableInfo, "wCableLength"); // 16 bits
constexpr uint32_t Connected = 1u << 0;
} // namespace Cable

// CONTROLLER_PARAMETERS: the pending mode of each connection.
constexpr std::size_t ConnectorMode = StructureLayouts::ControllerParametersLayout::field("bConnectorMode").offset;
// The field's size in bytes serves as the number of entries because each connection has one byte.
constexpr unsigned ConnectorModeEntries = StructureLayouts::ControllerParametersLayout::field("bConnectorMode").size;

// The cable flags published only while a cable is connected: the bit and
// the attribute whose TRUE value it gives.
struct CableFlag {
    uint32_t bit;
    const char* name;
    const char* value;
};
// Only set bits publish something, so the table holds no FALSE values. A state of 0x00010009 has
// bits 0, 3 and 16 set: connected, link faults and a firmware communication error.
constexpr CableFlag CableFlags[] = {
    {1u << 2, "ATTR_NAME_MANAGED_CABLE_NON_ZORVIK_CABLE_CONNECTED",
     "ATTR_VALUE_MANAGED_CABLE_NON_ZORVIK_CABLE_CONNECTED_TRUE"},
    {1u << 3, "ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS", "ATTR_VALUE_MANAGED_CABLE_HAS_LINK_FAULTS_TRUE"},
    {1u << 16, "ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR", "ATTR_VALUE_MANAGED_CABLE_FW_COMMUNICATION_ERROR_TRUE"},
    {1u << 17, "ATTR_NAME_MANAGED_CABLE_FW_DISABLED", "ATTR_VALUE_MANAGED_CABLE_FW_DISABLED_TRUE"},
};

void publish(Core::Device& device, const std::string& name, const Core::AttributeValue& value)
{
    Core::AttributePublisher::Publish(device, Core::Attribute(name, value), false);
}

// The entry `index` of a table at `offset` with entries of `size` bytes.
Common::WireBytes entryOf(const Common::WireBytes& bytes, std::size_t offset, std::size_t size, unsigned index)
{
    // The whole entry has to lie inside the reply; otherwise the caller gets an empty view instead
    // of one that runs past the end. With offset 100, size 32 and index 2 the entry covers bytes
    // 164 to 195.
    const std::size_t at = offset + index * size;
    if (!bytes.has(at, size))
        return Common::WireBytes(nullptr, 0);
    return Common::WireBytes(bytes.data() + at, size);
}

// Decides whether a port gets cable attributes at all; for other families even the "not connected"
// value is absent.
bool isManagedCableFamily(const std::string& family)
{
    return family == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL" ||
           family == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN";
}

// One location's ports: internal or external.
struct Location {
    // The first four members are offsets into the subsystem reply, which let one loop in discover
    // serve both locations. The suffix is used only for made-up port names.
    std::size_t countAt;
    std::size_t portInfo;
    std::size_t additionalInfo;
    std::size_t longNames;
    const char* suffix;
    const char* value;
};
// The values are matched to the members by position, so a change to the order in Location must be
// repeated in both constants.
constexpr Location Internal = {Subsystem::InternalPortCount, Subsystem::InternalPortInfo,
                               Subsystem::AdditionalInternalPortInfo, Subsystem::LongConnectorNameInternal, "I",
                               "ATTR_VALUE_PORT_LOCATION_INTERNAL"};
constexpr Location External = {Subsystem::ExternalPortCount, Subsystem::ExternalPortInfo,
                               Subsystem::AdditionalExternalPortInfo, Subsystem::LongConnectorNameExternal, "E",
                               "ATTR_VALUE_PORT_LOCATION_EXTERNAL"};

// The number of ports of a location; the tables hold no more than eight.
unsigned portCount(const Common::WireBytes& subsystem, const Location& location)
{
    // The count is a byte from the reply and could be as high as 255; the cap keeps the loops
    // inside the tables.
    return std::min<unsigned>(subsystem.u8(location.countAt), DiscoverPorts::MaxPortsPerLocation);
}

class DiscoverPortsFilter : public Core::Filter {
public:
    // Returns a default FilterReturn without looking at the device, so the filter adds no
    // condition of its own.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

} // namespace

Common::shared_ptr<Core::Filter> DiscoverPorts::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverPortsFilter());
}

// Codes 0 to 2 pick their own entry, and 3 or more pick the unknown one, so no code reads past the
// table.
const char* DiscoverPorts::portMode(unsigned code) { return sMode[std::min(code, UnknownMode)]; }

const char* DiscoverPorts::pendingPortMode(unsigned code) { return sPendingMode[std::min(code, UnknownMode)]; }

Core::OperationReturn DiscoverPorts::visit(Schema::ArrayController& controller) { return discover(controller); }

Core::OperationReturn DiscoverPorts::discover(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    // The identify, subsystem and parameter answers the controller read and
    // the other discoveries of this run ask for too.
    const EnumerationSenses senses(*this, &controller);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // The payload of this identify is not used below; the command acts as a gate. Its failure is
    // recorded in the result, which is returned before any port is made.
    if (!senses.execute<IdentifyControllerTrait>(identify, controller, 0, result))
        return result;
    // Both flags are attributes of the controller, so they must have been published on it before
    // this discovery runs. They are the same for all its ports and are read once.
    const bool mixed = controller.hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED");
    const bool longNames = controller.hasAttributeAndIsTrue("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");

    SenseControllerCommand<SenseSubsystemInformationTrait> subsystemSense;
    // The result is not passed to this call or the next one, so a failure of either ends the
    // discovery without ports and without changing the result.
    if (!senseOncePerRun<SenseSubsystemInformationTrait>(senses, subsystemSense, controller))
        return result;
    SenseControllerCommand<SenseControllerParametersTrait> parametersSense;
    if (!senseOncePerRun<SenseControllerParametersTrait>(senses, parametersSense, controller))
        return result;
    const Common::WireBytes subsystem(subsystemSense.payload.bytes(), subsystemSense.payload.size());
    const Common::WireBytes parameters(parametersSense.payload.bytes(), parametersSense.payload.size());

    // Needed before the loop, since it is the number of the first external port.
    const unsigned internalCount = portCount(subsystem, Internal);
    for (const Location* location : {&Internal, &External}) {
        const unsigned count = portCount(subsystem, *location);
        // External ports are numbered after the internal ones taken.
        const unsigned first = location == &External ? internalCount : 0;
        for (unsigned k = 0; k < count; ++k) {
            // With 2 internal and 3 external ports the numbers are 0, 1 and then 2, 3, 4, while k
            // starts again at 0 to index the external tables. Two locations of at most eight give
            // 15 as the highest number, which fits the byte.
            const unsigned char number = static_cast<unsigned char>(first + k);
            Common::shared_ptr<Core::Device> port(new Schema::Port(controller.handle(), number));
            publish(*port, "ATTR_NAME_PORT_ID", std::to_string(number));
            // The name is sought in three steps, each tried only if the one before left it empty:
            // long name, two-character short name, made-up name. Trimming makes a blank field
            // count as empty.
            std::string name;
            if (longNames)
                name = Common::Trim(textAt(subsystem, location->longNames + k * Subsystem::LongConnectorNameSize,
                                           Subsystem::LongConnectorNameSize));
            if (name.empty())
                name = Common::Trim(textAt(
                    subsystem, location->portInfo + k * Subsystem::PortInfoSize + Subsystem::ShortNameInPortInfo, 2));
            // Built from the position within the location, not from the port number: the first
            // internal port becomes "1I" and the second external one "2E".
            if (name.empty())
                name = std::to_string(k + 1) + location->suffix;
            publish(*port, "ATTR_NAME_PORT_NAME", name);
            publish(*port, "ATTR_NAME_PORT_LOCATION", location->value);
            // The table entry is chosen by k, the position within the location, while the number
            // passed along runs over both locations.
            PublishPortInfo(*port,
                            entryOf(subsystem, location->additionalInfo, Subsystem::AdditionalPortInfoSize, k), mixed,
                            parameters, number);
            PublishCableInfo(controller, *port, subsystem, k);
            // Comes after all publishing, so the controller receives a complete port.
            controller.receive(port);
        }
    }
    return result;
}

void DiscoverPorts::PublishPortInfo(Core::Device& port, const Common::WireBytes& additionalInfo, bool mixed,
                                    const Common::WireBytes& parameters, unsigned char portNumber)
{
    // Zeroed first, so that the address is published from defined bytes even if copyOut writes
    // none.
    unsigned char address[8] = {};
    additionalInfo.copyOut(Additional::SasAddress, address, sizeof address);
    publish(port, "ATTR_NAME_SAS_ADDRESS", Conversion::arrayToString<unsigned char>(address, sizeof address, ""));
    // Without mixed mode the port's own number stands in for the connection number, and no mode
    // attributes are published.
    if (!mixed) {
        publish(port, "ATTR_NAME_PORT_CONNECTION_NUMBER", Core::AttributeValue(portNumber));
        return;
    }
    // The connection number from the entry, not the port number, selects the pending mode. For
    // connection 5 with mode byte 1, and a byte of 2 at ConnectorMode + 5, the port shows HBA as
    // its mode, MIXED as pending, and a change.
    const unsigned char connection = additionalInfo.u8(Additional::ConnectionNumber);
    const unsigned current = std::min<unsigned>(additionalInfo.u8(Additional::ConnectionMode), UnknownMode);
    // The parameters hold the pending modes of 16 connections; a higher
    // connection number has none.
    const unsigned pending = connection < ConnectorModeEntries
                                 ? std::min<unsigned>(parameters.u8(ConnectorMode + connection), UnknownMode)
                                 : UnknownMode;
    publish(port, "ATTR_NAME_PORT_CONNECTION_NUMBER", Core::AttributeValue(connection));
    publish(port, "ATTR_NAME_PORT_MODE", sMode[current]);
    publish(port, "ATTR_NAME_PENDING_PORT_MODE", sPendingMode[pending]);
    publish(port, "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", std::to_string(additionalInfo.u8(Additional::ConnModeSupport)));
    // Compares the clamped values, so two different codes above 2, such as 4 and 9, both count as
    // unknown and as unchanged.
    publish(port, "ATTR_NAME_PORT_MODE_CHANGED",
            current != pending ? "ATTR_VALUE_PORT_MODE_CHANGED_TRUE" : "ATTR_VALUE_PORT_MODE_CHANGED_FALSE");
}

void DiscoverPorts::PublishCableInfo(const Core::Device& controller, Core::Device& port, const Common::WireBytes& subsystem,
                                     unsigned cableIndex)
{
    // The family is read from the controller, not from the port, which is why the controller is
    // passed in.
    if (!isManagedCableFamily(controller.getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY")))
        return;
    const Common::WireBytes cable =
        entryOf(subsystem, Subsystem::ManagedCableInfo, Subsystem::ManagedCableInfoSize, cableIndex);
    const uint32_t state = cable.le32(Cable::State);
    // Without a cable the other fields describe nothing, so only the FALSE value is published and
    // the flags, length and texts are skipped.
    if ((state & Cable::Connected) == 0) {
        publish(port, "ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE");
        return;
    }
    publish(port, "ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE");
    for (const CableFlag& flag : CableFlags)
        if ((state & flag.bit) != 0)
            publish(port, flag.name, flag.value);
    // The length is published as the plain 16-bit number from the reply, with no unit or
    // conversion.
    publish(port, "ATTR_NAME_MANAGED_CABLE_LENGTH", std::to_string(cable.le16(Cable::Length)));
    // The vendor texts are fixed-width fields; trimming removes the padding around shorter values.
    publish(port, "ATTR_NAME_MANAGED_CABLE_SERIALNO", Common::Trim(textAt(cable, Cable::VendorSerialNumber, 16)));
    publish(port, "ATTR_NAME_MANAGED_CABLE_REVISION", Common::Trim(textAt(cable, Cable::VendorRevision, 2)));
    publish(port, "ATTR_NAME_MANAGED_CABLE_PARTNO", Common::Trim(textAt(cable, Cable::VendorPartNumber, 16)));
}

} // namespace Operations
