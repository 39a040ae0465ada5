#include "transport/files/FMSymLink.h"

#include <unistd.h>
#include <vector>

std::string FMSymLink::ReadLink()
{
    UpdateStatInfo(true);
    if (!isSymbolicLink())
        return std::string();
    std::size_t size = statInfo.st_size > 0 ? static_cast<std::size_t>(statInfo.st_size) : 256;
    for (;;) {
        std::vector<char> buffer(size);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        size += 256; // the target filled the buffer: it may be longer
    }
}
