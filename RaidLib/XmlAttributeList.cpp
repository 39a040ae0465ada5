#include "RaidLib/XmlAttributeList.h"

#include <cstdlib>
#include <cstring>

namespace {

long readLong(const char* text) { return text == nullptr ? 0 : std::strtol(text, nullptr, 10); }

unsigned long readULong(const char* text)
{
    return text == nullptr ? 0 : std::strtoul(text, nullptr, 10);
}

uint64_t readU64(const char* text)
{
    if (text == nullptr)
        return 0;
    double value = std::strtod(text, nullptr);
    // Converting a negative, NaN or too large double is undefined: clamp.
    if (!(value >= 0.0))
        return 0;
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
    : growth_(growthEntries == 0 ? 1 : growthEntries)
{
    reserveEntries(initialEntries);
}

void XmlAttributeList_C::reserveEntries(unsigned long entries)
{
    if (entries > entries_.capacity())
        entries_.reserve(entries);
}

void XmlAttributeList_C::setInitElements(unsigned long entries)
{
    reserveEntries(entries);
    growth_ = 1;
}

void XmlAttributeList_C::setInitElements(unsigned long entries, unsigned long growthEntries)
{
    growth_ = growthEntries == 0 ? 1 : growthEntries;
    reserveEntries(entries);
}

void XmlAttributeList_C::Append(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    if (entries_.size() == entries_.capacity()) {
        // Grow to the next multiple of the growth step.
        unsigned long wanted = Count() + 1;
        reserveEntries((wanted + growth_ - 1) / growth_ * growth_);
    }
    entries_.push_back({name, value == nullptr ? "" : value});
}

const SimpleXmlAttribute_S* XmlAttributeList_C::find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const SimpleXmlAttribute_S& entry : entries_)
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

const char* XmlAttributeList_C::valueAt(unsigned long index) const
{
    return index < entries_.size() ? entries_[index].value : nullptr;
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
    return index < entries_.size() ? entries_[index].name : nullptr;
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
