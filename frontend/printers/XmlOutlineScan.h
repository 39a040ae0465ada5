// The one forward scan that prints an XML text of the object model's
// attribute form as an indented outline: each start tag a heading at its
// nesting depth, each attribute a dotted label and its value. It stops at
// the end of the text and at a byte that is neither printable nor a
// control character from tab to 15. The printers differ only in how long
// an element name may be, in their heading texts and in their labels.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class OutlineStyle {
public:
    virtual ~OutlineStyle() = default;
    // The longest element name kept and the width of the heading field
    // (one more than the characters printed).
    virtual std::size_t elementNameLimit() const = 0;
    virtual int headingFieldWidth() const = 0;
    // The heading of an element (its name, cut to the limit).
    virtual std::string heading(const std::string& name) const { return name; }
    // Changes the default label of an attribute (its raw name with a blank
    // and dots to 49 characters) and its value under the current heading.
    virtual void relabel(const std::string& /*heading*/, const std::string& /*rawName*/,
                         std::string& /*label*/, std::string& /*value*/) const
    {
    }
};

// Attribute names are cut at 49 characters and values at 79; what lies
// beyond is read past and not printed. Every line is flushed.
void printOutline(const char* text, FILE* out, const OutlineStyle& style);
