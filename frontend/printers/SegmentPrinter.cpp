#include "frontend/printers/SegmentPrinter.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/printers/LogicalDrivePrinter.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"

#include <algorithm>
#include "common/containers/RememberedCast.h"

using namespace Listing;

namespace {

constexpr uint64_t Unset = 2147483647;

struct Segment {
    uint64_t group;
    uint64_t position;
    uint64_t size;
    Chunk* chunk; // null for a position without a chunk
};

struct Pair {
    const char* name;
    long number;
};

// The location pairs of a device, at most four.
struct Location {
    Pair pairs[4];
    int count;
};

// The location pairs of a device, by the first case that holds.
Location locationOf(Adapter* a, PhysicalDevice* p, uint64_t channelID, uint64_t deviceID, bool lanes, int& kind)
{
    auto* drive = Common::rememberedCast<HardDrive>(p);
    if (drive != nullptr && drive->getEnclosureID() != Unset && drive->getSlotID() != Unset) {
        kind = 1;
        return {{{"Enclosure", static_cast<long>(drive->getEnclosureID())},
                 {"Slot", static_cast<long>(drive->getSlotID())}},
                2};
    }
    if (p != nullptr && p->getSataMultiplierPort() != static_cast<int32_t>(Unset)) {
        kind = 2;
        return {{{"Port Multiplier", p->getSataMultiplierPort()},
                 {"Port", p->getSataPort()},
                 {"Channel", static_cast<long>(channelID)},
                 {"Device", static_cast<long>(deviceID & 0xFFFF)}},
                4};
    }
    if (p != nullptr && a != nullptr && a->getSASConnector(0) != nullptr) {
        const uint64_t pChannel = p->getChannel() != nullptr ? p->getChannel()->getChannelID()
                                                             : p->getAddr().getChannelID();
        const uint64_t target = p->getDeviceID() & 0xFFFF;
        bool matched = false;
        Pair connector{"Connector", 0}, device{"Device", 0};
        for (unsigned long i = 0; a->getSASConnector(i) != nullptr; ++i) {
            SASConnector* c = a->getSASConnector(i);
            if (!lanes) {
                if (c->getChannelID() == pChannel && c->getDeviceID() == target) {
                    matched = true;
                    connector.number = c->getConnectorID();
                    device.number = c->getLaneID();
                }
                continue;
            }
            for (unsigned j = 0; c->getSASLaneInfo(j) != nullptr; ++j) {
                SASLaneInfo* lane = c->getSASLaneInfo(j);
                if (lane->getChannelID() == pChannel && lane->getDeviceID() == target) {
                    matched = true;
                    connector.number = c->getConnectorID();
                    device.number = lane->getLaneID();
                }
            }
        }
        if (matched) {
            kind = 3;
            return {{connector, device}, 2};
        }
    }
    kind = 4;
    return {{{"Channel", static_cast<long>(channelID)}, {"Device", static_cast<long>(deviceID & 0xFFFF)}}, 2};
}

// The address of the controller's device on a channel.
Addr deviceAddress(Adapter* a, uint64_t channel, uint64_t device)
{
    return Addr(a->getAddr().getAdapterID(), Unset, Unset, channel, device, Addr::UnsetChunk, Unset, Unset);
}

const char* interfaceText(PhysicalDevice* d)
{
    int type = d->getInterfaceType();
    return (type == 1 || type == 6) ? "SATA" : (type == 4 || type == 7) ? "SAS" : "";
}

// One segment or spare line of device D located through P.
void detailLine(Adapter* a, const std::string& label, const std::string& state, PhysicalDevice* d,
                PhysicalDevice* p, uint64_t channelID, uint64_t deviceID, bool lanes)
{
    auto* drive = Common::rememberedCast<HardDrive>(d);
    unsigned long long bytes = drive == nullptr ? 0 : drive->getSize() * drive->blockSize;
    const char* media = drive != nullptr && drive->nonSpinning ? "SSD" : "HDD";
    int kind = 4;
    const Location location = locationOf(a, p, channelID, deviceID, lanes, kind);
    const char* shownState = state.c_str();
    if (d->getState() == 2) {
        if (kind == 1 || kind == 3)
            shownState = "Missing";
        else if (kind == 4) {
            line(label, "Missing");
            return;
        }
    }
    // One buffer per thread serves every line; the numbers are written as
    // %u and %ld write them.
    thread_local std::string text;
    text.assign(shownState);
    text += " (";
    appendDecimal(text, static_cast<unsigned>(bytes / 1048576));
    text += "MB, ";
    text += interfaceText(d);
    text += ", ";
    text += media;
    for (int i = 0; i < location.count; ++i) {
        text += ", ";
        text += location.pairs[i].name;
        text += ':';
        appendDecimal(text, location.pairs[i].number);
    }
    text += ") ";
    text += d->getSerialNumber();
    line(label, text);
}

// "Group <group>, <kind> <number>" when the segments have groups, else
// "<kind> <number>"; the numbers as %d writes them.
std::string segmentLabel(bool grouped, uint64_t group, const char* kind, uint64_t number)
{
    std::string text;
    if (grouped) {
        text = "Group ";
        appendDecimal(text, static_cast<long>(static_cast<int>(group)));
        text += ", ";
    }
    text += kind;
    text += ' ';
    appendDecimal(text, static_cast<long>(static_cast<int>(number)));
    return text;
}

std::string chunkStateText(Chunk* chunk, PhysicalDevice* d, bool second)
{
    std::string text;
    switch (chunk->getChunkState()) {
    case 0: text = "Present"; break;
    case 1: text = "Rebuilding"; break;
    case 2: text = "Inconsistent"; break;
    default: text = "Unknown"; break;
    }
    auto* drive = Common::rememberedCast<HardDrive>(d);
    if (second && drive != nullptr && drive->brisnelHDStatus == "Failed")
        text = "Failed";
    return text;
}

bool collectSegments(RaidObject* object, std::vector<Segment>& segments, uint64_t& greatest)
{
    greatest = 0;
    for (Chunk* chunk : below<Chunk>(object, "Chunk", false)) {
        const uint64_t device = chunk->getAddr().getDeviceID();
        if (device != Unset && chunk->getGroup() == Unset)
            return false;
        if (chunk->getGroupPosition() == Unset || device == Unset)
            continue;
        Segment segment{chunk->getGroup(), chunk->getGroupPosition(), chunk->getGroupSize(), chunk};
        auto at = std::upper_bound(segments.begin(), segments.end(), segment,
                                   [](const Segment& a, const Segment& b) {
                                       return a.group != b.group ? a.group < b.group
                                                                 : a.position < b.position;
                                   });
        segments.insert(at, segment);
        greatest = std::max(greatest, chunk->getGroup());
    }
    return true;
}

void addPlaceholders(std::vector<Segment>& segments, uint64_t greatest)
{
    for (uint64_t group = 0; group <= greatest; ++group) {
        auto first = std::find_if(segments.begin(), segments.end(),
                                  [group](const Segment& s) { return s.group == group; });
        if (first == segments.end())
            continue;
        const uint64_t size = first->size;
        if (size == Unset || size < 1)
            continue;
        for (uint64_t position = 0; position < size; ++position) {
            auto held = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) {
                return s.group == group && s.position == position;
            });
            if (held != segments.end())
                continue;
            auto at = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) {
                return s.group > group || (s.group == group && s.position > position);
            });
            segments.insert(at, Segment{group, position, size, nullptr});
        }
    }
}

} // namespace

