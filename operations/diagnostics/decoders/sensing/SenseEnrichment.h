// What the controller-command decoders add to the members of a decoded
// structure: meta-values and status marks in a member's own map, bit and
// index entries published into a member (or into an index entry),
// association entries in an entry's map, and extended members for arrays
// that a reply places at an offset of its own. Flag members are enriched
// from tables of bit rows by one routine.
#pragma once

#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace SenseEnrichment {

using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

// The node's map, or an empty one when its value is not a map.
AttributeMap mapOf(const Core::AttributeComposite& node);
// A node named `name` whose value is `map`.
CompositePtr node(const char* name, const AttributeMap& map);
// Sets one entry of the node's map, keeping the others.
void setEntry(const CompositePtr& node, const char* name, const Core::AttributeValue& value);

// "ATTR_NAME_META_VALUE" = (attribute, value); a second one replaces the first.
void putMetaValue(AttributeMap& map, const char* attribute, const Core::AttributeValue& value);
// "ATTR_NAME_STATUS" = status.
void putStatusMark(AttributeMap& map, const char* status);
// "ATTR_NAME_ASSOCIATION" = association.
void putAssociation(AttributeMap& map, const AttributeMap& association);

// The same, on a member's own map.
void setMetaValue(const CompositePtr& member, const char* attribute, const Core::AttributeValue& value);
void setStatusMark(const CompositePtr& member, const char* status);

// A fresh entry map: "ATTR_NAME_VALUE" = the bit number or the index.
AttributeMap bitEntryMap(unsigned char bit);
AttributeMap indexEntryMap(unsigned short index);
// Publishes an "ATTR_NAME_BIT_POSITION" or "ATTR_NAME_INDEX" node with
// `map` into `target` and answers the node; with no target, nothing (an
// empty pointer). setEntry and the marks above leave an empty node alone.
CompositePtr publishBitEntry(const CompositePtr& target, const AttributeMap& map);
CompositePtr publishIndexEntry(const CompositePtr& target, const AttributeMap& map);

// One tested bit of a flag member. The row is looked at only when the
// member's value has a bit of `whenOwn` set, or the companion value has a
// bit of `whenOther` set (both 0: always). A set bit gives the entry with
// `setText`; a clear bit gives the entry with `clearText` when the row has
// one and, when `clearWhenOwn` is not 0, the member's value has a bit of it
// set. A status of null adds no status mark.
struct FlagBitRow {
    unsigned char bit;
    const char* setText;
    const char* setStatus;
    const char* clearText;
    const char* clearStatus;
    uint32_t whenOwn;
    uint32_t whenOther;
    uint32_t clearWhenOwn;
};

// A row that gives an entry only for a set bit.
constexpr FlagBitRow setOnly(unsigned char bit, const char* text, const char* status = nullptr)
{
    return {bit, text, status, nullptr, nullptr, 0, 0, 0};
}
// A row that gives an entry either way.
constexpr FlagBitRow setOrClear(unsigned char bit, const char* setText, const char* clearText,
                                const char* setStatus = nullptr, const char* clearStatus = nullptr)
{
    return {bit, setText, setStatus, clearText, clearStatus, 0, 0, 0};
}

// Publishes the bit entries of `value` into `target`, in the rows' order:
// each holds the bit number, the meta-value (attribute, text) and the
// row's status mark.
void addFlagBitEntries(const CompositePtr& target, const char* attribute, uint32_t value, uint32_t other,
                       const FlagBitRow* rows, std::size_t count);

template <std::size_t N>
void addFlagBitEntries(const CompositePtr& target, const char* attribute, uint32_t value, uint32_t other,
                       const FlagBitRow (&rows)[N])
{
    addFlagBitEntries(target, attribute, value, other, rows, N);
}

// An array the reply places at `offset`: `count` little-endian elements
// of `width` bytes (1, 2, 4 or 8). `offsetValue` is the offset as its offset member holds
// it, `size` the extended member's "ATTR_NAME_SIZE".
struct ExtendedArray {
    const char* name;
    std::size_t offset;
    std::size_t count;
    unsigned width;
    Core::AttributeValue offsetValue;
    Core::AttributeValue size;
};

// Publishes the extended member of `array` into `structure` and answers
// it, when the whole array lies inside `reply`; otherwise adds nothing and
// answers an empty pointer.
CompositePtr addExtendedMember(const CompositePtr& structure, const Common::WireBytes& reply,
                               const ExtendedArray& array);

// The characters from `offset` up to the first zero byte, at most `width`
// of them and only those inside the reply, taken as they are.
using Common::textAt;

} // namespace SenseEnrichment
