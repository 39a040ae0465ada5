// Logical-drive creation on a firmware-API controller: the members are
// found in the tree, the level checked against the controller's flags, the
// cache, initialisation and priority settings turned into the firmware's
// values, every member checked before any drive is touched, each drive
// prepared for the firmware, and one creation request sent: the single
// request when the controller takes it, else the older request by
// container type followed by the task delay.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaRequestBuffers.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunkSpecTrace.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "fsaapi/logical/composite/FsaCreateRaid50.h"
#include "fsaapi/logical/composite/FsaSecondaryContainer.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/logical/creation/FsaCreateContainer.h"
#include "fsaapi/primary/FsaCreatePrimaryContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Turns one creation specification into firmware calls, with a FirmwareCreation object holding the
// state for a single attempt. Its run() calls the other steps in a fixed order, and a step that
// refuses puts its error into the shared call scope and returns false, which ends the attempt.
// Chunks and resolved hard drives are kept in two lists read with the same index, so the chunk
// list must reach its final order before the drives are looked up. RAID volumes are built from
// logical drives and branch off before the steps that handle physical members. The number of the
// new container travels back in the Ret.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";

// Option word 4 of the general information: bit 3, the single creation
// request; bit 15, SSD-cache write settings honoured.
constexpr uint32_t SingleRequestOption = 0x8;
constexpr uint32_t SsdCacheWriteOption = 0x8000;

// The initMethod value that asks for no build. It sets noBuild_, which also keeps fillSpaces()
// from preparing drives.
constexpr int32_t NoBuildMethod = 4;

// One level the family creates: the single request's array kind and the
// flag the controller must not have at 0 (none: -1).
struct CreatableLevel {
    EnumRaidLevel level;
    // Read only by the single request; the older requests take the container type that run() gets
    // from getFsaRaidLevel().
    int arrayKind;
    // With -1 run() asks the controller nothing about the level, which is why such rows can carry
    // a null refusal.
    int32_t feature;
    const char* refusal;
};

// A level without a row here is refused as invalid, even when getFsaRaidLevel() knows a type for
// it. Simple and spanned volumes share one array kind.
constexpr CreatableLevel CreatableLevels[] = {
    {RAID_0, QORIO_RAID_0, -1, nullptr},
    {RAID_1, QORIO_RAID_1, -1, nullptr},
    {RAID_1E, QORIO_RAID_1E, featRaid1E, "RAID level not supported by adapter: FeatRaid1E"},
    {RAID_5, QORIO_RAID_5, -1, nullptr},
    {RAID_5EE, QORIO_RAID_5EE, featRaid5EE, "RAID level not supported by adapter: FeatRaid5EE"},
    {RAID_10, QORIO_RAID_10, -1, nullptr},
    {RAID_50, QORIO_RAID_50, featRaid50, "RAID level not supported by adapter: FeatRaid50"},
    {RAID_SPANNED_VOLUME, QORIO_RAID_SPANNED, featSpannedVolume,
     "RAID level not supported by adapter: FeatSpannedVolume"},
    {RAID_RAID_VOLUME, QORIO_RAID_VOLUME, featRaidVolume, "RAID level not supported by adapter: FeatRaidVolume"},
    {RAID_SIMPLE_VOLUME, QORIO_RAID_SPANNED, featSimpleVolume, "RAID level not supported by adapter: FeatSimpleVolume"},
    {RAID_6, QORIO_RAID_6, featRaid6, "RAID level not supported by adapter: FeatRaid6"},
    {RAID_60, QORIO_RAID_60, featRaid60, "RAID level not supported by adapter: FeatRaid60"},
    {RAID_6_REED_SOLOMON, QORIO_RAID_6_SECOND, featRaid6RS, "RAID level not supported by adapter: FeatRaid6"},
    {RAID_60_REED_SOLOMON, QORIO_RAID_60_SECOND, featRaid60RS, "RAID level not supported by adapter: FeatRaid60"},
};

// Returns null for a level that has no row; run() reports that as a bad parameter.
const CreatableLevel* creatableLevel(int32_t level)
{
    for (const CreatableLevel& row : CreatableLevels) {
        if (row.level == level)
            return &row;
    }
    return nullptr;
}

