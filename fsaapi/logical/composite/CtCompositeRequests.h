// The container requests that build a logical drive out of another or add
// a level to one: mirrors onto further drives, a volume set grown by a
// chunk, promotion and an added level. Each raises its failure.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GEN_MIRROR = 26,
    CT_GEN_MIRROR2 = 27,
    CT_VOLUME_ADD = 44,
    CT_PROMOTE = 71,
    CT_ADD_LEVEL = 98,
};

// The most drives one mirror request names.
constexpr uint32_t MIRROR_COMMAND_MAX_DRIVES = 32;
constexpr uint32_t MIRROR_COMMAND_SIZE = 136;

// The request that mirrors each member of a logical drive onto a drive.
struct MirrorCommand {
    uint16_t container;
    uint16_t count;
    uint32_t reserved;
    uint32_t slices[MIRROR_COMMAND_MAX_DRIVES];
};
static_assert(sizeof(MirrorCommand) == MIRROR_COMMAND_SIZE, "mirror request is 136 bytes");

// Mirrors the one-partition drive `container` onto `slice`: 42 when the
// drive is locked, 47 for another refusal.
void CT_GenerateMirror(FSAAPI_CONTEXT* context, uint32_t container, uint32_t slice);
// Mirrors each member of a multilevel drive; 7 for more than 32 drives.
void CT_GenerateMirror2(FSAAPI_CONTEXT* context, const MirrorCommand& command);
// Adds `blocks` (512-byte) of `slice` to the volume set `container`: 42
// when locked, 46 for another refusal.
void CT_VolumeAdd(FSAAPI_CONTEXT* context, uint32_t container, uint32_t slice, uint32_t blocks);
// 11 (no such drive), 22 (cannot be promoted) or 108.
void CT_Promote(FSAAPI_CONTEXT* context, uint32_t container);
// 127 when refused.
void CT_AddLevel(FSAAPI_CONTEXT* context, uint32_t container);
