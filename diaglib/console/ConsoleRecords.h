// What the console monitor reads of a controller's notify-on-event answer
// (512 bytes, little-endian) and sends as a command line, and the
// parameter of its notify request.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KVXSDL_PRIVATE {
namespace ConsoleRecords {

// The notify request asks for the next event of any class.
constexpr uint32_t NotifyParameter = 0x00018000;

// The notification record.
constexpr std::size_t EventClassOffset = 4; // wEventClassCode
constexpr std::size_t MessageOffset = 74;   // sMessage
constexpr std::size_t MessageLength = 80;

// Console text, in sMessage.
constexpr uint16_t SerialOutputClass = 0x000B;
// The controller had no event to report.
constexpr uint16_t EventNotifierClass = 0x0000;

// The command-line buffer: the line, CR, LF and a NUL, then zeros.
constexpr std::size_t CommandBufferSize = 512;
constexpr std::size_t MaxCommandLength = 252;
constexpr std::size_t CommandLineEndLength = 3;

} // namespace ConsoleRecords
} // namespace KVXSDL_PRIVATE
