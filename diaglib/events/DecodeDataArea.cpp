// The event ring of a RIS data area, oldest record first.
#include "diaglib/events/EventDecoding.h"

#include "common/text/Conversion.h"
#include "common/bytes/WireBytes.h"

namespace KVXSDL_PRIVATE {

bool DecodeDataArea(const unsigned char* area, const unsigned long& size, Common::list<SingleLogEvent>& events,
                    std::string& serialNumber)
{
    using Layout = RisEventLayout;
    // Read only; the reader's interface takes a writable pointer.
    const Common::WireBytes bytes(const_cast<unsigned char*>(area), area == nullptr ? 0 : size);

    char serial[Layout::SerialNumberLength];
    if (bytes.copyOut(Layout::SerialNumberOffset, serial, sizeof serial))
        serialNumber = Common::Trim(std::string(serial, sizeof serial));
    else
        serialNumber.clear();

    if (!bytes.has(0, Layout::MinimumAreaSize))
        return false;

    const uint16_t count = bytes.be16(Layout::EventCountOffset);
    const uint16_t startSlot = bytes.be16(Layout::StartSlotOffset);
    // The start slot counts only when it is below the event count and
    // inside the ring; otherwise the walk starts at slot 0.
    std::size_t slot = (startSlot < count && startSlot < Layout::RingSlots) ? startSlot : 0;

    for (uint16_t index = 0; index < count; ++index) {
        velkor_event_log record{};
        bytes.copyOut(Layout::RingOffset + slot * Layout::RecordSize, &record, sizeof record);
        SingleLogEvent event;
        event.index = index;
        DecodeEvent(record, event.timestamp, event.classText, event.subclassText, event.summary, event.detail);
        events.push_back(event);
        slot = (slot + 1) % Layout::RingSlots;
    }
    return true;
}

} // namespace KVXSDL_PRIVATE
