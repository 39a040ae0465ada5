// The time the saved-configuration reader takes over large files, each of
// which must take time linear in the file: one whose one element carries
// many attributes (a hard drive's, beside those the writer writes; the
// reader checks every attribute name of an element against the others),
// one of many controller elements inside as many nested unknown elements
// (the reader refuses a controller inside a controller, and the file), and
// one of many one-member logical drives on as many drives (each member is
// matched to its drive's records), one RAID 0 of many members (each is
// checked against the others), many controllers (each is listed in its
// family's place) and many framework-family arrays (each array's record
// is matched to its drive's and logical drive's).
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace Bench {

enum class SavedFileShape {
    ExtraAttributes,
    NestedControllers,
    OneMemberLogicalDrives,
    ManyControllers,
    FrameworkArrays,
    WideRaidZero,
};

struct SavedFileReadRow {
    SavedFileShape shape = SavedFileShape::ExtraAttributes;
    std::size_t attributes = 0; // the count of the shape's elements or attributes
    bool readExpected = true;   // the reader takes such a file
    std::size_t bytes = 0;      // the file's size
    bool read = false;          // the reader took the file
    double cpuMilliseconds = 0; // the read's CPU time (median of the runs)
};

// Reads, `runs` times each, a saved configuration of each shape and count.
std::vector<SavedFileReadRow> measureSavedFileReads(SavedFileShape shape, const std::vector<std::size_t>& counts,
                                                    unsigned runs);
const char* shapeName(SavedFileShape shape);

void printSavedFileReads(std::FILE* out, const std::vector<SavedFileReadRow>& rows);

} // namespace Bench
