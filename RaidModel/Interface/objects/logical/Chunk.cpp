#include "RaidModel/Interface/objects/logical/Chunk.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/serialisation/Writer.h"

namespace {
constexpr unsigned long ChunkAttributeCount = 10;
}

Chunk::Chunk()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "Chunk::Chunk()");
}

Chunk::Chunk(const Chunk& other) : RaidObject()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Chunk::Chunk(const Chunk &)");
    copyFields(other);
}

Chunk::Chunk(unsigned long channelID, unsigned long deviceID, unsigned long long startSectorIN,
             unsigned long long numSectorsIN, unsigned long reservedIN, unsigned long groupIN,
             EnumChunkType type, EnumChunkState state, unsigned long groupPositionIN,
             unsigned long groupSizeIN)
    : startSector(startSectorIN), numSectors(numSectorsIN), reserved(reservedIN), group(groupIN),
      groupPosition(groupPositionIN), groupSize(groupSizeIN), chunkType(type), chunkState(state)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Chunk::Chunk(ULONG channelIDIN, ...) *** DEPRECATED ***");
    address.setChannelID(channelID);
    address.setDeviceID(deviceID);
    address.setChunkID(startSectorIN);
}

Chunk::Chunk(RaidObject* providerIN, LogicalDrive* consumerIN, unsigned long long startSectorIN,
             unsigned long long numSectorsIN, EnumChunkType type, unsigned long groupIN,
             EnumChunkState state, unsigned long groupPositionIN, unsigned long groupSizeIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Chunk::Chunk( RaidObject *, ...)");
    initFromProvider(providerIN, consumerIN, startSectorIN, numSectorsIN, type, groupIN, state,
                     groupPositionIN, groupSizeIN, false);
}

Chunk::Chunk(RaidObject* providerIN, Array* array, LogicalDrive* consumerIN,
             unsigned long long startSectorIN, unsigned long long numSectorsIN,
             EnumChunkType type, unsigned long groupIN, EnumChunkState state,
             unsigned long groupPositionIN, unsigned long groupSizeIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Chunk::Chunk( RaidObject *, ...)");
    initFromProvider(providerIN, consumerIN, startSectorIN, numSectorsIN, type, groupIN, state,
                     groupPositionIN, groupSizeIN, true);
    arrayConsumer = array;
}

void Chunk::initFromProvider(RaidObject* providerIN, LogicalDrive* consumerIN,
                             unsigned long long startSectorIN, unsigned long long numSectorsIN,
                             EnumChunkType type, unsigned long groupIN, EnumChunkState state,
                             unsigned long groupPositionIN, unsigned long groupSizeIN,
                             bool arrayForm)
{
    provider = providerIN;
    consumer = consumerIN;
    startSector = startSectorIN;
    numSectors = numSectorsIN;
    chunkType = type;
    group = groupIN;
    chunkState = state;
    groupPosition = groupPositionIN;
    groupSize = groupSizeIN;
    if (providerIN != nullptr && providerIN->isInstanceOf("HardDrive")) {
        providerHardDrive = static_cast<HardDrive*>(providerIN);
        const Channel* channel = providerHardDrive->getChannel();
        address.setChannelID(channel != nullptr ? channel->getAddr().getChannelID()
                                                : providerIN->getAddr().getChannelID());
        address.setDeviceID(providerIN->getAddr().getDeviceID());
        if (consumerIN != nullptr && providerHardDrive->getState() == PD_STATE_READY)
            providerHardDrive->setStateProperty(PD_STATE_ONLINE);
    } else if (arrayForm && providerIN != nullptr && providerIN->isInstanceOf("Array")) {
        address.setArrayID(providerIN->getAddr().getArrayID());
    } else if (providerIN != nullptr && providerIN->isInstanceOf("LogicalDrive")) {
        providerLogical = static_cast<LogicalDrive*>(providerIN);
        address.setLogicalDriveID(providerIN->getAddr().getLogicalDriveID());
    }
    address.setChunkID(startSectorIN);
}

Chunk::Chunk(RaidObject* providerIN, LogicalDrive* consumerIN, SimpleXmlParser& parser,
             Array* array)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Chunk::Chunk(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(ChunkAttributeCount);
    build(parser);
    setProvider(providerIN);
    setConsumer(consumerIN);
    setArrayConsumer(array);
}

Chunk::Chunk(RaidObject* providerIN, LogicalDrive* consumerIN, SimpleXmlParser& parser)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Chunk::Chunk(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(ChunkAttributeCount);
    build(parser);
    setProvider(providerIN);
    setConsumer(consumerIN);
}

Chunk& Chunk::operator=(const Chunk& other)
{
    if (this != &other)
        copyFields(other);
    return *this;
}

void Chunk::copyFields(const Chunk& other)
{
    provider = other.provider;
    providerHardDrive = other.providerHardDrive;
    providerLogical = other.providerLogical;
    consumer = other.consumer;
    startSector = other.startSector;
    numSectors = other.numSectors;
    reserved = other.reserved;
    group = other.group;
    groupPosition = other.groupPosition;
    groupSize = other.groupSize;
    chunkType = other.chunkType;
    chunkState = other.chunkState;
}

