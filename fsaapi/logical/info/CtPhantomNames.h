// How a partition record names the logical drives it belongs to, as the
// phantom logical-drive calls read it.
#pragma once

#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Which owner of a partition record a unique identifier is asked for.
enum : uint32_t { UID_FIRST_OWNER = 0, UID_SECOND_OWNER = 1, UID_LINKED = 2 };

// A partition with a place on its drive (a start sector), or a pass-through
// partition, which has none.
bool CtPartitionOnDrive(const Partition& p);
// The two snapshot-link bytes together; 0 when the partition has no link.
uint32_t CtPartitionSnapshotLink(const Partition& p);
// The partition is the half-built source side of a morph into `container`.
bool CtPartitionIsMorphPhantom(const Partition& p, uint32_t container);
// Any of the partition's owner, snapshot, mirror or morph fields names
// `container`.
bool CtPartitionNamesContainer(const Partition& p, uint32_t container);
// The partition has `container` as an owner with members or on its
// snapshot link.
bool CtPartitionOwnedBy(const Partition& p, uint32_t container);
// The unique identifier the controller derives from partition `p` for
// owner `selector`; 0 when the request fails.
uint32_t CtPartitionUid(FSAAPI_CONTEXT* context, const Partition& p, uint32_t selector);
// The unique identifier of logical drive `container` of this adapter: from
// the context's identifier cache when it holds one other than 0, else as
// CTGetUid finds it (0 when none).
uint32_t CtKnownContainerUid(FSAAPI_CONTEXT* context, uint32_t container);
