/*
 * Logs each clear request and, while vmStatus is 0, zero-fills the settings without changing their
 * size; the handler captures `this`, so the object must outlive it.
 */
#include "simulator/aac/services/AacSasNvsram.h"

#include <algorithm>

namespace Sim {

AacSasNvsram::AacSasNvsram(AacAdapter& adapter)
{
    adapter.setContainerHandler(VmSasNvsramAccess, Clear, [this](const AacContainerRequest& request) {
        requests.push_back(request);
        AacContainerAnswer answer;
        answer.vmStatus = vmStatus;
        answer.ctStatus = 0;
        answer.result3 = 0;
        if (vmStatus == 0)
            std::fill(settings.begin(), settings.end(), 0);
        return answer;
    });
}

} // namespace Sim
