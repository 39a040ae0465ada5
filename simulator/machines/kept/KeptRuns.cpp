/*
 * Keeps command lines in a text file, one run to a line, and reads them back for replay. Appending
 * replaces secrets first, then escapes the words and writes the line; reading undoes the escapes
 * and rejects the whole file at the first bad line, so encoder and decoder must change together.
 * Neither takes the lock itself: a caller that needs reading and appending to be one step holds
 * the descriptor from holdKeptState around both. The lock file and the folders for logs and files
 * take their names from the path of the runs file.
 */
#include "simulator/machines/kept/KeptRuns.h"

#include "simulator/drives/KeptSecret.h"
#include "simulator/kernel/AboveStandardStreams.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

namespace Sim {
namespace Machines {

namespace {

bool sameWord(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// The secret `word` replaced by its stand-in, its own characters zeroed
// first so that no copy of it is left in memory given back.
void replaceByStandIn(std::string& word)
{
    std::string standIn = keptStandIn(word);
    explicit_bzero(&word[0], word.size());
    word = std::move(standIn);
}

// `path` with its ".runs" ending (or, for a file of another name, its
// whole name) followed by `ending`.
std::string besideRuns(const std::string& path, const char* ending)
{
    const std::string runs = ".runs";
    // With ".lock", "/a/m.runs" gives "/a/m.lock", and so does "/a/m". The strict comparison
    // leaves a path that is just ".runs" whole, giving ".runs.lock".
    const bool named = path.size() > runs.size() && path.compare(path.size() - runs.size(), runs.size(), runs) == 0;
    return (named ? path.substr(0, path.size() - runs.size()) : path) + ending;
}

// Longest line read back: far beyond any command line a person types.
constexpr std::size_t LongestLine = 1u << 16;

// What starts the line of a run kept with the changes it took.
constexpr char ChangesMark[] = "\\c";
// sizeof counts the terminating NUL too, hence the minus one: the mark is two characters.
constexpr std::size_t ChangesMarkLength = sizeof ChangesMark - 1;
// The most digits of that count.
constexpr std::size_t LongestCount = 19;

} // namespace

// Returns the descriptor that carries the exclusive lock, or -1 with `error` set. The caller keeps
// it open for as long as it needs the state to itself; closing it lets the lock go.
int holdKeptState(const std::string& path, const std::function<void()>& beforeWaiting, std::string& error)
{
    const std::string lockFile = besideRuns(path, ".lock");
    const std::filesystem::path folder = std::filesystem::path(lockFile).parent_path();
    std::error_code failed;
    if (!folder.empty() && !std::filesystem::is_directory(folder, failed)) {
        if (folder.has_parent_path())
            std::filesystem::create_directories(folder.parent_path(), failed);
        // Only the last folder is made private here. EEXIST is accepted because another run may
        // have made the folder since the check above.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder of the kept state " + folder.string() + ": " + std::strerror(errno);
            return -1;
        }
    }
    const int fd = aboveStandardStreams(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd < 0) {
        error = "cannot hold the kept state with " + lockFile + ": " + std::strerror(errno);
        return -1;
    }
    // Tried without blocking first, so that beforeWaiting is called only when the lock could not
    // be had at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (beforeWaiting)
        beforeWaiting();
    int held = -1;
    do
        held = ::flock(fd, LOCK_EX);
    while (held != 0 && errno == EINTR);
    if (held != 0) {
        // The message is built before the close, which may change errno.
        error = "cannot hold the kept state with " + lockFile + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Strips options from the end backwards and returns how many words are left. For X, eventlog,
// a.log, noprompt the count goes 4, 3, then 1, and index 2 is added to logFiles. Several log files
// are therefore listed last one first.
std::size_t wordsBeforeOptions(const CommandLine& words, std::vector<std::size_t>* logFiles)
{
    std::size_t count = words.size();
    while (count >= 1) {
        const std::string& last = words[count - 1];
        const std::string* before = count >= 2 ? &words[count - 2] : nullptr;
        // Tested before the log file case, so a keyword standing after "eventlog" counts as an
        // option and not as a file name.
        if (sameWord(last, "noprompt") || sameWord(last, "echo") || sameWord(last, "eventlog") ||
            sameWord(last, "errorlog")) {
            --count;
        } else if (before != nullptr && (sameWord(*before, "eventlog") || sameWord(*before, "errorlog"))) {
            if (logFiles != nullptr)
                logFiles->push_back(count - 1);
            count -= 2;
        } else {
            // "nologs" ends the scan: it is dropped itself, but options standing before it stay in
            // the count.
            if (sameWord(last, "nologs"))
                --count;
            break;
        }
    }
    return count;
}

void wipeCommandLine(CommandLine& words)
{
    // Clearing alone would release the memory with the characters still in it. explicit_bzero is
    // used because a plain memset there may be optimized away.
    for (std::string& word : words)
        explicit_bzero(&word[0], word.size());
    words.clear();
}

CommandLine withoutSecrets(const CommandLine& words, const std::vector<std::size_t>& secretWords)
{
    CommandLine kept = words;
    std::vector<bool> replaced(kept.size(), false);
    for (std::size_t index : secretWords)
        if (index < kept.size() && !replaced[index]) {
            replaceByStandIn(kept[index]);
            replaced[index] = true;
        }
    // ATAPASSWORD <controller> SET|CLEAR <password> ...
    if (kept.size() > 3 && sameWord(kept[0], "ATAPASSWORD") && !replaced[3])
        replaceByStandIn(kept[3]);
    // TASK START ... SECUREERASE [<password>] [PATTERN] [<n>] ...
    if (!kept.empty() && sameWord(kept[0], "TASK"))
        for (std::size_t i = 1; i + 1 < kept.size(); ++i)
            if (sameWord(kept[i], "SECUREERASE")) {
                std::string& next = kept[i + 1];
                // One of these words directly after SECUREERASE means no password was given, so it
                // is kept readable.
                if (!replaced[i + 1] && !sameWord(next, "PATTERN") && !sameWord(next, "noprompt") &&
                    !sameWord(next, "nologs"))
                    replaceByStandIn(next);
                break;
            }
    return kept;
}

// Words are joined by tabs, so a tab, newline or backslash inside a word is escaped; the line then
// splits in one way only. The NUL that starts a reference is written as a backslash and k, since
// the decoder refuses a raw NUL.
std::string encodeCommandLine(const CommandLine& words)
{
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i != 0)
            line += '\t';
        const bool reference = !words[i].empty() && words[i][0] == '\0';
        if (reference)
            line += "\\k";
        for (char c : words[i].substr(reference ? 1 : 0)) {
            if (c == '\\')
                line += "\\\\";
            else if (c == '\t')
                line += "\\t";
            else if (c == '\n')
                line += "\\n";
            else
                line += c;
        }
    }
    return line;
}

bool decodeCommandLine(const std::string& line, CommandLine& words)
{
    // Starting with one empty word makes n tabs yield n + 1 words: a, tab, tab, b gives three, the
    // middle one empty. On failure `words` may hold part of the line.
    words.assign(1, std::string());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\n' || c == '\r' || c == '\0')
            return false;
        if (c == '\t') {
            words.emplace_back();
            continue;
        }
        if (c != '\\') {
            words.back() += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, so the line is refused.
        if (++i == line.size())
            return false;
        switch (line[i]) {
        case '\\': words.back() += '\\'; break;
        case 't': words.back() += '\t'; break;
        case 'n': words.back() += '\n'; break;
        case 'k':
            // Only a word's first character.
            if (!words.back().empty())
                return false;
            words.back() += '\0';
            break;
        default: return false;
        }
    }
    return !line.empty();
}

namespace {

// One line of the runs file: an optional count of changes, then the words.
bool decodeKeptRun(const std::string& line, KeptRun& run)
{
    run.changesTaken = 0;
    // The mark cannot be confused with a command line: the encoder writes no backslash followed by
    // c, and the decoder refuses one. A marked line with 12, a tab and X gives 12 changes and the
    // single word X.
    if (line.compare(0, ChangesMarkLength, ChangesMark) != 0)
        return decodeCommandLine(line, run.words);
    const std::size_t digits = line.find('\t', ChangesMarkLength);
    // Refuses a count with no tab after it, with no digits or with more than 19. The largest
    // 19-digit number still fits in 64 bits, so the sum below cannot overflow.
    if (digits == std::string::npos || digits == ChangesMarkLength || digits - ChangesMarkLength > LongestCount)
        return false;
    for (std::size_t i = ChangesMarkLength; i < digits; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        run.changesTaken = run.changesTaken * 10 + static_cast<uint64_t>(line[i] - '0');
    }
    // A run without a count is written without the mark, so an explicit 0 is refused.
    return run.changesTaken != 0 && decodeCommandLine(line.substr(digits + 1), run.words);
}

} // namespace

bool readKeptRuns(const std::string& path, std::vector<KeptRun>& runs, std::string& error)
{
    runs.clear();
    // A file that does not exist yet is an empty list and a success; other access errors are left
    // for the open below to report.
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT)
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the kept state " + path;
        return false;
    }
    std::string line;
    unsigned number = 0;
    while (std::getline(in, line)) {
        ++number;
        KeptRun run;
        if (line.size() > LongestLine || !decodeKeptRun(line, run)) {
            error = "line " + std::to_string(number) + " of the kept state " + path + " is not a command line";
            // All or nothing: the runs already decoded are dropped, so a caller cannot replay just
            // the first part of a damaged file.
            runs.clear();
            return false;
        }
        runs.push_back(std::move(run));
    }
    return true;
}

