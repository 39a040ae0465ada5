// The time the saved-configuration reader takes over a file whose one
// element carries many attributes (a hard drive's, beside those the
// writer writes): the reader checks every attribute name of an element
// against the others, which must take time linear in the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace Bench {

struct SavedFileReadRow {
    std::size_t attributes = 0; // the extra attributes on the element
    std::size_t bytes = 0;      // the file's size
    bool read = false;          // the reader took the file
    double cpuMilliseconds = 0; // the read's CPU time (median of the runs)
};

// Reads, `runs` times each, a saved configuration of one controller and
// one hard drive carrying each count of extra attributes.
std::vector<SavedFileReadRow> measureSavedFileReads(const std::vector<std::size_t>& counts, unsigned runs);

void printSavedFileReads(std::FILE* out, const std::vector<SavedFileReadRow>& rows);

} // namespace Bench
