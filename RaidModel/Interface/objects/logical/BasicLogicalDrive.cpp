#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/WrittenAttribute.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/records/logical/LogicalDriveText.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <algorithm>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

constexpr unsigned long LogicalDriveAttributeCount = 64;

// Passes over the element the parser stands on, with everything inside it;
// the parser ends on its end step.
void skipElement(SimpleXmlParser& parser, const char* name)
{
    unsigned long open = 0;
    do {
        if (!atElement(parser, name))
            continue;
        if (parser.isTagStart())
            ++open;
        if (parser.isTagEnd() && --open == 0)
            return;
    } while (parser.parseNext());
}

// MB, GB and TB are 0, 1 and 2; any other text names no unit.
constexpr int32_t UnknownSizeUnit = 3;

int32_t sizeUnitOf(const char* text)
{
    if (strcasecmp(text, "MB") == 0)
        return 0;
    if (strcasecmp(text, "GB") == 0)
        return 1;
    if (strcasecmp(text, "TB") == 0)
        return 2;
    return UnknownSizeUnit;
}

// A saved configuration carries a logical drive's data space only as its
// size in the unit "sizeUnit" names, in 512-byte blocks as the writer
// counts it: the data space it stands for, so that the drive read back
// and written again keeps its size. An unknown unit, or a size beyond
// 64 bits of blocks, leaves `otherwise`.
uint64_t savedSizeInBlocks(uint64_t size, int32_t unit, uint64_t otherwise)
{
    uint64_t blocks = otherwise;
    savedSizeBlocks(size, unit, 0, blocks);
    return blocks;
}

}  // namespace

BasicLogicalDrive::BasicLogicalDrive() = default;

BasicLogicalDrive::BasicLogicalDrive(Adapter* adapterIN, Array* arrayIN, unsigned long id,
                                     EnumLogicalDeviceState stateIN, EnumRaidLevel raidLevelIN,
                                     unsigned long long dataSpaceIN,
                                     unsigned long long paritySpaceIN, bool blockedAccessIN,
                                     EnumLogicalDriveCacheMode writeCacheModeIN,
                                     bool lastDriveInArrayIN, bool osPartition)
    : LogicalDrive(adapterIN, arrayIN, id, stateIN, raidLevelIN, dataSpaceIN, paritySpaceIN,
                   blockedAccessIN, writeCacheModeIN, lastDriveInArrayIN, osPartition)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "BasicLogicalDrive::BasicLogicalDrive(Adapter *, ...)");
}

BasicLogicalDrive::BasicLogicalDrive(const BasicLogicalDrive& other) : LogicalDrive(other) {}

BasicLogicalDrive::BasicLogicalDrive(Adapter* controller, SimpleXmlParser& parser)
    : BasicLogicalDrive(controller, parser, 0)
{
}

BasicLogicalDrive::BasicLogicalDrive(Adapter* controller, SimpleXmlParser& parser,
                                     unsigned depth)
    : nestingDepth(depth)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "BasicLogicalDrive::BasicLogicalDrive(Adapter *, SimpleXmlParser &)");
    adapter = controller;
    attributes.setInitElements(LogicalDriveAttributeCount);
    readElementOrDiscardChildren([&] { BasicLogicalDrive::build(parser); });
}

BasicLogicalDrive::~BasicLogicalDrive()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "BasicLogicalDrive::~BasicLogicalDrive()");
}

const char* BasicLogicalDrive::typeName() const { return "BasicLogicalDrive"; }

const char* BasicLogicalDrive::serializedName() const { return "LogicalDrive"; }

void BasicLogicalDrive::build(SimpleXmlParser& parser)
{
    unsigned long starts = 0;
    do {
        if (atElement(parser, "LogicalDrive")) {
            // A nested element may begin and end on one step ("/>").
            if (parser.isTagStart() && ++starts > 1) {
                readNested(parser);
                continue;
            }
            if (parser.isTagEnd())
                break;
            if (parser.getAttrName() != nullptr) {
                attributes.Append(parser.getAttrName(), parser.getAttrValue());
                if (std::strcmp(parser.getAttrName(), "logicalDriveID") == 0)
                    address.setLogicalDriveID(attributes.GetULong("logicalDriveID"));
            }
        } else if (atElement(parser, "Chunk")) {
            readChunk(parser);
        }
    } while (parser.parseNext());
    try {
        initBaseAttributes();
        readAttributes();
    } catch (...) {
        // Refused: the drives' records it took are nobody's again.
        RaidObjectList drives;
        if (adapter != nullptr)
            adapter->getChildren(drives, "HardDrive", true, true);
        releaseDriveRecords(drives);
        throw;
    }
}

