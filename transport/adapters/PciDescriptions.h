// Names of PCI devices from the system's PCI id database.
#pragma once

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// The name of the device whose id is eight lower-case hex digits (vendor,
// then device); "Adapter: " and the vendor's name when only the vendor is
// listed; "" when neither is, or no database can be read.
std::string GetDeviceDescription(const std::string& id);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
