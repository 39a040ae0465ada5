// The layout of a firmware-API controller's statistics buffer: the header
// with its outstanding-command histogram and SSD-cache totals, the
// logical-drive section and records, the physical-drive section and
// records, for the format versions 1.0, 2.0 and 3.0. Every counter is a
// named field at an offset, in the order the renderers write them; the
// CSV names differ from the XML names for a few columns.
//
// QorStatisticsView reads such a buffer only within the size that was
// fetched: a section or record that would reach past it is not read.
#pragma once

#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace QorStatistics {

constexpr uint32_t Version3 = 0x30000;
constexpr uint32_t Version2 = 0x20000;

// The buffer size the controller is asked to fill.
constexpr unsigned long BaseSize = 9904;
constexpr unsigned long PerLogicalDrive = 1328;
constexpr unsigned long PerHardDrive = 296;
inline unsigned long bufferSize(unsigned long logicalDrives, unsigned long hardDrives)
{
    return BaseSize + PerLogicalDrive * logicalDrives + PerHardDrive * hardDrives;
}

struct Field {
    std::string name;    // the XML attribute name
    std::string csvName; // the CSV column name, without its comma
    uint16_t offset;
    uint8_t width; // 4 or 8
};
using Fields = std::vector<Field>;

// The groups, by the element they are written in.
enum class Group {
    OutCmds,              // header
    HeaderRates,          // header: maxSectorsPerSec, maxIOsPerSec, configAge (2.0, 3.0)
    OverallSsdCache,      // header (2.0, 3.0)
    InterCmdTime,         // logical drive
    InterReadCmdTime,     // logical drive, split flag (3.0)
    InterWriteCmdTime,    // logical drive, split flag (3.0)
    ReadCompletionTime,   // logical drive (2.0, 3.0)
    WriteCompletionTime,  // likewise
    ReadDisplacement,
    WriteDisplacement,
    ReadSize,
    WriteSize,
    UncachedIOs,          // (2.0, 3.0)
    DramCache,            // (2.0, 3.0)
    SsdCache,             // (2.0, 3.0, by version)
    SsdHitHistogram,      // (2.0, 3.0, by version)
    PhysicalCounters,     // physical drive: senseKey4Cnt to smartWarnCnt
    PhysicalReadCompletionTime,  // physical drive, completion flag (3.0)
    PhysicalWriteCompletionTime, // likewise
};

// The fields of `group` for format `version` (2.0 names for every version
// other than 3.0); empty for a group the version does not have.
const Fields& fields(Group group, uint32_t version);

// The block-count unit of a scaled total: the attribute suffix and the
// power of two the bytes are divided by; an empty suffix ("B") means the
// bytes are written as an integer.
struct BlockUnit {
    uint64_t lowestCount; // the least block count of the unit
    const char* suffix;
    unsigned shift;
};
const BlockUnit& blockUnit(uint64_t blocks);

// The header and the two record sections of one buffer.
class View {
public:
    View(const unsigned char* data, std::size_t size);

    uint32_t version() const { return version_; }
    bool hasSsdFigures() const { return version_ == Version3 || version_ == Version2; }
    std::string versionText(bool csv) const;
    // False when the buffer is too short for its header: nothing is read.
    bool headerFits() const { return headerFits_; }
    uint32_t secondsSinceLastUpdate() const { return bytes_.le32(8); }

    uint32_t ldCount() const { return ldCount_; }
    uint32_t pdCount() const { return pdCount_; }
    bool splitTimes() const { return split_; }
    bool pdCompletionTimes() const { return completion_; }
    // Records that lie whole inside the buffer, in order; fewer than the
    // counts when the controller's offsets, counts or strides reach past it.
    std::size_t ldRecordsReadable() const { return ldRecords_.size(); }
    std::size_t pdRecordsReadable() const { return pdRecords_.size(); }
    std::size_t ldRecord(std::size_t index) const { return ldRecords_[index]; }
    std::size_t pdRecord(std::size_t index) const { return pdRecords_[index]; }

    // A field at `base` + its offset, as its width reads.
    uint64_t value(std::size_t base, const Field& field) const;
    uint32_t u32(std::size_t offset) const { return bytes_.le32(offset); }
    uint64_t u64(std::size_t offset) const { return bytes_.le64(offset); }

private:
    static std::vector<std::size_t> records(const Common::WireBytes& bytes, std::size_t first, uint32_t count,
                                            uint32_t stride, std::size_t needed);

    Common::WireBytes bytes_;
    uint32_t version_ = 0;
    bool headerFits_ = false;
    uint32_t ldCount_ = 0;
    uint32_t pdCount_ = 0;
    bool split_ = false;
    bool completion_ = false;
    std::vector<std::size_t> ldRecords_;
    std::vector<std::size_t> pdRecords_;
};

// The bytes a logical-drive record of `version` needs (with the split
// flag, the inter-write histogram too), and a physical-drive record.
std::size_t ldRecordSize(uint32_t version, bool split);
std::size_t pdRecordSize(bool completion);

} // namespace QorStatistics
