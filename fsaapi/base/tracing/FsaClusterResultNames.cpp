// The names of the cluster and disk-set results.
#include "fsaapi/base/tracing/FsaCodeNames.h"

namespace {

// Codes 0 to 26 run without a gap, and the CL_ and DS_ names share that one range, so a single
// lookup serves both families: 9 gives "DS_STATUS_NOT_OWNER" and 22 "CL_STATUS_NO_QUORUM". From 27
// on the answer is "Unknown".
constexpr FSA_CODE_NAME Names[] = {
    {0, "CL_STATUS_UNKNOWN"},
    {1, "CL_STATUS_SUCCESS"},
    {2, "DS_STATUS_NO_MEMORY"},
    {3, "DS_STATUS_IO_ERROR"},
    {4, "DS_STATUS_INVALID_BUFFER"},
    {5, "DS_STATUS_INVALID_PARAMETER"},
    {6, "DS_STATUS_PROTOCOL_ERROR"},
    {7, "DS_STATUS_NO_SUCH_DEVICE"},
    {8, "DS_STATUS_INVALID_DISK_SET"},
    {9, "DS_STATUS_NOT_OWNER"},
    {10, "DS_STATUS_INVALID_MBR_COUNT"},
    {11, "DS_STATUS_OWNED"},
    {12, "DS_STATUS_DRIVE_UNOWNED"},
    {13, "DS_STATUS_INVALID_SOURCE_DISK_SET"},
    {14, "DS_STATUS_INVALID_TARGET_DISK_SET"},
    {15, "DS_STATUS_BUFFER_TOO_SMALL"},
    {16, "DS_STATUS_ALREADY_IN_DISK_SET"},
    {17, "DS_STATUS_NOT_ONLINE"},
    {18, "DS_STATUS_INVALID_DSR"},
    {19, "CL_STATUS_BADCOMMAND"},
    {20, "CL_STATUS_ERROR"},
    {21, "CL_STATUS_ALREADY_QUORUM"},
    {22, "CL_STATUS_NO_QUORUM"},
    {23, "CL_STATUS_NOT_QUORUM"},
    {24, "CL_STATUS_CONTAINER_NOT_CONFIGURED"},
    {25, "CL_STATUS_CONTAINER_ONLINE_FAILED"},
    {26, "CL_STATUS_LAST"},
};

} // namespace

// The result is a string literal or the "Unknown" default, valid for the whole run, so callers
// never free it.
const char* FSA_API_XLATE_CL_RESULTS(uint32_t code) { return FsaCodeName(Names, code); }
