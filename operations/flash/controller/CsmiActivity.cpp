#include "operations/flash/controller/CsmiActivity.h"

#include "transport/commands/NVMECommand.h"

namespace Operations {

bool sendCsmiActivity(CSMIDevice& device, bool pause)
{
    CSMIPauseResumeActivity request(pause);
    return request(device);
}

} // namespace Operations
