// Logical drives (containers) and the operating system: the aacraid
// driver's disk ioctls, finding the kernel disk the driver presents for a
// container, making the kernel's SCSI layer add or drop that disk through
// the SCSI host files, re-reading its partition table, the checks and
// records that bracket a removal, and the adapter reset through the host
// files. Many entry points have no work on this platform and only trace.
//
// Every function runs on the caller's thread under the API mutex of the
// public call that uses it; none takes a lock of its own.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "common/records/aacraid/AacIoctlNumbers.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

// The driver's disk ioctls on the adapter's node.
constexpr unsigned long FSACTL_QUERY_DISK = StructureLayouts::AacLayout::QueryDisk;
constexpr unsigned long FSACTL_DELETE_DISK = StructureLayouts::AacLayout::DeleteDisk;
// The kernel's SCSI disk address query and partition re-read.
constexpr unsigned long FAUX_SCSI_IOCTL_GET_IDLUN = 0x5382;
constexpr unsigned long FAUX_BLKRRPART = 0x125F;

// Statuses of this layer not named by the core.
enum : FSA_STATUS {
    FSA_STS_UX_DISK_OPEN = 480,       // the container's disk is open
    FSA_STS_UX_RESET_FILE_OPEN = 162, // a reset file exists but cannot be opened
};

// The argument of FSACTL_QUERY_DISK (48 bytes); the driver fills it in.
struct UNIX_QUERY_DISK {
    int32_t containerNumber;
    int32_t bus;      // the caller sets -1
    int32_t target;   // the caller sets -1
    int32_t lun;      // the caller sets -1
    uint32_t valid;   // the container is presented
    uint32_t locked;  // the container's disk is open
    uint32_t deleted; // the container was deleted
    int32_t instance; // SCSI host number; the caller sets -1
    char diskName[10];
    uint32_t unmapped; // the container is not mapped to a disk
};
constexpr size_t UNIX_QUERY_DISK_SIZE = 48;

// The argument of FSACTL_DELETE_DISK (8 bytes).
constexpr size_t UNIX_DELETE_DISK_SIZE = 8;

// How the operating system uses a logical drive. This platform produces
// only NONE, UX_VALID, UX_OPEN, UX_DELETED, UX_UNMAPPED and UX_UNKNOWN.
enum FSA_CONTAINER_USAGE : int32_t {
    FSA_CU_NONE = 0,
    FSA_CU_RESERVED1 = 1,
    FSA_CU_MULTI_PARTTN = 2,
    FSA_CU_NOT_AVAILABLE = 3,
    FSA_CU_UNKNOWN = 4,
    FSA_CU_RESERVED2 = 5,
    FSA_CU_SNAPSHOT_DEAD = 6,
    FSA_CU_NTFS = 7,
    FSA_CU_FAT = 8,
    FSA_CU_HPFS = 9,
    FSA_CU_BUSY = 10,
    FSA_CU_NETWARE = 11,
    FSA_CU_UX_VALID = 12,
    FSA_CU_UX_OPEN = 13,
    FSA_CU_UX_DELETED = 14,
    FSA_CU_UX_UNMAPPED = 16,
    FSA_CU_UX_UNKNOWN = 17,
};

// The removal record handed from the preparation to the completion of a
// removal. Made with new by faos_PrepareCtrForRemoval; the caller keeps it
// and hands it to faos_CtrRemovalComplete, which deletes it.
struct FAOS_CTR_REMOVE_BASE {
    uint32_t containerNumber;
    uint32_t forced; // 1 when the removal was forced, else 0
};

// The change record of a change's preparation and completion. This
// platform never makes one (faos_PrepareCtrForChange returns none).
struct FAOS_CTR_CHANGE_BASE {
    uint32_t containerNumber;
};

// The first container number the OS layer cannot address: the adapter's
// extended container count when it runs in controller mode 1 or 4 with the
// extended-count option, else its ordinary container count (both recorded
// by the adapter open).
uint32_t faos_ContainerLimit(const FSAAPI_CONTEXT* context);

// Queries the driver for container `ctr` and finds its kernel disk: the sd
// node whose SCSI address matches, else the disk named in the SCSI host's
// sysfs folders. Sets the instance (the host number, 99 when the driver
// gave -1), bus, target and lun, and the disk name (without "/dev/", empty
// when none was found) in `name` (at least `nameSize` bytes). Returns 1;
// throws 479 when the query fails.
int faux_CtrGetInstanceBusTargetLunAndDiskDeviceName(FSAAPI_CONTEXT* context, uint32_t ctr, int* instance, int* bus,
                                                     int* target, int* lun, char* name, size_t nameSize);
// "/dev/<disk>" of container `ctr` in `buffer`, or an empty text when the
// number is not below the container limit or no disk was found. The text
// is the kernel's name of the disk; open it through Platform::path.
// Throws 479 when the driver cannot be asked.
char* faos_ContainerSpecialFile(FSAAPI_CONTEXT* context, const char* ignored, char* buffer, size_t bufferSize,
                                uint32_t ctr);
