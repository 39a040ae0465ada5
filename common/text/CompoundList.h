// A list of text items that travels inside one attribute value, its items
// joined by COMPOUND_ATTRIBUTE_VALUE_DELIMITER. Items keep the order in
// which they were added; a list made without duplicates keeps each text
// once.
#pragma once

#include <cstddef>
#include <string>

#include "common/containers/List.h"

// The delimiter of compound attribute values: "*-*".
extern const char* const COMPOUND_ATTRIBUTE_VALUE_DELIMITER;

namespace Common {

class CompoundList {
public:
    using const_iterator = list<std::string>::const_iterator;

    explicit CompoundList(bool allowDuplicates);
    // The items of the text (see GenerateCompoundListFor).
    CompoundList(const std::string& text, bool allowDuplicates);

    // Adds the items of a delimited text: the texts between delimiters, an
    // empty text between two delimiters being an empty item, and one empty
    // item at the end when the text ends with the delimiter. An empty text
    // adds nothing.
    void GenerateCompoundListFor(const std::string& text);

    // Appends the item unless duplicates are not allowed and it is present.
    void Add(const std::string& item);
    // True when an item equals the text exactly (case matters).
    bool contains(const std::string& item) const;

    // Adds every item of the other list, in its order.
    void Merge(const CompoundList& other);
    void Merge(const std::string& text);
    // Removes every occurrence of each item of the other list.
    void Remove(const CompoundList& other);
    void Remove(const std::string& text);
    void Clear();

    std::size_t size() const;
    const_iterator begin() const;
    const_iterator end() const;

    // The items joined by the delimiter; an empty delimiter means
    // COMPOUND_ATTRIBUTE_VALUE_DELIMITER.
    std::string toString(const std::string& delimiter = std::string()) const;

    // Same size, and every item of this list is in the other; order does
    // not matter.
    bool operator==(const CompoundList& other) const;
    bool operator!=(const CompoundList& other) const { return !(*this == other); }

    friend void swap(CompoundList& a, CompoundList& b);

private:
    list<std::string> m_items;
    bool m_allowDuplicates;
};

} // namespace Common
