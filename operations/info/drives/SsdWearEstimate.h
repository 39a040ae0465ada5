// The days an SSD has left before its rated life is used up, from how much
// of that life it has used (percent) over its power-on hours, and the two
// early warnings that go with the estimate. One estimate for every source
// of the two figures (controller status, drive log pages, NVMe health).
#pragma once

namespace Operations {

struct SsdWearEstimate {
    bool estimated = false; // only with hours and use above 0
    unsigned days = 0;      // truncated toward zero
    bool within56Days = false;
    // "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_..." of the use.
    const char* utilizationWarning = "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE";
};

// Use above 100 percent counts as 100 (no days left).
SsdWearEstimate estimateSsdWear(double utilization, double powerOnHours);

} // namespace Operations
