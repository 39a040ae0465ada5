// A command's answer for the bounds-checked reader: its payload as it
// stands, at its whole length (grown where the controller's learned size
// asked for more).
#pragma once

#include "common/bytes/WireBytes.h"

namespace Operations {

template <class Command>
Common::WireBytes answerOf(Command& command)
{
    return Common::WireBytes(command.payload.bytes(), command.payload.size());
}

} // namespace Operations
