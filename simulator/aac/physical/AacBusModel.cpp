/*
 * Answers the bus, device-walk, probe and fingerprint controls of a simulated adapter from a list
 * of devices kept in bus, target, LUN order. The constructor binds handlers that share one state
 * object with the model, so devices added or edited later appear in the next answer. Handlers and
 * public methods take the state's mutex, and the State methods rely on their caller holding it.
 * Handles are computed from a device's address rather than stored, and a lazily built index maps
 * them back.
 */
#include "simulator/aac/physical/AacBusModel.h"

#include <algorithm>
#include <tuple>

namespace Sim {

namespace {

constexpr uint32_t IoctlIo = 5;
constexpr uint32_t GetFirst = 1;

std::tuple<uint32_t, uint32_t, uint32_t> orderOf(const AacProbedDevice& device)
{
    return std::make_tuple(device.bus, device.target, device.lun);
}

void copyText(Aac::Bytes data, size_t offset, const std::string& text, size_t width)
{
    // Text longer than its field is cut to the width, and shorter text is not padded here.
    data.copy(offset, text.data(), std::min(text.size(), width));
}

} // namespace

uint32_t AacBusModel::State::handleOf(uint32_t bus, uint32_t target, uint32_t lun) const
{
    // Bus 1, target 2, LUN 3 becomes 0x01030002 in the wide form and 128 + 48 + 2 = 178 in the
    // narrow one. Parts too large for their bits are masked, so narrow targets 2 and 18 give the
    // same handle.
    if (wide)
        return ((bus & 0xFFu) << 24) | ((lun & 0xFFu) << 16) | (target & 0xFFFFu);
    return ((bus & 0x3Fu) << 7) | ((lun & 0x7u) << 4) | (target & 0xFu);
}

std::array<uint32_t, 3> AacBusModel::State::decode(uint32_t handle) const
{
    // Undoes handleOf() but returns bus, target, LUN, the order in which the devices are sorted,
    // not the order of the bits.
    if (wide)
        return {handle >> 24, handle & 0xFFFFu, (handle >> 16) & 0xFFu};
    return {(handle >> 7) & 0x3Fu, handle & 0xFu, (handle >> 4) & 0x7u};
}

const AacProbedDevice* AacBusModel::State::byHandle(uint32_t handle) const
{
    // The index is rebuilt on the first lookup after an addition, since an insertion shifts
    // positions in the list. emplace keeps the first device when two share a handle.
    if (!handlesKnown) {
        firstByHandle.clear();
        for (size_t i = 0; i < devices.size(); ++i)
            firstByHandle.emplace(handleOf(devices[i].bus, devices[i].target, devices[i].lun), i);
        handlesKnown = true;
    }
    const auto hit = firstByHandle.find(handle);
    return hit != firstByHandle.end() ? &devices[hit->second] : nullptr;
}

const AacProbedDevice* AacBusModel::State::after(uint32_t handle, bool first) const
{
    if (first)
        return devices.empty() ? nullptr : &devices.front();
    // The comparison uses the decoded address because handles sort differently: in the narrow form
    // target 1, LUN 1 is 17 yet comes before target 2, LUN 0, which is 2. The handle need not
    // belong to a device; the walk continues from where it would stand.
    const auto at = decode(handle);
    const auto from = std::make_tuple(at[0], at[1], at[2]);
    // The devices are kept in bus, target, LUN order.
    const auto next = std::upper_bound(devices.begin(), devices.end(), from,
                                       [](const auto& place, const AacProbedDevice& device) { return place < orderOf(device); });
    return next != devices.end() ? &*next : nullptr;
}

void AacBusModel::State::writeBusInfo(Aac::Bytes data, bool enhanced) const
{
    // The one-byte arrays at 12 and 22 have room for ten buses each, so further entries are
    // dropped, though the count word still gives the full number.
    const size_t count = std::min<size_t>(buses.size(), 10);
    data.u32(4, static_cast<uint32_t>(buses.size()));
    data.u32(8, devicesPerBus);
    for (size_t i = 0; i < count; ++i) {
        data.u8(12 + i, buses[i].id);
        data.u8(22 + i, buses[i].kind);
    }
    if (!enhanced)
        return;
    data.u32(32, busVersion);
    for (size_t i = 0; i < count; ++i) {
        data.u32(36 + 4 * i, buses[i].type);
        data.u8(76 + i, buses[i].ports);
        data.u16(86 + 2 * i, buses[i].speed);
    }
}

void AacBusModel::State::writeProbe(const AacProbedDevice& device, Aac::Bytes data, bool enhanced) const
{
    copyText(data, 0, device.inquiry, 24);
    copyText(data, 24, device.revision, 4);
    data.u8(32, device.slot);
    data.u8(36, device.peripheral);
    data.u8(44, device.removable ? 0x80 : 0);
    copyText(data, 60, device.vendorSpecific, 16);
    data.u32(76, device.identWord);
    // Ready sets bit 1 and SMART capability bit 0, so a ready drive with SMART reports 3.
    data.u8(80, static_cast<uint8_t>((device.ready ? 0x02 : 0) | (device.smartCapable ? 0x01 : 0)));
    data.u32(92, device.bus);
    data.u32(96, device.target);
    data.u32(100, device.lun);
    data.u8(104, device.transferFlags);
    data.u8(105, device.wide);
    data.u8(106, device.rateFactor);
    data.u8(107, device.transferOffset);
    // The basic form ends here, and its caller's buffer is not touched from 108 on.
    if (!enhanced)
        return;
    data.u32(108, probeVersion);
    data.u32(112, device.speed);
    data.u32(116, device.busType);
    data.u32(120, device.deviceType);
    data.putBigEndian(124, 8, device.worldWideName);
    data.u32(148, device.queue);
    data.u32(152, device.enclosure);
}

AacBusModel::AacBusModel(AacAdapter& adapter, bool wideHandles)
{
    state_->wide = wideHandles;
    const std::shared_ptr<State> state = state_;
    // One handler serves both commands and tells them apart by the request's command, so the
    // shared fields cannot differ between the two forms.
    auto busInfo = [state](const AacAdapter::DeviceControl& request, Aac::Bytes data) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->writeBusInfo(data, request.command == EnhancedGetBusInfo);
        return 0u;
    };
    adapter.setDeviceControlHandler(EnhancedGetBusInfo, busInfo);
    adapter.setDeviceControlHandler(GetBusInfo, busInfo);
    adapter.setDeviceControlHandler(GetDeviceHandle, [state](const AacAdapter::DeviceControl&, Aac::Bytes data) {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Word 0 carries the previous handle in and the next one out, so a caller can walk the
        // devices by passing the same buffer back. The error answer marks the end of the walk, or
        // an empty list.
        const AacProbedDevice* found = state->after(data.u32(0), data.u32(8) == GetFirst);
        if (found == nullptr)
            return IoctlIo;
        data.u32(0, state->handleOf(found->bus, found->target, found->lun));
        return 0u;
    });
    auto probe = [state](const AacAdapter::DeviceControl& request, Aac::Bytes data) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const bool enhanced = request.command == EnhancedGetDeviceProbeInfo;
        const AacProbedDevice* device = state->byHandle(request.handle);
        // With the enhanced probe turned off, the basic one still answers. A device that does not
        // answer probes fails both, yet the walk still lists it and its fingerprint can still be
        // read.
        if ((enhanced && !state->enhancedProbe) || device == nullptr || !device->answersProbe)
            return IoctlIo;
        state->writeProbe(*device, data, enhanced);
        return 0u;
    };
    adapter.setDeviceControlHandler(EnhancedGetDeviceProbeInfo, probe);
    adapter.setDeviceControlHandler(GetDeviceProbeInfo, probe);
    adapter.setDeviceControlHandler(GetDeviceFingerPrint, [state](const AacAdapter::DeviceControl& request, Aac::Bytes data) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const AacProbedDevice* device = state->byHandle(request.handle);
        if (device == nullptr)
            return IoctlIo;
        data.u32(0, device->fingerprint);
        return 0u;
    });
}

