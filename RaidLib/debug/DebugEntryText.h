// The texts of a debug file entry, built into one string so an entry
// reaches its file in one write: the date line, the time prefix, the
// indentation of a scope level and a formatted message. Each gives the
// bytes the stdio format the files have always been written with gives
// ("%04X | %s %02d%s%04d (tz=%d)\n" and "%04X | %02d:%02d:%02d.%03d %8.8s: "),
// without a formatted print per field (numbers through Common::appendDecimal
// and Common::appendHex).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

class StorTimeInfo;

namespace DebugEntryText {

// printf's "%s" ("(null)" for a null text).
void appendText(std::string& text, const char* value);
// printf's "%<width>.<width>s": at most `width` characters, right-aligned.
void appendFixedWidth(std::string& text, const char* value, std::size_t width);

// "<thread> | <day> <dd><Mon><yyyy> (tz=<minutes west>)\n"
void appendDateLine(std::string& text, unsigned thread, const StorTimeInfo& now);
// "<thread> | <hh>:<mm>:<ss>.<mmm> <application>: "
void appendTimePrefix(std::string& text, unsigned thread, const StorTimeInfo& now, const char* application);
// `skip` (nothing for a null one), then four blanks per level.
void appendIndent(std::string& text, const char* skip, std::size_t depth);
// The message vsnprintf makes of `fmt` and `args` (nothing when it fails);
// `args` is left as it was.
void appendFormatted(std::string& text, const char* fmt, va_list args);

} // namespace DebugEntryText
