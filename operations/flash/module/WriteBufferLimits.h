// What a WRITE BUFFER (10) download can describe: its buffer offset and
// parameter list length are 24-bit fields, so no piece, no offset and no
// whole image sent at once may reach 16 MiB, and a piece size of 0 would
// never move on. The flash operations refuse what does not fit before they
// send anything.
#pragma once

#include <cstdint>

namespace Operations {
namespace WriteBufferLimits {

// The argument at fault ("ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE" for the piece
// size of a download in pieces, "ATTR_NAME_BUFFER_SIZE" for the image), or
// null when every command fits.
const char* refusal(bool pieces, uint32_t length, uint32_t pieceSize);

} // namespace WriteBufferLimits
} // namespace Operations
