// Reading the identify-controller reply by member name: every access goes
// through the bounds-checked reader, so a member beyond a short reply reads
// as zero.
#pragma once

#include "common/containers/CopyPtr.h"
#include "schema/controllers/ControllerRecords.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <cstdint>
#include <string>

namespace Operations {

class IdentifyFields {
public:
    explicit IdentifyFields(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify)
        : m_bytes(identify.bytes(), identify.size())
    {
    }

    // The member as an unsigned number of its width (1, 2 or 4 bytes).
    uint32_t value(const StructureLayouts::IdentifyControllerLayout::Member& member) const
    {
        switch (member.size) {
        case 1:
            return m_bytes.u8(member.offset);
        case 2:
            return m_bytes.le16(member.offset);
        default:
            return m_bytes.le32(member.offset);
        }
    }
    bool bit(const StructureLayouts::IdentifyControllerLayout::Member& member, unsigned bitNumber) const
    {
        return ((value(member) >> bitNumber) & 1u) != 0;
    }
    uint8_t byteAt(std::size_t offset) const { return m_bytes.u8(offset); }
    bool flag(const StructureLayouts::IdentifyControllerLayout::Flag& flag) const { return ((byteAt(flag.offset) >> flag.bit) & 1u) != 0; }
    // Feature byte N of pbFeaturesSupported.
    uint8_t feature(std::size_t n) const { return m_bytes.u8(StructureLayouts::IdentifyControllerLayout::featureByte(n)); }
    // A character member up to its first NUL byte, never beyond its width
    // or the reply.
    std::string text(const StructureLayouts::IdentifyControllerLayout::Member& member) const
    {
        return Common::textAt(m_bytes, member.offset, member.size);
    }
    const Common::WireBytes& bytes() const { return m_bytes; }

private:
    Common::WireBytes m_bytes;
};

} // namespace Operations
