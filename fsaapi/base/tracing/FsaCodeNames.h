// The code-name tables: the names of the FIB commands, container (CT) and
// VM commands, control subcommands, enclosure-management, cluster and AIF
// codes and of their results, for the FIB trace and for callers. A code
// that is not in a table gives "Unknown", except for the two tables
// indexed by code (CT and VM subcommands), which give their last name.
#pragma once

#include <cstddef>
#include <cstdint>

struct FSA_CODE_NAME {
    uint32_t code;
    const char* name;
};

// The name of `code` in `table`, or `fallback`.
template <size_t N>
const char* FsaCodeName(const FSA_CODE_NAME (&table)[N], uint32_t code, const char* fallback = "Unknown")
{
    for (const FSA_CODE_NAME& row : table)
        if (row.code == code)
            return row.name;
    return fallback;
}

const char* FSA_API_XLATE_FIB_CMD(uint32_t code);
const char* FSA_API_XLATE_CT_SUBCMD(uint32_t code);
const char* FSA_API_XLATE_CT_RESULTS(uint32_t code);
const char* FSA_API_XLATE_IOCTL_SUBCMD(uint32_t code);
const char* FSA_API_XLATE_CTVM_SUBCMD(uint32_t code);
const char* FSA_API_XLATE_EM_CMD(uint32_t code);
const char* FSA_API_XLATE_EM_SUBCMD(uint32_t code);
const char* FSA_API_XLATE_CL_SUBCMD(uint32_t code);
const char* FSA_API_XLATE_CL_RESULTS(uint32_t code);
const char* FSA_API_XLATE_AIF_SUBCMD(uint32_t code);
const char* FSA_API_XLATE_AIF_RESULTS(uint32_t code);