bool appendKeptRun(const std::string& path, const CommandLine& words, std::string& error,
                   const std::vector<std::size_t>& secretWords, uint64_t changesTaken)
{
    // The indexes in secretWords refer to the words as given, so the secrets are replaced before
    // encoding. A count of 0 writes no mark.
    const std::string line = (changesTaken != 0 ? ChangesMark + std::to_string(changesTaken) + "\t" : std::string()) +
                             encodeCommandLine(withoutSecrets(words, secretWords)) + "\n";
    const int fd = aboveStandardStreams(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd < 0) {
        error = "cannot keep the state in " + path + ": " + std::strerror(errno);
        return false;
    }
    // One write for the whole line, so runs side by side never mix lines.
    const ssize_t written = ::write(fd, line.data(), line.size());
    // Saved because the close may change errno before the message is made.
    const int saved = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size())) {
        // A short write sets no errno, so it is reported as a full disk.
        error = "cannot keep the state in " + path + ": " + std::strerror(written < 0 ? saved : ENOSPC);
        return false;
    }
    return true;
}

std::string keptLogFolder(const std::string& path)
{
    return besideRuns(path, ".var-log");
}

std::string keptFilesFolder(const std::string& path)
{
    return besideRuns(path, ".kept-files");
}

// Returns a descriptor the caller must keep open while the run uses its /var/log: the link made
// here leads through that descriptor's number in /proc/self/fd and breaks once it is closed.
int keepLogFolder(const std::string& root, const std::string& folder, std::string& error)
{
    namespace fs = std::filesystem;
    const std::string failure = "cannot keep the machine's /var/log in " + folder + ": ";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = failure + std::strerror(errno);
        return -1;
    }
    // A folder of the user's own, not a link to one elsewhere: the folder
    // checked is the one held, and the run's /var/log reaches it through
    // the held descriptor, whatever becomes of its name meanwhile (another
    // user who may write beside it can put a link in its place).
    const int held =
        aboveStandardStreams(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (held < 0) {
        // With these open flags a symbolic link or a plain file fails with one of these two codes,
        // and both get the same plain message.
        error = failure + (errno == ELOOP || errno == ENOTDIR ? "it is not a folder" : std::strerror(errno));
        return -1;
    }
    struct stat kept {};
    if (::fstat(held, &kept) != 0 || !S_ISDIR(kept.st_mode)) {
        error = failure + "it is not a folder";
        ::close(held);
        return -1;
    }
    const std::string through = "/proc/self/fd/" + std::to_string(held);
    struct stat reached {};
    // The same device and inode prove that the /proc path leads to the folder that is held, before
    // anything under `root` is removed.
    if (::stat(through.c_str(), &reached) != 0 || reached.st_dev != kept.st_dev || reached.st_ino != kept.st_ino) {
        error = failure + "the folder cannot be reached through its descriptor (is /proc mounted?)";
        ::close(held);
        return -1;
    }
    const fs::path log = fs::path(root) / "var" / "log";
    std::error_code failed;
    // remove_all deletes a symbolic link itself, not what it points to, so a link left by an
    // earlier call goes without touching the kept logs. A missing entry is no error.
    fs::remove_all(log, failed);
    if (!failed)
        fs::create_directory_symlink(through, log, failed);
    if (failed) {
        error = failure + failed.message();
        ::close(held);
        return -1;
    }
    return held;
}

} // namespace Machines
} // namespace Sim
