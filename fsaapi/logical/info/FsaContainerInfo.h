// The records in which the API describes one logical drive (container):
// the extended form FSA_CONTAINER_INFO_EXTND, the older FSA_CONTAINER_INFO,
// the partition description FSA_PARTITION_INFO, and the 432-byte firmware
// record of a QorIo logical device they are filled from.
//
// Both container records are variable in length: a fixed head followed by
// `numberOfElements` member entries of 72 bytes (FSA_PARTITION). The caller
// states the size of its buffer; nothing here writes beyond it.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;
class FsaQorIoLogDevInfo;

constexpr uint32_t FSA_CONTAINER_INFO_EXTND_HEAD_SIZE = 584;
constexpr uint32_t FSA_CONTAINER_INFO_HEAD_SIZE = 488;
constexpr uint32_t FSA_CONTAINER_MEMBER_SIZE = 72;
// The smallest buffers a caller may pass: the head and one member entry.
constexpr uint32_t FSA_CONTAINER_INFO_EXTND_MIN_SIZE = FSA_CONTAINER_INFO_EXTND_HEAD_SIZE + FSA_CONTAINER_MEMBER_SIZE;
constexpr uint32_t FSA_CONTAINER_INFO_MIN_SIZE = FSA_CONTAINER_INFO_HEAD_SIZE + FSA_CONTAINER_MEMBER_SIZE;
// The bytes the older form shares with the extended one (container through
// containerIsQuickInit).
constexpr uint32_t FSA_CONTAINER_INFO_SHARED_HEAD_SIZE = 484;

constexpr uint32_t FSA_CONTAINER_NONE = 0xFFFFFFFFu;

// Statuses of the logical-drive information calls.
enum : FSA_STATUS {
    FSA_STS_NO_SUCH_PARTITION = 13,      // no such partition, or no further one
    FSA_STS_NO_MORE_CONTAINERS = 17,     // no further logical drive
    FSA_STS_UNKNOWN_CONTAINER_TYPE = 61, // a firmware type the record cannot describe
};

// Type codes of a logical drive (containerType, extendedContainerType).
enum : uint32_t {
    FSA_CT_MIRROR = 1,
    FSA_CT_STRIPE = 2,
    FSA_CT_VOLUME = 3,
    FSA_CT_RAID5 = 4,
    FSA_CT_SNAPSHOT_RW = 5,
    FSA_CT_SNAPSHOT_RO = 6,
    FSA_CT_MORPH = 16,
    FSA_CT_PASS_THROUGH = 21,
    FSA_CT_OTHER = 22,
    FSA_CT_RAID5_VARIANT = 34,
    FSA_CT_RAID1E = 40,
    FSA_CT_RAID6 = 45,
};

// Bits of containerFlags.
enum : uint32_t {
    FSA_CF_TASK_TYPE_9 = 0x1,
    FSA_CF_FLAGS1_BIT9 = 0x2,
    FSA_CF_TASK_TYPE_8 = 0x4,
    FSA_CF_COPYBACK = 0x8,
    FSA_CF_SS_FLAG0 = 0x10,
    FSA_CF_SS_FLAG1 = 0x20,
    FSA_CF_FLAGS1_BIT8 = 0x40,
    FSA_CF_FLAGS1_BIT7 = 0x80,
    FSA_CF_RAID6_LAYOUT = 0x100,
    FSA_CF_OPTION2_BIT10 = 0x200,
    FSA_CF_FLAGS1_BIT11 = 0x400,
    FSA_CF_FLAGS1_BIT12 = 0x800,
    FSA_CF_PERFORMANCE_BIT0 = 0x1000,
    FSA_CF_FLAGS1_BIT4 = 0x2000,
};

