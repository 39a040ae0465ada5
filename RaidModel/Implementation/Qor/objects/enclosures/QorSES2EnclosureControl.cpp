// What an SES-2 enclosure device does to its enclosure: SES control pages
// through the firmware's enclosure-management request, SCSI pass-through
// on its attachment, the audible alarm, the identification light and the
// configuration mode of the enclosure's processor.
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorSES2EnclosureDevice";
constexpr uint32_t SesRequestKind = 100;
constexpr uint32_t SendDiagnosticPage = 0x2000;
constexpr int32_t EnclosureElementType = 14;
constexpr unsigned int HighestConfigurationMode = 7;
constexpr const char* DeviceBlink = "OPERATION_WRITE_DEVICE_BLINK";
constexpr const char* SepConfigurationMode = "OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE";

bool frameworkFamily(Adapter* controller)
{
    return isBrisnelController(controller);
}

} // namespace

Ret QorSES2EnclosureDevice::sendDiagnosticPage(EnumSESPageCodes pageCode, unsigned char* page, unsigned long length)
{
    QorTracePrintf("QorSES2EnclosureDevice::sendDiagnosticPage  pageCode: %d ", static_cast<int>(pageCode));
    Ret ret(0);
    try {
        if (!supportsDiagnosticPage(pageCode))
            return Ret(-1);
        QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
        if (attachment == nullptr)
            return Ret(-12);
        FSA_ENCLOSURE_MGT request;
        std::memset(&request, 0, sizeof request);
        request.command = SesRequestKind;
        request.subcommand = SendDiagnosticPage;
        request.parameter[0] = static_cast<uint32_t>(attachment->fsaEnclosureId);
        request.parameter[1] = static_cast<uint32_t>(pageCode);
        request.dataLength = static_cast<uint32_t>(length);
        FsaEnclosureSetBuffer(&request, page);
        FsaWriteHandleGrabber grabber(getAdapter(), &ret);
        if (grabber.getHandle() == nullptr) {
            ret.ReturnCode = -6;
            return ret;
        }
        const FSA_STATUS status = FsaEnclosureMgt(grabber.getHandle(), &request);
        if (status != FSA_STS_SUCCESS) {
            ret = Ret(-5);
            ret.APIReturnCode = status;
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaEnclosureMgt()",
                           static_cast<int>(status));
        }
    } catch (...) {
        // What was set so far is the answer.
    }
    return ret;
}

Ret QorSES2EnclosureDevice::scsiPassThruCommand(SCSICommand& command)
{
    return runOnAttachment(*this, SourceFile, __LINE__, "SES2 Enclosure device had no attachment",
                           [&](QorPhysicalDeviceAttach& attachment, Ret& ret) {
                               attachment.doScsiPassThru(command, ret);
                           });
}

Ret QorSES2EnclosureDevice::setAlarmState(EnumAlarmState state)
{
    try {
        if (frameworkFamily(getAdapter()))
            return Ret(-1);
        return SES2EnclosureDevice::setAlarmState(state);
    } catch (...) {
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
        return Ret(-13);
    }
}

Ret QorSES2EnclosureDevice::identifyDevice(bool start, uint32_t seconds)
{
    if (!frameworkFamily(m_pQorAdapter)) {
        // The enclosure's own element among the direct children.
        for (RaidObject* child : getChildren()) {
            if (child == nullptr || !child->isInstanceOf("SESElement"))
                continue;
            SESElement* element = static_cast<SESElement*>(child);
            if (element->getType() == EnclosureElementType)
                return blinkElement(start, *element);
        }
        return Ret(-12);
    }
    // A copy has no framework device to name; it cannot blink.
    if (!m_pDevice)
        return Ret(-1);
    const QorFrameworkWrite::DevicePtr& controllerDevice = m_pQorAdapter->getFrameworkDevice();
    Ret ret(0);
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(controllerDevice, DeviceBlink, ret);
    if (!operation)
        return ret;
    if (start && seconds == 0) {
        ret = Ret(-2);
        ret.SignedReturnValue = 0;
        return ret;
    }
    QorFrameworkWrite::set(*operation, {
        {"ATTR_NAME_BLINK_INTERVAL", start ? std::to_string(seconds) : std::string("ATTR_VALUE_DURATION_STOP")},
        {"ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE"},
        {"ATTR_NAME_UNIQUE_ID", m_pDevice->getValueFor("ATTR_NAME_UNIQUE_ID")},
    });
    QorFrameworkWrite::perform(controllerDevice, operation, ret);
    return ret;
}

Ret QorSES2EnclosureDevice::setConfigurationMode(unsigned int mode)
{
    if (!frameworkFamily(getAdapter()))
        return Ret(-1);
    if (mode > HighestConfigurationMode)
        return QorOperationChecks::badParameter(
            SourceFile, __LINE__,
            "Possible values should between 0 - 7. The configuration mode value passed is not valid",
            static_cast<int>(mode));
    // A copy has no processor device to set the mode on.
    if (!m_pDevice)
        return Ret(-1);
    char value[64];
    std::snprintf(value, sizeof value, "%s%d", "ATTR_VALUE_CONFIGURATION_MODE_", static_cast<int>(mode));
    return QorFrameworkWrite::write(m_pDevice, SepConfigurationMode, {{"ATTR_NAME_CONFIGURATION_MODE", value}});
}

Ret QorSES2EnclosureDevice::sendDownloadMicrocodeControlPage(unsigned char, unsigned char, unsigned char,
                                                             unsigned long, unsigned long, Buffer&)
{
    return Ret(-1);
}

Ret QorSES2EnclosureDevice::getDownloadMicrocodeStatusPage(Buffer&) { return Ret(-1); }