void printQorSegmentStatus(RaidObject* object)
{
    const bool logicalMode = object != nullptr && object->isInstanceOf("QorBasicLogicalDrive");
    const bool arrayMode = object != nullptr && object->isInstanceOf("QorArray");
    Adapter* a = controllerOf(object);
    if ((!logicalMode && !arrayMode) || a == nullptr)
        return;
    const bool second = isBrisnelController(a);
    if (logicalMode && second)
        return;
    std::vector<Segment> segments;
    uint64_t greatest = 0;
    if (!collectSegments(object, segments, greatest) || segments.empty())
        return;
    addPlaceholders(segments, greatest);
    subHeader(logicalMode ? "   Logical Device Segment Information" : "   Array Physical Device Information");
    for (const Segment& segment : segments) {
        if (segment.chunk == nullptr) {
            // A position without a chunk: in an array listing it has no
            // device number, so it is shown by its position.
            const std::string label = segmentLabel(greatest > 0, segment.group, "Segment", segment.position);
            line(label, "Missing");
            continue;
        }
        const uint64_t channel = segment.chunk->getAddr().getChannelID();
        const uint64_t device = segment.chunk->getAddr().getDeviceID();
        std::string label;
        if (logicalMode)
            label = segmentLabel(greatest > 0, segment.group, "Segment", segment.position);
        else
            label = segmentLabel(greatest > 0, segment.group, "Device", device);
        auto* d = Common::rememberedCast<PhysicalDevice>(objectAt(a, deviceAddress(a, channel, device)));
        if (d == nullptr)
            continue;
        if ((d->getDeviceID() & 0xFFFF) == 255) {
            line(label, "Missing");
            continue;
        }
        detailLine(a, label, chunkStateText(segment.chunk, d, second), d,
                   segment.chunk->getPhysicalDevice(), channel, device, true);
    }
    write("\n");
    if (arrayMode) {
        auto* array = Common::rememberedCast<Array>(object);
        if (array != nullptr && !array->spareHardDrives.empty()) {
            subHeader("   Array Hotspare Information");
            for (HardDrive* spare : array->spareHardDrives)
                printHardDriveInfo(spare);
        }
    }
}

