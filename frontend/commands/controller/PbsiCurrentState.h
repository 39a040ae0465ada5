// The PBSI side-band interface settings of a controller as the PBSI
// commands read them: the controller's current record and what its
// configuration byte says.
#pragma once

#include "RaidLib/types/PbsiRecord.h"
#include "RaidLib/types/Ret.h"

#include <cstdint>

class NexlorPlugin;

namespace Frontend {

struct PbsiState {
    _PBSI_REQ_RESP_STRUCT record{};
    Ret result;

    uint8_t frequencyCode() const { return record.configuration & PbsiConfiguration::FrequencyMask; }
    // A frequency code of 2 (100 kHz) or 3 (400 kHz); any other code leaves
    // the interface off.
    bool enabled() const
    {
        return frequencyCode() == PbsiConfiguration::Frequency100kHz ||
               frequencyCode() == PbsiConfiguration::Frequency400kHz;
    }
    bool clockStretching() const { return (record.configuration & PbsiConfiguration::ClockStretching) != 0; }
    bool mctp() const { return (record.configuration & PbsiConfiguration::MctpSupported) != 0; }
};

// The steps both PBSI commands take before they read the record: their
// debug line, the system tree (1 without one, nothing printed), the
// controller (6 without one) and its PBSI support (the not-supported text
// and 2 without it); 0 when the command goes on.
int pbsiCommandOutcome(NexlorPlugin* library, int32_t number, const char* commandWord);

// Reads the record of controller `number` (0-based) with the read
// sub-command; `result` holds the library's answer.
PbsiState readPbsiState(NexlorPlugin* library, int32_t number);

} // namespace Frontend
