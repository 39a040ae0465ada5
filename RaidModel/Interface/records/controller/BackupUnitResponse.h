// The answer of a backup-unit command: the result word the controller's
// firmware gives back.
#pragma once

#include <cstdint>

struct BuOperationResponseStruct {
    uint32_t result;
};
