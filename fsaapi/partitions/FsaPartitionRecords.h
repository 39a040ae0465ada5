// The partition records of the adapter's partition table and of the
// partition cache built from it: the 420-byte firmware record `Partition`
// (older 160- and 196-byte answers are widened to it with zeros), the
// 656-byte cache element, the public partition address `FSA_PARTITION`,
// and the per-adapter cache that holds the sorted list.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/partitions/FsaPpiEntry.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CMutexHandle;
class FSAAPI_CONTEXT;

constexpr uint32_t FSA_PARTITION_RECORD_SIZE = 420;
constexpr uint32_t FSA_PARTITION_RECORD_SIZE_2 = 196;
constexpr uint32_t FSA_PARTITION_RECORD_SIZE_1 = 160;
// The most partition records one read asks for: a partition-table size or
// an on-disk partition count above it is a broken answer.
constexpr uint32_t FSA_MAX_PARTITION_RECORDS = 16384;

// Offsets of the partition record.
enum : uint32_t {
    PARTITION_TABLE_INDEX = 0,
    PARTITION_CREATION_INFO = 4, // the 16-byte creation stamp
    PARTITION_CREATION_ATTR = 4,
    PARTITION_CREATION_EXTRA = 6,
    PARTITION_CREATION_YEAR = 7,
    PARTITION_CREATION_TIME = 8,
    PARTITION_CREATOR_ID1 = 12,
    PARTITION_CREATOR_ID2 = 16,
    PARTITION_CONFIG_AGE = 20,
    PARTITION_START_SECTOR32 = 24,
    PARTITION_SECTOR_COUNT32 = 28,
    PARTITION_OWNER_SERIAL = 32,
    PARTITION_OWNER_WORD2 = 36,
    PARTITION_SLICE = 40,
    PARTITION_DISK_SLICE = 44,
    PARTITION_CONTAINER_TYPE = 48,
    PARTITION_CONTAINER_NUMBER = 52,
    PARTITION_HIGH_CTR_A = 54,
    PARTITION_HIGH_CTR_B = 55,
    PARTITION_MEMBER_COUNT = 56,
    PARTITION_LOW_CTR_A = 58,
    PARTITION_LOW_CTR_B = 59,
    PARTITION_MEMBER_INDEX = 60,
    PARTITION_SPECIAL_FLAGS = 62,
    PARTITION_DEAD_MEMBER_MAP = 64,
    PARTITION_CONTAINER_TYPE2 = 68,
    PARTITION_CONTAINER_NUMBER2 = 72,
    PARTITION_MEMBER_COUNT2 = 76,
    PARTITION_SNAPSHOT_CHUNK = 78,
    PARTITION_MORPH_CTR = 79,
    PARTITION_MEMBER_INDEX2 = 80,
    PARTITION_STATE_FLAGS = 84,
    PARTITION_NUMBER = 88,
    PARTITION_MORPH_SOURCE_CTR = 90,
    PARTITION_MORPH_DEST_CTR = 91,
    PARTITION_CHUNK_SECTORS = 92,
    PARTITION_CHUNK_SECTORS2 = 96,
    PARTITION_MIRROR_STATE = 100,
    PARTITION_MIRROR_CTR_NUMBER = 104,
    PARTITION_MORPH_LINK_B_CTR = 106,
    PARTITION_MIRROR_CTR_NUMBER2 = 108,
    PARTITION_FLAGS = 112,
    PARTITION_DEV_COOKIE = 124,
    PARTITION_READ_ONLY_FLAG = 128,
    PARTITION_MORPH_LINK_A_CTR = 142,
    PARTITION_MORPH_LINK_C_CTR = 143,
    PARTITION_DEVICE_TABLE_KEY = 164,
    PARTITION_EXTRA = 176,
    PARTITION_REBUILD_STATE = 224,
    PARTITION_RAID6_LAYOUT = 227,
    PARTITION_PERM_FLAGS = 238,
    PARTITION_POWER_WORDS = 240, // mode and three times in seconds
    PARTITION_START_SECTOR = 256,
    PARTITION_SECTOR_COUNT = 264,
};

// Bits of `partitionFlags`.
enum : uint32_t {
    PARTITION_FLAG_LIVE = 1u << 0,     // part of the running configuration
    PARTITION_FLAG_NO_MERGE = 1u << 7, // never merged with a twin
    PARTITION_FLAG_LOCKED = 1u << 31,  // never failed or cleared
};

// A firmware type code (containerType, containerType2) names an owner
// only in this range.
constexpr bool FsaPartitionOwnerTypeValid(uint32_t type) { return type >= 1 && type <= 20; }

// The firmware's partition record, little-endian, read and written through
// the bounds-checked byte access.
struct Partition {
    unsigned char bytes[FSA_PARTITION_RECORD_SIZE];

    FsaByteReader reader() const { return FsaByteReader(bytes, sizeof bytes); }
    FsaByteWriter writer() { return FsaByteWriter(bytes, sizeof bytes); }

