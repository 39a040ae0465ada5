// The drive answers SMARTSTATS reads: the ATA SMART attribute table (names
// by id as data, raw values) and SCSI log pages (parameters walked within
// both the page length the drive reports and the bytes that arrived).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One ATA SMART attribute entry.
struct SmartAttribute {
    uint8_t id = 0;
    uint8_t current = 0;
    uint8_t worst = 0;
    uint64_t raw = 0;
};

// The name of attribute `id` for a solid-state (`ssd`) or rotating drive.
const char* smartAttributeName(uint8_t id, bool ssd);
// The entries of a SMART READ DATA sector, up to the first of id 0 (at most
// 30), with their raw values as printed.
std::vector<SmartAttribute> smartAttributes(const unsigned char* data, std::size_t size);

// A parameter of a log page: its offset and length of value bytes.
struct LogParameter {
    std::size_t offset = 0;
    std::size_t length = 0;
};
// Parameter `code` of a log page; false when the page does not hold it
// whole within the bytes returned.
bool findLogParameter(const unsigned char* page, std::size_t size, uint16_t code, LogParameter& found);
// Its value read most significant byte first (the last 8 bytes of a longer
// one).
uint64_t logParameterValue(const unsigned char* page, std::size_t size, const LogParameter& parameter);
// The first `count` parameters in page order.
std::vector<LogParameter> logParameters(const unsigned char* page, std::size_t size, std::size_t count);
// The elements a READ DEFECT DATA header announces; false for a list
// format without a known descriptor size.
bool defectElements(uint8_t format, uint64_t listLength, uint64_t& elements);
