// Making a framework-family logical drive the controller's primary or
// secondary boot volume, or taking its mark away, through the boot-volume
// operation of the controller's framework device. The drive's current
// mark (as found when the tree was built) is removed first; a failed
// removal ends the call, and a new mark that fails puts the old one back,
// so the drive never holds both marks nor loses its mark to a failure.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "core/devicemodel/Device.h"

namespace {

constexpr const char* BootVolumeOperation = "OPERATION_WRITE_SET_BOOT_VOLUME";
constexpr const char* NoVolume = "00000000000000000000000000000000";

const char* precedenceOf(EnumBootVolumeType type)
{
    return type == BOOT_PRIMARY ? "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY"
                                : "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY";
}

// One perform of the boot-volume operation naming `volume` for `type`.
void markBootVolume(const Common::shared_ptr<Core::Device>& controller, const QorFrameworkWrite::OperationPtr& operation,
                    const std::string& volume, EnumBootVolumeType type, Ret& ret)
{
    operation->ClearArgumentList();
    QorFrameworkWrite::set(*operation, "ATTR_NAME_UNIQUE_ID", volume);
    QorFrameworkWrite::set(*operation, "ATTR_NAME_BOOT_VOLUME_PRECEDENCE", precedenceOf(type));
    QorFrameworkWrite::perform(controller, operation, ret);
}

} // namespace

Ret QorBasicLogicalDrive::setBootable(bool, EnumBootVolumeType type)
{
    Ret ret(0);
    if (!isBrisnelController(controller)) {
        ret.ReturnCode = -1;
        return ret;
    }
    if (type != BOOT_PRIMARY && type != BOOT_SECONDARY && type != BOOT_NONE) {
        ret.ReturnCode = -2;
        ret.SignedReturnValue = 0;
        return ret;
    }
    const Common::shared_ptr<Core::Device> controllerDevice = controller->getFrameworkDevice();
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(controllerDevice, BootVolumeOperation, ret);
    if (!operation)
        return ret;
    if (!QorOperationChecks::statusIsOk(frameworkDevice)) {
        ret.ReturnCode = -5;
        ret.APIReturnCode = 0;
        return ret;
    }
    const bool marked = bootType == BOOT_PRIMARY || bootType == BOOT_SECONDARY;
    if (marked) {
        markBootVolume(controllerDevice, operation, NoVolume, bootType, ret);
        if (ret.ReturnCode != 0)
            return ret;
    }
    if (type == BOOT_NONE)
        return ret;
    const std::string volume = frameworkDevice->getValueFor("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER");
    markBootVolume(controllerDevice, operation, volume, type, ret);
    if (ret.ReturnCode != 0 && marked) {
        Ret restored(0);
        markBootVolume(controllerDevice, operation, volume, bootType, restored);
        if (restored.ReturnCode != 0)
            QorTracePrintf("QorBasicLogicalDrive::setBootable(): the earlier boot mark was not restored, code %d",
                           restored.APIReturnCode);
    }
    return ret;
}
