/*
 * Cuts a writable XML text into tokens in place, one for each successful parseNext() call.
 * parseNext() runs a small state machine: stepInContent() looks for the next '<' and hands over to
 * a tag reader, stepInsideTag() reads attributes and the closing bytes, and the returned Step
 * either picks the next state or ends the call. The flags left by the last call tell the next one
 * where to resume, so nothing may change them in between. NULs are written over the text as the
 * scan passes.
 */
#include "RaidLib/text/SimpleXmlParser.h"
#include "common/text/Conversion.h"
#include "common/text/XmlEscape.h"

#include <cstdlib>
#include <cstring>

void SimpleXmlParser::attach(char* text, unsigned long size)
{
    begin = text;
    end = text == nullptr ? nullptr : text + size;
    moveTo(begin);
}

// With the cursor at the end and no saved byte, parseNext() has nothing to restore or scan until
// attach() sets a text again.
void SimpleXmlParser::invalidate() { moveTo(end); }

void SimpleXmlParser::moveTo(char* position)
{
    cursor = position;
    flags = 0;
    savedChar = 0;
    tagName = nullptr;
    attrName = nullptr;
    attrValue = nullptr;
}

bool SimpleXmlParser::skipSpace()
{
    while (cursor < end && Common::IsWhiteSpace(*cursor))
        ++cursor;
    return cursor < end;
}

template <class Stop>
bool SimpleXmlParser::advanceTo(Stop stop)
{
    while (cursor < end && !stop(*cursor))
        ++cursor;
    return cursor < end;
}

// tagName is not cleared here, so it still names the open tag on later attributes and on "/>". For
// <a b="1" c="2"/> three calls give flags 3 with b, 2 with c, then 12.
bool SimpleXmlParser::parseNext()
{
    attrName = nullptr;
    attrValue = nullptr;
    // A call that delivered an attribute left the cursor inside its tag.
    Step where = (flags & TAG_ATTRIBUTE) != 0 ? Step::InTag : Step::InContent;
    flags = 0;
    if (begin == nullptr)
        return false;
    // This must come before the scan: the byte may be the '>' or '/' that ends the tag, and a NUL
    // in its place would be taken for the start of an attribute name.
    if (savedChar != 0) {
        *cursor = savedChar;
        savedChar = 0;
    }
    for (;;) {
        if (cursor >= end)
            return flags != 0;
        where = where == Step::InTag ? stepInsideTag() : stepInContent();
        if (where == Step::ReturnTrue)
            return true;
        if (where == Step::ReturnFalse)
            return false;
    }
}

SimpleXmlParser::Step SimpleXmlParser::stepInsideTag()
{
    if (!skipSpace())
        return flags != 0 ? Step::ReturnTrue : Step::ReturnFalse;
    switch (*cursor) {
    case '>':
        *cursor++ = '\0';
        // The '>' that closes a start tag after its attributes is no token.
        return (flags & TAG_START) != 0 ? Step::ReturnTrue : Step::InContent;
    case '/':
        return readSlash();
    default:
        return readAttribute();
    }
}

SimpleXmlParser::Step SimpleXmlParser::readSlash()
{
    // The NUL written over the '/' also ends a tag name that runs straight into it: <a/> gives the
    // name a and flags 13 in a single call.
    char* slash = cursor;
    *cursor++ = '\0';
    if (cursor >= end) {
        tagName = nullptr;
        return Step::ReturnFalse;
    }
    if (*cursor != '>') {
        tagName = nullptr;
        throw SimpleXmlException('/', offsetOf(slash));
    }
    flags |= TAG_END | TAG_EMPTY;
    ++cursor;
    return Step::ReturnTrue;
}

SimpleXmlParser::Step SimpleXmlParser::stepInContent()
{
    if (!advanceTo([](char c) { return c == '<'; }))
        return Step::ReturnFalse;
    *cursor++ = '\0';
    if (cursor >= end)
        return Step::ReturnFalse;
    return *cursor == '/' ? readEndTag() : readStartTag();
}