// The single request's initialisation and priority codes.
int initialisationCode(int32_t method)
{
    // The codes do not follow the method numbers: 0 becomes 2, 1 stays 1, 2 becomes 3 and 4 stays
    // 4. Any other method, 3 included, gives 0.
    switch (method) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

// Every value other than 0 and 1, negative ones included, gives 2.
int priorityCode(int32_t priority) { return priority == 0 ? 0 : (priority == 1 ? 1 : 2); }

// Gives null both for a drive without an attachment and for one whose attachment is of another
// class; the class check is what makes the cast below valid.
const QorPhysicalDeviceAttach* attachmentOf(const HardDrive* drive)
{
    const Serializable* attachment = drive->getAttachment();
    if (attachment == nullptr || !attachment->isInstanceOf("QorPhysicalDeviceAttach"))
        return nullptr;
    return static_cast<const QorPhysicalDeviceAttach*>(attachment);
}

// Usage values of a drive the firmware can take into a new logical drive:
// 1 is used as it is, 0, 2 and 4 are prepared first.
bool usableMember(uint32_t usage) { return usage == 0 || usage == 1 || usage == 2 || usage == 4; }
// Must stay a subset of usableMember(): a usage listed only here would be refused by
// checkMembers() before fillSpaces() could prepare the drive.
bool needsPreparation(uint32_t usage) { return usage == 0 || usage == 2 || usage == 4; }

// A chunk start or size in bytes; false when it does not fit 64 bits.
bool inBytes(uint64_t value, int32_t blockSize, uint64_t& bytes)
{
    // Only 512 and 4096 scale the value. With any other block size the factor is 1, so the value
    // is taken as bytes already.
    const uint64_t factor = blockSize == 512 ? 512 : (blockSize == 4096 ? 4096 : 1);
    // Dividing the limit avoids a product that wraps round. With 4096-byte blocks the largest
    // value accepted is 2^52 - 1; 2^52 would need 2^64 bytes and is refused, leaving bytes unset.
    if (value > std::numeric_limits<uint64_t>::max() / factor)
        return false;
    bytes = value * factor;
    return true;
}

// Tells the user of each member of a refused RAID volume that could not be
// given back as it was: which logical device, at which number, and that the
// host no longer sees its disk.
void tellMembersLeft(const std::vector<FSA_SECONDARY_MEMBER_LEFT>& left)
{
    for (const FSA_SECONDARY_MEMBER_LEFT& member : left) {
        // A differing number means the member did not get its old number back; an equal one means
        // that only its visibility to the host was lost.
        if (member.now != member.number)
            std::printf("Logical device %u could not be given back: it stays at number %u, hidden from the host.\n",
                        member.number, member.now);
        else
            std::printf("Logical device %u is back at its own number but hidden from the host.\n", member.number);
    }
}

// The request's four cache words and the SSD-cache write policy.
struct CacheSettings {
    // By index: read cache, write cache, SSD read cache, SSD write cache. Zeros are what the
    // firmware gets for each setting that cacheSettings() leaves alone.
    uint32_t words[4] = {0, 0, 0, 0};
    int policy = 0;
};

class FirmwareCreation {
public:
    // Adapter, specification and call scope are kept as references, so all three must outlive the
    // object. The chunk list is bound without its const, so a reordering is visible in the
    // caller's specification.
    FirmwareCreation(QorAdapter& adapter, const LogicalDriveSpec& spec, bool verifyWithOs, FsaCallScope& call)
        : adapter_(adapter), spec_(spec), chunks_(const_cast<std::vector<ChunkSpec>&>(spec.chunks)),
          verifyWithOs_(verifyWithOs), call_(call)
    {
    }

    void run();

private:
    bool resolveMembers();
    bool checkCounts();
    bool cacheSettings(CacheSettings& cache);
    void createRaidVolume(FSA_HANDLE handle, uint32_t type, uint32_t stripe);
    bool checkMembers();
    // Needs checkMembers() to have passed, since it uses each drive's attachment without testing
    // it again.
    bool fillSpaces(FSA_HANDLE handle, FSA_STORAGE_DEVICE_SPACE* spaces);
    // Sets callName to the firmware call it chose, so that run() can name that call in its trace
    // or error.
    FSA_STATUS sendCreation(FSA_HANDLE handle, const CreatableLevel& row, uint32_t type, uint32_t stripe,
                            CacheSettings& cache, FSA_STORAGE_DEVICE_SPACE* spaces, const char*& callName);

    QorAdapter& adapter_;
    const LogicalDriveSpec& spec_;
    // The caller's list: a RAID 10 request is reordered in place.
    std::vector<ChunkSpec>& chunks_;
    bool verifyWithOs_;
    FsaCallScope& call_;

    // Changes together with noBuild_: run() sets both from the specification, and again when a
    // JBOD drive is found.
    int32_t initMethod_ = 0;
    bool noBuild_ = false;
    bool singleRequest_ = false;
    // Groups count from 0, so the number of groups is this value plus one.
    uint64_t highestGroup_ = 0;
    // Matches chunks_ index for index only when every member is a hard drive. run() compares the
    // two sizes before anything relies on that.
    std::vector<HardDrive*> drives_;
    std::vector<LogicalDrive*> logicalDrives_;
    bool anyJbod_ = false;
    // Filled in by the creation call. Its number is returned to the caller, and the delay
    // operation uses it to name the new container.
    tag_FSA_CONTAINER container_{};
};

bool FirmwareCreation::resolveMembers()
{
    const uint64_t controller = adapter_.getAddr().getAdapterID();
    for (size_t i = 0; i < chunks_.size(); ++i) {
        const ChunkSpec& chunk = chunks_[i];
        highestGroup_ = std::max(highestGroup_, chunk.group);
        // The chunk's own logical, channel and device IDs pick the member; the other address parts
        // stay unset.
        const Addr at(controller, Addr::Unset, chunk.logicalID, chunk.channelID, chunk.deviceID, Addr::UnsetChunk,
                      Addr::Unset, Addr::Unset);
        RaidObject* member = adapter_.getChild(at, true);
        if (member == nullptr)
            return call_.badParameter(__LINE__, "member not found", static_cast<int>(i));
        if (member->isInstanceOf("HardDrive")) {
            auto* drive = static_cast<HardDrive*>(member);
            drives_.push_back(drive);
            anyJbod_ = anyJbod_ || drive->jbod;
        } else if (member->isInstanceOf("LogicalDrive")) {
            // Logical drives go to a list of their own, so a mixed request leaves drives_ shorter
            // than chunks_. For levels other than a RAID volume run() refuses such a request.
            logicalDrives_.push_back(static_cast<LogicalDrive*>(member));
        } else {
            return call_.badParameter(__LINE__, "illegal member object type (not a HardDrive or LogicalDrive)", 0);
        }
    }
    return true;
}

bool FirmwareCreation::checkCounts()
{
    // A RAID volume is counted by its logical drives and needs two or more; the other levels are
    // counted by their hard drives.
    if (spec_.raidLevel == RAID_RAID_VOLUME) {
        if (logicalDrives_.size() < 2)
            return call_.badParameter(__LINE__, "too few RAID Volume members", static_cast<int>(logicalDrives_.size()));
        return true;
    }
    if (drives_.empty())
        return call_.badParameter(__LINE__, "no valid members specified", 0);
    if (spec_.raidLevel == RAID_SIMPLE_VOLUME && drives_.size() != 1) {
        const int count = static_cast<int>(drives_.size());
        // The result is filled by hand here, with -2 as return code and the count found as signed
        // value, because the message has its own wording.
        Ret& ret = call_.result();
        ret.ReturnCode = -2;
        ret.SignedReturnValue = count;
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: Simple Volume member Count should be 1, specified %d, paramValue=%d ***",
                       count, count);
        return false;
    }
    return true;
}

