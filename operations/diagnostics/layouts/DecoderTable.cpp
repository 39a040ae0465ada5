#include "operations/diagnostics/layouts/DecoderTable.h"

#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"

namespace DecoderTable {

namespace {

using namespace SenseEnrichment;
using Common::WireBytes;
using Operations::ReadDeviceDiagnosticInfo;

uint32_t valueOf(const Common::WireBytes& reply, std::size_t offset, unsigned width)
{
    switch (width) {
    case 4:
        return reply.le32(offset);
    case 2:
        return reply.le16(offset);
    default:
        return reply.u8(offset);
    }
}

// The row's member in the decoded structure; none for a row without one.
CompositePtr decodedMember(const CompositePtr& structure, const DecoderMember& m)
{
    return m.decoded == nullptr ? CompositePtr() : ReadDeviceDiagnosticInfo::findComposite(structure, *m.decoded);
}

void decodeExtendedDriveMap(const CompositePtr& structure, const DecoderInput& input, const DecoderMember& m)
{
    const uint16_t offset = input.reply.le16(m.offset);
    if (m.absentAtOffsetZero && offset == 0)
        return;
    const std::size_t bytes = (static_cast<std::size_t>(input.maxPhysicalUnits) + 7) / 8;
    // The map's place and size come from the controller: it is published
    // only where all of its bytes lie inside the reply.
    const CompositePtr extended =
        addExtendedMember(structure, input.reply,
                          {m.member, offset, bytes, 1, Core::AttributeValue(offset),
                           Core::AttributeValue(static_cast<unsigned long>(8 * bytes))});
    if (extended)
        addDriveEntries(extended, input.reply, offset, bytes);
}

} // namespace

void addDriveEntries(const CompositePtr& target, const Common::WireBytes& reply, std::size_t offset, std::size_t bytes)
{
    for (std::size_t byte = 0; byte < bytes; ++byte) {
        const uint8_t bits = reply.u8(offset + byte);
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((bits >> bit & 1u) == 0)
                continue;
            const auto index = static_cast<unsigned short>(8 * byte + bit);
            AttributeMap entry = indexEntryMap(index);
            putAssociation(entry, deviceNumberAssociationBig(index));
            publishBitEntry(target, entry);
        }
    }
}

void decodeMember(const CompositePtr& structure, const DecoderInput& input, const DecoderMember& m)
{
    if (m.gate != nullptr && !m.gate(input))
        return;
    const Common::WireBytes& reply = input.reply;
    switch (m.test) {
    case MemberTest::Flags: {
        const uint32_t other = m.companionOffset < 0 ? 0 : reply.u8(static_cast<std::size_t>(m.companionOffset));
        addFlagBitEntries(decodedMember(structure, m), m.attribute,
                          valueOf(reply, m.offset, m.width), other, m.rows, m.rowCount);
        break;
    }
    case MemberTest::DriveMap:
        addDriveEntries(decodedMember(structure, m), reply, m.offset, m.width);
        break;
    case MemberTest::Code: {
        const CompositePtr member = decodedMember(structure, m);
        if (m.codeText != nullptr)
            setMetaValue(member, m.attribute, Core::AttributeValue(m.codeText(valueOf(reply, m.offset, m.width))));
        if (m.codeStatus != nullptr)
            setStatusMark(member, m.codeStatus);
        break;
    }
    case MemberTest::ExtendedDriveMap:
        decodeExtendedDriveMap(structure, input, m);
        break;
    }
}

void decodeMembers(const CompositePtr& structure, const DecoderInput& input, const DecoderMember* members,
                   std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        decodeMember(structure, input, members[i]);
}

} // namespace DecoderTable
