// What a back-end helper throws when it has refused its input or could not
// get memory, after writing its own line: the return code the operation is
// to end with (-2 refused input, -3 no memory). The FSA call frame hands
// it back as the operation's result.
#pragma once

#include <cstdint>

struct FsaThrownReturnCode {
    int32_t returnCode;
};
