// The library family: selects the debug files a library object or an
// object of the tree writes to, and is carried in every object's address.
#pragma once

#include <cstdint>

// Sixteen families, 0 to 15. 0 is the catch-all family (and means "no
// family" in an address); 9 is this program's own; 15 ends the table.
enum EnumNexlorType : int32_t {
    NEXLOR_TYPE_UNKNOWN = 0,
    NEXLOR_TYPE_QOR = 9,
    NEXLOR_TYPE_COUNT = 15,
};
