// The parts of sysfs, procfs and /dev through which the aacraid driver
// shows its adapters: the PCI driver entry, one SCSI host per adapter
// (proc_name "aacraid"), the driver's major number in /proc/devices, and
// the /dev/aacN nodes that open to simulated adapters. The driver
// registers a character major only: it makes no class and no device, so
// sysfs has nothing that numbers a node.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/kernel/SimKernel.h"

#include <memory>
#include <string>
#include <vector>

namespace Sim {

constexpr unsigned AacMajor = 250;

struct AacDriverTree {
    explicit AacDriverTree(Kernel& kernel, unsigned majorNumber = AacMajor);

    // The PCI driver entry and /proc/devices naming the major number.
    void addDriver();
    // A SCSI host of the aacraid driver (sysfs), or of another driver.
    void addHost(int host, const std::string& procName = "aacraid");
    // The older layout: /proc/scsi/aacraid/<host> without a sysfs driver entry.
    void addProcHost(int host);
    // An adapter answering for minor `index`: a node made with mknod opens
    // to it; with `makeNode` the node /dev/aac<index> is made at once.
    void addAdapter(unsigned index, std::shared_ptr<AacAdapter> adapter, bool makeNode = true);
    // A SCSI device line of /proc/scsi/scsi.
    void addScsiDevice(const std::string& vendor, const std::string& model);

    Kernel& kernel;
    unsigned majorNumber;
    std::string scsiList = "Attached devices:\n";
};

} // namespace Sim
