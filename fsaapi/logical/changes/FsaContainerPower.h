// Power management of one logical drive.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Write call (modes 1, 3, 6; else 122). Power management of
// `containerNumber` on (non-zero `enabled`) or off, with its three timers.
// The result of the controller request.
FSA_STATUS FsaContainerSetPowerManagement(FSA_HANDLE handle, uint32_t containerNumber, uint32_t enabled,
                                          uint32_t timer1, uint32_t timer2, uint32_t timer3);
