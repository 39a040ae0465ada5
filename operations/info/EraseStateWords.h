// The per-drive erase words of the erase-state buffer (Sense Erase Progress
// and Erase Drive). Controllers with more than 128 physical units place one
// 16-bit word per physical drive number at the byte offset held in the
// buffer's first 32 bits; smaller controllers have no such array. A word is
// found only when the whole array lies inside the answer.
#pragma once

#include "transport/records/bmic/physical/EraseStateLayout.h"
#include "common/bytes/WireBytes.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <cstddef>

namespace Operations {
namespace EraseState {

constexpr std::size_t OffsetToPhysicalDriveEraseState =
    StructureLayouts::EraseStateLayout::at("wOffsetToPhysicalDriveEraseState"); // 32 bits
using StructureLayouts::SmallPhysicalUnits;

// The byte offset and length of the physical-drive word array of a
// controller reporting `units` physical units; false without an array
// inside `answer`.
inline bool physicalDriveArray(const Common::WireBytes& answer, unsigned units, std::size_t& offset,
                               std::size_t& length)
{
    if (units <= SmallPhysicalUnits || !answer.has(OffsetToPhysicalDriveEraseState, 4))
        return false;
    offset = answer.le32(OffsetToPhysicalDriveEraseState);
    length = static_cast<std::size_t>(units) * 2;
    return answer.has(offset, length);
}

// The byte offset of drive `number`'s word; false when there is none.
inline bool physicalDriveWord(const Common::WireBytes& answer, unsigned units, unsigned number,
                              std::size_t& wordOffset)
{
    std::size_t offset = 0;
    std::size_t length = 0;
    if (!physicalDriveArray(answer, units, offset, length) || number >= units)
        return false;
    wordOffset = offset + static_cast<std::size_t>(number) * 2;
    return true;
}

} // namespace EraseState
} // namespace Operations
