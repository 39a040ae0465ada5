/*
 * Installs handlers on a simulated NVMe device for Identify (06h) and Get Log Page (02h), and
 * builds namespace data to hand to them. The handlers choose their answer by the low byte of cdw10
 * and set an error status for values they do not serve. They capture the byte vectors by copy, so
 * later changes to the caller's vectors do not reach them.
 */
#include "simulator/drives/SimNvmeDrive.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

void answerIdentifyAndHealthLog(NvmeDevice& device, const std::vector<uint8_t>& identify,
                                const std::vector<uint8_t>& healthLog)
{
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

void answerIdentifyAndHealthLog(NvmeDevice& device, const std::vector<uint8_t>& identify,
                                const std::map<uint32_t, std::vector<uint8_t>>& namespaces,
                                const std::vector<uint8_t>& healthLog)
{
    answerIdentifyAndHealthLog(device, identify, healthLog);
    // Opcode 06h is registered again after the call above, because the handler set there knows
    // only CNS 01h.
    device.on(0x06, [identify, namespaces](const nvme_admin_cmd& command) {
        NvmeDevice::Answer answer;
        const unsigned cns = command.cdw10 & 0xFF;
        const auto space = namespaces.find(command.nsid);
        if (cns == 0x01)
            answer.data = identify;
        else if (cns == 0x00 && space != namespaces.end())
            answer.data = space->second;
        else if (cns == 0x00)
            answer.status = 0x400B; // invalid namespace or format
        else
            answer.status = 0x4002; // invalid field
        return answer;
    });
}

std::vector<uint8_t> nvmeIdentifyNamespace(uint64_t blocks, uint32_t blockLength)
{
    std::vector<uint8_t> data(4096, 0);
    putLe64(data.data(), 0, blocks);  // NSZE
    putLe64(data.data(), 8, blocks);  // NCAP
    putLe64(data.data(), 16, blocks); // NUSE
    // Finds the exponent of the block length: 512 gives 9 and 4096 gives 12. The limit of 31 keeps
    // the shift within 32 bits.
    uint8_t power = 0;
    while (power < 31 && (1u << power) < blockLength)
        ++power;
    // The format table starts at byte 128; the zero left in byte 26 selects its entry 0.
    data[128 + 2] = power; // LBA format 0: LBADS
    return data;
}

} // namespace Sim
