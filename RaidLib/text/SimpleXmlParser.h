// A pull tokenizer for the XML texts this system writes itself: the
// configuration XML of the object tree, controller event XML, drive SMART
// statistics and controller hardware logs.
//
// It works in place on a writable text: each parseNext() delivers the next
// start tag, attribute, empty-element end or end tag, and every name and
// value it hands out points into the text, terminated by a NUL the parser
// wrote over the byte that followed it. It does not validate, does not
// track nesting and reports no character content; in attribute values it
// turns the five references the XML writer produces back into characters.
// The caller owns the text and keeps it alive (and writable) while the
// parser, the delivered pointers and any attribute list built from them
// are in use; a text can be parsed only once.
#pragma once

#include <cstdint>

// Thrown by value on the two syntax errors the parser detects: a '/' in a
// tag that is not followed by '>', and an attribute value without quotes.
class SimpleXmlException {
public:
    SimpleXmlException(char offending, unsigned long at) : ch(offending), offset(at) {}

    char ch;               // the offending byte
    unsigned long offset;  // its offset from the start of the text
};

class SimpleXmlParser {
public:
    // Token bits of getFlags() after a call.
    static constexpr uint64_t TAG_START = 1;      // a start tag; getTagName() is its name
    static constexpr uint64_t TAG_ATTRIBUTE = 2;  // an attribute; getAttrName() is set
    static constexpr uint64_t TAG_EMPTY = 4;      // the "/>" of an empty element, with TAG_END
    static constexpr uint64_t TAG_END = 8;        // an end tag or the "/>" of an empty element

    SimpleXmlParser() = default;
    SimpleXmlParser(char* text, unsigned long size) { attach(text, size); }

    // Starts over on `size` bytes at `text`; the text need not end with a
    // NUL, only its size bounds the scan.
    void attach(char* text, unsigned long size);
    // Every later parseNext() returns false.
    void invalidate();

    // Delivers the next token; false at the end of the text and on a
    // truncated tag. Throws SimpleXmlException on a malformed tag.
    bool parseNext();

    const char* getTagName() const { return tagName; }
    const char* getAttrName() const { return attrName; }
    const char* getAttrValue() const { return attrValue; }
    uint64_t getFlags() const { return flags; }
    bool isTagStart() const { return (flags & TAG_START) != 0; }
    bool isAttribute() const { return (flags & TAG_ATTRIBUTE) != 0; }
    bool isTagEmpty() const { return (flags & TAG_EMPTY) != 0; }
    bool isTagEnd() const { return (flags & TAG_END) != 0; }
    // How far the parser has read, from the start of the text: where a
    // reader that refuses what it read says it stopped.
    unsigned long offset() const { return cursor == nullptr ? 0 : offsetOf(cursor); }
    // The bytes not read yet, as they stand in the text; before the first
    // step they are the whole text.
    const char* unread() const { return cursor; }
    unsigned long unreadSize() const { return cursor == nullptr ? 0 : static_cast<unsigned long>(end - cursor); }

    // The current attribute value as a number: base 16 when it begins with
    // "0x", else base 10; 0 when there is no value.
    unsigned long getULONG() const;
    long getLONG() const;
    long long getLONGLONG() const;
    unsigned long long getULONGLONG() const;
    double getDOUBLE() const;

private:
    enum class Step { ReturnTrue, ReturnFalse, InContent, InTag };

    // Puts the cursor at `position` with no token state.
    void moveTo(char* position);
    // Advances over whitespace; false when that reaches the end.
    bool skipSpace();
    // Advances to the first byte for which stop() is true; false when the
    // end comes first.
    template <class Stop> bool advanceTo(Stop stop);
    unsigned long offsetOf(const char* p) const { return static_cast<unsigned long>(p - begin); }
    int numberBase() const;

    Step stepInsideTag();
    Step stepInContent();
    Step readStartTag();
    Step readEndTag();
    Step readAttribute();
    Step readSlash();

    char* begin = nullptr;
    char* end = nullptr;
    char* cursor = nullptr;
    uint64_t flags = 0;
    char savedChar = 0;
    char* tagName = nullptr;
    char* attrName = nullptr;
    char* attrValue = nullptr;
};