// The extended description of one logical drive: the 584-byte head, then
// the first of `numberOfElements` member entries.
struct FSA_CONTAINER_INFO_EXTND {
    tag_FSA_CONTAINER container;
    char name[16]; // zero-padded, not necessarily zero-terminated
    uint32_t containerType;
    uint32_t extendedContainerType;
    uint32_t mirrorStatus;
    uint32_t containerUsage;
    uint32_t notConfigured;
    uint32_t readOnly;
    uint32_t locked;
    uint8_t driveLetter;
    uint8_t reserved1[3];
    int32_t diskNumber;
    uint32_t hasDriveMembers;
    uint32_t reserved2;
    uint64_t size;
    uint32_t containerDelay;
    uint32_t creationSerialNumber0;
    uint32_t creationSerialNumber1;
    uint8_t creationMonth;
    uint8_t creationDay;
    uint16_t creationYear;
    uint8_t creationHour;
    uint8_t creationMinute;
    uint8_t creationSecond;
    uint8_t creationMethod;
    uint32_t chunkSize;
    uint32_t morphStatus;
    tag_FSA_CONTAINER morphContainer;
    tag_FSA_CONTAINER morphSource;
    tag_FSA_CONTAINER morphDestination;
    tag_FSA_CONTAINER morphLinkA;
    tag_FSA_CONTAINER morphLinkB;
    tag_FSA_CONTAINER morphLinkC;
    uint32_t slaveHalfOfMirror;
    tag_FSA_CONTAINER mirrorPartner;
    uint32_t taskInProgress;
    tag_FSA_CONTAINER parentContainer;
    uint32_t creationBuildNumber;
    uint64_t maxFileSysExtension;
    uint32_t specialFlagMask;
    tag_FSA_CONTAINER snapshotSource;
    uint32_t raid5IsNotRedundant;
    uint32_t usedAsBootContainer;
    uint32_t fileSysCanBeExpanded;
    uint32_t partitionNotTakeUpFullDisk;
    uint32_t raid5InitiallyRedundant;
    uint32_t orphanMorph;
    uint32_t numberOfElements;
    uint8_t reserved3[156];
    uint32_t usedAsSystemContainer;
    char osDeviceName[48];
    uint32_t reserved4; // copied unchanged to the older form
    uint32_t containerIsQuickInit;
    uint32_t containerIsSkipInit;
    uint32_t containerIsUnconfig;
    uint32_t containerFlags;
    uint32_t badStripeCount;
    uint32_t forceOnlineFlags;
    uint32_t pmEnabled;
    uint32_t pmTimer1;
    uint32_t pmTimer2;
    uint32_t pmTimer3;
    uint32_t pmExtra;
    uint32_t qorIoFlag13;
    uint32_t qorIoFlag14;
    uint32_t qorIoFlag15;
    uint32_t qorIoFlag16;
    uint32_t qorIoFlag23;
    uint32_t qorIoFlag24;
    uint32_t qorIoFlag25;
    uint32_t isTembraDevice;
    uint8_t qorIoCacheRole;
    uint8_t reserved5[3];
    uint32_t blockSize;
    uint8_t reserved6[20];
    FSA_PARTITION members[1]; // numberOfElements entries; index through FsaContainerMember
};
static_assert(sizeof(FSA_CONTAINER_INFO_EXTND) == FSA_CONTAINER_INFO_EXTND_MIN_SIZE, "extended record is 656 bytes");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, containerType) == 28, "container type at 28");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, extendedContainerType) == 32, "extended type at 32");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, size) == 72, "size at 72");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, morphContainer) == 108, "the original container at 108");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, morphSource) == 120, "the source container at 120");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, morphDestination) == 132, "the destination container at 132");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, morphLinkA) == 144, "the copy container at 144");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, morphLinkB) == 156, "the temporary container at 156");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, maxFileSysExtension) == 216, "file-system extension at 216");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, numberOfElements) == 264, "member count at 264");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, osDeviceName) == 428, "device name at 428");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, containerFlags) == 492, "container flags at 492");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, containerIsSkipInit) == FSA_CONTAINER_INFO_SHARED_HEAD_SIZE,
              "the shared head ends before containerIsSkipInit");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, blockSize) == 560, "block size at 560");
static_assert(offsetof(FSA_CONTAINER_INFO_EXTND, members) == FSA_CONTAINER_INFO_EXTND_HEAD_SIZE, "members at 584");

// The older description: the shared head padded to 488 bytes, then the
// first member entry.
struct FSA_CONTAINER_INFO {
    unsigned char head[FSA_CONTAINER_INFO_SHARED_HEAD_SIZE]; // laid out as FSA_CONTAINER_INFO_EXTND's
    uint32_t reserved;
    FSA_PARTITION members[1];
};
static_assert(sizeof(FSA_CONTAINER_INFO) == FSA_CONTAINER_INFO_MIN_SIZE, "older record is 560 bytes");
static_assert(offsetof(FSA_CONTAINER_INFO, members) == FSA_CONTAINER_INFO_HEAD_SIZE, "members at 488");

// The description of one partition of a drive (120 bytes).
struct FSA_PARTITION_INFO {
    FSA_PARTITION partition;
    uint32_t partitionType;
    uint32_t containerType;
    tag_FSA_CONTAINER owner;
    uint32_t containerType2;
    tag_FSA_CONTAINER owner2;
    uint32_t partitionReadOnly;
    uint32_t isNotFirstMember;
    uint32_t partitionExtra;
};
static_assert(sizeof(FSA_PARTITION_INFO) == 120, "partition description is 120 bytes");

