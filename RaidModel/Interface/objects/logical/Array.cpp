/*
 * Turns a saved array element into a live array and writes it back out. The parser collects
 * attributes step by step, ties each chunk to the drive record that provides it, and converts the
 * collected attributes to fields once the element has ended. Two tables, one of text fields and
 * one of flag names per RAID level, drive resetting, reading and writing, so the attribute names
 * agree in both directions. The drives must already stand below the controller when an array is
 * read, because chunks are matched against their records.
 */
#include "RaidModel/Interface/objects/logical/Array.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/serialisation/Writer.h"

// Position is the RAID level value, not the number in the name: index 5 is "featRaid5Support", but
// index 9 is "featRaid10Support" and index 16 "featRaid6Support". The same index selects the entry
// of raidLevelFeatures, so reordering the names would load saved flags into the wrong levels.
const char* const FeatureSupportForArrayStrings[RaidLevelFeatureCount] = {
    "featRaid0Support",   "featRaid1Support",    "featRaid1ESupport",
    "featRaid3Support",   "featRaid4Support",    "featRaid5Support",
    "featRaid5ESupport",  "featRaid5EESupport",  "featRaid00Support",
    "featRaid10Support",  "featRaid1E0Support",  "featRaid50Support",
    "featRaid5E0Support", "featRaidSPANNED_VOLUMESupport", "featRAID_VOLUMESupport",
    "featSIMPLE_VOLUMESupport", "featRaid6Support", "featRaid60Support",
    "featRaid6RSSupport", "featRaid60RSSupport", "featRaid1ZDQSupport",
    "featRaid10ZDQSupport", "featRaid51Support", "featRaid61Support",
};

namespace {

constexpr unsigned long ArrayAttributeCount = 64;

// The text fields in the order they are written; `written` is false for
// the two that are only read back.
struct ArrayText {
    const char* name;
    // A pointer to member, so one table can serve any array: setTexts, readTexts and
    // writeAttributes each apply it to their own object.
    std::string Array::*field;
    bool written;
};

// A row added here is reset, read back and, when flagged, written without further code. Row order
// is the order of the attributes in the output.
constexpr ArrayText ArrayTexts[] = {
    {"blockSize", &Array::blockSize, true},
    {"arrayName", &Array::arrayName, true},
    {"interfaceType", &Array::interfaceType, true},
    {"faultTolerantDrive", &Array::faultTolerantDrive, true},
    {"status", &Array::status, true},
    {"multiDomainStatus", &Array::multiDomainStatus, true},
    {"arrayHasGaps", &Array::arrayHasGaps, true},
    {"unalignedLogicals", &Array::unalignedLogicals, true},
    {"failedDrivesFromPredictiveSpareBuild", &Array::failedDrivesFromPredictiveSpareBuild, true},
    {"alignmentSize", &Array::alignmentSize, true},
    {"transformingStatus", &Array::transformingStatus, true},
    {"driveTypeMixing", &Array::driveTypeMixing, true},
    {"arrayType", &Array::arrayType, true},
    {"spareRebuildMode", &Array::spareRebuildMode, true},
    {"concatenate", &Array::concatenate, true},
    {"totalUsableSize", &Array::totalUsableSize, true},
    {"nextDataOffset", &Array::nextDataOffset, false},
    {"totalBlocksPerPhysicalDrive", &Array::totalBlocksPerPhysicalDrive, false},
};

// Guards each indexed access by level: 0 and 23 pass, -1 and 24 do not.
bool isRaidLevelIndex(EnumRaidLevel level)
{
    return level >= 0 && level < RaidLevelFeatureCount;
}

}  // namespace

// The texts keep their "Not Applicable" defaults here, while the other constructors empty them.
// With no controller set, linkChunk and getHardDrives return at once.
Array::Array()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "Array::Array()");
}

Array::Array(Adapter* adapterIN, unsigned long arrayID, unsigned long long sizeIN,
             unsigned long long freeSpaceIN, int nestedLevelIN)
    : adapter(adapterIN), size(sizeIN), freeSpace(freeSpaceIN), nestedLevel(nestedLevelIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Array::Array(Adapter *, ...)");
    address.setArrayID(arrayID);
    setTexts("");
}

Array::Array(Adapter* adapterIN, SimpleXmlParser& parser) : adapter(adapterIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Array::Array(Adapter *, SimpleXmlParser &)");
    // Must come before the build: readTexts assigns just the attributes that are present, so the
    // rest stay empty, and clearing afterwards would wipe what was read.
    setTexts("");
    attributes.setInitElements(ArrayAttributeCount);
    readElementOrDiscardChildren([&] { Array::build(parser); });
}

// The base is default-constructed rather than copied, so the new array does not take over the
// other's place in the tree. The drive lists, level flags, totalSize and counts start at their
// defaults, and the texts are empty.
Array::Array(const Array& other)
    : RaidObject(), adapter(other.adapter), size(other.size), freeSpace(other.freeSpace),
      nestedLevel(other.nestedLevel), stripeSize(other.stripeSize)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Array::Array(const Array &)");
    address.setArrayID(other.address.getArrayID());
    setTexts("");
}

