/*
 * Turns attribute names and raw values into text for people. Two static maps, filled from the row
 * tables by whichever lookup runs first, are consulted before any rule. A name without an entry
 * comes back unchanged, while a value without one is reworded, summarised or cut according to its
 * attribute and its shape.
 */
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/present/PresenterMapRows.h"

#include <cctype>

namespace KVXSDL_PRIVATE {

Common::map<std::string, std::string> CKWTPresenter::sm_displayNames;
Common::map<std::string, std::string> CKWTPresenter::sm_displayValues;

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char toUpper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char toLower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string text)
{
    for (char& c : text)
        c = toLower(c);
    return text;
}

// A value beginning "0x": a number or a byte list. A long list whose items
// all equal the first, and are all zero, is summarised.
std::string hexDisplay(const std::string& value)
{
    // Up to 40 characters the text is only lowercased, so a short list of zeroes keeps its items.
    if (value.size() <= 40)
        return lowered(value);
    const std::string::size_type p = value.find("0x", 2);
    if (p == std::string::npos || p < 3)
        return lowered(value);
    // The first item has g digits; p covers "0x", those digits and one separator, and so is the
    // step between items. In "0x00 0x00 ..." p is 5 and g is 2, and nine such items (44
    // characters) give "All Zeroes (9 x [0x00])". The test for p below 3 keeps this subtraction
    // from wrapping.
    const std::string::size_type g = p - 3;
    const std::string first = value.substr(2, g);
    unsigned long long n = 1;
    for (std::string::size_type at = p + 2; at < value.size(); at += p) {
        if (at + g > value.size() || value.compare(at, g, first) != 0)
            return lowered(value);
        ++n;
    }
    const std::string low = lowered(first);
    if (low.find_first_not_of('0') != std::string::npos)
        return lowered(value);
    return "All Zeroes (" + std::to_string(n) + " x [0x" + low + "])";
}

// Both lookups test the values map because it is filled last: once it has an entry, the names are
// loaded too.
void initialiseOnFirstUse(const Common::map<std::string, std::string>& values)
{
    if (values.empty())
        CKWTPresenter::InitializeStringMaps();
}

} // namespace

// Control characters such as tab and newline count too, although they are ASCII.
bool isNonASCIIChar(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 32 || byte > 126;
}

void CKWTPresenter::InitializeStringMaps()
{
    std::size_t count = 0;
    const DisplayNameRow* names = displayNameRows(count);
    for (std::size_t i = 0; i < count; ++i)
        sm_displayNames[names[i].name] = names[i].text;
    const DisplayValueTable* tables = displayValueTables(count);
    for (std::size_t t = 0; t < count; ++t)
        for (std::size_t i = 0; i < tables[t].count; ++i) {
            const DisplayValueRow& row = tables[t].rows[i];
            // A later row replaces an earlier one with the same key. displayValue must join name
            // and value the same way to find the entry.
            sm_displayValues[std::string(row.name) + row.value] = row.text;
        }
}

std::string CKWTPresenter::displayName(const std::string& name)
{
    initialiseOnFirstUse(sm_displayValues);
    auto found = sm_displayNames.find(name);
    return found == sm_displayNames.end() ? name : found->second;
}

std::string CKWTPresenter::displayValue(const std::string& name, const std::string& value,
                                        const std::string& context)
{
    initialiseOnFirstUse(sm_displayValues);
    auto found = sm_displayValues.find(name + value);
    if (found != sm_displayValues.end())
        return found->second;
    if (name == "ATTR_NAME_NAME") {
        if (context == "ATTR_NAME_STRUCTURE" && value.size() > 1)
            return sentCase(value, " ");
        // Anything before the first capital is dropped, so "mTotalSize" becomes "Total Size".
        // Without a capital, "total_size" reaches the same text through sentCase.
        for (std::string::size_type i = 0; i < value.size(); ++i)
            if (isUpper(value[i]))
                return wordBreaker(value.substr(i));
        return sentCase(value, " ");
    }
    if (value.size() > 2 && value.compare(0, 2, "0x") == 0)
        return hexDisplay(value);
    // Keeps what precedes the first unprintable byte, which is nothing if the value starts with
    // one.
    for (std::string::size_type i = 0; i < value.size(); ++i)
        if (isNonASCIIChar(value[i]))
            return value.substr(0, i);
    return value;
}

// Underscores end a word and are dropped. The separator is written only when a word starts after
// earlier output, so leading, trailing or doubled underscores add none: "TOTAL__SIZE" gives "Total
// Size".
std::string CKWTPresenter::sentCase(const std::string& text, const std::string& separator)
{
    std::string out;
    bool wordStart = true;
    for (char c : text) {
        if (c == '_') {
            wordStart = true;
            continue;
        }
        if (wordStart) {
            if (!out.empty())
                out += separator;
            out += toUpper(c);
            wordStart = false;
        } else {
            out += toLower(c);
        }
    }
    return out;
}

std::string CKWTPresenter::wordBreaker(const std::string& text)
{
    if (text.size() < 2)
        return text;
    std::string out;
    bool spaceAfter = false;
    for (std::string::size_type j = 0; j + 1 < text.size(); ++j) {
        const char a = text[j];
        const char b = text[j + 1];
        // Remembers whether the previous pair already wrote a space, so the "S" of "TotalSize"
        // gets one space and not two.
        const bool previousSpaceAfter = spaceAfter;
        spaceAfter = false;
        if ((isLower(a) && !isLower(b)) || (isDigit(a) && isLower(b))) {
            out += a;
            out += ' ';
            spaceAfter = true;
        } else if (!isLower(a) && !isDigit(a) && isLower(b) && j >= 1 && !previousSpaceAfter) {
            // A capital that starts a lowercase run is split from the capitals before it: "PCIBus"
            // becomes "PCI Bus".
            out += ' ';
            out += a;
        } else {
            out += a;
        }
    }
    // The loop reads pairs and stops one short, so the last character is copied here.
    out += text.back();
    return out;
}

} // namespace KVXSDL_PRIVATE
