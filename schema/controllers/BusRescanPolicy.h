// The process-wide bus-rescan switches: whether operating-system bus
// rescans are allowed after configuration changes, and whether they are
// allowed while controllers are discovered. Both are on at start and live
// in process memory only; the bus-rescan policy operation on the root
// device sets them, the operations that rescan read them.
#pragma once

namespace Operations {

class BusRescanSwitches {
public:
    static bool isBusScanAllowed() { return s_allowBusScans; }
    static bool isDiscoveryBusScanAllowed() { return s_allowDiscoveryBusScans; }
    static void set(bool allowBusScans, bool allowDiscoveryBusScans)
    {
        s_allowBusScans = allowBusScans;
        s_allowDiscoveryBusScans = allowDiscoveryBusScans;
    }

private:
    static inline bool s_allowBusScans = true;
    static inline bool s_allowDiscoveryBusScans = true;
};

} // namespace Operations
