// Hiding a logical drive from the host, and showing it again, through its
// configuration on the controller: the record Sense Logical Drive
// Configuration answers, with the hidden bit of its BIOS-disable flags set
// or cleared, written back with Set Logical Drive Configuration at the
// length it was read. The destructive operations on a logical drive (the
// drive erase, the crypto erase) hide it this way for their time, and the
// operating system is asked to rescan the controller's bus after each
// change when bus rescans are allowed.
#pragma once

#include "common/containers/CopyPtr.h"
#include "core/operations/OperationReturn.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "common/bytes/WireBytes.h"

#include <cstdint>
#include <functional>

namespace Operations {
namespace LogicalDriveHostVisibility {

// Bit 1 of the BIOS-disable flags (byte 73): the volume is hidden.
constexpr uint8_t HiddenFromHost = 0x02;

// A further change of the sensed record before it is written back (over
// its fields, or the whole record); false refuses the write.
using Edit = std::function<bool(Common::WireBytes& fields, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& record)>;

// Senses the drive's configuration, sets (`hidden`) or clears the hidden
// bit in a copy, then lets `edit` change it further when given, and writes the
// copy back; every byte neither changes is written as the controller
// answered it. Nothing is sent while `result` holds a failure. A failed
// sense or write leaves its failure in `result`; a record too short for the
// flags, or one `edit` refuses, makes `result` "ATTR_VALUE_STATUS_FAILURE"
// and is not written. Answers whether the write was sent.
bool setHidden(Schema::LogicalDrive& drive, bool hidden, Core::OperationReturn& result, const Edit& edit = Edit());

// Asks the operating system to rescan the bus of the drive's controller,
// when bus rescans are allowed; the answer is not looked at.
void rescanWhenAllowed(const Core::Device& drive);

} // namespace LogicalDriveHostVisibility
} // namespace Operations
