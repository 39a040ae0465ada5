// Reading one element of configuration XML with the pull parser: a node's
// XML constructor is entered on its element's first parser step and reads
// up to and including the element's end, so that its caller's next step
// moves past it.
#pragma once

#include <cstddef>
#include <cstring>

class SimpleXmlParser;
class XmlAttributeList_C;

// True when the parser's current element is named `name`.
bool atElement(const SimpleXmlParser& parser, const char* name);

// Collects the attributes of the element named `element` into `attributes`,
// starting with the parser's current step, and stops after its end step or
// at the end of the text. Steps of other elements (nested ones included)
// are passed over.
void readElementAttributes(SimpleXmlParser& parser, const char* element,
                           XmlAttributeList_C& attributes);

// Copies `text` into a fixed buffer of N bytes, keeping at most N - 1
// characters and the terminating zero; a null text gives an empty one.
template <size_t N>
void copyBoundedText(char (&target)[N], const char* text)
{
    size_t length = text == nullptr ? 0 : strnlen(text, N - 1);
    if (length != 0)
        std::memcpy(target, text, length);
    target[length] = '\0';
}
