// Translations between the firmware API's codes and the object model's
// values: RAID levels and container types, priorities and task delays,
// stripe sizes, device types and background task types. Free functions
// without state; every code has an answer.
#pragma once

#include "RaidModel/Interface/tree/DeviceEnums.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

struct FSA_CONTAINER_INFO_EXTND;
struct FSA_TASK_DESCRIPTOR;

// The firmware's background task functions, as a task descriptor's second
// word carries them.
enum FSA_TASK_FUNCTION : uint32_t {
    FSA_TF_SD_ZERO = 0,
    FSA_TF_SD_VERIFY = 1,
    FSA_TF_CTR_ZERO = 3,
    FSA_TF_CTR_MCREATE = 5,
    FSA_TF_CTR_MSCRUB = 7,
    FSA_TF_CTR_R5REBUILD = 8,
    FSA_TF_CTR_R5SCRUB = 9,
    FSA_TF_SD_VERIFY_REPLACE = 12,
    FSA_TF_CTR_MORPH = 14,
    FSA_TF_CTR_FORMAT_NTFS = 15,
    FSA_TF_CTR_FORMAT_FAT = 16,
    FSA_TF_CTR_MREBUILD = 17,
    FSA_TF_CTR_FORMAT_FAT32 = 21,
    FSA_TF_CTR_COPYBACK = 22,
    FSA_TF_CTR_R5EECOMPACT = 23,
    FSA_TF_CTR_R5EEEXPAND = 24,
    FSA_TF_CTR_R6REBUILD = 25,
    FSA_TF_CTR_R6SCRUB = 26,
    FSA_TF_CTR_SS_BACKUP = 27,
    FSA_TF_SD_SECURE_ERASE = 28,
    FSA_TF_CTR_TEMBRA_FLUSH = 29,
    FSA_TF_CTR_TEMBRA_VERIFY = 30,
    FSA_TF_SD_ATA_SECURE_ERASE = 31,
};

// The object model's background task types.
enum : int32_t {
    QOR_TASK_NONE = 0,
    QOR_TASK_CLEAR = 1,
    QOR_TASK_FORMAT = 2,
    QOR_TASK_VERIFY_WITH_FIX = 3,
    QOR_TASK_BUILD_VERIFY = 4,
    QOR_TASK_VERIFY = 5,
    QOR_TASK_REBUILD = 6,
    QOR_TASK_RECONFIGURATION = 7,
    QOR_TASK_SNAPSHOT = 8,
    QOR_TASK_COPYBACK = 9,
    QOR_TASK_COMPACTING = 10,
    QOR_TASK_EXPANDING = 11,
    QOR_TASK_BACKUP_SNAPSHOT = 12,
    QOR_TASK_SECURE_ERASE = 13,
    QOR_TASK_FLUSH = 16,
    QOR_TASK_COHERENCY_CHECK = 17,
    QOR_TASK_ATA_SECURE_ERASE = 18,
    QOR_TASK_RAPID_PARITY_INIT = 19,
};

// The model's RAID level of a container description: from its extended
// type, or its plain type when the extended one is 0.
EnumRaidLevel getRaidLevelFromFsa(const FSA_CONTAINER_INFO_EXTND* info);
// The container type that creates `level` with the initialisation `method`;
// 0 for a level the firmware cannot create.
uint32_t getFsaRaidLevel(EnumRaidLevel level, EnumInitMethod method);
// The task delay of a priority: low 100, medium 50, otherwise 0.
uint32_t getFsaDelay(EnumPriorityLevel priority);
// The stripe size in bytes; 0 (the firmware's choice) below 4 KB.
uint32_t getFsaStripeSize(EnumStripeSize size);
// The model's device type of a firmware device type; 10 for an unknown one.
uint32_t GetDeviceTypeFromFsa(unsigned int fsaType);
// The model's task type (EnumTaskType values) of a task descriptor.
int32_t QorGetTaskType(const FSA_TASK_DESCRIPTOR* task);
// True for the task functions whose priority the firmware lets us change.
bool taskSupportsSettingItsPriority(FSA_TASK_FUNCTION function);
