// The statistics printer's tables: element headings, label tables by
// heading and the bucket patterns of the histogram headings.
#pragma once

#include "frontend/printers/StatisticsPrinter.h"

#include <cstddef>

namespace StatsTables {

struct Heading {
    const char* element;
    const char* heading;
};

struct Pattern {
    const char* heading;
    const char* pattern;
    const char* replacement;
};

// The heading of an element name; null when the name is not listed.
const char* headingOf(const char* element);
// The label rows of a heading (compared without regard to case) in
// `count`; null when the heading has no table.
const StatsLabel* labelsOf(const std::string& heading, std::size_t& count);
// The patterns of a heading, first one first, in `count`.
const Pattern* patternsOf(const std::string& heading, std::size_t& count);

} // namespace StatsTables
