#include "frontend/printers/StatisticsTables.h"

#include <strings.h>

namespace StatsTables {

namespace {

constexpr Heading Headings[] = {
    {"ControllerLog", "Controller log"},
    {"statslog", "Statistics log"},
    {"controllerstats", "Controller statistics"},
    {"OverallSSDCacheStats", "Overall SSD cache statistics"},
    {"logicaldrivestats", "Logical drive statistics"},
    {"CacheStatistics", "Cache statistics"},
    {"UncachedIOs", "Uncached IOs"},
    {"DRAMCacheStats", "DRAM cache statistics"},
    {"SSDCacheStats", "SSD cache statistics"},
    {"ssdHitHistogram", "SSD cache page hit distribution"},
    {"interCmdTime", "Inter-IO times"},
    {"interReadCmdTime", "Inter-IO time reads"},
    {"interWriteCmdTime", "Inter-IO time writes"},
    {"readCmdCompletionTime", "IO completion time reads (usec) "},
    {"writeCmdCompletionTime", "IO completion time writes (usec) "},
    {"readCmdDisplacement", "IO displacement reads (sectors) "},
    {"writeCmdDisplacement", "IO displacement writes (sectors) "},
    {"readCmdSize", "IO size reads (sectors) "},
    {"writeCmdSize", "IO size writes (sectors) "},
    {"outCmds", "Adapter outstanding commands"},
};

// Each heading's rows stand together.
constexpr StatsLabel Labels[] = {
    {"Controller log", "controllerID", "Controller ID"},
    {"Controller log", "type", "Type"},
    {"Controller log", "time", "Time"},
    {"Controller log", "deviceVendor", "Device vendor"},
    {"Controller log", "deviceName", "Device name"},
    {"Controller log", "serialNumber", "Serial number"},
    {"Adapter outstanding commands", "cmdCnt0", "Command count 0"},
    {"Adapter outstanding commands", "cmdCnt1", "Command count 1"},
    {"Adapter outstanding commands", "cmdCnt2", "Command count 2"},
    {"Adapter outstanding commands", "cmdCnt4", "Command count 4"},
    {"Adapter outstanding commands", "cmdCnt8", "Command count 8"},
    {"Adapter outstanding commands", "cmdCnt16", "Command count 16"},
    {"Adapter outstanding commands", "cmdCnt32", "Command count 32"},
    {"Adapter outstanding commands", "cmdCnt64", "Command count 64"},
    {"Adapter outstanding commands", "cmdCnt128", "Command count 128"},
    {"Adapter outstanding commands", "cmdCnt256", "Command count 256"},
    {"Adapter outstanding commands", "cmdCnt512", "Command count 512"},
    {"physicaldrivestats", "channel", "Channel"},
    {"physicaldrivestats", "id", "Device ID"},
    {"physicaldrivestats", "senseKey4Cnt", "Hardware errors"},
    {"physicaldrivestats", "mediumErrCnt", "Medium errors"},
    {"physicaldrivestats", "parityErrCnt", "Parity errors"},
    {"physicaldrivestats", "linkFailCnt", "Link failures"},
    {"physicaldrivestats", "abortedCmdCnt", "Aborted commands"},
    {"physicaldrivestats", "smartWarnCnt", "SMART errors"},
    {"DRAM cache statistics", "dramFullHitReads", "DRAM cache full hit reads"},
    {"DRAM cache statistics", "dramWaitHitReads", "DRAM cache fetch/flush wait reads"},
    {"DRAM cache statistics", "dramHybridHitReads", "DRAM cache hybrid reads"},
    {"DRAM cache statistics", "dramCacheWrites", "DRAM cache full hit writes"},
    {"DRAM cache statistics", "dramFlushWaitWrites", "DRAM cache fetch/flush wait writes"},
    {"DRAM cache statistics", "dramCacheFlushes", "DRAM cache flushes"},
    {"SSD cache statistics", "ssdHitReads", "Read hits"},
    {"SSD cache statistics", "ssdHitWrites", "Write hits"},
    {"SSD cache statistics", "ssdPageUpdates", "Updates on writes"},
    {"SSD cache statistics", "ssdPageDirectAllocations", "SSD page direct allocations"},
    {"SSD cache statistics", "ssdInvalidationsReplace", "Invalidation by replacement"},
    {"SSD cache statistics", "ssdInvalidationsRWBalance", "Invalidation by R/W balance"},
    {"SSD cache statistics", "ssdInvalidationsFSW", "SSD invalidations by full stripe size"},
    {"SSD cache statistics", "ssdInvalidationsLargeWrite", "Invalidation by large write"},
    {"SSD cache statistics", "ssdInvalidationsOther", "Invalidation by other"},
    {"SSD cache statistics", "ssdFetches", "Page fetches"},
    {"SSD cache statistics", "ssdFlushes", "SSD flushes"},
    {"SSD cache statistics", "ssdCacheValidPages", "Valid pages"},
    {"SSD cache statistics", "ssdCacheDirtyPages", "SSD cache dirty pages"},
    {"Overall SSD cache statistics", "ssdCachePages", "SSD cache size"},
    {"Overall SSD cache statistics", "pagesOnFetchList", "Pages on fetch list"},
    {"Overall SSD cache statistics", "pagesOnDirtyList", "Pages on dirty list"},
    {"Overall SSD cache statistics", "pagesOnFailedList", "Pages on failed list"},
    {"Overall SSD cache statistics", "fetchCandidates", "Fetch list candidates"},
    {"Overall SSD cache statistics", "candidateReplacements", "Candidate replacement"},
    {"SSD cache page hit distribution", "ssdpageshit0", "SSD pages hit 0"},
    {"SSD cache page hit distribution", "ssdpageshit1", "SSD pages hit 1"},
    {"SSD cache page hit distribution", "ssdpageshit2to3", "SSD pages hit 2 to 3"},
    {"SSD cache page hit distribution", "ssdpageshit4to7", "SSD pages hit 4 to 7"},
    {"SSD cache page hit distribution", "ssdpageshit8to15", "SSD pages hit 8 to 15"},
    {"SSD cache page hit distribution", "ssdpageshit16to31", "SSD pages hit 16 to 31"},
    {"SSD cache page hit distribution", "ssdpageshit32to63", "SSD pages hit 32 to 63"},
    {"SSD cache page hit distribution", "ssdpageshit64to127", "SSD pages hit 64 to 127"},
    {"SSD cache page hit distribution", "ssdpageshit128to255", "SSD pages hit 128 to 255"},
    {"SSD cache page hit distribution", "ssdpageshit256plus", "SSD pages hit 256 plus"},
    {"SSD cache page hit distribution", "ssdpageshit256to511", "SSD pages hit 256 to 511"},
    {"SSD cache page hit distribution", "ssdpageshit512to1023", "SSD pages hit 512 to 1023"},
    {"SSD cache page hit distribution", "ssdpageshit1Kto2047", "SSD pages hit 1K to 2047"},
    {"SSD cache page hit distribution", "ssdpageshit2Kto4095", "SSD pages hit 2K to 4095"},
    {"SSD cache page hit distribution", "ssdpageshit4Kto9191", "SSD pages hit 4K to 9191"},
    {"SSD cache page hit distribution", "ssdpageshit8Kto16383", "SSD pages hit 8K to 16383"},
    {"SSD cache page hit distribution", "ssdpageshit16Kto32767", "SSD pages hit 16K to 32767"},
    {"SSD cache page hit distribution", "ssdpageshit32Kplus", "SSD pages hit 32K plus"},
    {"Logical drive statistics", "id", "Logical drive ID"},
    {"Logical drive statistics", "numReads", "Overall host reads"},
    {"Logical drive statistics", "numWrites", "Overall host writes"},
    {"Logical drive statistics", "ttlBlkRead", "Overall reads in Sectors"},
    {"Logical drive statistics", "ttlBlkWrite", "Overall writes in Sectors"},
    {"Logical drive statistics", "ttlBlkReadTB", "Overall reads in TB"},
    {"Logical drive statistics", "ttlBlkWriteTB", "Overall writes in TB"},
    {"Logical drive statistics", "ttlBlkReadGB", "Overall reads in GB"},
    {"Logical drive statistics", "ttlBlkWriteGB", "Overall writes in GB"},
    {"Logical drive statistics", "ttlBlkReadMB", "Overall reads in MB"},
    {"Logical drive statistics", "ttlBlkWriteMB", "Overall writes in MB"},
    {"Logical drive statistics", "ttlBlkReadKB", "Overall reads in KB"},
    {"Logical drive statistics", "ttlBlkWriteKB", "Overall writes in KB"},
    {"Logical drive statistics", "ttlBlkReadB", "Overall reads in Bytes"},
    {"Logical drive statistics", "ttlBlkWriteB", "Overall writes in Bytes"},
    {"Logical drive statistics", "ttlDiskFailures", "Overall disk failures"},
    {"Logical drive statistics", "pwrMgtState1", "Power management state1"},
    {"Logical drive statistics", "pwrMgtState2", "Power management state2"},
    {"Uncached IOs", "uncachedReads", "Uncached reads"},
    {"Uncached IOs", "uncachedWrites", "Uncached writes"},
    {"Controller statistics", "statsVersion", "Statistics version"},
    {"Controller statistics", "secondsSinceLastUpdate", "Seconds since last update"},
    {"Controller statistics", "ldCount", "Logical drive count"},
    {"Controller statistics", "pdCount", "Physical device count"},
    {"Controller statistics", "maxSectorsPerSec", "Max sectors per second"},
    {"Controller statistics", "maxIOsPerSec", "Max I/O per second"},
    {"Controller statistics", "configAge", "Configuration age"},
};

constexpr Pattern Patterns[] = {
    {"Inter-IO times", "cmdTimeUsec", "Inter-IO times (usecs) "},
    {"Inter-IO times", "cmdTimeSec", "Inter-IO times (secs) "},
    {"Inter-IO time reads", "rCmdTimeUsec", "Inter-IO time reads (usecs) "},
    {"Inter-IO time reads", "rCmdTimeSec", "Inter-IO time reads (secs) "},
    {"Inter-IO time writes", "wCmdTimeUsec", "Inter-IO time writes (usecs) "},
    {"Inter-IO time writes", "wCmdTimeSec", "Inter-IO time writes (secs) "},
    {"IO completion time reads (usec) ", "rCompTimeUsec", "IO completion time reads (usec) "},
    {"IO completion time writes (usec) ", "wCompTimeUsec", "IO completion time writes (usec) "},
    {"IO displacement reads (sectors) ", "rCmdDisp", "IO displacement reads (sectors) "},
    {"IO displacement writes (sectors) ", "wCmdDisp", "IO displacement writes (sectors) "},
    {"IO size reads (sectors) ", "rCmdSize", "IO size reads (sectors) "},
    {"IO size writes (sectors) ", "wCmdSize", "IO size writes (sectors) "},
};

// The run of rows of `table` whose heading is `heading` (without regard to
// case); null when there is none.
template <class Row, std::size_t N>
const Row* runOf(const Row (&table)[N], const std::string& heading, std::size_t& count)
{
    count = 0;
    const Row* first = nullptr;
    for (const Row& row : table) {
        if (strcasecmp(row.heading, heading.c_str()) != 0) {
            if (first != nullptr)
                break;
            continue;
        }
        if (first == nullptr)
            first = &row;
        ++count;
    }
    return first;
}

} // namespace

const char* headingOf(const char* element)
{
    for (const Heading& row : Headings)
        if (std::string(row.element) == element)
            return row.heading;
    return nullptr;
}

const StatsLabel* labelsOf(const std::string& heading, std::size_t& count)
{
    return runOf(Labels, heading, count);
}

const Pattern* patternsOf(const std::string& heading, std::size_t& count)
{
    return runOf(Patterns, heading, count);
}

} // namespace StatsTables
