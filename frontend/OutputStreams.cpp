#include "frontend/OutputStreams.h"

#include "frontend/Globals.h"
#include "platform/Kernel.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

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

void startAfresh(const std::string& path)
{
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        std::fputs("0\n", file);
        std::fclose(file);
    }
}

FILE* openForAppending(const std::string& path, bool userNamed, bool& failed)
{
    if (checkLogSize(path, userNamed) == LogCheck::Refused) {
        std::fprintf(stderr, "The file %s is not a log of this program; it is left unchanged.\n",
                     path.c_str());
        failed = true;
        return nullptr;
    }
    FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr)
        failed = true;
    return file;
}

// A log opened for one entry; a log that cannot be opened is named on
// `complaints` and makes the result 2.
FILE* openLog(const std::string& path, bool userNamed, FILE* complaints, int& result)
{
    bool failed = false;
    FILE* file = openForAppending(path, userNamed, failed);
    if (failed) {
        std::fprintf(complaints, "Could not open log file: %s\n", path.c_str());
        result = 2;
    }
    return file;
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

LogCheck checkLogSize(const std::string& path, bool userNamed)
{
    std::string contents;
    if (!readWhole(path, contents)) {
        startAfresh(path);
        return LogCheck::Ready;
    }
    if (contents.empty()) {
        startAfresh(path);
        return LogCheck::Ready;
    }
    long counter = 0;
    size_t lineEnd = 0;
    bool counted = readCounter(contents, counter, lineEnd);
    if (!counted && userNamed)
        return LogCheck::Refused;
    if (counted && counter < LogRollOverCount) {
        // The whole file is written back, so a counter that gains a digit
        // never overwrites the start of the first entry.
        std::string rest = lineEnd == std::string::npos ? std::string() : contents.substr(lineEnd + 1);
        if (FILE* file = std::fopen(path.c_str(), "w")) {
            std::fprintf(file, "%ld\n", counter + 1);
            std::fwrite(rest.data(), 1, rest.size(), file);
            std::fclose(file);
        }
        return LogCheck::Ready;
    }
    std::string backup = backupLogPath(path);
    std::remove(backup.c_str());
    std::rename(path.c_str(), backup.c_str());
    startAfresh(path);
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

void logMessage(FILE* file, const std::string& text)
{
    if (file == nullptr)
        return;
    char stamp[27];
    getTime(stamp);
    std::fputs(stamp, file);
    std::string cut = text.substr(0, LogEntryTextLimit);
    std::fwrite(cut.data(), 1, cut.size(), file);
    std::fputc('\n', file);
}

int qelmprintf(int stream, const std::string& text)
{
    int result = 1;
    FILE* eventLog = nullptr;
    FILE* errorLog = nullptr;
    if (includesEventLog(stream))
        eventLog = openLog(eventLogPath(), useUserEventLog, stdout, result);
    if (includesErrorLog(stream))
        errorLog = openLog(errorLogPath(), useUserErrorLog, stderr, result);
    if (includesStdout(stream)) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    logMessage(eventLog, text);
    if (includesStderr(stream)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (!disableQelmLog)
        logMessage(errorLog, text);
    if (eventLog != nullptr)
        std::fclose(eventLog);
    if (errorLog != nullptr)
        std::fclose(errorLog);
    return result;
}

FILE* setFilePointer(const char* path)
{
    CONFIGOUT = path == nullptr ? nullptr : std::fopen(path, "w+");
    return CONFIGOUT;
}

void setQelmLogPath()
{
    logFilePath = Platform::path("/var/log/").substr(0, Frontend::LogPathLimit);
}