// "/dev/<name>" in `buffer`; empty when the name is empty, is not a plain
// file name or does not fit.
char* faux_ContainerSpecialFile(char* buffer, size_t bufferSize, int instance, int bus, int target, int lun,
                                const char* name);

// Makes the kernel add container `ctr`'s disk, then re-reads its
// partition table.
void faos_ExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr, int flag);
// Makes the kernel add the disk through the host's scan file, else through
// /proc/scsi/scsi: the result of closing the file written, or 0 when the
// number is beyond the limit or neither file can be opened.
int faux_ExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr, int flag);
// Makes the kernel drop the disk through /proc/scsi/scsi, or through the
// SCSI device's sysfs delete file when the list cannot be opened or does
// not take the line: the result of closing the file written, or 0.
int faos_UnExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr);
int faux_UnExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr);

// The OS usage of container `ctr`; FSA_CU_NONE beyond the container limit.
// Throws 479 when the driver cannot be asked.
FSA_CONTAINER_USAGE faos_CtrGetUsage(FSAAPI_CONTEXT* context, uint32_t ctr);

// A new removal record, or none for a remote context. Unless `force` is
// set, throws 480 when the container's disk is open.
FAOS_CTR_REMOVE_BASE* faos_PrepareCtrForRemoval(FSAAPI_CONTEXT* context, uint32_t ctr, int permanent, int force);
// Tells the driver the container is gone (retrying while it is busy) and
// drops its disk; throws 479. A failed removal (`failed` set) leaves the
// driver and the disk alone. Always deletes `record`.
void faos_CtrRemovalComplete(FSAAPI_CONTEXT* context, uint32_t ctr, int failed, FAOS_CTR_REMOVE_BASE* record);
// Exposes the container again (flag 0).
void faos_CtrChangeComplete(FSAAPI_CONTEXT* context, uint32_t ctr, int failed, FAOS_CTR_CHANGE_BASE* record);
// Exposes the container again (flag 1); returns 1.
int faos_RestoreDriveLetters(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container);

// 1 when `text` occurs in /etc/mtab, else 0 (also for an empty text).
int faos_ContainerIsMounted(const char* text);

// BLKRRPART on the container's disk; every failure is ignored.
void faos_ReReadPartitionTable(FSAAPI_CONTEXT* context, uint32_t ctr);
void faux_ReReadPartitionTable(FSAAPI_CONTEXT* context, uint32_t ctr);

// Resets the adapter through the SCSI host's reset file (or the older
// procfs file): 1; 162 when a reset file exists but cannot be opened or
// does not take the request; 31 when the driver offers neither file (no
// reset took place).
FSA_STATUS faux_ResetController(FSAAPI_CONTEXT* context);
// The OS-layer service of a controller reset: faux_ResetController's result.
FSA_STATUS faos_ResetController(FSAAPI_CONTEXT* context);
// The instance, or 99 when it is -1.
int faux_getAdapterInstance(const char* adapterName, int instance);

// Entry points with no work on this platform.
void faos_ExposeExtendedContainer(FSAAPI_CONTEXT* context, uint32_t ctr);
// -1, with 0 in `max`.
int faos_GetMaxExtensionForFileSys(FSAAPI_CONTEXT* context, uint32_t ctr, uint64_t* max);
int faos_DoesFileSystemNotTakeUpFullContainer(FSAAPI_CONTEXT* context, uint32_t ctr, int usage);
void faos_updateDriveLetter(FSAAPI_CONTEXT* context, char letter);
int faos_DriveIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t drive);
int faos_DriveIsSystemDevice(FSAAPI_CONTEXT* context, uint32_t drive);
void faos_FillHandleArray(FSAAPI_CONTEXT* context);
void faos_FreeHandleArray(FSAAPI_CONTEXT* context);
void faos_FlushDataOnContainer(FSAAPI_CONTEXT* context, uint32_t ctr);
void faos_PauseContainerIO(FSAAPI_CONTEXT* context, uint32_t ctr);
void faos_ResumeContainerIO(FSAAPI_CONTEXT* context, uint32_t ctr);
int faos_CtrIsSystemDevice(FSAAPI_CONTEXT* context, uint32_t ctr);
int faos_DrvLtrIsSystemDevice(FSAAPI_CONTEXT* context, char letter);
int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, char letter);
int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t ctr);
int faos_CtrIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t ctr, uint32_t drive);
// 1: every container is valid here.
int faos_CtrValid(FSAAPI_CONTEXT* context, uint32_t ctr);
// No change record on this platform: returns none.
FAOS_CTR_CHANGE_BASE* faos_PrepareCtrForChange(FSAAPI_CONTEXT* context, uint32_t ctr);
