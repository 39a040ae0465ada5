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

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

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

std::string lineOf(const fs::path& path, const std::string& shown)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return shown;
    const fs::path target = fs::read_symlink(path, error);
    return error ? shown : shown + " -> " + target.string();
}

// The listing of `folder`: its lines in name order, and, when it is a
// folder read to its end, the names of its entries in that order.
struct Listing {
    std::vector<std::string> lines;
    std::vector<std::string> names;
    bool folderRead = false;
};

Listing listing(const fs::path& folder)
{
    std::error_code error;
    Listing result;
    if (fs::is_symlink(fs::symlink_status(folder, error))) {
        result.lines.push_back(lineOf(folder, folder.string()));
        return result;
    }
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        result.names.push_back(it->path().filename().string());
    result.folderRead = !error;
    std::sort(result.names.begin(), result.names.end());
    for (const std::string& name : result.names)
        result.lines.push_back(lineOf(folder / name, name));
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

std::string firstEntryOfBlockFolder(const fs::path& folder, const Listing& listed)
{
    // A "block" folder the listing has read names its first entry from
    // what was read: it is not asked again.
    if (folder.filename() == "block" && listed.folderRead)
        return listed.names.empty() ? std::string() : listed.names.front();
    std::error_code error;
    fs::path blockFolder = folder.filename() == "block" ? folder : folder / "block";
    if (fs::is_symlink(fs::symlink_status(blockFolder, error)) || !fs::is_directory(blockFolder, error))
        return {};
    std::vector<std::string> names;
    for (fs::directory_iterator it(blockFolder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names.empty() ? std::string() : *std::min_element(names.begin(), names.end());
}

} // namespace

std::string faux_DiskNameInScsiFolder(const std::string& folder)
{
    std::error_code error;
    const fs::path path(folder);
    if (!fs::exists(fs::symlink_status(path, error)))
        return {};
    const Listing listed = listing(path);
    std::string name = nameAfterLastSlash(listed.lines);
    if (name.empty())
        name = firstEntryOfBlockFolder(path, listed);
    return faux_IsPlainDiskName(name) ? name : std::string();
}