    uint32_t tableIndex() const { return reader().u32(PARTITION_TABLE_INDEX); }
    uint32_t configAge() const { return reader().u32(PARTITION_CONFIG_AGE); }
    uint32_t startSector32() const { return reader().u32(PARTITION_START_SECTOR32); }
    uint32_t sectorCount32() const { return reader().u32(PARTITION_SECTOR_COUNT32); }
    uint32_t ownerSerial() const { return reader().u32(PARTITION_OWNER_SERIAL); }
    uint32_t ownerWord2() const { return reader().u32(PARTITION_OWNER_WORD2); }
    uint32_t slice() const { return reader().u32(PARTITION_SLICE); }
    uint32_t diskSlice() const { return reader().u32(PARTITION_DISK_SLICE); }
    uint32_t containerType() const { return reader().u32(PARTITION_CONTAINER_TYPE); }
    uint16_t containerNumber() const { return reader().u16(PARTITION_CONTAINER_NUMBER); }
    uint8_t highCtrA() const { return reader().u8(PARTITION_HIGH_CTR_A); }
    uint8_t highCtrB() const { return reader().u8(PARTITION_HIGH_CTR_B); }
    uint16_t memberCount() const { return reader().u16(PARTITION_MEMBER_COUNT); }
    uint8_t lowCtrA() const { return reader().u8(PARTITION_LOW_CTR_A); }
    uint8_t lowCtrB() const { return reader().u8(PARTITION_LOW_CTR_B); }
    uint16_t memberIndex() const { return reader().u16(PARTITION_MEMBER_INDEX); }
    uint16_t specialFlags() const { return reader().u16(PARTITION_SPECIAL_FLAGS); }
    uint32_t deadMemberMap() const { return reader().u32(PARTITION_DEAD_MEMBER_MAP); }
    uint32_t containerType2() const { return reader().u32(PARTITION_CONTAINER_TYPE2); }
    uint16_t containerNumber2() const { return reader().u16(PARTITION_CONTAINER_NUMBER2); }
    uint16_t memberCount2() const { return reader().u16(PARTITION_MEMBER_COUNT2); }
    uint8_t snapshotChunk() const { return reader().u8(PARTITION_SNAPSHOT_CHUNK); }
    uint8_t morphCtr() const { return reader().u8(PARTITION_MORPH_CTR); }
    uint16_t memberIndex2() const { return reader().u16(PARTITION_MEMBER_INDEX2); }
    uint32_t stateFlags() const { return reader().u32(PARTITION_STATE_FLAGS); }
    uint16_t partitionNumber() const { return reader().u16(PARTITION_NUMBER); }
    uint8_t morphSourceCtr() const { return reader().u8(PARTITION_MORPH_SOURCE_CTR); }
    uint8_t morphDestCtr() const { return reader().u8(PARTITION_MORPH_DEST_CTR); }
    uint32_t chunkSectors() const { return reader().u32(PARTITION_CHUNK_SECTORS); }
    uint32_t chunkSectors2() const { return reader().u32(PARTITION_CHUNK_SECTORS2); }
    uint32_t mirrorState() const { return reader().u32(PARTITION_MIRROR_STATE); }
    uint16_t mirrorCtrNumber() const { return reader().u16(PARTITION_MIRROR_CTR_NUMBER); }
    uint8_t morphLinkBCtr() const { return reader().u8(PARTITION_MORPH_LINK_B_CTR); }
    uint16_t mirrorCtrNumber2() const { return reader().u16(PARTITION_MIRROR_CTR_NUMBER2); }
    uint32_t partitionFlags() const { return reader().u32(PARTITION_FLAGS); }
    uint32_t devCookie() const { return reader().u32(PARTITION_DEV_COOKIE); }
    uint32_t readOnlyFlag() const { return reader().u32(PARTITION_READ_ONLY_FLAG); }
    uint8_t morphLinkACtr() const { return reader().u8(PARTITION_MORPH_LINK_A_CTR); }
    uint8_t morphLinkCCtr() const { return reader().u8(PARTITION_MORPH_LINK_C_CTR); }
    uint32_t deviceTableKey() const { return reader().u32(PARTITION_DEVICE_TABLE_KEY); }
    uint32_t partitionExtra() const { return reader().u32(PARTITION_EXTRA); }
    uint8_t rebuildState() const { return reader().u8(PARTITION_REBUILD_STATE); }
    uint8_t raid6Layout() const { return reader().u8(PARTITION_RAID6_LAYOUT); }
    uint16_t permFlags() const { return reader().u16(PARTITION_PERM_FLAGS); }
    uint64_t startSector() const { return reader().u64(PARTITION_START_SECTOR); }
    uint64_t sectorCount() const { return reader().u64(PARTITION_SECTOR_COUNT); }

    bool live() const { return (partitionFlags() & PARTITION_FLAG_LIVE) != 0; }
    bool locked() const { return (partitionFlags() & PARTITION_FLAG_LOCKED) != 0; }

