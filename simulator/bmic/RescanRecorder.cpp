/*
 * Each rescan is kept as a position, the length the watched controller's request list had when it
 * came, so the two logs can be merged later without timestamps.
 */
#include "simulator/bmic/RescanRecorder.h"

#include <cstdio>
#include <linux/cciss_ioctl.h>

namespace Sim {

int RescanRecorder::ioctl(unsigned long request, void* argument, int& error)
{
    if (request == CCISS_REGNEWD) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Noted before the call is passed on, so requests the base call may cause count as after
        // the rescan.
        rescans_.push_back(watched_->requests().size());
    }
    return CissDevice::ioctl(request, argument, error);
}

std::vector<size_t> RescanRecorder::rescans() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return rescans_;
}

std::vector<std::string> RescanRecorder::events(const std::function<bool(const BmicController::Request&)>& kept) const
{
    const std::vector<BmicController::Request> requests = watched_->requests();
    const std::vector<size_t> marks = rescans();
    std::vector<std::string> found;
    std::size_t mark = 0;
    // The loop runs one step past the last request: with 3 requests and marks 1 and 3, a rescan
    // comes before request 1 and another after request 2.
    for (std::size_t i = 0; i <= requests.size(); ++i) {
        for (; mark < marks.size() && marks[mark] == i; ++mark)
            found.push_back("rescan");
        if (i == requests.size())
            break;
        if (!kept(requests[i]))
            continue;
        char text[3];
        std::snprintf(text, sizeof text, "%02X", requests[i].opcode);
        found.push_back(text);
    }
    return found;
}

} // namespace Sim
