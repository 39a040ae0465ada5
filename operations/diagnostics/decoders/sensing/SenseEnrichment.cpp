/*
 * Builds and edits the attribute nodes with which decoders enrich a decoded structure. The put
 * functions fill a map that is not yet in the tree, and the publish functions wrap such a map in a
 * node and hand it to its target. The set functions change a node that already exists by rewriting
 * its map. Flag rows and extended arrays are built on these same helpers, and a null target is
 * passed over without an error.
 */
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"

#include "common/containers/Pair.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/layouts/TypeProxy.h"

#include <vector>

namespace SenseEnrichment {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using MetaValue = Common::pair<std::string, Core::AttributeValue>;

// No target (a member the decoded tree lacks) takes no entry.
CompositePtr publishEntry(const CompositePtr& target, const char* kind, const AttributeMap& map)
{
    if (!target)
        return CompositePtr();
    const CompositePtr entry(new Core::AttributeComposite(kind, Core::AttributeValue(map)));
    target->Receive(entry);
    return entry;
}

// The elements, each as wide as `Element` and little-endian, as text.
template <class Element>
std::string elementsOf(const Common::WireBytes& reply, const ExtendedArray& array)
{
    std::vector<Element> elements(array.count);
    // The element's size picks both the read and the stride. The conditional widens every result
    // to its largest type, so the cast brings the value back to the element's own width.
    for (std::size_t i = 0; i < array.count; ++i)
        elements[i] = static_cast<Element>(sizeof(Element) == 8   ? reply.le64(array.offset + 8 * i)
                                           : sizeof(Element) == 4 ? reply.le32(array.offset + 4 * i)
                                                                  : reply.le16(array.offset + 2 * i));
    // The length is passed in bytes: four 32-bit elements give 16.
    return toNumberTypeProxyWithSize<Element>(elements.data(), elements.size() * sizeof(Element));
}

// The text of the array's elements, each as "0x" and upper-case digits.
std::string elementsText(const Common::WireBytes& reply, const ExtendedArray& array)
{
    // An empty array ends here, so the data pointer of an empty vector is never passed on.
    if (array.count == 0)
        return std::string();
    switch (array.width) {
    case 1: {
        std::vector<unsigned char> elements(array.count);
        reply.copyOut(array.offset, elements.data(), elements.size());
        return toNumberTypeProxyWithSize<unsigned char>(elements.data(), elements.size());
    }
    case 4:
        return elementsOf<unsigned int>(reply, array);
    case 8:
        return elementsOf<unsigned long long>(reply, array);
    default:
        return elementsOf<unsigned short>(reply, array);
    }
}

// The element width an array is read at (1, 2, 4 or 8; any other as 2)
// and the type its extended member names.
unsigned readWidth(unsigned width)
{
    // The fallback to 2 must agree with the default cases of elementsText and arrayType. A width
    // of 3 is read as words and named "WORD []".
    return width == 1 || width == 4 || width == 8 ? width : 2;
}

const char* arrayType(unsigned width)
{
    switch (width) {
    case 1:
        return "BYTE []";
    case 4:
        return "DWORD []";
    case 8:
        return "QWORD []";
    default:
        return "WORD []";
    }
}

} // namespace

AttributeMap mapOf(const Core::AttributeComposite& node)
{
    // A node whose value is not a map counts as having no attributes; setEntry would then replace
    // that value with a map of one entry.
    return node.second.holds<AttributeMap>() ? node.second.get<AttributeMap>() : AttributeMap();
}

CompositePtr node(const char* name, const AttributeMap& map)
{
    return CompositePtr(new Core::AttributeComposite(name, Core::AttributeValue(map)));
}

void setEntry(const CompositePtr& node, const char* name, const Core::AttributeValue& value)
{
    if (!node)
        return;
    // The map is copied out, changed and stored back, which keeps the other attributes and
    // replaces an earlier value of the same name.
    AttributeMap map = mapOf(*node);
    map[name] = value;
    node->second = Core::AttributeValue(map);
}

