// The free-space search for a logical drive configuration playback
// creates on a firmware-API controller: the members' readiness, their
// holes, and the start and common size of each member's chunk.
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr unsigned long long Largest32Bit = 0xFFFFFFFFULL;

// Rounds down to a whole multiple, so 5000 in units of 2048 gives 4096. The unit must not be zero.
unsigned long long roundDown(unsigned long long value, unsigned long long unit)
{
    return value - value % unit;
}

// A hole's size as a controller without 64-bit addressing can take it: at
// most the largest 32-bit count (a larger hole still holds that much).
unsigned long long usableSize(Adapter* adapter, unsigned long long size)
{
    if (adapter->getFeature(feat64BitLBA) != 0)
        return size;
    return std::min(size, Largest32Bit);
}

// The drive's flag counts only on a controller that has the feature; without it the flag is
// ignored.
bool inSsdCachePool(Adapter* adapter, const HardDrive& drive)
{
    return adapter->getFeature(featTembraSupport) != 0 && drive.TembraAssigned;
}

} // namespace

// Checks that each member can take a chunk and works out its free space, which the searches below
// then read; it therefore has to run before them. A refusal stops at the first unfit member, with
// the free space of those before it already set up.
int QorSystem::initHDFreeSpace(Adapter* adapter)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::initHDFreeSpace(Adapter *adapter)");
    if (adapter == nullptr || m_spec == nullptr)
        return SpecBadMember;
    for (const ChunkSpec& chunk : m_spec->chunks) {
        HardDrive* drive = QorPlaybackMembers::memberOf(adapter, chunk);
        if (drive == nullptr)
            return SpecBadMember;
        const EnumPhysicalDeviceState state = drive->getState();
        if (state == PD_STATE_FAILED || state == PD_STATE_HOT_SPARE || state == PD_STATE_PARTITIONED ||
            drive->taskInProgress)
            return SpecBadMember;
        drive->InitFreeSpace(0);
    }
    return SpecOk;
}

// Looks for a hole for a chunk of fixed size and records its start in the chunk. The count goes in
// as the wanted size and is returned as it stands after the search, so the caller has to compare
// it with what it asked for. A null drive or a zero size gives start 0 and count 0.
unsigned long long QorSystem::findChunk(HardDrive* drive, ChunkSpec& chunk, unsigned long long chunkSize)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::findChunk(HardDrive *hd, ChunkSpec &chunk, BLOCK_T chunkSize)");
    unsigned long long start = 0;
    unsigned long long count = chunkSize;
    if (drive == nullptr || chunkSize == 0) {
        chunk.start = 0;
        return 0;
    }
    drive->getFreeSpace().FindAdequate(start, count);
    chunk.start = start;
    return count;
}

// The counterpart of findChunk for when no size is fixed: it takes the start and length of the
// drive's largest hole.
unsigned long long QorSystem::findMaxChunk(HardDrive* drive, ChunkSpec& chunk)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::findMaxChunk(HardDrive *hd, ChunkSpec &chunk)");
    if (drive == nullptr) {
        chunk.start = 0;
        return 0;
    }
    chunk.start = drive->getFreeSpace().getLargestStartSector();
    return drive->getFreeSpace().getLargestNumSectors();
}

