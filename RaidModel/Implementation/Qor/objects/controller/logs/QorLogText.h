// The pieces every controller-log reader writes its text with: attributes
// as one blank, the name, an equals sign and the value in double quotes;
// XML escapes for texts that come from devices; raw appends to the
// caller's output stream that turn a write the buffer cannot take into an
// overflow; and the common end of a log text (an overflow gives -14 and an
// empty text, otherwise a NUL after the text and its length stored).
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidLib/text/VStream.h"

#include <cstdint>
#include <string>

namespace QorLogText {

std::string attribute(const char* name, const std::string& value);
std::string attribute(const char* name, uint64_t value);
// "<ControllerLog" with the controller's number, the log type and the time.
std::string controllerLogOpening(uint64_t controllerID, uint64_t type, uint64_t time);
// The five XML escapes (&, <, >, ", ').
std::string escaped(const std::string& text);

// Appends `text` unchanged; a write the stream cannot take at all marks it
// overflowed.
void put(VStream& stream, const std::string& text);

// Ends the text: on overflow the stream is emptied, `ret` becomes -14 with
// the "Output Overflow" line naming `what`; then a NUL follows the text and
// its length goes to `size` (when given).
void finish(VStream& stream, unsigned long* size, Ret& ret, const char* source, int line, const char* what);

// The NUL after the text (the stream keeps room for it).
void terminate(VStream& stream);

} // namespace QorLogText