Chunk::~Chunk()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "Chunk::~Chunk()");
}

const char* Chunk::typeName() const { return "Chunk"; }

const char* Chunk::serializedName() const { return "Chunk"; }

bool Chunk::operator==(const Chunk& other) const
{
    return startSector == other.startSector && numSectors == other.numSectors &&
           reserved == other.reserved && group == other.group;
}

void Chunk::setProvider(RaidObject* object)
{
    provider = object;
    if (object == nullptr)
        providerHardDrive = nullptr;
    else if (object->isInstanceOf("HardDrive"))
        providerHardDrive = static_cast<HardDrive*>(object);
    else if (object->isInstanceOf("LogicalDrive"))
        providerLogical = static_cast<LogicalDrive*>(object);
}

void Chunk::build(SimpleXmlParser& parser)
{
    readElementAttributes(parser, serializedName(), attributes);
    initBaseAttributes();
    if (attributes.Exists("startSector"))
        startSector = attributes.GetU64("startSector");
    if (attributes.Exists("numSectors"))
        numSectors = attributes.GetU64("numSectors");
    if (attributes.Exists("reserved"))
        reserved = attributes.GetULong("reserved");
    if (attributes.Exists("group"))
        group = attributes.GetULong("group");
    if (attributes.Exists("groupPosition"))
        groupPosition = attributes.GetULong("groupPosition");
    if (attributes.Exists("groupSize"))
        groupSize = attributes.GetULong("groupSize");
    if (attributes.Exists("chunkType"))
        chunkType = static_cast<EnumChunkType>(attributes.GetULong("chunkType"));
    if (attributes.Exists("chunkState"))
        chunkState = static_cast<EnumChunkState>(attributes.GetULong("chunkState"));
    enclosureID = attributes.Exists("enclosureID") ? attributes.GetULong("enclosureID") : UnsetId;
    slotID = attributes.Exists("slotID") ? attributes.GetULong("slotID") : UnsetId;
}

PhysicalDevice* Chunk::getPhysicalDevice()
{
    if (providerHardDrive != nullptr)
        return providerHardDrive;
    const RaidObject* controller = getParent();
    while (controller != nullptr && !controller->isInstanceOf("Adapter"))
        controller = controller->getParent();
    if (controller == nullptr || address.getDeviceID() == Addr::Unset)
        return nullptr;
    // The controller's device at the chunk's channel and device numbers,
    // found by those alone: a device read from a saved file keeps whatever
    // further number its element gave (a chunk number), and a search for
    // the device's address with every other number unset would miss it.
    RaidObjectList devices;
    controller->getChildren(devices, "PhysicalDevice", true, false);
    for (RaidObject* device : devices)
        if (device->getAddr().getChannelID() == address.getChannelID() &&
            device->getAddr().getDeviceID() == address.getDeviceID())
            return static_cast<PhysicalDevice*>(device);
    return nullptr;
}

void Chunk::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    if (consumer != nullptr)
        writer->writeULong("consumerLogicalID", consumer->getAddr().getLogicalDriveID());
    if (arrayConsumer != nullptr)
        writer->writeULong("consumerArrayID", arrayConsumer->getAddr().getArrayID());
    writer->writeBlockT("startSector", startSector);
    writer->writeBlockT("numSectors", numSectors);
    writer->writeULong("reserved", reserved);
    writer->writeULong("group", group);
    if (groupPosition != UnsetId)
        writer->writeULong("groupPosition", groupPosition);
    if (groupSize != UnsetId)
        writer->writeULong("groupSize", groupSize);
    writer->writeInt("chunkType", chunkType);
    writer->writeInt("chunkState", chunkState);
    writer->writeBlockT("startBlock", startSector);
    writer->writeBlockT("numBlocks", numSectors);
    writer->writeULong("groupNum", group);
    // The enclosure and slot a chunk read from a saved configuration
    // carried: read back from the tree written, it keeps them.
    if (enclosureID != UnsetId)
        writer->writeULong("enclosureID", enclosureID);
    if (slotID != UnsetId)
        writer->writeULong("slotID", slotID);
}

void Chunk::writeToXML(Writer* writer) const
{
    RaidObject::writeToXML(writer);
    // A chunk read from a saved configuration writes the enclosure and slot
    // it read, so that it reads back as itself (its drive may give none);
    // otherwise those of its drive.
    uint64_t enclosure = enclosureID;
    uint64_t slot = slotID;
    const PhysicalDevice* device = getPhysicalDevice();
    if (device != nullptr && device->isInstanceOf("HardDrive")) {
        const auto* drive = static_cast<const HardDrive*>(device);
        if (enclosure == UnsetId)
            enclosure = drive->getEnclosureID();
        if (slot == UnsetId)
            slot = drive->getSlotID();
    }
    if (enclosure != UnsetId)
        writer->writeULong("enclosureID", enclosure);
    if (slot != UnsetId)
        writer->writeULong("slotID", slot);
}
