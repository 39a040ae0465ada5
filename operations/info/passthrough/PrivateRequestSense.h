// The sense bytes of a caller's request, for the status evaluation of the
// private record that carried it: the transport wrote them into the
// caller's sense buffer, whose length the caller chose. They are copied into
// the record's own buffer, as many as both hold, the rest left 0, and the
// request points at the record's buffer again, so the evaluation never
// reads past the caller's buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Operations {

template <class Request>
void keepSenseForEvaluation(Request& sent, const Request& caller, unsigned char* own, uint32_t ownRoom)
{
    uint32_t held = 0;
    if (caller.sense != nullptr && own != nullptr)
        held = std::min({sent.senseLength, caller.senseLength, ownRoom});
    if (own != nullptr) {
        std::memset(own, 0, ownRoom);
        if (held != 0)
            std::memcpy(own, caller.sense, held);
    }
    sent.sense = own;
    sent.senseLength = held;
}

} // namespace Operations