void putMetaValue(AttributeMap& map, const char* attribute, const Core::AttributeValue& value)
{
    // The attribute's name and value are stored as a pair under one key, so a map holds a single
    // meta-value and a later call replaces it.
    map[Dc::ATTR_NAME_META_VALUE] = Core::AttributeValue(MetaValue(attribute, value));
}

void putStatusMark(AttributeMap& map, const char* status)
{
    map[Dc::ATTR_NAME_STATUS] = Core::AttributeValue(status);
}

void putAssociation(AttributeMap& map, const AttributeMap& association)
{
    map[Dc::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(association);
}

void setMetaValue(const CompositePtr& member, const char* attribute, const Core::AttributeValue& value)
{
    setEntry(member, Dc::ATTR_NAME_META_VALUE, Core::AttributeValue(MetaValue(attribute, value)));
}

void setStatusMark(const CompositePtr& member, const char* status)
{
    setEntry(member, Dc::ATTR_NAME_STATUS, Core::AttributeValue(status));
}

AttributeMap bitEntryMap(unsigned char bit)
{
    AttributeMap map;
    map[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(bit);
    return map;
}

AttributeMap indexEntryMap(unsigned short index)
{
    AttributeMap map;
    map[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(index);
    return map;
}

CompositePtr publishBitEntry(const CompositePtr& target, const AttributeMap& map)
{
    return publishEntry(target, Dc::ATTR_NAME_BIT_POSITION, map);
}

CompositePtr publishIndexEntry(const CompositePtr& target, const AttributeMap& map)
{
    return publishEntry(target, Dc::ATTR_NAME_INDEX, map);
}

void addFlagBitEntries(const CompositePtr& target, const char* attribute, uint32_t value, uint32_t other,
                       const FlagBitRow* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const FlagBitRow& row = rows[i];
        // A row with either mask is used only if one of the two words has a bit of its mask. With
        // whenOwn 0x04 and whenOther 0, a value of 0x01 skips the row.
        const bool gated = row.whenOwn != 0 || row.whenOther != 0;
        if (gated && (value & row.whenOwn) == 0 && (other & row.whenOther) == 0)
            continue;
        // Shifting a 32-bit value by 32 or more is undefined, so a row with such a bit counts as
        // clear.
        const bool set = row.bit < 32 && (value >> row.bit & 1u) != 0;
        const char* text = set ? row.setText : row.clearText;
        // A clear bit can be made to depend on other bits: for bit 1 with clearWhenOwn 0x01, a
        // value of 0x00 leaves no entry, while 0x01 gives the clear text.
        if (text == nullptr || (!set && row.clearWhenOwn != 0 && (value & row.clearWhenOwn) == 0))
            continue;
        AttributeMap map = bitEntryMap(row.bit);
        putMetaValue(map, attribute, Core::AttributeValue(std::string(text)));
        const char* status = set ? row.setStatus : row.clearStatus;
        if (status != nullptr)
            putStatusMark(map, status);
        publishBitEntry(target, map);
    }
}

CompositePtr addExtendedMember(const CompositePtr& structure, const Common::WireBytes& reply,
                               const ExtendedArray& array)
{
    // The width is settled first because the bounds check divides by it. In a reply of 512 bytes,
    // an array of words at offset 500 may have 6 elements; 7 are refused.
    const unsigned width = readWidth(array.width);
    // The array must lie wholly inside the reply; the count is checked
    // before it is multiplied so that no length wraps.
    if (array.offset > reply.size() || array.count > (reply.size() - array.offset) / width)
        return CompositePtr();
    // The copy carries the settled width, so the elements are read at the same width that was
    // checked.
    ExtendedArray read = array;
    read.width = width;
    AttributeMap map;
    map[Dc::ATTR_NAME_TYPE] = Core::AttributeValue(arrayType(width));
    // Size and offset are published as the caller gave them, not worked out from the checked
    // numbers.
    map[Dc::ATTR_NAME_SIZE] = array.size;
    map[Dc::ATTR_NAME_OFFSET] = array.offsetValue;
    map[Dc::ATTR_NAME_NAME] = Core::AttributeValue(array.name);
    map[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(elementsText(reply, read));
    return publishEntry(structure, Dc::ATTR_NAME_MEMBER, map);
}

} // namespace SenseEnrichment
