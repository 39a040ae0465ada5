// The names of the container results.
#include "fsaapi/base/tracing/FsaCodeNames.h"

namespace {

// The codes are sparse, low ones up to 71 and a second group from 10001 to 10011, so they are
// searched for rather than used as an index. Code 3, for one, has no row and gives "Unknown".
constexpr FSA_CODE_NAME Names[] = {
    {0, "ST_OK"},
    {1, "ST_PERM"},
    {2, "ST_NOENT"},
    {5, "ST_IO"},
    {6, "ST_NXIO"},
    {7, "ST_E2BIG"},
    {8, "ST_MEDERR"},
    {13, "ST_ACCES"},
    {17, "ST_EXIST"},
    {18, "ST_XDEV"},
    {19, "ST_NODEV"},
    {20, "ST_NOTDIR"},
    {21, "ST_ISDIR"},
    {22, "ST_INVAL"},
    {27, "ST_FBIG"},
    {28, "ST_NOSPC"},
    {30, "ST_ROFS"},
    {31, "ST_MLINK"},
    {35, "ST_WOULDBLOCK"},
    {63, "ST_NAMETOOLONG"},
    {66, "ST_NOTEMPTY"},
    {69, "ST_DQUOT"},
    {70, "ST_STALE"},
    {71, "ST_REMOTE"},
    {10001, "ST_BADHANDLE"},
    {10002, "ST_NOT_SYNC"},
    {10003, "ST_BAD_COOKIE"},
    {10004, "ST_NOTSUPP"},
    {10005, "ST_TOOSMALL"},
    {10006, "ST_SERVERFAULT"},
    {10007, "ST_BADTYPE"},
    {10008, "ST_JUKEBOX"},
    {10009, "ST_NOTMOUNTED"},
    {10010, "ST_MAINTMODE"},
    {10011, "ST_STALEACL"},
};

} // namespace

// Serves both container answers and AIF answers in the FIB trace, each time with the payload's
// first word.
const char* FSA_API_XLATE_CT_RESULTS(uint32_t code) { return FsaCodeName(Names, code); }
