// The name/value pairs of one XML element, in document order, as pointers
// into the parser's text (no copies): an object collects its element's
// attributes while it is read and looks them up by name afterwards.
#pragma once

#include "RaidLib/text/ByRefArray.h"

#include <cstdint>

struct SimpleXmlAttribute_S {
    const char* name;
    const char* value;
};

class XmlAttributeList_C {
public:
    // Room for `initialEntries` pairs, growing by `growthEntries` pairs at a
    // time (0 counts as 1). Running out of memory while growing throws
    // DynamicBufferException.
    XmlAttributeList_C(unsigned long initialEntries, unsigned long growthEntries);
    XmlAttributeList_C(const XmlAttributeList_C&) = delete;
    XmlAttributeList_C& operator=(const XmlAttributeList_C&) = delete;

    // Makes room for `entries` pairs, then grows one pair at a time.
    void setInitElements(unsigned long entries);
    // Sets the growth step first, then makes room for `entries` pairs.
    void setInitElements(unsigned long entries, unsigned long growthEntries);

    // Appends a pair; a null name is ignored, a null value is stored as the
    // empty text. Names may repeat.
    void Append(const char* name, const char* value);

    unsigned long Count() const { return static_cast<unsigned long>(entries_.count); }
    // Room, in pairs.
    unsigned long Capacity() const
    {
        return static_cast<unsigned long>(entries_.capacity / EntrySize);
    }

    // Lookups by name find the first pair of exactly that name; lookups by
    // index treat an index at or beyond Count() as a missing attribute.
    bool Exists(const char* name) const;
    const char* GetValue(const char* name) const;   // "" when missing
    const char* GetValue(unsigned long index) const;
    const char* GetName(unsigned long index) const;  // null when missing
    long GetLong(const char* name) const;             // base 10; 0 when missing
    long GetLong(unsigned long index) const;
    int64_t GetI64(const char* name) const;
    int64_t GetI64(unsigned long index) const;
    unsigned long GetULong(const char* name) const;
    unsigned long GetULong(unsigned long index) const;
    // Read as a floating-point number and truncated: exact up to 2^53;
    // negative values give 0, values past the range the largest value.
    uint64_t GetU64(const char* name) const;
    uint64_t GetU64(unsigned long index) const;
    // True when the value begins with 't', 'T' or '1'.
    bool GetBool(const char* name) const;
    bool GetBool(unsigned long index) const;

private:
    const SimpleXmlAttribute_S* find(const char* name) const;
    const char* valueAt(unsigned long index) const;
    static constexpr unsigned long EntrySize = sizeof(SimpleXmlAttribute_S);

    ByRefArray_TC<SimpleXmlAttribute_S> entries_;
};
