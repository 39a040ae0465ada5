/*
 * Walks a text buffer once from front to back and turns its lines into controller names, section
 * stops and name/value pairs. The methods read through GetNextLine, which first returns a line
 * that was given back. This single slot of look-ahead lets a method read until it meets a line
 * that is not its own and leave it for the next call. Nothing else rewinds, so lines skipped by a
 * search are gone.
 */
#include "diaglib/saved/TextReportScanner.h"

#include "common/text/Conversion.h"

#include <cstring>

namespace KVXSDL_PRIVATE {

namespace {

constexpr std::string::size_type kNameColumn = 40;
// Where a device table's header and its rows carry the device name.
constexpr std::string::size_type kDeviceColumn = 49;
constexpr const char* kControllerMarker = ": Identify Controller";
constexpr const char* kRisMarkers[] = {": RIS Data Area", ": Brisnel Configuration Metadata"};

bool contains(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// The name column trims to nothing.
bool blankName(const std::string& line) { return Common::Trim(line.substr(0, kNameColumn)).empty(); }

// A dump digit: 0 to 9 and a to f; any other character counts 0.
unsigned char digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned char>(c - 'a' + 10);
    return 0;
}

} // namespace

// A null buffer counts as size 0, so ReadLine ends before it touches the pointer.
TextReportScanner::TextReportScanner(Common::shared_ptr<unsigned char> buffer, unsigned long size)
    : m_buffer(buffer), m_size(buffer.get() == nullptr ? 0 : size)
{
}

bool TextReportScanner::ReadLine(std::string& line)
{
    line.clear();
    const unsigned long p = m_position;
    if (p >= m_size) {
        m_position = m_size;
        return false;
    }
    const char* text = reinterpret_cast<const char*>(m_buffer.get());
    const void* found = std::memchr(text + p, '\n', m_size - p);
    if (found == nullptr) {
        // The last piece, without a line end (a CR in it stays).
        line.assign(text + p, m_size - p);
        m_position = m_size;
        return true;
    }
    const unsigned long e = static_cast<unsigned long>(static_cast<const char*>(found) - text);
    unsigned long end = e;
    // For "ab\r\n" at p = 0, e is 3 and end drops to 2, giving "ab" and a next position of 4. The
    // test end > p keeps an empty line from looking at the byte before it.
    if (end > p && text[end - 1] == '\r')
        --end;
    line.assign(text + p, end - p);
    m_position = e + 1;
    return true;
}

bool TextReportScanner::GetNextLine(std::string& line)
{
    line.clear();
    if (!m_pendingLine.empty()) {
        // The line was just cleared, so the swap also empties the slot.
        line.swap(m_pendingLine);
        return true;
    }
    while (ReadLine(line))
        if (!line.empty())
            return true;
    return false;
}

void TextReportScanner::giveBack(const std::string& line) { m_pendingLine = line; }

void TextReportScanner::readDeviceTable(std::string& value)
{
    std::string header;
    if (!GetNextLine(header))
        return;
    // The length test comes first because compare throws when its start lies beyond the end of the
    // string.
    if (header.size() <= 50 || header.compare(kDeviceColumn, 6, "Device") != 0 || !contains(header, "Status")) {
        giveBack(header);
        return;
    }
    value.clear();
    const std::string::size_type status = header.find("Status");
    std::string line;
    GetNextLine(line); // the rule under the header
    while (GetNextLine(line)) {
        if (!blankName(line)) {
            giveBack(line);
            return;
        }
        // A blank-named row too short to reach the device column names
        // nothing and is passed over.
        if (line.size() < kDeviceColumn)
            continue;
        // The name ends where the "Status" heading starts: with that heading at column 70 the
        // width is 21.
        const std::string::size_type width = status > kDeviceColumn ? status - kDeviceColumn : 0;
        const std::string device = Common::Trim(line.substr(kDeviceColumn, width));
        if (!value.empty())
            value += ",";
        value += device;
    }
}

void TextReportScanner::readHexDump(const std::string& first, std::string& value)
{
    std::string bytes(DumpBytes, '\0');
    unsigned long count = 0;
    std::string line = first;
    for (;;) {
        const std::string part = line.substr(kNameColumn);
        // Steps over two digits and one separator: "0a ff" gives the bytes 10 and 255 from offsets
        // 0 and 3. A lone last digit is dropped, and digits past DumpBytes are ignored while their
        // lines are still consumed.
        for (std::string::size_type at = 0; at + 1 < part.size() && count < DumpBytes; at += 3)
            bytes[count++] = static_cast<char>(digitValue(part[at]) << 4 | digitValue(part[at + 1]));
        // At the end of the text the line is empty, and giving it back leaves nothing pending.
        if (!GetNextLine(line) || line.size() <= kNameColumn || !blankName(line)) {
            giveBack(line);
            break;
        }
    }
    value.swap(bytes);
}

bool TextReportScanner::GetNextNameValuePair(std::string& name, std::string& value)
{
    std::string line;
    if (!GetNextLine(line) || line.size() <= kNameColumn)
        return false;
    name = Common::Trim(line.substr(0, kNameColumn));
    value = Common::Trim(line.substr(kNameColumn));
    // Both helpers consume lines that follow the pair, so the next call starts after the table or
    // dump.
    if (name == "Device Number")
        readDeviceTable(value);
    else if (name == "RIS Hex Dump")
        readHexDump(line, value);
    return true;
}

bool TextReportScanner::GetNextRISSection()
{
    std::string line;
    while (GetNextLine(line)) {
        for (const char* marker : kRisMarkers)
            if (contains(line, marker))
                return true;
        if (contains(line, kControllerMarker)) {
            // The heading must stay readable, since GetNextController takes the next name from it.
            giveBack(line);
            return false;
        }
    }
    return false;
}

bool TextReportScanner::GetNextController(std::string& name)
{
    std::string line;
    while (GetNextLine(line)) {
        // The last occurrence counts: "Slot 2: Identify Controller" has it at 6 and yields "Slot
        // 2".
        const std::string::size_type at = line.rfind(kControllerMarker);
        if (at != std::string::npos) {
            name = Common::Trim(line.substr(0, at));
            return true;
        }
    }
    return false;
}

} // namespace KVXSDL_PRIVATE
