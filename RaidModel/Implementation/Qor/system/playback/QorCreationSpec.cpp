// The creation specification of a saved logical drive that configuration
// playback recreates on a firmware-API controller: its settings, members,
// chunk size and the place of each member's chunk, or for a RAID volume
// the live second-level drives it is built of; then the controller's
// creation.
#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "common/text/CharacterCut.h"

#include <algorithm>
#include <set>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorCreationSpec";
// Working sizes from 1 to this many sectors are too small to create.
constexpr unsigned long long SmallestSize = 40960;
// Clears the low seven bits, which keeps a scaled chunk size a multiple of 128 sectors.
constexpr unsigned long long ScaledSizeMask = 0x7FFFFFFFFFFF80ULL;
// This counts sectors, not bytes: 2^32 is one more than the largest 32-bit number.
constexpr uint64_t FourGiBSectors = 0x100000000ULL;

// A building step refused the saved drive: the controller is not called.
Ret refusedSpecification(int code, int line)
{
    return QorOperationChecks::badParameter(SourceFile, line, "the logical drive specification could not be built",
                                            code);
}

} // namespace

// Recreates one saved drive. The specification lives in m_spec only while this call runs: the
// building steps below and the free-space search all write into it, and it is released before the
// result is returned, on a refusal too. The saved drive is checked first because everything after
// that reads it.
Ret QorSystem::createLogical(Adapter* adapter, LogicalDrive* saved)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::createLogical(Adapter *curAdapter, LogicalDrive *pLogical)");
    Ret result(0);
    if (saved == nullptr)
        return refusedSpecification(SpecBadMember, __LINE__);
    m_spec = std::make_unique<LogicalDriveSpec>();
    // The adapter keeps the first bytes of the name: cut here, the cut
    // falls between characters.
    const char* name = saved->getName() == nullptr ? "" : saved->getName();
    m_ldName.assign(name, Common::characterBoundaryCut(name, QorBasicLogicalDrive::FirmwareLabelLength));
    m_hasLdName = !m_ldName.empty();
    // Kept outside the specification because the simple-volume searches reset that and need the
    // stripe size to set it up again.
    m_stripeSize = static_cast<int>(saved->getStripeSize());
    result = createUserSizeLogical(adapter, saved);
    m_spec.reset();
    return result;
}

// Takes one of two routes to the controller's creation call. A RAID volume is assembled from live
// logical drives and needs no search for free space; any other level names its physical members
// first and then has their chunks sized and placed. A refusal on either route returns before the
// controller is asked to create anything.
Ret QorSystem::createUserSizeLogical(Adapter* adapter, LogicalDrive* saved)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::createUserSizeLogical(Adapter *curAdapter,LogicalDrive *pLogical)");
    if (adapter == nullptr)
        return refusedSpecification(SpecNoController, __LINE__);
    if (saved->getRaidLevel() == RAID_RAID_VOLUME) {
        m_spec->raidLevel = saved->getRaidLevel();
        m_spec->readCache = saved->getReadCacheSetting();
        m_spec->writeCache = saved->getWriteCacheSetting();
        m_spec->ssdReadCache = saved->TembraPreferredSetting;
        m_spec->ssdWriteCache = saved->TembraWriteCachePreferredSetting;
        m_spec->ssdWritePolicy = saved->TembraWriteCachePolicySetting;
        m_spec->blockSize = static_cast<int32_t>(saved->blockSize);
        const int code = buildRaidVolumeSpec(adapter, m_library);
        if (code != SpecOk)
            return refusedSpecification(code, __LINE__);
    } else {
        // A flat list of channel and device pairs: members at channel 0 device 3 and channel 1
        // device 4 give 0, 3, 1, 4.
        std::vector<unsigned long> members;
        for (HardDrive* drive : QorPlaybackMembers::dataMembersOf(*saved)) {
            members.push_back(static_cast<unsigned long>(drive->getAddr().getChannelID()));
            members.push_back(static_cast<unsigned long>(drive->getAddr().getDeviceID()));
        }
        if (!buildChunkSpec(saved, members, 0, m_driveCount))
            return Ret(-9);
        const int code = buildLogicalDriveSpec(adapter, saved, m_driveCount);
        if (code != SpecOk)
            return refusedSpecification(code, __LINE__);
        // Set after the build, so that the reset in a simple-volume search cannot touch it.
        m_spec->ssdCacheDrive = saved->isTembra;
    }
    return adapter->createLogicalDrive(*m_spec, true);
}

