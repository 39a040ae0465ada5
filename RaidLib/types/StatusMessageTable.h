// The fixed message texts of the library's status codes and of the
// firmware API's status codes. The texts are data: never used as formats.
#pragma once

#include <cstdint>

namespace StatusMessages {

// The text of firmware API status `code`, or null when the table has no
// entry for it.
const char* apiStatusText(uint32_t code);

// The fixed text of library return code `returnCode`, or null for the
// codes whose text is built from a record field (-5, -4, -2) and for
// codes without a text of their own.
const char* libraryStatusText(int32_t returnCode);

} // namespace StatusMessages
