// The erase request shared by starting, stopping and re-enabling a drive's
// erase: the controller's erase-state buffer is sensed (Sense Drive Erase
// Progress, E5h), every per-drive request word of the copy cleared, the one
// drive's word set, and the copy written back (Erase Drive, E4h), so one
// request addresses one drive whatever the controller reported for others.
//
// The buffer holds a word array per kind of drive only on controllers of
// more than 128 physical units (physical drives) or more than 32 logical
// units (logical drives), at the byte offsets in its first two 32-bit
// fields. A request for a drive of a controller without its array, for a
// drive number beyond the array, or on a buffer whose array does not lie
// inside it, sends no write and fails.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"

#include <cstdint>

class BMICDevice;

namespace Operations {
namespace EraseRequest {

// Request words.
constexpr uint16_t Start = 0x0001;
constexpr uint16_t Stop = 0x0002;
constexpr uint16_t LogicalDrive = 0x8000;

enum class Target { PhysicalDrive, LogicalDrive };

// Sends the request for drive `number` when `result` is still a success;
// a failed command leaves its statuses in `result`.
void send(BMICDevice& transport, Target target, unsigned short number, uint16_t word, Core::OperationReturn& result);

// The same for `device`, a logical drive (by its logical-drive number) or
// else a physical drive (by its physical-drive number).
void sendFor(Core::Device& device, BMICDevice& transport, uint16_t word, Core::OperationReturn& result);

// The drive's place can be addressed on the controller behind `transport`.
bool addressable(const BMICDevice& transport, Target target, unsigned short number);

} // namespace EraseRequest
} // namespace Operations
