#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorCDROMDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorCDROMDrive";
char emptyText[] = "";

bool onFrameworkController(const PhysicalDevice& drive)
{
    Adapter* controller = drive.getAdapter();
    return isBrisnelController(controller);
}

} // namespace

QorCDROMDrive::QorCDROMDrive(QorAdapter* controller, Channel* channel, unsigned long deviceID)
    : CDROMDrive(controller, channel, deviceID, emptyText, emptyText, emptyText, emptyText, emptyText)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorCDROMDrive::QorCDROMDrive(QorAdapter *, ...)");
}

QorCDROMDrive::~QorCDROMDrive()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorCDROMDrive::~QorCDROMDrive()");
}

bool QorCDROMDrive::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorCDROMDrive"))
        return true;
    return CDROMDrive::isInstanceOf(name);
}

const char* QorCDROMDrive::typeName() const { return "QorCDROMDrive"; }

void QorCDROMDrive::writeTo(Writer* writer) const
{
    CDROMDrive::writeTo(writer);
    writeScsiAddressFields(writer, scsiID, scsiLUN, scsiDeviceType);
}

Ret QorCDROMDrive::scsiPassThruCommand(SCSICommand& command)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorCDROMDrive::scsiPassThruCommand()");
    if (onFrameworkController(*this))
        return Ret(-1);
    return runOnAttachment(*this, SourceFile, __LINE__, "pAttach==NULL",
                           [&](QorPhysicalDeviceAttach& attachment, Ret& ret) {
                               attachment.doScsiPassThru(command, ret);
                           });
}

Ret QorCDROMDrive::identifyDevice(bool on)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorCDROMDrive::identifyDevice(bool)");
    if (onFrameworkController(*this))
        return Ret(-1);
    return runOnAttachment(*this, SourceFile, __LINE__, "pAttach==NULL",
                           [&](QorPhysicalDeviceAttach& attachment, Ret& ret) {
                               attachment.identifyDevice(on, ret);
                           });
}
