// The partition table of a simulated firmware-API adapter: the in-memory
// table the running firmware keeps, the drives' slices with their boot
// records and on-disk partition entries, the logical drives built on the
// partitions with their unique identifiers, the logical-device lists of
// the QorIo interface and the drives' metadata sectors. It answers the
// container commands that read them, in the three partition-record
// generations the firmware has used, and the one that writes a slice's boot
// record.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Sim {

// Offsets of the partition record's fields the simulated commands read
// and write: the 32-bit start and sector count, the owning adapter, the
// slice (a leg's number where the partition stands for a leg), the owning
// logical drive's firmware type and number, the partition's place among
// its drive's members, the drive's dead-member map, the upper drive's
// type, number and member count and the leg's place among those members
// in a leg's partitions (type 0: the partition is no leg's), the member's
// state word, the partition's number, the owner's chunk in sectors, the
// mirror state, the flags, the handle of the drive it lies on, the write
// and read cache settings (a byte each), the power words (on or off, then
// three times in seconds) and the 64-bit start and sector count.
struct AacPartitionField {
    static constexpr size_t Start32 = 24, Count32 = 28, Owner = 32, Slice = 40, Type = 48, Container = 52,
                            MemberIndex = 60, DeadMap = 64, Type2 = 68, Container2 = 72, MemberCount2 = 76,
                            MemberIndex2 = 80, StateFlags = 84, Number = 88, ChunkSectors = 92, MirrorState = 100,
                            Flags = 112, DeviceCookie = 124, WriteCache = 136, ReadCache = 137, PowerWords = 240,
                            Start = 256, Count = 264;
    // Flags: the partition belongs to the running configuration; it is locked.
    static constexpr uint32_t Live = 1u << 0, Locked = 1u << 31;
};

// A 420-byte partition record with its fields set by offset.
struct AacPartitionRecord {
    static constexpr size_t Size = 420;
    std::vector<unsigned char> bytes = std::vector<unsigned char>(Size, 0);

    // The field of type T at `offset`.
    template <typename T>
    T field(size_t offset) const
    {
        return static_cast<T>(leAt(bytes.data(), offset, sizeof(T)));
    }

    AacPartitionRecord& u8(size_t offset, uint8_t value);
    AacPartitionRecord& u16(size_t offset, uint16_t value);
    AacPartitionRecord& u32(size_t offset, uint32_t value);
    AacPartitionRecord& u64(size_t offset, uint64_t value);

    // A live partition of adapter `owner` on `slice` owned by logical drive
    // `container` of firmware type `type`, `count` sectors from `start`
    // (both the 32- and the 64-bit forms are set).
    static AacPartitionRecord make(uint32_t owner, uint32_t slice, uint16_t container, uint32_t type, uint64_t start,
                                   uint64_t count, bool live = true);
    // The chunk of the logical drive that owns the partition, in sectors,
    // and the device handle of the drive it lies on (0: it lies on a
    // logical drive), as the firmware fills them in every partition of a
    // drive it holds.
    AacPartitionRecord& owned(uint32_t chunkSectors, uint32_t deviceHandle);
    // A partition of a leg: the drive above the leg is of firmware type
    // `type`, number `container`, with `count` members, the leg at `place`.
    AacPartitionRecord& ofLeg(uint32_t type, uint16_t container, uint16_t count, uint16_t place);
    // An entry given back: every byte zero.
    bool blank() const;
};

struct AacPartitionSlice {
    uint32_t handle = 0;
    uint32_t type = 6;             // only slices of type 6 carry partitions
    uint32_t sizeSectors = 0;      // the data area: sectors 128 to size + 128
    bool bootRecordReadable = true;
    bool hasTable = true;          // the boot record carries the partition-table mark
    std::vector<AacPartitionRecord> onDisk;
    int64_t announcedCount = -1;   // the boot record's partition count; -1: onDisk.size()
};

