// The logical drive at a number, or the next one after it: from the
// configuration snapshot, from the container layer and its partitions, or
// from the QorIo offline records.
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtContainerList.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/logical/info/CtDescribeContainer.h"
#include "fsaapi/logical/info/FsaContainerInfoCalls.h"
#include "fsaapi/ctrequests/logical/CtUpdateContainerLists.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t QORIO_ONLINE = 1;

// Starts a description: the head cleared, then the defaults.
void startRecord(FSA_CONTAINER_INFO_EXTND* info)
{
    std::memset(info, 0, FSA_CONTAINER_INFO_EXTND_HEAD_SIZE);
    FsaInitContainerInfo(info);
}

// A QorIo record converted into the caller's buffer: 5 when the buffer
// cannot hold its members.
FSA_STATUS convertRecord(FSAAPI_CONTEXT* context, const unsigned char* bytes, FSA_CONTAINER_INFO_EXTND* info,
                         uint32_t size, bool online, const FsaQorIoLogDevInfo* logDev)
{
    QORIO_LOGDEV_INFO_S record;
    std::memcpy(record.bytes, bytes, sizeof record.bytes);
    if (FsaContainerInfoSizeFor(record.reader().u32(QLD_NUM_CHILDREN)) > size)
        return FSA_STS_BUFFER_TOO_SMALL;
    if (online)
        CT_ConvertOnlineCtrInfo(context, logDev, info, size);
    else
        CT_ConvertCtrInfo(context, &record, info, size);
    return FSA_STS_SUCCESS;
}

// The offline record of container `number`, or null.
const std::vector<unsigned char>* offlineRecord(const FSAAPI_CONTEXT* context, uint32_t number)
{
    for (const std::vector<unsigned char>& record : context->m_qorIoLists.offline) {
        if (record.size() < QORIO_LOGDEV_INFO_SIZE)
            continue;
        if (FsaByteReader(record.data(), record.size()).u32(QLD_CONTAINER_NUM) == number)
            return &record;
    }
    return nullptr;
}

bool qorIoInterface(const FSAAPI_CONTEXT* context)
{
    return FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_QORIO_INTERFACE);
}

// Describes `number` when the container layer knows it.
enum class Known { Described, NotReported, Unknown };
Known describeKnown(FSAAPI_CONTEXT* context, uint32_t number, FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    cttype record;
    uint32_t typeCode = 0;
    if (!CT_GetContainer(context, number, &record, &typeCode))
        return Known::Unknown;
    startRecord(info);
    return CtDescribeContainer(context, number, typeCode, record, info, size) == CtDescribeResult::Described
               ? Known::Described
               : Known::NotReported;
}

FSA_STATUS exactMode(FSAAPI_CONTEXT* context, uint32_t number, FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    switch (describeKnown(context, number, info, size)) {
    case Known::Described: return FSA_STS_SUCCESS;
    case Known::NotReported: return FSA_STS_CONTAINER_NOT_FOUND;
    case Known::Unknown: break;
    }
    if (qorIoInterface(context) && !context->m_qorIoLists.offline.empty()) {
        const std::vector<unsigned char>* record = offlineRecord(context, number);
        if (record == nullptr)
            return FSA_STS_CONTAINER_NOT_FOUND;
        startRecord(info);
        return convertRecord(context, record->data(), info, size, false, nullptr);
    }
    // A drive the container layer does not know may still exist as partitions.
    startRecord(info);
    return CT_GetPhantomContainer2(context, number, info, size) ? FSA_STS_SUCCESS : FSA_STS_CONTAINER_NOT_FOUND;
}

