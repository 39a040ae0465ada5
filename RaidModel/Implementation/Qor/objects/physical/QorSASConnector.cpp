#include "RaidModel/Implementation/Qor/objects/physical/QorSASConnector.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASLaneInfo.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t NameBytes = 8;
// The texts hold 31 characters and their terminator.
constexpr size_t TextLimit = 31;

// The connector's name: printable bytes as they are, other nonzero bytes as
// "?", up to the first zero byte or the eighth byte, trailing blanks dropped.
std::string connectorNameText(const FsaByteReader& in)
{
    std::string name;
    for (size_t k = 0; k < NameBytes; ++k) {
        const uint8_t byte = in.u8(4 + k);
        if (byte == 0)
            break;
        name.push_back(byte >= 0x20 && byte <= 0x7F ? static_cast<char>(byte) : '?');
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string cut(const std::string& text) { return text.substr(0, TextLimit); }

struct PendingMode {
    const char* value;
    EnumConnFunctionalMode mode;
    bool hbaCapable;
    bool raidCapable;
};

constexpr PendingMode PendingModes[] = {
    {"ATTR_VALUE_PENDING_PORT_MODE_BRISNEL", CONN_MODE_RAID_HIDE_RAW, false, true},
    {"ATTR_VALUE_PENDING_PORT_MODE_HBA", CONN_MODE_HBA, true, false},
    {"ATTR_VALUE_PENDING_PORT_MODE_MIXED", CONN_MODE_MIXED, true, false},
    {"ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN", static_cast<EnumConnFunctionalMode>(4), false, false},
};

struct PortMode {
    const char* value;
    EnumConnFunctionalMode mode;
};

constexpr PortMode PortModes[] = {
    {"ATTR_VALUE_PORT_MODE_BRISNEL", CONN_MODE_RAID_HIDE_RAW},
    {"ATTR_VALUE_PORT_MODE_HBA", CONN_MODE_HBA},
    {"ATTR_VALUE_PORT_MODE_MIXED", CONN_MODE_MIXED},
    {"ATTR_VALUE_PORT_MODE_UNKNOWN", static_cast<EnumConnFunctionalMode>(4)},
};

} // namespace

QorSASConnector::QorSASConnector(const FSA_CONNECTOR_INFO_STRUCT* connector,
                                 const CONNECTOR_OSTQUIN_INFO_STRUCT* values)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSASConnector::QorSASConnector(const FSA_CONNECTOR_INFO_STRUCT *pConnInfoIN, const "
                          "CONNECTOR_OSTQUIN_INFO_STRUCT* pConnOstquinInfoIN)");
    if (connector == nullptr)
        return;
    const FsaByteReader in(connector->bytes, sizeof connector->bytes);
    connectorID = in.u8(0);
    connectorType = in.u8(1);
    setConnectorName(connectorNameText(in).c_str());
    if (values == nullptr)
        return;
    constexpr uint32_t FirstLanes = 0xF;
    bHBACapable = (values->hbaCapable & FirstLanes) != 0;
    bRAIDCapable = (values->raidCapable & FirstLanes) != 0;
    bTransitMode = (values->changingMode & FirstLanes) != 0;
    functionalMode = static_cast<EnumConnFunctionalMode>((values->notHbaMode & FirstLanes) == 0 ? 1 : 0);
}

QorSASConnector::QorSASConnector(Common::shared_ptr<Core::Device> frameworkDevice)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSASConnector::QorSASConnector(Core::DevicePtr pDevice)");
    device = frameworkDevice;
    if (frameworkDevice.get() == nullptr)
        return;
    const Core::Device& port = *frameworkDevice;
    connectorID = static_cast<uint32_t>(
        static_cast<int>(std::strtod(port.getValueFor("ATTR_NAME_PORT_CONNECTION_NUMBER").c_str(), nullptr)));

    std::string value;
    if (GetValueForAttribute(frameworkDevice, "ATTR_NAME_PORT_MODE", value))
        for (const PortMode& row : PortModes)
            if (value == row.value)
                functionalMode = row.mode;
    if (GetValueForAttribute(frameworkDevice, "ATTR_NAME_PENDING_PORT_MODE", value))
        for (const PendingMode& row : PendingModes)
            if (value == row.value) {
                pendingFunctionalMode = row.mode;
                bHBACapable = row.hbaCapable;
                bRAIDCapable = row.raidCapable;
            }
    if (functionalMode != pendingFunctionalMode)
        bTransitMode = true;

    setConnectorName(cut(port.getValueFor("ATTR_NAME_PORT_NAME")).c_str());
    setSASaddress(cut(port.getValueFor("ATTR_NAME_SAS_ADDRESS")).c_str());
    if (GetValueForAttribute(frameworkDevice, "ATTR_NAME_PORT_LOCATION", value)) {
        std::string readableName, readableValue;
        TranslateAttributesPair("ATTR_NAME_PORT_LOCATION", value, readableName, readableValue);
        connectorLocation = readableValue;
    }
    if (port.hasAttributeAndIs("ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_FALSE"))
        bConnectorModeChanged = false;
    else if (port.hasAttributeAndIs("ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"))
        bConnectorModeChanged = true;
}

QorSASConnector::~QorSASConnector()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorSASConnector::~QorSASConnector()");
}

bool QorSASConnector::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorSASConnector") || SASConnector::isInstanceOf(name);
}

const char* QorSASConnector::typeName() const { return "QorSASConnector"; }

const char* QorSASConnector::serializedName() const { return "SASConnector"; }

void QorSASConnector::writeTo(Writer* writer) const { SASConnector::writeTo(writer); }

void QorSASConnector::writeToXML(Writer* writer) const { SASConnector::writeToXML(writer); }

void QorSASConnector::updateQorSASLaneInfoVector(QorSASLaneInfo* lane) { addLane(lane); }
