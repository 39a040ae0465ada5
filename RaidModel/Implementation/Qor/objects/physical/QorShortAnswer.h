// The result of a command that succeeded but answered fewer bytes than its
// reader needs: nothing is decoded from the fill behind the answer.
#pragma once

#include "RaidLib/types/Ret.h"

// -5 with APIReturnCode 5 (fewer bytes came back than asked for) and the
// bytes that came in UnsignedReturnValue; the error line names
// `sourceFile` and `line`.
Ret qorShortAnswer(const char* sourceFile, int line, unsigned long received);
