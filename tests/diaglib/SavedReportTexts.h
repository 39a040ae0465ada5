// Pieces of a report's text rendering for the saved-report tests: pair and
// continuation lines of the 40-column layout, a device table, a RIS data
// area holding chosen events and its hex dump lines.
#pragma once

#include "common/containers/SharedPtr.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace SavedReportTest {

// A pair line: the name in its 40 columns, then the value.
inline std::string pair(const std::string& name, const std::string& value)
{
    return name + std::string(name.size() < 40 ? 40 - name.size() : 0, ' ') + value + "\r\n";
}

// A continuation line: a blank name column.
inline std::string more(const std::string& value) { return pair("", value); }

// A device table's row and the whole table as the text rendering lays
// them out: device names from column 49, the status column after them.
constexpr std::size_t kDeviceWidth = 24;

inline std::string deviceRow(const std::string& device)
{
    return std::string(49, ' ') + device +
           std::string(device.size() < kDeviceWidth ? kDeviceWidth - device.size() : 1, ' ') + "OK\r\n";
}

inline std::string deviceTable(const std::vector<std::string>& devices)
{
    std::string table = std::string(49, ' ') + "Device" + std::string(kDeviceWidth - 6, ' ') + "Status\r\n" +
                        std::string(49, ' ') + "------ ------\r\n";
    for (const std::string& device : devices)
        table += deviceRow(device);
    return table;
}

// A controller event record's fields, host order.
struct Event {
    uint16_t eventClass = 0;
    uint16_t subclass = 0;
    uint16_t detail = 0;
    uint32_t data[5] = {0, 0, 0, 0, 0};
    uint32_t date = 0; // year << 16 | month << 8 | day
    uint32_t time = 0; // seconds since midnight
};

inline void putBe(std::vector<uint8_t>& bytes, std::size_t at, unsigned width, uint32_t value)
{
    for (unsigned i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

// A RIS data area of the smallest size that holds the ring: the serial
// number and the events from slot `start` on.
inline std::vector<uint8_t> risArea(const std::string& serial, const std::vector<Event>& events, unsigned start = 0)
{
    std::vector<uint8_t> area(0x2024 + 128 * 44, 0);
    std::memcpy(&area[0x1060], serial.data(), serial.size() < 16 ? serial.size() : 16);
    putBe(area, 0x2020, 2, static_cast<uint32_t>(events.size()));
    putBe(area, 0x2022, 2, start);
    for (std::size_t n = 0; n < events.size(); ++n) {
        const std::size_t at = 0x2024 + 44 * ((start + n) % 128);
        const Event& e = events[n];
        putBe(area, at, 2, e.eventClass);
        putBe(area, at + 2, 2, e.subclass);
        putBe(area, at + 4, 2, e.detail);
        for (unsigned i = 0; i < 5; ++i)
            putBe(area, at + 8 + 4 * i, 4, e.data[i]);
        putBe(area, at + 28, 4, e.date);
        putBe(area, at + 32, 4, e.time);
    }
    return area;
}

// The "RIS Hex Dump" pair of the bytes: 40 lower-case pairs a line.
inline std::string hexDump(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (std::size_t at = 0; at < bytes.size() || at == 0; at += 40) {
        std::string line;
        char digits[4];
        for (std::size_t i = at; i < bytes.size() && i < at + 40; ++i) {
            std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
            line += (i == at ? "" : " ") + std::string(digits);
        }
        text += at == 0 ? pair("   RIS Hex Dump", line) : more(line);
        if (bytes.empty())
            break;
    }
    return text;
}

// The text in a counted byte buffer, as the readings hand it over.
inline Common::shared_ptr<unsigned char> bytesOf(const std::string& text)
{
    Common::shared_ptr<unsigned char> bytes = Common::make_shared_array<unsigned char>(text.size() + 1);
    std::memcpy(bytes.get(), text.data(), text.size());
    return bytes;
}

} // namespace SavedReportTest
