// The small shared types of the firmware API: adapter handles, open modes
// and the address records of logical and physical drives.
#pragma once

#include <cstdint>

// An adapter handle: the handle number itself, passed as an opaque
// pointer-sized value.
typedef void* FSA_HANDLE;

inline FSA_HANDLE FsaHandleFromNumber(uint64_t number) { return reinterpret_cast<FSA_HANDLE>(static_cast<uintptr_t>(number)); }
inline uint64_t FsaNumberFromHandle(FSA_HANDLE handle) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)); }

// The bytes of a block, the unit of the adapter's drive and partition sizes.
constexpr uint32_t FSA_BLOCK_SIZE = 512;

// Open modes of an adapter.
typedef uint32_t FSA_ACCESS;
enum : FSA_ACCESS {
    FSA_ACC_READ_ONLY = 0,
    FSA_ACC_READ_WRITE = 1,
    FSA_ACC_LL_READ_ONLY = 2,
    FSA_ACC_LL_READ_WRITE = 3,
    FSA_ACC_SNAPSHOT = 4,
    FSA_ACC_LL_SNAPSHOT = 5,
    FSA_ACC_UTILITY = 6,
    FSA_ACC_UNKNOWN = 7,
    FSA_AAC_CLUSTER_MANAGER = 8,
    FSA_AAC_LL_CLUSTER_MANAGER = 9,
};

// A logical drive's address.
struct tag_FSA_CONTAINER {
    uint32_t containerNumber;
    uint32_t uniqueId;      // 0 until looked up
    uint32_t adapterSerial; // serial number of the owning adapter
};

// A physical device's address (13 words).
struct FSA_STORAGE_DEVICE {
    uint32_t reserved;    // word 0, set to 0 by the address builders
    uint32_t addressKind; // 0: controller bus/target/LUN; else OS channel/target/LUN
    uint32_t bus;
    uint32_t target;
    uint32_t lun;
    uint32_t osChannel;
    uint32_t osTarget;
    uint32_t osLun;
    uint32_t deviceWords[4]; // filled by the device calls
    uint32_t adapterSerial;
};

// True when `a` and `b` name the same place (bus, target and LUN).
inline bool FsaSameDevice(const FSA_STORAGE_DEVICE& a, const FSA_STORAGE_DEVICE& b)
{
    return a.bus == b.bus && a.target == b.target && a.lun == b.lun;
}
static_assert(sizeof(tag_FSA_CONTAINER) == 12, "logical-drive address is 12 bytes");
static_assert(sizeof(FSA_STORAGE_DEVICE) == 52, "device address is 52 bytes");

// A firmware revision: dash, type, minor, major and a build number.
struct FSA_REVISION {
    uint8_t dash;
    uint8_t type;
    uint8_t minor;
    uint8_t major;
    uint32_t BN;
};
static_assert(sizeof(FSA_REVISION) == 8, "revision pair is 8 bytes");
