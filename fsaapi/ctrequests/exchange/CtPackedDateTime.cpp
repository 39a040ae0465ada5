#include "fsaapi/ctrequests/exchange/CtPackedDateTime.h"

#include "fsaapi/os/services/FaosServices.h"

CtPackedDateTime CtPackDateTime()
{
    FAOS_TIME_INFO now{};
    faos_GetTime(0, &now);
    const uint32_t packed = (now.month & 0xFu) | (now.day & 0x1Fu) << 4 | (now.hour & 0x3Fu) << 10 |
                            (now.minute & 0x3Fu) << 16 | (now.second & 0x3Fu) << 22;
    return {packed, now.year >= 1900 ? static_cast<uint32_t>(now.year - 1900) : 0u};
}