// Copies the saved settings, checks the live members, settles the chunk size and lets
// findChunkSpace place the chunks. The chunks must already be in the specification, since the
// member checks walk them. The first check that fails decides the code returned. A chunk size of 0
// at the end means that the search is to take the largest size the members share.
int QorSystem::buildLogicalDriveSpec(Adapter* adapter, LogicalDrive* saved, unsigned int& driveCount)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::buildLogicalDriveSpec(Adapter *curAdapter,LogicalDrive *pLogical, UINT &drivecount)");
    LogicalDriveSpec& spec = *m_spec;
    spec.taskPriority = saved->getTaskPriority();
    spec.raidLevel = saved->getRaidLevel();
    spec.stripeSize = saved->getStripeSize();
    spec.readCache = saved->getReadCacheSetting();
    spec.writeCache = saved->getWriteCacheSetting();
    spec.ssdWriteCache = saved->TembraWriteCachePreferredSetting;
    spec.ssdWritePolicy = saved->TembraWriteCachePolicySetting;
    spec.ssdReadCache = saved->TembraPreferredSetting;
    spec.initMethod = saved->getInitMethod();
    spec.blockSize = static_cast<int32_t>(saved->blockSize);
    spec.setName(m_hasLdName ? m_ldName.c_str() : buildLogicalDriveName(adapter).c_str());

    bool holdsJbod = false;
    const int32_t chunkLimit = adapter->getLimit(LIMIT_MAX_ARRAYS_PER_DRIVE);
    const bool mixedAllowed = adapter->getFeature(featMixedArrays) != 0;
    HardDrive* first = nullptr;
    for (const ChunkSpec& chunk : spec.chunks) {
        HardDrive* drive = QorPlaybackMembers::memberOf(adapter, chunk);
        if (drive == nullptr || drive->TembraAssigned)
            return SpecBadMember;
        RaidObjectList chunks;
        drive->getChildren(chunks, "Chunk", false, true);
        // Both sides are widened to signed 64 bits, so adding one cannot overflow even the largest
        // limit. With a limit of 4, five chunks on a drive still pass and six are refused.
        if (static_cast<long long>(chunks.size()) > static_cast<long long>(chunkLimit) + 1)
            return SpecTooManyChunks;
        // Comparing with the first member is enough: if all of them match it, they match each
        // other.
        if (first == nullptr)
            first = drive;
        else if (drive->getInterfaceType() != first->getInterfaceType() && !mixedAllowed)
            return SpecMixedInterfaces;
        holdsJbod = holdsJbod || drive->jbod;
    }
    if (m_userSize > 0 && m_userSize < SmallestSize)
        return SpecTooSmall;
    if (driveCount < getMinimumDriveCount(m_raidLevel))
        return SpecNotAllowed;
    // A simple volume on a JBOD drive takes the drive's space rather than a saved size. Clearing
    // the size here also lets it pass the size test for JBOD members further down.
    if (m_raidLevel == RAID_SIMPLE_VOLUME && holdsJbod)
        m_userSize = 0;
    // A RAID 50 or 60 on the legs its file gives; on two where it gives
    // none (the enclosures may still give others).
    const unsigned legs = QorPlaybackMembers::savedLegs(*saved);
    m_legsSaved = legs != 0;
    if (m_raidLevel == RAID_50 || m_raidLevel == RAID_60 || m_raidLevel == RAID_60_REED_SOLOMON)
        m_numSpans = m_legsSaved ? static_cast<int>(legs) : 2;
    const int code = chunkSizeForLevel(saved->getRaidLevel());
    if (code != SpecOk)
        return code;

    // This is a field, so a value from an earlier drive would otherwise survive and send
    // findChunkSpace to the promotion search.
    m_promoteJBOD = false;
    if (holdsJbod) {
        // A JBOD member is accepted only as the single drive of a simple volume with no fixed
        // size; any other combination is refused.
        if (m_raidLevel != RAID_SIMPLE_VOLUME || driveCount != 1 || m_userSize != 0)
            return SpecBadMember;
        m_promoteJBOD = true;
        m_chunkSize = 0;
    } else if (m_userSize == 0) {
        m_chunkSize = 0;
    } else {
        m_chunkSize = alignToStripe(m_chunkSize);
        // The adapter's RAID-6 geometry takes each member (of a leg) in
        // whole units of its cycle: a chunk between two of them would make
        // a drive smaller than the one saved, so it is raised to the next.
        if (m_raidLevel >= RAID_6 && m_raidLevel <= RAID_60_REED_SOLOMON) {
            const bool legged = m_raidLevel == RAID_60 || m_raidLevel == RAID_60_REED_SOLOMON;
            // The unit is asked for the level inside one leg, so RAID 60 counts as RAID 6, and the
            // Reed-Solomon form likewise.
            const EnumRaidLevel single = m_raidLevel == RAID_6 || m_raidLevel == RAID_60 ? RAID_6 : RAID_6_REED_SOLOMON;
            // Twelve drives on two legs give six per leg. The test on m_numSpans keeps the
            // division away from zero.
            const unsigned perLeg = legged && m_numSpans > 0 ? m_driveCount / static_cast<unsigned>(m_numSpans)
                                                             : m_driveCount;
            const unsigned long long unit = raid6MemberUnit(perLeg, single);
            // Rounds up: with a unit of 1024, a chunk of 5000 becomes 5120, while one of 5120
            // stays as it is.
            m_chunkSize = (m_chunkSize + unit - 1) / unit * unit;
        }
    }
    if (m_spanned)
        configEnclRedundancy(adapter);

    // With m_force at 1 or 2 a fixed chunk size is scaled by the ratio of the smallest live member
    // to the smallest saved one. A chunk of 500000 blocks saved on 1000000-block members becomes
    // 1000000 on 2000000-block members, and then 999936 as a multiple of 128.
    if (m_chunkSize != 0 && (m_force == 1 || m_force == 2)) {
        uint64_t savedSmallest = 0;
        for (HardDrive* drive : QorPlaybackMembers::dataMembersOf(*saved))
            savedSmallest = savedSmallest == 0 ? drive->maxUsableBlocks : std::min(savedSmallest, drive->maxUsableBlocks);
        uint64_t liveSmallest = 0;
        bool firstLive = true;
        for (const ChunkSpec& chunk : spec.chunks) {
            HardDrive* drive = QorPlaybackMembers::memberOf(adapter, chunk);
            if (drive == nullptr ||
                (adapter->getFeature(featTembraSupport) != 0 && drive->TembraAssigned))
                return SpecBadMember;
            liveSmallest = firstLive ? drive->maxUsableBlocks : std::min(liveSmallest, drive->maxUsableBlocks);
            firstLive = false;
        }
        // Without a saved member size there is no ratio to scale by, and the division below would
        // be by zero, so the search takes the largest size instead.
        if (savedSmallest == 0) {
            m_chunkSize = 0;
        } else {
            const long double scaled = static_cast<long double>(liveSmallest) *
                                       (static_cast<long double>(m_chunkSize) * 100.0L / static_cast<long double>(savedSmallest)) /
                                       100.0L;
            // A chunk larger than the smallest live member (a saved size or
            // saved members no drive could have) has no hole to go in.
            if (scaled > static_cast<long double>(liveSmallest))
                return SpecNoHole;
            const auto whole = static_cast<unsigned long long>(scaled);
            m_chunkSize = (whole - whole % 128) & ScaledSizeMask;
        }
    }
    // Comes last because it needs the final size. For levels other than a simple volume the size
    // it settles on is written back into m_chunkSize through the reference.
    return findChunkSpace(adapter, m_chunkSize, m_raidLevel, static_cast<int>(driveCount));
}