struct AacTableDrive {
    uint32_t type = 1;                  // firmware type code (the CT status of the answer)
    std::vector<uint32_t> members;      // partition-table entries, 0 = none
    bool exists = true;
};

struct AacPartitionTableModel {
    uint32_t configAge = 5;
    // The oldest generation answers only: 0 the 420-byte records, 1 the
    // 196-byte form, 2 the 160-byte form. Newer requests get a bad VM status.
    unsigned generation = 0;
    // The in-memory table; entry 0 is never used. `tableSize` overrides
    // its announced size when set.
    std::vector<AacPartitionRecord> table = std::vector<AacPartitionRecord>(1);
    int64_t tableSize = -1;
    std::vector<AacPartitionSlice> slices;
    int64_t sliceCount = -1; // announced slice count; -1: slices.size()
    // Answers to read, per partition-table request; subcommands listed here
    // answer with a bad VM status every time.
    std::set<uint32_t> refused;
    // The in-memory table read answers these instead, one per read, while
    // any are left (for a configuration that changes between reads).
    std::vector<std::vector<AacPartitionRecord>> laterTables;

    std::map<uint32_t, AacTableDrive> drives;
    // CT_CID_TO_32BITS_UID: logical drive -> identifier (none: not found).
    std::map<uint32_t, uint32_t> serialUids;
    // CT_PAR_TO_32BITS_UID: owner number (selector 0 first, 1 second owner)
    // -> identifier; selector 2 looks the higher-level identifier up by the
    // record's first owner number. Unknown numbers get a bad VM status.
    std::map<uint32_t, uint32_t> partitionUids;
    std::map<uint32_t, uint32_t> higherUids;

    // The QorIo logical-device lists: online container numbers, offline
    // logical-device handles, and the 432-byte records by handle or number.
    uint32_t listAge = 0x77;
    std::vector<uint32_t> onlineList;
    std::vector<uint32_t> offlineList;
    std::map<uint32_t, std::vector<unsigned char>> logDevInfo;
    uint32_t listStatus = AacCtStatus::Ok;
    std::set<uint32_t> logDevInfoRefused; // CT_GET_LOGDEV_INFO answers 219 for these
    // The SSD-cache logical drives of the cache-pool request's list.
    std::vector<uint32_t> ssdCacheDrives;

    // The drives' metadata sectors (384 bytes) by device handle.
    std::map<uint32_t, std::vector<unsigned char>> swSectors;

    // How many times each subcommand was asked.
    std::map<uint32_t, unsigned> asked;

    // Puts `record` in the first entry given back (not entry 0), else at
    // the end; its entry number.
    uint32_t place(const AacPartitionRecord& record);
    // The device handle of the drive of slice `slice` (0 when there is none).
    uint32_t deviceHandleOf(uint32_t slice) const;
    // Gives entry `entry` back: blank, and the table ends at its last entry
    // in use, so that the partition count is what the drives hold.
    void giveBack(uint32_t entry);
    // The first entry of a live partition on slice `slice` that shares a
    // sector with the `count` sectors from `start`; 0 when none does. A
    // partition that starts at 0 lies on a logical drive (a leg or a member
    // drive of a drive above it), not on the slice its number names.
    uint32_t sharing(uint32_t slice, uint64_t start, uint64_t count) const;
    // Throws std::logic_error, naming both, when two live partitions lie
    // on the same sectors of a slice: a state no firmware reaches.
    void holdApart() const;
};

class AacPartitionTable {
public:
    // Installs the answers on `adapter`, which keeps them.
    explicit AacPartitionTable(AacAdapter& adapter);

    AacPartitionTableModel& model() { return *model_; }
    AacPartitionTableModel* operator->() { return model_.get(); }

    // A 432-byte logical-device record with its handle and container number.
    static std::vector<unsigned char> logDevRecord(uint32_t handle, int32_t containerNumber, uint32_t flags1 = 0);

private:
    std::shared_ptr<AacPartitionTableModel> model_ = std::make_shared<AacPartitionTableModel>();
};

} // namespace Sim
