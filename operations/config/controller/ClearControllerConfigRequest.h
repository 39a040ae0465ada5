// The Clear Controller Configuration request (512 bytes: the action bits at
// 0, the physical drive a per-drive action names at 4, the rest zero), sent
// on a controller or a drive's forwarding transport through the shared
// command runner, which publishes a failure into the result.
#pragma once

#include "core/operations/OperationReturn.h"
#include "operations/config/module/ConfigRecords.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/ClearControllerConfigLayout.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <cstdint>

namespace ClearControllerConfigRequest {

namespace Layout = StructureLayouts::ClearControllerConfigLayout;
constexpr std::size_t Size = Layout::RecordSize;
constexpr std::size_t ActionBitsOffset = Layout::at("dwActionBits");
constexpr std::size_t DriveSpecifierOffset = Layout::at("dwDriveSpecifier");
// The controller's whole configuration.
constexpr uint32_t ClearController = 1;
// The configuration kept on the drive named in the request.
constexpr uint32_t ClearDrive = 2;

template <class Transport>
bool send(Transport& transport, uint32_t action, uint16_t driveNumber, Core::OperationReturn& result)
{
    Common::copy_ptr<_CLEAR_CONTROLLER_CONFIG> payload(Size);
    Common::WireBytes request(payload.bytes(), payload.size());
    request.setLe32(ActionBitsOffset, action);
    request.setLe32(DriveSpecifierOffset, driveNumber);
    SetControllerCommand<ClearControllerConfigTrait> clear(payload.bytes(), payload.size());
    return DeviceCommandReturn::executeCommand(clear, transport, result);
}

} // namespace ClearControllerConfigRequest
