// The arithmetic behind the logical drives configuration playback creates
// on firmware-API controllers: saved sizes in sectors, minimum member
// counts, the RAID-6 factor tables, the chunk size per RAID level, stripe
// alignment, and the span numbers of the members by position or across
// enclosures. Also the playback log's time stamp and closing.
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/records/controller/Raid6Cycles.h"
#include "platform/Kernel.h"

#include <cstring>
#include <ctime>
#include <map>

namespace {

// One row of a RAID-6 table: drive count, first factor P, second factor Q.
struct Raid6Row {
    // The key of the row; 0 marks the end of the table.
    unsigned long driveCount;
    unsigned long p;
    unsigned long q;
};

// RAID 6 Reed-Solomon: P = 2 and Q = n - 2.
constexpr Raid6Row Raid6ReedSolomonTable[30] = {
    {4, 2, 2},   {5, 2, 3},   {6, 2, 4},   {7, 2, 5},   {8, 2, 6},   {9, 2, 7},
    {10, 2, 8},  {11, 2, 9},  {12, 2, 10}, {13, 2, 11}, {14, 2, 12}, {15, 2, 13},
    {16, 2, 14}, {17, 2, 15}, {18, 2, 16}, {19, 2, 17}, {20, 2, 18}, {21, 2, 19},
    {22, 2, 20}, {23, 2, 21}, {24, 2, 22}, {25, 2, 23}, {26, 2, 24}, {27, 2, 25},
    {28, 2, 26}, {29, 2, 27}, {30, 2, 28}, {31, 2, 29}, {32, 2, 30}, {0, 0, 0},
};

// The largest stripe (bytes) times P + Q a RAID-6 layout may have.
constexpr unsigned long long Raid6StripeLimit = 8388608;
// 10 MB in sectors, added to every saved size.
constexpr unsigned long long SizeAllowance = 20480;
// The highest enclosure number enclosure redundancy counts.
constexpr uint64_t HighestEnclosure = 31;

// Rounds up, so 100 over 3 gives 34 and the parts together hold the whole. The divisor must not be
// 0: spread refuses it beforehand and alignToStripe passes 128.
unsigned long long ceilDiv(unsigned long long a, unsigned long long b)
{
    return (a + b - 1) / b;
}

} // namespace

// The buffer must hold 27 bytes: 26 characters and the terminator. When the time can't be
// converted the text comes back untouched, so the caller should have put something valid there.
char* QorSystem::getTime(char* text)
{
    const std::time_t now = Platform::current().wallClock();
    std::tm local{};
    char stamp[32];
    if (text == nullptr || ::localtime_r(&now, &local) == nullptr || ::asctime_r(&local, stamp) == nullptr)
        return text;
    // asctime's 24 characters and newline; the newline and the rest up to
    // position 26 become blanks.
    const size_t length = std::strlen(stamp);
    // The usual 25 characters give last = 24: the newline is left out, positions 24 and 25 become
    // blanks and the terminator goes to 26. The cap keeps a longer stamp within the buffer.
    size_t last = length < 27 ? length : 26;
    if (last > 0)
        --last;
    std::memcpy(text, stamp, last);
    for (size_t i = last; i < 26; ++i)
        text[i] = ' ';
    text[26] = '\0';
    return text;
}

// Swallows what close throws, so that compareConfig can still return its result, or throw
// ShapeRefused, after calling this. A failure costs a printed line and a pause of two seconds.
void QorSystem::closeFileHandle(Common::AppendedLog& file)
{
    try {
        file.close();
    } catch (...) {
        std::printf("\nProblem in finding the log file\n");
        Platform::current().sleepMicroseconds(2000000);
    }
}

// Stores the size in m_userSize, in sectors of 512 bytes, for chunkSizeForLevel to divide later.
// Units 0, 1 and 2 are megabytes, gigabytes and terabytes; another unit returns false and leaves
// the field as it was.
bool QorSystem::sizeInSectors(unsigned long long size, int unit)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::sizeInSectors(ULONGLONG size, int sizeUnit)");
    switch (unit) {
    case 0:
        // Ten megabytes added before the multiplication are the same 20480 sectors the other units
        // add: 100 gives 110 * 2048 = 225280.
        m_userSize = (size + 10) * 2048;
        return true;
    case 1:
        // One gigabyte is 2^21 sectors, so a size of 1 gives 2097152 + 20480 = 2117632.
        m_userSize = (size << 21) + SizeAllowance;
        return true;
    case 2:
        m_userSize = (size << 31) + SizeAllowance;
        return true;
    default:
        return false;
    }
}

