// The state checks of one logical drive that the configuration calls make
// before they change it: a 64-bit word of tests, each bit asking for one
// condition; the first condition that does not hold decides the status.
#pragma once

#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The test bits. The number is always checked against the adapter's
// highest logical-drive number, and the drive must exist.
enum : uint64_t {
    PCK_CTR_TOP_LEVEL = 1ull << 1,          // 141: the drive is built on other logical drives
    PCK_CTR_NOT_BUILT_ON_DRIVES = 1ull << 2, // 107: no lower logical drives (and not a snapshot)
    PCK_CTR_NOT_MULTILEVEL_MEMBER = 1ull << 3, // 142: not itself a member of a multilevel drive
    PCK_CTR_WRITABLE = 1ull << 4,           // 143: not read-only
    PCK_CTR_READ_ONLY = 1ull << 5,          // 144: read-only
    PCK_CTR_NO_TASK = 1ull << 6,            // 145: no firmware job on it or its lower drives
    PCK_CTR_VOLUME = 1ull << 7,             // 151: a volume
    PCK_CTR_NOT_EXISTING = 1ull << 8,       // 153: the drive must not exist
    PCK_CTR_NOT_MIRROR_SLAVE = 1ull << 9,   // 172: not the slave half of a breaking mirror
    PCK_CTR_ACCESSIBLE = 1ull << 10,        // 173: below the accessible logical-drive count
    PCK_CTR_MEMBERS_NOT_FULL = 1ull << 11,  // 175: room for another member
    PCK_CTR_MIRROR = 1ull << 12,            // 103: a mirror
    PCK_CTR_REDUNDANT = 1ull << 13,         // 180: mirror, RAID 5 or RAID 6
    PCK_CTR_NOT_SNAPSHOT = 1ull << 14,      // 186
    PCK_CTR_SNAPSHOT = 1ull << 15,          // 185
    PCK_CTR_NOT_IN_USE_BY_OS = 1ull << 17,  // 93: no file system of the host on it
    PCK_CTR_NO_SCRUB_TASK = 1ull << 18,     // 205: no job of kind 3 on it
    PCK_CTR_NO_HIGHER_LINK = 1ull << 19,    // 212
    PCK_CTR_NOT_RAID5 = 1ull << 20,         // 223
    PCK_CTR_NOT_FT_DISK = 1ull << 23,       // 315
    PCK_CTR_NOT_PASS_THROUGH = 1ull << 24,  // 356
    PCK_CTR_NO_OS_PARTITION = 1ull << 25,   // 386
    PCK_CTR_HAS_DEAD_MEMBER = 1ull << 27,   // 405
    PCK_CTR_NOT_HIDDEN = 1ull << 28,        // 406
    PCK_CTR_NOT_NETWARE = 1ull << 29,       // 420
    PCK_CTR_NOT_LOCKED = 1ull << 30,        // 42
    PCK_CTR_NOT_DYNAMIC_DISK = 1ull << 32,  // 531
    PCK_CTR_DYNAMIC_NO_FS = 1ull << 33,     // 529
    PCK_CTR_DYNAMIC_NOT_SPANNING = 1ull << 34, // 530
    PCK_CTR_DYNAMIC_ONE_PARTITION = 1ull << 35, // 532
    PCK_CTR_NOT_OPEN_BY_OS = 1ull << 36,    // 547
};

// Applies the tests to logical drive `container`: 1 when every one holds,
// else the status of the first that fails. `*outFlag` (may be null) is 0
// when the failure means the drive is out of reach (beyond the accessible
// count, not existing, or a lower drive without a member partition), else 1.
// Failures of the requests made on the way are raised.
FSA_STATUS PCK_ContainerIsRet(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, int* outFlag);

// 0 when every test holds. On a failure: with `mode` 0 the status is
// raised, otherwise the out flag of PCK_ContainerIsRet is returned.
int PCK_ContainerIs(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, FSA_THROW_MODE mode);
