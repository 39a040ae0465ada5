// The plain-text rendering of a report branch: sections with their title
// paths, aligned name and value lines wrapped at 160 columns, tables of
// structure rows and the device error tables; and its wear-report variant,
// which writes only the wear-related sections.
#pragma once

#include "common/streams/OutputStream.h"
#include "diaglib/report/Property.h"

#include <string>

namespace KVXSDL_PRIVATE {

// "empty" for an empty value; the meaning and the value in parentheses
// when the node has a meaning; else the value.
std::string htmlPropVal(PropertyPtr node);
// Extends `path` with the node's id (and variation) and the marketing
// names of its ancestors, outermost first, joined by `separator`.
void devicePath(PropertyPtr node, std::string& path, const char* separator);
// Writes `text`, which begins at `column` of the current line, broken at
// blanks into lines of at most `width`, continuation lines indented to the
// column. A piece without a usable blank is broken after the line's room;
// with no room at all (the column at or past the width) the text is
// written unbroken. The last line end is the caller's.
void outputTextValueLine(Common::OutputStream& stream, const std::string& text, const std::string& lineEnd,
                         unsigned long column, unsigned long width);
void getTextReport(Common::OutputStream& stream, PropertyPtr node, unsigned depth);
void getSSDTextReport(Common::OutputStream& stream, PropertyPtr node, unsigned depth);

} // namespace KVXSDL_PRIVATE