void BasicLogicalDrive::readNested(SimpleXmlParser& parser)
{
    if (nestingDepth >= MaxNestingDepth) {
        // Logical drives nest a level or two; a saved file that nests them
        // deeper is not followed down, so that reading it stays bounded.
        StorErrorPrintf(address.getNexlorType(), __FILE__, __LINE__,
                        "*** Bad Parameter: %s, paramValue=%d ***", "nested logical drive",
                        static_cast<int>(nestingDepth + 1));
        skipElement(parser, "LogicalDrive");
        return;
    }
    auto* nested = new BasicLogicalDrive(adapter, parser, nestingDepth + 1);
    addChild(nested);
    secondLevelLogicalDrives.push_back(nested);
    adoptNested(nested);
}

void BasicLogicalDrive::adoptNested(BasicLogicalDrive* nested)
{
    RaidObjectList chunks;
    nested->getChildren(chunks, "Chunk", false, true);
    for (RaidObject* node : chunks) {
        auto* chunk = static_cast<Chunk*>(node);
        chunk->setConsumer(this);
        chunk->setProvider(nested);
    }
}

// The logical drive a drive's chunk record read back names, when it names
// one ("consumerLogicalID"): the record is that drive's only.
bool BasicLogicalDrive::namesOwner(const RaidObject& driveChunk)
{
    return driveChunk.getAttributes().Exists("consumerLogicalID");
}

bool BasicLogicalDrive::isOwnerOf(const RaidObject& driveChunk) const
{
    return namesOwner(driveChunk) &&
           driveChunk.getAttributes().GetULong("consumerLogicalID") == address.getLogicalDriveID();
}

void BasicLogicalDrive::readChunk(SimpleXmlParser& parser)
{
    if (isBrisnelController(adapter)) {
        addChild(new Chunk(this, nullptr, parser, nullptr));
        return;
    }
    auto* chunk = new Chunk(nullptr, this, parser);
    if (adapter != nullptr) {
        // Linked into the controller the chunk takes its number and family,
        // whatever the file gave, and is written with them: it is matched
        // to the drives' records by that address.
        Addr2& place = chunk->getAddr();
        place.setAdapterID(adapter->getAddr().getAdapterID());
        place.setNexlorType(adapter->getAddr().getNexlorType());
        // The drive's records at this chunk's place: those that name this
        // logical drive, those that name no logical drive (a user
        // configuration names none), and those of other logical drives
        // (the spare records of a drive assigned to several share their
        // place). A record is written with a name only when a logical drive
        // took it, so the controller refuses the file when one named for
        // another logical drive is left untaken (Adapter::build): read
        // again, its text would give the record to this one.
        std::vector<std::pair<Chunk*, RaidObject*>> own;
        std::vector<std::pair<Chunk*, RaidObject*>> unnamed;
        const size_t othersBefore = namedForOthers.size();
        for (const auto& [node, drive] : adapter->driveRecordsAt(chunk->getAddr())) {
            if (isOwnerOf(*node))
                own.emplace_back(node, drive);
            else if (!namesOwner(*node))
                unnamed.emplace_back(node, drive);
            else
                namedForOthers.push_back(node);
        }
        // A place that records of another logical drive and records of none
        // share, with none of this one's, has no owner the file agrees on:
        // which record this drive took would change with every save and
        // read. The file is refused.
        if (own.empty() && namedForOthers.size() > othersBefore && !unnamed.empty()) {
            delete chunk;
            RaidObjectList drives;
            adapter->getChildren(drives, "HardDrive", true, true);
            releaseDriveRecords(drives);
            StorErrorPrintf(address.getNexlorType(), __FILE__, __LINE__,
                            "*** Bad Parameter: %s, paramValue=%d ***", "chunk record without owner",
                            static_cast<int>(address.getLogicalDriveID()));
            throw SimpleXmlException('<', parser.offset());
        }
        // A record is taken only by the logical drive it names. Where none
        // names this one, it takes the first unnamed record no other logical
        // drive has taken, or, when every one is taken (a spare serving
        // several logical drives, saved without owners), all of them.
        std::vector<std::pair<Chunk*, RaidObject*>> taken = own;
        if (taken.empty()) {
            auto untaken = std::find_if(unnamed.begin(), unnamed.end(), [this](const auto& match) {
                return match.first->getConsumer() == nullptr || match.first->getConsumer() == this;
            });
            if (untaken != unnamed.end())
                taken = {*untaken};
            else
                taken = unnamed;
        }
        for (const auto& [record, drive] : taken) {
            record->setConsumer(this);
            chunk->setProvider(drive);
        }
    }
    addChild(chunk);
}

