// The model names and code names of the host bus adapters this system
// knows by subsystem identifier.
#pragma once

#include <cstddef>

namespace Operations {

struct HostBusAdapterNameRow {
    unsigned int subsystemId; // subsystem vendor in the upper 16 bits
    const char* marketingName;
    const char* codeName; // an "ATTR_VALUE_HBA_NAME_" value
};

extern const HostBusAdapterNameRow HostBusAdapterNames[];
extern const std::size_t HostBusAdapterNameCount;

} // namespace Operations