// partitionType values.
enum : uint32_t {
    FSA_FPT_FREE = 0,
    FSA_FPT_MEMBER = 1,
    FSA_FPT_MEMBER_2 = 2,
    FSA_FPT_REBUILD = 3,
    FSA_FPT_DEAD = 4,
    FSA_FPT_STATE_BIT30 = 5,
    FSA_FPT_ON_DISK_ONLY = 6,
};

// Member kinds in word 0 of a member entry's device address.
enum : uint32_t {
    FSA_MEMBER_KIND_ADDRESS = 0,
    FSA_MEMBER_KIND_PLACEHOLDER = 1,
    FSA_MEMBER_KIND_SEGMENT = 3,
};

// The firmware's 432-byte description of a QorIo logical device.
struct QORIO_LOGDEV_INFO_S {
    unsigned char bytes[432];
    FsaByteReader reader() const { return FsaByteReader(bytes, sizeof bytes); }
};

// Offsets of QORIO_LOGDEV_INFO_S.
enum : uint32_t {
    QLD_SUPPORTED_OPTIONS1 = 0,
    QLD_SUPPORTED_OPTIONS2 = 4,
    QLD_H_LOG_DEV = 16,
    QLD_CONTAINER_NUM = 20,
    QLD_UID = 24,
    QLD_RAID_TYPE = 48,
    QLD_H_PARENT_LOG_DEV = 52,
    QLD_NUM_CHILDREN = 56,
    QLD_CHILD_OFFSET = 60,
    QLD_NUM_BLOCKS = 64,
    QLD_BLOCK_SIZE = 80,
    QLD_STRIPE_SIZE = 84,
    QLD_FLAGS1 = 88,
    QLD_FLAGS2 = 92,
    QLD_FAULT_STATE = 96,
    QLD_ONLINE_STATE = 100,
    QLD_PERFORMANCE_FLAGS = 104,
    QLD_FORCE_ONLINE_FLAGS = 108,
    QLD_TASK_TYPE = 120,
    QLD_TASK_PROGRESS = 124,
    QLD_TASK_STATE = 128,
    QLD_TASK_PRIORITY = 132,
    QLD_SS_FLAGS = 192,
    QLD_SS_H_ORIGINAL = 196,
    QLD_H_MORPH_SOURCE = 224,
    QLD_H_MORPH_DESTINATION = 228,
    QLD_CREATION_TIME = 240,
    QLD_CREATION_YEAR = 244,
    QLD_CREATION_METHOD = 248,
    QLD_BAD_UNIT_COUNT = 264,
    QLD_NAME = 296,
    QLD_POWER_WORDS = 328,
};
// Values of the record's words.
enum : uint32_t {
    QORIO_FAULT_NOT_AVAILABLE = 3, // QLD_FAULT_STATE
    QORIO_TASK_MORPH = 3,          // QLD_TASK_TYPE
};

// The byte offset of member entry `index` in an extended record, and the
// buffer size that holds `count` entries.
constexpr size_t FsaContainerMemberOffset(uint32_t index)
{
    return FSA_CONTAINER_INFO_EXTND_HEAD_SIZE + static_cast<size_t>(index) * FSA_CONTAINER_MEMBER_SIZE;
}
constexpr uint64_t FsaContainerInfoSizeFor(uint32_t count)
{
    return FSA_CONTAINER_INFO_EXTND_HEAD_SIZE + static_cast<uint64_t>(count == 0 ? 1 : count) * FSA_CONTAINER_MEMBER_SIZE;
}

// Sets the defaults of a record: the related containers' numbers -1, usage
// 3, the flags and counters named below 0; other fields are left as they are.
void FsaInitContainerInfo(FSA_CONTAINER_INFO_EXTND* info);

// Prints nothing; only its trace guard runs.
void DebugPrintContainerInfo(const char* text, const FSA_CONTAINER_INFO_EXTND* info);

// Fills `info` (a buffer of `infoSize` bytes, at least 656) from a QorIo
// logical-device record, reading the members from the adapter. Member
// entries that do not fit the buffer are not written.
void CT_ConvertCtrInfo(FSAAPI_CONTEXT* context, const QORIO_LOGDEV_INFO_S* record, FSA_CONTAINER_INFO_EXTND* info,
                       uint32_t infoSize);

// Fills `info` from a logical device of the configuration snapshot, taking
// the members from the snapshot's segments.
void CT_ConvertOnlineCtrInfo(FSAAPI_CONTEXT* context, const FsaQorIoLogDevInfo* logDev, FSA_CONTAINER_INFO_EXTND* info,
                             uint32_t infoSize);
