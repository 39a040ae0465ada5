/*
 * Implements the controller node: its construction, copying and comparison, the typed lists of
 * what hangs below it, and the lookups over those lists. The tree reports each node through
 * descendantAdded and descendantRemoved, which stamp the address, file or drop the pointer and
 * mark the index of drive records as out of date. driveRecordsAt rebuilds that index on its next
 * call. Limits and capability flags are answered from the held fields, with fixed defaults where a
 * controller has none.
 */
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include "RaidModel/Interface/objects/controller/PlaceKey.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/records/controller/AdapterFeatures.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"

#include <algorithm>
#include <cstring>

namespace {

// The family of a controller type.
struct TypeFamily {
    // Both ends of a range belong to it, and a single type is written as a range of one.
    int32_t firstType;
    int32_t lastType;
    int32_t family;
};
// Type 258 lies in 257 to 259 and gives family 6; type 18 lies in no range and gives
// NEXLOR_TYPE_UNKNOWN. The ranges do not overlap, so their order does not affect the result.
constexpr TypeFamily typeFamilies[] = {
    {1, 17, 5},       {32, 32, 5},      {257, 259, 6},    {512, 512, 7},    {768, 768, 10},
    {1024, 1024, 8},  {1280, 1280, 9},  {1536, 1536, 11}, {1792, 1792, 12}, {2048, 2048, 13},
};

EnumNexlorType familyOfType(int32_t type)
{
    for (const TypeFamily& entry : typeFamilies)
        if (type >= entry.firstType && type <= entry.lastType)
            return static_cast<EnumNexlorType>(entry.family);
    return NEXLOR_TYPE_UNKNOWN;
}

// The flags of the RAID levels with redundancy, in the order they are asked.
constexpr FeatureEnum redundantLevelFlags[] = {
    featRaid1, featRaid4,  featRaid5,   featRaid10,  featRaid50,   featRaid5EE,
    featRaid1E, featRaid6, featRaid60, featRaid6RS, featRaid60RS,
};

bool sameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

Adapter::Adapter()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "Adapter::Adapter()");
}

Adapter::Adapter(int adapterTypeIN, unsigned long controllerID, EnumControllerStatus status,
                 char* biosVersionIN, char* firmwareVersionIN, char* driverVersionIN,
                 char* kavuApiVersionIN, int physicalSlotIN, bool unattendedIN,
                 int maxLogicalDrivesIN, int maxArraysIN, int maxSpannedArraysIN,
                 int maxChannelsIN, int maxIDIN, int maxDevicesPerArrayIN, int maxControllersIN)
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask,
                          "Adapter::Adapter(int adapterTypeIN, ...)");
    // Goes through the setter so that the family in the address is set together with the type.
    setAdapterType(static_cast<EnumAdapterType>(adapterTypeIN));
    address.setAdapterID(controllerID);
    adapterStatus = status;
    copyVersionText(biosVersion.get(), biosVersionIN);
    copyVersionText(firmwareVersion.get(), firmwareVersionIN);
    copyVersionText(driverVersion.get(), driverVersionIN);
    copyVersionText(kavuApiVersion.get(), kavuApiVersionIN);
    physicalSlot = physicalSlotIN;
    unattended = unattendedIN;
    maxLogicalDrives = maxLogicalDrivesIN;
    maxArrays = maxArraysIN;
    maxSpannedArrays = maxSpannedArraysIN;
    maxChannels = maxChannelsIN;
    maxID = maxIDIN;
    maxDevicesPerArray = maxDevicesPerArrayIN;
    maxControllers = maxControllersIN;
    maxJBODs = 0;
    clearTextFields();
}

Adapter::Adapter(SimpleXmlParser& parser)
{
    clearTextFields();
    attributes.setInitElements(110, 16);
    // When a constructor throws, its own class's destructor does not run, so `features` has to be
    // freed here. The children go first, while the typed lists and this class's overrides still
    // exist.
    try {
        // build is virtual, but during this constructor the call reaches Adapter::build even when
        // a derived controller is being made.
        build(parser);
    } catch (...) {
        // A malformed element: nothing of the half-read controller stays.
        deleteAllChildren();
        delete features;
        features = nullptr;
        throw;
    }
}

