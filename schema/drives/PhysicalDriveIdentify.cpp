// Identify physical drive: the controller's 2560-byte description of one
// drive, asked for by the drive's number.
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Schema {

Core::OperationReturn PhysicalDrive::identifyPhysicalDrive(Common::shared_ptr<Core::Device>, BMICDevice& transport,
                                                           const unsigned short& number,
                                                           Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& response)
{
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(number);
    Core::OperationReturn result;
    DeviceCommandReturn::executeCommand(identify, transport, result);
    response = identify.payload;
    return result;
}

} // namespace Schema
