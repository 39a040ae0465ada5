/*
 * Reads line-based system tables through the current kernel and decodes what their fields hold.
 * Callers split the lines from kernelTextLines() into fields, undo the escapes, and turn either
 * "major:minor" text or a node's path into a device number. Nothing is kept between calls, and a
 * refused number leaves the caller's variable as it was.
 */
#include "platform/DeviceTables.h"

#include "platform/Kernel.h"
#include "platform/KernelStreams.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace Platform {

bool kernelTextLines(const std::string& path, std::vector<std::string>& lines)
{
    std::FILE* table = openStream(path, "r");
    if (table == nullptr)
        return false;
    // getline() allocates this buffer and grows it as needed, so one free() after the loop is
    // enough.
    char* text = nullptr;
    std::size_t capacity = 0;
    for (ssize_t length; (length = ::getline(&text, &capacity, table)) >= 0;) {
        std::string line(text, static_cast<std::size_t>(length));
        // A last line without a newline is kept whole.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    std::free(text);
    std::fclose(table);
    return true;
}

std::string unescapedField(const std::string& field)
{
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space; the loop's own step then passes the
        // fourth character. A backslash with fewer than three octal digits after it is copied as
        // it stands.
        if (field[at] == '\\' && at + 3 < field.size() && octal(field[at + 1]) && octal(field[at + 2]) &&
            octal(field[at + 3])) {
            text += static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 + (field[at + 3] - '0'));
            at += 3;
        } else if (field.compare(at, 2, "\\\\") == 0) {
            text += '\\';
            ++at;
        } else {
            text += field[at];
        }
    }
    return text;
}

bool deviceNumberOf(const std::string& text, dev_t& number)
{
    unsigned major = 0;
    unsigned minor = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "8:1" converts two items and is taken, "8:1x" converts
    // three and is refused.
    if (std::sscanf(text.c_str(), "%u:%u%c", &major, &minor, &rest) != 2)
        return false;
    number = makedev(major, minor);
    return true;
}

bool deviceNumberOfFile(const std::string& source, bool fileToo, dev_t& number)
{
    // Sources such as "tmpfs" or "proc" name no node.
    if (source.empty() || source[0] != '/')
        return false;
    struct stat info {};
    if (current().stat(path(source), info) != 0)
        return false;
    // stat() follows links, so a by-uuid link counts as its block device. That node's own number
    // is st_rdev; st_dev would be the file system holding the node.
    if (S_ISBLK(info.st_mode)) {
        number = info.st_rdev;
        return true;
    }
    if (fileToo && S_ISREG(info.st_mode)) {
        number = info.st_dev;
        return true;
    }
    return false;
}

} // namespace Platform
