// A map of logical drives kept in a controller answer in one of two forms:
// in place (a 32-drive map, moved as one little-endian word) on a
// controller of at most 32 logical units, or, on a larger one, a map of
// (units + 7) / 8 bytes at the offset held in a little-endian field of the
// same answer. An extended map is read and written only where it lies
// wholly inside the answer and after its fixed fields.
#pragma once

#include "schema/drivemaps/DriveMap.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>

class LogicalDriveDriveMapTemplate2 : public DriveFieldForms {
public:
    // The in-place map's offset and length, the offset field's offset and
    // width, and where the answer's fixed fields end (0: anywhere after
    // the offset field).
    constexpr LogicalDriveDriveMapTemplate2(std::size_t fixedOffset, std::size_t fixedLength,
                                            std::size_t offsetField, std::size_t width,
                                            std::size_t fixedFieldsEnd = 0)
        : DriveFieldForms(DriveFieldKinds::LogicalDriveDriveMap2, 0, 0, fixedOffset, fixedLength, offsetField, width),
          m_fixedFieldsEnd(fixedFieldsEnd)
    {
    }

    // The map of that controller's size, all clear.
    static LogicalDriveMap emptyFor(unsigned short maxLogicalUnits);
    // Where the map's bytes begin in the answer; false when an extended map
    // lies outside it or over its fixed fields.
    bool placeIn(const Common::WireBytes& answer, unsigned short maxLogicalUnits, std::size_t& offset) const;
    // Writes `map` in the controller's form: the in-place form clears a
    // stray extended offset inside the answer, the extended form clears the
    // in-place map. False, with nothing written, when the place is outside.
    bool write(Common::WireBytes& answer, unsigned short maxLogicalUnits, const LogicalDriveMap& map) const;

private:
    bool extended(unsigned short maxLogicalUnits) const;

    std::size_t m_fixedFieldsEnd;
};
