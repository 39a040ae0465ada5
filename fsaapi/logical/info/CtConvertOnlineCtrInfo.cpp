#include "fsaapi/ctrequests/logical/CtContainerTypes.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/FsaPhysicalDeviceInfoRecord.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/info/CtQorIoRecordFill.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/logical/info/FsaContainerMembers.h"

namespace {

constexpr uint32_t QORIO_NO_HANDLE = 0xFFFFFFFFu;

// The member kind of a drive by the snapshot's device kind.
uint32_t memberKind(uint8_t deviceKind)
{
    switch (deviceKind) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    default: return 1;
    }
}

// The extended type of a volume built over logical drives of `memberRaidType`.
uint32_t volumeOverType(uint32_t memberRaidType)
{
    switch (memberRaidType) {
    case 1: return 20;
    case 2: return 17;
    case 5: return 44;
    case 7: return 19;
    case 9: return 39;
    default: return 15;
    }
}

const FsaQorIoLogDevInfo* secondLevelWithId(const FsaQorIoAdapterConfig* config, uint32_t id)
{
    if (config == nullptr)
        return nullptr;
    for (const auto& logDev : config->m_secondLevel)
        if (logDev->id() == id)
            return logDev.get();
    return nullptr;
}

// The first other top-level device that morphs with `self` as its source
// or destination.
const FsaQorIoLogDevInfo* morphWith(const FsaQorIoAdapterConfig* config, const FsaQorIoLogDevInfo* self, uint32_t hLogDev)
{
    if (config == nullptr)
        return nullptr;
    for (const auto& logDev : config->m_firstLevel) {
        if (logDev.get() == self)
            continue;
        const FsaByteReader r = logDev->reader();
        if (r.u32(QLD_TASK_TYPE) == QORIO_TASK_MORPH &&
            (r.u32(QLD_H_MORPH_SOURCE) == hLogDev || r.u32(QLD_H_MORPH_DESTINATION) == hLogDev))
            return logDev.get();
    }
    return nullptr;
}

void fillMorph(FSAAPI_CONTEXT* context, const FsaQorIoLogDevInfo* logDev, FSA_CONTAINER_INFO_EXTND* info)
{
    const FsaByteReader r = logDev->reader();
    const uint32_t serial = CtAdapterSerial(context);
    const uint32_t hLogDev = r.u32(QLD_H_LOG_DEV);
    const uint32_t hParent = r.u32(QLD_H_PARENT_LOG_DEV);
    uint32_t taskType = r.u32(QLD_TASK_TYPE);
    uint32_t hSource = r.u32(QLD_H_MORPH_SOURCE);
    uint32_t hDestination = r.u32(QLD_H_MORPH_DESTINATION);
    const FsaQorIoLogDevInfo* morphing = nullptr;
    if (hParent == QORIO_NO_PARENT) {
        morphing = morphWith(context->m_qorIoConfig.get(), logDev, hLogDev);
        if (morphing != nullptr) {
            const FsaByteReader m = morphing->reader();
            taskType = QORIO_TASK_MORPH;
            hSource = m.u32(QLD_H_MORPH_SOURCE);
            hDestination = m.u32(QLD_H_MORPH_DESTINATION);
        }
    }
    if (taskType != QORIO_TASK_MORPH) {
        for (tag_FSA_CONTAINER* tag : {&info->morphContainer, &info->morphSource, &info->morphDestination})
            *tag = FsaContainerTag(FSA_CONTAINER_NONE, 0, 0);
        info->morphStatus = 0;
        return;
    }
    info->morphStatus = hLogDev == hSource ? 2 : hLogDev == hDestination ? 3 : hParent == QORIO_NO_PARENT ? 1 : 0;
    info->extendedContainerType = info->containerType;
    info->containerType = FSA_CT_MORPH;
    if (info->morphStatus == 1)
        info->morphContainer = FsaContainerTag(r.u32(QLD_CONTAINER_NUM), hLogDev, serial);
    else if (morphing != nullptr)
        info->morphContainer = FsaContainerTag(morphing->reader().u32(QLD_CONTAINER_NUM), morphing->id(), serial);
    else
        info->morphContainer = CtContainerOfHandle(context, hParent, serial);
    info->morphSource = CtContainerOfHandle(context, hSource, serial);
    info->morphDestination = CtContainerOfHandle(context, hDestination, serial);
}

