// The address of one object of the RAID object tree: a controller and,
// below it, an array, a logical drive, a channel, a device on that channel,
// a chunk, an item of an enclosure device, or a SAS phy. Which IDs are set
// decides what kind of object the address names.
#pragma once

#include "RaidLib/library/NexlorType.h"

#include <cstdint>
#include <cstdio>

// The five leading IDs as signed 32-bit numbers: adapter, array, logical
// drive, channel, device.
struct address {
    int32_t adapter;
    int32_t array;
    int32_t logicalDrive;
    int32_t channel;
    int32_t device;
};

enum EnumAddrType : int32_t {
    ADDR_TYPE_ADAPTER = 0,
    ADDR_TYPE_ARRAY = 1,
    ADDR_TYPE_LOGICAL_DRIVE = 2,
    ADDR_TYPE_DEVICE = 3,
    ADDR_TYPE_CHANNEL = 4,
    ADDR_TYPE_CHUNK = 5,
    ADDR_TYPE_ITEM = 6,
    ADDR_TYPE_SAS_PHY = 7,
    ADDR_TYPE_NEXLOR = 10,
    ADDR_TYPE_INVALID = 20,
};

class Addr {
public:
    // The value of an unset ID; the chunk ID has its own.
    static constexpr uint64_t Unset = 0x7fffffffULL;
    static constexpr uint64_t UnsetChunk = 0x7fffffffffffffffULL;

    Addr() = default;
    explicit Addr(uint64_t adapterID) : adapterID_(adapterID) {}
    Addr(uint64_t adapterID, uint64_t arrayID, uint64_t logicalDriveID, uint64_t channelID,
         uint64_t deviceID, uint64_t chunkID, uint64_t itemID, uint64_t phyID);
    explicit Addr(const address& record);
    Addr(const Addr& other) = default;
    Addr& operator=(const Addr& other) = default;

    void clear() { *this = Addr(); }

    EnumAddrType getType() const;
    bool isValid() const { return getType() != ADDR_TYPE_INVALID; }
    // All eight IDs equal, the chunk ID included.
    bool IsEqual(const Addr& other) const;

    const char* typeName() const { return "Addr"; }
    const char* serializedName() const { return "Addr"; }
    void debug(FILE* out) const;

    uint64_t getAdapterID() const { return adapterID_; }
    uint64_t getArrayID() const { return arrayID_; }
    uint64_t getLogicalDriveID() const { return logicalDriveID_; }
    uint64_t getChannelID() const { return channelID_; }
    uint64_t getDeviceID() const { return deviceID_; }
    uint64_t getChunkID() const { return chunkID_; }
    uint64_t getItemID() const { return itemID_; }
    uint64_t getSASPhyID() const { return phyID_; }

    void setAdapterID(uint64_t id) { adapterID_ = id; }
    void setArrayID(uint64_t id) { arrayID_ = id; }
    void setLogicalDriveID(uint64_t id) { logicalDriveID_ = id; }
    void setChannelID(uint64_t id) { channelID_ = id; }
    void setDeviceID(uint64_t id) { deviceID_ = id; }
    void setChunkID(uint64_t id) { chunkID_ = id; }
    void setItemID(uint64_t id) { itemID_ = id; }
    void setSASPhyID(uint64_t id) { phyID_ = id; }

protected:
    // The dump of the IDs, with an optional library-type line after the
    // kind line (written by Addr2).
    void debugDump(FILE* out, EnumAddrType type, const EnumNexlorType* nexlorType) const;

private:
    uint64_t adapterID_ = Unset;
    uint64_t arrayID_ = Unset;
    uint64_t logicalDriveID_ = Unset;
    uint64_t channelID_ = Unset;
    uint64_t deviceID_ = Unset;
    uint64_t chunkID_ = UnsetChunk;
    uint64_t itemID_ = Unset;
    uint64_t phyID_ = Unset;
};

// An address together with the library family of the object it names:
// the address every object of the tree carries.
class Addr2 : public Addr {
public:
    Addr2() = default;
    Addr2(EnumNexlorType type, uint64_t adapterID, uint64_t arrayID, uint64_t logicalDriveID,
          uint64_t channelID, uint64_t deviceID, uint64_t chunkID, uint64_t itemID,
          uint64_t phyID)
        : Addr(adapterID, arrayID, logicalDriveID, channelID, deviceID, chunkID, itemID, phyID),
          nexlorType_(type)
    {
    }
    Addr2(EnumNexlorType type, const address& record) : Addr(record), nexlorType_(type) {}
    Addr2(const Addr2& other) = default;
    Addr2& operator=(const Addr2& other) = default;
    // Takes the IDs; the library type stays as it was.
    Addr2& operator=(const Addr& other)
    {
        Addr::operator=(other);
        return *this;
    }

    void clear() { *this = Addr2(); }

    EnumAddrType getType() const;
    bool isValid() const { return getType() != ADDR_TYPE_INVALID; }
    bool IsEqual2(const Addr2& other) const
    {
        return nexlorType_ == other.nexlorType_ && IsEqual(other);
    }

    const char* typeName() const { return "Addr2"; }
    void debug(FILE* out) const;

    EnumNexlorType getNexlorType() const { return nexlorType_; }
    void setNexlorType(EnumNexlorType type) { nexlorType_ = type; }

private:
    EnumNexlorType nexlorType_ = NEXLOR_TYPE_UNKNOWN;
};
