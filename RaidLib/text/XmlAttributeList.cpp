/*
 * Stores the attribute pairs of one element and converts their text only when a getter asks for
 * it. Append keeps bare pointers, so the text behind them has to stay alive and unchanged until
 * the last lookup. Getters by name go through find and getters by index through valueAt; both
 * signal a missing pair with null, which the read helpers turn into 0 or false. A numeric getter
 * therefore cannot tell a missing attribute from a zero one, but Exists can.
 */
#include "RaidLib/text/XmlAttributeList.h"

#include <cstdlib>
#include <cstring>

namespace {

// Parsing stops at the first character that is not a digit, so "12px" gives 12 and "abc" gives 0;
// text out of range saturates at the limits of long.
long readLong(const char* text) { return text == nullptr ? 0 : std::strtol(text, nullptr, 10); }

unsigned long readULong(const char* text)
{
    return text == nullptr ? 0 : std::strtoul(text, nullptr, 10);
}

// Parsing as a double also accepts exponents: "1e3" gives 1000 here, while readULong stops at the
// 'e' and gives 1.
uint64_t readU64(const char* text)
{
    if (text == nullptr)
        return 0;
    double value = std::strtod(text, nullptr);
    // Converting a negative, NaN or too large double is undefined: clamp.
    if (!(value >= 0.0))
        return 0;
    // The bound is 2^64, which a double holds exactly; UINT64_MAX itself would round up to it, so
    // equality has to be clamped too.
    if (value >= 18446744073709551616.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(value);
}

bool readBool(const char* text)
{
    return text != nullptr && (text[0] == 't' || text[0] == 'T' || text[0] == '1');
}

}  // namespace

XmlAttributeList_C::XmlAttributeList_C(unsigned long initialEntries, unsigned long growthEntries)
    : entries_(initialEntries * EntrySize, (growthEntries == 0 ? 1 : growthEntries) * EntrySize)
{
}

void XmlAttributeList_C::setInitElements(unsigned long entries)
{
    entries_.AllocTo(entries * EntrySize);
    entries_.SetGrowBy(EntrySize);
}

void XmlAttributeList_C::setInitElements(unsigned long entries, unsigned long growthEntries)
{
    entries_.SetGrowBy((growthEntries == 0 ? 1 : growthEntries) * EntrySize);
    entries_.AllocTo(entries * EntrySize);
}

// Starting without room, doubling gives capacities of 1, 2, 4 and 8 pairs. The capacity is in
// bytes but the count is in pairs, hence the factor EntrySize in the room check.
void XmlAttributeList_C::Append(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    // A full list doubles its room: grown by one entry at a time, an
    // element of many attributes would be copied once for each of them.
    if (entries_.capacity - entries_.count * EntrySize < EntrySize)
        entries_.AllocTo(entries_.capacity < EntrySize ? EntrySize : entries_.capacity * 2);
    // A pair that finds no room even after growing is dropped.
    entries_.Insert(-1, SimpleXmlAttribute_S{name, value == nullptr ? "" : value});
}

// Scans in insertion order and compares case-sensitively. strcmp needs non-null names, which
// Append ensures by ignoring null ones. The result points into the array's storage, which a later
// Append may reallocate, so the getters read it at once.
const SimpleXmlAttribute_S* XmlAttributeList_C::find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (uint64_t i = 0; i < entries_.count; ++i)
        if (std::strcmp(entries_.storage[i].name, name) == 0)
            return &entries_.storage[i];
    return nullptr;
}

// Null means only that the index is out of range, because Append stores a null value as empty
// text.
const char* XmlAttributeList_C::valueAt(unsigned long index) const
{
    return index < entries_.count ? entries_.storage[index].value : nullptr;
}

bool XmlAttributeList_C::Exists(const char* name) const { return find(name) != nullptr; }

const char* XmlAttributeList_C::GetValue(const char* name) const
{
    const SimpleXmlAttribute_S* entry = find(name);
    return entry == nullptr ? "" : entry->value;
}

const char* XmlAttributeList_C::GetValue(unsigned long index) const
{
    const char* value = valueAt(index);
    return value == nullptr ? "" : value;
}

const char* XmlAttributeList_C::GetName(unsigned long index) const
{
    return index < entries_.count ? entries_.storage[index].name : nullptr;
}

long XmlAttributeList_C::GetLong(const char* name) const
{
    const SimpleXmlAttribute_S* entry = find(name);
    return readLong(entry == nullptr ? nullptr : entry->value);
}

long XmlAttributeList_C::GetLong(unsigned long index) const { return readLong(valueAt(index)); }

int64_t XmlAttributeList_C::GetI64(const char* name) const { return GetLong(name); }

int64_t XmlAttributeList_C::GetI64(unsigned long index) const { return GetLong(index); }

unsigned long XmlAttributeList_C::GetULong(const char* name) const
{
    const SimpleXmlAttribute_S* entry = find(name);
    return readULong(entry == nullptr ? nullptr : entry->value);
}

unsigned long XmlAttributeList_C::GetULong(unsigned long index) const
{
    return readULong(valueAt(index));
}

uint64_t XmlAttributeList_C::GetU64(const char* name) const
{
    const SimpleXmlAttribute_S* entry = find(name);
    return readU64(entry == nullptr ? nullptr : entry->value);
}

uint64_t XmlAttributeList_C::GetU64(unsigned long index) const { return readU64(valueAt(index)); }

bool XmlAttributeList_C::GetBool(const char* name) const
{
    const SimpleXmlAttribute_S* entry = find(name);
    return readBool(entry == nullptr ? nullptr : entry->value);
}

bool XmlAttributeList_C::GetBool(unsigned long index) const { return readBool(valueAt(index)); }
