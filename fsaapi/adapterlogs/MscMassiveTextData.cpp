// The large diagnostic text dump: the partition table, the logical drives,
// the battery and the controller's history buffer, printed through the
// caller's callback. Texts from the adapter are always arguments of "%s".
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/checks/PckAdapterKind.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/adapter/CtLogRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/dumps/MscShowContainer.h"
#include "fsaapi/nvram/FsaNvram.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string>

namespace {

// fsaSupportedOptions: the history buffer is read in pieces.
constexpr unsigned OPT_PIECEWISE_HISTORY = 16;
constexpr uint32_t HISTORY_PIECE = 432;
constexpr uint32_t LEGACY_ENTRIES = 100;
// The most lines a history buffer is walked through.
constexpr uint32_t MAX_HISTORY_LINES = 65536;

constexpr const char* LOCATION_NAMES[] = {"???", "MEM", "DSK", "BTH", "VIR", "SPC", "SUS", "DED", "DSP"};

const char* locationName(uint32_t kind)
{
    return kind < sizeof LOCATION_NAMES / sizeof LOCATION_NAMES[0] ? LOCATION_NAMES[kind] : LOCATION_NAMES[0];
}

const char* typeLetter(uint32_t type)
{
    switch (type) {
    case 1:
        return "V";
    case 2:
    case 17:
        return "M";
    case 3:
        return "S";
    case 4:
    case 15:
    case 18:
        return "R";
    case 8:
        return "P";
    default:
        return "?";
    }
}

bool showsOrphan(uint32_t type) { return type == 2 || type == 4 || type == 15 || type == 17 || type == 18; }

const char* flagPair(uint32_t flags)
{
    if ((flags & 0x3) == 0x3)
        return "fg";
    if ((flags & 0x6) == 0x6)
        return "fb";
    if ((flags & 0x1) != 0)
        return "lg";
    if ((flags & 0x4) != 0)
        return "lb";
    return "??";
}

void printPartition(FSA_PRINT_CALLBACK callback, void* user, const FSA_PARTITION_CACHE_ELEMENT& element)
{
    const Partition& p = element.partition;
    if (element.entryKind == FSA_PCE_FREE) {
        MSC_DTprintf(callback, user, "NA %24" PRIu64 " %24" PRIu64 "  %2d (Free Space)\n", p.startSector(),
                     p.sectorCount(), static_cast<int>(p.slice()));
        return;
    }
    const uint32_t state = p.stateFlags();
    const bool configured = (state & 0x1) != 0 && (state & 0x40000000) == 0;
    const bool hasSecond = FsaPartitionOwnerTypeValid(p.containerType2());
    MSC_DTprintf(callback, user, "%2d %24" PRIu64 " %24" PRIu64 "  %2d  %3s:%s  %2d %2d %3d %3d %3d %4d  %s %2d %2s",
                 static_cast<int>(p.partitionNumber()), p.startSector(), p.sectorCount(), static_cast<int>(p.slice()),
                 configured ? "CNF" : "!CNF", flagPair(p.partitionFlags()), static_cast<int>(p.memberCount()),
                 hasSecond ? static_cast<int>(p.memberCount2()) : 0xFFFF, static_cast<int>(p.tableIndex()),
                 static_cast<int>(p.containerNumber()), static_cast<int>(p.diskSlice()),
                 static_cast<int>(p.configAge()), typeLetter(p.containerType()), static_cast<int>(p.memberIndex()),
                 p.readOnlyFlag() != 0 ? "RO" : "RW");
    if (showsOrphan(p.containerType()))
        MSC_DTprintf(callback, user, "  %02x  ", static_cast<unsigned>(p.rebuildState()));
    else
        MSC_DTprintf(callback, user, "%s", "      ");
    MSC_DTprintf(callback, user, "0x%02x ", static_cast<unsigned>(p.mirrorState() & 0xFF));
    const FsaByteReader in = p.reader();
    const uint32_t packed = in.u32(PARTITION_CREATION_TIME);
    const uint32_t first = in.u32(PARTITION_CREATOR_ID1), second = in.u32(PARTITION_CREATOR_ID2);
    MSC_DTprintf(callback, user, "%s %2d/%2d/%02d %2d:%2d:%2d %04X-%04X-%04X-%04X %04d %1d\n",
                 locationName(element.entryKind), static_cast<int>(packed & 0xF), static_cast<int>((packed >> 4) & 0x1F),
                 static_cast<int>(in.u8(PARTITION_CREATION_YEAR) % 100), static_cast<int>((packed >> 10) & 0x1F),
                 static_cast<int>((packed >> 16) & 0x1F), static_cast<int>((packed >> 22) & 0x1F), second >> 16,
                 second & 0xFFFF, first >> 16, first & 0xFFFF, static_cast<int>(in.u8(PARTITION_CREATION_EXTRA)),
                 static_cast<int>(in.u8(PARTITION_CREATION_ATTR) & 1));
}

void printPartitions(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user)
{
    CT_UpdateCache(context);
    FsaPartitionCacheLock lock(context);
    const std::vector<FSA_PARTITION_CACHE_ELEMENT> entries = lock.entries();
    lock.release();
    MSC_DTprintf(callback, user, "Partitions:%d\n", static_cast<int>(entries.size()));
    MSC_DTprintf(callback, user, "     %22s   %22s  Drv       Pri Sec Cnt Cfg Dsk     Cn Cn\n", "Start", "Sector");
    MSC_DTprintf(callback, user,
                 "Par  %22s   %22s  Num Flags Cnt Cnt Ent Drv Par Age Ty Of R/W Orp Dirty Loc Date     Time     "
                 "Serial Number       BN   A\n",
                 "Sector", "Count");
    MSC_DTprintf(callback, user, "%s",
                 "---  ----------------------   ----------------------  --- ----- --- --- --- --- --- --- -- -- --- "
                 "--- ----- --- -------- -------- ------------------- ---- -\n");
    for (const FSA_PARTITION_CACHE_ELEMENT& element : entries)
        printPartition(callback, user, element);
    MSC_DTprintf(callback, user, "%s", "\n\n");
}

void printContainers(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user)
{
    const uint32_t count = CT_GetContainerCount(context, nullptr, nullptr, nullptr, nullptr, 0);
    for (uint32_t index = 0; index < count; ++index) {
        if (MSC_ShowContainer(context, callback, user, index, index == 0 ? 1 : 0, 1) != 0)
            MSC_DTprintf(callback, user, "%s", "\n");
    }
    MSC_DTprintf(callback, user, "%s", "\n\n");
}

// Prints the entries of the line-numbered history, one at a time.
class NumberedLines {
public:
    NumberedLines(FSA_PRINT_CALLBACK callback, void* user) : callback_(callback), user_(user) {}
    void entry(const char* text, int number)
    {
        if (lineStart_)
            MSC_DTprintf(callback_, user_, "[%02d]: %s", number, text);
        else
            MSC_DTprintf(callback_, user_, "%s", text);
        const size_t length = std::strlen(text);
        lineStart_ = length != 0 && text[length - 1] == '\n';
        last_ = number;
    }
    int last() const { return last_; }

private:
    FSA_PRINT_CALLBACK callback_;
    void* user_;
    bool lineStart_ = true;
    int last_ = 0;
};

void printLegacyBlock(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user, const char* banner,
                      uint32_t kind)
{
    MSC_DTprintf(callback, user, "%s", banner);
    for (uint32_t i = 0; i < LEGACY_ENTRIES; ++i) {
        char entry[CT_LEGACY_NVLOG_ENTRY_SIZE + 1] = {};
        CT_GetLegacyNvLogEntry(context, i, kind, entry);
        MSC_DTprintf(callback, user, "%s", entry);
    }
    MSC_DTprintf(callback, user, "%s", "\n");
}

FSA_STATUS printLineHistory(FSAAPI_CONTEXT* context, uint32_t sections, FSA_PRINT_CALLBACK callback, void* user)
{
    try {
        CT_GetLogSize(context);
    } catch (FSA_STATUS status) {
        if (status != FSA_STS_CT_BAD_STATUS || !PCK_IsHarvoServerLegacy(context))
            return status;
        if ((sections & MSC_DUMP_LAST_RUN_LOG) != 0)
            printLegacyBlock(context, callback, user, "\n\n *** HISTORY BUFFER FROM LAST RUN ***\n\n", 1);
        if ((sections & MSC_DUMP_HISTORY) != 0)
            printLegacyBlock(context, callback, user, "\n\n *** HISTORY BUFFER FROM CURRENT CONTROLLER RUN ***\n\n", 0);
        return FSA_STS_SUCCESS;
    }
    if ((sections & MSC_DUMP_HISTORY) == 0)
        return FSA_STS_SUCCESS;
    const FsaNvLogPosition& position = FsaNvLogPositionOfProcess();
    const uint32_t lines = std::min<uint32_t>(position.lineCount, MAX_HISTORY_LINES);
    const uint32_t start = std::min<uint32_t>(position.startLine, lines);
    MSC_DTprintf(callback, user, "%s", "\n\n");
    MSC_DTprintf(callback, user, "%s", " ***      HISTORY BUFFER FROM CONTROLLER     ***\n");
    MSC_DTprintf(callback, user, "%s", " ***      Note: Times present elapsed or     ***\n");
    MSC_DTprintf(callback, user, "%s", " ***            Greenwich Mean Time once     ***\n");
    MSC_DTprintf(callback, user, "%s", " ***            host time update is sent     ***\n\n");
    NumberedLines printer(callback, user);
    char entry[CT_NVLOG_ENTRY_SIZE + 1] = {};
    for (uint32_t line = start; line < lines; ++line) {
        std::memset(entry, 0, sizeof entry);
        CT_GetNvLogEntry(context, line, 0, entry);
        printer.entry(entry, static_cast<int>(line - start));
    }
    const int firstPassLast = printer.last();
    for (uint32_t line = 0; line < start; ++line) {
        std::memset(entry, 0, sizeof entry);
        CT_GetNvLogEntry(context, line, 0, entry);
        printer.entry(entry, static_cast<int>(line) + firstPassLast);
    }
    MSC_DTprintf(callback, user, "%s", "\n");
    return FSA_STS_SUCCESS;
}

// The piecewise history: complete lines numbered from 1, an unfinished
// line carried into the next piece and dropped at the end.
void printPieceHistory(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user)
{
    uint32_t total = 0, word1 = 0, word2 = 0;
    CT_NewGetLogSize(context, &total, &word1, &word2, CT_GET_LOG_SIZE);
    if (total == 0)
        return;
    MSC_DTprintf(callback, user, "%s", "\n\n");
    MSC_DTprintf(callback, user, "%s", " ***      HISTORY BUFFER FROM CONTROLLER     ***\n");
    int number = 0;
    bool lineStart = true;
    uint32_t offset = 0;
    while (offset < total) {
        char piece[HISTORY_PIECE + 1] = {};
        uint32_t position = offset;
        uint32_t length = std::min(HISTORY_PIECE, total - offset);
        CT_NewGetNvLogEntry(context, &position, &length, piece, CT_GET_NVLOG_ENTRY);
        length = std::min(length, HISTORY_PIECE);
        if (length == 0)
            break; // a piece without bytes would never reach the end
        piece[length] = '\0';
        std::replace(piece, piece + length, '\r', ' ');
        offset += length;
        const bool lastPiece = offset >= total;
        const char* at = piece;
        const char* end = piece + std::strlen(piece);
        while (at < end) {
            const char* feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const std::string line(at, feed != nullptr ? feed : end);
            if (feed == nullptr && lastPiece)
                break;
            if (lineStart)
                MSC_DTprintf(callback, user, "[%02d]: ", ++number);
            MSC_DTprintf(callback, user, feed != nullptr ? "%s\n" : "%s", line.c_str());
            lineStart = feed != nullptr;
            at = feed != nullptr ? feed + 1 : end;
        }
    }
    MSC_DTprintf(callback, user, "%s", "\n");
}

} // namespace

FSA_STATUS MSC_DumpMassiveTextData(FSAAPI_CONTEXT* context, uint32_t sections, FSA_PRINT_CALLBACK callback,
                                   void* user)
{
    FsaApiEntryExit trace("MSC_DumpMassiveTextData");
    if (context == nullptr || callback == nullptr)
        return FSA_STS_BAD_PARAMETER;
    if ((sections & MSC_DUMP_PARTITIONS) != 0)
        printPartitions(context, callback, user);
    if ((sections & MSC_DUMP_CONTAINERS) != 0)
        printContainers(context, callback, user);
    if ((sections & MSC_DUMP_BATTERY) != 0)
        MSC_ShowBattery(context, callback, user);
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions, OPT_PIECEWISE_HISTORY))
        return printLineHistory(context, sections, callback, user);
    if ((sections & MSC_DUMP_HISTORY) != 0) {
        try {
            printPieceHistory(context, callback, user);
        } catch (FSA_STATUS status) {
            // The adapter's end-of-log answer ends the history; any other
            // refused read leaves it cut short, and the dump fails.
            if (status != FSA_STS_HISTORY_LOG_NOT_FOUND)
                return status;
        }
    }
    return FSA_STS_SUCCESS;
}
