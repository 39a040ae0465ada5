// Clearing the start, or the whole, of a logical drive, and dropping a
// drive's candidate-spare mark.
#pragma once

#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Clears the first 64 blocks of logical drive `container` (41 when the
// controller refuses, 45 for any other failure, raised). With `notify` set
// the host hears of the change through a local event.
void CT_ClearFileSystem(FSAAPI_CONTEXT* context, uint32_t container, int notify);

// Clears the whole logical drive (609 when refused, 106 for any other
// failure, raised) and sends the change event.
void CT_Zero(FSAAPI_CONTEXT* context, uint32_t container);

// Drops the candidate-spare mark from the software-metadata sector of the
// drive, rebuilding a sector that does not carry the kind tag first.
void CT_ClrCandidateSpare(FSAAPI_CONTEXT* context, uint32_t device);
