// Locking a simulated SATA drive with an ATA security password, as the
// drive itself does when SECURITY SET PASSWORD arrives: it keeps the
// 32-byte password field (bytes 2 to 33 of the block) and reports security
// enabled in IDENTIFY DEVICE words 85 and 128.
#include "simulator/drives/SimDisk.h"

#include <algorithm>

namespace Sim {

void SimDisk::lockAtaSecurity(const std::string& password, size_t blockOffset)
{
    std::vector<uint8_t> block(512, 0);
    const size_t room = blockOffset < block.size() ? block.size() - blockOffset : 0;
    std::copy_n(password.begin(), std::min(password.size(), room), block.begin() + blockOffset);
    ataPassword.assign(block.begin() + 2, block.begin() + 34);
    ataPasswordIsStandIn = false;
    ataPasswordLead = block[1];
    for (const size_t enabled : {size_t(170), size_t(256)})
        if (ataIdentify.size() > enabled)
            ataIdentify[enabled] |= 0x02;
}

} // namespace Sim
