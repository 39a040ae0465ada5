// The local date and time as the controller keeps it in creation stamps
// and pool changes.
#pragma once

#include <cstdint>

// month | day << 4 | hour << 10 | minute << 16 | second << 22, and the
// year minus 1900.
struct CtPackedDateTime {
    uint32_t packed;
    uint32_t yearSince1900;
};
CtPackedDateTime CtPackDateTime();
