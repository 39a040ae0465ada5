// The pieces of a simulated machine with disks behind plain adapters that
// the drive discovery tests share.
#pragma once

#include "simulator/kernel/FakeSysfs.h"
#include "simulator/kernel/SimKernel.h"

#include <string>

namespace DiscoveryTest {

// Mount tables without a mount or a swap line.
inline void withoutMounts(Sim::Kernel& kernel)
{
    kernel.addFile("/etc/mtab", "");
    kernel.addFile("/etc/fstab", "");
}

// An AHCI function at 0000:00:1f.2; its sysfs folder.
inline std::string addAhciFunction(Sim::Kernel& kernel)
{
    return Sim::addPciFunction(kernel, {"0000:00:1f.2", "0x010601", "0x8086", "0x2922", "0x1af4", "0x1100", "ahci"});
}

} // namespace DiscoveryTest