bool FirmwareCreation::cacheSettings(CacheSettings& cache)
{
    // For an SSD cache drive the caller's cache settings are not looked at: the words and the
    // policy go out as zeros.
    if (spec_.ssdCacheDrive)
        return true;
    cache.words[0] = spec_.readCache == 2 ? 1 : 0;
    // The two write settings swap places on the way: 2 is sent as 2, 3 as 1, and everything else
    // as 0.
    cache.words[1] = spec_.writeCache == 2 ? 2 : (spec_.writeCache == 3 ? 1 : 0);
    cache.words[2] = spec_.ssdReadCache == 2 ? 1 : 0;
    // Without this option the SSD write word and the policy stay 0, and an out-of-range policy is
    // not refused because it is never sent.
    if ((adapter_.getGeneralInfo().fsaSupportedOptions4 & SsdCacheWriteOption) == 0)
        return true;
    cache.words[3] = spec_.ssdWriteCache == 2 ? 1 : 0;
    // Policies 0 to 4 pass through unchanged; anything else ends the creation before a write
    // handle is opened.
    if (spec_.ssdWritePolicy < 0 || spec_.ssdWritePolicy > 4)
        return call_.notSupported(__LINE__, "not supported write back cache setting", spec_.ssdWritePolicy);
    cache.policy = spec_.ssdWritePolicy;
    return true;
}