// Places one chunk of equal size on each member. A chunkSize of 0 asks for the largest size that
// fits them all, and the reference returns the size chosen: holes of 1000000 and 900000 sectors
// give 899072. Simple volumes go to their own searches, which lay out the chunks anew and leave
// chunkSize unchanged.
int QorSystem::findChunkSpace(Adapter* adapter, unsigned long long& chunkSize, EnumRaidLevel raidLevel, int numberDrives)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::findChunkSpace(Adapter *adapter,BLOCK_T &chunkSize,EnumRaidLevel raidLevel,int numberDrives)");
    const int ready = initHDFreeSpace(adapter);
    if (ready != SpecOk)
        return ready;
    if (raidLevel == RAID_SIMPLE_VOLUME)
        return m_promoteJBOD ? findJBODPromoteChunkSpace(adapter, chunkSize) : findVolumeChunkSpace(adapter, chunkSize);

    // Remembered now because chunkSize is overwritten below, after which zero could no longer tell
    // the two cases apart.
    const bool explicitSize = chunkSize != 0;
    unsigned long long smallest = std::numeric_limits<unsigned long long>::max();
    for (ChunkSpec& chunk : m_spec->chunks) {
        HardDrive* drive = QorPlaybackMembers::memberOf(adapter, chunk);
        if (drive == nullptr || inSsdCachePool(adapter, *drive))
            return SpecBadMember;
        const unsigned long long hole = explicitSize ? findChunk(drive, chunk, chunkSize) : findMaxChunk(drive, chunk);
        const unsigned long long rounded = roundDown(usableSize(adapter, hole), 128);
        // The hole is compared after rounding, so a hole of 1000 sectors counts as 896 and cannot
        // take a chunk of 1000.
        if (rounded == 0 || rounded < chunkSize)
            return SpecNoHole;
        smallest = std::min(smallest, rounded);
    }
    if (m_spec->chunks.empty())
        return SpecNoHole;
    if (!explicitSize)
        chunkSize = roundDown(smallest, 2048);
    if (adapter->getFeature(feat64BitLBA) == 0) {
        const unsigned long long drives = numberDrives > 0 ? static_cast<unsigned long long>(numberDrives) : 1;
        // Dividing the limit, rather than multiplying the chunk size, avoids an overflow. A size
        // that was asked for is refused when it is too large; one chosen here is reduced instead.
        if (chunkSize > Largest32Bit / drives) {
            if (explicitSize)
                return SpecNeeds64Bit;
            // 2097151 units of 2048 sectors is the largest such total below 2^32. Four drives get
            // 524287 units each, or 1073739776 sectors.
            chunkSize = (2097151ULL / drives) * 2048;
        }
    }
    // Sizes are written only now, since any member may still have lowered the common size.
    for (ChunkSpec& chunk : m_spec->chunks)
        chunk.size = chunkSize;
    return SpecOk;
}

// Divides the total among the members in proportion to their sizes, so their chunks may differ in
// length. A total of 300000 sectors over drives of 1000000 and 2000000 gives shares of 100000 and
// 200000, stored as 99968 and 199936.
int QorSystem::findVolumeChunkSpace(Adapter* adapter, unsigned long long totalSize)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::findVolumeChunkSpace(Adapter *adapter, BLOCK_T totalSize)");
    std::vector<HardDrive*> members;
    // The drives are looked up before the reset below, because the old chunks are the only record
    // here of which drives belong to the volume.
    for (const ChunkSpec& chunk : m_spec->chunks) {
        HardDrive* drive = QorPlaybackMembers::memberOf(adapter, chunk);
        if (drive == nullptr)
            return SpecBadMember;
        members.push_back(drive);
    }
    const std::string name = m_spec->name;
    m_spec->reset(m_spec->raidLevel, static_cast<EnumStripeSize>(m_stripeSize), name.c_str());

    unsigned long long total = 0;
    for (HardDrive* drive : members)
        total += drive->getSize();
    // Stops here if the drives report no size at all, since the shares are computed by dividing by
    // this total.
    if (total == 0)
        return SpecNoHole;
    size_t appended = 0;
    for (HardDrive* drive : members) {
        const auto share = static_cast<unsigned long long>(
            static_cast<double>(totalSize) / static_cast<double>(total) * static_cast<double>(drive->getSize()));
        for (const FreeSpace& hole : drive->getFreeSpace().getExtents()) {
            if (hole.startSector == 0)
                continue;
            const unsigned long long size = roundDown(roundDown(usableSize(adapter, hole.numSectors), 128), 2048);
            if (size == 0 || size < share)
                continue;
            m_spec->addChunk(drive->getAddr().getChannelID(), drive->getAddr().getDeviceID(), hole.startSector,
                             roundDown(usableSize(adapter, share), 128), 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset);
            ++appended;
        }
    }
    return appended == members.size() ? SpecOk : SpecNoHole;
}

// Gives the single JBOD member one chunk over its largest hole, rounded down to 2048 sectors. The
// size parameter is unnamed because the hole alone decides the length. The drive and the name are
// taken from the specification before it is reset.
int QorSystem::findJBODPromoteChunkSpace(Adapter* adapter, unsigned long long)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::findJBODPromoteChunkSpace(Adapter *adapter, BLOCK_T totalSize)");
    if (m_spec == nullptr || m_spec->chunks.size() != 1)
        return SpecBadMember;
    HardDrive* drive = QorPlaybackMembers::memberOf(adapter, m_spec->chunks.front());
    if (drive == nullptr)
        return SpecBadMember;
    const std::string name = m_spec->name;
    m_spec->reset(m_spec->raidLevel, static_cast<EnumStripeSize>(m_stripeSize), name.c_str());
    const FreeSpaceVector& space = drive->getFreeSpace();
    m_spec->addChunk(drive->getAddr().getChannelID(), drive->getAddr().getDeviceID(), space.getLargestStartSector(),
                     roundDown(space.getLargestNumSectors(), 2048), 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset);
    return SpecOk;
}
