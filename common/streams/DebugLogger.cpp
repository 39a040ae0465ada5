/*
 * Passes each log line to the registered streams whose mask shares a bit with the line's class.
 * Log and LogCommand go through LogFormatted, which makes the text; they and LogDataBuffer end in
 * LogMessage, which writes to the streams. All share one LogState: its mutex guards the stream
 * list and the writing, while its atomics let a call leave early without the lock. Nothing is kept
 * for later, so a line logged before a stream is registered does not reach that stream.
 */
#include "common/streams/DebugLogger.h"

#include "common/synchronization/ProcessMutex.h"
#include "common/synchronization/ScopedMutexLock.h"
#include "platform/Kernel.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace Common {

namespace {

using Synchronization::ProcessMutex;
using Synchronization::ScopedMutexLock;

// The log's state, made on first use so that code running before main can
// log safely.
struct LogState {
    // Serialises registration and every write, so that the pieces of one
    // line never mix with those of another inside a stream.
    ProcessMutex DebugLogMutex;
    Common::list<DebugLogger::Registration> streams;
    // Read before the mutex is taken, so kept as atomics.
    std::atomic<bool> s_logPaused{false};
    // Changed together with the list under the mutex, so that a query learns without locking
    // whether a stream is registered.
    std::atomic<bool> anyStream{false};
    // Every bit of every registered stream's mask.
    std::atomic<int> streamMasks{0};
};

LogState& state()
{
    // Initialised once even when several threads arrive here first.
    static LogState log;
    return log;
}

constexpr const char* TimeFormat = "%Y-%m-%d %H:%M:%S";

std::string localTimeText()
{
    const std::time_t now = Platform::current().wallClock();
    struct tm local;
    // Zeroed, so that a time that cannot be converted gives an empty text and the line starts with
    // "[] ".
    char text[64] = {};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof text, TimeFormat, &local);
    return text;
}

void accept(OutputStream& stream, const char* data, unsigned long length)
{
    stream.Accept(data, length);
}

void accept(OutputStream& stream, const char* text) { accept(stream, text, std::strlen(text)); }

// The dump's layout: a column of hexadecimal values of this width, then the
// characters.
constexpr int BytesPerLine = 16;
// Six characters of offset (a space, three digits, two spaces) and 16 values of three: 6 + 48 =
// 54.
constexpr size_t HexColumnWidth = 54;
constexpr const char* DumpHeader =
    "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF";
constexpr const char* DumpRule =
    "      ----------------------------------------------------------------";

std::string dumpLine(const unsigned char* bytes, int count, long long offset)
{
    char piece[24];
    std::snprintf(piece, sizeof piece, " %03llX  ", static_cast<unsigned long long>(offset));
    std::string line = piece;
    for (int i = 0; i < count; ++i) {
        std::snprintf(piece, sizeof piece, "%02X ", bytes[i]);
        line += piece;
    }
    // Pads a short last line: 3 bytes take 6 + 9 = 15 places, and 39 spaces bring their characters
    // under those of the full lines.
    line.resize(HexColumnWidth, ' ');
    for (int i = 0; i < count; ++i)
        line += std::isprint(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
    return line;
}

} // namespace

void DebugLogger::RegisterDebugOutputStream(int mask, Common::shared_ptr<OutputStream> stream)
{
    LogState& log = state();
    ScopedMutexLock<ProcessMutex> lock(log.DebugLogMutex);
    log.streams.push_back(Registration(mask, stream));
    log.streamMasks |= mask;
    log.anyStream = true;
}

void DebugLogger::UnRegisterAllDebugOutputStreams()
{
    LogState& log = state();
    ScopedMutexLock<ProcessMutex> lock(log.DebugLogMutex);
    log.streams.clear();
    log.anyStream = false;
    log.streamMasks = 0;
}

void DebugLogger::Pause() { state().s_logPaused = true; }

void DebugLogger::Resume() { state().s_logPaused = false; }

bool DebugLogger::QueryIsLoggable()
{
    const LogState& log = state();
    return !log.s_logPaused && log.anyStream;
}

// Tests the union of the masks: streams with 1 and 4 give 5, so class 4 passes (5 & 4 = 4) and
// class 2 does not.
bool DebugLogger::QueryIsLoggable(int mask)
{
    return QueryIsLoggable() && (state().streamMasks & mask) != 0;
}

void DebugLogger::LogMessage(int mask, const char* text, bool timestamp, bool newline)
{
    // Checked before the lock is taken, so a Pause that comes after this point does not stop the
    // line.
    if (!QueryIsLoggable() || text == nullptr)
        return;
    LogState& log = state();
    ScopedMutexLock<ProcessMutex> lock(log.DebugLogMutex);
    // Taken once under the mutex, so that all streams show the same time for the line.
    const std::string time = timestamp ? localTimeText() : std::string();
    const unsigned long length = std::strlen(text);
    for (const Registration& registration : log.streams) {
        if ((registration.first & mask) == 0 || !registration.second)
            continue;
        OutputStream& stream = *registration.second;
        if (timestamp) {
            accept(stream, "[");
            accept(stream, time.c_str(), time.size());
            accept(stream, "] ");
        }
        accept(stream, text, length);
        if (newline)
            accept(stream, "\n");
    }
}

void DebugLogger::LogFormatted(int mask, const char* format, va_list arguments)
{
    if (!QueryIsLoggable() || format == nullptr)
        return;
    char buffer[MaxFormattedLength + 1] = {};
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    LogMessage(mask, buffer, true, true);
}

void DebugLogger::Log(int mask, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    LogFormatted(mask, format, arguments);
    va_end(arguments);
}

void DebugLogger::LogCommand(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    LogFormatted(CommandMask, format, arguments);
    va_end(arguments);
}

void DebugLogger::LogDataBuffer(int mask, unsigned char* data, int count)
{
    if (!QueryIsLoggable())
        return;
    // Each line takes the mutex by itself, so lines of other threads may fall between those of a
    // dump.
    LogMessage(mask, DumpHeader, true, true);
    LogMessage(mask, DumpRule, true, true);
    if (data == nullptr || count <= 0)
        return;
    // A wide offset: count may lie within one line of the int limit.
    for (long long offset = 0; offset < count; offset += BytesPerLine) {
        // With a count of 20, offset 0 gives 16 bytes and offset 16 the remaining 4.
        const int onLine = count - offset < BytesPerLine ? static_cast<int>(count - offset) : BytesPerLine;
        LogMessage(mask, dumpLine(data + offset, onLine, offset).c_str(), true, true);
    }
}

} // namespace Common
