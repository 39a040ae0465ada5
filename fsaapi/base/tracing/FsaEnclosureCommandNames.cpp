// The names of the enclosure-management commands.
#include "fsaapi/base/tracing/FsaCodeNames.h"

namespace {

// Codes 10 to 99 have no row and give "Unknown".
constexpr FSA_CODE_NAME Names[] = {
    {0, "EM_NULL"},
    {1, "EM_GET_EMP_COUNT"},
    {2, "EM_ENCLOSURE_OP"},
    {3, "EM_SLOT_OP"},
    {4, "EM_FAN_OP"},
    {5, "EM_POWER_OP"},
    {6, "EM_TEMPERATURE_OP"},
    {7, "EM_GET_EMP_INFO"},
    {8, "EM_SET_EMPUPD_MODE"},
    {9, "EM_GET_SLOT_INFO"},
    {100, "EM_SCSI"},
    {101, "EM_CMD_END"},
};

} // namespace

// The FIB trace passes only the upper 16 bits of the request word, already shifted down.
const char* FSA_API_XLATE_EM_CMD(uint32_t code) { return FsaCodeName(Names, code); }
