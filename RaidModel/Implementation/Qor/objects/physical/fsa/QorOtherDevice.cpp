#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorOtherDevice.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorOtherDevice";
char emptyText[] = "";

} // namespace

QorOtherDevice::QorOtherDevice(QorAdapter* controller, Channel* channel, unsigned long deviceID,
                               EnumPhysicalDeviceType type)
    : OtherDevice(controller, channel, deviceID, type, emptyText, emptyText, emptyText, emptyText, emptyText)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorOtherDevice::QorOtherDevice(QorAdapter *, ...)");
}

QorOtherDevice::~QorOtherDevice()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorOtherDevice::~QorOtherDevice()");
}

bool QorOtherDevice::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorOtherDevice"))
        return true;
    return OtherDevice::isInstanceOf(name);
}

const char* QorOtherDevice::typeName() const { return "QorOtherDevice"; }

void QorOtherDevice::writeTo(Writer* writer) const
{
    OtherDevice::writeTo(writer);
    writeScsiAddressFields(writer, scsiID, scsiLUN, scsiDeviceType);
}

Ret QorOtherDevice::scsiPassThruCommand(SCSICommand& command)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorOtherDevice::scsiPassThruCommand()");
    return runOnAttachment(*this, SourceFile, __LINE__, "OtherDevice object had no attachment",
                           [&](QorPhysicalDeviceAttach& attachment, Ret& ret) {
                               attachment.doScsiPassThru(command, ret);
                           });
}

Ret QorOtherDevice::identifyDevice(bool blink)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorOtherDevice::identifyDevice(bool)");
    Adapter* controller = getAdapter();
    if (isBrisnelController(controller))
        return Ret(-1);
    return runOnAttachment(*this, SourceFile, __LINE__, "OtherDevice object had no attachment",
                           [&](QorPhysicalDeviceAttach& attachment, Ret& ret) {
                               attachment.identifyDevice(blink, ret);
                           });
}
