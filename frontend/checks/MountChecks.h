// The mount test the changes to a firmware-API logical drive share: the
// drive's mount point as the back end read it from the host's mount table,
// and the refusal where no table could be read.
#pragma once

class LogicalDrive;

// The reason a change is refused when the drive's mounts cannot be known,
// completing "... cannot be deleted: " and the like.
extern const char* const MountsUnknownText;

// No mount table could be read for the drive ("unknown"): whether it is
// mounted cannot be told, so a change that checks it is refused.
bool mountsUnknown(const LogicalDrive& drive);

// True, after the refusal on standard error, when logical device `number`
// is mounted (whole or by a partition) or its mounts cannot be known: it
// is not to be deleted.
bool refusedAsMounted(const LogicalDrive& drive, int number);
