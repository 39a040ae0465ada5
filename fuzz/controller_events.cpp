// The controller event log of a RIS data area from any bytes: the input as
// a whole area of its own size, laid over the event count, start slot and
// ring of a full-size area, and cut into single event records.
#include "diaglib/events/EventDecoding.h"
#include "diaglib/events/EventTextTables.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using KVXSDL_PRIVATE::RisEventLayout;
    static const bool filled = (KVXSDL_PRIVATE::_InitializeMaps(), true);
    (void)filled;

    Common::list<KVXSDL_PRIVATE::SingleLogEvent> events;
    std::string serial;

    // Exactly the input's bytes, so a read past the area is an overrun.
    std::vector<unsigned char> area(data, data + size);
    const unsigned long areaSize = area.size();
    KVXSDL_PRIVATE::DecodeDataArea(area.empty() ? nullptr : area.data(), areaSize, events, serial);

    std::vector<unsigned char> full(RisEventLayout::MinimumAreaSize, 0);
    std::memcpy(full.data() + RisEventLayout::EventCountOffset, data,
                std::min<size_t>(size, full.size() - RisEventLayout::EventCountOffset));
    const unsigned long fullSize = full.size();
    events.clear();
    KVXSDL_PRIVATE::DecodeDataArea(full.data(), fullSize, events, serial);

    for (size_t at = 0; at + sizeof(velkor_event_log) <= size; at += sizeof(velkor_event_log)) {
        velkor_event_log record;
        std::memcpy(&record, data + at, sizeof record);
        std::string timestamp, classText, subclassText, summary, detail;
        KVXSDL_PRIVATE::DecodeEvent(record, timestamp, classText, subclassText, summary, detail);
    }
    return 0;
}
