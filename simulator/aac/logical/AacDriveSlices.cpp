/*
 * Answers container and device requests about a simulated adapter's drives from one state that the
 * handlers and the public methods share under a mutex. Drives are appended to a list, and two maps
 * lead from a handle or a slice to a position in it. Raw reads are recorded per slice as they are
 * answered, and the counting methods read them back.
 */
#include "simulator/aac/logical/AacDriveSlices.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t GetDeviceCapacity = 6;
constexpr uint32_t IoctlBadHandle = 10001;
constexpr uint32_t IoctlIo = 5;
constexpr uint32_t NoSlice = 0xFFFFFFFFu;
constexpr uint32_t SliceCookie = 0x21956;

// The largest FIB a host sends (its size is a 16-bit field).
constexpr size_t LargestFib = 0xFFFF;

// The data is zero-filled, so a field that a handler leaves unwritten reads as 0.
AacContainerAnswer statusOnly(uint32_t status, size_t dataSize = 0)
{
    AacContainerAnswer answer;
    answer.ctStatus = status;
    answer.data.assign(dataSize, 0);
    return answer;
}

} // namespace

// The caller must hold the mutex and be done with the pointer before releasing it: add() can
// reallocate the list.
const AacDriveSlice* AacDriveSlices::State::byHandle(uint32_t handle) const
{
    const auto hit = firstByHandle.find(handle);
    return hit != firstByHandle.end() ? &drives[hit->second] : nullptr;
}

const AacDriveSlice* AacDriveSlices::State::bySlice(int32_t slice) const
{
    // add() also files drives without a slice, under -1. The sign test keeps a request for
    // 0xFFFFFFFF, which becomes -1, from finding one of them.
    const auto hit = slice >= 0 ? firstBySlice.find(slice) : firstBySlice.end();
    return hit != firstBySlice.end() ? &drives[hit->second] : nullptr;
}

bool AacDriveSlices::setCapacity(uint32_t handle, uint32_t blocks) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto hit = state_->firstByHandle.find(handle);
    if (hit == state_->firstByHandle.end())
        return false;
    state_->drives[hit->second].capacityBlocks = blocks;
    return true;
}

namespace {

// A copy of `found`, when there is one.
bool copied(const AacDriveSlice* found, AacDriveSlice& drive)
{
    // Copying while the caller holds the lock lets the result outlive it; when nothing is found,
    // `drive` stays as it was.
    if (found != nullptr)
        drive = *found;
    return found != nullptr;
}

} // namespace

bool AacDriveSlices::driveOfSlice(int32_t slice, AacDriveSlice& drive) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return copied(state_->bySlice(slice), drive);
}

bool AacDriveSlices::driveOfHandle(uint32_t handle, AacDriveSlice& drive) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return copied(state_->byHandle(handle), drive);
}

AacDriveSlices::AacDriveSlices(AacAdapter& adapter)
{
    // The handlers capture this pointer and not the object, so the state lives as long as they do.
    const std::shared_ptr<State> state = state_;
    adapter.setContainerHandler(AacVmContainerConfig, CtGetSliceFromDevt, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const AacDriveSlice* drive = state->byHandle(request.parameters[0]);
        if (drive == nullptr || drive->slice < 0)
            return statusOnly(NoSlice, 32);
        // The slice number itself travels as the status: a drive on slice 3 answers 3, one without
        // a slice answers all ones.
        AacContainerAnswer answer = statusOnly(static_cast<uint32_t>(drive->slice), 32);
        Aac::Bytes out(answer.data);
        out.u32(8, drive->owner);
        out.u32(12, drive->handle);
        out.u32(20, drive->type);
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtGetSliceInfo, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        AacContainerAnswer answer = statusOnly(AacCtStatus::Ok, 32);
        const AacDriveSlice* drive = state->bySlice(static_cast<int32_t>(request.parameters[0]));
        // An unknown slice still answers Ok, with all 32 bytes zero.
        if (drive == nullptr)
            return answer;
        Aac::Bytes out(answer.data);
        out.u32(12, drive->handle);
        out.u32(20, drive->type);
        out.u32(24, drive->capacityBlocks);
        out.u32(28, drive->capacityBlocks);
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtReadMbr, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const AacDriveSlice* drive = state->bySlice(static_cast<int32_t>(request.parameters[0]));
        if (drive == nullptr || !drive->bootRecordReadable)
            return statusOnly(AacCtStatus::NoData, 48);
        AacContainerAnswer answer = statusOnly(CtStatusMbrRead, 48);
        // A readable slice without a boot record gets the same status, but its first word stays 0.
        if (drive->hasBootRecord)
            Aac::Bytes(answer.data).u32(0, SliceCookie);
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtReadData, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const int32_t slice = static_cast<int32_t>(request.parameters[0]);
        // Recorded before the slice is looked up, so reads of unknown slices count as well.
        state->reads[slice].push_back(request.parameters[1]);
        const AacDriveSlice* drive = state->bySlice(slice);
        // What was read goes back in the FIB: no more than a FIB holds.
        return statusOnly(drive != nullptr ? CtStatusReadData : AacCtStatus::NoData, std::min<size_t>(request.answerSize, LargestFib));
    });
    adapter.setDeviceControlHandler(GetDeviceCapacity, [state](const AacAdapter::DeviceControl& request, Aac::Bytes data) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const AacDriveSlice* drive = state->byHandle(request.handle);
        if (drive == nullptr)
            return IoctlBadHandle;
        if (!drive->capacityAnswered)
            return IoctlIo;
        // A buffer under 8 bytes is left untouched, yet the request still succeeds.
        if (data.size() >= 8) {
            data.u32(0, drive->capacityBlocks);
            data.u32(4, drive->blockSize);
        }
        // Unsigned to match the other returns: the lambda's return type is deduced, and a plain 0
        // would not compile.
        return 0u;
    });
}

void AacDriveSlices::add(const AacDriveSlice& drive)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The size before the push is the new drive's position, so both maps are filled first. emplace
    // keeps an existing entry: a second drive with the same handle is listed, but lookups by that
    // handle still give the first.
    state_->firstByHandle.emplace(drive.handle, state_->drives.size());
    state_->firstBySlice.emplace(drive.slice, state_->drives.size());
    state_->drives.push_back(drive);
}

unsigned AacDriveSlices::reads(int32_t slice) const
{
    // Takes no lock of its own, because readBlocks() locks the same non-recursive mutex.
    return static_cast<unsigned>(readBlocks(slice).size());
}

std::vector<uint32_t> AacDriveSlices::readBlocks(int32_t slice) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto found = state_->reads.find(slice);
    return found == state_->reads.end() ? std::vector<uint32_t>() : found->second;
}

unsigned AacDriveSlices::totalReads() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    unsigned total = 0;
    for (const auto& entry : state_->reads)
        total += static_cast<unsigned>(entry.second.size());
    return total;
}

} // namespace Sim
