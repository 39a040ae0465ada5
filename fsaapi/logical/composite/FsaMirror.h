// Mirrors of existing logical drives: mirroring a drive onto further
// drives, the mirror maintenance call (unmirror, split off a copy, scrub,
// check), and growing a volume set by one chunk.
#pragma once

#include "fsaapi/checks/PckSpaceChecks.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

enum : uint32_t {
    FSA_MIRROR_UNMIRROR = 0,
    FSA_MIRROR_SPLIT = 1,
    FSA_MIRROR_SCRUB = 4,
    FSA_MIRROR_CHECK = 5,
};

enum : FSA_STATUS {
    FSA_STS_TOO_MANY_MIRROR_DRIVES = 27,
    FSA_STS_UNKNOWN_MIRROR_OPERATION = 30,
    FSA_STS_MIRROR_OF_CONTAINERS = 95,
    FSA_STS_TOO_FEW_MIRROR_DRIVES = 154,
    FSA_STS_CHUNK_TOO_SMALL = 310,
    FSA_STS_DRIVE_PARTITIONS_FULL = 581,
};

// Mirrors the logical drive `container` onto the `count` drives (one per
// member of a multilevel drive); the address is refreshed afterwards.
FSA_STATUS FsaCreateMirrorFromVolume(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t count,
                                     const FSA_STORAGE_DEVICE* drives);
// `copy` receives the split-off drive (operation 1).
FSA_STATUS FsaMirror(FSA_HANDLE handle, uint32_t operation, tag_FSA_CONTAINER* container, tag_FSA_CONTAINER* copy);
// Adds the chunk `space` (at least 32 MiB) to the volume set `container`.
FSA_STATUS FsaGrowPrimaryVolumeSet(FSA_HANDLE handle, const tag_FSA_CONTAINER* container,
                                   const FSA_STORAGE_DEVICE_SPACE* space, uint32_t unused, uint32_t blockSize);