// A firmware-API logical drive's cache settings, which its back end's
// writers write after the model's attributes: the model's own copy writes
// them back so that what it writes reads back the same.
void BasicLogicalDrive::writeTo(Writer* writer) const
{
    LogicalDrive::writeTo(writer);
    writeFirmwareApiCacheSettings(writer);
}

void BasicLogicalDrive::writeToXML(Writer* writer) const
{
    LogicalDrive::writeToXML(writer);
    writeFirmwareApiCacheSettings(writer);
}

void BasicLogicalDrive::writeFirmwareApiCacheSettings(Writer* writer) const
{
    if (adapter == nullptr || isBrisnelController(adapter))
        return;
    writer->writeInt("writeCacheSetting", writeCacheSetting);
    writer->writeInt("readCacheSetting", readCacheSetting);
}

bool BasicLogicalDrive::passedOverAnUnclaimedRecord()
{
    const bool unclaimed = std::any_of(namedForOthers.begin(), namedForOthers.end(),
                                       [](const Chunk* record) { return record->getConsumer() == nullptr; });
    namedForOthers.clear();
    return unclaimed;
}

// The records of `drives` this logical drive took: it is being given up.
void BasicLogicalDrive::releaseDriveRecords(const RaidObjectList& drives)
{
    for (RaidObject* drive : drives) {
        RaidObjectList driveChunks;
        drive->getChildren(driveChunks, "Chunk", false, true);
        for (RaidObject* node : driveChunks)
            if (static_cast<Chunk*>(node)->getConsumer() == this)
                static_cast<Chunk*>(node)->setConsumer(nullptr);
    }
}

