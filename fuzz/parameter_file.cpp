// Parameter files of the tuning commands from outside: any bytes as a
// parameter file, read and every entry looked up again by name.
#include "frontend/files/ParameterFile.h"
#include "fuzz/ScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = ScratchFile::holding(data, size);
    fileconfig_t record;
    config_init(path.c_str(), &record);
    // Every entry read is found again by its own name (a name holding a NUL
    // byte cannot be asked for as text).
    for (const key_val& entry : record.entries)
        if (entry.name.find('\0') == std::string::npos && config_read(entry.name.c_str(), &record) == nullptr)
            std::abort();
    return 0;
}
