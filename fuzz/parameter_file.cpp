// Parameter files of the tuning commands from outside: any bytes as a
// parameter file, read and every entry looked up again by name.
#include "frontend/ParameterFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string filePath()
{
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/veldran-fuzz-parameters-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        path = name;
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = filePath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    fileconfig_t record;
    config_init(path.c_str(), &record);
    // Every entry read is found again by its own name (a name holding a NUL
    // byte cannot be asked for as text).
    for (const key_val& entry : record.entries)
        if (entry.name.find('\0') == std::string::npos && config_read(entry.name.c_str(), &record) == nullptr)
            std::abort();
    return 0;
}
