// The state checks of one logical drive: the number, the host's view of
// it, its jobs and its description record.
#include "fsaapi/checks/PckContainerChecks.h"

#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckContainerLayers.h"
#include "fsaapi/ctrequests/logical/CtContainerUsage.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/events/AifEventParsing.h"
#include "fsaapi/windows/FsaNtContainerChecks.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

using namespace FsaCheckStatus;

constexpr uint64_t DYNAMIC_DISK_TESTS =
    PCK_CTR_NOT_DYNAMIC_DISK | PCK_CTR_DYNAMIC_NO_FS | PCK_CTR_DYNAMIC_NOT_SPANNING | PCK_CTR_DYNAMIC_ONE_PARTITION;
// Bit 28 of fsaSupportedOptions3: the adapter exposes its third count of
// logical drives in the controller modes that use it.
// The host list of partitions on a drive: a count, then 48-byte entries.
constexpr uint32_t OS_LIST_BYTES = 8192;
constexpr uint32_t OS_ENTRY_BYTES = 48;
constexpr uint32_t OS_ENTRY_KIND = 48;
constexpr uint32_t OS_ENTRY_KIND_PARTITION = 2;
constexpr uint32_t OS_TYPE_WITH_PARTITION_LIST = 1;
// Job kind of a scrub (consistency check) on a logical drive.
constexpr uint32_t JOB_KIND_SCRUB = 3;
// Flag word of the description record.
constexpr uint32_t FLAG_HIDDEN = 1u << 7;
constexpr uint32_t FLAG_READ_ONLY = 1u << 28; // bit 4 of flag byte 15
constexpr uint32_t FLAG_LOCKED = 1u << 31;

bool has(uint64_t tests, uint64_t bit) { return (tests & bit) != 0; }

uint32_t accessibleCount(const FSA_GENERAL_INFO2& info)
{
    const bool thirdCount = (info.fsaSupportedOptions3 & (1u << FSA_OPT3_THIRD_COUNT)) != 0 &&
                            (info.controllerModeCode == 4 || info.controllerModeCode == 1);
    return thirdCount ? info.thirdContainerCount : info.fsaMaxAccessibleContainers;
}

// The drive's address as the host queries take it: its number, its
// identifier and the adapter's serial.
tag_FSA_CONTAINER hostAddress(FSAAPI_CONTEXT* context, uint32_t container)
{
    tag_FSA_CONTAINER address{};
    PopulateContainerContents(&address, context, container);
    return address;
}

// True when the host lists a partition of its own on the drive. A list
// the host cannot give has none.
bool hostListsPartition(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER& address)
{
    std::unique_ptr<unsigned char[]> list(new (std::nothrow) unsigned char[OS_LIST_BYTES]());
    if (!list)
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    const FSA_STATUS status = FsaNTGetByContainer(context->m_hAdapter, &address, OS_LIST_BYTES,
                                                  reinterpret_cast<FSA_NT_PARTITION_INFO*>(list.get()));
    if (status != FSA_STS_SUCCESS)
        return false;
    const FsaByteReader reader(list.get(), OS_LIST_BYTES);
    const uint32_t count = reader.u32(0);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t kind = 4 + static_cast<size_t>(i) * OS_ENTRY_BYTES + OS_ENTRY_KIND;
        if (!reader.has(kind, 4))
            break;
        if (reader.u32(kind) == OS_ENTRY_KIND_PARTITION)
            return true;
    }
    return false;
}

