#include "fsaapi/logical/info/CtQorIoRecordFill.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtContainerUsage.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/CtMoveCreationInfo.h"
#include "fsaapi/logical/info/FsaContainerMembers.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <cstring>

namespace {

constexpr unsigned FSA_OPT2_CONTAINER_OPTION_BITS = 10; // fsaSupportedOptions2
constexpr uint32_t QORIO_LARGE_SECTOR = 4096;

uint32_t bit(uint32_t word, unsigned n) { return (word >> n) & 1u; }

// The cache role from flags1 bits 17, 19, 18 and 20, the first set winning.
uint8_t cacheRole(uint32_t flags1)
{
    static constexpr struct {
        unsigned bit;
        uint8_t role;
    } roles[] = {{17, 1}, {19, 2}, {18, 3}, {20, 4}};
    for (const auto& entry : roles)
        if (bit(flags1, entry.bit) != 0)
            return entry.role;
    return 0;
}

// The container flags of a record's bits (0x100 aside).
uint32_t recordFlags(const FSAAPI_CONTEXT* context, const FsaByteReader& r)
{
    const uint32_t flags1 = r.u32(QLD_FLAGS1);
    const uint32_t ssFlags = r.u32(QLD_SS_FLAGS);
    uint32_t flags = 0;
    if (r.u32(QLD_TASK_STATE) != 0) {
        switch (r.u32(QLD_TASK_TYPE)) {
        case 8: flags |= FSA_CF_TASK_TYPE_8; break;
        case 9: flags |= FSA_CF_TASK_TYPE_9; break;
        case 7: flags |= FSA_CF_COPYBACK; break;
        default: break;
        }
    }
    static constexpr struct {
        unsigned bit;
        uint32_t flag;
    } fromFlags1[] = {{9, FSA_CF_FLAGS1_BIT9}, {8, FSA_CF_FLAGS1_BIT8}, {7, FSA_CF_FLAGS1_BIT7}, {4, FSA_CF_FLAGS1_BIT4}};
    for (const auto& entry : fromFlags1)
        if (bit(flags1, entry.bit) != 0)
            flags |= entry.flag;
    if (bit(ssFlags, 0) != 0)
        flags |= FSA_CF_SS_FLAG0;
    if (bit(ssFlags, 1) != 0)
        flags |= FSA_CF_SS_FLAG1;
    if (FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_CONTAINER_OPTION_BITS)) {
        flags |= FSA_CF_OPTION2_BIT10;
        if (bit(flags1, 11) != 0)
            flags |= FSA_CF_FLAGS1_BIT11;
        if (bit(flags1, 12) != 0)
            flags |= FSA_CF_FLAGS1_BIT12;
    }
    if (bit(r.u32(QLD_PERFORMANCE_FLAGS), 0) != 0)
        flags |= FSA_CF_PERFORMANCE_BIT0;
    return flags;
}

} // namespace

uint32_t CtAdapterSerial(const FSAAPI_CONTEXT* context) { return context->m_generalInfo.adapterSerial[0]; }

tag_FSA_CONTAINER CtContainerOfHandle(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t serial)
{
    return FsaContainerTag(static_cast<uint32_t>(CT_FindCtrNumFromHandle(context, handle)), handle, serial);
}

void CtFillFromQorIoRecord(FSAAPI_CONTEXT* context, const FsaByteReader& r, FSA_CONTAINER_INFO_EXTND* info)
{
    const uint32_t serial = CtAdapterSerial(context);
    const uint32_t containerNum = r.u32(QLD_CONTAINER_NUM);
    const uint32_t blockSize = r.u32(QLD_BLOCK_SIZE);
    const uint32_t flags1 = r.u32(QLD_FLAGS1);
    const uint32_t faultState = r.u32(QLD_FAULT_STATE);

    info->container = FsaContainerTag(containerNum, r.u32(QLD_H_LOG_DEV), serial);
    info->blockSize = blockSize;
    r.copy(QLD_NAME, info->name, sizeof info->name);

    info->containerUsage = faultState == QORIO_FAULT_NOT_AVAILABLE
                               ? static_cast<uint32_t>(FSA_CU_NOT_AVAILABLE)
                               : static_cast<uint32_t>(CT_GetContainerUsage(context, containerNum));
    info->notConfigured = bit(flags1, 2);
    info->readOnly = bit(flags1, 0);
    info->locked = bit(flags1, 1);
    info->qorIoFlag13 = bit(flags1, 13);
    info->qorIoFlag14 = bit(flags1, 14);
    info->qorIoFlag15 = bit(flags1, 15);
    info->qorIoFlag16 = bit(flags1, 16);
    info->qorIoFlag23 = bit(flags1, 23);
    info->qorIoFlag24 = bit(flags1, 24);
    info->qorIoFlag25 = bit(flags1, 25);
    info->isTembraDevice = bit(flags1, 22);
    info->qorIoCacheRole = cacheRole(flags1);
    info->driveLetter = 0;
    info->diskNumber = -1;

    info->size = static_cast<uint64_t>(blockSize) * r.u64(QLD_NUM_BLOCKS);
    info->containerDelay = r.u32(QLD_TASK_PRIORITY);
    info->creationSerialNumber0 = serial;
    CtSetCreationDate(info, r.u32(QLD_CREATION_TIME), r.u16(QLD_CREATION_YEAR));
    info->creationMethod = static_cast<uint8_t>(r.u32(QLD_CREATION_METHOD));
    info->chunkSize = r.u32(QLD_STRIPE_SIZE) * (blockSize == FSA_BLOCK_SIZE ? FSA_BLOCK_SIZE : QORIO_LARGE_SECTOR);

    info->slaveHalfOfMirror = 0;
    info->mirrorPartner = FsaContainerTag(FSA_CONTAINER_NONE, 0, 0);
    info->taskInProgress = r.u32(QLD_TASK_TYPE) != 0 ? 1 : 0;
    info->creationBuildNumber = 0;
    info->maxFileSysExtension = 0;
    info->raid5IsNotRedundant = faultState != 0 ? 1 : 0;
    info->usedAsBootContainer = 0;
    info->fileSysCanBeExpanded = 0;
    info->partitionNotTakeUpFullDisk = 0;
    info->raid5InitiallyRedundant = 0;
    info->orphanMorph = 0;
    info->usedAsSystemContainer = 0;
    info->osDeviceName[0] = '\0';
    info->numberOfElements = r.u32(QLD_NUM_CHILDREN);
    info->containerIsQuickInit = bit(r.u32(QLD_PERFORMANCE_FLAGS), 2);
    info->containerIsSkipInit = bit(flags1, 7);
    info->containerIsUnconfig = bit(flags1, 2);

    info->containerFlags = recordFlags(context, r);
    info->badStripeCount = r.u32(QLD_BAD_UNIT_COUNT);
    info->forceOnlineFlags = r.u32(QLD_FORCE_ONLINE_FLAGS);
    info->pmExtra = 0;
    if (FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_POWER_MANAGEMENT)) {
        uint32_t* words[] = {&info->pmEnabled, &info->pmTimer1, &info->pmTimer2, &info->pmTimer3, &info->pmExtra};
        for (uint32_t i = 0; i < 5; ++i)
            *words[i] = r.u32(QLD_POWER_WORDS + 4 * i);
    }
}