std::string listedDeviceState(PhysicalDevice* device, Adapter* a)
{
    auto* drive = Common::rememberedCast<HardDrive>(device);
    std::string state = getPhysicalState(device->getState());
    if (drive != nullptr && drive->getState() == 4) {
        if (drive->getAssignedLogicalDriveCount() > 1)
            state = "Pooled Hot-Spare";
        else if (drive->getSpareType() == 2)
            state = "Dedicated Hot-Spare";
        else if (drive->getSpareType() == 4)
            state = "Auto Replace Hot-Spare";
        if (drive->getSpareType() == 1)
            state = "Global Hot-Spare";
    }
    if (drive != nullptr && a != nullptr && isBrisnelController(a) && state == "Unknown")
        state = drive->brisnelHDStatus;
    return state;
}

unsigned long long arrayMegabytes(unsigned long long blocks, const std::string& blockSize)
{
    const unsigned long long block = std::strtoull(blockSize.c_str(), nullptr, 10);
    return blocks * block / 1048576;
}

std::string logicalDriveSummary(LogicalDrive* drive, uint64_t id)
{
    const char* status = drive->getState() == 20 ? drive->brisnelLDStatus.c_str()
                                                 : getLogicalState(drive->getState(), drive->getSubState());
    const unsigned long long mb = logicalDriveMegabytes(drive, drive->getDataSpace64());
    return format("%s: %s (%s, %s, %s %s) %s\n", formattedLabel(1, format("Logical %d", static_cast<int>(id))).c_str(),
                  status, getRAIDLevelString(drive->getRaidLevel()), drive->driveType.c_str(), u64ToString(mb).c_str(),
                  "MB", drive->getName());
}

void printHardDriveInfo(RaidObject* object)
{
    auto* drive = Common::rememberedCast<HardDrive>(object);
    Adapter* a = controllerOf(object);
    if (drive == nullptr || a == nullptr)
        return;
    std::string label = format("Device %d", static_cast<int>(drive->getDeviceID()));
    const std::string state = listedDeviceState(drive, a);
    const uint64_t channel = drive->getChannel() != nullptr ? drive->getChannel()->getChannelID()
                                                            : drive->getAddr().getChannelID();
    detailLine(a, label, state, drive, drive, channel, drive->getDeviceID(), false);
}

