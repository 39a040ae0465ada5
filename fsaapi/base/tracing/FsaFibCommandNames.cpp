// The names of the FIB commands: every command of the FIB command list,
// named as it is spelt there.
#include "fsaapi/base/tracing/FsaCodeNames.h"
#include "common/records/aacraid/AacFibLayout.h"

namespace {

namespace FibCommand = StructureLayouts::AacLayout::FibCommand;

constexpr FSA_CODE_NAME Names[] = {
#define FIB_COMMAND_ROW(name, code) {FibCommand::name, #name},
    AAC_FIB_COMMANDS(FIB_COMMAND_ROW)
#undef FIB_COMMAND_ROW
};

} // namespace

const char* FSA_API_XLATE_FIB_CMD(uint32_t code) { return FsaCodeName(Names, code); }