// RaidObject is default-constructed on purpose of the detached copy, so the ID and family are
// carried over by hand. `features` keeps its null initial value: getFeature of this class answers
// 0 on a copy, whatever the source supports.
Adapter::Adapter(const Adapter& other) : RaidObject(), AdapterProperties(other)
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "Adapter::Adapter(const Adapter &)");
    address.setAdapterID(other.address.getAdapterID());
    address.setNexlorType(other.address.getNexlorType());
    // The phys stay children of the source controller: a copy that listed
    // them would point at freed objects once the source tree goes.
    clearTextFields();
    controllerModeSupportsTembra = false;
}

Adapter& Adapter::operator=(const Adapter& other)
{
    if (this == &other)
        return *this;
    // Here the family is worked out again from the type, while the copy constructor takes over the
    // source's family as it stands. Nodes already below this controller keep the ID and family
    // they were stamped with.
    setAdapterType(other.adapterType);
    address.setAdapterID(other.address.getAdapterID());
    adapterStatus = other.adapterStatus;
    copyVersionText(biosVersion.get(), other.biosVersion.get());
    copyVersionText(firmwareVersion.get(), other.firmwareVersion.get());
    copyVersionText(driverVersion.get(), other.driverVersion.get());
    copyVersionText(kavuApiVersion.get(), other.kavuApiVersion.get());
    assignSettings(other);
    return *this;
}

Adapter::~Adapter()
{
    StorDebugTracer trace(getNexlorType(), LifetimeTraceMask, "Adapter::~Adapter()");
    delete features;
    features = nullptr;
    frameworkDevice.dispose();
}

const char* Adapter::typeName() const { return "Adapter"; }

const char* Adapter::serializedName() const { return "Controller"; }

// Changes this node's address only: descendants added earlier keep the old family, so the type
// should be set before the tree below is filled.
void Adapter::setAdapterType(EnumAdapterType type)
{
    adapterType = type;
    address.setNexlorType(familyOfType(type));
}

namespace {

// A channel, a drive or a drive's record: the index of the drives'
// records changes.
bool changesDriveRecords(const RaidObject* d)
{
    return d->isInstanceOf("Channel") || d->isInstanceOf("HardDrive") ||
           (d->isInstanceOf("Chunk") && d->getParent() != nullptr && d->getParent()->isInstanceOf("HardDrive"));
}

} // namespace

// Builds the index on the first call after a change and answers later calls from the map. The
// returned reference points into that map, so it must not be held across the adding or removing of
// nodes: the next rebuild clears the entries.
const std::vector<std::pair<Chunk*, RaidObject*>>& Adapter::driveRecordsAt(const Addr2& place)
{
    if (!driveRecordsIndexed) {
        driveRecords.clear();
        RaidObjectList drives;
        getChildren(drives, "HardDrive", true, true);
        for (RaidObject* drive : drives) {
            RaidObjectList records;
            drive->getChildren(records, "Chunk", false, true);
            // Several records can share one place, so each key holds a list, filled in the order
            // the drives and their records are visited.
            for (RaidObject* record : records)
                driveRecords[placeKey(record->getAddr())].emplace_back(static_cast<Chunk*>(record), drive);
        }
        driveRecordsIndexed = true;
    }
    // A place without records gets this shared empty list, as a reference needs something lasting
    // to refer to; using find rather than the index operator keeps such lookups from adding empty
    // entries.
    static const std::vector<std::pair<Chunk*, RaidObject*>> none;
    const auto found = driveRecords.find(placeKey(place));
    return found == driveRecords.end() ? none : found->second;
}

