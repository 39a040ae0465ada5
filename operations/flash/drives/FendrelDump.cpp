// The text dump of a deferred drive-firmware package or of the controller's
// status read-back of one: the fixed blocks and each instruction record as
// hexadecimal tables. Every count and offset comes from the bytes dumped,
// so the dump reads only what the buffer holds and marks where it ends
// early with "<TRUNCATED>".
#include "operations/flash/drives/Fendrel.h"

#include "transport/records/drivefirmware/FendrelLayout.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Operations {

namespace {

namespace Layout = StructureLayouts::FendrelLayout;
using Common::WireBytes;

constexpr const char* Truncated = "<TRUNCATED>";

// The bytes of [from, from + length) that the buffer holds.
std::string blockDump(const unsigned char* data, std::size_t size, std::size_t from, std::size_t length)
{
    if (from >= size)
        return std::string();
    return Fendrel::dumpBuffer(data + from, std::min(length, size - from));
}

} // namespace

std::string Fendrel::dumpBuffer(const unsigned char* data, std::size_t length)
{
    if (data == nullptr || length == 0)
        return std::string();
    const std::size_t rows = (length + 15) / 16;
    const uint64_t lastRow = 16 * static_cast<uint64_t>(rows - 1);
    std::size_t width = 1;
    for (uint64_t power = 16; power <= lastRow; power *= 16)
        ++width;
    std::string text = "0F 0E 0D 0C OB 0A 09 08 07 06 05 04 03 02 01 00 | " + std::string(width, ' ') +
                       " | 0123456789ABCDEF\n";
    text += "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | " + std::string(width, '-') + " | ----------------\n";
    for (std::size_t offset = 0; offset < length; offset += 16) {
        const std::size_t count = std::min<std::size_t>(16, length - offset);
        text.append(3 * (16 - count), ' ');
        char hex[4];
        for (std::size_t i = count; i-- > 0;) {
            std::snprintf(hex, sizeof hex, "%02X ", data[offset + i]);
            text += hex;
        }
        char place[32];
        std::snprintf(place, sizeof place, "| %0*zX | ", static_cast<int>(width), offset);
        text += place;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char byte = data[offset + i];
            text += std::isprint(byte) ? static_cast<char>(byte) : '.';
        }
        text.append(16 - count, ' ');
        text += '\n';
    }
    return text;
}

constexpr auto PackageDDFFStatus = Layout::Package::at("DDFFStatus");
constexpr auto ReadBackDDFFStatus = Layout::ReadBack::at("DDFFStatus");
constexpr auto PackageDDFFRequest = Layout::Package::at("DDFFRequest");
constexpr auto ReadBackDDFFREquest = Layout::ReadBack::at("DDFFREquest");
constexpr auto PackageDDFFHeader = Layout::Package::at("DDFFHeader");
constexpr auto RequestInstructionCount = Layout::Request::at("dwInstructionCount");
constexpr auto RequestInstructionSize = Layout::Request::at("dwInstructionSize");
constexpr auto RequestFixedSize = Layout::Request::at("dwFixedSize");
constexpr auto ScsiRecordTag = Layout::ScsiRecord::at("bTag");

std::string Fendrel::dump(const unsigned char* data, std::size_t length)
{
    const Common::WireBytes bytes(const_cast<unsigned char*>(data), data == nullptr ? 0 : length);
    const std::size_t size = bytes.size();
    constexpr StructureLayout::Member Signature = Layout::Header::field("dwSignature");
    const bool package =
        bytes.has(Signature.offset, Signature.size) && bytes.le32(Signature.offset) == Layout::Signature;
    // A package's blocks follow its header; the read-back starts with the
    // status block.
    const std::size_t statusAt = package ? PackageDDFFStatus : ReadBackDDFFStatus;
    const std::size_t requestAt = package ? PackageDDFFRequest : ReadBackDDFFREquest;
    const std::size_t fixed = requestAt + Layout::Request::RecordSize;

    std::string text = "Fendrel Header:\n";
    text += package ? blockDump(data, size, PackageDDFFHeader, Layout::Header::RecordSize)
                    : std::string("N/A\n");
    text += "\nFendrel Status:\n";
    text += blockDump(data, size, statusAt, Layout::Status::RecordSize);
    text += "\nFendrel Request:\n";
    text += blockDump(data, size, requestAt, Layout::Request::RecordSize);
    if (size < fixed)
        return text + Truncated;

    std::size_t remaining = size - fixed;
    if (remaining == 0)
        return text;
    text += "\nFendrel Instructions:\n";
    const uint32_t count = bytes.le32(requestAt + RequestInstructionCount);
    const uint32_t step = bytes.le32(requestAt + RequestInstructionSize);
    const uint64_t first = requestAt + static_cast<uint64_t>(bytes.le32(requestAt + RequestFixedSize));
    for (uint32_t i = 1; i <= count; ++i) {
        const uint64_t at = first + static_cast<uint64_t>(i - 1) * step;
        // A record the buffer does not hold whole, or records that do not
        // move on, end the walk.
        if (remaining < step || step == 0 || at > size || Layout::InstructionSize > size - at) {
            text += Truncated;
            break;
        }
        // Both kinds of record keep their tag in the same place.
        const uint8_t tag = bytes.u8(static_cast<std::size_t>(at) + ScsiRecordTag);
        if (tag != Layout::CtrlRecord::Tag && tag != Layout::ScsiRecord::Tag)
            continue;
        text += tag == Layout::CtrlRecord::Tag ? "CTRL Instruction (" : "SCSI Instruction (";
        text += std::to_string(i) + "/" + std::to_string(count) + "):\n";
        text += dumpBuffer(data + at, Layout::InstructionSize);
        remaining = remaining >= Layout::InstructionSize ? remaining - Layout::InstructionSize : 0;
    }
    return text;
}

} // namespace Operations
