// The three text tables of controller events: the event class, the
// subclass within the class and the detail code within the subclass, each
// an ordered map from its numeric key to its English text.
//
// The tables are constructed empty before main and stay empty until
// _InitializeMaps fills them; the saved-report parser runs it from each of
// its constructors. Filling again rewrites every row with the same text,
// so the row counts stay 13, 46 and 127 however often it runs. No lock:
// fill and read them on one thread at a time.
#pragma once

#include "common/containers/Algorithms.h"
#include "common/containers/Map.h"

#include <string>

namespace KVXSDL_PRIVATE {

// Key: the 16-bit event class.
using EventClassTable = Common::map<unsigned short, std::string, Common::less<unsigned short> >;
// Key: (class << 16) | subclass.
using EventSubClassTable = Common::map<unsigned int, std::string, Common::less<unsigned int> >;
// Key: (class << 24) | (subclass << 16) | detail code; bits 63..32 are zero
// in every row.
using EventDetailTable = Common::map<unsigned long long, std::string, Common::less<unsigned long long> >;

extern EventClassTable eventClassStrings;
extern EventSubClassTable eventSubClassStrings;
extern EventDetailTable eventDetailStrings;

// Inserts every row of the three tables (an existing key gets its text
// again). Any number of calls leave each table holding exactly its rows.
void _InitializeMaps();

} // namespace KVXSDL_PRIVATE
