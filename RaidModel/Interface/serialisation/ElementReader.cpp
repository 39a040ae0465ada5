/*
 * Collects an element's attributes from the pull parser into a list, then turns list entries into
 * typed fields. Whole numbers pass from wholeDecimal, which splits the text into sign and
 * magnitude, through the range checks of wholeSignedText or wholeUnsignedText, to wholeSigned and
 * wholeUnsigned, which throw where those return false. Text for fixed buffers takes its read-back
 * form first and is cut to size after that.
 */
#include "RaidModel/Interface/serialisation/ElementReader.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/text/XmlAttributeList.h"
#include "RaidModel/Interface/serialisation/SavedTextForm.h"
#include "common/text/CharacterCut.h"

#include <vector>

bool atElement(const SimpleXmlParser& parser, const char* name)
{
    return parser.getTagName() != nullptr && std::strcmp(parser.getTagName(), name) == 0;
}

void readElementAttributes(SimpleXmlParser& parser, const char* element,
                           XmlAttributeList_C& attributes)
{
    do {
        // In a do-while, continue jumps to the loop condition, so a skipped step still advances
        // the parser.
        if (!atElement(parser, element))
            continue;
        if (parser.isTagEnd())
            return;
        if (parser.getAttrName() != nullptr)
            attributes.Append(parser.getAttrName(), parser.getAttrValue());
    } while (parser.parseNext());
}

void refuseDocumentNotWhole(const SimpleXmlParser& parser, const char* root)
{
    // The scan ends names inside the text it is given, so it needs a copy; the copy must outlive
    // `open`, whose pointers lead into it.
    std::vector<char> text(parser.unread(), parser.unread() + parser.unreadSize());
    SimpleXmlParser scan(text.data(), static_cast<unsigned long>(text.size()));
    // The names of the elements open, outermost first; they point into
    // `text`, where the scan ended each name in place.
    std::vector<const char*> open;
    while (scan.parseNext()) {
        const char* name = scan.getTagName();
        if (name == nullptr)
            continue;
        if (scan.isTagStart()) {
            if (open.empty() && std::strcmp(name, root) != 0)
                break;
            open.push_back(name);
        }
        // Tested even after a push, so a step that is both start and end opens and closes its
        // element at once.
        if (!scan.isTagEnd())
            continue;
        // "/>" ends the element its start tag opened; an end tag must
        // name the innermost element open.
        if (open.empty() || (!scan.isTagEmpty() && std::strcmp(open.back(), name) != 0))
            break;
        open.pop_back();
        if (open.empty())
            return;
    }
    // Reached by each break above and when the text runs out with the root still open or never
    // found.
    throw SimpleXmlException('<', scan.offset());
}

void refuseAttributeAfterChildren(const SimpleXmlParser& parser, unsigned long children)
{
    if (children != 0 && parser.getAttrName() != nullptr)
        throw SimpleXmlException('<', parser.offset());
}

void readFlag(const XmlAttributeList_C& list, const char* name, bool& field)
{
    if (list.Exists(name))
        field = list.GetBool(name);
}

void readTrueFalse(const XmlAttributeList_C& list, const char* name, bool& field)
{
    const char* value = list.GetValue(name);
    if (std::strcmp(value, "true") == 0)
        field = true;
    else if (std::strcmp(value, "false") == 0)
        field = false;
}

std::string attributeText(const XmlAttributeList_C& list, const char* name)
{
    // The parser has already turned the writer's character references back
    // into characters; decoding again would change a saved "&lt;" into "<".
    return std::string(list.GetValue(name));
}

void readText(const XmlAttributeList_C& list, const char* name, std::string& field)
{
    // Existence is tested, not emptiness: an attribute present but empty still clears the field.
    if (list.Exists(name))
        field = attributeText(list, name);
}

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

bool wholeDecimal(const char* value, uint64_t& magnitude, bool& negative)
{
    // Read as the list's number getters read it (blanks, then a sign, then
    // the digits); blanks may follow the digits, nothing else may.
    const char* digit = value;
    while (blank(*digit))
        ++digit;
    negative = *digit == '-';
    if (*digit == '-' || *digit == '+')
        ++digit;
    if (*digit < '0' || *digit > '9')
        return false;
    magnitude = 0;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        const uint64_t next = static_cast<uint64_t>(*digit - '0');
        // Tests before multiplying, so magnitude cannot wrap: after 1844674407370955161 a digit 5
        // still fits (UINT64_MAX), a 6 is refused.
        if (magnitude > (UINT64_MAX - next) / 10)
            return false;
        magnitude = magnitude * 10 + next;
    }
    while (blank(*digit))
        ++digit;
    // "12 " passes and "12a" does not, though magnitude already holds 12 by then; callers use the
    // outputs only on true.
    return *digit == '\0';
}

namespace {

[[noreturn]] void refuseNumber()
{
    throw SimpleXmlException('"', 0);
}

} // namespace

bool wholeSignedText(const char* value, int64_t low, int64_t high, int64_t& number)
{
    uint64_t magnitude = 0;
    bool negative = false;
    if (!wholeDecimal(value, magnitude, negative))
        return false;
    if (negative && magnitude != 0) {
        // -magnitude from `low` on, counted without overflow.
        if (low >= 0 || magnitude - 1 > static_cast<uint64_t>(-(low + 1)))
            return false;
        number = -static_cast<int64_t>(magnitude - 1) - 1;
        return true;
    }
    // The sign of `high` is tested first because a negative one would turn into a huge unsigned
    // bound; once magnitude is within `high`, its cast to int64_t cannot overflow.
    if (high < 0 || magnitude > static_cast<uint64_t>(high) || static_cast<int64_t>(magnitude) < low)
        return false;
    number = static_cast<int64_t>(magnitude);
    return true;
}

int64_t wholeSigned(const XmlAttributeList_C& list, const char* name, int64_t low, int64_t high)
{
    int64_t number = 0;
    if (!wholeSignedText(list.GetValue(name), low, high, number))
        refuseNumber();
    return number;
}

bool wholeUnsignedText(const char* value, uint64_t high, uint64_t& number)
{
    uint64_t magnitude = 0;
    bool negative = false;
    // A '-' before digits other than 0 would read as the number's
    // complement.
    if (!wholeDecimal(value, magnitude, negative) || (negative && magnitude != 0) || magnitude > high)
        return false;
    number = magnitude;
    return true;
}

uint64_t wholeUnsigned(const XmlAttributeList_C& list, const char* name, uint64_t high)
{
    uint64_t number = 0;
    if (!wholeUnsignedText(list.GetValue(name), high, number))
        refuseNumber();
    return number;
}

void copyBoundedText(char* target, size_t size, const char* text)
{
    // With size 0 there is no room for the terminator, and size - 1 would wrap to a huge limit.
    if (size == 0)
        return;
    // Cut short inside a character: the whole character goes.
    const size_t length = Common::characterBoundaryCut(text, size - 1);
    if (length != 0)
        std::memmove(target, text, length);
    target[length] = '\0';
}

void copySavedText(char* target, size_t size, const char* text, bool sevenBit)
{
    // Converted before cutting, since one control byte grows to five letters: a lone 0x01 in a
    // 4-byte buffer leaves "DEL". The temporary string lives until the call returns.
    copyBoundedText(target, size, SavedTextForm::readBack(text, sevenBit).c_str());
}

void readBoundedText(const XmlAttributeList_C& list, const char* name, char* field, size_t size)
{
    if (list.Exists(name))
        copySavedText(field, size, attributeText(list, name).c_str());
}