FSA_STATUS nextMode(FSAAPI_CONTEXT* context, uint32_t number, FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    const uint32_t maxContainers = CtReadMaxContainers(context);
    const FsaQorIoContainerLists& lists = context->m_qorIoLists;
    const bool withLists = qorIoInterface(context) && lists.available;
    for (uint32_t n = number; n < maxContainers; ++n) {
        if (withLists) {
            const std::vector<uint32_t>& online = lists.onlineList.entries;
            if (std::find(online.begin(), online.end(), n) != online.end()) {
                const Known known = describeKnown(context, n, info, size);
                if (known == Known::Described)
                    return FSA_STS_SUCCESS;
                if (known == Known::Unknown)
                    return FSA_STS_FAILURE;
                continue;
            }
            if (const std::vector<unsigned char>* record = offlineRecord(context, n)) {
                startRecord(info);
                return convertRecord(context, record->data(), info, size, false, nullptr);
            }
            continue;
        }
        // A drive that conflicts is passed over: the walk goes on with the next number.
        const Known known = describeKnown(context, n, info, size);
        if (known == Known::Described)
            return FSA_STS_SUCCESS;
        if (known == Known::Unknown) {
            startRecord(info);
            if (CT_GetPhantomContainer2(context, n, info, size))
                return FSA_STS_SUCCESS;
        }
    }
    return FSA_STS_NO_MORE_CONTAINERS;
}

const FsaQorIoLogDevInfo* snapshotDevice(const FsaQorIoAdapterConfig& config, uint32_t number)
{
    for (const auto* list : {&config.m_firstLevel, &config.m_secondLevel})
        for (const auto& logDev : *list)
            if (logDev->reader().u32(QLD_CONTAINER_NUM) == number)
                return logDev.get();
    return nullptr;
}

} // namespace

FSA_STATUS CtNewGetMostContainerInfo2(FSAAPI_CONTEXT* context, uint32_t next, const tag_FSA_CONTAINER* address,
                                      FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    if (info == nullptr || size < FSA_CONTAINER_INFO_EXTND_MIN_SIZE)
        return FSA_STS_BUFFER_TOO_SMALL;
    if (address == nullptr && next == 0)
        return FSA_STS_BAD_PARAMETER;
    startRecord(info);
    uint32_t n = address == nullptr ? 0 : address->containerNumber + (next != 0 ? 1u : 0u);
    if (context->m_qorIoConfig == nullptr)
        FsaGetQorIoConfig(context);
    const uint32_t maxContainers = CtReadMaxContainers(context);
    for (; context->m_qorIoConfig != nullptr && n < maxContainers; ++n) {
        if (const FsaQorIoLogDevInfo* logDev = snapshotDevice(*context->m_qorIoConfig, n)) {
            const FsaByteReader r = logDev->reader();
            const bool whole = r.u32(QLD_ONLINE_STATE) == QORIO_ONLINE || r.u32(QLD_FAULT_STATE) == QORIO_FAULT_NOT_AVAILABLE;
            return convertRecord(context, logDev->m_record, info, size, !whole, logDev);
        }
        if (next == 0)
            break;
    }
    return FSA_STS_NO_MORE_CONTAINERS;
}

FSA_STATUS CtGetMostContainerInfo2(FSAAPI_CONTEXT* context, uint32_t next, const tag_FSA_CONTAINER* address,
                                   FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    if (info == nullptr || size < FSA_CONTAINER_INFO_EXTND_MIN_SIZE)
        return FSA_STS_BUFFER_TOO_SMALL;
    if (FsaHasConfigSnapshot(context->m_generalInfo))
        return CtNewGetMostContainerInfo2(context, next, address, info, size);
    if (address == nullptr && next == 0)
        return FSA_STS_BAD_PARAMETER;
    if (next == 0)
        return exactMode(context, address->containerNumber, info, size);
    uint32_t n = 0;
    if (address == nullptr || address->containerNumber == FSA_CONTAINER_NONE)
        CT_UpdateContainerLists(context); // a walk starts from fresh lists; a failure leaves the old ones
    else
        n = address->containerNumber + 1;
    return nextMode(context, n, info, size);
}
