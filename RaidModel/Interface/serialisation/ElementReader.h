// Reading one element of configuration XML with the pull parser: a node's
// XML constructor is entered on its element's first parser step and reads
// up to and including the element's end, so that its caller's next step
// moves past it.
#pragma once

#include "RaidLib/text/XmlAttributeList.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

class SimpleXmlParser;

// True when the parser's current element is named `name`.
bool atElement(const SimpleXmlParser& parser, const char* name);

// Collects the attributes of the element named `element` into `attributes`,
// starting with the parser's current step, and stops after its end step or
// at the end of the text. Steps of other elements (nested ones included)
// are passed over.
void readElementAttributes(SimpleXmlParser& parser, const char* element,
                           XmlAttributeList_C& attributes);

// Refuses, with the parser's exception, a document that is not whole: its
// first element is not `root`, an element ends with another name's end
// tag, or the text ends before `root` is closed. A copy of the text the
// parser has not read yet is scanned, so the parser itself is left as it
// was. What follows the end of `root` is not looked at.
void refuseDocumentNotWhole(const SimpleXmlParser& parser, const char* root);

// Refuses, with the parser's exception, an attribute of an element read
// once `children` of its children are linked: it belongs to an element of
// the same name nested in this one, and would change the address the
// children already took from it. No saved configuration nests such
// elements.
void refuseAttributeAfterChildren(const SimpleXmlParser& parser, unsigned long children);

// Copies `text` into a buffer of `size` bytes, keeping at most size - 1
// bytes and the terminating zero; a null text gives an empty one. A text
// cut short is cut before the UTF-8 character the limit falls in, never
// inside it, so that what the field writes back is UTF-8 when the text
// was.
void copyBoundedText(char* target, size_t size, const char* text);
template <size_t N>
void copyBoundedText(char (&target)[N], const char* text)
{
    copyBoundedText(target, N, text);
}

// Copies a saved `text` into a buffer of `size` bytes as the writer will
// write it back (SavedTextForm::readBack; `sevenBit` for a field written in
// seven bits), at most size - 1 characters of it: the field then writes
// the very text it holds, so a text whose control bytes would grow past
// the field when written is cut once, when it is read, and reads back
// unchanged after that.
void copySavedText(char* target, size_t size, const char* text, bool sevenBit = false);
template <size_t N>
void copySavedText(char (&target)[N], const char* text, bool sevenBit = false)
{
    copySavedText(target, N, text, sevenBit);
}

// Reading one attribute of an element into a field; each leaves the field
// unchanged when the attribute is absent.

// A saved number read whole: its text is a decimal number as the list's
// number getters read it (blanks before it, a sign, the digits), with
// nothing but blanks after it. wholeDecimal gives its magnitude and sign,
// false for any other text or a magnitude past 64 bits.
bool wholeDecimal(const char* value, uint64_t& magnitude, bool& negative);
// The text read whole as a number from 0 to `high` into `number` ("-0"
// reads as 0: a '-' before other digits would read as the number's
// complement); false for any other text.
bool wholeUnsignedText(const char* value, uint64_t high, uint64_t& number);
// The text read whole as a number from `low` to `high` into `number`;
// false for any other text.
bool wholeSignedText(const char* value, int64_t low, int64_t high, int64_t& number);
// The attribute's number from `low` to `high`. Any other text refuses the
// file with the parser's exception: read by its leading digits, or cut to
// the field, it would be another number than the one saved.
int64_t wholeSigned(const XmlAttributeList_C& list, const char* name, int64_t low, int64_t high);
uint64_t wholeUnsigned(const XmlAttributeList_C& list, const char* name, uint64_t high);
// The same into a field of type T (an integer or an enumeration), in the
// range of `Range` (the field's own type unless given).
template <class Range, class T>
void readWhole(const XmlAttributeList_C& list, const char* name, T& field)
{
    if (!list.Exists(name))
        return;
    if (std::numeric_limits<Range>::is_signed)
        field = static_cast<T>(wholeSigned(list, name, std::numeric_limits<Range>::min(),
                                           std::numeric_limits<Range>::max()));
    else
        field = static_cast<T>(wholeUnsigned(list, name, std::numeric_limits<Range>::max()));
}

// The leading signed decimal number of the value.
template <class T>
void readSigned(const XmlAttributeList_C& list, const char* name, T& field)
{
    if (list.Exists(name))
        field = static_cast<T>(list.GetLong(name));
}

// The leading unsigned decimal number of the value.
template <class T>
void readUnsigned(const XmlAttributeList_C& list, const char* name, T& field)
{
    if (list.Exists(name))
        field = static_cast<T>(list.GetULong(name));
}

// True for a value beginning with 't', 'T' or '1', false otherwise.
void readFlag(const XmlAttributeList_C& list, const char* name, bool& field);
// Exactly "true" or "false"; any other value leaves the flag.
void readTrueFalse(const XmlAttributeList_C& list, const char* name, bool& field);
// The value of a text attribute as the parser hands it out (the parser
// decodes the writer's character references once). Empty when absent.
std::string attributeText(const XmlAttributeList_C& list, const char* name);
void readText(const XmlAttributeList_C& list, const char* name, std::string& field);
// Into a buffer of `size` bytes as copySavedText copies it (the writer
// writes such a field as it writes any text).
void readBoundedText(const XmlAttributeList_C& list, const char* name, char* field, size_t size);
template <size_t N>
void readBoundedText(const XmlAttributeList_C& list, const char* name, char (&field)[N])
{
    readBoundedText(list, name, field, N);
}
