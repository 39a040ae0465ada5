// Where a controller answer keeps its drive maps and per-drive arrays, and
// how they are read out. Each field exists in three forms: a 32-drive legacy
// form, a 128-drive form at a fixed offset, and on controllers with more
// than 128 physical units an extended form that begins at the offset held
// in a little-endian 16-bit word of the same answer. Every byte is read
// through the bounds-checked reader, so a form that lies wholly or partly
// outside the answer reads as zero there.
#pragma once

#include "schema/DriveMap.h"
#include "transport/WireBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Schema {

// The byte counts of one controller's maps: 16 (128 drives) up to 128
// physical units, else (units + 7) / 8; 4 (32 logical drives) up to 32
// logical units, else (units + 7) / 8.
std::size_t physicalDriveMapBytes(unsigned short maxPhysicalUnits);
std::size_t logicalDriveMapBytes(unsigned short maxLogicalUnits);

// The largest unit limits a controller is taken at. Its answers keep the
// extended maps and per-drive arrays of these sizes (128-byte bitmaps,
// 2 KiB of 16-bit drive entries) within the few kilobytes of one BMIC
// read; an identify answer claiming more (up to 0xFFFF) describes no
// drive the maps could hold, and would have discovery walk unit numbers,
// and read every drive a map of that size could name, for nothing.
constexpr unsigned short LargestLogicalUnits = 1024;
constexpr unsigned short LargestPhysicalUnits = 1024;

// A zeroed map of the controller's size.
PhysicalDriveMap emptyPhysicalDriveMap(unsigned short maxPhysicalUnits);
LogicalDriveMap emptyLogicalDriveMap(unsigned short maxLogicalUnits);

} // namespace Schema

// Where one field of an answer lies: (offset, length) of its legacy, its
// 128-drive and its extended-offset word forms.
class DriveFieldForms {
public:
    constexpr DriveFieldForms(std::size_t legacyOffset, std::size_t legacyLength, std::size_t bigOffset,
                              std::size_t bigLength, std::size_t extendedOffsetWord, std::size_t wordLength)
        : m_legacyOffset(legacyOffset), m_legacyLength(legacyLength), m_bigOffset(bigOffset),
          m_bigLength(bigLength), m_extendedOffsetWord(extendedOffsetWord), m_wordLength(wordLength)
    {
    }

protected:
    std::size_t m_legacyOffset;
    std::size_t m_legacyLength;
    std::size_t m_bigOffset;
    std::size_t m_bigLength;
    std::size_t m_extendedOffsetWord;
    std::size_t m_wordLength;
};

// A drive map field.
class PhysicalDriveDriveMapTemplate3 : public DriveFieldForms {
public:
    using DriveFieldForms::DriveFieldForms;

    // The map of a controller with `maxPhysicalUnits` units, sized for it.
    PhysicalDriveMap read(const Core::SysMod::WireBytes& answer, unsigned short maxPhysicalUnits) const;
    // Where the map's bytes begin in the answer for that controller.
    std::size_t offsetIn(const Core::SysMod::WireBytes& answer, unsigned short maxPhysicalUnits) const;
};

// A per-drive array field: 128 one-byte entries at the second offset up to
// 128 physical units, else `maxPhysicalUnits` little-endian 16-bit entries
// at the offset held in the word at the third offset.
class PhysicalDriveByteByteWordArrayTemplate3 : public DriveFieldForms {
public:
    using DriveFieldForms::DriveFieldForms;

    // One entry per drive number; entries outside the answer read 0, and
    // `inside` (when given) tells for each entry whether it lay wholly
    // within the answer.
    std::vector<uint16_t> read(const Core::SysMod::WireBytes& answer, unsigned short maxPhysicalUnits,
                               std::vector<bool>* inside = nullptr) const;
};
