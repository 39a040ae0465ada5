#include "diaglib/events/EventTextTables.h"

#include "common/containers/Pair.h"
#include "diaglib/events/EventTextRows.h"

#include <cstddef>

namespace KVXSDL_PRIVATE {

EventClassTable eventClassStrings;
EventSubClassTable eventSubClassStrings;
EventDetailTable eventDetailStrings;

namespace {

template <typename Table, typename Key, std::size_t Count>
void insertRows(Table& table, const EventTextRow<Key> (&rows)[Count])
{
    for (const EventTextRow<Key>& row : rows)
        table.insert(Common::pair<typename Table::key_type, std::string>(row.key, std::string(row.text)));
}

} // namespace

void _InitializeMaps()
{
    insertRows(eventClassStrings, eventClassRows);
    insertRows(eventSubClassStrings, eventSubClassRows);
    insertRows(eventDetailStrings, eventDetailRows);
}

} // namespace KVXSDL_PRIVATE
