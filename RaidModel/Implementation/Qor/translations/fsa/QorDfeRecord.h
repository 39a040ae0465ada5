// The decision-feedback equaliser readings of one SAS phy or PCI lane as
// the back end hands them to its callers (112 bytes).
#pragma once

#include <cstdint>

struct _DFE_RESP_STRUCT {
    uint8_t version;
    uint8_t number; // lane, or phy for a SAS phy
    uint8_t reserved1[2];
    uint32_t word;
    uint8_t first[12];
    uint8_t second[88];
    uint8_t last;
    uint8_t reserved2[3];
};
static_assert(sizeof(_DFE_RESP_STRUCT) == 112, "DFE readings are 112 bytes");

struct FSA_PHY_DFE_INFO;
// Fills `out` (cleared first) from the firmware API's readings.
void qorCopyDfeReadings(_DFE_RESP_STRUCT& out, const FSA_PHY_DFE_INFO& readings);
