// The disks the aacraid host presents for an adapter's JBODs. When the
// firmware makes a drive a JBOD the driver adds an sd disk on the drive's
// physical channel (the adapter's bus + 1: its containers are channel 0),
// with the drive's target and LUN; when the JBOD is taken back the disk
// goes. A disk takes the first sd name no block device has, with the
// kernel's device number of that name (or the next one free), and is
// listed below its SCSI device (/sys/class/scsi_device/<h:c:t:l>/device/
// block/<disk>) and in /sys/class/block; its node answers the SCSI
// address query with that address.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/kernel/SimKernel.h"

namespace Sim {

// From now on the JBODs `adapter` makes and takes back come and go as
// disks of SCSI host `host` on `kernel`, which outlives the adapter's use.
void presentJbodDisks(Kernel& kernel, AacAdapter& adapter, int host);

} // namespace Sim
