// Event records as a simulated adapter sends them: the AifEventNotify
// record (firmware event type, type-specific words, group object and kind)
// alone or inside a 512-byte AIF, and the logical-drive unique identifiers
// the adapter answers for the decoder's address lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Sim {

class AacAdapter;

class AacEventRecord {
public:
    static constexpr size_t Size = 512 - 40; // what one AIF carries
    static constexpr size_t GroupObjectOffset = 124;
    static constexpr size_t GroupKindOffset = 132;

    explicit AacEventRecord(uint32_t type) : bytes_(Size, 0) { u32(0, type); }

    AacEventRecord& u8(size_t offset, uint8_t value);
    AacEventRecord& u16(size_t offset, uint16_t value);
    AacEventRecord& u32(size_t offset, uint32_t value);
    // The words from offset 4 on: r4, r8, r12, ...
    AacEventRecord& words(std::vector<uint32_t> values);
    AacEventRecord& group(uint32_t kind, uint32_t object);
    // The record cut to its first `size` bytes.
    AacEventRecord& truncate(size_t size);

    const std::vector<unsigned char>& bytes() const { return bytes_; }
    const unsigned char* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }

    // An event-notification AIF (command 1) carrying the record at FIB
    // offset 40, with the header size word covering it.
    std::vector<unsigned char> aif() const;

private:
    std::vector<unsigned char> bytes_;
};

// Answers CT_CID_TO_32BITS_UID from the model's logical drives: their
// unique identifier, or CT status 12 for a number the model does not have.
void answerContainerUids(AacAdapter& adapter);

} // namespace Sim
