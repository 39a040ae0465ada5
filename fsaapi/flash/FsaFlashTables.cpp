#include "fsaapi/flash/FsaFlashTables.h"

#include "fsaapi/flash/FsaFlashRequests.h"

namespace {

enum class Group { Main, Second, Boot };

struct KindGroup {
    uint32_t kind;
    Group group;
};

constexpr KindGroup KIND_GROUPS[] = {
    {1, Group::Main},   {4, Group::Main},   {5, Group::Main},   {7, Group::Main},   {11, Group::Main},
    {14, Group::Main},  {15, Group::Main},  {16, Group::Main},  {2, Group::Second}, {6, Group::Second},
    {8, Group::Boot},   {9, Group::Boot},   {10, Group::Boot},  {12, Group::Boot},  {22, Group::Boot},
    {23, Group::Boot},  {24, Group::Boot},  {25, Group::Boot},  {26, Group::Boot},
};

struct BuildLimit {
    uint32_t adapterType;
    uint32_t build; // the image's build must be above this
};

constexpr BuildLimit BUILD_LIMITS[] = {
    {12, 4526}, {8, 3060}, {10, 3060}, {9, 2971}, {13, 2971}, {14, 2971},
};

} // namespace

bool FsaFlashImageGroup(uint32_t kind, uint32_t bootFlag, bool otherKinds, FSA_FLASH_IMAGE_GROUP& group)
{
    Group found = Group::Boot;
    bool listed = false;
    for (const KindGroup& entry : KIND_GROUPS) {
        if (entry.kind == kind) {
            found = entry.group;
            listed = true;
            break;
        }
    }
    if (!listed && !otherKinds)
        return false;
    switch (found) {
    case Group::Main:
        group = {FLASH_OP_BEGIN, FLASH_OP_READ_CHUNK};
        break;
    case Group::Second:
        group = {FLASH_OP_BEGIN_SECOND, FLASH_OP_READ_CHUNK_SECOND};
        break;
    case Group::Boot:
        group = {bootFlag != 0 ? FLASH_OP_BEGIN_BOOT : FLASH_OP_BEGIN, FLASH_OP_READ_CHUNK};
        break;
    }
    return true;
}

bool FsaFlashBuildTooOld(uint32_t adapterType, uint32_t build)
{
    for (const BuildLimit& limit : BUILD_LIMITS) {
        if (limit.adapterType == adapterType)
            return build <= limit.build;
    }
    return false;
}