// Finds the live drives of a RAID volume by name, since each chunk here refers to a logical drive
// by its current number and not to a physical member. Their data space is summed along the way for
// the 64-bit addressing check.
int QorSystem::buildRaidVolumeSpec(Adapter* adapter, Nexlor*)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::buildRaidVolumeSpec(Adapter *adapter,Nexlor *nexlor)");
    if (adapter == nullptr)
        return SpecNoController;
    if (m_logicalNumVector.size() < 2)
        return SpecNotAllowed;
    std::vector<LogicalDrive*> live;
    for (unsigned long i = 0; adapter->getLogicalDrive(i) != nullptr; ++i)
        live.push_back(adapter->getLogicalDrive(i));
    unsigned long long total = 0;
    for (LogicalDrive* wanted : m_logicalNumVector) {
        if (wanted == nullptr)
            return SpecBadMember;
        // A null name counts as an empty one on both sides, so an unnamed saved drive matches an
        // unnamed live one.
        const std::string wantedName = wanted->getName() == nullptr ? "" : wanted->getName();
        for (auto it = live.begin(); it != live.end(); ++it) {
            if (*it == nullptr)
                return SpecBadMember;
            const char* name = (*it)->getName();
            if (wantedName != (name == nullptr ? "" : name))
                continue;
            total += (*it)->getDataSpace64();
            ChunkSpec chunk;
            chunk.setLogicalID(static_cast<unsigned long>((*it)->getAddr().getLogicalDriveID()));
            m_spec->chunks.push_back(chunk);
            // A matched drive leaves the list, so two saved drives of the same name are given two
            // different live ones. The erase invalidates the iterator, which is why the loop must
            // end right after it.
            live.erase(it);
            break;
        }
    }
    // Two drives of 2^31 sectors each already reach the limit and are refused on a controller
    // without 64-bit addressing.
    if (adapter->getFeature(feat64BitLBA) == 0 && total >= FourGiBSectors)
        return SpecNeeds64Bit;
    m_spec->setName(m_hasLdName ? m_ldName.c_str() : buildLogicalDriveName(adapter).c_str());
    return SpecOk;
}

