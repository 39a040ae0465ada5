/*
 * Describes where each statistic lies in the controller's buffer and finds the records in it.
 * Static tables give every group of figures its XML name, CSV name, offset and width, and fields()
 * picks the table for a version. A View reads the header, follows its offset to the logical-drive
 * section, and from that section's count and stride works out where the physical-drive section
 * begins. It keeps only the offsets of records that fit in the buffer. Renderers then combine such
 * a record offset with a Field through View::value. Table offsets and the record sizes used for
 * the fit check depend on each other and must change together.
 */
#include "RaidModel/Implementation/Qor/objects/controller/logs/fsa/QorStatisticsLayout.h"

#include <array>
#include <cstdio>
#include <map>

namespace QorStatistics {
namespace {

// --- histogram bucket names: the XML and CSV names are a prefix and one
// of these suffixes ---
constexpr const char* OutCmdSuffixes[] = {"0", "1", "2", "4", "8", "16", "32", "64", "128", "256", "512"};
// The length of a suffix list fixes how many 8-byte buckets are read. These 17 cover 136 bytes, so
// at offset 8 they end at 144, where the read completion times begin.
constexpr const char* CmdTimeSuffixes[] = {"Usec16", "Usec64",  "Usec256", "Usec1K", "Usec4K", "Usec16K",
                                           "Usec64K", "Usec256K", "Usec1M", "Sec2",   "Sec8",   "Sec32",
                                           "Sec128", "Sec512",  "Sec2K",   "Sec8K",  "Sec32K"};
// Fifteen buckets, 120 bytes. The CSV list below is matched by position and must have the same
// length, which the histogram template enforces.
constexpr const char* CompTimeSuffixes[] = {"Usec64",   "Usec128",  "Usec256",  "Usec512", "Usec1K",
                                            "Usec2K",   "Usec4K",   "Usec8K",   "Usec16K", "Usec32K",
                                            "Usec64K",  "Usec128K", "Usec256K", "Usec512K", "Usec1M"};
// The CSV names of the last four completion buckets differ.
constexpr const char* CompTimeCsvSuffixes[] = {"Usec64",  "Usec128", "Usec256", "Usec512", "Usec1K",
                                               "Usec2K",  "Usec4K",  "Usec8K",  "Usec16K", "Usec32K",
                                               "Usec64K", "Usec1M",  "Usec2M",  "Usec5M",  "Usec10M"};
// Twenty-two buckets, 176 bytes: reads run from 384 to 560 and writes from 560 to 736.
constexpr const char* DispSuffixes[] = {"0",    "1",    "4",    "16",   "64",   "256",  "1K",   "4K",
                                        "16K",  "64K",  "256K", "1M",   "4M",   "16M",  "64M",  "256M",
                                        "1G",   "4G",   "16G",  "64G",  "256G", "1T"};
// Twelve buckets, 96 bytes: reads run from 736 to 832 and writes from 832 to 928, where the totals
// begin.
constexpr const char* SizeSuffixes[] = {"1", "2", "4", "8", "16", "32", "64", "128", "256", "512", "1K", "2K"};

// --- plain fields: name, offset, width ---
struct Plain {
    const char* name;
    // Counted from the start of the buffer for header groups and from the start of the record for
    // drive groups.
    uint16_t offset;
    // In bytes. View::value reads 8 as a 64-bit number and anything else as 32-bit.
    uint8_t width;
};
// The last field ends at 144 + 4 = 148, the version 3 header size checked by the View constructor.
// The version 2 row below ends at 140 in the same way.
constexpr Plain HeaderRatesV3[] = {{"maxSectorsPerSec", 136, 4}, {"maxIOsPerSec", 140, 4}, {"configAge", 144, 4}};
constexpr Plain HeaderRatesV2[] = {{"maxSectorsPerSec", 128, 4}, {"maxIOsPerSec", 132, 4}, {"configAge", 136, 4}};
// The 8-byte field starts at 128 although the one before it ends at 124; the offsets are explicit
// so that such gaps can be skipped.
constexpr Plain OverallV3[] = {{"ssdCachePages", 104, 4},     {"pagesOnFetchList", 108, 4},
                               {"pagesOnDirtyList", 112, 4},  {"pagesOnFailedList", 116, 4},
                               {"fetchCandidates", 120, 4},   {"candidateReplacements", 128, 8}};
constexpr Plain OverallV2[] = {{"ssdCachePages", 104, 4},
                               {"pagesOnFetchList", 108, 4},
                               {"fetchCandidates", 112, 4},
                               {"candidateReplacements", 120, 8}};
// Starts at 976, where the smallest logical-drive record ends, so this group and the cache groups
// after it exist only in the longer records.
constexpr Plain Uncached[] = {{"uncachedReads", 976, 8}, {"uncachedWrites", 984, 8}};
constexpr Plain Dram[] = {{"dramFullHitReads", 992, 8},    {"dramWaitHitReads", 1000, 8},
                          {"dramHybridHitReads", 1008, 8}, {"dramCacheWrites", 1016, 8},
                          {"dramFlushWaitWrites", 1024, 8}, {"dramCacheFlushes", 1032, 8}};
// Versions 2 and 3 place fields of the same name differently: ssdFetches is at 1104 here and at
// 1096 in version 2. Hence two tables instead of one with extra rows.
constexpr Plain SsdV3[] = {{"ssdHitReads", 1040, 8},
                           {"ssdHitWrites", 1048, 8},
                           {"ssdPageUpdates", 1056, 8},
                           {"ssdPageDirectAllocations", 1064, 8},
                           {"ssdInvalidationsReplace", 1072, 8},
                           {"ssdInvalidationsRWBalance", 1080, 8},
                           {"ssdInvalidationsFSW", 1088, 8},
                           {"ssdInvalidationsOther", 1096, 8},
                           {"ssdFetches", 1104, 8},
                           {"ssdFlushes", 1112, 8},
                           {"ssdCacheValidPages", 1120, 4},
                           {"ssdCacheDirtyPages", 1124, 4}};
constexpr Plain SsdV2[] = {{"ssdHitReads", 1040, 8},
                           {"ssdPageUpdates", 1056, 8},
                           {"ssdInvalidationsReplace", 1064, 8},
                           {"ssdInvalidationsRWBalance", 1072, 8},
                           {"ssdInvalidationsLargeWrite", 1080, 8},
                           {"ssdInvalidationsOther", 1088, 8},
                           {"ssdFetches", 1096, 8},
                           {"ssdCacheValidPages", 1104, 4}};
// Ten 4-byte counters from 1128 to 1168, the end of a version 3 record without split times.
constexpr const char* HitV3[] = {"ssdpageshit0",       "ssdpageshit1",       "ssdpageshit2to3",
                                 "ssdpageshit4to7",    "ssdpageshit8to15",   "ssdpageshit16to31",
                                 "ssdpageshit32to63",  "ssdpageshit64to127", "ssdpageshit128to255",
                                 "ssdpageshit256plus"};
// Seventeen 4-byte counters from 1108 to 1176, the end of a version 2 record.
constexpr const char* HitV2[] = {"ssdpageshit0",         "ssdpageshit1",          "ssdpageshit2to3",
                                 "ssdpageshit4to7",      "ssdpageshit8to15",      "ssdpageshit16to31",
                                 "ssdpageshit32to63",    "ssdpageshit64to127",    "ssdpageshit128to255",
                                 "ssdpageshit256to511",  "ssdpageshit512to1023",  "ssdpageshit1Kto2047",
                                 "ssdpageshit2Kto4095",  "ssdpageshit4Kto9191",   "ssdpageshit8Kto16383",
                                 "ssdpageshit16Kto32767", "ssdpageshit32Kplus"};
// The last counter ends at 28, the size of a physical-drive record without completion times.
constexpr Plain PhysicalCountersFields[] = {{"senseKey4Cnt", 4, 4},  {"mediumErrCnt", 8, 4},
                                            {"parityErrCnt", 12, 4}, {"linkFailCnt", 16, 4},
                                            {"abortedCmdCnt", 20, 4}, {"smartWarnCnt", 24, 4}};

// The block-count units, largest first.
constexpr BlockUnit BlockUnits[] = {
    {uint64_t{1} << 31, "TB", 40}, {uint64_t{1} << 21, "GB", 30}, {uint64_t{1} << 11, "MB", 20},
    {2, "KB", 10},                 {0, "B", 0},
};

// Builds one field per bucket, with bucket k at offset + 8 * k. For outstanding commands, offset
// 16 and k = 3 give cmdCnt4 in XML, OutCmdCnt4 in CSV, at byte 40.
template <size_t N>
Fields histogram(const char* xmlPrefix, const char* csvPrefix, const char* const (&suffixes)[N],
                 const char* const (&csvSuffixes)[N], uint16_t offset)
{
    Fields out;
    for (size_t k = 0; k < N; ++k)
        out.push_back({std::string(xmlPrefix) + suffixes[k], std::string(csvPrefix) + csvSuffixes[k],
                       static_cast<uint16_t>(offset + 8 * k), 8});
    return out;
}

// For histograms whose XML and CSV suffixes are the same; only the prefixes may differ.
template <size_t N>
Fields histogram(const char* xmlPrefix, const char* csvPrefix, const char* const (&suffixes)[N], uint16_t offset)
{
    return histogram(xmlPrefix, csvPrefix, suffixes, suffixes, offset);
}

template <size_t N>
Fields plain(const Plain (&rows)[N])
{
    Fields out;
    for (const Plain& row : rows) {
        const std::string name = row.name;
        // XML and CSV names are equal except for this one field, whose CSV column has no ssd
        // prefix.
        out.push_back({name, name == "ssdCacheValidPages" ? "CacheValidPages" : name, row.offset, row.width});
    }
    return out;
}

// Like histogram, but with 4-byte counters and full names in place of prefix and suffix.
template <size_t N>
Fields words(const char* const (&names)[N], uint16_t offset)
{
    Fields out;
    for (size_t k = 0; k < N; ++k)
        out.push_back({names[k], names[k], static_cast<uint16_t>(offset + 4 * k), 4});
    return out;
}

// Holds the field lists by group. A group belongs either in shared or in the two version maps:
// fields() looks in shared first, so a version entry for a shared group would never be found.
struct Tables {
    std::map<Group, Fields> shared;
    std::map<Group, Fields> v3;
    std::map<Group, Fields> v2;
    Tables()
    {
        shared[Group::OutCmds] = histogram("cmdCnt", "OutCmdCnt", OutCmdSuffixes, 16);
        shared[Group::InterCmdTime] = histogram("cmdTime", "interCmdTime", CmdTimeSuffixes, 8);
        // Same offset as InterCmdTime on purpose: the section's split flag decides which of the
        // two names applies to these bytes.
        shared[Group::InterReadCmdTime] = histogram("rCmdTime", "interReadCmdTime", CmdTimeSuffixes, 8);
        // The write intervals follow the 1168 bytes of an unsplit version 3 record and end at
        // 1304, the split record size.
        shared[Group::InterWriteCmdTime] = histogram("wCmdTime", "interWriteCmdTime", CmdTimeSuffixes, 1168);
        shared[Group::ReadCompletionTime] =
            histogram("rCompTime", "rCompTime", CompTimeSuffixes, CompTimeCsvSuffixes, 144);
        shared[Group::WriteCompletionTime] =
            histogram("wCompTime", "wCompTime", CompTimeSuffixes, CompTimeCsvSuffixes, 264);
        shared[Group::PhysicalReadCompletionTime] =
            histogram("rCompTime", "rCompTime", CompTimeSuffixes, CompTimeCsvSuffixes, 32);
        shared[Group::PhysicalWriteCompletionTime] =
            histogram("wCompTime", "wCompTime", CompTimeSuffixes, CompTimeCsvSuffixes, 152);
        shared[Group::ReadDisplacement] = histogram("rCmdDisp", "rCmdDisp", DispSuffixes, 384);
        shared[Group::WriteDisplacement] = histogram("wCmdDisp", "wCmdDisp", DispSuffixes, 560);
        shared[Group::ReadSize] = histogram("rCmdSize", "rCmdSize", SizeSuffixes, 736);
        shared[Group::WriteSize] = histogram("wCmdSize", "wCmdSize", SizeSuffixes, 832);
        shared[Group::UncachedIOs] = plain(Uncached);
        shared[Group::DramCache] = plain(Dram);
        shared[Group::PhysicalCounters] = plain(PhysicalCountersFields);
        v3[Group::HeaderRates] = plain(HeaderRatesV3);
        v2[Group::HeaderRates] = plain(HeaderRatesV2);
        v3[Group::OverallSsdCache] = plain(OverallV3);
        v2[Group::OverallSsdCache] = plain(OverallV2);
        v3[Group::SsdCache] = plain(SsdV3);
        v2[Group::SsdCache] = plain(SsdV2);
        v3[Group::SsdHitHistogram] = words(HitV3, 1128);
        v2[Group::SsdHitHistogram] = words(HitV2, 1108);
    }
};

const Tables& tables()
{
    // Built on first use, with initialization that is thread-safe by the language rules, and
    // constant afterwards. References handed out by fields() therefore stay valid.
    static const Tables instance;
    return instance;
}

} // namespace

// Returns the fields of a group in output order, or an empty list for a group without a table.
const Fields& fields(Group group, uint32_t version)
{
    static const Fields none;
    const Tables& all = tables();
    const auto shared = all.shared.find(group);
    if (shared != all.shared.end())
        return shared->second;
    // Every version other than 3 gets the version 2 tables, also one whose records are too short
    // for them. Callers therefore check hasSsdFigures() before asking for version-dependent
    // groups.
    const auto& byVersion = version == Version3 ? all.v3 : all.v2;
    const auto found = byVersion.find(group);
    return found == byVersion.end() ? none : found->second;
}

// Picks the largest unit whose lowest count is reached. 3000 blocks miss the GB limit of 2097152
// but pass the MB limit of 2048, so the answer is MB.
const BlockUnit& blockUnit(uint64_t blocks)
{
    for (const BlockUnit& unit : BlockUnits)
        if (blocks >= unit.lowestCount)
            return unit;
    // The last unit starts at 0 and matches any count, so the loop has already returned; this line
    // only gives the function a return value on every path.
    return BlockUnits[std::size(BlockUnits) - 1];
}

// The bytes a record must have for all its fields to be readable. The stride in the buffer may be
// larger.
std::size_t ldRecordSize(uint32_t version, bool split)
{
    if (version == Version3)
        return split ? 1304 : 1168;
    if (version == Version2)
        return 1176;
    return 976;
}

std::size_t pdRecordSize(bool completion) { return completion ? 272 : 28; }

// Locates both sections once. An early return leaves the later section without records, while
// headerFits_ still tells whether the header can be rendered.
View::View(const unsigned char* data, std::size_t size) : bytes_(const_cast<unsigned char*>(data), size)
{
    version_ = bytes_.le32(12);
    // The header size is the end of the last header field: 148 and 140 with the rate fields, 104
    // where only the outstanding-command buckets, 16 + 11 * 8, are present.
    const std::size_t headerSize = version_ == Version3 ? 148 : version_ == Version2 ? 140 : 104;
    headerFits_ = bytes_.has(0, headerSize);
    if (!headerFits_)
        return;
    // The first header word is the offset of the logical-drive section, which begins with 24 bytes
    // holding the count, the stride and the split flag.
    const std::size_t ldSection = bytes_.le32(0);
    if (!bytes_.has(ldSection, 24))
        return;
    ldCount_ = bytes_.le32(ldSection);
    const uint32_t ldStride = bytes_.le32(ldSection + 4);
    // Read before the records are collected because it changes the size each must have, 1304
    // instead of 1168.
    split_ = version_ == Version3 && bytes_.le32(ldSection + 8) == 1;
    ldRecords_ = records(bytes_, ldSection + 24, ldCount_, ldStride, ldRecordSize(version_, split_));
    if (ldRecords_.size() != ldCount_)
        return; // the physical-drive section's place is not known
    // The sections are adjacent, so this one starts after count times stride bytes: a section at
    // 148 with 2 records of stride 1168 puts it at 148 + 24 + 2336 = 2508. The 64-bit product
    // keeps large counts and strides from wrapping round to a low offset.
    const uint64_t pdSection = ldSection + 24 + uint64_t{ldCount_} * ldStride;
    if (!bytes_.has(pdSection, 24))
        return;
    pdCount_ = bytes_.le32(pdSection);
    completion_ = version_ == Version3 && bytes_.le32(pdSection + 8) == 1;
    pdRecords_ = records(bytes_, pdSection + 24, pdCount_, bytes_.le32(pdSection + 4), pdRecordSize(completion_));
}

// Collects the start offsets of the records that lie wholly in the buffer. A single record is
// accepted with any stride, since no second one can overlap it.
std::vector<std::size_t> View::records(const Common::WireBytes& bytes, std::size_t first, uint32_t count,
                                       uint32_t stride, std::size_t needed)
{
    std::vector<std::size_t> out;
    // A stride below the record's size would make records overlap; the
    // section is not read then.
    if (count > 1 && stride < needed)
        return out;
    // The 64-bit index makes the product below 64-bit too. A huge count does no harm to the
    // running time, as the loop ends where the buffer does.
    for (uint64_t k = 0; k < count; ++k) {
        const uint64_t start = first + k * stride;
        // Later records lie further on, so the first that does not fit ends the search, and the
        // result is always an unbroken run from record 0.
        if (!bytes.has(start, needed))
            break;
        out.push_back(static_cast<std::size_t>(start));
    }
    return out;
}

// The upper 16 bits are the part before the dot and the lower 16 bits the part after it:
// 0x00020001 gives 2.1, with a comma added for CSV.
std::string View::versionText(bool csv) const
{
    // Ample room: the longest text, 65535.65535 with comma and terminator, takes 13 bytes.
    char text[32];
    std::snprintf(text, sizeof text, csv ? "%d.%d," : "%d.%d", static_cast<int>(version_ >> 16),
                  static_cast<int>(version_ & 0xFFFF));
    return text;
}

// Reads one field as a little-endian number, widening 4-byte fields to 64 bits. The base is 0 for
// header groups or an offset from the record lists, whose size check covers the fields of that
// record.
uint64_t View::value(std::size_t base, const Field& field) const
{
    return field.width == 8 ? bytes_.le64(base + field.offset) : bytes_.le32(base + field.offset);
}

} // namespace QorStatistics