SimpleXmlParser::Step SimpleXmlParser::readStartTag()
{
    tagName = cursor;
    // A name cut off by the end of the text is dropped, since the byte that would hold its NUL
    // lies outside the text.
    if (!advanceTo([](char c) { return c == '>' || c == '/' || Common::IsWhiteSpace(c); })) {
        tagName = nullptr;
        return Step::ReturnFalse;
    }
    flags |= TAG_START;
    if (Common::IsWhiteSpace(*cursor)) {
        *cursor++ = '\0';
        if (cursor >= end || !skipSpace())
            return Step::ReturnTrue;
    }
    if (*cursor == '>') {
        *cursor++ = '\0';
        return Step::ReturnTrue;
    }
    if (*cursor == '/')
        return readSlash();
    // The first attribute comes with the start tag.
    return Step::InTag;
}

SimpleXmlParser::Step SimpleXmlParser::readEndTag()
{
    ++cursor;  // the '/'
    if (cursor >= end)
        return Step::ReturnFalse;
    tagName = cursor;
    if (!advanceTo([](char c) { return c == '>' || Common::IsWhiteSpace(c); })) {
        tagName = nullptr;
        return Step::ReturnFalse;
    }
    bool closed = *cursor == '>';
    *cursor++ = '\0';
    // In "</a >" the blank ended the name, so the rest up to '>' is skipped. The end tag is
    // delivered even when that '>' is missing.
    if (!closed) {
        advanceTo([](char c) { return c == '>'; });
        if (cursor < end)
            ++cursor;
    }
    flags |= TAG_END;
    return Step::ReturnTrue;
}

SimpleXmlParser::Step SimpleXmlParser::readAttribute()
{
    attrName = cursor;
    if (!advanceTo([](char c) { return c == '=' || c == '/' || c == '>' || Common::IsWhiteSpace(c); })) {
        attrName = nullptr;
        return Step::ReturnFalse;
    }
    flags |= TAG_ATTRIBUTE;
    // Blanks may stand before the '='. In <a b c="1"> the cursor moves on to c, which is no '=',
    // so b is delivered without a value.
    if (Common::IsWhiteSpace(*cursor)) {
        *cursor++ = '\0';
        if (cursor >= end || !skipSpace())
            return Step::ReturnTrue;
    }
    if (*cursor != '=') {
        // No value: keep the byte for the next call, which resumes here.
        savedChar = *cursor;
        *cursor = '\0';
        return Step::ReturnTrue;
    }
    *cursor++ = '\0';
    if (cursor >= end || !skipSpace())
        return Step::ReturnTrue;
    char quote = *cursor;
    if (quote != '"' && quote != '\'')
        throw SimpleXmlException(quote, offsetOf(cursor));
    ++cursor;
    if (cursor >= end)
        return Step::ReturnTrue;
    attrValue = cursor;
    // Without a closing quote the attribute keeps its name but has no value, and the next call
    // finds the text used up.
    if (!advanceTo([quote](char c) { return c == quote; })) {
        attrValue = nullptr;
        return Step::ReturnTrue;
    }
    // The writer escapes five characters in attribute values; each becomes
    // its character again, so the value reads back as it was written.
    *XmlEscape::unescapeInPlace(attrValue, cursor) = '\0';
    *cursor++ = '\0';
    return Step::ReturnTrue;
}

// Callers check attrValue for null first. "0x1F" is read as 31, while "010" is 10 and not octal 8.
int SimpleXmlParser::numberBase() const
{
    return attrValue[0] == '0' && attrValue[1] == 'x' ? 16 : 10;
}

unsigned long SimpleXmlParser::getULONG() const
{
    // Conversion stops at the first byte that is no digit: "12kb" gives 12 and "abc" gives 0. A
    // number too large gives ULONG_MAX.
    return attrValue == nullptr ? 0 : std::strtoul(attrValue, nullptr, numberBase());
}

long SimpleXmlParser::getLONG() const
{
    return attrValue == nullptr ? 0 : std::strtol(attrValue, nullptr, numberBase());
}

long long SimpleXmlParser::getLONGLONG() const
{
    return attrValue == nullptr ? 0 : std::strtoll(attrValue, nullptr, numberBase());
}

unsigned long long SimpleXmlParser::getULONGLONG() const
{
    return attrValue == nullptr ? 0 : std::strtoull(attrValue, nullptr, numberBase());
}

double SimpleXmlParser::getDOUBLE() const
{
    return attrValue == nullptr ? 0.0 : std::strtod(attrValue, nullptr);
}
