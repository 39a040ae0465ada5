// The fields of a device handle by index, and the texts this layer compares
// them with. A handle is 27 texts joined by "\r\n".
#pragma once

#include <cstddef>

namespace Core {
namespace SysMod {

constexpr std::size_t HandleFieldCount = 27;
constexpr const char* HandleSeparator = "\r\n";

namespace HandleField {
constexpr std::size_t PciIdentity = 0;
constexpr std::size_t PciSubsystemIdentity = 1;
constexpr std::size_t UniqueKey = 3;
constexpr std::size_t NodePath = 4;
constexpr std::size_t Slot = 5;
constexpr std::size_t SerialNumber = 6;
constexpr std::size_t Status = 9;
constexpr std::size_t DriverName = 11;
constexpr std::size_t DriverVersion = 13;
constexpr std::size_t VolumeIdentifier = 18;
constexpr std::size_t DeviceIndex = 19;
constexpr std::size_t AdapterKind = 20;
constexpr std::size_t Address = 21;
constexpr std::size_t InterfaceType = 22;
constexpr std::size_t DeviceType = 23;
constexpr std::size_t ParentAddress = 24;
} // namespace HandleField

} // namespace SysMod
} // namespace Core