// Arrays and SAS phys are not filed here: they enter their lists through addArray and addSASPhy,
// though descendantRemoved drops them as well.
void Adapter::descendantAdded(RaidObject* d)
{
    RaidObject::descendantAdded(d);
    if (changesDriveRecords(d))
        driveRecordsIndexed = false;
    providerRecords.noteAdded(d);
    // Each added node takes the values this controller has at that moment, so its own ID and type
    // must be set beforehand.
    d->getAddr().setAdapterID(address.getAdapterID());
    d->getAddr().setNexlorType(address.getNexlorType());

    if (d->isInstanceOf("Channel")) {
        // A channel stands in the general list and in at most one list of its kind; one of no
        // known kind is reachable through getChannel only.
        channels.push_back(static_cast<Channel*>(d));
        if (d->isInstanceOf("SCSIChannel"))
            scsiChannels.push_back(static_cast<SCSIChannel*>(d));
        else if (d->isInstanceOf("SASChannel"))
            sasChannels.push_back(static_cast<SASChannel*>(d));
        else if (d->isInstanceOf("SATAChannel"))
            sataChannels.push_back(static_cast<SATAChannel*>(d));
    } else if (d->isInstanceOf("LogicalDrive")) {
        // A logical drive nested in another one is not listed.
        if (d->getParent() == nullptr || !d->getParent()->isInstanceOf("LogicalDrive"))
            logicalDrives.push_back(static_cast<LogicalDrive*>(d));
    } else if (d->isInstanceOf("PhysicalDevice")) {
        auto* device = static_cast<PhysicalDevice*>(d);
        // physicalDevices holds every device, and the branches below add it to exactly one further
        // list. An index in one list therefore does not carry over to the other: the first
        // enclosure after four drives is physical device 4 but enclosure 0.
        physicalDevices.push_back(device);
        if (d->isInstanceOf("HardDrive"))
            hardDrives.push_back(static_cast<HardDrive*>(d));
        else if (d->isInstanceOf("Enclosure"))
            enclosures.push_back(static_cast<Enclosure*>(d));
        else if (d->isInstanceOf("SES2EnclosureDevice"))
            ses2EnclosureDevices.push_back(static_cast<SES2EnclosureDevice*>(d));
        else
            otherPhysicalDevices.push_back(device);
    } else if (d->isInstanceOf("SASConnector")) {
        sasConnectors.push_back(static_cast<SASConnector*>(d));
    }
}

void Adapter::descendantRemoved(RaidObject* d)
{
    RaidObject::descendantRemoved(d);
    // Cleared for any removed node, without asking its kind; at worst this costs one needless
    // rebuild.
    driveRecordsIndexed = false;
    providerRecords.forget();
    // The node is tried against every list, since one may stand in several, such as a hard drive
    // in hardDrives and physicalDevices. These calls come before the loops below, so that a
    // removed connector or enclosure device is not itself asked to drop an entry.
    dropEntry(channels, d);
    dropEntry(scsiChannels, d);
    dropEntry(sasChannels, d);
    dropEntry(sataChannels, d);
    dropEntry(hardDrives, d);
    dropEntry(logicalDrives, d);
    dropEntry(enclosures, d);
    dropEntry(ses2EnclosureDevices, d);
    dropEntry(physicalDevices, d);
    dropEntry(otherPhysicalDevices, d);
    dropEntry(arrays, d);
    dropEntry(sasConnectors, d);
    dropEntry(sasPhys, d);
    // Connectors and enclosure devices list each other, and connectors
    // list the drives reached through them, without being their parents.
    for (SASConnector* connector : sasConnectors)
        connector->dropAttachedDevice(d);
    for (SES2EnclosureDevice* device : ses2EnclosureDevices)
        device->dropSASConnector(d);
}

SASConnector* Adapter::getSASConnector(unsigned long index) const
{
    return listEntry(sasConnectors, index);
}

std::vector<LogicalDrive*> Adapter::logicalDrivesOn(const Array& array) const
{
    std::vector<LogicalDrive*> found = array.getMemberLogicalDrives();
    if (!found.empty())
        return found;
    // Reached only when the array's chunks name no logical drive. The UnsetId test keeps a logical
    // drive without an array number from matching an array whose number is unset too.
    const uint64_t arrayNumber = array.getAddr().getArrayID();
    for (LogicalDrive* drive : logicalDrives)
        if (drive->getArray() == &array || (drive->arrayID != UnsetId && drive->arrayID == arrayNumber))
            found.push_back(drive);
    return found;
}

// With several connectors of one ID the first filed wins; the null for an unknown ID is what the
// three mode queries below turn into their defaults.
const SASConnector* Adapter::findConnector(unsigned int connectorID) const
{
    for (const SASConnector* connector : sasConnectors)
        if (connector->getConnectorID() == connectorID)
            return connector;
    return nullptr;
}

// The answer for an unknown ID is also a real mode, so a caller cannot tell the two apart from the
// result.
EnumConnFunctionalMode Adapter::getConnectorFuncMode(unsigned int connectorID) const
{
    const SASConnector* connector = findConnector(connectorID);
    return connector != nullptr ? connector->getFunctionalMode() : CONN_MODE_RAID_EXPOSE_RAW;
}

EnumConnFunctionalMode Adapter::getConnectorPendingFuncMode(unsigned int connectorID) const
{
    const SASConnector* connector = findConnector(connectorID);
    return connector != nullptr ? connector->getPendingFunctionalMode() : CONN_MODE_RAID_EXPOSE_RAW;
}

