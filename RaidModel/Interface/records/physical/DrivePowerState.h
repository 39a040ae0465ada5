// The power state a hard drive reports (HardDrive::pmState): spinning at
// full speed, slowed down, or powered off.
#pragma once

#include <cstdint>

namespace DrivePowerState {

// A controller that reports no power state for the drive.
inline constexpr uint64_t Unreported = 0;
inline constexpr uint64_t FullRpm = 1;
inline constexpr uint64_t ReducedRpm = 2;
inline constexpr uint64_t PoweredOff = 3;

// A drive its power management has slowed down or powered off: a command
// sent to it would spin it up.
constexpr bool spunDown(uint64_t pmState) { return pmState == ReducedRpm || pmState == PoweredOff; }

} // namespace DrivePowerState