unsigned int QorSystem::getMinimumDriveCount(EnumRaidLevel level)
{
    switch (level) {
    case RAID_SIMPLE_VOLUME:
        return 1;
    case RAID_1E:
    case RAID_3:
    case RAID_4:
    case RAID_5:
        return 3;
    case RAID_5E:
    case RAID_5EE:
    case RAID_10:
    case RAID_6:
    case RAID_6_REED_SOLOMON:
        return 4;
    case RAID_1E0:
    // Two legs of three drives each; RAID 60 below needs two of four. These agree with the
    // smallest leg chunkSizeForLevel accepts.
    case RAID_50:
        return 6;
    case RAID_60:
    case RAID_60_REED_SOLOMON:
        return 8;
    default:
        // Covers RAID 0 and RAID 1, and also any level not named above.
        return 2;
    }
}

// Fills params with the drive count, P and Q, in that order. All three stay 0 when the level or
// count is unknown, so callers compare params[0] with their drive count before they use the
// factors.
void QorSystem::get_raid6_params(unsigned long params[3], unsigned int driveCount, EnumRaidLevel level)
{
    params[0] = params[1] = params[2] = 0;
    if (level == RAID_6) {
        // The controller's own geometry: P parity and Q data stripes a cycle.
        const Raid6Cycles::Cycle cycle = Raid6Cycles::of(driveCount);
        params[0] = cycle.count;
        params[1] = cycle.parity;
        params[2] = cycle.data;
        return;
    }
    if (level != RAID_6_REED_SOLOMON)
        return;
    // The table covers 4 to 32 drives. For 8 the result is 8, 2, 6; for 33 the loop stops at the
    // zero row.
    for (const Raid6Row* row = Raid6ReedSolomonTable; row->driveCount != 0; ++row) {
        if (row->driveCount == driveCount) {
            params[0] = row->driveCount;
            params[1] = row->p;
            params[2] = row->q;
            return;
        }
    }
}

// Works out one member's share in sectors and leaves chunkSize alone when it refuses. With
// Reed-Solomon on 8 drives, P is 2 and Q is 6, so 6000 sectors give 6000 / 6 * 8 / 8 = 1000 for
// each.
int QorSystem::set_raid6_chunksize(unsigned long long targetSize, unsigned long long& chunkSize,
                                   unsigned int driveCount, EnumRaidLevel level)
{
    unsigned long params[3];
    get_raid6_params(params, driveCount, level);
    // A row whose factors are not known counts as a missing row: nothing
    // to divide by.
    if (params[0] != driveCount || driveCount == 0 || params[2] == 0)
        return SpecNotAllowed;
    // The controller keeps Q of every P + Q stripes of a cycle for data,
    // over all the members: each holds its share of the cycles the size
    // takes.
    chunkSize = (targetSize / params[2]) * (params[2] + params[1]) / driveCount;
    return SpecOk;
}

int QorSystem::check_raid6_limits(unsigned int driveCount, EnumStripeSize stripeSize, EnumRaidLevel level)
{
    unsigned long params[3];
    get_raid6_params(params, driveCount, level);
    if (params[0] != driveCount || driveCount == 0)
        return SpecNotAllowed;
    // The size is in kilobytes and is widened before the multiplication, so the byte count can't
    // wrap at 32 bits.
    const unsigned long long stripeBytes = static_cast<unsigned long long>(static_cast<uint32_t>(stripeSize)) * 1024;
    // Reaching the limit exactly is allowed: 256 KB on 32 Reed-Solomon drives is 262144 * 32 =
    // 8388608 and passes, while 512 KB on the same drives is refused.
    return stripeBytes * (params[1] + params[2]) > Raid6StripeLimit ? SpecStripeLimit : SpecOk;
}

unsigned long long QorSystem::raid6MemberUnit(unsigned int driveCount, EnumRaidLevel level)
{
    constexpr unsigned long long Megabyte = 2048;
    unsigned long params[3];
    get_raid6_params(params, driveCount, level);
    const Raid6Cycles::Cycle cycle{static_cast<unsigned>(params[0]), static_cast<unsigned>(params[1]),
                                   static_cast<unsigned>(params[2])};
    // The unit comes back in megabytes and leaves here in sectors, 2048 to the megabyte, to fit
    // the other sizes.
    return Raid6Cycles::memberUnitMegabytes(cycle) * Megabyte;
}

