// The calls that read a logical drive's cache settings, and the search for
// cache buffers held for logical drives that are gone.
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"
#include "fsaapi/logical/info/CtPhantomNames.h"
#include "fsaapi/logical/info/CtQorIoRecordFill.h"

#include <cstdint>
#include <vector>

namespace {

// Reads a logical drive's cache settings from one of several sources and looks for cache buffers
// whose drive number is no longer in use. Both reading calls share one routine that clears the
// pair and then picks the source: the adapter's QorIo snapshot when there is one, otherwise the
// controller's statistics for the mode or the partition record for the parameters. Drives the
// container layer does not report are looked up as offline devices or phantoms. The buffer search
// walks the statistics number by number and can release what it finds.
constexpr uint32_t CACHE_STATS_SIZE = 23724;
constexpr uint32_t CACHE_STATS_SELECTOR = 0;
// Offsets inside one drive's statistics record, not inside the whole block.
constexpr uint32_t STATS_BUFFER_COUNT = 0;
constexpr uint32_t STATS_READ_CACHE = 8;
constexpr uint32_t STATS_WRITE_CACHE = 12;
constexpr uint32_t STATS_EXTRA = 172;
// A bit number for FsaBit, not a mask.
constexpr unsigned OPT2_OFFLINE_LIST = 9; // fsaSupportedOptions2
constexpr uint32_t PHANTOM_RECORD_EXTRA = 656;

// The record's cache fields.
enum : uint32_t {
    QLD_READ_CACHE_SETTING = 144,
    QLD_WRITE_CACHE_SETTING = 148,
    QLD_WRITE_CACHE_FLAGS = 152,
    QLD_WRITE_CACHE_MODE = 156,
};

// The partition record's cache bytes.
enum : uint32_t { PARTITION_WRITE_CACHE = 136, PARTITION_READ_CACHE = 137 };

// How many morphs a chain may pass before its answer counts as broken.
constexpr uint32_t MAX_MORPH_CHAIN = 8;

// Chooses how the snapshot's write setting is expressed and, without a snapshot, which source is
// read.
enum class PairKind { Mode, Params };

const FsaCallNeeds READ_CALL{FsaCallKind::Read};

// The result points into `config`, which keeps ownership, so it must not outlive the snapshot.
// First-level devices are searched before second-level ones, and null means the drive is in
// neither list.
const FsaQorIoLogDevInfo* snapshotRecord(const FsaQorIoAdapterConfig& config, uint32_t container)
{
    for (const auto* list : {&config.m_firstLevel, &config.m_secondLevel})
        for (const auto& logDev : *list)
            if (logDev->reader().u32(QORIO_LOGDEV_CONTAINER_NUM) == container)
                return logDev.get();
    return nullptr;
}

void pairFromSnapshot(const FsaQorIoAdapterConfig& config, uint32_t container, PairKind kind, uint32_t* pair)
{
    const FsaQorIoLogDevInfo* logDev = snapshotRecord(config, container);
    // The pair keeps the zeros readPair wrote, and the caller still reports success.
    if (logDev == nullptr)
        return;
    const FsaByteReader r = logDev->reader();
    pair[0] = r.u32(QLD_READ_CACHE_SETTING);
    if (kind == PairKind::Params) {
        pair[1] = r.u32(QLD_WRITE_CACHE_SETTING);
        return;
    }
    // Builds the mode from separate fields: flags 3 with mode 1 give 8 + 4 + 2 = 14, while flags 1
    // with mode 0 give 8.
    const uint32_t flags = r.u32(QLD_WRITE_CACHE_FLAGS);
    pair[1] = ((flags & 1u) != 0 ? 8u : 0u) + ((flags & 2u) != 0 ? 4u : 0u) + (r.u32(QLD_WRITE_CACHE_MODE) == 1 ? 2u : 0u);
}

// A drive the container layer does not report: known as an offline QorIo
// device, or as a phantom.
FSA_STATUS unreportedDrive(FSAAPI_CONTEXT* context, uint32_t container)
{
    const FsaQorIoContainerLists& lists = context->m_qorIoLists;
    // A supported, non-empty offline list settles the question alone; phantoms are tried just when
    // it is missing or empty.
    if (FsaBit(context->m_generalInfo.fsaSupportedOptions2, OPT2_OFFLINE_LIST) && !lists.offline.empty()) {
        for (const std::vector<unsigned char>& record : lists.offline) {
            const FsaByteReader r(record.data(), record.size());
            // Records too short to hold a drive number are passed over instead of being read past
            // their end.
            if (r.has(QORIO_LOGDEV_CONTAINER_NUM, 4) && r.u32(QORIO_LOGDEV_CONTAINER_NUM) == container)
                return FSA_STS_SUCCESS;
        }
        return FSA_STS_CONTAINER_NOT_FOUND;
    }
    const uint64_t size =
        static_cast<uint64_t>(context->m_generalInfo.maxLogicalDriveMembers) * FSA_CONTAINER_MEMBER_SIZE + PHANTOM_RECORD_EXTRA;
    if (size > UINT32_MAX)
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    // The record is needed for the lookup but its contents are dropped; whether the phantom exists
    // is the whole answer.
    std::vector<unsigned char> buffer(static_cast<size_t>(size), 0);
    auto* info = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data());
    return CT_GetPhantomContainer2(context, container, info, static_cast<uint32_t>(size)) ? FSA_STS_SUCCESS
                                                                                         : FSA_STS_CONTAINER_NOT_FOUND;
}

