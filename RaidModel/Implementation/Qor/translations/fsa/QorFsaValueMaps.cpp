/*
 * Answers each translation from a constant table or a short switch, without keeping state between
 * calls. Container types are translated in both directions by separate tables: one reads a level
 * from an existing container, the other picks the type for creating one. The table searches go
 * from the first row on and stop at a match, and a code without a row gets the function's fallback
 * value.
 */
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"

#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstddef>

namespace {

// The container flag that marks a RAID 6 or RAID 60 drive as Reed-Solomon.
constexpr uint32_t ReedSolomonFlag = 0x100;

// One container type's RAID level; the three "split" rows depend on the
// member count or the Reed-Solomon flag.
enum class LevelRule { Fixed, VolumeByMembers, Raid6, Raid60 };
struct ContainerTypeRow {
    uint32_t type;
    LevelRule rule;
    EnumRaidLevel level;
};

// The level column decides only in Fixed rows; for the other rules getRaidLevelFromFsa works out
// the level itself. Each type appears once, so the order of the rows does not affect the result.
constexpr ContainerTypeRow containerTypeRows[] = {
    {0, LevelRule::VolumeByMembers, RAID_SIMPLE_VOLUME},
    {3, LevelRule::VolumeByMembers, RAID_SIMPLE_VOLUME},
    {21, LevelRule::VolumeByMembers, RAID_SIMPLE_VOLUME},
    {1, LevelRule::Fixed, RAID_1},
    {23, LevelRule::Fixed, RAID_1},
    {28, LevelRule::Fixed, RAID_1},
    {29, LevelRule::Fixed, RAID_1},
    {2, LevelRule::Fixed, RAID_0},
    {14, LevelRule::Fixed, RAID_0},
    {4, LevelRule::Fixed, RAID_5},
    {7, LevelRule::Fixed, RAID_5},
    {8, LevelRule::Fixed, RAID_5},
    {30, LevelRule::Fixed, RAID_5},
    {9, LevelRule::Fixed, RAID_4},
    {10, LevelRule::Fixed, RAID_4},
    {11, LevelRule::Fixed, RAID_3},
    {12, LevelRule::Fixed, RAID_3},
    {13, LevelRule::Fixed, RAID_10},
    {25, LevelRule::Fixed, RAID_10},
    {31, LevelRule::Fixed, RAID_10},
    {15, LevelRule::Fixed, RAID_RAID_VOLUME},
    {17, LevelRule::Fixed, RAID_RAID_VOLUME},
    {18, LevelRule::Fixed, RAID_RAID_VOLUME},
    {19, LevelRule::Fixed, RAID_RAID_VOLUME},
    {20, LevelRule::Fixed, RAID_RAID_VOLUME},
    {24, LevelRule::Fixed, RAID_RAID_VOLUME},
    {33, LevelRule::Fixed, RAID_RAID_VOLUME},
    {39, LevelRule::Fixed, RAID_RAID_VOLUME},
    {44, LevelRule::Fixed, RAID_RAID_VOLUME},
    {26, LevelRule::Fixed, RAID_50},
    {27, LevelRule::Fixed, RAID_50},
    {32, LevelRule::Fixed, RAID_50},
    {34, LevelRule::Fixed, RAID_5EE},
    {35, LevelRule::Fixed, RAID_5EE},
    {36, LevelRule::Fixed, RAID_5EE},
    {40, LevelRule::Fixed, RAID_1E},
    {41, LevelRule::Fixed, RAID_1E},
    {42, LevelRule::Fixed, RAID_1E},
    {45, LevelRule::Raid6, RAID_6},
    {46, LevelRule::Raid6, RAID_6},
    {47, LevelRule::Raid6, RAID_6},
    {48, LevelRule::Raid6, RAID_6},
    {49, LevelRule::Raid60, RAID_60},
    {50, LevelRule::Raid60, RAID_60},
    {51, LevelRule::Raid60, RAID_60},
    {52, LevelRule::Raid60, RAID_60},
    {53, LevelRule::Raid60, RAID_60},
};

// The container types that create a level, by initialisation method.
struct CreationRow {
    EnumRaidLevel level;
    uint32_t build;
    uint32_t clear;
    uint32_t quickOrSkip;
    uint32_t method3;
};

// A type does not always identify the level it was created for. RAID_6 and RAID_6_REED_SOLOMON
// share 45, 46, 48 and 47, and only the container flag tells them apart when read back. Type 3
// serves three volume levels and is read back by its member count.
constexpr CreationRow creationRows[] = {
    {RAID_0, 2, 54, 2, 2},
    {RAID_1, 1, 23, 29, 28},
    {RAID_1E, 40, 41, 43, 42},
    {RAID_5, 4, 8, 30, 7},
    {RAID_5EE, 34, 35, 38, 36},
    {RAID_10, 13, 25, 31, 13},
    {RAID_50, 26, 27, 32, 26},
    {RAID_SPANNED_VOLUME, 3, 3, 3, 3},
    {RAID_RAID_VOLUME, 3, 3, 3, 3},
    {RAID_SIMPLE_VOLUME, 3, 3, 3, 3},
    {RAID_6, 45, 46, 48, 47},
    {RAID_6_REED_SOLOMON, 45, 46, 48, 47},
    {RAID_60, 50, 51, 53, 50},
    {RAID_60_REED_SOLOMON, 50, 51, 53, 50},
};

struct TaskRow {
    uint32_t function;
    int32_t task;
};

// Several functions may share one task. Function code 0 is a real entry, so a descriptor whose
// type is 0 reads as QOR_TASK_CLEAR, not as no task.
constexpr TaskRow taskRows[] = {
    {FSA_TF_SD_ZERO, QOR_TASK_CLEAR},
    {FSA_TF_CTR_ZERO, QOR_TASK_CLEAR},
    {FSA_TF_SD_VERIFY, QOR_TASK_VERIFY},
    {FSA_TF_CTR_MCREATE, QOR_TASK_REBUILD},
    {FSA_TF_CTR_R5REBUILD, QOR_TASK_REBUILD},
    {FSA_TF_CTR_MREBUILD, QOR_TASK_REBUILD},
    {FSA_TF_CTR_R6REBUILD, QOR_TASK_REBUILD},
    {FSA_TF_CTR_MSCRUB, QOR_TASK_BUILD_VERIFY},
    {FSA_TF_CTR_R5SCRUB, QOR_TASK_BUILD_VERIFY},
    {FSA_TF_CTR_R6SCRUB, QOR_TASK_BUILD_VERIFY},
    {FSA_TF_SD_VERIFY_REPLACE, QOR_TASK_VERIFY_WITH_FIX},
    {FSA_TF_CTR_MORPH, QOR_TASK_RECONFIGURATION},
    {FSA_TF_CTR_FORMAT_NTFS, QOR_TASK_FORMAT},
    {FSA_TF_CTR_FORMAT_FAT, QOR_TASK_FORMAT},
    {FSA_TF_CTR_FORMAT_FAT32, QOR_TASK_FORMAT},
    {FSA_TF_CTR_COPYBACK, QOR_TASK_COPYBACK},
    {FSA_TF_CTR_R5EECOMPACT, QOR_TASK_COMPACTING},
    {FSA_TF_CTR_R5EEEXPAND, QOR_TASK_EXPANDING},
    {FSA_TF_CTR_SS_BACKUP, QOR_TASK_BACKUP_SNAPSHOT},
    {FSA_TF_SD_SECURE_ERASE, QOR_TASK_SECURE_ERASE},
    {FSA_TF_CTR_TEMBRA_FLUSH, QOR_TASK_FLUSH},
    {FSA_TF_CTR_TEMBRA_VERIFY, QOR_TASK_COHERENCY_CHECK},
    {FSA_TF_SD_ATA_SECURE_ERASE, QOR_TASK_ATA_SECURE_ERASE},
};

// Plain numbers, since 4 and 18 have no enumerator in FSA_TASK_FUNCTION. Codes 0, 1, 12, 28 and 31
// are not listed and therefore answer false.
constexpr uint32_t priorityTaskFunctions[] = {3, 4, 5, 7, 8, 9, 14, 15, 16, 17,
                                              18, 21, 25, 26, 22, 23, 24, 27, 29, 30};

} // namespace

