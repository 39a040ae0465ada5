// The kind of a physical device behind an adapter: the key of the physical
// device map and the device-type word of the handles made for it.
#pragma once

namespace Interface {
namespace SysMod {
namespace Discovery {

enum EnPhysicalDeviceType {
    PhysicalDrive = 0,
    TapeDrive = 1,
    Expander = 5,
    Sep = 6,
    ExternalArrayController = 7,
    UnknownPhysicalDevice = 8
};

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