void FirmwareCreation::createRaidVolume(FSA_HANDLE handle, uint32_t type, uint32_t stripe)
{
    std::vector<QorBasicLogicalDrive*> members;
    // A member of another class still takes its place in the list, as a null entry, so positions
    // keep matching logicalDrives_.
    for (LogicalDrive* drive : logicalDrives_)
        members.push_back(drive->isInstanceOf("QorBasicLogicalDrive") ? static_cast<QorBasicLogicalDrive*>(drive)
                                                                      : nullptr);
    FsaContainerArrayGrabber containers(members);
    FSA_CREATE_SECONDARY_OPTIONS options{stripe, noBuild_ ? 1 : 0, verifyWithOs_ ? 1 : 0};
    std::vector<FSA_SECONDARY_MEMBER_LEFT> left;
    const FSA_STATUS status = FsaCreateSecondaryContainer(handle, &container_, type, spec_.name,
                                                          static_cast<uint32_t>(containers.count()),
                                                          containers.get(), options, &left);
    if (call_.check(__LINE__, "FsaCreateSecondaryContainer()", status))
        QorTracePrintf("FsaCreateSecondaryContainer() - SUCCESS");
    // Runs after success and failure alike; an empty list prints nothing.
    tellMembersLeft(left);
}

// Every member checked, group after group, before any drive is touched.
bool FirmwareCreation::checkMembers()
{
    // Walks the group numbers rather than the chunks so that a gap shows up: groups 0 and 2 fail
    // at group 1. A huge group number costs little, because the walk stops at the first number
    // that no chunk carries.
    for (uint64_t group = 0; group <= highestGroup_; ++group) {
        bool carried = false;
        for (size_t j = 0; j < chunks_.size(); ++j) {
            if (chunks_[j].group != group)
                continue;
            carried = true;
            // Indexing drives_ by chunk is valid because run() has already compared the sizes of
            // the two lists.
            const QorPhysicalDeviceAttach* attachment = attachmentOf(drives_[j]);
            if (attachment == nullptr)
                return call_.badParameter(__LINE__,
                                          "HardDrive had no QOR attachment (the drive was probably not physically "
                                          "found in the system)",
                                          static_cast<int>(j));
            if (!usableMember(attachment->getDevInfo().deviceUsage))
                return call_.badParameter(__LINE__, "invalid member state", static_cast<int>(j));
        }
        if (!carried)
            return call_.badParameter(__LINE__, "discontiguous RAID group numbers", 0);
    }
    // A JBOD drive is accepted only for a simple volume, which checkCounts() has already limited
    // to one drive.
    if (anyJbod_ && spec_.raidLevel != RAID_SIMPLE_VOLUME)
        return call_.badParameter(__LINE__, "JBOD configured drive specified as logical drive member", 0);
    return true;
}

// The space records in group-major order; drives that need it are
// prepared for the firmware on the way.
bool FirmwareCreation::fillSpaces(FSA_HANDLE handle, FSA_STORAGE_DEVICE_SPACE* spaces)
{
    // The record index advances apart from the chunk index. Chunks with groups 0, 1, 0, 1 fill the
    // records in the order 0, 2, 1, 3, which places the members of one group side by side.
    size_t next = 0;
    for (uint64_t group = 0; group <= highestGroup_; ++group) {
        bool carried = false;
        for (size_t j = 0; j < chunks_.size(); ++j) {
            if (chunks_[j].group != group)
                continue;
            // With no buffer every chunk is skipped, carried stays false, and the method ends in
            // the refusal after the loop without writing a record.
            if (spaces == nullptr) {
                QorTracePrintf("createLogicalDrive():logical member object is NULL");
                continue;
            }
            carried = true;
            // Cannot be null here, as checkMembers() has refused every drive without an
            // attachment.
            const QorPhysicalDeviceAttach* attachment = attachmentOf(drives_[j]);
            FSA_STORAGE_DEVICE_SPACE& space = spaces[next++];
            space.device = attachment->getDevInfo().device;
            if (!inBytes(chunks_[j].start, spec_.blockSize, space.start) ||
                !inBytes(chunks_[j].size, spec_.blockSize, space.length))
                return call_.badParameter(__LINE__, "chunk start or size out of range", static_cast<int>(j));
            QorTracePrintf("offsetInBytes: %llu sizeInBytes: %llu", static_cast<unsigned long long>(space.start),
                           static_cast<unsigned long long>(space.length));
            // A no-build creation leaves the drive as it is, whatever its usage; this is how a
            // JBOD drive keeps its contents.
            if (needsPreparation(attachment->getDevInfo().deviceUsage) && !noBuild_) {
                // The call is given the address of a local copy, so the attachment's own record
                // cannot be changed through it.
                FSA_STORAGE_DEVICE device = attachment->getDevInfo().device;
                if (!call_.check(__LINE__, "FsaInitStorageDeviceForFsa()",
                                 FsaInitStorageDeviceForFsa(handle, 1, &device, 1)))
                    return false;
            }
        }
        if (!carried)
            return call_.badParameter(__LINE__, "discontiguous RAID group numbers", 0);
    }
    return true;
}

