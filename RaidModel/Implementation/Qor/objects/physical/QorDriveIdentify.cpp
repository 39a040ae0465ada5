// A hard drive's locate indication. A framework-family drive performs the
// blink operation on its framework device; a firmware-API drive hands the
// request to its attachment, which picks the firmware's blink, the SES
// enclosure or the SAF-TE enclosure.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* Interval = "ATTR_NAME_BLINK_INTERVAL";

// Turning off lists the stop value before the duration, and the operation
// reads the first interval it is given; turning on gives the duration once
// (an argument equal to one already set replaces it).
Ret blinkFrameworkDrive(const QorHardDrive& drive, bool on, uint32_t seconds)
{
    const Common::shared_ptr<Core::Device>& device = drive.getDevicePtr();
    if (!device)
        return Ret(-1);
    // The controller's device stays held while the drive's is worked on.
    const Common::shared_ptr<Core::Device> controller = drive.getQorAdapter()->getFrameworkDevice();
    Ret ret(0);
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(device, "OPERATION_WRITE_DEVICE_BLINK", ret);
    if (!operation)
        return ret;
    if (on && seconds == 0)
        return Ret(-2);
    const std::string duration = std::to_string(seconds);
    QorFrameworkWrite::set(*operation, Interval, on ? duration : std::string("ATTR_VALUE_DURATION_STOP"));
    QorFrameworkWrite::set(*operation, Interval, duration);
    QorFrameworkWrite::set(*operation, "ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE");
    QorFrameworkWrite::perform(device, operation, ret);
    return ret;
}

} // namespace

Ret QorHardDrive::identifyDevice(bool on, uint32_t seconds)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::identifyDevice(bool)");
    if (isBrisnelController(m_pQorAdapter))
        return blinkFrameworkDrive(*this, on, seconds);
    Ret ret(0);
    try {
        QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
        if (attachment == nullptr) {
            ret.ReturnCode = -2;
            QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "pAttach==NULL", 0);
            return ret;
        }
        attachment->identifyDevice(on, ret);
    } catch (...) {
        fsaCallCaughtException(SourceFile, __LINE__, ret);
    }
    return ret;
}