void pairFromStats(FSAAPI_CONTEXT* context, uint32_t container, uint32_t* pair)
{
    // The whole statistics are read; only the drive's record is wanted. A
    // number beyond the statistics has no record: its settings stay 0.
    const uint64_t at = GLOBAL_CACHE_STATS_HEAD + static_cast<uint64_t>(GLOBAL_CACHE_STATS_RECORD) * container;
    // The end of the record is tested, not its start, so a record cut off by the end of the
    // statistics counts as absent.
    const bool recorded = at + GLOBAL_CACHE_STATS_RECORD <= CACHE_STATS_SIZE;
    unsigned char record[GLOBAL_CACHE_STATS_RECORD] = {};
    // Without a record the request still goes out with offset and length 0, so a failing request
    // is raised for such a drive too.
    const uint32_t offset = recorded ? static_cast<uint32_t>(at) : 0;
    const FSA_STATUS read = CT_GetGlobalCacheStatsPart(context, CACHE_STATS_SELECTOR, CACHE_STATS_SIZE, offset, record,
                                                       recorded ? GLOBAL_CACHE_STATS_RECORD : 0);
    if (read != FSA_STS_SUCCESS)
        FsaThrow(read);
    if (!recorded)
        return;
    const FsaByteReader r(record, sizeof record);
    pair[0] = r.u32(STATS_READ_CACHE);
    pair[1] = r.u32(STATS_WRITE_CACHE);
}

// The partition of the first member of drive `record`'s partitions.
void pairFromFirstMember(FSAAPI_CONTEXT* context, const cttype& record, uint32_t* pair)
{
    Partition p{};
    CT_GetPartitionInMemory(context, record.member(0), &p);
    // The read byte lies after the write byte in the record, so the pair's order is the reverse of
    // the record's.
    pair[0] = p.reader().u8(PARTITION_READ_CACHE);
    pair[1] = p.reader().u8(PARTITION_WRITE_CACHE);
}

// Finds the partition that carries the settings by drive type. Plain types use their own first
// member, snapshots the first member of their base drive, and a morph hands over to its related
// drive by recursion. Other types succeed and leave the pair as it was.
FSA_STATUS pairFromPartition(FSAAPI_CONTEXT* context, uint32_t container, uint32_t* pair, uint32_t morphs)
{
    cttype record{};
    uint32_t type = 0;
    // On this path the pair stays zero even when the drive is found offline or as a phantom.
    if (!CT_GetContainer(context, container, &record, &type))
        return unreportedDrive(context, container);
    switch (type) {
    case CT_TYPE_VOLUME:
    case CT_TYPE_MIRROR:
    case CT_TYPE_STRIPE:
    case CT_TYPE_RAID5:
    case CT_TYPE_RAID5_VARIANT:
    case CT_TYPE_MIRROR_VARIANT:
    case CT_TYPE_RAID6:
        pairFromFirstMember(context, record, pair);
        return FSA_STS_SUCCESS;
    case CT_TYPE_SNAPSHOT_A:
    case CT_TYPE_SNAPSHOT_B: {
        // The two snapshot types keep the number of their base drive in different fields.
        const uint32_t base = record.reader().u32(type == CT_TYPE_SNAPSHOT_A ? CTTYPE_RELATED_1 : CTTYPE_RELATED_2);
        cttype baseRecord{};
        uint32_t baseType = 0;
        if (!CT_GetContainer(context, base, &baseRecord, &baseType))
            return FSA_STS_CONTAINER_NOT_FOUND;
        pairFromFirstMember(context, baseRecord, pair);
        return FSA_STS_SUCCESS;
    }
    case CT_TYPE_MORPH:
        // Calls start at 0, so eight morphs are followed and a ninth ends the search. This also
        // stops two morphs that name each other from recursing without end.
        if (morphs >= MAX_MORPH_CHAIN)
            return FSA_STS_CONTAINER_NOT_FOUND;
        pair[0] = pair[1] = 0;
        return pairFromPartition(context, record.reader().u32(CTTYPE_RELATED_2), pair, morphs + 1);
    default:
        return FSA_STS_SUCCESS;
    }
}

