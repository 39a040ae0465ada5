/*
 * Checks the functions that translate container, stripe, delay, device and task values between
 * their FSA form and the model's own. The tests feed literal input and expected output to one
 * function at a time and share no state. Records handed over by pointer are zeroed first, so a
 * result can depend only on the fields a case sets. Most groups also include values with no
 * mapping, to pin the fallback result.
 */
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"

#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Clears the whole record before filling in four fields, so the mapping reads zero, not stack
// contents, from each field that a case leaves out.
FSA_CONTAINER_INFO_EXTND container(uint32_t plainType, uint32_t extendedType, uint32_t members,
                                   uint32_t flags = 0)
{
    FSA_CONTAINER_INFO_EXTND info;
    std::memset(&info, 0, sizeof info);
    info.containerType = plainType;
    info.extendedContainerType = extendedType;
    info.numberOfElements = members;
    info.containerFlags = flags;
    return info;
}

// The type alone does not settle every level. Plain type 21 is a simple volume with one member and
// a spanned one with three, and extended type 47 is RAID_6_REED_SOLOMON with flag 0x100 but RAID_6
// with 0x080.
TEST(FsaValueMaps, RaidLevelFromContainerTypes)
{
    struct Case {
        uint32_t plain, extended, members, flags;
        EnumRaidLevel level;
    } cases[] = {
        {21, 0, 1, 0, RAID_SIMPLE_VOLUME},
        {21, 0, 3, 0, RAID_SPANNED_VOLUME},
        {0, 0, 0, 0, RAID_SIMPLE_VOLUME},
        {2, 29, 2, 0, RAID_1},          // the extended type wins when set
        {14, 0, 2, 0, RAID_0},
        {0, 30, 3, 0, RAID_5},
        {0, 10, 3, 0, RAID_4},
        {0, 12, 3, 0, RAID_3},
        {0, 31, 4, 0, RAID_10},
        {0, 44, 2, 0, RAID_RAID_VOLUME},
        {0, 32, 6, 0, RAID_50},
        {0, 36, 4, 0, RAID_5EE},
        {0, 42, 3, 0, RAID_1E},
        {0, 47, 4, 0x100, RAID_6_REED_SOLOMON},
        {0, 47, 4, 0x080, RAID_6},
        {0, 49, 8, 0x100, RAID_60_REED_SOLOMON},
        {0, 53, 8, 0, RAID_60},
        {0, 16, 2, 0, RAID_LEVEL_NONE},
        {0, 43, 2, 0, RAID_LEVEL_NONE},
        {0, 54, 2, 0, RAID_LEVEL_NONE},
    };
    for (const Case& c : cases) {
        FSA_CONTAINER_INFO_EXTND info = container(c.plain, c.extended, c.members, c.flags);
        EXPECT_EQ(c.level, getRaidLevelFromFsa(&info)) << c.plain << "/" << c.extended;
    }
    // A null record gives the same answer as a type without a level, such as 16, 43 or 54.
    EXPECT_EQ(RAID_LEVEL_NONE, getRaidLevelFromFsa(nullptr));
}

