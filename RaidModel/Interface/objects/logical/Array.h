// A group of drives whose space is cut into chunks, on which logical drives
// are built. It hangs under its controller and holds its sizes, stripe size
// and nesting level, the descriptive texts the controller reports, one
// support flag per RAID level, and non-owning lists of the hard drives and
// logical drives that provide its chunks and of its spares. The array
// operations refuse here (return code -1) for the back ends to override.
#pragma once

#include "RaidLib/plugin/ArrayOperations.h"
#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/tree/DeviceEnums.h"
#include "RaidModel/Interface/tree/ModelRecords.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>
#include <string>
#include <vector>

class Adapter;
class AddrCollection;
class Chunk;
class HardDrive;
class LogicalDrive;
class SimpleXmlParser;

// The number of RAID levels with a support flag.
constexpr int RaidLevelFeatureCount = 24;
// The attribute names of the per-level flags, indexed by RAID level.
extern const char* const FeatureSupportForArrayStrings[RaidLevelFeatureCount];

class Array : public RaidObject, public ArrayOperations {
public:
    static constexpr const char* NotApplicableText = "Not Applicable";

    Array();
    // The texts are empty.
    Array(Adapter* adapter, unsigned long arrayID, unsigned long long size,
          unsigned long long freeSpace, int nestedLevel);
    // Reads an "Array" element with its chunks, linking each chunk to the
    // drive already read below `adapter` that provides it (the same start
    // sector on the same drive).
    Array(Adapter* adapter, SimpleXmlParser& parser);
    // A detached copy of the controller, arrayID, sizes, nesting and stripe.
    Array(const Array& other);
    Array& operator=(const Array& other);
    ~Array() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    // Stamps the arrayID on every node added below.
    void descendantAdded(RaidObject* descendant) override;

    virtual void build(SimpleXmlParser& parser);
    virtual Ret increaseSize();
    virtual Ret modifyRaidLevel();
    virtual Ret getProgress(Progress& progress);
    virtual Ret deleteArray() override;
    virtual Ret splitMirrorBackup(EnumSplitMirrorAction action) override;
    virtual Ret synchronize();
    virtual Ret setSpareType(EnumSpareType type) override;
    virtual Ret consolidateSpace() override;
    virtual Ret setSSDLintra(bool enable) override;
    virtual Ret modifyArray(EnumModifyArrayType type, AddrCollection& drives, bool force) override;
    virtual Ret identifyDevice(bool start, unsigned int seconds) override;
    virtual uint32_t getLogicalDriveCount() { return logicalDriveCount; }
    virtual uint32_t getDataHardDriveCount() { return dataHardDriveCount; }
    virtual uint32_t getSpareCount() { return spareCount; }

    // Equal arrayID, size, free space and nesting level.
    bool operator==(const Array& other) const;
    bool operator!=(const Array& other) const { return !(*this == other); }

    // Levels outside 0..23 are ignored (and read as 0).
    void setRaidLevelFeature(EnumRaidLevel level, int value);
    int getRaidLevelFeature(EnumRaidLevel level) const;
    // Appends the device of every chunk below the array, in chunk order.
    void getHardDrives(std::vector<HardDrive*>& out);

    Adapter* getAdapter() const { return adapter; }
    unsigned long long getSize() const { return size; }
    unsigned long long getFreeSpace() const { return freeSpace; }
    int getNestedLevel() const { return nestedLevel; }
    int getStripeSize() const { return stripeSize; }
    void setStripeSize(int value) { stripeSize = value; }
    const std::vector<HardDrive*>& getDataHardDrives() const { return dataHardDrives; }
    const std::vector<LogicalDrive*>& getMemberLogicalDrives() const
    {
        return memberLogicalDrives;
    }

protected:
    void setTexts(const char* text);
    // Links a chunk just read to the drive that provides it.
    void linkChunk(Chunk* chunk);
    void writeAttributes(Writer* writer, bool withTotalSize) const;
    void readTexts();
    void readSizes();

    Adapter* adapter = nullptr;
    unsigned long long size = 0;
    unsigned long long freeSpace = 0;
    int nestedLevel = 0;
    int stripeSize = 0;
    int32_t raidLevelFeatures[RaidLevelFeatureCount] = {};

public:
    // Filled by the back ends, read by the printers.
    unsigned long long totalSize = 0;
    std::vector<HardDrive*> spareHardDrives;
    std::vector<LogicalDrive*> memberLogicalDrives;
    std::vector<HardDrive*> dataHardDrives;
    std::string blockSize = NotApplicableText;
    std::string arrayName = NotApplicableText;
    std::string interfaceType = NotApplicableText;
    std::string faultTolerantDrive = NotApplicableText;
    std::string status = NotApplicableText;
    uint64_t unUsedSpace = 0;
    std::string multiDomainStatus = NotApplicableText;
    std::string arrayHasGaps = NotApplicableText;
    std::string unalignedLogicals = NotApplicableText;
    std::string nextDataOffset = NotApplicableText;
    std::string failedDrivesFromPredictiveSpareBuild = NotApplicableText;
    std::string transformingStatus = NotApplicableText;
    std::string alignmentSize = NotApplicableText;
    bool accelarationMode = true;
    std::string driveTypeMixing = NotApplicableText;
    std::string arrayType = NotApplicableText;
    std::string spareRebuildMode = NotApplicableText;
    std::string concatenate = NotApplicableText;
    std::string totalUsableSize = NotApplicableText;
    std::string totalBlocksPerPhysicalDrive = NotApplicableText;
    uint64_t arrayPhysicalDriveSize = 0;
    uint32_t logicalDriveCount = 0;
    uint32_t dataHardDriveCount = 0;
    uint32_t spareCount = 0;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool Array::isInstanceOf(const char* name) const
{
    return isClassName(name, "Array") || RaidObject::isInstanceOf(name);
}
