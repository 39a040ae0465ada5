// The adapter's audible alarm through container commands.
#pragma once

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_ALARM_GET_STATE = 190,
    CT_ALARM_SET_STATE = 191,
    CT_ALARM_ON_OFF = 192,
};

struct _ALARM_INFO {
    uint32_t state;
    uint32_t value;
};
static_assert(sizeof(_ALARM_INFO) == 8, "alarm record is 8 bytes");

// Reads the alarm record with `subcommand` (CT_ALARM_GET_STATE).
void CT_AlarmCmdOut(FSAAPI_CONTEXT* context, uint32_t subcommand, _ALARM_INFO* info);
// Sends the alarm record with `subcommand` (CT_ALARM_SET_STATE or CT_ALARM_ON_OFF).
void CT_AlarmCmdIn(FSAAPI_CONTEXT* context, uint32_t subcommand, const _ALARM_INFO* info);
