#include "operations/discovery/senses/KeptDriveIdentify.h"

#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

Core::OperationReturn identifyPhysicalDrive(const EnumerationSenses& senses, BMICDevice& transport,
                                            unsigned short number,
                                            Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& response)
{
    // A kept answer is copied once, straight into the response.
    if (senses.recallInto(EnumerationSenses::keyOf<IdentifyPhysicalDriveTrait>(number), response))
        return Core::OperationReturn();
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(number);
    Core::OperationReturn result;
    senses.send<IdentifyPhysicalDriveTrait>(identify, transport, number, result);
    EnumerationSenses::copyInto(response, identify.payload.bytes(), identify.payload.size());
    return result;
}

} // namespace Operations
