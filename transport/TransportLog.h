// The one door from this layer to the framework's debug log. Every line the
// OS device layer writes goes through these functions with its mask.
#pragma once

#include <cstddef>

namespace Core {
namespace SysMod {

namespace LogMask {
constexpr int Discovery = 8;
constexpr int Bmic = 16;
constexpr int Scsi = 32;
constexpr int Csmi = 64;
constexpr int OpenNode = 0x10F0;
constexpr int Payload = 8192;
} // namespace LogMask

// True when the log has an output stream and is not paused.
bool transportLogActive();
// A printf-style line with the log's time stamp and line end.
void transportLog(int mask, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A text written as data, not as a format.
void transportLogText(int mask, const char* text);
// A hex dump of the bytes.
void transportLogBytes(int mask, const unsigned char* data, std::size_t length);

} // namespace SysMod
} // namespace Core
