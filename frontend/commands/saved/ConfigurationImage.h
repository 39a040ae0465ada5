// What BACKUP and RESTORE share: the size of a controller's raw
// configuration image and the reading of their two arguments.
#pragma once

#include <cstdint>
#include <string>

class NexlorPlugin;

namespace Frontend {

constexpr unsigned long ConfigurationImageSize = 131072;

// "<Controller#> <File>" after the command word: the 0-based controller
// in `adapterNumber` and the path in `path`. 3 for bad words, 6 for no such
// controller, 2 (with its message) for a second-family controller, else 0.
int loadImageArguments(const char* commandWord, char** argv, int argc, NexlorPlugin* library,
                       int32_t& adapterNumber, std::string& path);

} // namespace Frontend
