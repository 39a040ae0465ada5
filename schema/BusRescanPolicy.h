// The process-wide switch that allows operating-system bus rescans after
// configuration changes; on at start, turned by the bus-rescan policy
// operation.
#pragma once

namespace Operations {

class WriteBusRescanType {
public:
    static bool isBusScanAllowed();
    static void setBusScanAllowed(bool allowed);
};

} // namespace Operations
