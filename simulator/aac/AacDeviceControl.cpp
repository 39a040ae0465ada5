// The adapter's device control front end (VM_Ioctl container FIBs: bus
// information, device probes and device tasks), its answer to the
// set-dynamic-properties request, and its connector map.
#include "simulator/aac/AacAdapter.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t EnhancedGetBusInfo = 12;
constexpr uint32_t GetBusInfo = 9;
constexpr uint32_t StatusNotSupported = 10004;
constexpr uint32_t StatusIo = 5;

} // namespace

// Each kept request is turned back into plain bytes under the lock, so the caller gets its own
// list, which later requests do not change.
std::vector<AacAdapter::DeviceControl> AacAdapter::deviceControls() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<DeviceControl> spelled;
    spelled.reserve(deviceControls_.size());
    deviceControls_.forEach([&](const KeptDeviceControl& kept) {
        spelled.push_back(DeviceControl{kept.scsiMethod, kept.handle, kept.command, ByteLog::bytesOf(kept.data)});
    });
    return spelled;
}

// A later handler for the same command replaces the earlier one. Handlers are looked up first, so
// one set for a bus information command also takes over the built-in answer.
void AacAdapter::setDeviceControlHandler(uint32_t command, DeviceControlHandler handler)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    deviceControlHandlers_[command] = std::move(handler);
}

void AacAdapter::answerDeviceControl(Aac::Fib& fib, const ByteLog::Kept* recorded)
{
    const Aac::Bytes payload = fib.payload();
    DeviceControl request;
    request.scsiMethod = payload.u32(8);
    request.handle = payload.u32(12);
    request.command = payload.u32(16);
    // A FIB size of 20 or less gives length 0 instead of wrapping below zero. The payload sets the
    // other bound: a 512-byte FIB has 480 payload bytes, so at most 460 are taken.
    const size_t length = std::min<size_t>(fib.size() > 20 ? fib.size() - 20u : 0u, payload.size() - 20);
    // Logged before any answer is written, because the answer goes into the same bytes the request
    // came in.
    deviceControls_.emplace_back(KeptDeviceControl{request.scsiMethod, request.handle, request.command,
                                                   keptFibPart(fib, recorded, payload.data() + 20, length)});
    // A view over the FIB, not a copy: what a handler or the code below writes here reaches the
    // caller, while request.data holds the bytes as they were sent.
    const Aac::Bytes data(payload.data() + 20, length);

    uint32_t status = StatusNotSupported;
    auto handler = deviceControlHandlers_.find(request.command);
    if (handler != deviceControlHandlers_.end()) {
        request.data.assign(payload.data() + 20, payload.data() + 20 + length);
        status = handler->second(request, data);
    } else if (request.command == EnhancedGetBusInfo || request.command == GetBusInfo) {
        if (request.command == EnhancedGetBusInfo && !model_.enhancedBusInfo) {
            status = StatusIo;
        } else {
            data.u32(4, model_.busCount);
            data.u32(8, model_.devicesPerBus);
            if (request.command == EnhancedGetBusInfo)
                data.u32(32, model_.busInfoVersion);
            status = 0;
        }
    }
    // Written last, over the request's first payload word. A command with neither a handler nor a
    // built-in answer ends here with StatusNotSupported and its data unchanged.
    payload.u32(0, status);
}

void AacAdapter::answerSetDynamicProperties(Aac::Fib& fib)
{
    const Aac::Bytes payload = fib.payload();
    payload.u32(0, model_.setPropertiesStatus);
    payload.u32(40, model_.setPropertiesDetail);
}

void AacAdapter::answerConnectorMap(Aac::Fib& fib)
{
    const Aac::Bytes payload = fib.payload();
    payload.clear(0, payload.size());
    // With no map in the model the answer stays all zero, including the first word, which is 1
    // when a map follows.
    if (model_.connectorMap.empty())
        return;
    payload.u32(0, 1);
    payload.u8(4, model_.connectors);
    payload.u8(5, model_.lanes);
    payload.copy(20, model_.connectorMap.data(), std::min(model_.connectorMap.size(), payload.size() - 20));
}

} // namespace Sim
