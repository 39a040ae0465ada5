/*
 * Ties each file a run opens to the command-line words that may name it, and copies the bytes read
 * into capture files. The constructor settles which words may name files and resolves their
 * places. While the program runs, opened() and reopened() pass descriptors to track(), which
 * matches paths against the words, and read() finds the path by descriptor and writes the bytes to
 * that path's capture. Paths resolved by placeOf() are the shared keys of files_, captures_ and
 * the words' lists. The first capture failure is kept in failure_, and later reads are then
 * ignored.
 */
#include "simulator/machines/kept/NamedFileReads.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Sim {
namespace Machines {

namespace {

namespace fs = std::filesystem;

// The commands whose lines name files the program reads (images,
// configurations, parameter files) or writes (their logs).
constexpr const char* FileCommands[] = {"CPLD",     "ERRORTUNABLE", "EXPANDERUPGRADE", "IMAGEUPDATE", "PLAYCONFIG",
                                        "RESTORE",  "ROMUPDATE",    "SEEPROM",         "SETCUSTOMMODE"};

bool sameWord(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

bool namesFiles(const CommandLine& words)
{
    for (const char* command : FileCommands)
        if (!words.empty() && sameWord(words.front(), command))
            return true;
    return false;
}

// Signs and prefixes are no digits, so "12" is a number while "-1", "0x10" and the empty word are
// not.
bool allDigits(const std::string& word)
{
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// `path` (from the working folder when relative) as its folder with its
// links resolved and the name it was given: the same file however the
// program or the user named its folder. Empty when it cannot be told.
std::string placeOf(const std::string& path)
{
    std::error_code failed;
    const fs::path whole = fs::absolute(path, failed);
    if (failed)
        return std::string();
    // Accepts a folder that does not exist yet. Only the folder's links are followed: with /home/u
    // a link to /data/u, /home/u/cfg.xml becomes /data/u/cfg.xml, and a link named cfg.xml would
    // keep that name.
    const fs::path folder = fs::weakly_canonical(whole.parent_path(), failed);
    if (failed)
        return std::string();
    return (folder / whole.filename()).string();
}

// O_PATH needs its own test, because such a descriptor cannot be read though its access mode may
// look like O_RDONLY.
bool readable(int flags) { return (flags & O_PATH) == 0 && (flags & O_ACCMODE) != O_WRONLY; }

} // namespace

NamedFileReads::NamedFileReads(const CommandLine& words, const std::string& folder)
    : words_(words.size()), folder_(folder)
{
    std::vector<std::size_t> logs;
    wordsBeforeOptions(words, &logs);
    const bool fileCommand = namesFiles(words);
    const bool romUpdate = fileCommand && sameWord(words.front(), "ROMUPDATE");
    // Word 0 is the command itself; its entry stays at the defaults, so that indices into words_
    // and into the command line agree.
    for (std::size_t i = 1; i < words.size(); ++i) {
        Word& word = words_[i];
        const bool log = std::find(logs.begin(), logs.end(), i) != logs.end();
        // A log file's word counts even when it is a number: "eventlog 7" names the file 7, while
        // a plain 7 on a file command names none.
        word.mayName = !words[i].empty() && (log || (fileCommand && !allDigits(words[i])));
        if (!word.mayName)
            continue;
        anyWord_ = true;
        word.baseName = romUpdate && i == 2;
        word.path = placeOf(words[i]);
        const fs::path path(word.path);
        word.folder = path.parent_path().string();
        word.name = path.filename().string();
    }
}

NamedFileReads::~NamedFileReads()
{
    // Closes only the captures' own descriptors; the capture files stay in folder_, and the
    // descriptors being watched belong to the run.
    for (const auto& capture : captures_)
        ::close(capture.second);
}

bool NamedFileReads::mayName(std::size_t index) const { return index < words_.size() && words_[index].mayName; }

bool NamedFileReads::opened(std::size_t index) const { return index < words_.size() && words_[index].opened; }

std::vector<const NamedFileReads::File*> NamedFileReads::filesRead(std::size_t index) const
{
    std::vector<const File*> files;
    if (index >= words_.size())
        return files;
    // The pointers lead into map entries that are never erased, so they hold for the life of this
    // object. at() finds every path, since track() lists one only after making its entry.
    for (const std::string& path : words_[index].files)
        files.push_back(&files_.at(path));
    std::sort(files.begin(), files.end(), [](const File* a, const File* b) { return a->name < b->name; });
    return files;
}

void NamedFileReads::opened(int fd, const std::string& path, int flags)
{
    if (anyWord_)
        track(fd, placeOf(path), flags);
}

void NamedFileReads::reopened(int fd, int from, int flags)
{
    const auto source = descriptors_.find(from);
    // The path is copied because track() first erases the entry of `fd`, which would destroy the
    // string it was given if `fd` and `from` were the same.
    if (source != descriptors_.end())
        track(fd, std::string(source->second), flags);
}

void NamedFileReads::track(int fd, const std::string& path, int flags)
{
    // Descriptor numbers are used again after a close, so the old path goes first, even when the
    // new file turns out to be of no interest.
    descriptors_.erase(fd);
    if (path.empty())
        return;
    const fs::path place(path);
    const std::string folder = place.parent_path().string();
    const std::string name = place.filename().string();
    std::vector<Word*> naming;
    for (Word& word : words_) {
        if (!word.mayName)
            continue;
        // With the base name "fw", "FW1.bin" in the same folder belongs to the set; "fw" itself is
        // matched by the path comparison below.
        const bool ofSet = word.baseName && folder == word.folder && name.size() > word.name.size() &&
                           ::strncasecmp(name.c_str(), word.name.c_str(), word.name.size()) == 0;
        if (path == word.path || ofSet)
            naming.push_back(&word);
    }
    if (naming.empty())
        return;
    for (Word* word : naming)
        word->opened = true;
    // Only a regular file is kept; one opened by its path alone is told
    // apart when it is opened again.
    struct stat seen {};
    if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode))
        return;
    const auto known = files_.find(path);
    if (known != files_.end() && (known->second.device != seen.st_dev || known->second.inode != seen.st_ino))
        return;
    // Recorded before the test for reading, so that a descriptor opened by path alone can still
    // lead reopened() to its path.
    descriptors_[fd] = path;
    if (!readable(flags))
        return;
    const bool first = known == files_.end();
    File& file = files_[path];
    if (first) {
        file.name = name;
        file.path = path;
        file.mode = seen.st_mode & 07777;
        file.device = seen.st_dev;
        file.inode = seen.st_ino;
        for (Word* word : naming)
            word->files.push_back(path);
    }
    file.size = std::max(file.size, static_cast<uint64_t>(seen.st_size));
}

void NamedFileReads::read(int fd, const void* bytes, size_t count, off_t offset)
{
    const auto descriptor = descriptors_.find(fd);
    if (descriptor == descriptors_.end() || !failure_.empty())
        return;
    const auto known = files_.find(descriptor->second);
    if (known == files_.end())
        return;
    File& file = known->second;
    auto capture = captures_.find(file.path);
    if (capture == captures_.end()) {
        if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
            const std::string reason = std::strerror(errno);
            failure_ = "cannot keep what the run read of " + file.path + " in " + folder_ + ": " + reason;
            return;
        }
        // Captures are numbered "1", "2" and so on, so files of the same name from different
        // folders do not collide.
        file.capture = folder_ + "/" + std::to_string(captures_.size() + 1);
        const int made = ::open(file.capture.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made < 0) {
            const std::string reason = std::strerror(errno);
            failure_ = "cannot keep what the run read of " + file.path + " in " + file.capture + ": " + reason;
            file.capture.clear();
            return;
        }
        capture = captures_.emplace(file.path, made).first;
    }
    const char* from = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        // Writing at the read's own offset lets repeated or out-of-order reads land in place.
        // Reading 100 bytes at 0 and 50 at 400 gives a capture of 450 bytes, with zeros in the
        // gap, and readTo 450.
        const ssize_t put = ::pwrite(capture->second, from + done, count - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            const std::string reason = std::strerror(put < 0 ? errno : ENOSPC);
            failure_ = "cannot keep what the run read of " + file.path + " in " + file.capture + ": " + reason;
            return;
        }
        done += static_cast<std::size_t>(put);
    }
    file.readTo = std::max(file.readTo, static_cast<uint64_t>(offset) + count);
}

void NamedFileReads::closed(int fd)
{
    descriptors_.erase(fd);
}

} // namespace Machines
} // namespace Sim
