/*
 * Reads a link's target, raising the limit by 256 until the answer falls short of it; a 12-byte
 * target with limit 12 needs two reads.
 */
#include "transport/files/FMSymLink.h"

#include "platform/Kernel.h"

std::string FMSymLink::ReadLink()
{
    UpdateStatInfo(true);
    if (!isSymbolicLink())
        return std::string();
    std::size_t size = statInfo.st_size > 0 ? static_cast<std::size_t>(statInfo.st_size) : 256;
    for (;;) {
        const std::string target = Platform::current().readLink(path, size);
        if (target.size() < size)
            return target;
        size += 256; // the target filled the limit: it may be longer
    }
}
