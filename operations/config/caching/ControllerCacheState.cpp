// Switching the controller cache on or off for some logical drives: the
// cache configuration status is sensed, its cache-disabled map rebuilt
// from the drives' published accelerator settings with the listed drives
// changed, and written back.
#include "operations/config/caching/WriteManageArrayAccelerator.h"
#include "operations/config/caching/WriteManageLogicalDriveAcceleration.h"

#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

Core::OperationReturn WriteManageLogicalDriveAcceleration::UpdateControllerCacheState(
    Common::shared_ptr<Core::Device> controller, bool enable, const Common::list<unsigned short>& logicalDrives)
{
    Core::OperationReturn result;
    auto* transport = dynamic_cast<BMICDevice*>(controller.get());
    if (transport == nullptr)
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!WholeRecord::sense(sense, *transport, result))
        return result;
    std::vector<unsigned char> copy(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    Common::WireBytes status(copy.data(), copy.size());

    const unsigned short units = transport->maxLogicalUnits();
    LogicalDriveMap enabled = LogicalDriveDriveMapTemplate2::emptyFor(units);
    WriteManageArrayAccelerator::CreateCachingEnabledList(controller, enabled, true);
    for (unsigned short number : logicalDrives) {
        if (number >= enabled.size())
            continue;
        if (enable)
            enabled.set(number);
        else
            enabled.reset(number);
    }
    if (!WriteManageArrayAccelerator::WriteCachingEnabledList(status, units, enabled))
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(copy.data(), copy.size());
    DeviceCommandReturn::executeCommand(set, *transport, result);
    return result;
}

} // namespace Operations
