// Which physical devices of a controller's tree stand for real drives.
//
// When the firmware rejects a member of a logical drive, the back end keeps
// the member's chunk on a failed hard drive at the placeholder address
// (channel 0xFFFF, device 0xFFFFFFFF), shared by every rejected member of
// the controller. That object is no drive of its own: it has no place on a
// channel and is neither listed nor counted as a failed drive.
#pragma once

class PhysicalDevice;

// True for the placeholder of rejected members: its channel or its device
// id is 0xFFFF in the low 16 bits.
bool isRejectedMemberPlaceholder(PhysicalDevice* device);

// True for the stand-in the back end puts in place of a member it no
// longer finds (the placeholder of rejected members is one), as the back
// end tells it (isDeadHardDrive). It answers no request of its own.
bool isMissingMemberStandIn(PhysicalDevice* device);

// True for a hard drive in the Failed state that counts as a defunct disk
// drive: not a device whose id is 255 in the low 16 bits, and not the
// placeholder of rejected members.
bool isDefunctDiskDrive(PhysicalDevice* device);