// Unlike the copy constructor, this leaves the controller pointer as it is. Texts, level flags and
// drive lists also keep their current values.
Array& Array::operator=(const Array& other)
{
    if (this != &other) {
        address.setArrayID(other.address.getArrayID());
        size = other.size;
        freeSpace = other.freeSpace;
        nestedLevel = other.nestedLevel;
        stripeSize = other.stripeSize;
    }
    return *this;
}

// The drive lists hold plain pointers, so the drives in them outlive the array.
Array::~Array()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "Array::~Array()");
}

void Array::setTexts(const char* text)
{
    for (const ArrayText& entry : ArrayTexts)
        this->*entry.field = text;
}

const char* Array::typeName() const { return "Array"; }

const char* Array::serializedName() const { return "Array"; }

// The controller is not compared, so arrays with the same number and sizes on two controllers are
// equal. Stripe size does not count either.
bool Array::operator==(const Array& other) const
{
    return address.getArrayID() == other.address.getArrayID() && size == other.size &&
           freeSpace == other.freeSpace && nestedLevel == other.nestedLevel;
}

void Array::descendantAdded(RaidObject* descendant)
{
    RaidObject::descendantAdded(descendant);
    // The number is the one held at this moment, so the array must have its arrayID before nodes
    // are added below it.
    descendant->getAddr().setArrayID(address.getArrayID());
}

void Array::setRaidLevelFeature(EnumRaidLevel level, int value)
{
    if (isRaidLevelIndex(level))
        raidLevelFeatures[level] = value;
}

int Array::getRaidLevelFeature(EnumRaidLevel level) const
{
    return isRaidLevelIndex(level) ? raidLevelFeatures[level] : 0;
}

// Drives are looked up by channel and device through the controller, not through the chunks'
// providers. `out` is not cleared, and a drive that holds two chunks is appended twice.
void Array::getHardDrives(std::vector<HardDrive*>& out)
{
    if (adapter == nullptr)
        return;
    const uint64_t controllerID = adapter->getAddr().getAdapterID();
    for (RaidObject* node : breadthFirst(this, "Chunk")) {
        if (node->getAddr().getDeviceID() == Addr::Unset)
            continue;
        RaidObject* found = adapter->getObject(controllerID, Addr::Unset, Addr::Unset,
                                               node->getAddr().getChannelID(),
                                               node->getAddr().getDeviceID());
        // Only a drive is a drive of the array.
        if (found != nullptr && found->isInstanceOf("HardDrive"))
            out.push_back(static_cast<HardDrive*>(found));
    }
}

void Array::build(SimpleXmlParser& parser)
{
    // The body runs before the first parseNext, because the parser already stands on a step of
    // this element.
    do {
        if (atElement(parser, "Array")) {
            if (parser.isTagEnd())
                break;
            // Attributes belong before the chunks, since each chunk takes the arrayID when it is
            // added.
            refuseAttributeAfterChildren(parser, getChildCount());
            if (parser.getAttrName() != nullptr) {
                attributes.Append(parser.getAttrName(), parser.getAttrValue());
                // Taken at once rather than with the other attributes after the loop, so that the
                // chunks that follow are stamped with the right number.
                if (std::strcmp(parser.getAttrName(), "arrayID") == 0)
                    address.setArrayID(attributes.GetULong("arrayID"));
            }
        } else if (atElement(parser, "Chunk")) {
            // The array's own chunks are used by the array, as they were
            // when they were written.
            auto* chunk = new Chunk(this, nullptr, parser, this);
            linkChunk(chunk);
            addChild(chunk);
        }
    } while (parser.parseNext());
    // Conversion waits until the loop is done and the attribute list is complete.
    initBaseAttributes();
    readTexts();
    readSizes();
}

void Array::readSizes()
{
    // Read back as well, so that a saved array comes back as it was written.
    if (attributes.Exists("size"))
        size = attributes.GetU64("size");
    if (attributes.Exists("freeSpace"))
        freeSpace = attributes.GetU64("freeSpace");
    // Only writeTo writes this one; an element from writeToXML leaves totalSize unchanged.
    if (attributes.Exists("totalSize"))
        totalSize = attributes.GetU64("totalSize");
    if (attributes.Exists("nestedLevel"))
        nestedLevel = static_cast<int>(attributes.GetLong("nestedLevel"));
    if (attributes.Exists("stripeSize"))
        stripeSize = static_cast<int>(attributes.GetLong("stripeSize"));
    if (attributes.Exists("accelarationMode"))
        accelarationMode = attributes.GetBool("accelarationMode");
    // Zero flags are never written, so a missing name leaves the flag at its present value, which
    // is 0 in a newly constructed array.
    for (int level = 0; level < RaidLevelFeatureCount; ++level)
        if (attributes.Exists(FeatureSupportForArrayStrings[level]))
            raidLevelFeatures[level] =
                static_cast<int32_t>(attributes.GetLong(FeatureSupportForArrayStrings[level]));
}

