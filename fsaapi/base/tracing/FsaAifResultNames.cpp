// The names of the AIF results.
#include "fsaapi/base/tracing/FsaCodeNames.h"

namespace {

// Codes run from 1 to 9, so 0 gives "Unknown"; the FIB trace reads this code at offset 4 of an AIF
// answer.
constexpr FSA_CODE_NAME Names[] = {
    {1, "AifStsSuccess"},
    {2, "AifStsMoreInfo"},
    {3, "AifStsBadCommand"},
    {4, "AifStsBadJobID"},
    {5, "AifStsJobFinished"},
    {6, "AifStsAlreadySuspended"},
    {7, "AifStsAlreadyRunning"},
    {8, "AifStsAPIReportTooBig"},
    {9, "AifStsAPIJobNoStart"},
};

} // namespace

const char* FSA_API_XLATE_AIF_RESULTS(uint32_t code) { return FsaCodeName(Names, code); }
