// The framework's process-wide debug log. Lines carry a message-class bit
// mask; every registered output stream has a mask of its own and receives
// exactly the lines whose class shares a bit with it. With no stream
// registered the log writes nothing. Mask 1 is the command trace.
//
// A line reads "[" date-time "] " text and a line feed, the time formatted
// as "%Y-%m-%d %H:%M:%S" in local time.
#pragma once

#include "common/containers/List.h"
#include "common/streams/OutputStream.h"
#include "common/containers/Pair.h"
#include "common/containers/SharedPtr.h"

#include <cstdarg>

namespace Common {

class DebugLogger {
public:
    // The command-trace class of LogCommand.
    static constexpr int CommandMask = 1;
    // The longest formatted text of Log; longer text is cut.
    static constexpr int MaxFormattedLength = 2047;

    typedef Common::pair<int, Common::shared_ptr<OutputStream>> Registration;

    // Adds `stream` with its mask after those already registered; the same
    // stream may be registered more than once.
    static void RegisterDebugOutputStream(int mask, Common::shared_ptr<OutputStream> stream);
    // Drops every registration, releasing the shares of the streams.
    static void UnRegisterAllDebugOutputStreams();

    // While paused nothing is written.
    static void Pause();
    static void Resume();
    // True when not paused and at least one stream is registered.
    static bool QueryIsLoggable();
    // True when a line of class `mask` would reach a stream: not paused and
    // a stream registered whose mask shares a bit with it. A caller may
    // leave out the making of a line's text when this is false.
    static bool QueryIsLoggable(int mask);

    // Writes `text` as it stands (it is not a format) to every stream whose
    // mask shares a bit with `mask`, after the time in brackets when
    // `timestamp` is set and followed by a line feed when `newline` is set.
    static void LogMessage(int mask, const char* text, bool timestamp, bool newline);
    // Formats printf-style (cut at MaxFormattedLength characters) and writes
    // the text as one time-stamped line.
    static void Log(int mask, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Log with the command-trace mask.
    static void LogCommand(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A hexadecimal dump of `count` bytes: two header lines, then sixteen
    // bytes a line with their offset, their hexadecimal values and their
    // characters (a "." for a byte that does not print).
    static void LogDataBuffer(int mask, unsigned char* data, int count);

private:
    static void LogFormatted(int mask, const char* format, va_list arguments);
};

} // namespace Common