FSA_STATUS FirmwareCreation::sendCreation(FSA_HANDLE handle, const CreatableLevel& row, uint32_t type,
                                          uint32_t stripe, CacheSettings& cache, FSA_STORAGE_DEVICE_SPACE* spaces,
                                          const char*& callName)
{
    const uint32_t driveCount = static_cast<uint32_t>(drives_.size());
    // Group numbers 0 and 1 make two groups. checkMembers() has shown that there are no gaps, so
    // this counts groups that really have members.
    const uint32_t groups = static_cast<uint32_t>(highestGroup_ + 1);
    const uint32_t blockSize = static_cast<uint32_t>(spec_.blockSize);
    const int noBuild = noBuild_ ? 1 : 0;
    const int verify = verifyWithOs_ ? 1 : 0;
    // One request serves all levels here: the array kind tells them apart, and initialisation and
    // priority travel in the options, so no separate delay call follows.
    if (singleRequest_) {
        callName = "FsaCreateLogicalDrive()";
        FSA_CREATE_LD_OPTIONS options{spaces,
                                      stripe,
                                      cache.words,
                                      initialisationCode(initMethod_),
                                      priorityCode(spec_.taskPriority),
                                      cache.policy,
                                      spec_.ssdCacheDrive ? 1 : 0,
                                      blockSize,
                                      verify};
        return FsaCreateLogicalDrive(handle, &container_, row.arrayKind,
                                     reinterpret_cast<const unsigned char*>(spec_.name), groups, driveCount, options);
    }
    // The older RAID 50 and RAID 60 requests want the drives per group: six drives in two groups
    // give 3.
    if (spec_.raidLevel == RAID_50) {
        callName = "FsaCreateRAID50()";
        FSA_CREATE_RAID50_OPTIONS options{spaces, stripe, cache.words, blockSize, noBuild, verify};
        return FsaCreateRAID50(handle, &container_, type, spec_.name, driveCount / groups, driveCount, options);
    }
    if (spec_.raidLevel == RAID_60 || spec_.raidLevel == RAID_60_REED_SOLOMON) {
        callName = "FsaCreateRAID60()";
        return FsaCreateRAID60(handle, &container_, type, spec_.name, driveCount / groups, driveCount, spaces, stripe,
                               cache.words, blockSize, noBuild, verify);
    }
    // The remaining levels, RAID 10 among them, share this request. The level is known to it only
    // through type, and no group count is passed.
    callName = "FsaCreatePrimaryContainer()";
    FSA_CREATE_PRIMARY_OPTIONS options{stripe, cache.words, blockSize, noBuild, verify};
    return FsaCreatePrimaryContainer(handle, &container_, type, spec_.name, driveCount, spaces, options);
}

