/*
 * Turns the adapter's record of a logical device into the API's container information structure.
 * CT_ConvertCtrInfo fills the common fields first, then sets type, morph and snapshot fields from
 * the record, and lastly has readSegments ask the adapter for the member list. Handles in the
 * record become container addresses through CtContainerOfHandle. A segment list that cannot be had
 * is not an error: the conversion still completes, with the members as they were.
 */
#include "fsaapi/adapter/FsaExtendedType.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/logical/info/CtQorIoRecordFill.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/logical/info/FsaContainerMembers.h"

#include <algorithm>
#include <new>
#include <set>
#include <vector>

namespace {

constexpr uint32_t QORIO_NO_PHYSICAL_DEVICE = 0xFFFFFFFFu;
// Bytes ahead of the first entry; the segment count sits at offset 4 within them.
constexpr uint32_t SEGMENT_LIST_HEAD = 8;

// The logical-drive type of a QorIo raidType, and whether such a drive is
// built over other logical drives rather than over drives.
struct QorIoRaidType {
    uint32_t type;
    bool overLogicalDrives;
};
// Indexed directly by the code, so the order of the rows is the mapping and a new row may only go
// at the end.
constexpr QorIoRaidType kRaidTypes[] = {
    {FSA_CT_OTHER, false},       // 0
    {FSA_CT_VOLUME, false},      // 1
    {FSA_CT_MIRROR, false},      // 2
    {FSA_CT_STRIPE, false},      // 3
    {FSA_CT_RAID5, false},       // 4
    {FSA_CT_SNAPSHOT_RW, true},  // 5
    {FSA_CT_SNAPSHOT_RO, true},  // 6
    {FSA_CT_MORPH, false},       // 7
    {FSA_CT_PASS_THROUGH, false},// 8
    {9, false},                  // 9
    {13, true},                  // 10
    {14, true},                  // 11
    {15, true},                  // 12
    {11, false},                 // 13
    {26, true},                  // 14
    {FSA_CT_RAID5_VARIANT, false}, // 15
    {35, true},                  // 16
    {FSA_CT_RAID1E, false},      // 17
    {FSA_CT_RAID6, false},       // 18
    {50, true},                  // 19
    {55, false},                 // 20
};

QorIoRaidType raidType(uint32_t code)
{
    // A code past the table, such as 21, gives FSA_CT_OTHER with drive members instead of reading
    // beyond the array.
    return code < sizeof kRaidTypes / sizeof kRaidTypes[0] ? kRaidTypes[code] : QorIoRaidType{FSA_CT_OTHER, false};
}

// A volume the container layer describes as built over logical drives.
bool volumeOverLogicalDrives(FSAAPI_CONTEXT* context, uint32_t container)
{
    cttype record;
    uint32_t typeCode = 0;
    // An unreadable record counts as not built over logical drives, which leaves the caller's
    // table-based answer standing.
    if (!CT_GetContainer(context, container, &record, &typeCode))
        return false;
    const uint32_t extended = GetExtendedType(context, container, typeCode, &record);
    return extended != FSA_CT_VOLUME && extended != FSA_CT_OTHER;
}

// The members from the adapter's segment list of the logical device.
void readSegments(FSAAPI_CONTEXT* context, const FsaByteReader& r, FSA_CONTAINER_INFO_EXTND* info, uint32_t infoSize,
                  const FsaApiEntryExit& trace)
{
    const uint32_t children = r.u32(QLD_NUM_CHILDREN);
    if (children == 0)
        return;
    // Limits the buffer and the entries read, not the member indexes: those are tested against the
    // full child count below.
    const uint32_t asked = std::min(children, QORIO_MAX_SEGMENTS);
    const uint32_t blockSize = r.u32(QLD_BLOCK_SIZE);
    const uint32_t serial = CtAdapterSerial(context);
    std::vector<unsigned char> buffer;
    try {
        buffer.assign(SEGMENT_LIST_HEAD + QORIO_SEGMENT64_INFO_SIZE * asked, 0);
    } catch (const std::bad_alloc&) {
        return; // the members stay as they were
    }
    // The first word goes out as the logical device handle and comes back as a status, which is
    // why it is compared with CT_STATUS_OK after the call.
    uint32_t words[3] = {r.u32(QLD_H_LOG_DEV), 0, CT_STATUS_OK};
    uint32_t delivered = 0;
    const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_GET_LOGDEV_SEGMENT64_LIST, &words[0], &words[1], &words[2],
                                              nullptr, 0, buffer.data(), static_cast<uint32_t>(buffer.size()), 0,
                                              VM_ContainerConfig, nullptr, nullptr, &delivered);
    // The QorIo status comes back in the preset third word; the first word
    // carries the record status of the list.
    trace.logToFileV("CT_GET_LOGDEV_SEGMENT64_LIST  fsaStatus:%d  status:%d", sent, static_cast<int>(words[2]));
    // Three separate results must all be good: the exchange, the QorIo status and the list's own
    // status.
    if (sent != FSA_STS_SUCCESS || words[2] != CT_STATUS_OK || words[0] != CT_STATUS_OK)
        return;
    // Only the bytes the answer delivered are the list: the rest of the
    // buffer is zero, and a zero entry would name drive 0:0:0 as member 0.
    const FsaByteReader answer(buffer.data(), std::min<size_t>(delivered, buffer.size()));
    if (!answer.has(0, SEGMENT_LIST_HEAD))
        return;
    const uint32_t reported = answer.u32(4);
    trace.logToFileV("number of segments:%d", static_cast<int>(reported));
    // The smallest of three limits applies: if 4 entries were asked for, 6 are reported and only 3
    // arrived whole, 3 are read.
    const uint32_t count = answer.wholeEntries(SEGMENT_LIST_HEAD, QORIO_SEGMENT64_INFO_SIZE, std::min(reported, asked));
    FsaContainerMemberWriter members(info, infoSize);
    // Cleared only once a list has been accepted, so the early returns above leave the members
    // untouched. A child with no entry in the list keeps the 0xFF fill.
    members.fill(children, 0xFF);
    std::set<uint32_t> named;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = SEGMENT_LIST_HEAD + static_cast<size_t>(QORIO_SEGMENT64_INFO_SIZE) * i;
        const uint32_t hPhyDev = answer.u32(at);
        const uint32_t hLogDev = answer.u32(at + 4);
        const uint32_t index = answer.u16(at + 10);
        const uint64_t startBlock = answer.u64(at + 16);
        const uint64_t numBlocks = answer.u64(at + 24);
        trace.logToFileV("index:%d  hPhyDev:%x   hLogDev:%x", static_cast<int>(index), hPhyDev, hLogDev);
        trace.logToFileV("startBlock:%llu  numBlocks:%llu", static_cast<unsigned long long>(startBlock),
                         static_cast<unsigned long long>(numBlocks));
        // Each member is named once: a later entry for a member already
        // filled is not taken (an answer in one FIB carries no byte count,
        // and the cleared rest of the FIB reads as member 0 on drive 0:0:0).
        if (index >= children || !named.insert(index).second)
            continue;
        if (hPhyDev != QORIO_NO_PHYSICAL_DEVICE)
            members.setDrive(index, FSA_MEMBER_KIND_SEGMENT, hPhyDev >> 24, hPhyDev & 0xFFFF, (hPhyDev >> 16) & 0xFF,
                             serial);
        else
            members.setContainer(index, CtContainerOfHandle(context, hLogDev, serial));
        // The block values are 64-bit, so the products are too: start block 2048 at 512 bytes
        // becomes byte 1048576.
        members.setExtent(index, blockSize * startBlock, blockSize * numBlocks);
    }
}

} // namespace

