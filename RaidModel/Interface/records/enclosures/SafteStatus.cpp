#include "RaidModel/Interface/records/enclosures/SafteStatus.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/records/enclosures/SafteConfig.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads `count` bytes at the cursor into the first entries of `target`
// (its capacity bounds what is kept); the cursor passes every byte.
void readEntries(const unsigned char*& cursor, int count, unsigned char* target, int capacity)
{
    for (int i = 0; i < count; ++i, ++cursor)
        if (i < capacity)
            target[i] = *cursor;
}

// One attribute per entry, "<prefix><index>", for `count` entries (the
// capacity when the count is not known), at most the capacity.
void writeEntries(Writer* writer, const char* prefix, const unsigned char* entries, int count,
                  int capacity)
{
    int n = count < 0 || count > capacity ? capacity : count;
    char name[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof(name), "%s%d", prefix, i);
        writer->writeInt(name, entries[i]);
    }
}

}  // namespace

SafteStatus::SafteStatus()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SafteStatus::SafteStatus()");
    clearFields();
}

SafteStatus::SafteStatus(SafteStatus& other) : RaidObject()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteStatus::SafteStatus(SafteStatus &)");
    std::memcpy(fanStatus, other.fanStatus, sizeof(fanStatus));
    std::memcpy(powerSupplyStatus, other.powerSupplyStatus, sizeof(powerSupplyStatus));
    std::memcpy(slotDeviceId, other.slotDeviceId, sizeof(slotDeviceId));
    doorLock = other.doorLock;
    speaker = other.speaker;
    std::memcpy(tempSensor, other.tempSensor, sizeof(tempSensor));
    tempFlags1 = other.tempFlags1;
    tempFlags2 = other.tempFlags2;
    statusTrailer = 0;
    fanCount = other.fanCount;
    powerSupplyCount = other.powerSupplyCount;
    slotCount = other.slotCount;
    tempSensorCount = other.tempSensorCount;
}

SafteStatus::~SafteStatus()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteStatus::~SafteStatus()");
}

bool SafteStatus::isInstanceOf(const char* name) const
{
    return isClassName(name, "SafteStatus") || RaidObject::isInstanceOf(name);
}

const char* SafteStatus::typeName() const { return "SafteStatus"; }

const char* SafteStatus::serializedName() const { return "SafteStatus"; }

void SafteStatus::clearFields()
{
    std::memset(fanStatus, 0x80, sizeof(fanStatus));
    std::memset(powerSupplyStatus, 0x80, sizeof(powerSupplyStatus));
    std::memset(slotDeviceId, 0xff, sizeof(slotDeviceId));
    doorLock = 0x80;
    speaker = 0;
    std::memset(tempSensor, 0, sizeof(tempSensor));
    tempFlags1 = 0;
    tempFlags2 = 0;
    statusTrailer = 0;
    fanCount = -1;
    powerSupplyCount = -1;
    slotCount = -1;
    tempSensorCount = -1;
}

bool SafteStatus::initFieldsFromData(const SafteConfig* config, const char* page, size_t length)
{
    if (config == nullptr || page == nullptr)
        return false;
    const int fans = config->getFanCount();
    const int supplies = config->getPowerSupplyCount();
    const int slots = config->getDeviceSlotCount();
    const int sensors = config->getTempSensorCount();
    // Counted in full, not in the 16 bits of the status length: counts read
    // from a saved file may be as large as 16 bits allow.
    const size_t needed = static_cast<size_t>(fans) + static_cast<size_t>(supplies) +
                          static_cast<size_t>(slots) + static_cast<size_t>(sensors) + 5;
    if (length < needed)
        return false;
    const auto* cursor = reinterpret_cast<const unsigned char*>(page);
    readEntries(cursor, fans, fanStatus, FanCapacity);
    readEntries(cursor, supplies, powerSupplyStatus, PowerSupplyCapacity);
    readEntries(cursor, slots, slotDeviceId, SlotCapacity);
    doorLock = *cursor++;
    speaker = *cursor++;
    readEntries(cursor, sensors, tempSensor, TempSensorCapacity);
    tempFlags1 = *cursor++;
    tempFlags2 = *cursor++;
    statusTrailer = *cursor;
    fanCount = fans;
    powerSupplyCount = supplies;
    slotCount = slots;
    tempSensorCount = sensors;
    return true;
}

int SafteStatus::getSlotNumberFromDeviceID(int deviceID) const
{
    for (int slot = 0; slot < SlotCapacity; ++slot)
        if (slotDeviceId[slot] == deviceID)
            return slot;
    return NotFound;
}

int SafteStatus::getDeviceIDFromSlotNumber(int slot) const
{
    return slot >= 0 && slot < SlotCapacity ? slotDeviceId[slot] : NotFound;
}

void SafteStatus::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    writeEntries(writer, "fan", fanStatus, fanCount, FanCapacity);
    writeEntries(writer, "powerSupply", powerSupplyStatus, powerSupplyCount, PowerSupplyCapacity);
    writeEntries(writer, "slot", slotDeviceId, slotCount, SlotCapacity);
    writer->writeInt("doorLock", doorLock);
    writer->writeInt("speaker", speaker);
    writeEntries(writer, "tempSensor", tempSensor, tempSensorCount, TempSensorCapacity);
    writer->writeInt("tempFlags1", tempFlags1);
    writer->writeInt("tempFlags2", tempFlags2);
}