// Turns m_userSize into m_chunkSize, the sectors each member gives. The user size, drive count,
// stripe size and, for RAID 50 and 60, the number of spans must be set first. m_chunkSize counts
// only with SpecOk, since some paths write it before a later check refuses.
int QorSystem::chunkSizeForLevel(EnumRaidLevel level)
{
    const unsigned long long s = m_userSize;
    const unsigned long long n = m_driveCount;
    // The divisor is the number of members that hold data. Four drives in RAID 5 give 3, so 3000
    // sectors become 1000 each; a single drive gives 0 and is refused.
    auto spread = [&](unsigned long long divisor) {
        if (divisor == 0 || divisor > n)
            return false;
        m_chunkSize = ceilDiv(s, divisor);
        return true;
    };
    switch (level) {
    case RAID_0:
        return spread(n) ? SpecOk : SpecNotAllowed;
    case RAID_1:
    case RAID_SIMPLE_VOLUME:
        // Each mirror member holds the full size.
        m_chunkSize = s;
        return SpecOk;
    // A spanned volume joins its members end to end: each holds a part.
    case RAID_SPANNED_VOLUME:
        return spread(n) ? SpecOk : SpecNotAllowed;
    case RAID_1E:
        if (!spread(n))
            return SpecNotAllowed;
        // Everything is stored twice, so the share doubles: 3000 sectors on 3 drives give 1000,
        // then 2000.
        m_chunkSize *= 2;
        return SpecOk;
    case RAID_5:
        return n >= 1 && spread(n - 1) ? SpecOk : SpecNotAllowed;
    case RAID_5EE:
        return n >= 2 && spread(n - 2) ? SpecOk : SpecNotAllowed;
    case RAID_10: {
        if (n % 2 != 0 || n == 0)
            return SpecNotAllowed;
        // setSpannedArrays goes by m_raidLevel, not by the level passed in, so the field must
        // already say RAID_10 for the pairs to be counted.
        const int spans = setSpannedArrays();
        if (spans != SpecOk)
            return spans;
        m_spanned = true;
        // The answer can be ignored: n is even and not 0 here, so dividing by n is never refused.
        spread(n);
        m_chunkSize *= 2;
        return SpecOk;
    }
    case RAID_50:
    case RAID_60:
    case RAID_60_REED_SOLOMON: {
        // A span count of zero or less becomes 0, which k <= 1 catches before n % k could divide
        // by it.
        const unsigned long long k = m_numSpans > 0 ? static_cast<unsigned long long>(m_numSpans) : 0;
        if (k <= 1 || n % k != 0)
            return SpecNotAllowed;
        m_spanned = true;
        const unsigned long long perSpan = n / k;
        if (perSpan < (level == RAID_50 ? 3u : 4u))
            return SpecNotAllowed;
        const int spans = setSpannedArrays();
        if (spans != SpecOk)
            return spans;
        // Each leg gives up one drive to parity: 6 drives in 2 legs leave 4, so 4000 sectors
        // become 1000 each.
        if (level == RAID_50)
            return spread(n - k) ? SpecOk : SpecNotAllowed;
        // A leg is checked and sized as a RAID 6 of its own with perSpan drives.
        const EnumRaidLevel single = level == RAID_60 ? RAID_6 : RAID_6_REED_SOLOMON;
        int code = check_raid6_limits(static_cast<unsigned int>(perSpan), static_cast<EnumStripeSize>(m_stripeSize), single);
        // Each leg holds its share of the size.
        if (code == SpecOk)
            code = set_raid6_chunksize(s, m_chunkSize, static_cast<unsigned int>(perSpan), single);
        // The size was worked out as if one leg held it all. For 12000 sectors on two Reed-Solomon
        // legs of 8 that is 2000, and halved 1000 per member.
        if (code == SpecOk)
            m_chunkSize /= k;
        return code;
    }
    case RAID_6:
    case RAID_6_REED_SOLOMON: {
        // Here spread serves to refuse two drives, whose divisor would be 0. Its chunk size is
        // replaced below once the limits hold.
        if (n < 2 || !spread(n - 2))
            return SpecNotAllowed;
        int code = check_raid6_limits(static_cast<unsigned int>(n), static_cast<EnumStripeSize>(m_stripeSize), level);
        if (code == SpecOk)
            code = set_raid6_chunksize(s, m_chunkSize, static_cast<unsigned int>(n), level);
        return code;
    }
    default:
        return SpecNotAllowed;
    }
}

// Rounds up to whole stripes, in sectors. The stripe size is in kilobytes, two sectors each, and
// must be a power of two for the mask to work: at 64 the mask is 127, and 1000 becomes 1024.
unsigned long long QorSystem::alignToStripe(unsigned long long chunk) const
{
    if (m_stripeSize >= 64) {
        const unsigned long long mask = 2ULL * static_cast<unsigned long long>(m_stripeSize) - 1;
        return (chunk + mask) & ~mask;
    }
    // Stripes under 64 KB still align to 128 sectors, so 129 becomes 256.
    return ceilDiv(chunk, 128) * 128;
}