// Chooses a name for a drive that was saved without one. The result stays empty as long as no
// drive on the controller is unnamed, which is also the case for a null adapter. Otherwise a name
// is made from the lowest unused drive number: with drives 0 and 1, one of them unnamed, it is
// "Device 2", or "Device 2-2" if the first is taken.
std::string QorSystem::buildLogicalDriveName(Adapter* adapter)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::buildLogicalDriveName(Adapter *curAdapter)");
    std::set<std::string> names;
    std::set<uint64_t> numbers;
    if (adapter != nullptr) {
        FilterCollection drives(adapter);
        drives.apply("LogicalDrive", false);
        for (int i = 0; i < drives.size(); ++i) {
            auto* drive = dynamic_cast<LogicalDrive*>(drives.elementAt(i));
            if (drive == nullptr)
                continue;
            names.insert(drive->getName() == nullptr ? "" : drive->getName());
            numbers.insert(drive->getAddr().getLogicalDriveID());
        }
    }
    if (names.count("") == 0)
        return "";
    uint64_t lowestFree = 0;
    while (numbers.count(lowestFree) != 0)
        ++lowestFree;
    // "Device <n>", then "Device <n>-2", "Device <n>-3" ...: at most one
    // candidate more than there are names, each within the name size.
    const std::string base = "Device " + std::to_string(lowestFree);
    std::string candidate = base;
    for (unsigned long k = 2; names.count(candidate) != 0; ++k)
        candidate = base + "-" + std::to_string(k);
    return candidate;
}
