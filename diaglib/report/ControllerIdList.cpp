/*
 * Scans the list in place, comma to comma, and stops at the first whole item that matches.
 */
#include "diaglib/report/ControllerIdList.h"

namespace KVXSDL_PRIVATE {

bool ControllerIdListHolds(const std::string& list, const std::string& id)
{
    if (id.empty())
        return false;
    std::string::size_type start = 0;
    while (start <= list.size()) {
        std::string::size_type end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (list.compare(start, end - start, id) == 0)
            return true;
        // After the last item start is size() + 1, which ends the loop.
        start = end + 1;
    }
    return false;
}

} // namespace KVXSDL_PRIVATE
