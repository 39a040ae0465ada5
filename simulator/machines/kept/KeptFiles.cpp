#include "simulator/machines/kept/KeptFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Sim {
namespace Machines {

namespace {

namespace fs = std::filesystem;

// The commands whose lines name files the program reads (images,
// configurations, parameter files) or writes (their logs).
constexpr const char* FileCommands[] = {"CPLD",     "ERRORTUNABLE", "EXPANDERUPGRADE", "IMAGEUPDATE", "PLAYCONFIG",
                                        "RESTORE",  "ROMUPDATE",    "SEEPROM",         "SETCUSTOMMODE"};
// The files one word may name (a base name's set of images).
constexpr std::size_t MostFilesOfAWord = 64;

bool sameWord(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

bool namesFiles(const CommandLine& words)
{
    for (const char* command : FileCommands)
        if (!words.empty() && sameWord(words.front(), command))
            return true;
    return false;
}

bool allDigits(const std::string& word)
{
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// A file as it is read to be kept: its bytes, and the permissions its copy
// has: those of its owner, and at most those (the copy's owner is the
// user, who could read it), so that no one reads the copy who could not
// read the file.
struct ReadFile {
    std::string bytes;
    mode_t keptMode = 0;
};

bool readFile(const fs::path& path, ReadFile& read)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat seen {};
    if (fd < 0 || ::fstat(fd, &seen) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    read.keptMode = S_IRUSR | (seen.st_mode & S_IWUSR);
    read.bytes.clear();
    char chunk[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            read.bytes.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
    return got == 0;
}

// Writes `bytes` whole into the new file `path` with `mode`; false when a
// byte is missing (a full disk among the reasons).
bool writeNewFile(const fs::path& path, const std::string& bytes, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    // The mode as asked, whatever the process's umask left of it.
    const bool kept = done == bytes.size() && ::fchmod(fd, mode) == 0;
    return ::close(fd) == 0 && kept;
}

// The folder of the kept files, made for its owner alone (one that is
// there already is made so): the copies are the user's alone.
bool privateFolder(const std::string& folder, std::string& error)
{
    std::error_code failed;
    const fs::path parent = fs::path(folder).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, failed);
    struct stat seen {};
    if (!failed && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        failed = std::error_code(errno, std::generic_category());
    if (!failed && ::lstat(folder.c_str(), &seen) != 0)
        failed = std::error_code(errno, std::generic_category());
    if (!failed && !S_ISDIR(seen.st_mode)) {
        error = "cannot keep the files of the run in " + folder + ": it is not a folder";
        return false;
    }
    if (!failed && (seen.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        failed = std::error_code(errno, std::generic_category());
    if (failed) {
        error = "cannot keep the files of the run in " + folder + ": " + failed.message();
        return false;
    }
    return true;
}

void digest(uint64_t& hash, const std::string& bytes)
{
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    hash ^= 0xFF;
    hash *= 0x100000001B3ull;
}

std::string baseName(const std::string& word)
{
    const std::size_t slash = word.rfind('/');
    return slash == std::string::npos ? word : word.substr(slash + 1);
}

// The regular files `word` names: itself, or for a base name every file
// of its folder whose name starts with it, in name order.
std::vector<fs::path> filesNamed(const std::string& word, bool asBaseName)
{
    std::error_code failed;
    const fs::path path(word);
    if (fs::is_regular_file(path, failed))
        return {path};
    std::vector<fs::path> files;
    const std::string base = baseName(word);
    if (!asBaseName || base.empty())
        return files;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string name = it->path().filename().string();
        if (name.size() > base.size() && ::strncasecmp(name.c_str(), base.c_str(), base.size()) == 0 &&
            it->is_regular_file(failed))
            files.push_back(it->path());
        if (files.size() > MostFilesOfAWord)
            break;
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Copies `files` into a group of `folder` named by their digest; the
// group's name.
bool keepGroup(const std::vector<fs::path>& files, const std::string& folder, std::string& group, std::string& error)
{
    std::vector<std::pair<std::string, ReadFile>> contents;
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const fs::path& file : files) {
        ReadFile read;
        if (!readFile(file, read)) {
            error = "cannot keep " + file.string() + " for the machine's state";
            return false;
        }
        const std::string name = file.filename().string();
        digest(hash, name);
        digest(hash, read.bytes);
        contents.emplace_back(name, std::move(read));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    group = text;
    const fs::path where = fs::path(folder) / group;
    std::error_code failed;
    if (fs::is_directory(where, failed))
        return true;
    const fs::path making = fs::path(folder) / (group + ".new");
    fs::remove_all(making, failed);
    if (::mkdir(making.c_str(), 0700) != 0)
        failed = std::error_code(errno, std::generic_category());
    for (const auto& file : contents)
        if (!failed && !writeNewFile(making / file.first, file.second.bytes, file.second.keptMode))
            failed = std::make_error_code(std::errc::io_error);
    if (!failed)
        fs::rename(making, where, failed);
    if (failed) {
        fs::remove_all(making, failed);
        error = "cannot keep the files of the run in " + folder;
        return false;
    }
    return true;
}

} // namespace

bool keepNamedFiles(const CommandLine& words, const std::string& folder, CommandLine& kept, std::string& error)
{
    kept = words;
    std::vector<std::size_t> logs;
    wordsBeforeOptions(words, &logs);
    const bool fileCommand = namesFiles(words);
    const bool romUpdate = fileCommand && sameWord(words.front(), "ROMUPDATE");
    for (std::size_t i = 1; i < kept.size(); ++i) {
        const std::string& word = kept[i];
        const bool log = std::find(logs.begin(), logs.end(), i) != logs.end();
        if (!fileCommand && !log)
            continue;
        const bool asBaseName = romUpdate && i == 2;
        // A number names no file; a word of the command's own (neither a
        // path nor a name with an ending) names one only when that file is
        // there. A log the run writes is a file word whatever its name.
        if (word.empty() || (allDigits(word) && !log))
            continue;
        const std::vector<fs::path> files = filesNamed(word, asBaseName);
        if (files.empty() && !log && word.find('/') == std::string::npos)
            continue;
        if (files.size() > MostFilesOfAWord) {
            error = "too many files named by " + word + " to keep for the machine's state";
            return false;
        }
        std::string group;
        if (!files.empty() && (!privateFolder(folder, error) || !keepGroup(files, folder, group, error))) {
            if (error.empty())
                error = "cannot keep the files of the run in " + folder;
            return false;
        }
        kept[i] = std::string(1, '\0') + group + "/" + baseName(word);
    }
    return true;
}

bool resolveKeptFiles(const CommandLine& words, const std::string& folder, const std::string& scratch,
                      CommandLine& resolved, std::string& error)
{
    static unsigned long made = 0;
    resolved = words;
    for (std::string& word : resolved) {
        if (word.empty() || word[0] != '\0')
            continue;
        const std::size_t slash = word.find('/');
        if (slash == std::string::npos) {
            error = "a kept file of the machine's state is not named as kept";
            return false;
        }
        const std::string group = word.substr(1, slash - 1);
        const fs::path place = fs::path(scratch) / std::to_string(++made);
        std::error_code failed;
        fs::create_directories(place, failed);
        if (!failed && !group.empty())
            fs::copy(fs::path(folder) / group, place, fs::copy_options::recursive, failed);
        if (failed) {
            error = "cannot replay the files kept in " + (fs::path(folder) / group).string() + ": " + failed.message();
            return false;
        }
        word = (place / word.substr(slash + 1)).string();
    }
    return true;
}

} // namespace Machines
} // namespace Sim
