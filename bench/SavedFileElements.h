// The start tags of a saved configuration's elements as the writer
// writes them for a controller of each family, copied from the files it
// writes of the simulated machines: a benchmark's large files are then
// read as far as a file the program wrote, not refused at the first
// attribute the reader requires.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Bench {

// Every attribute the writer writes on such an element, in its order.
extern const char* const FrameworkController;
extern const char* const FrameworkDrive;
extern const char* const FrameworkLogicalDrive;
extern const char* const FrameworkArray;
extern const char* const FirmwareApiController;
extern const char* const FirmwareApiDrive;
extern const char* const FirmwareApiLogicalDrive;

// `<ELEMENT WRITTEN>` (or `<ELEMENT WRITTEN/>` when `empty`), each
// attribute `values` names given its value in place of the written one.
std::string writtenElement(const char* element, const char* written,
                           const std::vector<std::pair<const char*, std::string>>& values, bool empty = false);

} // namespace Bench
