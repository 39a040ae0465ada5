// A tape drive behind a controller: a sequential-access device (INQUIRY
// peripheral type 01h) that records every WRITE BUFFER it is sent (mode,
// buffer ID, offset and data, in `bufferWrites`) and can refuse one of
// them after recording it; the refused one is no change it took.
#pragma once

#include "simulator/drives/SimDisk.h"

namespace Sim {

class SimTapeDrive : public SimDisk {
public:
    SimTapeDrive();

    // The WRITE BUFFER, counted from 1, answered with `refusal`; 0: none.
    unsigned refusedWriteBuffer = 0;
    ScsiAnswer refusal;

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;
};

} // namespace Sim
