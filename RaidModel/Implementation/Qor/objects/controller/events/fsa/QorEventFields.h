// Reading the fields of one firmware event record for the event decoders:
// little-endian values at byte offsets of the 392-byte record, and texts
// that end at their NUL or at the end of the details area, whichever comes
// first. Every read goes through one bounds-checked reader; a field beyond
// the record reads as 0.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/bytes/WireText.h"
#include "fsaapi/aif/FsaEventPoll.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace QorEventFields {

// Where the details area ends, and the offsets of the fields every record
// has, taken from the record's members. The word after the details, which
// the API leaves reserved, holds the event's time stamp.
constexpr size_t DetailsEnd = offsetof(tag_FSA_EVENT, details) + sizeof(tag_FSA_EVENT::details);
constexpr size_t TimeStampOffset = offsetof(tag_FSA_EVENT, reserved1);
constexpr size_t GroupCodeOffset = offsetof(tag_FSA_EVENT, group) + offsetof(tag_FSA_EVENT_GROUP_INFO, groupKind);
constexpr size_t GroupObjectOffset = offsetof(tag_FSA_EVENT, group) + offsetof(tag_FSA_EVENT_GROUP_INFO, object);
constexpr size_t GroupLogicalDriveOffset = GroupObjectOffset + offsetof(tag_FSA_CONTAINER, containerNumber);
constexpr size_t GroupChannelOffset = GroupObjectOffset + offsetof(FSA_STORAGE_DEVICE, bus);
constexpr size_t GroupDeviceOffset = GroupObjectOffset + offsetof(FSA_STORAGE_DEVICE, target);
static_assert(DetailsEnd == 328 && TimeStampOffset == 328 && GroupCodeOffset == 332, "event record layout");
static_assert(GroupLogicalDriveOffset == 336 && GroupChannelOffset == 344 && GroupDeviceOffset == 348,
              "event group layout");

inline Common::ByteReader reader(const tag_FSA_EVENT& event) { return Common::ByteReader(&event, sizeof event); }

inline uint32_t word(const tag_FSA_EVENT& event, size_t offset) { return reader(event).le32(offset); }
inline uint16_t u16(const tag_FSA_EVENT& event, size_t offset) { return reader(event).le16(offset); }
inline int16_t s16(const tag_FSA_EVENT& event, size_t offset) { return static_cast<int16_t>(u16(event, offset)); }
inline uint8_t u8(const tag_FSA_EVENT& event, size_t offset) { return reader(event).u8(offset); }
inline uint64_t u64(const tag_FSA_EVENT& event, size_t offset) { return reader(event).le64(offset); }

// The text at `offset`, ending at its NUL, at `end` or at the end of the
// details area.
inline std::string text(const tag_FSA_EVENT& event, size_t offset, size_t end = DetailsEnd)
{
    if (end > DetailsEnd)
        end = DetailsEnd;
    return Common::textAt(reader(event), offset, offset < end ? end - offset : 0);
}

// `width` bytes at `offset` (within the details area) as they stand.
inline std::string bytes(const tag_FSA_EVENT& event, size_t offset, size_t width)
{
    std::string out;
    const Common::ByteReader in = reader(event);
    for (size_t at = offset; at < offset + width && at < DetailsEnd && in.has(at, 1); ++at)
        out.push_back(static_cast<char>(in.u8(at)));
    return out;
}

// The text of `value` in a list of names by value (0 first); `fallback`
// for a value past the list or a gap (a null entry).
template <size_t N>
const char* nameOf(const char* const (&names)[N], uint32_t value, const char* fallback)
{
    return value < N && names[value] != nullptr ? names[value] : fallback;
}

} // namespace QorEventFields
