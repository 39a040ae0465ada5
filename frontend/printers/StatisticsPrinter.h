// Statistics-style XML texts of a controller (its statistics, cache
// statistics and logs) as an indented outline, with known element names
// turned into headings and, under known headings, attribute names into
// labels.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// One label of a heading's table.
struct StatsLabel {
    const char* heading;   // compared without regard to case
    const char* attribute; // compared exactly, leading blanks removed
    const char* label;
};

// Prints the NUL-terminated `text` to `stream` (standard output when null).
void printStatisticsData(const char* text, FILE* stream = nullptr);

// Relabels one attribute by the `count` rows of a heading's table: a raw
// name (leading blanks removed) in the table gets the row's label padded
// with dots to 49 characters; "handle" (any case) empties label and value.
void repharseStatsData(const StatsLabel* rows, std::size_t count, const std::string& rawName,
                       std::string& label, std::string& value);
