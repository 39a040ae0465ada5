// The concrete logical-drive class: the back ends derive theirs from it,
// and a controller's configuration reader builds one for every
// "LogicalDrive" element, with its chunks and any nested logical drives.
#pragma once

#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"

#include <vector>

class Chunk;
class SimpleXmlParser;

class BasicLogicalDrive : public LogicalDrive {
public:
    BasicLogicalDrive();
    BasicLogicalDrive(Adapter* adapter, Array* array, unsigned long id,
                      EnumLogicalDeviceState state, EnumRaidLevel raidLevel,
                      unsigned long long dataSpace, unsigned long long paritySpace,
                      bool blockedAccess, EnumLogicalDriveCacheMode writeCacheMode,
                      bool lastDriveInArray, bool osPartition);
    BasicLogicalDrive(const BasicLogicalDrive& other);
    // Reads a "LogicalDrive" element; the parser stands on its first step
    // and, afterwards, on its end. `controller` must not be null.
    BasicLogicalDrive(Adapter* controller, SimpleXmlParser& parser);
    ~BasicLogicalDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;

    virtual void build(SimpleXmlParser& parser);

    // The model's attributes, and a firmware-API logical drive's cache
    // settings (a back end's logical drive writes its own after them).
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;

    // Whether a drive's record this logical drive passed over, as it named
    // another logical drive, was left without a consumer: asked once, when
    // the whole controller has been read, and the records kept for it are
    // forgotten then.
    bool passedOverAnUnclaimedRecord();

    // How deep logical-drive elements are followed inside one another.
    static constexpr unsigned MaxNestingDepth = 8;

private:
    BasicLogicalDrive(Adapter* controller, SimpleXmlParser& parser, unsigned depth);
    void readNested(SimpleXmlParser& parser);
    // The nested drive's chunks are consumed by this drive.
    void adoptNested(BasicLogicalDrive* nested);
    // A chunk element: linked to the hard drives' records at its place.
    // Throws the parser's exception for a place whose records disagree on
    // their owner.
    void readChunk(SimpleXmlParser& parser);
    // Whether a hard drive's chunk read back names the logical drive it
    // serves, and whether that is this one.
    static bool namesOwner(const RaidObject& driveChunk);
    bool isOwnerOf(const RaidObject& driveChunk) const;
    void releaseDriveRecords(const RaidObjectList& drives);
    void readAttributes();
    void writeFirmwareApiCacheSettings(Writer* writer) const;

    // The number of logical-drive elements this one is nested in.
    unsigned nestingDepth = 0;
    // The drives' records at this logical drive's places that name another.
    std::vector<const Chunk*> namedForOthers;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool BasicLogicalDrive::isInstanceOf(const char* name) const
{
    return isClassName(name, "BasicLogicalDrive") || LogicalDrive::isInstanceOf(name);
}
