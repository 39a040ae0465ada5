// Answers a FIB of a simulated firmware-API adapter from a fuzz input, as
// the FIB comes back from the driver: a length and that many bytes of
// payload after the FIB header (cut to its room, the rest zero), then a
// flag byte whose bit 0 puts a good status word first, so decoding goes on.
#pragma once

#include "fuzz/FuzzInput.h"
#include "common/records/aacraid/AacFibLayout.h"
#include "simulator/aac/AacFib.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline void answerFibFromInput(Sim::Aac::Fib& fib, FuzzInput& input)
{
    constexpr size_t Header = StructureLayouts::AacLayout::Fib::HeaderSize;
    Sim::Aac::Bytes& block = fib.block;
    if (block.size() <= Header)
        return;
    const size_t room = block.size() - Header;
    const size_t length = std::min<size_t>(input.u16(), room);
    std::memset(block.data() + Header, 0, room);
    input.copy(block.data() + Header, length);
    const uint8_t flags = input.u8();
    if ((flags & 1) != 0 && room >= 4)
        block.u32(Header, 0);
}