EnumRaidLevel getRaidLevelFromFsa(const FSA_CONTAINER_INFO_EXTND* info)
{
    if (info == nullptr)
        return RAID_LEVEL_NONE;
    // A nonzero extended type overrides the plain one: extended 45 with plain 4 is looked up as 45
    // and gives a RAID 6 level, not RAID_5.
    uint32_t type = info->extendedContainerType != 0 ? info->extendedContainerType : info->containerType;
    bool reedSolomon = (info->containerFlags & ReedSolomonFlag) != 0;
    for (const ContainerTypeRow& row : containerTypeRows) {
        if (row.type != type)
            continue;
        switch (row.rule) {
        case LevelRule::Fixed:
            return row.level;
        case LevelRule::VolumeByMembers:
            // A count of 0 is taken as a simple volume too; spanning starts at two members.
            return info->numberOfElements <= 1 ? RAID_SIMPLE_VOLUME : RAID_SPANNED_VOLUME;
        case LevelRule::Raid6:
            return reedSolomon ? RAID_6_REED_SOLOMON : RAID_6;
        case LevelRule::Raid60:
            return reedSolomon ? RAID_60_REED_SOLOMON : RAID_60;
        }
    }
    return RAID_LEVEL_NONE;
}

uint32_t getFsaRaidLevel(EnumRaidLevel level, EnumInitMethod method)
{
    for (const CreationRow& row : creationRows) {
        if (row.level != level)
            continue;
        // Any method other than 1 to 4 takes the build column, so an unknown method still gives a
        // usable type. For RAID_5, method 1 gives 8, methods 2 and 4 give 30, method 3 gives 7 and
        // the rest 4.
        switch (static_cast<int32_t>(method)) {
        case 1:
            return row.clear;
        case 2:
        case 4:
            return row.quickOrSkip;
        case 3:
            return row.method3;
        default:
            return row.build;
        }
    }
    // Here 0 means failure, although getRaidLevelFromFsa accepts type 0 as a volume. Callers have
    // to test for it before using the result as a type.
    return 0;
}