// Tests 3 to 8: what the host keeps on the drive.
FSA_STATUS hostTests(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests)
{
    const bool localListing = context->m_remote == 0 &&
                              context->m_generalInfo.osType == OS_TYPE_WITH_PARTITION_LIST;
    if (!has(tests, PCK_CTR_NOT_FT_DISK | DYNAMIC_DISK_TESTS) && !(has(tests, PCK_CTR_NO_OS_PARTITION) && localListing))
        return FSA_STS_SUCCESS;
    const tag_FSA_CONTAINER address = hostAddress(context, container);
    if (has(tests, PCK_CTR_NOT_FT_DISK)) {
        int32_t ftDisk = 0;
        const FSA_STATUS status = FsaNTCheckFTDiskOnContainer(context->m_hAdapter, &address, &ftDisk);
        if (status != FSA_STS_SUCCESS)
            return status;
        if (ftDisk != 0)
            return ContainerIsFtDisk;
    }
    if (has(tests, DYNAMIC_DISK_TESTS)) {
        int32_t partitions = 0, dynamic = 0, spans = 0, fileSystem = 0;
        const FSA_STATUS status = FsaNTCheckDynamicDiskOnContainer(context->m_hAdapter, &address, &partitions,
                                                                   &dynamic, &spans, &fileSystem);
        if (status != FSA_STS_SUCCESS)
            return status;
        if (has(tests, PCK_CTR_NOT_DYNAMIC_DISK) && dynamic != 0)
            return ContainerIsDynamicDisk;
        if (has(tests, PCK_CTR_DYNAMIC_NO_FS) && fileSystem != 0)
            return DynamicDiskHasFileSystem;
        if (has(tests, PCK_CTR_DYNAMIC_NOT_SPANNING) && spans != 0)
            return DynamicDiskSpansContainers;
        if (has(tests, PCK_CTR_DYNAMIC_ONE_PARTITION) && partitions > 1)
            return DynamicDiskHasPartitions;
    }
    if (has(tests, PCK_CTR_NO_OS_PARTITION) && localListing && hostListsPartition(context, address))
        return ContainerHasOsPartition;
    return FSA_STS_SUCCESS;
}

// Test 9: the firmware jobs on the drive.
FSA_STATUS jobTests(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests)
{
    if (!has(tests, PCK_CTR_NO_TASK | PCK_CTR_NO_SCRUB_TASK))
        return FSA_STS_SUCCESS;
    AifJobDesc jobs[AIF_MAX_JOBS] = {};
    const uint32_t count = std::min(AIF_GetTaskListForContainer(context, container, jobs), AIF_MAX_JOBS);
    if (has(tests, PCK_CTR_NO_TASK) && count != 0)
        return TaskRunningOnContainer;
    if (has(tests, PCK_CTR_NO_SCRUB_TASK) &&
        std::any_of(jobs, jobs + count, [](const AifJobDesc& job) { return job.jobType == JOB_KIND_SCRUB; }))
        return ContainerScrubRunning;
    return FSA_STS_SUCCESS;
}

// The host's usage of the drive, asked once and only when a test needs it.
class UsageOnce {
public:
    UsageOnce(FSAAPI_CONTEXT* context, uint32_t container) : context_(context), container_(container) {}
    FSA_CONTAINER_USAGE get()
    {
        if (!known_) {
            usage_ = CT_GetContainerUsage(context_, container_);
            known_ = true;
        }
        return usage_;
    }

private:
    FSAAPI_CONTEXT* context_;
    uint32_t container_;
    bool known_ = false;
    FSA_CONTAINER_USAGE usage_ = FSA_CU_NONE;
};

bool usedByFileSystem(FSA_CONTAINER_USAGE usage)
{
    return usage == FSA_CU_NTFS || usage == FSA_CU_FAT || usage == FSA_CU_HPFS || usage == FSA_CU_NETWARE ||
           usage == FSA_CU_UX_OPEN;
}

