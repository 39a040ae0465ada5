// Finding a SCSI device's disk in sysfs. The kernel shows the disk either
// as a "block" link to the disk's folder ("block -> ../../block/sdc",
// "block:sdc -> ../../block/sdc", or the device's "block" itself being
// such a link) or as a "block" folder holding one folder per disk.
//
// The folder is read directly (no program is run): every entry gives one
// line as a long listing would end it ("name" or "name -> target"), the
// lines holding the word "block" are kept (at most 4096 bytes), and the
// first word after the last "/" of what was kept is the disk. When that
// finds nothing, a "block" folder (the folder itself or its "block"
// entry) names the disk by its first entry.
#include "fsaapi/os/container/FauxDiskQuery.h"

#include "fsaapi/os/services/FauxTextFile.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr size_t ListingLimit = 4096;

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool holdsWordBlock(const std::string& line)
{
    static const std::string word = "block";
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
        const bool startsWord = at == 0 || !isWordCharacter(line[at - 1]);
        const size_t end = at + word.size();
        const bool endsWord = end == line.size() || !isWordCharacter(line[end]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool isLink(const std::string& path)
{
    struct stat info {};
    return Platform::current().lstat(path, info) == 0 && S_ISLNK(info.st_mode);
}

std::string lineOf(const std::string& path, const std::string& shown)
{
    if (!isLink(path))
        return shown;
    const std::string target = Platform::current().readLink(path, PATH_MAX);
    return target.empty() ? shown : shown + " -> " + target;
}

// The listing of `folder`: its lines in name order, and, when it is a
// folder read to its end, the names of its entries in that order.
struct Listing {
    std::vector<std::string> lines;
    std::vector<std::string> names;
    bool folderRead = false;
};

Listing listing(const std::string& folder)
{
    Listing result;
    if (isLink(folder)) {
        result.lines.push_back(lineOf(folder, folder));
        return result;
    }
    result.folderRead = faux_ReadFolderEntries(folder, result.names);
    std::sort(result.names.begin(), result.names.end());
    for (const std::string& name : result.names)
        result.lines.push_back(lineOf(folder + "/" + name, name));
    return result;
}

std::string nameAfterLastSlash(const std::vector<std::string>& lines)
{
    std::string kept;
    for (const std::string& line : lines)
        if (holdsWordBlock(line))
            kept += line + "\n";
    if (kept.size() > ListingLimit)
        kept.resize(ListingLimit);
    const size_t slash = kept.rfind('/');
    if (slash == std::string::npos)
        return {};
    const size_t begin = kept.find_first_not_of(" \t\r\n", slash + 1);
    if (begin == std::string::npos)
        return {};
    const size_t end = kept.find_first_of(" \t\r\n", begin);
    return kept.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The last part of `path`'s name.
std::string lastName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string firstEntryOfBlockFolder(const std::string& folder, const Listing& listed)
{
    // A "block" folder the listing has read names its first entry from
    // what was read: it is not asked again.
    const bool isBlockFolder = lastName(folder) == "block";
    if (isBlockFolder && listed.folderRead)
        return listed.names.empty() ? std::string() : listed.names.front();
    const std::string blockFolder = isBlockFolder ? folder : folder + "/block";
    struct stat info {};
    if (Platform::current().lstat(blockFolder, info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    std::vector<std::string> names;
    if (!faux_ReadFolderEntries(blockFolder, names))
        names.clear();
    return names.empty() ? std::string() : *std::min_element(names.begin(), names.end());
}

} // namespace

std::string faux_DiskNameInScsiFolder(const std::string& folder)
{
    struct stat info {};
    if (Platform::current().lstat(folder, info) != 0)
        return {};
    const Listing listed = listing(folder);
    std::string name = nameAfterLastSlash(listed.lines);
    if (name.empty())
        name = firstEntryOfBlockFolder(folder, listed);
    return faux_IsPlainDiskName(name) ? name : std::string();
}
