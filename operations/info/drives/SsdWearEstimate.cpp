#include "operations/info/drives/SsdWearEstimate.h"

#include <algorithm>

namespace Operations {

SsdWearEstimate estimateSsdWear(double utilization, double powerOnHours)
{
    SsdWearEstimate estimate;
    if (!(powerOnHours > 0 && utilization > 0))
        return estimate;
    const double used = std::min(utilization, 100.0);
    const double days = (100.0 - used) / (used / powerOnHours * 24.0);
    estimate.estimated = true;
    estimate.days = static_cast<unsigned>(days);
    estimate.within56Days = days <= 56.0;
    estimate.utilizationWarning = used >= 98.0   ? "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"
                                  : used >= 95.0 ? "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"
                                                 : "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE";
    return estimate;
}

} // namespace Operations
