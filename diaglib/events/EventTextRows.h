// The rows of the event text tables as data, one array per table.
// _InitializeMaps inserts them into the tables.
#pragma once

#include <cstddef>

namespace KVXSDL_PRIVATE {

template <typename Key>
struct EventTextRow {
    Key key;
    const char* text;
};

constexpr std::size_t EventClassRowCount = 13;
constexpr std::size_t EventSubClassRowCount = 46;
constexpr std::size_t EventDetailRowCount = 127;

extern const EventTextRow<unsigned short> eventClassRows[EventClassRowCount];
extern const EventTextRow<unsigned int> eventSubClassRows[EventSubClassRowCount];
extern const EventTextRow<unsigned long long> eventDetailRows[EventDetailRowCount];

} // namespace KVXSDL_PRIVATE
