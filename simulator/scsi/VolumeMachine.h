// A machine of operating-system volumes behind one AHCI adapter: disk sda
// (1000 sectors, three partitions, its first mounted twice and its second
// a swap area), a removable stick sdb, an empty card reader sdc and a disk
// sdf without a device node but with a sysfs unique id; the mount table and
// fstab. Disk sda answers on /dev/sda through SG_IO with one identity:
// INQUIRY "ATA     Disk One" with its serial page "  SN-A ", READ CAPACITY
// and an ATA identify behind ATA PASS-THROUGH.
#pragma once

#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"

#include <memory>
#include <string>

namespace Sim {

struct VolumeMachine {
    explicit VolumeMachine(Kernel& kernel);

    std::string adapterFolder; // the adapter's kernel path
    std::string sda;           // the block folder of sda
    std::shared_ptr<SimDisk> diskA;
};

} // namespace Sim
