// The request records the configuration writes build: the per-drive clear
// of Clear Controller Configuration (512 bytes: the action bits at 0, the
// drive named at 4) and the MNP delay (512 bytes: the delay in minutes in
// the first word). Both are little-endian byte records filled by offset
// through the bounds-checked reader.
#pragma once

#include "transport/bmic/BmicTraits.h"

using _CLEAR_CONTROLLER_CONFIG = ClearControllerConfigTrait::Payload;
using _MNP_DELAY = SetMNPDelayTrait::Payload;
using _SURFACE_DELAY = SetSurfaceAnalysisDelayTrait::Payload;
