#include "frontend/output/OutputStreams.h"

#include "frontend/settings/Globals.h"
#include "common/streams/LockedFile.h"
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "common/streams/ReplacedFile.h"
#include "common/streams/UnwrittenLogs.h"
#include "platform/Kernel.h"
#include "platform/ShownPath.h"

#include <cctype>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool includesEventLog(int stream)
{
    return stream == QELM_EVENTLOG || stream == QELM_STDOUT_EVENTLOG || stream == QELM_ALL;
}

bool includesErrorLog(int stream)
{
    return stream == QELM_ERRORLOG || stream == QELM_STDERR_ERRORLOG || stream == QELM_ALL;
}

bool includesStdout(int stream)
{
    return stream == QELM_STDOUT || stream == QELM_STDOUT_EVENTLOG || stream == QELM_ALL;
}

bool includesStderr(int stream)
{
    return stream == QELM_STDERR || stream == QELM_STDERR_ERRORLOG || stream == QELM_ALL;
}

// The counter of a log's first line; false when that line is no number.
bool readCounter(const std::string& contents, long& counter, size_t& lineEnd)
{
    lineEnd = contents.find('\n');
    std::string first = contents.substr(0, lineEnd);
    if (first.empty() || first.size() > 9)
        return false;
    for (char c : first)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    counter = std::strtol(first.c_str(), nullptr, 10);
    return true;
}

// A log the run refused to open where a plain open would have written
// it: its reason said once, as one it could not write is (said once on
// standard error, whatever the stream of the line was), beside the
// complaint of every line. A log the kernel would not open is said by that
// complaint alone.
void sayRefused(const std::string& path, const std::string& reason)
{
    if (!Common::firstFailureOf(path))
        return;
    std::fprintf(stderr, "The log file %s could not be opened: %s.\n", Platform::shownPath(path).c_str(),
                 reason.c_str());
}

// A log rewritten in place that could not take the whole of its new
// text: said once, as one it could not write is.
void sayDamaged(const std::string& path, int error)
{
    if (!Common::firstFailureOf(path))
        return;
    std::fprintf(stderr, "The log file %s could not be rewritten in place: %s; it may be damaged.\n",
                 Platform::shownPath(path).c_str(), Common::writtenFileErrorText(error).c_str());
}