void printTirvoSegmentStatus(LogicalDrive* drive)
{
    Adapter* a = controllerOf(drive);
    if (a == nullptr)
        return;
    auto append = [](std::string& list, const std::string& entry) {
        list += (entry + " ").substr(0, 10);
    };
    std::string drives, dedicated;
    int walked = 0, onDrives = 0;
    for (Chunk* chunk : below<Chunk>(drive, "Chunk", false)) {
        ++walked;
        const uint64_t device = chunk->getAddr().getDeviceID();
        if (device == Unset)
            continue;
        ++onDrives;
        auto* d = Common::rememberedCast<PhysicalDevice>(objectAt(a, deviceAddress(a, chunk->getAddr().getChannelID(), device)));
        if (d == nullptr)
            continue;
        const int channel = static_cast<int>(d->getAddr().getChannelID());
        const int id = static_cast<int>(d->getDeviceID());
        if (d->getState() == 2) {
            append(drives, "DDD");
        } else if (d->getState() == 4) {
            auto* spare = Common::rememberedCast<HardDrive>(d);
            int type = spare == nullptr ? 0 : spare->getSpareType();
            if (type == 2) {
                append(drives, "DHS");
                append(dedicated, format("%d,%d", channel, id));
            } else if (type == 3) {
                append(drives, format("SHS(%d,%d)", channel, id));
            } else {
                append(drives, format("HSP(%d,%d)", channel, id));
            }
        } else {
            append(drives, format("%d,%d", channel, id));
        }
    }
    const int level = drive->getRaidLevel();
    if (level == RAID_RAID_VOLUME) {
        line("Number of segments", format("%u", static_cast<unsigned>(onDrives)));
        line("Drive(s) (Channel,Device)", drives);
        write("\n");
        return;
    }
    line("Number of segments", format("%d", walked));
    line((level == RAID_1 || level == RAID_SPANNED_VOLUME || level == RAID_SIMPLE_VOLUME) ? "Drive(s) (Channel,Device)"
                                                    : "Stripe order (Channel,Device)",
         drives);
    if (!dedicated.empty())
        line("Dedicated Hot-Spare", dedicated);
    write("\n");
}

void printArray(Array* array)
{
    Adapter* a = array == nullptr ? nullptr : controllerOf(array);
    if (a == nullptr || !isBrisnelController(a) || !a->isInstanceOf("QorAdapter"))
        return;
    write(format("Array Number %u\n", static_cast<unsigned>(array->getAddr().getArrayID())));
    line("Name", array->arrayName);
    line("Status", array->status);
    std::string interface = array->interfaceType.substr(0, 16);
    toUpper(interface);
    line("Interface", interface);
    const unsigned long long block = std::strtoull(array->blockSize.c_str(), nullptr, 10);
    line("Total Size", format("%s MB", u64ToString(arrayMegabytes(array->totalSize, array->blockSize)).c_str()));
    line("Unused Size", format("%s MB", u64ToString(arrayMegabytes(array->unUsedSpace, array->blockSize)).c_str()));
    line("Block Size", block == 512 ? "512 Bytes" : block == 4096 ? "4K" : "Unknown");
    line("Type", array->arrayType);
    line("Transformation Status", array->transformingStatus);
    line("Spare Rebuild Mode", array->spareRebuildMode == "Dedicated"      ? "Dedicated"
                               : array->spareRebuildMode == "Auto Replace" ? "Auto Replace"
                                                                           : "None");
    subHeader("   Array Logical Device Information");
    for (Chunk* chunk : below<Chunk>(array, "Chunk", false)) {
        uint64_t id = chunk->getAddr().getLogicalDriveID();
        if (id == Unset && chunk->getConsumer() != nullptr)
            id = chunk->getConsumer()->getAddr().getLogicalDriveID();
        if (id == Unset)
            continue;
        auto* drive = Common::rememberedCast<LogicalDrive>(
            objectAt(a, Addr(a->getAddr().getAdapterID(), Unset, id, Unset, Unset, Addr::UnsetChunk, Unset, Unset)));
        if (drive == nullptr)
            continue;
        write(logicalDriveSummary(drive, id));
    }
    printQorSegmentStatus(array);
}