// Numbers the members' legs by position: with 8 drives in RAID 10 there are 4 spans of 2, and the
// groups run 0, 0, 1, 1, 2, 2, 3, 3. On a short list the groups already written stay.
int QorSystem::setSpannedArrays()
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::setSpannedArrays()");
    // From six drives on each mirror is a pair; four drives also make two pairs.
    if (m_raidLevel == RAID_10)
        m_numSpans = m_driveCount > 5 ? static_cast<int>(m_driveCount / 2) : 2;
    // Must come before the division below, which needs a span count above 0.
    if (m_spec == nullptr || m_numSpans <= 0)
        return SpecShortChunkList;
    const size_t spans = static_cast<size_t>(m_numSpans);
    const size_t perSpan = m_driveCount / spans;
    std::vector<ChunkSpec>& chunks = m_spec->chunks;
    for (size_t position = 0; position < spans * perSpan; ++position) {
        if (position >= chunks.size())
            return SpecShortChunkList;
        chunks[position].group = perSpan == 0 ? 0 : position / perSpan;
    }
    return SpecOk;
}

// Spreads each leg over the enclosures, so that a leg has one member in each. Where the members
// don't allow it, the method returns early and the groups stay as they were.
void QorSystem::configEnclRedundancy(Adapter* adapter)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::configEnclRedundancy(Adapter *adapter)");
    if (adapter == nullptr || m_spec == nullptr)
        return;
    std::vector<ChunkSpec>& chunks = m_spec->chunks;
    const size_t members = std::min<size_t>(m_driveCount, chunks.size());
    std::map<uint64_t, unsigned long> perEnclosure;
    for (size_t i = 0; i < members; ++i) {
        HardDrive* drive = QorPlaybackMembers::memberOf(adapter, chunks[i]);
        if (drive == nullptr)
            continue;
        // One member in an enclosure above 31 ends the attempt for the whole set.
        if (drive->getEnclosureID() > HighestEnclosure)
            return;
        ++perEnclosure[drive->getEnclosureID()];
    }
    if (perEnclosure.empty())
        return;
    const unsigned long count = perEnclosure.begin()->second;
    // With unequal counts some leg would go without a member from one of the enclosures.
    for (const auto& entry : perEnclosure)
        if (entry.second != count)
            return;
    const size_t enclosures = perEnclosure.size();
    // Legs a saved file gives stand unless every leg can take one member
    // of each enclosure.
    if (m_legsSaved && m_driveCount / enclosures != static_cast<size_t>(m_numSpans))
        return;
    // As many legs as each enclosure has members: 8 drives in 2 enclosures make 4.
    m_numSpans = static_cast<int>(m_driveCount / enclosures);
    // A leg is as wide as the number of enclosures, so this is the smallest leg of each level:
    // three for RAID 50, four for RAID 60. RAID 10 takes exactly two, one for each half of a
    // mirror.
    const bool suits = (m_raidLevel == RAID_10 && enclosures == 2) || (m_raidLevel == RAID_50 && enclosures >= 3) ||
                       ((m_raidLevel == RAID_60 || m_raidLevel == RAID_60_REED_SOLOMON) && enclosures >= 4);
    if (!suits)
        return;
    for (size_t i = 0; i < members; ++i) {
        HardDrive* drive = QorPlaybackMembers::memberOf(adapter, chunks[i]);
        auto remaining = drive == nullptr ? perEnclosure.end() : perEnclosure.find(drive->getEnclosureID());
        // A member that can't be found, or whose enclosure has no legs left, makes the method fall
        // back to legs by position, which replaces the groups given so far.
        if (remaining == perEnclosure.end() || remaining->second == 0) {
            setSpannedArrays();
            return;
        }
        // The count runs down to 0, so each enclosure's members take each leg once. Two drives in
        // one enclosure and two in another, in that order, get groups 1, 0, 1, 0.
        chunks[i].group = --remaining->second;
    }
}

// Takes a flat list of channel and device pairs: 0, 4, 0, 5 adds two chunks and sets driveCount to
// 2. After a false for a repeated drive, the chunks added before it stay in the spec and in the
// count.
bool QorSystem::buildChunkSpec(LogicalDrive*, std::vector<unsigned long> members, int, unsigned int& driveCount)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::buildChunkSpec(LogicalDrive *pLogical, vector<ULONG> pdVector, int i, UINT &drivecount)");
    driveCount = 0;
    if (m_spec == nullptr)
        return false;
    // The i + 1 keeps the read of the device number inside the list; a lone last number is left
    // out.
    for (size_t i = 0; i + 1 < members.size(); i += 2) {
        // The chunks pushed by this loop are searched too, so a pair is refused whether it came
        // with an earlier call or twice in this list.
        for (const ChunkSpec& chunk : m_spec->chunks)
            if (chunk.channelID == members[i] && chunk.deviceID == members[i + 1])
                return false;
        ChunkSpec chunk;
        chunk.channelID = members[i];
        chunk.deviceID = members[i + 1];
        m_spec->chunks.push_back(chunk);
        ++driveCount;
    }
    return true;
}