uint32_t getFsaDelay(EnumPriorityLevel priority)
{
    // Priorities outside 0 and 1 get no delay, including values the enumeration does not name.
    switch (static_cast<int32_t>(priority)) {
    case 0:
        return 100;
    case 1:
        return 50;
    default:
        return 0;
    }
}

uint32_t getFsaStripeSize(EnumStripeSize size)
{
    int32_t kb = static_cast<int32_t>(size);
    // Also catches negative values before the cast to unsigned would turn them into huge sizes. 3
    // gives 0, 4 gives 4096 and 64 gives 65536.
    if (kb <= 3)
        return 0;
    return static_cast<uint32_t>(kb) * 1024u;
}

uint32_t GetDeviceTypeFromFsa(unsigned int fsaType)
{
    // Codes 0 to 9 and 12 to 15 pass unchanged, so 12 stays 12, while 11 and 16 both become 10.
    if (fsaType == 10 || fsaType == 11 || fsaType > 15)
        return 10;
    return fsaType;
}

int32_t QorGetTaskType(const FSA_TASK_DESCRIPTOR* task)
{
    if (task == nullptr)
        return QOR_TASK_NONE;
    for (const TaskRow& row : taskRows) {
        if (row.function == task->TaskType)
            return row.task;
    }
    return QOR_TASK_NONE;
}

bool taskSupportsSettingItsPriority(FSA_TASK_FUNCTION function)
{
    for (uint32_t code : priorityTaskFunctions) {
        if (code == function)
            return true;
    }
    return false;
}