// Tests 13 to 23: the description record.
FSA_STATUS recordTests(const FSAAPI_CONTEXT* context, const cttype& record, uint32_t type, uint64_t tests)
{
    const uint32_t flags = record.reader().u32(CTTYPE_FLAGS);
    const bool snapshot = type == CT_TYPE_SNAPSHOT_A || type == CT_TYPE_SNAPSHOT_B;
    const bool readOnly = (flags & FLAG_READ_ONLY) != 0;
    struct Rule {
        uint64_t bit;
        bool fails;
        FSA_STATUS status;
    };
    const Rule rules[] = {
        {PCK_CTR_NOT_EXISTING, true, ContainerExists},
        {PCK_CTR_MEMBERS_NOT_FULL, record.memberCount() == context->m_generalInfo.maxLogicalDriveMembers,
         ContainerMembersFull},
        {PCK_CTR_WRITABLE, readOnly || type == CT_TYPE_SNAPSHOT_B, ContainerReadOnly},
        {PCK_CTR_READ_ONLY, !readOnly, ContainerWritable},
        {PCK_CTR_NOT_HIDDEN, (flags & FLAG_HIDDEN) != 0, ContainerHidden},
        {PCK_CTR_VOLUME, type != CT_TYPE_VOLUME, ContainerNotVolume},
        {PCK_CTR_SNAPSHOT, !snapshot, ContainerNotSnapshot},
        {PCK_CTR_NOT_SNAPSHOT, snapshot, ContainerIsSnapshot},
        {PCK_CTR_NOT_RAID5, type == CT_TYPE_RAID5 || type == CT_TYPE_RAID5_VARIANT, ContainerIsRaid5},
        {PCK_CTR_NOT_PASS_THROUGH, type == CT_TYPE_PASS_THROUGH, ContainerIsPassThrough},
        {PCK_CTR_NOT_LOCKED, (flags & FLAG_LOCKED) != 0, ContainerLocked},
    };
    for (const Rule& rule : rules) {
        if (has(tests, rule.bit) && rule.fails)
            return rule.status;
    }
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS PckContainerIsAtDepth(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, int* outFlag,
                                 uint32_t depth)
{
    *outFlag = 1;
    if (depth > PCK_MAX_CONTAINER_DEPTH)
        return FSA_STS_BAD_ADAPTER_ANSWER;
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (container > info.fsaMaxContainerNumber)
        return ContainerNumberTooHigh;
    if (has(tests, PCK_CTR_ACCESSIBLE) && container >= accessibleCount(info)) {
        *outFlag = 0;
        return ContainerNotAccessible;
    }
    FSA_STATUS status = hostTests(context, container, tests);
    if (status == FSA_STS_SUCCESS)
        status = jobTests(context, container, tests);
    if (status != FSA_STS_SUCCESS)
        return status;

    UsageOnce usage(context, container);
    if (has(tests, PCK_CTR_NOT_IN_USE_BY_OS) && usedByFileSystem(usage.get()))
        return ContainerInUseByOs;
    if (has(tests, PCK_CTR_NOT_NETWARE) && usage.get() == FSA_CU_NETWARE)
        return ContainerInUseByNetWare;

    std::unique_ptr<cttype> record(new cttype());
    uint32_t type = 0;
    if (!CT_GetContainer(context, container, record.get(), &type)) {
        *outFlag = 0;
        return FSA_STS_CONTAINER_NOT_FOUND;
    }
    status = recordTests(context, *record, type, tests);
    if (status != FSA_STS_SUCCESS)
        return status;
    if (has(tests, PCK_CTR_NOT_OPEN_BY_OS) && usage.get() == FSA_CU_UX_OPEN)
        return ContainerOpenByOs;
    return PckContainerLayersAre(context, container, tests, outFlag, depth, *record, type);
}

FSA_STATUS PCK_ContainerIsRet(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, int* outFlag)
{
    FsaApiEntryExit trace("PCK_ContainerIsRet");
    int flag = 1;
    if (outFlag == nullptr)
        outFlag = &flag;
    if (context == nullptr) {
        *outFlag = 1;
        return FSA_STS_BAD_PARAMETER;
    }
    return PckContainerIsAtDepth(context, container, tests, outFlag, 0);
}

int PCK_ContainerIs(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, FSA_THROW_MODE mode)
{
    FsaApiEntryExit trace("PCK_ContainerIs");
    int flag = 1;
    const FSA_STATUS status = PCK_ContainerIsRet(context, container, tests, &flag);
    if (status == FSA_STS_SUCCESS)
        return 0;
    if (mode == FSA_THROW_ON_FAILURE)
        FsaThrow(status);
    return flag;
}
