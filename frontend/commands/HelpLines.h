// A line of a command's help text and the variants of the help (by
// controller family) that show it.
#pragma once

#include <cstddef>

struct HelpLine {
    unsigned shown; // the variants showing the line, one bit each
    const char* text;
};

// Writes each of the `count` lines that `variant` shows to standard
// output, one line each.
void printHelpLines(const HelpLine* lines, size_t count, unsigned variant);
