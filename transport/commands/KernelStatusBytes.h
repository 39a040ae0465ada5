// The kernel's own verdict on a SCSI command it carried: the host byte (sg's
// host_status, bsg's transport_status) and the driver byte (driver_status)
// of a delivered SG_IO, named once for every reader of both families.
#pragma once

#include <cstdint>

namespace Interface {
namespace SysMod {
namespace Command {

namespace HostByte {
inline constexpr uint32_t NoConnect = 0x01; // DID_NO_CONNECT: the target could not be reached
inline constexpr uint32_t BusBusy = 0x02;   // DID_BUS_BUSY
inline constexpr uint32_t TimedOut = 0x03;  // DID_TIME_OUT: the driver gave up waiting
inline constexpr uint32_t BadTarget = 0x04; // DID_BAD_TARGET
inline constexpr uint32_t Aborted = 0x05;   // DID_ABORT
inline constexpr uint32_t Parity = 0x06;    // DID_PARITY
inline constexpr uint32_t BusReset = 0x08;  // DID_RESET
// The transport lost the path to the target: it blocked the port while it
// tries to get the link back (DID_TRANSPORT_DISRUPTED), or failed the
// command at once once that try ran out (DID_TRANSPORT_FAILFAST).
inline constexpr uint32_t TransportDisrupted = 0x0E;
inline constexpr uint32_t TransportFailFast = 0x0F;
} // namespace HostByte

namespace DriverByte {
inline constexpr uint32_t TimedOut = 0x06; // DRIVER_TIMEOUT
inline constexpr uint32_t SenseBit = 0x08; // DRIVER_SENSE: sense data is present, no fault

// What the driver byte says went wrong: the byte without its sense bit.
constexpr uint32_t fault(uint32_t driverStatus) { return driverStatus & ~SenseBit; }
} // namespace DriverByte

} // namespace Command
} // namespace SysMod
} // namespace Interface
