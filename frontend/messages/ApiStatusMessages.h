// The message text of a firmware API status as the front end reports it.
#pragma once

#include "RaidLib/types/Ret.h"

#include <cstddef>

// The caller's buffer holds at least this many characters.
constexpr size_t ApiMessageBufferSize = 286;

// Writes the text of status `code` into `dst` and returns `dst`; a code
// without a text takes the library's message for `ret`.
char* setAPIErrorMessage(int code, char* dst, Ret ret);
