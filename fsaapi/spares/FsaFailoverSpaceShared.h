// What the two spare paths share: the frame of their calls and the PPI
// entry kind of a spare.
#pragma once

#include "fsaapi/handles/FsaApiFrame.h"

#include <cstdint>

// A PPI entry of this kind records a spare.
constexpr uint8_t FSA_PPI_KIND_SPARE = 3;

// Every spare call accepts open modes 0 to 6 (FsaCallNeedsOf(FsaCallKind::Read));
// the changing operations ask for a mode that may write themselves.