void FirmwareCreation::run()
{
    initMethod_ = spec_.initMethod;
    noBuild_ = initMethod_ == NoBuildMethod;
    QorTracePrintf("initMethod:%d   bNoBuild:%d\n", initMethod_, noBuild_ ? 1 : 0);
    singleRequest_ = (adapter_.getGeneralInfo().fsaSupportedOptions4 & SingleRequestOption) != 0;

    printChunkSpec(chunks_);
    // Sorting has to come before resolveMembers(), which builds drives_ in chunk order. Reordering
    // the chunks afterwards would pair start and size values with the wrong drives.
    if (spec_.raidLevel == RAID_10) {
        adapter_.sortChunkSpecForTandril(chunks_);
        QorTracePrintf("Eligible for tandril, Attempting chunk List reordering:");
        printChunkSpec(chunks_);
    }
    if (!resolveMembers() || !checkCounts())
        return;
    const uint32_t type = getFsaRaidLevel(spec_.raidLevel, static_cast<EnumInitMethod>(initMethod_));
    // A type of 0 means that the level and initialisation method have no firmware value; it is
    // reported in the same way as a level missing from the table.
    const CreatableLevel* row = type != 0 ? creatableLevel(spec_.raidLevel) : nullptr;
    if (row == nullptr) {
        call_.badParameter(__LINE__, "invalid RAID level", spec_.raidLevel);
        return;
    }
    // Only a feature value of 0 refuses the level; any other value lets it through.
    if (row->feature >= 0 && adapter_.getFeature(static_cast<FeatureEnum>(row->feature)) == 0) {
        call_.notSupported(__LINE__, row->refusal);
        return;
    }
    CacheSettings cache;
    if (!cacheSettings(cache))
        return;
    const uint32_t stripe = getFsaStripeSize(spec_.stripeSize);

    // Opened only after the checks that need no firmware handle, so a request refused up to here
    // never asks for write access.
    FSA_HANDLE handle = call_.openWriteHandle(__LINE__);
    if (handle == nullptr)
        return;
    // Has to branch before the size comparison below, which would refuse a RAID volume because its
    // members are logical drives.
    if (spec_.raidLevel == RAID_RAID_VOLUME) {
        createRaidVolume(handle, type, stripe);
        return;
    }
    // From here on drives_[j] is the drive of chunks_[j]; checkMembers() and fillSpaces() depend
    // on it.
    if (chunks_.size() != drives_.size()) {
        call_.badParameter(__LINE__, "not all members were physical drives", 0);
        return;
    }
    if (!checkMembers())
        return;
    // A JBOD drive (then the only member of a simple volume) keeps the
    // data it holds: the volume is made without a build, and the drive is
    // not prepared either, which would write over its first sectors.
    if (anyJbod_) {
        // Set before the spaces are filled and the request is sent, since both read it:
        // preparation is skipped, the single request gets initialisation code 4, and the older
        // requests get their no-build flag.
        initMethod_ = NoBuildMethod;
        noBuild_ = true;
    }
    // One record per chunk. The object must stay in scope until sendCreation() returns, because
    // the request options point into its buffer.
    FsaStorageDeviceSpaceGrabber spaces(static_cast<unsigned long>(chunks_.size()));
    if (!fillSpaces(handle, spaces.get()))
        return;

    const char* callName = nullptr;
    const FSA_STATUS status = sendCreation(handle, *row, type, stripe, cache, spaces.get(), callName);
    const bool created = status == FSA_STS_SUCCESS;
    if (created)
        QorTracePrintf("%s - SUCCESS", callName);
    else
        call_.check(__LINE__, callName, status);
    Ret& ret = call_.result();
    // Both values are written after a failed creation too, so a caller has to look at the return
    // code before using the container number.
    ret.SignedReturnValue = 0;
    ret.UnsignedReturnValue = container_.containerNumber;
    // The single request has already carried the priority, and a failed creation has no container
    // to set a delay on.
    if (!created || singleRequest_)
        return;
    // Zeroed first, because the delay value fills only the first four bytes of the argument.
    FSA_CONTAINER_OP_ARGS delay{};
    const uint32_t value = getFsaDelay(spec_.taskPriority);
    std::memcpy(delay.bytes, &value, sizeof value);
    const FSA_STATUS delayed = FsaContainer(handle, &container_, FSA_CO_SET_DELAY, &delay);
    // A failed delay is only logged. The logical drive exists by then, so the creation is still
    // reported as successful.
    if (delayed != FSA_STS_SUCCESS)
        QorErrorPrintf(SourceFile, __LINE__, "FsaContainer(FSA_CO_SET_DELAY) - FAILED (fsaStatus=%d)", delayed);
}

} // namespace

// Runs one creation inside the guarded body, which supplies the call scope. The steps write their
// outcome into ret through that scope, so nothing is handed back from run() itself.
Ret QorAdapter::createLogicalDriveOnFirmware(const LogicalDriveSpec& spec, bool bVerifyWithOS)
{
    Ret ret(0);
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
        // Built anew for each call, as the member lists, the group maximum and the container start
        // empty and are never reset.
        FirmwareCreation creation(*this, spec, bVerifyWithOS, call);
        creation.run();
    });
    return ret;
}
