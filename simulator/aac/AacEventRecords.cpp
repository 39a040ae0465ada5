/*
 * Builds an event record in a zeroed byte block and wraps it in an AIF, and separately answers
 * unique identifier lookups from the adapter's model. The setters return the record itself, so
 * calls can be chained, and the order counts: a later write replaces an earlier one at the same
 * place, and a cut record refuses writes beyond its new end.
 */
#include "simulator/aac/AacEventRecords.h"

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <stdexcept>

namespace Sim {

namespace {

constexpr uint32_t CtCidTo32BitsUid = 165;
constexpr uint32_t CtStatusNoSuchContainer = 12;

void checkRoom(const std::vector<unsigned char>& bytes, size_t offset, size_t width)
{
    // Subtracts instead of adding, so a huge offset cannot wrap around and pass. In a full record
    // of 472 bytes, a 4-byte field at 470 throws because only 2 bytes are left.
    if (offset > bytes.size() || width > bytes.size() - offset)
        throw std::out_of_range("event record field beyond the record");
}

} // namespace

AacEventRecord& AacEventRecord::u8(size_t offset, uint8_t value)
{
    checkRoom(bytes_, offset, 1);
    bytes_[offset] = value;
    return *this;
}

AacEventRecord& AacEventRecord::u16(size_t offset, uint16_t value)
{
    checkRoom(bytes_, offset, 2);
    putLe16(bytes_.data(), offset, value);
    return *this;
}

AacEventRecord& AacEventRecord::u32(size_t offset, uint32_t value)
{
    checkRoom(bytes_, offset, 4);
    putLe32(bytes_.data(), offset, value);
    return *this;
}

// The 31st value lands on byte 124, the group object, and the 33rd on the group kind at 132. With
// lists that long, group() has to come afterwards to keep its values.
AacEventRecord& AacEventRecord::words(std::vector<uint32_t> values)
{
    size_t offset = 4;
    for (uint32_t value : values) {
        u32(offset, value);
        offset += 4;
    }
    return *this;
}

AacEventRecord& AacEventRecord::group(uint32_t kind, uint32_t object)
{
    u32(GroupObjectOffset, object);
    return u32(GroupKindOffset, kind);
}

// Only ever shortens; a size at or above the present one changes nothing.
AacEventRecord& AacEventRecord::truncate(size_t size)
{
    if (size < bytes_.size())
        bytes_.resize(size);
    return *this;
}

std::vector<unsigned char> AacEventRecord::aif() const
{
    std::vector<unsigned char> fib(512, 0);
    // A full record gives 512, and one cut to 100 bytes gives 140. The returned block is 512 bytes
    // either way, with zeros after the record.
    const size_t size = 40 + bytes_.size();
    fib[6] = 1;                                           // StructType
    putLe16(fib.data(), 8, static_cast<uint16_t>(size));  // Size
    putLe16(fib.data(), 10, 512);                         // SenderSize
    putLe32(fib.data(), 32, 1);                           // AIF command: event notification
    std::copy(bytes_.begin(), bytes_.end(), fib.begin() + 40);
    return fib;
}

// The handler keeps a reference to the adapter and searches its model on each request, so drives
// added or renumbered later are found. If two share a number, the last one's identifier is
// answered.
void answerContainerUids(AacAdapter& adapter)
{
    adapter.setContainerHandler(AacVmContainerConfig, CtCidTo32BitsUid, [&adapter](const AacContainerRequest& request) {
        AacContainerAnswer answer;
        answer.ctStatus = CtStatusNoSuchContainer;
        for (const AacContainer& container : adapter.model().containers) {
            if (container.number == request.parameters[0]) {
                answer.ctStatus = AacCtStatus::Ok;
                answer.result1 = container.uniqueId;
            }
        }
        return answer;
    });
}

} // namespace Sim