bool Adapter::isConnectorInTransitMode(int connectorID)
{
    // A negative ID converts to a large unsigned one: -1 is looked up as the highest unsigned
    // value.
    const SASConnector* connector = findConnector(static_cast<unsigned int>(connectorID));
    return connector != nullptr && connector->isConnectorModeChanged();
}

int Adapter::getLimit(Limit limit) const
{
    // Only version 1 exactly opens the extended limits; with version 0 or 2 they read as absent,
    // whatever their fields hold.
    bool extended = extendedLimitVersion == 1;
    switch (static_cast<int>(limit)) {
    case 1: return maxLogicalDrives;
    case 2: return maxArrays;
    case 3: return maxSpannedArrays;
    case 4: return maxChannels;
    case 5: return maxID;
    case 6: return maxDevicesPerArray;
    case 7: return maxControllers;
    case 10: return maxGlobalSpares;
    case 12: return extended ? static_cast<int>(maxSimpleVolumes) : 0;
    case 13: return extended ? maxRaid0PerAdapter : 0;
    case 14: return extended ? maxRaid1PerAdapter : 0;
    case 15: return extended ? maxRaid10PerAdapter : 0;
    case 16: return extended ? maxRaid1EPerAdapter : 0;
    case 17: return extended ? maxRaid5PerAdapter : 0;
    case 18: return extended ? maxRaid50PerAdapter : 0;
    case 19: return extended ? maxRaid6PerAdapter : 0;
    case 20: return extended ? maxRaid60PerAdapter : 0;
    case 21: return extended ? maxRaidCapableDrivesPerAdapter : 0;
    case 22: return extended ? maxDrivesPerAdapter : 0;
    case 23: return extended ? maxRaidConnectorDrives : 0;
    case 24: return extended ? maxHbaConnectorDrives : 0;
    case 25: return extended ? maxExpanders : 0;
    case 26: return extended ? maxSpares : 0;
    case 27: return extended ? maxDedicatedSpares : 0;
    case 28: return extended ? maxPooledSpares : 0;
    // The one extended limit whose fallback is not 0: without the extended set a drive is taken to
    // allow 4 arrays.
    case 29: return extended ? maxArraysPerDrive : 4;
    case 30: return maxParallelConsistencyCheckCount;
    default: return 0;
    }
}

// Narrower than getLimit: limits 12 to 30 can be read but not stored here, so setting limit 19
// leaves what getLimit returns for it unchanged.
void Adapter::setLimit(Limit limit, int value)
{
    switch (static_cast<int>(limit)) {
    case 1: maxLogicalDrives = value; break;
    case 2: maxArrays = value; break;
    case 3: maxSpannedArrays = value; break;
    case 4: maxChannels = value; break;
    case 5: maxID = value; break;
    case 6: maxDevicesPerArray = value; break;
    case 7: maxControllers = value; break;
    case 10: maxGlobalSpares = value; break;
    default: break;
    }
}

void Adapter::setFeature(FeatureEnum index, int value)
{
    if (features != nullptr)
        features->setFeature(index, value);
}

int Adapter::getFeature(FeatureEnum index)
{
    return features != nullptr ? features->getFeature(index) : 0;
}

// Asks through the virtual getFeature, so a back end that answers from its own flags is respected;
// with this class's version and no feature set the result is false.
bool Adapter::isRedundantRaidLevelSupported()
{
    for (FeatureEnum flag : redundantLevelFlags)
        if (getFeature(flag) != 0)
            return true;
    return false;
}

uint64_t Adapter::getCacheMemory() const { return 0; }

uint64_t Adapter::getInstalledMemory() const { return 0; }

uint64_t Adapter::getStagedFwBuildNum() const { return 0; }

// Equality is narrower than what assignment copies: two controllers that differ only in
// kavuApiVersion or in their limits compare equal. The version texts are compared character by
// character, so "5.2" and "5.20" differ.
bool Adapter::operator==(const Adapter& other) const
{
    return adapterType == other.getAdapterType() &&
           address.getAdapterID() == other.address.getAdapterID() &&
           adapterStatus == other.adapterStatus &&
           sameText(biosVersion.get(), other.biosVersion.get()) &&
           sameText(firmwareVersion.get(), other.firmwareVersion.get()) &&
           sameText(driverVersion.get(), other.driverVersion.get()) &&
           physicalSlot == other.physicalSlot;
}
