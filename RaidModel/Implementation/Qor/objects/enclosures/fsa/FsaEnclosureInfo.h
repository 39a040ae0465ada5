// The back end's note on one SAF-TE enclosure record of a controller: a
// flag telling whether an enclosure object has taken the record, and the
// record's index.
#pragma once

#include <cstdint>

struct FsaEnclosureInfo {
    FsaEnclosureInfo() : taken(0), index(0) {}

    uint8_t taken;
    uint32_t index;
};
