#include "RaidModel/Implementation/Qor/objects/physical/framework/QorDriveBlink.h"

#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"

#include <string>

bool blinkHardDrive(QorHardDrive& drive, bool start, unsigned int seconds, Ret& ret)
{
    const Common::shared_ptr<Core::Device>& device = drive.getDevicePtr();
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(device, "OPERATION_WRITE_DEVICE_BLINK", ret);
    if (!operation)
        return true;
    if (start && seconds == 0) {
        ret.ReturnCode = -2;
        ret.SignedReturnValue = 0;
        return false;
    }
    const std::string interval = std::to_string(seconds);
    // The blink reads the first interval it holds: a stop reads the stop
    // value before the seconds.
    QorFrameworkWrite::set(*operation, "ATTR_NAME_BLINK_INTERVAL", start ? interval : "ATTR_VALUE_DURATION_STOP");
    QorFrameworkWrite::set(*operation, "ATTR_NAME_BLINK_INTERVAL", interval);
    QorFrameworkWrite::set(*operation, "ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE");
    QorFrameworkWrite::perform(device, operation, ret);
    return true;
}