    void setTableIndex(uint32_t value) { writer().u32(PARTITION_TABLE_INDEX, value); }
    void setSlice(uint32_t value) { writer().u32(PARTITION_SLICE, value); }
    void setDiskSlice(uint32_t value) { writer().u32(PARTITION_DISK_SLICE, value); }
    void setContainerNumber(uint16_t value) { writer().u16(PARTITION_CONTAINER_NUMBER, value); }
    void setStartSector(uint64_t value) { writer().u64(PARTITION_START_SECTOR, value); }
    void setSectorCount(uint64_t value) { writer().u64(PARTITION_SECTOR_COUNT, value); }
};
static_assert(sizeof(Partition) == FSA_PARTITION_RECORD_SIZE, "partition record is 420 bytes");

// What a cache element describes.
enum : uint32_t {
    FSA_PCE_IN_MEMORY = 1,          // in the running firmware's table only, with a start sector
    FSA_PCE_ON_DISK = 2,            // in a drive's on-disk table only
    FSA_PCE_MEMORY_AND_DISK = 3,    // an in-memory entry merged with its on-disk twin
    FSA_PCE_NO_START = 4,           // in-memory entry whose start sector is 0
    FSA_PCE_FREE = 5,               // free space on a slice with a valid partition table
    FSA_PCE_PLACED = 6,             // working mark while the sorted list is built
    FSA_PCE_NO_TABLE = 7,           // partition on a slice without a valid partition table
    FSA_PCE_FREE_NO_TABLE = 8,      // free space on a slice without a valid partition table
};

// Kinds that describe free space or a slice without a table: they never
// conflict with a live partition.
constexpr bool FsaPceKindNeverConflicts(uint32_t kind)
{
    return kind == FSA_PCE_FREE || kind == FSA_PCE_NO_TABLE || kind == FSA_PCE_FREE_NO_TABLE;
}
constexpr bool FsaPceKindIsFree(uint32_t kind) { return kind == FSA_PCE_FREE || kind == FSA_PCE_FREE_NO_TABLE; }

constexpr uint32_t FSA_PARTITION_CACHE_ELEMENT_SIZE = 656;
constexpr uint32_t FSA_PCE_CACHE_DATA_SIZE = 152;

// One entry of the sorted partition list: the partition record, what it
// describes, and the cache's own data.
struct FSA_PARTITION_CACHE_ELEMENT {
    Partition partition;                       // 0-419
    uint32_t entryKind;                        // 420
    uint8_t cacheData[FSA_PCE_CACHE_DATA_SIZE]; // 424
    int32_t listMark;                          // 576: -1 for every entry of a sorted list
    uint8_t reserved[76];                      // 580
};
static_assert(sizeof(FSA_PARTITION_CACHE_ELEMENT) == FSA_PARTITION_CACHE_ELEMENT_SIZE,
              "partition cache element is 656 bytes");

// A partition's public address: the drive, then its place in bytes.
struct FSA_PARTITION {
    FSA_STORAGE_DEVICE device;
    uint32_t reserved;
    uint64_t memberStart; // bytes from the start of the drive
    uint64_t memberSize;  // bytes
};
static_assert(sizeof(FSA_PARTITION) == 72, "partition address is 72 bytes");

// The partition cache of one open adapter (FSAAPI_CONTEXT::m_partitionCache).
// The list is trusted while the context's m_cacheValid is set; the
// identifiers of the logical drives owning live partitions are kept in the
// context's m_containerUids under m_containerUidMutex. Lock order: API
// mutex, this cache's mutex, the identifier-list mutex.
struct FsaPartitionCache {
    FsaPartitionCache();  // creates the mutex; throws the mutex failure
    ~FsaPartitionCache(); // destroys it
    FsaPartitionCache(const FsaPartitionCache&) = delete;
    FsaPartitionCache& operator=(const FsaPartitionCache&) = delete;

    uint32_t count() const { return static_cast<uint32_t>(entries.size()); }

    // The sorted list: per walked slice its partitions and free stretches
    // by start sector, then the entries without a start sector.
    std::vector<FSA_PARTITION_CACHE_ELEMENT> entries;
    // The places in `entries` of each slice's entries, in list order, made
    // with the list (CT_UpdateCache, the list's one writer); it stands for
    // the list while `indexedEntries` and `indexedCount` still name it (a
    // list replaced or cut since is walked whole).
    std::unordered_map<uint32_t, std::vector<uint32_t>> entriesOfSlice;
    const FSA_PARTITION_CACHE_ELEMENT* indexedEntries = nullptr;
    size_t indexedCount = 0;
    // Makes entriesOfSlice for the list as it stands.
    void indexSlices();
    // The slice's entries while the index stands for the list, else null.
    const std::vector<uint32_t>* indexedSlice(uint32_t slice, bool& indexed) const;
    // The entry the partition enumeration returned last; -1 after a refresh.
    int32_t cursor = -1;
    // The address that enumeration returned last.
    FSA_PARTITION lastPartition = {};
    CMutexHandle* mutex = nullptr;

    // The adapter's PPI table, and the drives it expects that are missing
    // (sorted by device handle).
    std::vector<FSA_PPI_ENTRY> ppiTable;
    std::vector<FSA_PPI_ENTRY> missingDisks;
};