// With no matching record the chunk gets no provider here and the lists do not grow. Each accepted
// match appends its provider, so a drive providing two chunks is listed twice.
void Array::linkChunk(Chunk* chunk)
{
    if (adapter == nullptr)
        return;
    // The drive's chunk of the same extent: the same start sector on the
    // same drive, so that a drive shared by two arrays keeps one consumer
    // per extent.
    const bool onHardDrive = chunk->getAddr().getLogicalDriveID() == Addr::Unset;
    for (const auto& [candidate, provider] : adapter->providerRecordsAt(*chunk, onHardDrive)) {
        // A dedicated spare of a firmware-API controller serves logical
        // drives, and its records are its spare assignments: no array is
        // made of it, and a record that a logical drive and an array both
        // took would be written as neither reads it back.
        if (onHardDrive && !isBrisnelController(adapter) &&
            static_cast<HardDrive*>(provider)->getSpareType() == SPARE_DEDICATED)
            continue;
        candidate->setArrayConsumer(this);
        chunk->setProvider(provider);
        // The casts are unchecked and rely on the lookup having been given the same flag: hard
        // drives when it is true, logical drives when it is false.
        if (onHardDrive)
            dataHardDrives.push_back(static_cast<HardDrive*>(provider));
        else
            memberLogicalDrives.push_back(static_cast<LogicalDrive*>(provider));
    }
}

void Array::readTexts()
{
    for (const ArrayText& entry : ArrayTexts)
        if (attributes.Exists(entry.name))
            this->*entry.field = attributes.GetValue(entry.name);
    if (attributes.Exists("unUsedSpace"))
        unUsedSpace = attributes.GetULong("unUsedSpace");
    // This size and the three counts below are read but not written by writeAttributes. The counts
    // are independent of the list lengths: linkChunk fills dataHardDrives without touching
    // dataHardDriveCount.
    if (attributes.Exists("ArrayPhysicalDriveSize"))
        arrayPhysicalDriveSize = attributes.GetULong("ArrayPhysicalDriveSize");
    if (attributes.Exists("logicalDriveCount"))
        logicalDriveCount = static_cast<uint32_t>(attributes.GetULong("logicalDriveCount"));
    if (attributes.Exists("dataHardDriveCount"))
        dataHardDriveCount = static_cast<uint32_t>(attributes.GetULong("dataHardDriveCount"));
    if (attributes.Exists("spareCount"))
        spareCount = static_cast<uint32_t>(attributes.GetULong("spareCount"));
}

// Shared by both writers, which call their base class version first, so the base attributes
// precede these.
void Array::writeAttributes(Writer* writer, bool withTotalSize) const
{
    writer->writeBlockT("size", size);
    writer->writeBlockT("freeSpace", freeSpace);
    writer->writeInt("nestedLevel", nestedLevel);
    writer->writeInt("stripeSize", stripeSize);
    if (withTotalSize)
        writer->writeBlockT("totalSize", totalSize);
    for (const ArrayText& entry : ArrayTexts) {
        // The skip comes before the number and flag below, so a status row with `written` false
        // would drop unUsedSpace as well.
        if (!entry.written)
            continue;
        writer->writeString(entry.name, (this->*entry.field).c_str());
        // The numbers and the flag sit among the texts.
        if (entry.field == &Array::status)
            writer->writeBlockT("unUsedSpace", unUsedSpace);
        else if (entry.field == &Array::transformingStatus)
            writer->writeBool("accelarationMode", accelarationMode);
    }
    // Only nonzero flags are written: an array with just level 5 set to 1 adds the single
    // attribute "featRaid5Support" with value 1.
    for (int level = 0; level < RaidLevelFeatureCount; ++level)
        if (raidLevelFeatures[level] != 0)
            writer->writeInt(FeatureSupportForArrayStrings[level], raidLevelFeatures[level]);
}

void Array::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    writeAttributes(writer, true);
}

void Array::writeToXML(Writer* writer) const
{
    RaidObject::writeToXML(writer);
    writeAttributes(writer, false);
}

// These defaults ignore their arguments and change nothing; getProgress leaves the caller's record
// unfilled, so its return code has to be checked first.
Ret Array::increaseSize() { return Ret(-1); }
Ret Array::modifyRaidLevel() { return Ret(-1); }
Ret Array::getProgress(Progress&) { return Ret(-1); }
Ret Array::deleteArray() { return Ret(-1); }
Ret Array::splitMirrorBackup(EnumSplitMirrorAction) { return Ret(-1); }
Ret Array::synchronize() { return Ret(-1); }
Ret Array::setSpareType(EnumSpareType) { return Ret(-1); }
Ret Array::consolidateSpace() { return Ret(-1); }
Ret Array::setSSDLintra(bool) { return Ret(-1); }
Ret Array::modifyArray(EnumModifyArrayType, AddrCollection&, bool) { return Ret(-1); }
Ret Array::identifyDevice(bool, unsigned int) { return Ret(-1); }
