#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/exchange/CtStatusMaps.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/logical/CtUpdateContainerLists.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>

namespace {

constexpr uint32_t RECORD_VALID_SINGLE = 282;

FSA_STATUS mapRecordStatus(uint32_t status, bool acceptAlso282)
{
    if (acceptAlso282 && status == RECORD_VALID_SINGLE)
        return FSA_STS_SUCCESS;
    return CtRecordStatus(status);
}

// Grows `buffer` to `size` bytes when it is empty: false when memory runs out.
bool allocate(std::vector<unsigned char>& buffer, size_t size)
{
    if (!buffer.empty())
        return true;
    try {
        buffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

FsaQorIoSegmentInfo::FsaQorIoSegmentInfo(const unsigned char* record, FsaQorIoLogDevInfo* owner) : m_logDev(owner)
{
    std::memcpy(m_record, record, sizeof m_record);
}

int FsaQorIoSegmentInfo::FindPhyDevInfo(FsaQorIoAdapterConfig& config)
{
    for (const auto& phyDev : config.m_phyDevs) {
        if (phyDev->id() == deviceId()) {
            phyDev->AppendSegment(this);
            m_phyDev = phyDev.get();
            break;
        }
    }
    return 1;
}

FsaQorIoPhyDevInfo::FsaQorIoPhyDevInfo(const unsigned char* record) { std::memcpy(m_record, record, sizeof m_record); }

void FsaQorIoPhyDevInfo::RemoveSegment(const FsaQorIoSegmentInfo* segment)
{
    m_segments.erase(std::remove(m_segments.begin(), m_segments.end(), segment), m_segments.end());
}

FsaQorIoLogDevInfo::FsaQorIoLogDevInfo(const unsigned char* record) { std::memcpy(m_record, record, sizeof m_record); }

void FsaQorIoLogDevInfo::AddSecondLevel(FsaQorIoLogDevInfo* child)
{
    m_children.push_back(child);
    child->m_parent = this;
}

void FsaQorIoLogDevInfo::DetachSegments()
{
    for (const auto& segment : m_segments)
        if (segment->m_phyDev != nullptr)
            segment->m_phyDev->RemoveSegment(segment.get());
}

FsaQorIoAdapterConfig::FsaQorIoAdapterConfig(FSAAPI_CONTEXT* context) : m_context(context) {}

FsaQorIoAdapterConfig::~FsaQorIoAdapterConfig() { DeleteAll(); }

void FsaQorIoAdapterConfig::DeleteAll()
{
    m_firstLevel.clear();
    m_secondLevel.clear();
    m_phyDevs.clear();
}

FSA_STATUS FsaQorIoAdapterConfig::request(uint32_t subcommand, uint32_t id, bool statusInThirdWord, void* answer,
                                          uint32_t size, bool acceptAlso282, uint32_t* delivered)
{
    uint32_t words[3] = {id, 0, statusInThirdWord ? uint32_t{CT_STATUS_OK} : 0u};
    std::memset(answer, 0, size);
    const FSA_STATUS sent = CT_SendReceiveFIB(m_context, subcommand, &words[0], &words[1], &words[2], nullptr, 0, answer,
                                              size, 0, VM_ContainerConfig, nullptr, nullptr, delivered);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    return mapRecordStatus(statusInThirdWord ? words[2] : words[0], acceptAlso282);
}

FSA_STATUS FsaQorIoAdapterConfig::GetConfig()
{
    FsaApiEntryExit trace("FsaQorIoAdapterConfig::GetConfig");
    DeleteAll();
    const FSA_STATUS physical = GetPhyDevInfo();
    const FSA_STATUS logical = GetLogDevInfo();
    return logical != FSA_STS_SUCCESS ? logical : physical;
}

FSA_STATUS FsaQorIoAdapterConfig::GetPhyDevInfo()
{
    FsaApiEntryExit trace("FsaQorIoAdapterConfig::GetPhyDevInfo");
    if (!allocate(m_deviceList, QORIO_DEVICE_LIST_SIZE))
        return FSA_STS_OUT_OF_MEMORY;
    FsaByteWriter list(m_deviceList.data(), m_deviceList.size());
    uint32_t delivered = 0;
    const FSA_STATUS listed =
        request(CT_GET_PHYDEV_LIST, 0, false, m_deviceList.data(), QORIO_DEVICE_LIST_SIZE, false, &delivered);
    if (listed != FSA_STS_SUCCESS) {
        list.u32(0, 0);
        return listed;
    }
    // The ids the answer delivered whole; the zeroed rest of the list would
    // read as device 0.
    const FsaByteReader answer(m_deviceList.data(), std::min<size_t>(delivered, m_deviceList.size()));
    const uint32_t counted = answer.has(0, 4) ? answer.u32(0) : 0;
    const uint32_t count = answer.wholeEntries(4, 4, std::min(counted, QORIO_MAX_PHYSICAL_DEVICES));
    list.u32(0, count);
    if (!allocate(m_ioBuffer, QORIO_IO_BUFFER_SIZE))
        return FSA_STS_OUT_OF_MEMORY;
    FSA_STATUS result = FSA_STS_SUCCESS;
    // Each device is read and held once: the device walk goes on from the
    // first entry at the address it was given, so a second entry of the
    // same device (a list that names it twice) would lead it back there for
    // ever.
    std::set<uint32_t> named;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = list.reader().u32(4 + 4 * i);
        if (!named.insert(id).second)
            continue;
        const FSA_STATUS read = request(CT_GET_PHYDEV_INFO, id, false, m_ioBuffer.data(), QORIO_IO_BUFFER_SIZE);
        if (read != FSA_STS_SUCCESS) {
            result = read;
            continue;
        }
        m_phyDevs.push_back(std::make_unique<FsaQorIoPhyDevInfo>(m_ioBuffer.data()));
    }
    return result;
}

FsaQorIoLogDevInfo* FsaQorIoAdapterConfig::firstLevelWithId(uint32_t id) const
{
    for (const auto& logDev : m_firstLevel)
        if (logDev->id() == id)
            return logDev.get();
    return nullptr;
}

void FsaQorIoAdapterConfig::place(std::unique_ptr<FsaQorIoLogDevInfo> logDev, bool nest)
{
    if (logDev->parentId() == QORIO_NO_PARENT) {
        m_firstLevel.push_back(std::move(logDev));
        return;
    }
    if (nest)
        if (FsaQorIoLogDevInfo* parent = firstLevelWithId(logDev->parentId()))
            parent->AddSecondLevel(logDev.get());
    m_secondLevel.push_back(std::move(logDev));
}

FSA_STATUS FsaQorIoAdapterConfig::GetLogDevInfo()
{
    FsaApiEntryExit trace("FsaQorIoAdapterConfig::GetLogDevInfo");
    // The lists as the adapter has them now; an adapter without them keeps
    // none, and the snapshot holds its physical devices only.
    CT_UpdateContainerLists(m_context);
    const FsaQorIoContainerLists& lists = m_context->m_qorIoLists;
    if (!lists.available)
        return FSA_STS_SUCCESS; // an adapter without the lists: physical devices only
    if (!allocate(m_ioBuffer, QORIO_IO_BUFFER_SIZE))
        return FSA_STS_OUT_OF_MEMORY;
    FSA_STATUS result = FSA_STS_SUCCESS;
    for (uint32_t id : lists.online) {
        const FSA_STATUS read = request(CT_GET_LOGDEV_INFO, id, true, m_ioBuffer.data(), QORIO_IO_BUFFER_SIZE);
        if (read != FSA_STS_SUCCESS) {
            result = read;
            continue;
        }
        place(std::make_unique<FsaQorIoLogDevInfo>(m_ioBuffer.data()), false);
    }
    for (const auto& child : m_secondLevel)
        if (child->m_parent == nullptr)
            if (FsaQorIoLogDevInfo* parent = firstLevelWithId(child->parentId()))
                parent->AddSecondLevel(child.get());
    for (const auto& logDev : m_firstLevel) {
        const FSA_STATUS read = GetSegmentInfo(*logDev);
        if (read != FSA_STS_SUCCESS)
            result = read;
    }
    for (const auto& logDev : m_secondLevel) {
        if (!logDev->m_segments.empty())
            continue;
        const FSA_STATUS read = GetSegmentInfo(*logDev);
        if (read != FSA_STS_SUCCESS)
            result = read;
    }
    if (result != FSA_STS_SUCCESS)
        return result;
    for (const auto& record : lists.offline) {
        if (record.size() < QORIO_LOGDEV_INFO_SIZE)
            continue;
        auto logDev = std::make_unique<FsaQorIoLogDevInfo>(record.data());
        if (logDev->parentId() == QORIO_NO_PARENT)
            m_firstLevel.push_back(std::move(logDev));
        else
            m_secondLevel.push_back(std::move(logDev));
    }
    return result;
}

FSA_STATUS FsaQorIoAdapterConfig::GetSegmentInfo(FsaQorIoLogDevInfo& logDev)
{
    // The count that sizes the list comes from the adapter: it is bounded,
    // and the answer's own count is held to what the answer delivered.
    const uint32_t capacity = std::min(logDev.segmentCount(), QORIO_MAX_SEGMENTS);
    const uint32_t size = 8 + QORIO_SEGMENT64_INFO_SIZE * capacity;
    std::vector<unsigned char> buffer;
    if (!allocate(buffer, size))
        return FSA_STS_OUT_OF_MEMORY;
    uint32_t delivered = 0;
    const FSA_STATUS read =
        request(CT_GET_LOGDEV_SEGMENT64_LIST, logDev.id(), false, buffer.data(), size, false, &delivered);
    if (read != FSA_STS_SUCCESS)
        return read;
    // Only the segments the answer delivered whole are taken.
    const FsaByteReader answer(buffer.data(), std::min<size_t>(delivered, buffer.size()));
    const uint32_t counted = answer.has(4, 4) ? answer.u32(4) : 0;
    const uint32_t count = answer.wholeEntries(8, QORIO_SEGMENT64_INFO_SIZE, std::min(counted, capacity));
    for (uint32_t i = 0; i < count; ++i) {
        auto segment = std::make_unique<FsaQorIoSegmentInfo>(buffer.data() + 8 + QORIO_SEGMENT64_INFO_SIZE * i, &logDev);
        segment->FindPhyDevInfo(*this);
        logDev.AppendSegment(std::move(segment));
    }
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaQorIoAdapterConfig::GetSinglePhyDevInfo(uint32_t deviceId, uint32_t position)
{
    FsaApiEntryExit trace("FsaQorIoAdapterConfig::GetSinglePhyDevInfo");
    if (!allocate(m_ioBuffer, QORIO_IO_BUFFER_SIZE))
        return FSA_STS_OUT_OF_MEMORY;
    const FSA_STATUS read = request(CT_GET_PHYDEV_INFO, deviceId, false, m_ioBuffer.data(), QORIO_IO_BUFFER_SIZE, true);
    if (read != FSA_STS_SUCCESS)
        return read;
    if (position == 0 || position > m_phyDevs.size())
        return FSA_STS_SUCCESS;
    auto fresh = std::make_unique<FsaQorIoPhyDevInfo>(m_ioBuffer.data());
    std::unique_ptr<FsaQorIoPhyDevInfo>& slot = m_phyDevs[position - 1];
    fresh->m_segments = std::move(slot->m_segments);
    for (FsaQorIoSegmentInfo* segment : fresh->m_segments)
        segment->m_phyDev = fresh.get();
    slot = std::move(fresh);
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaQorIoAdapterConfig::GetSingleLogDevInfo(uint32_t logDevId, uint32_t position)
{
    FsaApiEntryExit trace("FsaQorIoAdapterConfig::GetLogDevInfo");
    if (!allocate(m_ioBuffer, QORIO_IO_BUFFER_SIZE))
        return FSA_STS_OUT_OF_MEMORY;
    const FSA_STATUS read = request(CT_GET_LOGDEV_INFO, logDevId, true, m_ioBuffer.data(), QORIO_IO_BUFFER_SIZE);
    if (read != FSA_STS_SUCCESS)
        return read;
    auto fresh = std::make_unique<FsaQorIoLogDevInfo>(m_ioBuffer.data());
    FsaQorIoLogDevInfo* entry = fresh.get();
    if (fresh->parentId() == QORIO_NO_PARENT) {
        if (position == 0 || position > m_firstLevel.size())
            return FSA_STS_SUCCESS;
        std::unique_ptr<FsaQorIoLogDevInfo>& slot = m_firstLevel[position - 1];
        slot->DetachSegments();
        for (FsaQorIoLogDevInfo* child : slot->m_children)
            fresh->AddSecondLevel(child);
        slot = std::move(fresh);
    } else {
        place(std::move(fresh), true);
    }
    return GetSegmentInfo(*entry);
}

namespace {

// The snapshot of `context`, made when there is none; null when the
// adapter does not offer it (`status` 31) or memory runs out (91).
FsaQorIoAdapterConfig* snapshotOf(FSAAPI_CONTEXT* context, FSA_STATUS& status)
{
    status = FSA_STS_SUCCESS;
    if (!FsaHasConfigSnapshot(context->m_generalInfo)) {
        status = FSA_STS_NOT_SUPPORTED;
        return nullptr;
    }
    if (context->m_qorIoConfig == nullptr) {
        context->m_qorIoConfig.reset(new (std::nothrow) FsaQorIoAdapterConfig(context));
        if (context->m_qorIoConfig == nullptr)
            status = FSA_STS_OUT_OF_MEMORY;
    }
    return context->m_qorIoConfig.get();
}

} // namespace

FSA_STATUS FsaGetQorIoConfig(FSAAPI_CONTEXT* context)
{
    FSA_STATUS status;
    FsaQorIoAdapterConfig* config = snapshotOf(context, status);
    return config != nullptr ? config->GetConfig() : status;
}

FSA_STATUS FsaGetSinglePhyDevConfig(FSAAPI_CONTEXT* context, uint32_t deviceId, uint32_t position)
{
    FSA_STATUS status;
    FsaQorIoAdapterConfig* config = snapshotOf(context, status);
    return config != nullptr ? config->GetSinglePhyDevInfo(deviceId, position) : status;
}

FSA_STATUS FsaGetSingleLogDevConfig(FSAAPI_CONTEXT* context, uint32_t logDevId, uint32_t position)
{
    FSA_STATUS status;
    FsaQorIoAdapterConfig* config = snapshotOf(context, status);
    return config != nullptr ? config->GetSingleLogDevInfo(logDevId, position) : status;
}