void BasicLogicalDrive::readAttributes()
{
    const XmlAttributeList_C& a = attributes;
    auto has = [&a](const char* name) { return a.Exists(name); };
    if (has("state"))
        state = static_cast<EnumLogicalDeviceState>(a.GetLong("state"));
    if (has("subState"))
        subState = static_cast<EnumLogicalDeviceSubState>(a.GetLong("subState"));
    // The numbers a playback makes the drive of are read whole.
    readWhole<int32_t>(a, "raidLevel", raidLevel);
    if (has("userSizeInput"))
        userSizeInput = a.GetBool("userSizeInput");
    if (has("size") && !parseSavedSize(a.GetValue("size"), size))
        throw SimpleXmlException('"', 0);
    // A unit other than MB, GB or TB (or none given as "") is no size
    // the writer could write back: the drive would be written as a data
    // space of 0 and read back as no size at all.
    if (has("sizeUnit")) {
        sizeUnit = sizeUnitOf(a.GetValue("sizeUnit"));
        if (sizeUnit == UnknownSizeUnit)
            throw SimpleXmlException('"', 0);
    }
    if (has("size") && !savedSizeFitsBlocks(size, sizeUnit, isBrisnelController(adapter)))
        throw SimpleXmlException('"', 0);
    if (has("dataSpace"))
        dataSpace = a.GetU64("dataSpace");
    else if (has("size"))
        dataSpace = savedSizeInBlocks(size, sizeUnit, dataSpace);
    // The whole tree gives the data space alone; the size the playback
    // makes is then its whole MB, as the user configuration would say it.
    if (has("dataSpace") && !has("size") && !has("sizeUnit")) {
        size = dataSpace / BlocksPerMB;
        sizeUnit = 0;
    }
    if (has("paritySpace"))
        paritySpace = a.GetU64("paritySpace");
    if (has("blockedAccess"))
        blockedAccess = a.GetBool("blockedAccess");
    if (has("writeCacheMode"))
        writeCacheMode = static_cast<EnumLogicalDriveCacheMode>(a.GetLong("writeCacheMode"));
    if (has("readCacheMode"))
        readCacheMode = static_cast<EnumLogicalDriveCacheMode>(a.GetLong("readCacheMode"));
    // The task priority, initialisation, cache and SSD cache settings the
    // playback makes the drive with, read as the writer writes them.
    WrittenAttribute::readInto(*this, a);
    if (has("lastDriveInArray"))
        lastDriveInArray = a.GetBool("lastDriveInArray");
    if (has("OSPartition"))
        OSPartition = a.GetBool("OSPartition");
    if (has("hasPartition"))
        hasPartition = static_cast<EnumLogicalDriveHasPartition>(a.GetLong("hasPartition"));
    readWhole<int32_t>(a, "stripeSize", stripeSize);
    if (has("osDiskNumber"))
        osDiskNumber = static_cast<int32_t>(a.GetLong("osDiskNumber"));
    if (has("uniqueID"))
        uniqueID = parseUniqueID(a.GetValue("uniqueID"));
    if (has("bTaskInProgress"))
        bTaskInProgress = a.GetBool("bTaskInProgress");
    if (has("snapshotType"))
        snapshotType = static_cast<int32_t>(a.GetLong("snapshotType"));
    if (snapshotType != 0) {
        snapshotBUMode = a.GetBool("snapshotBUMode");
        snapshotBUComplete = a.GetBool("snapshotBUComplete");
        snapshotPartnerID = a.GetULong("snapshotPartnerID");
        snapshotCapacityUsed = a.GetULong("snapshotCapacityUsed");
    }
    if (has("raid5EEState"))
        raid5EEState = static_cast<EnumRaid5EEState>(a.GetLong("raid5EEState"));
    if (has("numMissingMembers"))
        numMissingMembers = static_cast<int32_t>(a.GetLong("numMissingMembers"));
    if (has("morphType"))
        morphType = static_cast<EnumLDMorphType>(a.GetLong("morphType"));
    if (has("morphPartnerID"))
        morphPartnerID = static_cast<int32_t>(a.GetLong("morphPartnerID"));
    if (has("name"))
        setName(a.GetValue("name"));
    if (has("logicalName"))
        setName(a.GetValue("logicalName"));
    struct Counter {
        const char* name;
        int32_t LogicalDrive::*field;
    };
    if (has("readCacheMode"))
        readCacheMode = static_cast<EnumLogicalDriveCacheMode>(a.GetULong("readCacheMode"));
    if (has("TembraWriteCacheSetting"))
        TembraWriteCacheSetting = static_cast<int32_t>(a.GetULong("TembraWriteCacheSetting"));
    if (has("TembraSetting"))
        TembraSetting = static_cast<int32_t>(a.GetULong("TembraSetting"));
    readWhole<uint32_t>(a, "pmStandbyTimer", pmStandbyTimer);
    readWhole<uint32_t>(a, "pmOffTimer", pmOffTimer);
    readWhole<uint32_t>(a, "pmVerifyTimer", pmVerifyTimer);
    readWhole<uint32_t>(a, "pmState", pmState);
    if (has("pmEnabled"))
        pmEnabled = a.GetBool("pmEnabled");
    static const Counter tembraCounters[] = {
        {"TembraWCNoBattery", &LogicalDrive::TembraWCNoBattery},
        {"TembraWCNonRedundant", &LogicalDrive::TembraWCNonRedundant},
        {"TembraWCProtected", &LogicalDrive::TembraWCProtected},
    };
    for (const Counter& counter : tembraCounters)
        if (has(counter.name))
            this->*counter.field = static_cast<int32_t>(a.GetULong(counter.name));
    if (has("blockSize"))
        readWhole<uint32_t>(a, "blockSize", blockSize);
    else
        readWhole<uint32_t>(a, "BlockSize", blockSize);
    if (has("arrayID"))
        arrayID = a.GetULong("arrayID");
    if (has("defaultName"))
        name = a.GetValue("defaultName");
    struct Text {
        const char* name;
        std::string LogicalDrive::*field;
    };
    static const Text texts[] = {
        {"brisnelLDStatus", &LogicalDrive::brisnelLDStatus},
        {"heads", &LogicalDrive::heads},
        {"sectorsPerTrack", &LogicalDrive::sectorsPerTrack},
        {"cylinders", &LogicalDrive::cylinders},
    };
    for (const Text& text : texts)
        if (has(text.name))
            this->*text.field = a.GetValue(text.name);
    if (has("fullStripeSize"))
        fullStripeSize = static_cast<int32_t>(a.GetULong("fullStripeSize"));
    if (has("multiDomainStatus"))
        multiDomainStatus = a.GetValue("multiDomainStatus");
    if (has("caching"))
        caching = a.GetBool("caching");
    // The last five are written by the full tree and read back as well, so
    // that a saved tree comes back as it was written.
    static const Text lastTexts[] = {
        {"mountPoints", &LogicalDrive::mountPoints},
        {"driveType", &LogicalDrive::driveType},
        {"logicalDeviceAccelerationMethod", &LogicalDrive::logicalDeviceAccelerationMethod},
        {"backupCreationTimeStamp", &LogicalDrive::backupCreationTimeStamp},
        {"volumeUniqueID", &LogicalDrive::volumeUniqueID},
        {"driveLetter", &LogicalDrive::driveLetter},
        {"unixmountpoint", &LogicalDrive::unixmountpoint},
    };
    for (const Text& text : lastTexts)
        if (has(text.name))
            this->*text.field = a.GetValue(text.name);
    if (has("bootType"))
        bootType = static_cast<EnumBootVolumeType>(a.GetLong("bootType"));
}