void AacBusModel::setBuses(std::vector<AacBusEntry> buses, uint32_t devicesPerBus, uint32_t version)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->buses = std::move(buses);
    state_->devicesPerBus = devicesPerBus;
    state_->busVersion = version;
}

void AacBusModel::setProbeVersion(uint32_t version, bool enhanced)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->probeVersion = version;
    state_->enhancedProbe = enhanced;
}

void AacBusModel::add(const AacProbedDevice& device)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto& devices = state_->devices;
    // upper_bound places a device after those with an equal address, so the one added first is the
    // one a handle lookup finds.
    devices.insert(std::upper_bound(devices.begin(), devices.end(), device,
                                    [](const AacProbedDevice& a, const AacProbedDevice& b) { return orderOf(a) < orderOf(b); }),
                   device);
    state_->handlesKnown = false;
}

bool AacBusModel::change(uint32_t handle, const std::function<void(AacProbedDevice&)>& edit)
{
    // The edit runs with the mutex held, so it must not call back into this model, which would
    // lock it again. It must also leave bus, target and LUN alone, as neither the sort order nor
    // the handle index is refreshed here.
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (AacProbedDevice& device : state_->devices)
        if (state_->handleOf(device.bus, device.target, device.lun) == handle) {
            edit(device);
            return true;
        }
    // False tells the caller that no device has this handle and that the edit did not run.
    return false;
}

bool AacBusModel::setPeripheral(uint32_t handle, uint8_t peripheral)
{
    return change(handle, [peripheral](AacProbedDevice& device) { device.peripheral = peripheral; });
}

bool AacBusModel::setRevision(uint32_t handle, const std::string& revision)
{
    return change(handle, [&revision](AacProbedDevice& device) { device.revision = revision; });
}

uint32_t AacBusModel::handleOf(uint32_t bus, uint32_t target, uint32_t lun) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->handleOf(bus, target, lun);
}

} // namespace Sim
