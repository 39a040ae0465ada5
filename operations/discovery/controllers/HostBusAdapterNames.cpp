/*
 * A constant table with one row per subsystem identifier, and its row count for code that sees the
 * array declared without a size.
 */
#include "operations/discovery/controllers/HostBusAdapterNames.h"

namespace Operations {

const HostBusAdapterNameRow HostBusAdapterNames[] = {
    {0x1D5A0101u, "SAS 8-Port Host Bus Adapter", "ATTR_VALUE_HBA_NAME_KESTREL"},
    {0x1D5A0102u, "SAS 16-Port Host Bus Adapter", "ATTR_VALUE_HBA_NAME_MERLIN"},
    {0x1D5A0103u, "SAS 8-Port External Host Bus Adapter", "ATTR_VALUE_HBA_NAME_HOBBY"},
    {0x1D5A0201u, "SAS 4-Port Embedded Host Bus Adapter", "ATTR_VALUE_HBA_NAME_PEREGRINE"},
    {0x1D5A0202u, "SAS 16-Port External Host Bus Adapter", "ATTR_VALUE_HBA_NAME_GYRFALCON"},
};

// Computed beside the definition because sizeof needs the complete array; added rows are counted
// automatically.
const std::size_t HostBusAdapterNameCount = sizeof(HostBusAdapterNames) / sizeof(HostBusAdapterNames[0]);

} // namespace Operations