void fillMembers(FSAAPI_CONTEXT* context, const FsaQorIoLogDevInfo* logDev, FSA_CONTAINER_INFO_EXTND* info,
                 uint32_t infoSize)
{
    const FsaByteReader r = logDev->reader();
    const uint32_t children = r.u32(QLD_NUM_CHILDREN);
    const uint64_t blockSize = r.u32(QLD_BLOCK_SIZE);
    const uint32_t serial = CtAdapterSerial(context);
    FsaContainerMemberWriter members(info, infoSize);
    members.fill(children, 0xFF);
    for (const auto& segment : logDev->m_segments) {
        const FsaByteReader s = segment->reader();
        const uint32_t index = s.u16(SEGMENT_CHILD_OFFSET);
        if (index >= children)
            continue;
        const uint32_t hPhyDev = s.u32(SEGMENT_H_PHY_DEV);
        const uint32_t hLogDev = s.u32(SEGMENT_H_LOG_DEV);
        if (hPhyDev != QORIO_NO_HANDLE) {
            info->hasDriveMembers = 1;
            if (const FsaQorIoPhyDevInfo* phyDev = segment->m_phyDev) {
                const FsaByteReader p = phyDev->reader();
                members.setDrive(index, memberKind(p.u8(PHYDEV_KIND)), p.u32(PHYDEV_BUS), p.u32(PHYDEV_TARGET),
                                 p.u8(PHYDEV_LUN), serial);
            } else {
                members.setDrive(index, 1, FsaApiGetBusFromDeviceHandle(context, hPhyDev),
                                 FsaApiGetTargetFromDeviceHandle(context, hPhyDev),
                                 FsaApiGetLunFromDeviceHandle(context, hPhyDev), serial);
            }
        } else if (hLogDev != QORIO_NO_HANDLE) {
            if (const FsaQorIoLogDevInfo* member = secondLevelWithId(context->m_qorIoConfig.get(), hLogDev)) {
                const FsaByteReader m = member->reader();
                members.setContainer(index, FsaContainerTag(m.u32(QLD_CONTAINER_NUM), m.u32(QLD_UID), serial));
                if (info->extendedContainerType == FSA_CT_VOLUME)
                    info->extendedContainerType = volumeOverType(m.u32(QLD_RAID_TYPE));
            }
        }
        members.setExtent(index, s.u64(SEGMENT_START_BLOCK) * blockSize, s.u64(SEGMENT_NUM_BLOCKS) * blockSize);
    }
}

} // namespace

void CT_ConvertOnlineCtrInfo(FSAAPI_CONTEXT* context, const FsaQorIoLogDevInfo* logDev, FSA_CONTAINER_INFO_EXTND* info,
                             uint32_t infoSize)
{
    FsaApiEntryExit trace("CT_ConvertOnlineCtrInfo");
    if (info == nullptr || infoSize < FSA_CONTAINER_INFO_EXTND_MIN_SIZE)
        FsaThrow(FSA_STS_BUFFER_TOO_SMALL);
    const FsaByteReader r = logDev->reader();
    trace.logToFileV("Converting container hLogDev:%x  containerNum:%d", r.u32(QLD_H_LOG_DEV),
                     static_cast<int32_t>(r.u32(QLD_CONTAINER_NUM)));
    const uint32_t serial = CtAdapterSerial(context);

    CtFillFromQorIoRecord(context, r, info);
    info->hasDriveMembers = 0;
    const uint32_t code = r.u32(QLD_RAID_TYPE);
    info->containerType = CT_ConvertQorIoLogDevType(code);
    info->extendedContainerType = info->containerType;
    if (code == 13 || code == 14)
        info->containerFlags |= FSA_CF_RAID6_LAYOUT;
    if (code == 14) {
        info->containerType = FSA_CT_STRIPE;
        info->extendedContainerType = 50;
    }
    info->mirrorStatus = 0;

    fillMorph(context, logDev, info);
    for (tag_FSA_CONTAINER* tag : {&info->morphLinkA, &info->morphLinkB, &info->morphLinkC, &info->mirrorPartner})
        *tag = FsaContainerTag(FSA_CONTAINER_NONE, 0, 0);
    info->parentContainer = FsaContainerTag(FSA_CONTAINER_NONE, 0, info->morphStatus != 0 ? serial : 0);

    info->specialFlagMask = r.u32(QLD_FLAGS1);
    const uint32_t original = r.u32(QLD_SS_H_ORIGINAL);
    info->snapshotSource =
        CtContainerOfHandle(context, original, (r.u32(QLD_SS_FLAGS) != 0 || original != 0) ? serial : 0);

    fillMembers(context, logDev, info, infoSize);
}
