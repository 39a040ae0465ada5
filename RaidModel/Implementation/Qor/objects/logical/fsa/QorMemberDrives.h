// Finding the hard drive behind a firmware-API storage-device address, and
// the placeholder drive put into the tree for a member the controller no
// longer shows, so that chunks and member lists can still point at it.
#pragma once

#include "RaidLib/types/Addr.h"
#include "fsaapi/base/FsaTypes.h"

class Adapter;
class HardDrive;

// The model's device id of a drive: target + LUN * 65536.
unsigned long qorFsaDeviceId(uint32_t target, uint32_t lun);
// The hard drive at the device's bus, target and LUN below `adapter`, or
// null.
HardDrive* getHardDriveFromFsa(Adapter* adapter, const FSA_STORAGE_DEVICE& device);
// A "*MISSING*" dead drive of size 0 at `address` (its channel made when
// absent); null when it cannot be made. `address` then names the channel:
// its device id is unset, and a channel id of 0xFFFFFFFF becomes 0.
HardDrive* addDeadHardDrive(Adapter* adapter, Addr& address);
// True for a drive addDeadHardDrive made: failed, of size 0, its vendor
// "*MISSING*".
bool isDeadHardDrive(const HardDrive* drive);
