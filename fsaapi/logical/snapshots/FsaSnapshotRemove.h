// Taking a snapshot pair apart again: the snapshot drive leaves the host,
// the controller drops the pair, and the hidden backing drive returns to
// the snapshot drive's number (or its leftovers are cleared when the pair
// is already half gone).
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Removes the snapshot of which `drive` is the source or the snapshot.
// `operation` is FSA_SO_REMOVE (refused with 145 while a job runs on the
// drive) or FSA_SO_REMOVE_ALWAYS (the form drive deletion uses: a disk the
// host holds is removed by force, and a backing drive already gone is
// tolerated). 185 for a drive that belongs to no snapshot pair.
FSA_STATUS FsaSnapshotRemove(FSAAPI_CONTEXT* context, uint32_t operation, const tag_FSA_CONTAINER& drive);
