/*
 * Works out what kind of object an address names from which of its IDs are set, and compares and
 * prints addresses. The kind is not stored: getType derives it anew on each call, so the setters
 * can be used in any order. getType and debug are not virtual; Addr2 hides them with its own, and
 * each debug passes its own getType result to the shared debugDump. Through an Addr reference an
 * Addr2 is therefore judged by its IDs alone.
 */
#include "RaidLib/types/Addr.h"

namespace {

bool isSet(uint64_t id) { return id != Addr::Unset; }
// The chunk ID has its own unset value, so isSet would report an unset chunk as set.
bool isSetChunk(uint64_t id) { return id != Addr::UnsetChunk; }

const char* kindWord(EnumAddrType type)
{
    switch (type) {
    case ADDR_TYPE_ADAPTER: return "ADAPTER";
    case ADDR_TYPE_LOGICAL_DRIVE: return "LOGICAL";
    case ADDR_TYPE_DEVICE: return "DEVICE";
    case ADDR_TYPE_CHANNEL: return "CHANNEL";
    case ADDR_TYPE_CHUNK: return "CHUNK";
    case ADDR_TYPE_ITEM: return "ITEM (SAFTE or SESElement)";
    case ADDR_TYPE_SAS_PHY: return "SAS PHY";
    case ADDR_TYPE_NEXLOR: return "NEXLOR";
    case ADDR_TYPE_INVALID: return "INVALID";
    default: return "???";
    }
}

// Matches the %u of the dump. An unset ID prints as 2147483647, an unset chunk ID as 4294967295,
// the low half of UnsetChunk.
unsigned low32(uint64_t id) { return static_cast<unsigned>(static_cast<uint32_t>(id)); }

} // namespace

Addr::Addr(uint64_t adapterID, uint64_t arrayID, uint64_t logicalDriveID, uint64_t channelID,
           uint64_t deviceID, uint64_t chunkID, uint64_t itemID, uint64_t phyID)
    : adapterID_(adapterID), arrayID_(arrayID), logicalDriveID_(logicalDriveID),
      channelID_(channelID), deviceID_(deviceID), chunkID_(chunkID), itemID_(itemID),
      phyID_(phyID)
{
}

// Each ID of the record is sign-extended: -1 becomes a set ID of all ones.
Addr::Addr(const address& record)
    : adapterID_(static_cast<uint64_t>(static_cast<int64_t>(record.adapter))),
      arrayID_(static_cast<uint64_t>(static_cast<int64_t>(record.array))),
      logicalDriveID_(static_cast<uint64_t>(static_cast<int64_t>(record.logicalDrive))),
      channelID_(static_cast<uint64_t>(static_cast<int64_t>(record.channel))),
      deviceID_(static_cast<uint64_t>(static_cast<int64_t>(record.device)))
{
}

// After the adapter check, the first set ID among array, logical drive and channel picks the
// branch. With adapter 0, channel 1 and device 5 set and the rest unset, the channel branch is
// taken and the result is ADDR_TYPE_DEVICE.
EnumAddrType Addr::getType() const
{
    const bool chunk = isSetChunk(chunkID_);
    const bool item = isSet(itemID_);
    const bool phy = isSet(phyID_);
    const bool device = isSet(deviceID_);

    if (!isSet(adapterID_))
        return ADDR_TYPE_INVALID;
    if (isSet(arrayID_)) {
        if (!isSet(logicalDriveID_) && !isSet(channelID_) && !device && !chunk && !item && !phy)
            return ADDR_TYPE_ARRAY;
        return ADDR_TYPE_INVALID;
    }
    if (isSet(logicalDriveID_)) {
        if (isSet(channelID_) || device || item || phy)
            return ADDR_TYPE_INVALID;
        return chunk ? ADDR_TYPE_CHUNK : ADDR_TYPE_LOGICAL_DRIVE;
    }
    if (isSet(channelID_)) {
        if (!device)
            return ADDR_TYPE_CHANNEL;
        // The second way to name a chunk: by channel and device here, by logical drive in the
        // branch above.
        if (chunk)
            return (!item && !phy) ? ADDR_TYPE_CHUNK : ADDR_TYPE_INVALID;
        // Tested before the item, so an address with both a phy and an item names the phy.
        if (phy)
            return ADDR_TYPE_SAS_PHY;
        return item ? ADDR_TYPE_ITEM : ADDR_TYPE_DEVICE;
    }
    if (device || chunk || item)
        return ADDR_TYPE_INVALID;
    // With no channel set, a phy is addressed directly below the adapter.
    return phy ? ADDR_TYPE_SAS_PHY : ADDR_TYPE_ADAPTER;
}

bool Addr::IsEqual(const Addr& other) const
{
    return adapterID_ == other.adapterID_ && arrayID_ == other.arrayID_ &&
           logicalDriveID_ == other.logicalDriveID_ && channelID_ == other.channelID_ &&
           deviceID_ == other.deviceID_ && chunkID_ == other.chunkID_ &&
           itemID_ == other.itemID_ && phyID_ == other.phyID_;
}

void Addr::debug(FILE* out) const { debugDump(out, getType(), nullptr); }

void Addr::debugDump(FILE* out, EnumAddrType type, const EnumNexlorType* nexlorType) const
{
    if (out == nullptr)
        return;
    static const char rule[] = "-------------------------------------------------\n";
    std::fputs(rule, out);
    std::fprintf(out, "%-20s=%s\n", "Type", kindWord(type));
    if (nexlorType != nullptr)
        std::fprintf(out, "%-20s=%u\n", "getNexlorType()", static_cast<unsigned>(*nexlorType));
    std::fprintf(out, "%-20s=%u\n", "getAdapterID()", low32(adapterID_));
    std::fprintf(out, "%-20s=%u\n", "getArrayID()", low32(arrayID_));
    std::fprintf(out, "%-20s=%u\n", "getLogicalDriveID()", low32(logicalDriveID_));
    std::fprintf(out, "%-20s=%u\n", "getChannelID()", low32(channelID_));
    std::fprintf(out, "%-20s=%u\n", "getDeviceID()", low32(deviceID_));
    std::fprintf(out, "%-20s=%u\n", "getChunkID()", low32(chunkID_));
    std::fprintf(out, "%-20s=%u\n", "getItemID()", low32(itemID_));
    std::fprintf(out, "%-20s=%u\n", "getSASPhyID()", low32(phyID_));
    std::fputs(rule, out);
}

// Without a known library type no combination of IDs is valid. With one, IDs that Addr rejects,
// such as all of them unset, yield ADDR_TYPE_NEXLOR instead of ADDR_TYPE_INVALID.
EnumAddrType Addr2::getType() const
{
    if (nexlorType_ == NEXLOR_TYPE_UNKNOWN)
        return ADDR_TYPE_INVALID;
    EnumAddrType type = Addr::getType();
    return type == ADDR_TYPE_INVALID ? ADDR_TYPE_NEXLOR : type;
}

void Addr2::debug(FILE* out) const { debugDump(out, getType(), &nexlorType_); }
