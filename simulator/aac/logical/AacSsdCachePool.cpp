/*
 * Models the SSD cache pool behind four container subcommands, each bound by install() to one
 * method of a shared model. Subcommand 254 carries a family of operations chosen by parameter 0,
 * which change or report the pool, the caching settings and the dirty state. The sets of known and
 * dirty logical drives are only read here, so whoever holds the model must fill them before
 * requests that name a drive can succeed. Refusals come back as a status in the answer and leave
 * the model's state as it was.
 */
#include "simulator/aac/logical/AacSsdCachePool.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/physical/AacPhyDevOperations.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

namespace {

// The handles of a drive list in the request data.
std::vector<uint32_t> listedHandles(const std::vector<unsigned char>& data)
{
    std::vector<uint32_t> handles;
    if (data.size() < 8)
        return handles;
    const uint32_t count = le32At(data.data(), 4);
    // The count is bounded by the bytes present: 16 bytes of data with a count of 5 yield two
    // handles, from offsets 8 and 12.
    for (uint32_t i = 0; i < count && 8 + 4 * (i + 1) <= data.size(); ++i)
        handles.push_back(le32At(data.data(), 8 + 4 * i));
    return handles;
}

} // namespace

std::shared_ptr<AacSsdCachePoolModel> AacSsdCachePoolModel::install(AacAdapter& adapter)
{
    auto model = std::make_shared<AacSsdCachePoolModel>();
    adapter.setContainerHandler(AacVmContainerConfig, 254, [model](const AacContainerRequest& r) { return model->pool254(r); });
    adapter.setContainerHandler(AacVmContainerConfig, 246,
                                [model](const AacContainerRequest& r) { return model->powerManagement(r); });
    adapter.setContainerHandler(AacVmContainerConfig, 251,
                                [model](const AacContainerRequest& r) { return model->phyDevOperation(r); });
    adapter.setContainerHandler(AacVmContainerConfig, 250,
                                [model](const AacContainerRequest& r) { return model->deleteSegments(r); });
    return model;
}

AacContainerAnswer AacSsdCachePoolModel::pool254(const AacContainerRequest& request)
{
    const uint32_t operation = request.parameters[0], drive = request.parameters[1];
    switch (operation) {
    case 1: {
        const std::vector<uint32_t> handles = listedHandles(request.data);
        // The whole list is checked before anything is added, so one handle already in the pool
        // refuses the request without a partial addition.
        for (uint32_t handle : handles)
            if (std::find(pool.begin(), pool.end(), handle) != pool.end())
                return ctStatusAnswer(AacPoolAlreadyMember);
        pool.insert(pool.end(), handles.begin(), handles.end());
        addStamp[0] = request.parameters[1];
        addStamp[1] = request.parameters[2];
        return ctStatusAnswer(AacCtStatus::Ok);
    }
    case 2: {
        const std::vector<uint32_t> handles = listedHandles(request.data);
        // An empty list means the whole pool, and this succeeds even when the pool is already
        // empty.
        if (handles.empty()) {
            pool.clear();
            return ctStatusAnswer(AacCtStatus::Ok);
        }
        // Membership of every handle is settled before the first erase, so a refusal leaves the
        // pool complete.
        for (uint32_t handle : handles)
            if (std::find(pool.begin(), pool.end(), handle) == pool.end())
                return ctStatusAnswer(AacPoolNotMember);
        for (uint32_t handle : handles)
            pool.erase(std::find(pool.begin(), pool.end(), handle));
        return ctStatusAnswer(AacCtStatus::Ok);
    }
    case 3:
    case 4:
        if (containers.count(drive) == 0)
            return ctStatusAnswer(410);
        // Operation 3 turns the setting on and operation 4 turns it off.
        itpCaching[drive] = operation == 3;
        return ctStatusAnswer(AacCtStatus::Ok);
    case 8:
    case 9:
    case 10:
        // 0xFFFFFFFF is accepted without a lookup and stored under its own key; it does not alter
        // the values kept for single drives.
        if (drive != 0xFFFFFFFFu && containers.count(drive) == 0)
            return ctStatusAnswer(414);
        writeCache[{operation, drive}] = request.parameters[2];
        return ctStatusAnswer(AacCtStatus::Ok);
    case 11:
        // A zero in parameter 1 asks about the adapter as a whole. With only drive 5 dirty, 0 and
        // 5 both answer AacPoolDirty, while another known drive answers Ok.
        if (request.parameters[1] != 0 && containers.count(drive) == 0)
            return ctStatusAnswer(AacPoolNoSuchDrive);
        if (request.parameters[1] != 0 ? dirty.count(drive) != 0 : !dirty.empty())
            return ctStatusAnswer(AacPoolDirty);
        return ctStatusAnswer(AacCtStatus::Ok);
    case 12: {
        AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
        answer.data = features;
        return answer;
    }
    case 13: {
        AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
        answer.data.assign(4 * cachingContainers.size(), 0);
        for (size_t i = 0; i < cachingContainers.size(); ++i)
            putLe32(answer.data.data(), 4 * i, cachingContainers[i]);
        // The firmware sends no more than it was asked for.
        answer.data.resize(std::min<size_t>(answer.data.size(), request.answerSize));
        return answer;
    }
    case 14:
        return ctStatusAnswer(bgCheckStatus);
    default:
        return ctStatusAnswer(3);
    }
}

AacContainerAnswer AacSsdCachePoolModel::powerManagement(const AacContainerRequest& request)
{
    // Only operation 2 is taken; its data is stored unparsed and replaces the drive's previous
    // settings.
    if (request.parameters[0] != 2)
        return ctStatusAnswer(3);
    if (containers.count(request.parameters[1]) == 0)
        return ctStatusAnswer(AacCtStatus::NoSuchDevice);
    powerSettings[request.parameters[1]] = request.data;
    return ctStatusAnswer(AacCtStatus::Ok);
}

AacContainerAnswer AacSsdCachePoolModel::phyDevOperation(const AacContainerRequest& request)
{
    // The handle sets and the callback are the model's own members, so a callback assigned after
    // install() is the one passed on.
    return answerPhyDevOperation(request, devices, protectedDevices, onOperated);
}

AacContainerAnswer AacSsdCachePoolModel::deleteSegments(const AacContainerRequest& request)
{
    const uint32_t count = request.parameters[0];
    // The length is checked before the loop, so a request that is too short records nothing: a
    // count of 2 needs at least 48 bytes.
    if (request.data.size() < 24u * count)
        return ctStatusAnswer(3);
    for (uint32_t i = 0; i < count; ++i)
        deletedSegments.emplace_back(request.data.begin() + 24 * i, request.data.begin() + 24 * (i + 1));
    return ctStatusAnswer(AacCtStatus::Ok);
}

} // namespace Sim
