#include "RaidModel/Implementation/Qor/objects/physical/QorTapeDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "core/attributes/AttributeSource.h"
#include "core/devicemodel/Device.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorTapeDrive";
constexpr size_t VendorWidth = 8;

unsigned long decimalValue(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    return value > 0 ? static_cast<unsigned long>(value) : 0;
}

} // namespace

QorTapeDrive::QorTapeDrive(QorAdapter* controller, Channel* channel, unsigned long deviceID)
    : TapeDrive(controller, channel, deviceID, "", "", "", "", "")
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorTapeDrive::QorTapeDrive(QorAdapter *, Channel *, unsigned long)");
}

QorTapeDrive::QorTapeDrive(QorAdapter* controller, Channel* channel, Common::shared_ptr<Core::Device> device,
                           unsigned long deviceID)
    : TapeDrive(controller, channel, deviceID, nullptr, "", "", "", ""), m_pQorAdapter(controller),
      m_pDevice(device)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorTapeDrive::QorTapeDrive(QorAdapter *, Channel *, shared_ptr<Device>, unsigned long)");
    // Without a channel an attachment would belong to nobody.
    FSA_STORAGE_DEVICE_INFO empty{};
    if (getChannel() != nullptr)
        new QorPhysicalDeviceAttach(getChannel(), this, &empty, nullptr);

    std::string value;
    if (GetValueForAttribute(device, "ATTR_NAME_DEVICE_NUMBER", value))
        address.setDeviceID(decimalValue(value));
    if (GetValueForAttribute(device, "ATTR_NAME_BOX", value))
        setEnclosureID(decimalValue(value));
    if (GetValueForAttribute(device, "ATTR_NAME_BAY", value))
        setSlotID(value == "ATTR_VALUE_BAY_UNKNOWN" ? 255 : decimalValue(value));
    if (GetValueForAttribute(device, "ATTR_NAME_VENDOR_ID", value)) {
        // The first eight characters name the vendor, the rest the model; a
        // shorter text is all vendor.
        setVendor(value.substr(0, VendorWidth).c_str());
        setModel(value.size() > VendorWidth ? value.substr(VendorWidth).c_str() : "");
    }
    if (GetValueForAttribute(device, "ATTR_NAME_SERIAL_NUMBER", value))
        setSerialNumber(value.c_str());
    std::string status;
    GetValueForAttribute(device, "ATTR_NAME_STATUS", status);
    if (status != "ATTR_VALUE_STATUS_OK")
        setStateProperty(static_cast<EnumPhysicalDeviceState>(FrameworkStatusNotOk));
    std::string name;
    std::string shown;
    TranslateAttributesPair("ATTR_NAME_STATUS", status, name, shown);
    setStatusText(shown);
    if (GetValueForAttribute(device, "ATTR_NAME_UNIQUE_ID", value))
        m_uniqueId = value;
    if (GetValueForAttribute(device, "ATTR_NAME_PRODUCT_ID", value))
        setProductId(value);
    if (device && device->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"))
        setEraseInProgress(true);
    if (GetValueForAttribute(device, "ATTR_NAME_REVISION_LEVEL", value))
        setFirmwareLevel(value.c_str());
    if (GetValueForAttribute(device, "ATTR_NAME_PORT", value))
        setPort(value);
}

QorTapeDrive::QorTapeDrive(const QorTapeDrive& other)
    : TapeDrive(other), QorAttachedDevice(), scsiID(other.scsiID), scsiLUN(other.scsiLUN),
      scsiDeviceType(other.scsiDeviceType)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorTapeDrive::QorTapeDrive(const QorTapeDrive &)");
    setEnclosureID(static_cast<unsigned long>(other.getEnclosureID()));
    setSlotID(static_cast<unsigned long>(other.getSlotID()));
}

QorTapeDrive::~QorTapeDrive()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorTapeDrive::~QorTapeDrive");
    m_uniqueId.clear();
    m_pDevice = Common::shared_ptr<Core::Device>();
}

bool QorTapeDrive::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorTapeDrive"))
        return true;
    return TapeDrive::isInstanceOf(name);
}

const char* QorTapeDrive::typeName() const { return "QorTapeDrive"; }

void QorTapeDrive::writeTo(Writer* writer) const
{
    TapeDrive::writeTo(writer);
    writeScsiAddressFields(writer, scsiID, scsiLUN, scsiDeviceType);
}

Ret QorTapeDrive::scsiPassThruCommand(SCSICommand& command)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorTapeDrive::scsiPassThruCommand()");
    return runOnAttachment(*this, SourceFile, __LINE__, "TapeDrive object had no attachment",
                           [&](QorPhysicalDeviceAttach& attachment, Ret& ret) {
                               attachment.doScsiPassThru(command, ret);
                           });
}

Ret QorTapeDrive::identifyDevice(bool blink)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorTapeDrive::identifyDevice(bool)");
    return runOnAttachment(*this, SourceFile, __LINE__, "TapeDrive object had no attachment",
                           [&](QorPhysicalDeviceAttach& attachment, Ret& ret) {
                               attachment.identifyDevice(blink, ret);
                           });
}