void CT_ConvertCtrInfo(FSAAPI_CONTEXT* context, const QORIO_LOGDEV_INFO_S* record, FSA_CONTAINER_INFO_EXTND* info,
                       uint32_t infoSize)
{
    FsaApiEntryExit trace("CT_ConvertCtrInfo");
    // Raises before the structure is touched. The record pointer is used untested, so the caller
    // must pass a valid one.
    if (info == nullptr || infoSize < FSA_CONTAINER_INFO_EXTND_MIN_SIZE)
        FsaThrow(FSA_STS_BUFFER_TOO_SMALL);
    const FsaByteReader r = record->reader();
    const uint32_t containerNum = r.u32(QLD_CONTAINER_NUM);
    const uint32_t hLogDev = r.u32(QLD_H_LOG_DEV);
    trace.logToFileV("Converting container hLogDev:%x  containerNum:%d", hLogDev, static_cast<int32_t>(containerNum));
    const uint32_t serial = CtAdapterSerial(context);

    CtFillFromQorIoRecord(context, r, info);
    const uint32_t code = r.u32(QLD_RAID_TYPE);
    const QorIoRaidType kind = raidType(code);
    info->hasDriveMembers = kind.overLogicalDrives ? 0 : 1;
    // Only code 1 needs the second look: its table row says drive members, but the container layer
    // may describe the volume as built over logical drives. Other codes avoid the extra lookup.
    if (code == 1 && volumeOverLogicalDrives(context, containerNum))
        info->hasDriveMembers = 0;
    // Bit 10 of the flags word marks the RAID-6 layout; it is added to whatever flags are already
    // set.
    if ((r.u32(QLD_FLAGS1) >> 10) & 1u)
        info->containerFlags |= FSA_CF_RAID6_LAYOUT;
    info->containerType = kind.type;
    info->extendedContainerType = kind.type;
    info->mirrorStatus = 0;

    const bool morphing = r.u32(QLD_TASK_TYPE) == QORIO_TASK_MORPH;
    const uint32_t morphSerial = morphing ? serial : 0;
    if (morphing) {
        info->morphStatus = 1;
        // Must follow the assignment from the table. During a morph containerType says
        // FSA_CT_MORPH, while extendedContainerType keeps the drive's underlying type.
        info->containerType = FSA_CT_MORPH;
        info->morphContainer = FsaContainerTag(containerNum, r.u32(QLD_UID), serial);
    } else {
        info->morphStatus = 0;
        info->morphContainer = FsaContainerTag(FSA_CONTAINER_NONE, 0, 0);
    }
    // Outside a morph these handles are converted with serial 0, as are the empty links below.
    info->morphSource = CtContainerOfHandle(context, r.u32(QLD_H_MORPH_SOURCE), morphSerial);
    info->morphDestination = CtContainerOfHandle(context, r.u32(QLD_H_MORPH_DESTINATION), morphSerial);
    for (tag_FSA_CONTAINER* link : {&info->morphLinkA, &info->morphLinkB, &info->morphLinkC, &info->parentContainer})
        *link = FsaContainerTag(FSA_CONTAINER_NONE, 0, morphSerial);

    info->specialFlagMask = 0;
    const bool snapshot = kind.type == FSA_CT_SNAPSHOT_RW || kind.type == FSA_CT_SNAPSHOT_RO;
    info->snapshotSource = CtContainerOfHandle(context, r.u32(QLD_SS_H_ORIGINAL), snapshot ? serial : 0);

    readSegments(context, r, info, infoSize, trace);
}
