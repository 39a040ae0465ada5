// The layout part of the logical-drive state checks.
#include "fsaapi/checks/PckContainerLayers.h"

#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/partitions/CtPartitionRead.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using namespace FsaCheckStatus;

// Snapshot records: the two related drives, the drive the first belongs
// to, and the byte set once the pair is complete.
enum : uint32_t {
    CTTYPE_SNAPSHOT_OWNER = 548,
    CTTYPE_SNAPSHOT_DONE = 557,
};
// The tests that still apply to the drives a snapshot relates to.
constexpr uint64_t SNAPSHOT_FIRST_TESTS = 0x43240;
constexpr uint64_t SNAPSHOT_SECOND_TESTS = 0x40040;

// Partition record fields the layout tests read.
enum : uint32_t {
    PART_LOWER_CONTAINER = 40,
    PART_OWNER_TYPE = 48,
    PART_LINK_A = 54,
    PART_DEAD = 64,
    PART_IN_MULTILEVEL = 76,
    PART_MIRROR_STATE = 100,
    PART_MIRROR_SLAVE = 104,
};
constexpr uint32_t MIRROR_STATE_BREAKING = 3;
constexpr uint32_t MIRROR_STATE_BROKEN = 4;
constexpr uint32_t NO_TYPE = 0;

bool has(uint64_t tests, uint64_t bit) { return (tests & bit) != 0; }

bool isRedundant(uint32_t type)
{
    return CtIsMirrorType(type) || type == CT_TYPE_RAID5 || type == CT_TYPE_RAID5_VARIANT || type == CT_TYPE_RAID6;
}

FSA_STATUS snapshotRules(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, int* outFlag, uint32_t depth,
                         const cttype& record)
{
    if (has(tests, PCK_CTR_NOT_BUILT_ON_DRIVES))
        return ContainerHasNoPartitionSpace;
    const FsaByteReader reader = record.reader();
    uint32_t first = reader.u32(CTTYPE_RELATED_1);
    uint32_t second = reader.u32(CTTYPE_RELATED_2);
    if (container != reader.u32(CTTYPE_SNAPSHOT_OWNER))
        std::swap(first, second);
    if (reader.u8(CTTYPE_SNAPSHOT_DONE) != 0)
        return FSA_STS_SUCCESS;
    const FSA_STATUS status = PckContainerIsAtDepth(context, first, tests & SNAPSHOT_FIRST_TESTS, outFlag, depth + 1);
    if (status != FSA_STS_CONTAINER_NOT_FOUND && status != FSA_STS_SUCCESS)
        return status;
    const FSA_STATUS other = PckContainerIsAtDepth(context, second, tests & SNAPSHOT_SECOND_TESTS, outFlag, depth + 1);
    return other == FSA_STS_CONTAINER_NOT_FOUND ? FSA_STS_SUCCESS : other;
}

// What the walk over a drive's members found.
struct MemberWalk {
    bool lowerDrives = false;   // a member names a lower logical drive
    bool deadMember = false;
    bool readPartition = false;
    Partition lastPartition{};  // the last member partition read
    bool rememberedLower = false;
    std::unique_ptr<cttype> lowerRecord{new cttype()};
    uint32_t lowerType = NO_TYPE;
};

// Walks the members; a status other than 1 ends the check.
FSA_STATUS walkMembers(FSAAPI_CONTEXT* context, const cttype& record, uint64_t tests, MemberWalk& walk)
{
    const uint32_t count = std::min(record.memberCount(), CT_CONTAINER_MAX_MEMBERS);
    std::unique_ptr<cttype> lower(new cttype());
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t handle = record.member(i);
        if (handle == 0)
            continue;
        CT_GetPartitionInMemory(context, handle, &walk.lastPartition);
        walk.readPartition = true;
        const FsaByteReader part = walk.lastPartition.reader();
        if (part.u64(PARTITION_START_SECTOR) != 0 || part.u8(PART_OWNER_TYPE) == CT_TYPE_PASS_THROUGH) {
            if (walk.lowerDrives)
                return FSA_STS_CONTAINER_NOT_FOUND;
            if (!has(tests, PCK_CTR_HAS_DEAD_MEMBER))
                break;
            if (part.u32(PART_DEAD) != 0)
                walk.deadMember = true;
            continue;
        }
        const uint32_t lowerNumber = part.u32(PART_LOWER_CONTAINER);
        uint32_t lowerType = NO_TYPE;
        if (CT_GetContainer(context, lowerNumber, lower.get(), &lowerType)) {
            if (has(tests, PCK_CTR_NO_TASK) && AIF_GetTaskListForContainer(context, lowerNumber, nullptr) != 0)
                return TaskRunningOnContainer;
            if (walk.lowerType == NO_TYPE || isRedundant(walk.lowerType)) {
                *walk.lowerRecord = *lower;
                walk.lowerType = lowerType;
                walk.rememberedLower = true;
            }
        }
        walk.lowerDrives = true;
    }
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS PckContainerLayersAre(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, int* outFlag,
                                 uint32_t depth, const cttype& record, uint32_t type)
{
    if (type == CT_TYPE_SNAPSHOT_A || type == CT_TYPE_SNAPSHOT_B)
        return snapshotRules(context, container, tests, outFlag, depth, record);
    if (type == CT_TYPE_MORPH)
        return FSA_STS_SUCCESS;

    MemberWalk walk;
    FSA_STATUS status = walkMembers(context, record, tests, walk);
    if (status != FSA_STS_SUCCESS)
        return status;
    if (has(tests, PCK_CTR_NOT_BUILT_ON_DRIVES) && walk.lowerDrives)
        return ContainerHasNoPartitionSpace;
    if (has(tests, PCK_CTR_TOP_LEVEL) && !walk.lowerDrives)
        return ContainerIsTopLevel;
    if (has(tests, PCK_CTR_HAS_DEAD_MEMBER) && !walk.deadMember)
        return ContainerHasNoDeadMember;

    Partition partition = walk.lastPartition;
    uint32_t lowerType = type;
    if (!walk.lowerDrives) {
        if (has(tests, PCK_CTR_NOT_MULTILEVEL_MEMBER) && walk.readPartition &&
            partition.reader().u32(PART_IN_MULTILEVEL) != 0)
            return ContainerIsMultilevelMember;
    } else {
        uint32_t member = 0;
        if (walk.rememberedLower) {
            for (uint32_t i = 0; i < CT_CONTAINER_MAX_MEMBERS && member == 0; ++i)
                member = walk.lowerRecord->member(i);
        }
        if (member == 0) {
            *outFlag = 0;
            return NoPartitionOnContainer;
        }
        CT_GetPartitionInMemory(context, member, &partition);
        lowerType = walk.lowerType;
    }

    const FsaByteReader part = partition.reader();
    const uint32_t mirrorState = part.u32(PART_MIRROR_STATE);
    if (has(tests, PCK_CTR_NOT_MIRROR_SLAVE) && lowerType == CT_TYPE_MIRROR &&
        (mirrorState == MIRROR_STATE_BREAKING || mirrorState == MIRROR_STATE_BROKEN) &&
        part.u32(PART_MIRROR_SLAVE) == container)
        return ContainerIsMirrorSlave;
    if (has(tests, PCK_CTR_MIRROR) && !CtIsMirrorType(lowerType))
        return ContainerNotMirror;
    if (has(tests, PCK_CTR_REDUNDANT) && !isRedundant(lowerType))
        return ContainerNotRedundant;
    if (has(tests, PCK_CTR_NO_HIGHER_LINK) && part.u8(PART_LINK_A) != 0)
        return ContainerHasHigherLink;
    return status;
}
