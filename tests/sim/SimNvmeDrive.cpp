/*
 * Registers two admin command handlers on a simulated NVMe device; each checks the low byte of
 * cdw10 and answers with the given bytes or an error status.
 */
#include "tests/sim/SimNvmeDrive.h"

namespace Sim {

void answerIdentifyAndHealthLog(NvmeDevice& device, const std::vector<uint8_t>& identify,
                                const std::vector<uint8_t>& healthLog)
{
    // The handlers capture their bytes by value, so the caller's vectors need not outlive this
    // call.
    device.on(0x06, [identify](const nvme_admin_cmd& command) {
        NvmeDevice::Answer answer;
        if ((command.cdw10 & 0xFF) == 0x01)
            answer.data = identify;
        else
            answer.status = 0x4002; // invalid field
        return answer;
    });
    device.on(0x02, [healthLog](const nvme_admin_cmd& command) {
        NvmeDevice::Answer answer;
        if ((command.cdw10 & 0xFF) == 0x02)
            answer.data = healthLog;
        else
            answer.status = 0x4109; // invalid log page
        return answer;
    });
}

} // namespace Sim
