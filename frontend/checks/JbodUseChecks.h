// The use test of deleting a JBOD: the host reaches a JBOD as a disk of its
// own, whose node the back end found (the drive's access name), and the
// kernel's tables tell whether that disk or a partition of it is mounted,
// held by another block device or active swap.
#pragma once

class HardDrive;

// True, after the refusal on standard error, when JBOD `drive` is in use
// or its use cannot be known (no host disk was found for it, or the
// kernel's tables cannot be read): it is not to be deleted.
bool refusedAsUsedJbod(HardDrive& drive);