// The init method picks among several container types for one level: RAID_5 becomes 8 for method
// 1, 30 for methods 2 and 4, and 7 for method 3. Methods 0 and 5 both give 4. A level that cannot
// be created this way, such as RAID_5E, gives 0.
TEST(FsaValueMaps, ContainerTypeToCreate)
{
    struct Case {
        EnumRaidLevel level;
        int method;
        uint32_t type;
    } cases[] = {
        {RAID_5, 1, 8},   {RAID_5, 4, 30},  {RAID_5, 2, 30}, {RAID_5, 3, 7},  {RAID_5, 0, 4},
        {RAID_5, 5, 4},   {RAID_1E0, 0, 0}, {RAID_0, 1, 54}, {RAID_10, 3, 13}, {RAID_60_REED_SOLOMON, 2, 53},
        {RAID_SPANNED_VOLUME, 1, 3},        {RAID_5E, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, getFsaRaidLevel(c.level, static_cast<EnumInitMethod>(c.method)))
            << c.level << " method " << c.method;
}

TEST(FsaValueMaps, DelaysStripesAndDeviceTypes)
{
    // A higher priority level means a shorter delay, and a level beyond the known ones, here 7,
    // gets no delay at all.
    EXPECT_EQ(100u, getFsaDelay(static_cast<EnumPriorityLevel>(0)));
    EXPECT_EQ(50u, getFsaDelay(static_cast<EnumPriorityLevel>(1)));
    EXPECT_EQ(0u, getFsaDelay(static_cast<EnumPriorityLevel>(2)));
    EXPECT_EQ(0u, getFsaDelay(static_cast<EnumPriorityLevel>(7)));

    // The enum value counts units of 1024 bytes, so 4 gives 4096 and 256 gives 262144. A value
    // that is no stripe size, such as 3, gives 0.
    EXPECT_EQ(0u, getFsaStripeSize(STRIPE_NOT_APPLICABLE));
    EXPECT_EQ(0u, getFsaStripeSize(static_cast<EnumStripeSize>(3)));
    EXPECT_EQ(4096u, getFsaStripeSize(static_cast<EnumStripeSize>(4)));
    EXPECT_EQ(262144u, getFsaStripeSize(static_cast<EnumStripeSize>(256)));

    for (unsigned t : {0u, 1u, 5u, 9u, 12u, 15u})
        EXPECT_EQ(t, GetDeviceTypeFromFsa(t));
    // Type 10 doubles as the fallback: 11, 16 and the largest unsigned value all end there.
    for (unsigned t : {10u, 11u, 16u, 0xFFFFFFFFu})
        EXPECT_EQ(10u, GetDeviceTypeFromFsa(t));
}

TEST(FsaValueMaps, TaskTypesAndPriorityTasks)
{
    struct Case {
        uint32_t function;
        int32_t task;
    } cases[] = {
        {0, QOR_TASK_CLEAR},       {3, QOR_TASK_CLEAR},           {1, QOR_TASK_VERIFY},
        {5, QOR_TASK_REBUILD},     {25, QOR_TASK_REBUILD},        {26, QOR_TASK_BUILD_VERIFY},
        {12, QOR_TASK_VERIFY_WITH_FIX}, {14, QOR_TASK_RECONFIGURATION}, {21, QOR_TASK_FORMAT},
        {22, QOR_TASK_COPYBACK},   {23, QOR_TASK_COMPACTING},     {24, QOR_TASK_EXPANDING},
        {27, QOR_TASK_BACKUP_SNAPSHOT}, {28, QOR_TASK_SECURE_ERASE}, {29, QOR_TASK_FLUSH},
        {30, QOR_TASK_COHERENCY_CHECK}, {31, QOR_TASK_ATA_SECURE_ERASE}, {2, QOR_TASK_NONE},
        {20, QOR_TASK_NONE},       {32, QOR_TASK_NONE},           {33, QOR_TASK_NONE},
        {0xFFFFFFFFu, QOR_TASK_NONE},
    };
    for (const Case& c : cases) {
        FSA_TASK_DESCRIPTOR task;
        std::memset(&task, 0, sizeof task);
        // The id is kept different from the type, so a lookup that read TaskId by mistake would
        // fail. Function 0, for instance, carries id 100.
        task.TaskId = c.function + 100;
        task.TaskType = c.function;
        EXPECT_EQ(c.task, QorGetTaskType(&task)) << c.function;
    }

    // The total catches a function that gains or loses support anywhere in 0 to 39. It cannot tell
    // which one changed, so the three checks after it pin single functions.
    int supported = 0;
    for (uint32_t f = 0; f < 40; ++f)
        supported += taskSupportsSettingItsPriority(static_cast<FSA_TASK_FUNCTION>(f)) ? 1 : 0;
    EXPECT_EQ(20, supported);
    EXPECT_TRUE(taskSupportsSettingItsPriority(FSA_TF_CTR_TEMBRA_VERIFY));
    EXPECT_FALSE(taskSupportsSettingItsPriority(FSA_TF_SD_VERIFY));
    EXPECT_FALSE(taskSupportsSettingItsPriority(FSA_TF_SD_ATA_SECURE_ERASE));
}

} // namespace
