#include "frontend/OutputStreams.h"

#include "frontend/Globals.h"
#include "common/streams/ReplacedFile.h"
#include "platform/Kernel.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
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

// The whole file, or false when it cannot be read.
bool readWhole(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad())
        return false;
    contents = all.str();
    return true;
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

// The file a log named through symbolic links is kept in: the log is
// replaced there, and the links stay.
std::string keptAt(std::string path)
{
    for (int hops = 0; hops < 16; ++hops) {
        struct stat info {};
        if (Platform::current().lstat(path, info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        const std::string target = Platform::current().readLink(path, PATH_MAX);
        if (target.empty())
            return path;
        const size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return path;
}

// The logs that could not be written in this run, each said once.
std::set<std::string>& unwrittenLogs()
{
    static std::set<std::string> logs;
    return logs;
}

// A log the run could not write: said once on standard error, whatever
// the stream of the line was; the log stays as it was.
void sayUnwritten(const std::string& path, int error)
{
    if (!unwrittenLogs().insert(path).second)
        return;
    std::fprintf(stderr, "The log file %s could not be written: %s; it is left as it was.\n", path.c_str(),
                 std::strerror(error != 0 ? error : EIO));
}

// Opens one log for a line (`entry` empty: the counter alone advances)
// and reports on `complaints` what kept it from being opened.
void addToLog(const std::string& path, bool userNamed, const std::string& entry, FILE* complaints, int& result)
{
    int error = 0;
    const LogCheck check = checkLogSize(path, userNamed, entry, error);
    if (check == LogCheck::Refused)
        std::fprintf(stderr, "The file %s is not a log of this program; it is left unchanged.\n", path.c_str());
    if (check == LogCheck::Refused || check == LogCheck::Unopened)
        std::fprintf(complaints, "Could not open log file: %s\n", path.c_str());
    if (check == LogCheck::Unwritten)
        sayUnwritten(path, error);
    if (check != LogCheck::Ready)
        result = 2;
}

} // namespace

std::string eventLogPath()
{
    if (useUserEventLog)
        return userEventLog.substr(0, Frontend::LogPathLimit);
    return logFilePath + "QelmEvt.log";
}

std::string errorLogPath()
{
    if (useUserErrorLog)
        return userErrorLog.substr(0, Frontend::LogPathLimit);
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

LogCheck checkLogSize(const std::string& logPath, bool userNamed, const std::string& entry, int& error)
{
    error = 0;
    const std::string path = keptAt(logPath);
    std::string contents;
    struct stat info {};
    const bool exists = Platform::current().stat(path, info) == 0;
    // A log that is there but cannot be read is not started afresh over.
    if (exists && !readWhole(path, contents))
        return LogCheck::Unopened;
    long counter = 0;
    size_t lineEnd = 0;
    const bool counted = !contents.empty() && readCounter(contents, counter, lineEnd);
    if (!contents.empty() && !counted && userNamed)
        return LogCheck::Refused;
    // The whole log is written anew beside the old one and put in its
    // place only once complete: a full disk, a size limit or a kill midway
    // leaves the old log as it was, and a counter that gains a digit never
    // overwrites the start of the first entry.
    const bool rollOver = !contents.empty() && (!counted || counter >= LogRollOverCount);
    std::string next = "0\n";
    if (!contents.empty() && !rollOver) {
        next = std::to_string(counter + 1) + "\n";
        if (lineEnd != std::string::npos)
            next.append(contents, lineEnd + 1, std::string::npos);
    }
    next += entry;
    Common::ReplacedFile file(path, exists ? (info.st_mode & 07777) : 0666);
    if (!file.isOpen()) {
        error = file.error();
        return LogCheck::Unopened;
    }
    if (!file.write(next)) {
        error = file.error();
        return LogCheck::Unwritten;
    }
    // The full log becomes the backup only when the fresh one is ready,
    // and is never replaced without having become it.
    if (rollOver && std::rename(path.c_str(), backupLogPath(path).c_str()) != 0) {
        error = errno;
        return LogCheck::Unwritten;
    }
    if (!file.commit()) {
        error = file.error();
        return LogCheck::Unwritten;
    }
    return LogCheck::Ready;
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
    CONFIGOUT = path == nullptr ? nullptr : std::fopen(path, "w+");
    return CONFIGOUT;
}

void setQelmLogPath()
{
    unwrittenLogs().clear();
    logFilePath = Platform::path("/var/log/").substr(0, Frontend::LogPathLimit);
}