FSA_STATUS readPair(const char* name, FSA_HANDLE handle, const FSA_CONTAINER_INFO_EXTND* info, uint32_t* pair,
                    PairKind kind)
{
    return FsaApiCall(name, handle, READ_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (info == nullptr || pair == nullptr)
            return FSA_STS_BAD_PARAMETER;
        // Cleared before a source is chosen, because several paths return success without writing
        // the pair.
        pair[0] = pair[1] = 0;
        const uint32_t container = info->container.containerNumber;
        // The snapshot takes precedence for both kinds, and a drive missing from it is not
        // searched for elsewhere.
        if (context->m_qorIoConfig != nullptr) {
            pairFromSnapshot(*context->m_qorIoConfig, container, kind, pair);
            return FSA_STS_SUCCESS;
        }
        if (kind == PairKind::Params)
            return pairFromPartition(context, container, pair, 0);
        cttype record{};
        uint32_t type = 0;
        // The record serves as an existence test here; the settings come from the statistics.
        if (!CT_GetContainer(context, container, &record, &type))
            return unreportedDrive(context, container);
        pairFromStats(context, container, pair);
        return FSA_STS_SUCCESS;
    });
}

} // namespace

FSA_STATUS FsaContainerGetCacheMode(FSA_HANDLE handle, const FSA_CONTAINER_INFO_EXTND* info, uint32_t* pair)
{
    return readPair("FsaContainerGetCacheMode", handle, info, pair, PairKind::Mode);
}

FSA_STATUS FsaContainerGetCacheParams(FSA_HANDLE handle, const FSA_CONTAINER_INFO_EXTND* info, uint32_t* pair,
                                      uint32_t size)
{
    (void)size; // the pair has a fixed size
    return readPair("FsaContainerGetCacheParams", handle, info, pair, PairKind::Params);
}

FSA_STATUS FsaAreThereOphanRawBuffers(FSA_HANDLE handle, uint32_t release)
{
    return FsaApiCall("FsaAreThereOphanRawBuffers", handle, READ_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        FSA_GENERAL_INFO general;
        FsaGetGeneralInformation(handle, &general);
        // Drive numbers run from 0 to the maximum inclusive: a maximum of 63 gives 64 numbers, and
        // the buffer is sized for 65 records plus the extra bytes.
        const uint64_t count = static_cast<uint64_t>(general.fsaMaxContainerNumber) + 1;
        const uint64_t size = (count + 1) * GLOBAL_CACHE_STATS_RECORD + STATS_EXTRA;
        if (size > UINT32_MAX)
            FsaThrow(FSA_STS_OUT_OF_MEMORY);
        std::vector<unsigned char> stats(static_cast<size_t>(size), 0);
        const FSA_STATUS read =
            CT_GetGlobalCacheStats(context, CACHE_STATS_SELECTOR, static_cast<uint32_t>(size), stats.data());
        if (read != FSA_STS_SUCCESS)
            FsaThrow(read);
        const FsaByteReader r(stats.data(), stats.size());
        const uint32_t serial = CtAdapterSerial(context);
        bool orphans = false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t at = GLOBAL_CACHE_STATS_HEAD + static_cast<uint64_t>(GLOBAL_CACHE_STATS_RECORD) * i;
            // An orphan has a non-zero buffer count under a number for which CT_CheckConflicts
            // returns 0, the result setDelay treats as no such drive.
            if (r.u32(at + STATS_BUFFER_COUNT) == 0 || CT_CheckConflicts(context, i) != 0)
                continue;
            orphans = true;
            if (release == 0)
                continue;
            const tag_FSA_CONTAINER address{i, CtKnownContainerUid(context, i), serial};
            // The status is not looked at: the final answer tells whether orphans were found, not
            // whether they were dropped.
            FsaReleaseContainerCache(handle, &address, nullptr);
        }
        return orphans ? FSA_STS_SUCCESS : 0;
    });
}
