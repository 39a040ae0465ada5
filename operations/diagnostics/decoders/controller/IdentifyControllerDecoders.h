// The members of a controller's identify reply that its diagnostic section
// names, as one decoder table in decoding order: the swapped-cable and
// expand-disable bits, the controller flags (the later two fields behind
// their validity tests), the big present, external and non-disk drive
// maps, the redundancy modes, status and failure reason, and on
// controllers of more than 128 physical units the extended drive maps and
// the encryption status.
#pragma once

#include "operations/diagnostics/layouts/DecoderTable.h"

#include <cstddef>

namespace IdentifyControllerDecoders {

// The rows, in decoding order.
const DecoderTable::DecoderMember* members(std::size_t& count);

// Runs the rows over the reply into its decoded structure.
void decode(const DecoderTable::CompositePtr& structure, const Common::WireBytes& reply,
            unsigned short maxPhysicalUnits);

} // namespace IdentifyControllerDecoders
