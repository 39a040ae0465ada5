// One extent: a run of consecutive sectors on a provider (a hard drive, a
// logical drive or an array) that a consumer (a logical drive or an array)
// uses. A chunk's address names the extent: the providing drive's channelID
// and deviceID (or the providing logical drive's logicalDriveID, or the
// providing array's arrayID) and a chunkID equal to the start sector. The
// pointers are references; the tree owns the chunk.
#pragma once

#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/tree/DeviceEnums.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>

class Array;
class HardDrive;
class LogicalDrive;
class PhysicalDevice;
class SimpleXmlParser;

class Chunk : public RaidObject {
public:
    Chunk();
    // Takes over the links, extent, group fields, type and state; the array
    // consumer and the saved enclosure and slot start unset.
    Chunk(const Chunk& other);
    // An extent known only by its address (the holes of a drive).
    Chunk(unsigned long channelID, unsigned long deviceID, unsigned long long startSector,
          unsigned long long numSectors, unsigned long reserved, unsigned long group,
          EnumChunkType type, EnumChunkState state, unsigned long groupPosition,
          unsigned long groupSize);
    // An extent of a drive or logical drive; `provider` must not be null.
    // A ready drive that gets a consumer goes online.
    Chunk(RaidObject* provider, LogicalDrive* consumer, unsigned long long startSector,
          unsigned long long numSectors, EnumChunkType type, unsigned long group,
          EnumChunkState state, unsigned long groupPosition, unsigned long groupSize);
    // The same for an extent an array uses.
    Chunk(RaidObject* provider, Array* array, LogicalDrive* consumer,
          unsigned long long startSector, unsigned long long numSectors, EnumChunkType type,
          unsigned long group, EnumChunkState state, unsigned long groupPosition,
          unsigned long groupSize);
    // Read from a "Chunk" element; the parser stands on its first step.
    Chunk(RaidObject* provider, LogicalDrive* consumer, SimpleXmlParser& parser, Array* array);
    Chunk(RaidObject* provider, LogicalDrive* consumer, SimpleXmlParser& parser);
    // Assigns the fields the copy takes over; the address, the array
    // consumer and the saved enclosure and slot stay.
    Chunk& operator=(const Chunk& other);
    ~Chunk() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;

    // Equal start, length, reserved word and group.
    bool operator==(const Chunk& other) const;
    bool operator!=(const Chunk& other) const { return !(*this == other); }

    // Reads the rest of the element the parser stands on.
    void build(SimpleXmlParser& parser);

    // The providing hard drive, or the physical device at the chunk's
    // channel and device numbers under its controller (whatever further
    // numbers its element gave); null when there is none.
    PhysicalDevice* getPhysicalDevice();
    PhysicalDevice* getPhysicalDevice() const
    {
        return const_cast<Chunk*>(this)->getPhysicalDevice();
    }

    unsigned long long getStartSector() const { return startSector; }
    unsigned long long getNumSector() const { return numSectors; }
    uint64_t getReserved() const { return reserved; }
    uint64_t getGroup() const { return group; }
    uint64_t getGroupPosition() const { return groupPosition; }
    uint64_t getGroupSize() const { return groupSize; }
    EnumChunkType getChunkType() const { return chunkType; }
    EnumChunkState getChunkState() const { return chunkState; }
    uint64_t getEnclosureID() const { return enclosureID; }
    uint64_t getSlotID() const { return slotID; }
    RaidObject* getProvider() const { return provider; }
    HardDrive* getProviderHardDrive() const { return providerHardDrive; }
    LogicalDrive* getProviderLogical() const { return providerLogical; }
    LogicalDrive* getConsumer() const { return consumer; }
    Array* getProviderArray() const { return arrayConsumer; }

    // A hard drive or logical drive also becomes the typed provider; null
    // clears the hard drive.
    void setProvider(RaidObject* object);
    void setConsumer(LogicalDrive* value) { consumer = value; }
    void setArrayConsumer(Array* value) { arrayConsumer = value; }
    void setGroup(unsigned long value) { group = value; }

private:
    void initFromProvider(RaidObject* provider, LogicalDrive* consumer,
                          unsigned long long startSector, unsigned long long numSectors,
                          EnumChunkType type, unsigned long group, EnumChunkState state,
                          unsigned long groupPosition, unsigned long groupSize, bool arrayForm);
    void copyFields(const Chunk& other);

    RaidObject* provider = nullptr;
    HardDrive* providerHardDrive = nullptr;
    LogicalDrive* providerLogical = nullptr;
    LogicalDrive* consumer = nullptr;
    Array* arrayConsumer = nullptr;
    unsigned long long startSector = 0;
    unsigned long long numSectors = 0;
    uint64_t reserved = 0;
    uint64_t group = 0;
    uint64_t groupPosition = UnsetId;
    uint64_t groupSize = UnsetId;
    EnumChunkType chunkType = CHUNK_TYPE_RESERVED;
    EnumChunkState chunkState = CHUNK_STATE_PRESENT;
    uint64_t enclosureID = UnsetId;
    uint64_t slotID = UnsetId;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool Chunk::isInstanceOf(const char* name) const
{
    return isClassName(name, "Chunk") || RaidObject::isInstanceOf(name);
}
