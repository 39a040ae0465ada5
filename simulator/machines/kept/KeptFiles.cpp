#include "simulator/machines/kept/KeptFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Sim {
namespace Machines {

namespace {

namespace fs = std::filesystem;

// Copies the bytes of the open file `from` into the new file `path` with
// `mode`, each chunk handed to `seen` too; false when a byte is missing (a
// full disk among the reasons).
template <typename Seen>
bool copyInto(int from, const fs::path& path, mode_t mode, Seen seen)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool whole = true;
    char chunk[65536];
    for (off_t at = 0; whole;) {
        const ssize_t got = ::pread(from, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        seen(chunk, static_cast<std::size_t>(got));
        for (ssize_t done = 0; whole && done < got;) {
            const ssize_t put = ::write(fd, chunk + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            whole = put > 0;
            done += put > 0 ? put : 0;
        }
        at += got;
    }
    // The mode as asked, whatever the process's umask left of it.
    whole = whole && ::fchmod(fd, mode) == 0;
    return ::close(fd) == 0 && whole;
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

void digest(uint64_t& hash, const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001B3ull;
    }
}

void endOfPart(uint64_t& hash)
{
    hash ^= 0xFF;
    hash *= 0x100000001B3ull;
}

std::string baseName(const std::string& word)
{
    const std::size_t slash = word.rfind('/');
    return slash == std::string::npos ? word : word.substr(slash + 1);
}

// The copy of a file has its owner's permissions of it, and at most those
// (the copy's owner is the user, who could read it), so that no one reads
// the copy who could not read the file.
mode_t keptMode(mode_t mode) { return S_IRUSR | (mode & S_IWUSR); }

// What the run read of `file`, open for reading (-1 when it cannot be):
// its capture, or nothing for a file the run read nothing of.
int openCapture(const NamedFileReads::File& file)
{
    return ::open(file.capture.empty() ? "/dev/null" : file.capture.c_str(), O_RDONLY | O_CLOEXEC);
}

// Copies what the run read of `files` into a group of `folder` named by
// their digest; the group's name. The copies are made in a folder of
// their own, digested as they are written, and named by the digest once
// whole (a group of the same name is the same bytes).
bool keepGroup(const std::vector<const NamedFileReads::File*>& files, const std::string& folder, std::string& group,
               std::string& error)
{
    static unsigned long making = 0;
    const fs::path made = fs::path(folder) / (std::to_string(::getpid()) + "." + std::to_string(++making) + ".new");
    std::error_code failed;
    fs::remove_all(made, failed);
    failed.clear();
    bool whole = ::mkdir(made.c_str(), 0700) == 0;
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const NamedFileReads::File* file : files) {
        if (!whole)
            break;
        digest(hash, file->name.data(), file->name.size());
        endOfPart(hash);
        const int from = openCapture(*file);
        whole = from >= 0 && copyInto(from, made / file->name, keptMode(file->mode),
                                      [&hash](const char* bytes, std::size_t count) { digest(hash, bytes, count); });
        endOfPart(hash);
        if (from >= 0)
            ::close(from);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    group = text;
    const fs::path where = fs::path(folder) / group;
    if (whole && !fs::is_directory(where, failed))
        whole = ::rename(made.c_str(), where.c_str()) == 0 || errno == ENOTEMPTY || errno == EEXIST;
    fs::remove_all(made, failed);
    if (!whole) {
        error = "cannot keep the files of the run in " + folder;
        return false;
    }
    return true;
}

} // namespace

bool keepNamedFiles(const CommandLine& words, const NamedFileReads& reads, const std::string& folder,
                    CommandLine& kept, std::vector<std::string>& notes, std::string& error)
{
    kept = words;
    if (!reads.failure().empty()) {
        error = reads.failure();
        return false;
    }
    std::vector<std::size_t> logs;
    wordsBeforeOptions(words, &logs);
    for (std::size_t i = 1; i < kept.size(); ++i) {
        if (!reads.mayName(i))
            continue;
        const std::string& word = kept[i];
        const bool log = std::find(logs.begin(), logs.end(), i) != logs.end();
        const std::vector<const NamedFileReads::File*> files = reads.filesRead(i);
        // A word the program opened no file by is the command's own (a
        // keyword, whatever file of its name the working folder holds),
        // but for one holding a "/" (a file the run may write), which the
        // replay writes into its root. A log the run writes is a file word
        // whatever its name.
        if (!log && !reads.opened(i) && word.find('/') == std::string::npos)
            continue;
        std::string group;
        if (!files.empty() && (!privateFolder(folder, error) || !keepGroup(files, folder, group, error)))
            return false;
        for (const NamedFileReads::File* file : files)
            if (file->readTo < file->size)
                notes.push_back(file->path + " is kept as far as the run read it: " + std::to_string(file->readTo) +
                                " of its " + std::to_string(file->size) + " bytes");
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
