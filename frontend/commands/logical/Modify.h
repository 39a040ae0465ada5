// MODIFY: reshaping an existing configuration. FROM … TO migrates one
// logical drive of a first-family controller to another RAID level, size,
// stripe size or set of drives (planned here, carried out by the
// controller); ARRAY moves or heals an array of a second-family controller
// onto given drives; LOGICALDRIVE moves a logical drive of a second-family
// controller to another array or to a new array built from given drives.
// It derives from CREATE, whose free-space choice the migration reuses
// with its own chunk searches: a drive that already holds a chunk of the
// logical drive offers the space around that chunk.
#pragma once

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "frontend/commands/logical/Create.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Array;
class Chunk;
class LogicalDrive;
class PhysicalDevice;

class Modify : public Create {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // A listed drive or a drive of the source logical drive already takes
    // part in a running reconfiguration.
    bool anyMorphingComponents();
    // The fewest drives the FROM … TO target takes.
    unsigned getMinChunksAllowed();
    // Releases the drive description and the source chunks.
    void cleanUp();
    // Completes the description with each drive's region; 0 or a planning
    // code, whose message it has printed.
    int buildLogicalDriveChunkSpec();
    // The data blocks of `total` blocks over `devices` drives of RAID 5 or
    // RAID 6 in `legs` equal legs; 0 for other levels.
    static uint64_t calculateMaxDataSize(uint64_t total, unsigned devices, int level, unsigned legs);
    // The region of `drive` the migration takes: around the source chunk
    // on it, or its largest free region.
    uint64_t findChunk(HardDrive* drive, ChunkSpec& chunk, uint64_t size) override;
    uint64_t findMaxChunk(HardDrive* drive, ChunkSpec& chunk) override;

    // What the FROM … TO grammar read.
    const LogicalDriveSpec* targetSpecification() const { return targetSpec.get(); }
    uint64_t targetBlocks() const { return targetSizeBlocks; }
    int targetRaidLevel() const { return targetLevel; }
    int targetStripe() const { return targetStripeKb; }
    unsigned legsOfTarget() const { return targetLegs; }
    int priorityOfTarget() const { return initPriority; }
    // Takes the source logical drive's chunks (execution does so before its
    // checks of them).
    void loadSourceChunks();

protected:
    int loadArgumentsLDMigrateExpand(char** argv, int argc, NexlorPlugin* library);
    // One STRIPESIZE, LEGS or INIT_PRIORITY at word i; `taken` words used,
    // 0 when word i is none of them.
    int readMigrateOption(char** argv, int argc, int i, int& taken, bool& last);
    bool definesNoChange(char** argv, int argc, int first) const;
    int readTargetDevices(char** argv, int argc, int first);
    int executeLDMigrateExpand(NexlorPlugin* library);
    // The checks of the execution before the level change; 0 or refused.
    int checkSource();
    int checkTargetDevices();
    int checkLevelChange(uint64_t capacity);
    int checkSsdCache();
    uint64_t sourceCapacity() const;
    // The source chunks in collection order, and its members among them:
    // those that name a drive that is no hot spare.
    std::vector<Chunk*> sourceChunkList() const;
    std::vector<Chunk*> sourceDriveChunks() const;
    bool isSourceDevice(uint64_t channel, uint64_t device) const;
    bool isTargetDevice(uint64_t channel, uint64_t device) const;
    // The planning's steps; each gives 0 or a planning code.
    int planSegmentSize(uint64_t& segment);
    int cycleSegment(int tableLevel, unsigned devices, uint64_t size, uint64_t& segment);
    int placeFixedMembers(uint64_t segment);
    // Where a drive that holds a source chunk offers space: the region
    // between its neighbours; false for a drive that holds none.
    bool sourceRegion(HardDrive* drive, uint64_t& start, uint64_t& length) const;
    int refuseMigration(const char* message);
    // With debug lines on: a listed drive is also a source drive.
    static void debugNotDisjoint(uint64_t channel, uint64_t device);
    int loadArgumentsArray(char** argv, int argc, NexlorPlugin* library);
    int loadArgumentsLDArray(char** argv, int argc, NexlorPlugin* library);
    // The controller of word 2: 0, 3 for a malformed number, 6 for none.
    int findController(char** argv, NexlorPlugin* library);
    // The controller number of word 2, the family test and the number of
    // word 4, shared by both second-family forms.
    int loadController(char** argv, NexlorPlugin* library, uint64_t& number);
    // Reads the devices from word `first` on, handing each to `take`; 0,
    // 3 for a malformed device, or what `take` refused with.
    int readDevices(char** argv, int argc, int first, const std::function<int(uint32_t, uint32_t)>& take);
    // The devices from word `first` on into the two lists.
    int loadDeviceList(char** argv, int argc, int first);
    int executeArray(NexlorPlugin* library);
    int executeLDArray(NexlorPlugin* library);
    // MOVE and HEAL's checks of the listed devices; 0 or the outcome.
    int checkArrayTargets(Adapter* controller, Array* array, const std::vector<HardDrive*>& members);
    int selectNewArrayDrives(Adapter* controller, LogicalDrive* logicalDrive);
    void releaseLists();
    Addr deviceAddress(size_t index) const;

    int modifyForm = 0;
    Adapter* adapterObj = nullptr;
    LogicalDrive* sourceLd = nullptr;
    int sourceLevel = RAID_0;
    std::unique_ptr<FilterCollection> sourceChunks;
    std::unique_ptr<LogicalDriveSpec> targetSpec;
    uint64_t targetSizeBlocks = 0;
    int targetLevel = RAID_0;
    bool fixedMembers = false;
    unsigned ldBlockSize = 512;
    unsigned deviceCount = 0;
    unsigned targetLegs = 2;
    int targetStripeKb = 256;
    int initPriority = 2;
    // The device-count messages of the planning stand for its failure.
    bool planMessagePrinted = false;
    uint64_t ctlIndex = 0;
    uint64_t ldNumber = 0;
    uint64_t arrayId = 2147483647;
    bool modifyParityGroups = false;
    int arrayOperation = -1;
    std::vector<uint32_t> channelList;
    std::vector<uint32_t> deviceList;
    unsigned listCount = 0;
    AddrCollection targetAddrs;
    bool moveToExisting = true;
};
