// The logical drives related to one drive, and ending the background tasks
// that run on them before the drive is deleted.
#include "fsaapi/logical/changes/CtEndApiTasks.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/aif/TaskCallbackCalls.h"
#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"
#include "platform/Kernel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

// Ends certain background tasks on a logical drive and its related drives before a deletion. The
// drive's information record is read first and supplies the numbers of the related drives. Each
// number is widened to its member drives, and the resulting list is worked through one drive at a
// time. A task is asked to stop, waited for and followed by a pause before the next one. Failing
// to read the record is raised, but a task that refuses to stop does not fail the call.
constexpr uint32_t NO_CONTAINER = 0xFFFFFFFFu;
constexpr uint32_t TASK_STOP = 2;
constexpr unsigned TASK_SETTLE_MS = 1000;

// The task kinds a deletion must not leave running on a drive.
bool endsWithDrive(uint32_t taskType) { return taskType == 15 || taskType == 16 || taskType == 18; }

// Appends the tree of `container` to `list`.
void appendTree(FSAAPI_CONTEXT* context, uint32_t container, std::vector<uint32_t>& list)
{
    // GetContainerTree is given no length, so the array must have the full CT_CONTAINER_TREE_MAX
    // entries.
    uint32_t tree[CT_CONTAINER_TREE_MAX];
    const uint32_t count = GetContainerTree(context, container, tree);
    list.insert(list.end(), tree, tree + count);
}

void endTasksOf(FSAAPI_CONTEXT* context, uint32_t container)
{
    AifJobDesc jobs[AIF_MAX_JOBS];
    const uint32_t count = AIF_GetTaskListForContainer(context, container, jobs);
    // The second bound keeps the loop inside `jobs` should the reported count exceed the array.
    for (uint32_t i = 0; i < count && i < AIF_MAX_JOBS; ++i) {
        FSA_TASK_DESCRIPTOR task{};
        CB_JobDescToTaskDesc(context, &jobs[i], &task);
        if (!endsWithDrive(task.TaskType))
            continue;
        if (FsaTask(context->m_hAdapter, jobs[i].jobId, TASK_STOP) != FSA_STS_SUCCESS)
            continue;
        // A status raised by the wait is dropped so that the remaining tasks still get their stop
        // request. The pause below follows either way, also when there are no callbacks to wait
        // with.
        try {
            if (context->m_taskCallbacks != nullptr)
                WaitForTaskFinish(*context->m_taskCallbacks, context, jobs[i].jobId);
        } catch (FSA_STATUS) {
        }
        Platform::sleepMilliseconds(TASK_SETTLE_MS);
    }
}

// The offsets come from the newer record although the buffer may hold the older one, so they are
// valid just within the shared head.
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, morphLinkC) + sizeof(tag_FSA_CONTAINER) <=
                  FSA_CONTAINER_INFO_SHARED_HEAD_SIZE,
              "the related drives lie in the head both records share");

} // namespace

// Goes one level down: members of members are not followed. The drive's own number comes last,
// even when its record cannot be read. Drive 5 with member drives 2 and 3 gives 2, 3, 5 and
// returns 3.
uint32_t GetContainerTree(FSAAPI_CONTEXT* context, uint32_t containerNumber, uint32_t* list)
{
    FsaApiEntryExit trace("GetContainerTree");
    if (list == nullptr)
        return 0;
    uint32_t count = 0;
    cttype record;
    if (CT_GetContainer(context, containerNumber, &record, nullptr)) {
        for (uint32_t i = 0; i < CT_CONTAINER_MAX_MEMBERS; ++i) {
            // An empty slot is skipped rather than ending the loop, so gaps between members do no
            // harm.
            const uint32_t entry = record.member(i);
            if (entry == 0)
                continue;
            Partition partition;
            CT_GetPartitionInMemory(context, entry, &partition);
            // A member counts as a drive when its partition starts at sector 0 and is not
            // pass-through; its slice is then that drive's number.
            if (partition.startSector() != 0 || partition.containerType() == CT_TYPE_PASS_THROUGH)
                continue;
            cttype member;
            if (CT_GetContainer(context, partition.slice(), &member, nullptr))
                list[count++] = partition.slice();
        }
    }
    list[count++] = containerNumber;
    return count;
}

FSA_STATUS EndAllApiTasksOnContainer(FSAAPI_CONTEXT* context, uint32_t containerNumber, uint32_t endTasks)
{
    FsaApiEntryExit trace("EndAllApiTasksOnContainer");
    // Computed in 64 bits so the product cannot wrap; a size beyond 32 bits leaves the buffer null
    // and ends as out of memory.
    const uint64_t size =
        static_cast<uint64_t>(context->m_generalInfo.maxLogicalDriveMembers) * FSA_CONTAINER_MEMBER_SIZE +
        FSA_CONTAINER_INFO_MIN_SIZE;
    std::unique_ptr<unsigned char[]> buffer(size <= UINT32_MAX ? new (std::nothrow) unsigned char[size]() : nullptr);
    if (!buffer)
        return FSA_STS_OUT_OF_MEMORY;
    tag_FSA_CONTAINER address{containerNumber, 0, 0};
    FsaReturnOrThrow(FsaGetContainerInfo(context->m_hAdapter, 0, &address,
                                         reinterpret_cast<FSA_CONTAINER_INFO*>(buffer.get()),
                                         static_cast<uint32_t>(size)),
                     1);
    if (endTasks == 0)
        return FSA_STS_SUCCESS;

    // The older record keeps the head of the newer one, then its members.
    const FsaByteReader info(buffer.get(), static_cast<size_t>(size));
    const size_t related[] = {
        offsetof(FSA_CONTAINER_INFO_EXTND, morphSource),      offsetof(FSA_CONTAINER_INFO_EXTND, morphDestination),
        offsetof(FSA_CONTAINER_INFO_EXTND, morphLinkA),       offsetof(FSA_CONTAINER_INFO_EXTND, morphLinkB),
        offsetof(FSA_CONTAINER_INFO_EXTND, morphLinkC),       offsetof(FSA_CONTAINER_INFO_EXTND, morphContainer),
    };
    std::vector<uint32_t> list;
    for (size_t at : related) {
        const uint32_t number = info.u32(at);
        if (number != NO_CONTAINER)
            appendTree(context, number, list);
    }
    const uint32_t type = info.u32(offsetof(FSA_CONTAINER_INFO_EXTND, containerType));
    const bool snapshot = type == FSA_CT_SNAPSHOT_RW || type == FSA_CT_SNAPSHOT_RO;
    // A snapshot also brings in its own tree and that of the drive whose number follows the older
    // record's head.
    if (snapshot) {
        appendTree(context, containerNumber, list);
        appendTree(context, info.u32(FSA_CONTAINER_INFO_HEAD_SIZE), list);
    }
    if (list.empty()) {
        if (type == FSA_CT_SNAPSHOT_RW)
            return FSA_STS_SUCCESS;
        appendTree(context, containerNumber, list);
    }
    for (uint32_t container : list)
        endTasksOf(context, container);
    return FSA_STS_SUCCESS;
}
