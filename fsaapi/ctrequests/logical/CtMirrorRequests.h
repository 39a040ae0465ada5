// Mirror requests of one logical drive: splitting a mirror into two
// logical drives, unmirroring, and the mirror delay.
//
// Exchange failures and refusals are raised as the API's internal failure.
#pragma once

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_UNMIRROR = 24,
    CT_MIRROR_DELAY = 25,
    CT_SPLIT = 30,
    CT_SPLIT2 = 31,
    CT_GET_DELAY = 58,
};

// The fixed signature word both split requests carry.
uint32_t CT_GetFakeSimSignature();

// Split the mirror `container`, its second half becoming `newNumber`;
// the cached configuration is dropped afterwards.
void CT_Split(FSAAPI_CONTEXT* context, uint32_t container, uint32_t newNumber);
void CT_SplitTwo(FSAAPI_CONTEXT* context, uint32_t container, uint32_t newNumber);
void CT_UnMirror(FSAAPI_CONTEXT* context, uint32_t container);

void CT_SetMirrorDelay(FSAAPI_CONTEXT* context, uint32_t container, uint32_t delay);
// The controller's answer word, whatever its status.
void CT_GetContainerDelay(FSAAPI_CONTEXT* context, uint32_t container, uint32_t* delayOut);
