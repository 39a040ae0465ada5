/*
 * Reads files and folder listings through the platform's kernel, with each call closing the
 * descriptor it opened before it returns. The first-line reader is the whole-text reader with the
 * rest cut off.
 */
#include "fsaapi/os/services/FauxTextFile.h"

#include "platform/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

bool faux_ReadTextFile(const std::string& path, size_t limit, std::string& text)
{
    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Read a piece at a time: these files are a few bytes long, and the
    // limit is only the most a caller takes.
    text.clear();
    char piece[4096];
    while (text.size() < limit) {
        // With a limit of 5000, a full first read takes 4096 bytes and the next asks for at most
        // 904.
        const ssize_t got = kernel.read(fd, piece, std::min(sizeof piece, limit - text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and a read error both end the loop, and the text gathered so far is kept.
        if (got <= 0)
            break;
        text.append(piece, static_cast<size_t>(got));
    }
    kernel.close(fd);
    return true;
}

bool faux_ReadFirstLine(const std::string& path, size_t limit, std::string& line)
{
    if (!faux_ReadTextFile(path, limit, line))
        return false;
    const size_t end = line.find('\n');
    // Text without a line end is kept whole.
    if (end != std::string::npos)
        line.erase(end);
    return true;
}

bool faux_ReadFolderEntries(const std::string& folder, std::vector<std::string>& names)
{
    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool listed = kernel.folderEntries(fd, names) == 0;
    kernel.close(fd);
    return listed;
}
