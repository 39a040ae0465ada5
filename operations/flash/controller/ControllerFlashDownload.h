// The controller's flash download for devices behind it (BMIC 6Ch): the
// whole image in one write, CDB byte 3 naming the target (the cache module,
// a drive carrier or a backplane microcontroller) and byte 2 its index.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstdint>

namespace Operations {
namespace ControllerFlash {

enum Target : uint8_t { CacheModule = 0x00, DriveCarrier = 0x01, BackplaneMicrocontroller = 0x02 };

// CDB bytes 2 to 5: the index, the target, then two zero bytes.
constexpr uint32_t parameterFor(Target target, uint8_t index)
{
    return static_cast<uint32_t>(index) << 24 | static_cast<uint32_t>(target) << 16;
}

// Whether the controller's firmware family (MERCAN or STRENK) takes the
// downloads for carriers and cache modules.
bool familyTakesDownloads(const Core::Device& controller);

// The image of the two buffer arguments, which must both be present. Its
// length travels in the CDB's 16 bits: a size of 0 or above 65535 is
// refused before anything is read, as is an address that does not hold
// that many bytes; each refusal marks `result` invalid and answers null.
const unsigned char* image(const Core::DeviceOperation& operation, uint32_t& size, Core::OperationReturn& result);

// Sends a copy of `size` bytes of `image` to `controller` in one command.
template <class Trait>
bool download(BMICDevice& controller, const unsigned char* image, uint32_t size, uint32_t parameter,
              uint8_t driveIndexHigh, Core::OperationReturn& result)
{
    SetControllerCommand<Trait> command(image, size, parameter);
    command.driveIndexHigh = driveIndexHigh;
    return DeviceCommandReturn::executeCommand(command, controller, result);
}

} // namespace ControllerFlash
} // namespace Operations
