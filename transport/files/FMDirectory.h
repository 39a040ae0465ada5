// A directory: its children, and searches of them by shell pattern (the
// pattern matches base names; a link to a directory is never followed).
#pragma once

#include "common/containers/List.h"
#include "transport/files/FMItem.h"

#include <string>
#include <vector>

class FMDirectory : public FMItem {
public:
    explicit FMDirectory(const std::string& path = std::string()) : FMItem(path) {}

    // Empties the list and fills it with one item per entry (canonical
    // directory + "/" + name) in directory order; the number of entries.
    long GetChildren(Common::list<FMItem>& children);
    // The first child (this directory's path + "/" + name) whose name
    // matches; with recursion the subdirectories are searched when nothing
    // here matches. "" when nothing does.
    std::string FindFirstChild(const std::string& pattern, bool recursive);
    // Appends every matching child; a non-matching subdirectory is searched
    // when recursive; stopAtFirst ends a directory's walk at its first match.
    long FindChildren(const std::string& pattern, Common::list<FMItem>& found, bool recursive, bool stopAtFirst);

    static bool matches(const std::string& pattern, const std::string& name);

private:
    // The paths of the entries, read from the kernel; the status and error
    // as GetChildren leaves them.
    void listEntries(std::vector<std::string>& entries);
};
