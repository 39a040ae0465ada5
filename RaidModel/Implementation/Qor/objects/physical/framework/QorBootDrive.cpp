// Making a framework-family drive the controller's primary or secondary
// boot volume, or taking it out of its slot, through the boot-volume
// operation of the controller's framework device. The slot the drive holds
// (as found when the tree was built) is emptied first; an emptying that
// fails ends the call, so the drive never holds both slots, and a setting
// that fails after the emptying puts the old slot back, so a failure never
// leaves the controller without the boot volume it had. Types other than
// primary, secondary and none are refused before anything is sent.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace {

constexpr const char* BootVolumeOperation = "OPERATION_WRITE_SET_BOOT_VOLUME";
constexpr const char* NoVolume = "00000000000000000000000000000000";

bool holdsSlot(EnumBootVolumeType type) { return type == BOOT_PRIMARY || type == BOOT_SECONDARY; }

// One request naming `volume` for the slot of `type` (1 or 2).
void request(const Common::shared_ptr<Core::Device>& controller, const QorFrameworkWrite::OperationPtr& operation,
             const std::string& volume, EnumBootVolumeType type, Ret& ret)
{
    operation->ClearArgumentList();
    QorFrameworkWrite::set(*operation, "ATTR_NAME_UNIQUE_ID", volume);
    QorFrameworkWrite::set(*operation, "ATTR_NAME_BOOT_VOLUME_PRECEDENCE",
                           type == BOOT_PRIMARY ? "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY"
                                                : "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY");
    QorFrameworkWrite::perform(controller, operation, ret);
}

} // namespace

Ret QorHardDrive::setBootable(EnumBootVolumeType type)
{
    Ret ret(0);
    if (!isBrisnelController(m_pQorAdapter)) {
        ret.ReturnCode = -1;
        return ret;
    }
    if (!holdsSlot(type) && type != BOOT_NONE) {
        ret.ReturnCode = -2;
        ret.SignedReturnValue = static_cast<int32_t>(type);
        return ret;
    }
    const Common::shared_ptr<Core::Device> controller = m_pQorAdapter->getFrameworkDevice();
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(controller, BootVolumeOperation, ret);
    if (!operation)
        return ret;
    if (!QorOperationChecks::statusIsOk(m_pDevice)) {
        ret.ReturnCode = -5;
        ret.APIReturnCode = 0;
        return ret;
    }
    const EnumBootVolumeType held = bootType;
    if (holdsSlot(held)) {
        request(controller, operation, NoVolume, held, ret);
        if (ret.ReturnCode != 0 || type == BOOT_NONE)
            return ret;
    } else if (type == BOOT_NONE) {
        return ret;
    }
    const std::string volume = m_pDevice->getValueFor("ATTR_NAME_DRIVE_UNIQUE_ID");
    request(controller, operation, volume, type, ret);
    if (ret.ReturnCode != 0 && holdsSlot(held)) {
        Ret restored(0);
        request(controller, operation, volume, held, restored);
        if (restored.ReturnCode != 0)
            QorTracePrintf("QorHardDrive::setBootable(): the drive's earlier boot slot was not restored, code %d",
                           restored.APIReturnCode);
    }
    return ret;
}