// The last name of `path`, without its folder.
std::string lastName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The refusals of a folder that takes no new file (one made immutable,
// or one the user may not write in) while its files may be writable.
bool refusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

// The outcome of a log (or its backup) rewritten in place.
LogCheck rewrittenInPlace(Common::LockedFile& file, const std::string& was, const std::string& next, int& error)
{
    const Common::LockedFile::Rewrite rewritten = file.rewrite(was, next);
    error = file.error();
    if (rewritten == Common::LockedFile::Rewrite::Done)
        return LogCheck::Ready;
    return rewritten == Common::LockedFile::Rewrite::Unchanged ? LogCheck::Unwritten : LogCheck::Damaged;
}

// The full log `contents` kept in its backup `path` in a folder that
// takes no new file (nor a rename): a backup that is there is rewritten
// in place. Whatever becomes of the backup, the log is as it was unless
// Ready.
LogCheck keepBackupInPlace(const std::string& path, const std::string& contents, mode_t mode, int& error)
{
    // Rewritten where it is only when it is a plain file of that name in
    // the log's folder with no other name: one reached through a link, or
    // a file another name shares, is left alone.
    // A backup that is not there keeps the folder's refusal as the reason.
    Common::LockedFile backup(path, mode, Common::LockedFile::Existing);
    std::string was;
    if (backup.isOpen() && (backup.linked() || backup.info().st_nlink != 1)) {
        error = backup.linked() ? ELOOP : EMLINK;
        return LogCheck::Unwritten;
    }
    // A backup larger than any log is not read either.
    if (backup.isOpen() && backup.writable() && backup.read(was, LogSizeLimit) &&
        rewrittenInPlace(backup, was, contents, error) == LogCheck::Ready)
        return LogCheck::Ready;
    return LogCheck::Unwritten;
}

// The full log `log` (holding `contents`, null for one too large to be
// read whole) rolled over: the new log `next`
// is written whole beside it, under the log's own name in the folder it
// was named in, and only then is that name (a link too: never where it
// leads) moved to the backup's, `backup`, and the new log moved to it.
// The rename replaces whatever was at the backup's name (the old backup,
// a link, a pipe, a socket) without opening it. `unwritten`: the file the
// failure names.
LogCheck rolledOver(Common::LockedFile& log, const std::string& backup, const std::string* contents,
                    const std::string& next, int& error, std::string& unwritten)
{
    const mode_t mode = log.info().st_mode & 0777;
    // It stands for the log: the log's owner, group, permissions and
    // access list from its making on.
    Common::ReplacedFile fresh(log, log.name(), 0600);
    if (!fresh.isOpen()) {
        error = fresh.error();
        // Only in a folder that takes no new file are the backup and the
        // log rewritten where they are; never a file a link leads to.
        if (!refusesNewFiles(error) || !log.writable() || log.linked() || contents == nullptr)
            return LogCheck::Unopened;
        const LogCheck kept = keepBackupInPlace(backup, *contents, mode, error);
        return kept == LogCheck::Ready ? rewrittenInPlace(log, *contents, next, error) : kept;
    }
    if (!fresh.write(next) || !fresh.finish()) {
        error = fresh.error();
        return LogCheck::Unwritten;
    }
    // The name still leads to the log read (a run that waited past the
    // bound holds no lock): only then is it moved.
    struct stat named {};
    if (Platform::current().statAt(log.folder(), log.name(), named, 0) != 0 ||
        named.st_dev != log.info().st_dev || named.st_ino != log.info().st_ino) {
        error = ESTALE;
        return LogCheck::Unwritten;
    }
    if (Platform::current().renameAt(log.folder(), log.name(), lastName(backup)) != 0) {
        error = errno != 0 ? errno : EIO;
        unwritten = backup;
        return LogCheck::Unwritten;
    }
    if (!fresh.commit()) {
        error = fresh.error();
        return LogCheck::Unwritten;
    }
    return LogCheck::Ready;
}

// A folder at the backup's name of `log`, which takes no rename: said
// once, as the backup's other failures are.
bool folderAtBackup(const Common::LockedFile& log, const std::string& backup)
{
    struct stat atBackup {};
    if (Platform::current().statAt(log.folder(), lastName(backup), atBackup, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(atBackup.st_mode))
        return false;
    Common::sayLogUnwritten(backup, EISDIR);
    return true;
}

// The pieces a log too large to be read whole is copied in.
constexpr size_t CopiedPiece = 65536;

// A log larger than LogSizeLimit: one whose counter accounts for its size
// is a log of the program's that a folder at the backup's name kept from
// rolling over (its counter is past the roll-over count). It rolls over as
// soon as the backup's name takes a rename; meanwhile it takes the entry,
// the new log written whole beside it as ever, copied a piece at a time.
// Any other file that large is refused unread.
LogCheck addToLargeLog(Common::LockedFile& log, const std::string& backup, const std::string& entry, int& error,
                       std::string& unwritten)
{
    std::string head;
    if (!log.readPart(head, 0, 10)) {
        error = log.error();
        return LogCheck::Unopened;
    }
    long counter = 0;
    size_t lineEnd = 0;
    if (!readCounter(head, counter, lineEnd) || lineEnd == std::string::npos || log.info().st_size < 0 ||
        static_cast<uintmax_t>(log.info().st_size) > logSizeLimitFor(counter))
        return LogCheck::Refused;
    if (!folderAtBackup(log, backup))
        return rolledOver(log, backup, nullptr, "0\n" + entry, error, unwritten);
    // Beside the file it names: a log reached through a link is rewritten
    // in place only, and one this large is not.
    if (log.linked()) {
        error = EFBIG;
        return LogCheck::Unwritten;
    }
    Common::ReplacedFile file(log, 0666);
    if (!file.isOpen()) {
        error = file.error();
        return LogCheck::Unopened;
    }
    bool copied = file.write(std::to_string(counter + 1) + "\n");
    std::string piece;
    for (off_t at = static_cast<off_t>(lineEnd + 1); copied; at += static_cast<off_t>(piece.size())) {
        if (!log.readPart(piece, at, CopiedPiece)) {
            error = log.error();
            return LogCheck::Unwritten;
        }
        if (piece.empty())
            break;
        copied = file.write(piece);
    }
    if (!copied || !file.write(entry) || !file.commit()) {
        error = file.error();
        return LogCheck::Unwritten;
    }
    return LogCheck::Ready;
}

// Opens one log for a line (`entry` empty: the counter alone advances)
// and reports on `complaints` what kept it from being opened.
void addToLog(const std::string& path, bool userNamed, const std::string& entry, FILE* complaints, int& result)
{
    // A name longer than a log's name may be is refused whole, never cut
    // into the name of another file.
    if (path.size() > Frontend::LogPathLimit) {
        std::fprintf(complaints, "Could not open log file: %s\n", path.c_str());
        sayRefused(path, "its name is longer than " + std::to_string(Frontend::LogPathLimit) + " characters");
        result = 2;
        return;
    }
    int error = 0;
    std::string unwritten;
    const LogCheck check = checkLogSize(path, userNamed, entry, error, unwritten);
    // Said once a run, as the log's other refusals are.
    if (check == LogCheck::Refused && Common::firstFailureOf(path))
        std::fprintf(stderr, "The file %s is not a log of this program; it is left unchanged.\n",
                     Platform::shownPath(path).c_str());
    if (check == LogCheck::Refused || check == LogCheck::Unopened)
        std::fprintf(complaints, "Could not open log file: %s\n", Platform::shownPath(path).c_str());
    // A log whose name went to another file before it was written is not
    // the kernel's refusal either: said with its reason.
    if (check == LogCheck::Unopened && (Common::refusedUnopened(error) || error == ESTALE))
        sayRefused(path, Common::writtenFileErrorText(error));
    if (check == LogCheck::Unwritten)
        Common::sayLogUnwritten(unwritten, error);
    if (check == LogCheck::Damaged)
        sayDamaged(path, error);
    if (check != LogCheck::Ready)
        result = 2;
    else if (!entry.empty())
        Common::noteLogWritten(path);
}

} // namespace

std::string eventLogPath()
{
    if (useUserEventLog)
        return userEventLog;
    return logFilePath + "QelmEvt.log";
}

std::string errorLogPath()
{
    if (useUserErrorLog)
        return userErrorLog;
    return logFilePath + "QelmErr.log";
}

std::string backupLogPath(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + ".bak";
    return path.substr(0, dot) + ".bak";
}

namespace {

// One try of checkLogSize; `locked`: the log was held locked.
LogCheck addEntryOnce(const std::string& logPath, bool userNamed, const std::string& entry, int& error,
                      std::string& unwritten, bool& locked)
{
    error = 0;
    unwritten = logPath;
    // Held from the read until the new log has the name: runs at once add
    // their entries one after another, and each is counted once. A log
    // that is there but cannot be read is not started afresh over.
    Common::LockedFile log(logPath, 0666, Common::LockedFile::MadeWhenMissing);
    std::string contents;
    if (!log.isOpen()) {
        error = log.error();
        return LogCheck::Unopened;
    }
    locked = log.locked();
    // The backup sits beside the log's name as given, in the same folder.
    const std::string backup = backupLogPath(logPath);
    // A file larger than any log the program writes before its roll-over
    // is not read whole, whoever named it, as reading it whole for an
    // entry would cost its size in memory: it is refused unless it is a
    // log whose roll-over was held off.
    if (!log.read(contents, LogSizeLimit)) {
        error = log.error();
        return error == EFBIG ? addToLargeLog(log, backup, entry, error, unwritten) : LogCheck::Unopened;
    }
    long counter = 0;
    size_t lineEnd = 0;
    const bool counted = !contents.empty() && readCounter(contents, counter, lineEnd);
    if (!contents.empty() && !counted && userNamed)
        return LogCheck::Refused;
    bool rollOver = !contents.empty() && (!counted || counter >= LogRollOverCount);
    // A folder at the backup's name takes no rename: the log keeps its entries and takes
    // this one too, and the backup is named once.
    if (rollOver && folderAtBackup(log, backup))
        rollOver = false;
    // The whole log is written anew beside the old one and put in its
    // place only once complete: a full disk, a size limit or a kill midway
    // leaves the old log as it was, and a counter that gains a digit never
    // overwrites the start of the first entry.
    std::string next = rollOver || contents.empty() ? "0\n" : counted ? std::to_string(counter + 1) + "\n" : contents;
    if (counted && !rollOver && lineEnd != std::string::npos)
        next.append(contents, lineEnd + 1, std::string::npos);
    next += entry;
    if (rollOver)
        return rolledOver(log, backup, &contents, next, error, unwritten);
    // Through a link the kernel follows, the file it leads to is written
    // where it is: nothing is made beside it, in a folder the log was not
    // named in.
    if (log.linked()) {
        if (!log.writable()) {
            error = EACCES;
            return LogCheck::Unopened;
        }
        return rewrittenInPlace(log, contents, next, error);
    }
    // The very file locked is replaced, in the folder it was locked in.
    Common::ReplacedFile file(log, 0666);
    if (!file.isOpen()) {
        error = file.error();
        // Only in a folder that takes no new file is the log rewritten
        // where it is.
        if (!refusesNewFiles(error) || !log.writable())
            return LogCheck::Unopened;
        return rewrittenInPlace(log, contents, next, error);
    }
    if (!file.write(next) || !file.commit()) {
        error = file.error();
        return LogCheck::Unwritten;
    }
    return LogCheck::Ready;
}

// Tries of a log another run replaced between a read and its write.
constexpr int StaleLogTries = 100;

} // namespace

LogCheck checkLogSize(const std::string& logPath, bool userNamed, const std::string& entry, int& error,
                      std::string& unwritten)
{
    // A run that another process's lock kept waiting past the bound
    // writes unlocked: the log may be replaced by another run between its
    // read and its write, and it is then read again and written again. A
    // log held locked that lost its name meanwhile was taken by no run of
    // the program: it is left alone.
    for (int tries = 1;; ++tries) {
        bool locked = true;
        const LogCheck check = addEntryOnce(logPath, userNamed, entry, error, unwritten, locked);
        if (locked || error != ESTALE || (check != LogCheck::Unopened && check != LogCheck::Unwritten))
            return check;
        if (tries == StaleLogTries) {
            // Said with its reason, as a log not written is.
            unwritten = logPath;
            return LogCheck::Unwritten;
        }
    }
}

char* getTime(char* buffer)
{
    std::time_t now = Platform::current().wallClock();
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    asctime_r(&local, text);
    for (int i = 0; i < 26; ++i)
        buffer[i] = (text[i] == '\0' || text[i] == '\n' || i >= 24) ? ' ' : text[i];
    buffer[26] = '\0';
    return buffer;
}

std::string logEntry(const std::string& text)
{
    char stamp[27];
    getTime(stamp);
    return stamp + text.substr(0, LogEntryTextLimit) + "\n";
}

int qelmprintf(int stream, const std::string& text)
{
    int result = 1;
    if (includesEventLog(stream))
        addToLog(eventLogPath(), useUserEventLog, logEntry(text), stdout, result);
    // The counter advances even when the entries are off.
    if (includesErrorLog(stream))
        addToLog(errorLogPath(), useUserErrorLog, disableQelmLog ? std::string() : logEntry(text), stderr, result);
    if (includesStdout(stream)) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (includesStderr(stream)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    return result;
}

FILE* setFilePointer(const char* path)
{
    if (path == nullptr) {
        CONFIGOUT = nullptr;
        return CONFIGOUT;
    }
    int error = 0;
    CONFIGOUT = Common::openNamedStreamForWriting(path, Common::Writing::FromStartReadBack, error);
    if (CONFIGOUT == nullptr)
        errno = error;
    return CONFIGOUT;
}

void setQelmLogPath()
{
    Common::forgetUnwrittenLogs();
    logFilePath = Platform::path("/var/log/").substr(0, Frontend::LogPathLimit);
}
