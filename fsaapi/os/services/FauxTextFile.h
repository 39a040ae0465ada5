// Reading the small text files and the folders of sysfs and procfs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reads at most `limit` bytes of the file at `path` (already placed under
// the root) into `text` through the platform's kernel; false when it
// cannot be opened.
bool faux_ReadTextFile(const std::string& path, size_t limit, std::string& text);
// The first line of the file (at most `limit` bytes, without its line end).
bool faux_ReadFirstLine(const std::string& path, size_t limit, std::string& line);
// The names of the entries of the folder at `folder` (already placed under
// the root; links on the way followed), in the order it lists them,
// appended to `names`; false when it cannot be read.
bool faux_ReadFolderEntries(const std::string& folder, std::vector<std::string>& names);
