#include "simulator/aac/physical/AacSmartPages.h"

namespace Sim {

namespace {

constexpr uint32_t IoctlIo = 5;

} // namespace

AacSmartPages::AacSmartPages(AacAdapter& adapter)
{
    auto state = state_;
    adapter.setDeviceControlHandler(ReadModePage, [state](const AacAdapter::DeviceControl& request, Aac::Bytes data) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const auto drive = state->drives.find(request.handle);
        const uint32_t page = data.u32(0);
        if (drive == state->drives.end() || (page != FirstReading && page != SecondReading))
            return IoctlIo;
        const AacSmartReading& reading = page == FirstReading ? drive->second.first : drive->second.second;
        if (!reading.answered)
            return IoctlIo;
        data.u8(11, reading.flags);
        data.u8(12, reading.status);
        data.putBigEndian(13, 4, reading.valueC);
        data.putBigEndian(17, 4, reading.valueA);
        return 0u;
    });
    adapter.setDeviceControlHandler(GetDeviceStatus, [state](const AacAdapter::DeviceControl& request, Aac::Bytes data) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const auto drive = state->drives.find(request.handle);
        if (drive == state->drives.end() || !drive->second.statusAnswered)
            return IoctlIo;
        data.u32(0, drive->second.deviceStatus);
        return 0u;
    });
}

void AacSmartPages::set(uint32_t handle, const AacSmartDrive& drive)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->drives[handle] = drive;
}

} // namespace Sim
