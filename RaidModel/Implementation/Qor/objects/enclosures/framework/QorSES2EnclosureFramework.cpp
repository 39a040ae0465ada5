// A SES-2 enclosure device built from a framework enclosure device: one
// expander record per SAS expander below it, the enclosure's identity, its
// SEP devices, the pages read through its attachment record and its links
// to the controller's SAS connectors by port name.
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

char emptyText[] = "";
constexpr unsigned long EnclosureChannel = 2;
constexpr uint32_t UnsetNumber = 2147483647u;

// At most `width` characters of `text` into a field of width + 1 bytes.
template <size_t N>
void copyField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

Core::DeviceList devicesOfType(Common::shared_ptr<Core::Device> start, const char* type)
{
    Core::DeviceList found;
    if (!start)
        return found;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", type));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

std::string attributeOf(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    std::string value;
    GetValueForAttribute(device, name, value);
    return value;
}

} // namespace

QorSES2EnclosureDevice::QorSES2EnclosureDevice(QorAdapter* controller, Channel* channel, unsigned long deviceID,
                                               Common::shared_ptr<Core::Device> enclosure)
    : SES2EnclosureDevice(controller, channel, deviceID, emptyText, emptyText, emptyText, emptyText, PD_STATE_READY,
                          emptyText),
      m_fsaEnclosureId(deviceID), m_pQorAdapter(controller)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSES2EnclosureDevice::QorSES2EnclosureDevice(QorAdapter *, ...)");
    try {
        setNotListed(false);
        addFrameworkExpanders(enclosure);
        address.setChannelID(EnclosureChannel);
        address.setDeviceID(deviceID);
        setFruNumber("0");
        takeEnclosureAttributes(enclosure);
        for (const Common::shared_ptr<Core::Device>& sep : devicesOfType(enclosure, "ATTR_VALUE_TYPE_SEP"))
            m_sepDevices.push_back(sep);
        if (!m_sepDevices.empty())
            m_pDevice = m_sepDevices.front();
        if (m_sepDevices.empty() && getExpanderListInfo().empty()) {
            setNotListed(true);
            return;
        }
        FSA_STORAGE_DEVICE_INFO empty{};
        if (channel != nullptr)
            new QorPhysicalDeviceAttach(channel, this, &empty, nullptr);
        build();
        linkConnectors();
        if (channel != nullptr)
            channel->addChild(this);
    } catch (...) {
        releaseMembers();
        throw;
    }
}

void QorSES2EnclosureDevice::addFrameworkExpanders(Common::shared_ptr<Core::Device> enclosure)
{
    const Core::DeviceList expanders = devicesOfType(enclosure, "ATTR_VALUE_TYPE_EXPANDER");
    m_pDevice = enclosure;
    uint32_t position = 0;
    std::string value;
    for (const Common::shared_ptr<Core::Device>& expander : expanders) {
        std::unique_ptr<_Expander_Info> record(new _Expander_Info);
        record->expanderNumber = position++;
        record->device = expander;
        // Unset until a connector and a box say otherwise.
        record->connectorNumber = UnsetNumber;
        record->deviceNumber = UnsetNumber;
        setFirmwareLevel("NA");
        if (GetValueForAttribute(expander, "ATTR_NAME_VENDOR_ID", value)) {
            copyField(record->vendorIdentification, value);
            setVendor(value.c_str());
        }
        if (GetValueForAttribute(expander, "ATTR_NAME_FIRMWARE_REVISION", value)) {
            copyField(record->productRevisionLevel, value);
            setFirmwareLevel(value.c_str());
        }
        if (GetValueForAttribute(expander, "ATTR_NAME_WWID", value)) {
            std::memset(record->sasAddress, 0, sizeof record->sasAddress);
            std::memcpy(record->sasAddress, value.data(),
                        value.size() < sizeof record->sasAddress - 1 ? value.size() : sizeof record->sasAddress - 1);
            copyWwn(value);
        }
        if (GetValueForAttribute(enclosure, "ATTR_NAME_BOX", value))
            record->deviceNumber = static_cast<uint32_t>(getDeviceID());
        const std::string port = attributeOf(expander, "ATTR_NAME_PORT");
        for (unsigned long i = 0; SASConnector* connector = m_pQorAdapter != nullptr ? m_pQorAdapter->getSASConnector(i)
                                                                                      : nullptr;
             ++i) {
            if (port == attributeOf(connector->getDevice(), "ATTR_NAME_PORT_NAME"))
                record->connectorNumber = connector->getConnectorID();
        }
        record->channelNumber = EnclosureChannel;
        addExpander(record.release());
    }
}

void QorSES2EnclosureDevice::takeEnclosureAttributes(Common::shared_ptr<Core::Device> enclosure)
{
    std::string value;
    if (GetValueForAttribute(enclosure, "ATTR_NAME_BOX", value))
        setEnclosureID(static_cast<unsigned int>(static_cast<float>(std::strtod(value.c_str(), nullptr))));
    if (GetValueForAttribute(enclosure, "ATTR_NAME_SERIAL_NUMBER", value))
        setSerialNumber(value.empty() ? "0" : value.c_str());
    if (GetValueForAttribute(enclosure, "ATTR_NAME_VENDOR_ID", value))
        setVendor(value.c_str());
    if (GetValueForAttribute(enclosure, "ATTR_NAME_WWID", value))
        copyWwn(value);
    if (GetValueForAttribute(enclosure, "ATTR_NAME_MARKETING_NAME", value))
        setModel(value.c_str());
    if (GetValueForAttribute(enclosure, "ATTR_NAME_FIRMWARE_REVISION", value))
        setFirmwareLevel(value.c_str());
    if (GetValueForAttribute(enclosure, "ATTR_NAME_PORT", value))
        setConnectorName(value);
}

void QorSES2EnclosureDevice::linkConnectors()
{
    if (m_pQorAdapter == nullptr)
        return;
    const std::string port = attributeOf(m_pDevice, "ATTR_NAME_PORT");
    for (unsigned long i = 0; SASConnector* connector = m_pQorAdapter->getSASConnector(i); ++i) {
        if (port != attributeOf(connector->getDevice(), "ATTR_NAME_PORT_NAME"))
            continue;
        setConnectorIDVec(static_cast<int>(connector->getConnectorID()));
        addSASConnector(connector);
        connector->addEnclosureVector(this);
        setConnectorID(connector->getConnectorID());
    }
}

void QorSES2EnclosureDevice::copyWwn(const std::string& text)
{
    std::memset(wwn, 0, sizeof wwn);
    std::memcpy(wwn, text.data(), text.size() < sizeof wwn - 1 ? text.size() : sizeof wwn - 1);
}
