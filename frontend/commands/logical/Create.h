// CREATE: a new logical drive of a controller from a list of drives, from
// the space of an array, or as a RAID volume over existing logical drives.
// loadArguments reads the LOGICALDRIVE grammar into the members and the
// drive description; execute refuses controllers in modes that allow no
// creation and runs the creation. The sizing and placement steps are
// virtual so that the commands that reshape a logical drive reuse them.
#pragma once

#include "frontend/commands/QelmFunction.h"
#include "frontend/commands/logical/CreateLevels.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Adapter;
class ChunkSpec;
class HardDrive;
class LogicalDriveSpec;

// One row of a parity cycle table: drives, parity and data stripes of one
// cycle.
using CycleRow = CreateLevels::Cycle;

// What the segment-size step needs and gives back.
struct SegmentPlan {
    // In.
    int level = RAID_0;
    uint64_t sizeBlocks = 0; // 0: MAX
    unsigned driveCount = 0;
    int stripeSizeKb = 0;
    bool secondFamily = false;
    bool containsJbod = false;
    bool tembraForm = false;
    // In and out.
    int legCount = 2;
    bool noInit = false;
    // Out.
    uint64_t segmentBlocks = 0;
    bool groupsAssigned = false;
    bool convertJbod = false;
    int maximumStripeKb = 0; // the largest stripe the cycle allows, after code 5
};

class Create : public QelmFunction {
public:
    Create();
    ~Create() override;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // The default name: "LogicalDrv n" from the lowest free number on.
    std::string buildLogicalDriveName(Adapter* controller);
    // Completes the drive description; 0 or one of the result codes whose
    // texts executeLD prints.
    virtual int buildLogicalDriveSpec(Adapter* controller);

    // The cycle rows of RAID 5 and of RAID 6 (level 16) or RAID 6
    // Reed-Solomon (level 18); an unmatched count leaves `out` unchanged.
    static void get_raid5_params(CycleRow& out, unsigned count, int level);
    static void get_raid6_params(CycleRow& out, unsigned count, int level);
    // The fewest drives a drive list of the level needs.
    static unsigned minimumDriveCount(int level, int legs, bool secondFamily);
    // The segment each drive gives for the level, the legs and the
    // alignment; 0 or the result code 1, 4 or 5. Prints the maximum-stripe
    // and JBOD messages.
    static int planSegments(SegmentPlan& plan);

    int initHDFreeSpace(Adapter* controller, LogicalDriveSpec& spec);
    int findChunkSpace(Adapter* controller, LogicalDriveSpec& spec, uint64_t& segmentSize, int level,
                       unsigned driveCount);
    int findVolumeChunkSpace(Adapter* controller, LogicalDriveSpec& spec, uint64_t segmentSize);
    // The size of the free segment chosen on `drive`; its start goes into
    // the chunk.
    virtual uint64_t findChunk(HardDrive* drive, ChunkSpec& chunk, uint64_t size);
    virtual uint64_t findMaxChunk(HardDrive* drive, ChunkSpec& chunk);
    int searchRaidVolumeLogicalDrives(NexlorPlugin* library);
    int executeLD(NexlorPlugin* library);

    const LogicalDriveSpec* specification() const { return spec.get(); }
    uint64_t requestedBlocks() const { return sizeBlocks; }
    int level() const { return raidLevel; }

protected:
    int loadArgumentsLD(char** words, int n, NexlorPlugin* library);
    // The forms of the SSD-cache device (TEMBRA) and of JBODs.
    virtual int loadArgumentsTembra(char** words, int n, NexlorPlugin* library);
    virtual int loadArgumentsJBOD(char** words, int n, NexlorPlugin* library);
    virtual int executeTembra(NexlorPlugin* library);
    virtual int executeJBOD(NexlorPlugin* library);

    // The grammar's steps.
    int readOption(char** words, int n, int& i, Adapter* controller, bool afterName, bool& isOption);
    int readName(const char* value, Adapter* controller);
    int readLevel(const char* word, Adapter* controller);
    int readTargets(char** words, int n, int i, Adapter* controller);
    int readRaidVolume(char** words, int n, int i, NexlorPlugin* library, Adapter* controller);

    // buildLogicalDriveSpec's steps.
    int checkDrivesAndSize(Adapter* controller);
    int segmentSize(Adapter* controller);
    void applyCaches(Adapter* controller, LogicalDriveSpec& target);
    void chooseInitMethod(Adapter* controller);
    void spreadOverEnclosures(Adapter* controller);
    void writeGroupsInOrder();
    void restartDescription(LogicalDriveSpec& target, EnumRaidLevel level);

    // The text of a result code of buildLogicalDriveSpec (none for 18).
    static void printSpecResult(int code);

    // executeLD's steps.
    int checkMemberLimit(Adapter* controller);
    int checkLogicalDriveLimits(Adapter* controller);
    int checkArraySpace(Adapter* controller);
    void adviseSsdCaching(Adapter* controller);
    int buildRaidVolume(Adapter* controller);
    void confirmTembraWriteCache(Adapter* controller);
    int createOnController(NexlorPlugin* library, Adapter* controller);
    void waitForTasks(NexlorPlugin* library);

    bool secondFamily = false;
    bool isQorController = false;
    bool isTirvoController = false;
    bool jbodForm = false;
    bool tembraForm = false;
    bool legsGiven = false;
    int legCount = 2;
    bool parityGroupsAssigned = false;
    bool convertJbod = false;
    bool verifyWithOs = true;
    bool ssdOverProvisioning = false;
    bool noInit = false;
    bool syncWait = false;
    unsigned driveCount = 0;
    bool hasName_ = false;
    std::string ldName;
    const char* priorityWord = nullptr;
    const char* methodWord = nullptr;
    uint64_t sizeBlocks = 0;
    int raidLevel = RAID_0;
    int stripeSizeKb = 0;
    bool stripeGiven = false;
    int readCacheMode = 4;
    int writeCacheMode = 4;
    int tembraReadMode = 0;
    int tembraWriteMode = 0;
    int tembraWritePolicy = 0;
    bool blankName = false;
    int sectorsPerTrack = 32;
    int dataLdNumber = 2147483647;
    int arrayNumber = 2147483647;
    std::vector<int> rvolumeMembers;
    std::unique_ptr<LogicalDriveSpec> spec;
    uint64_t freeSpaceTotal = 0;
    bool maxGiven = false;

    // Filled by the drive checks: the drives' block size (-1 when none was
    // examined) and whether one of them is a JBOD.
    int64_t driveBlockSize = -1;
    bool containsJbod = false;
    uint64_t segmentBlocks = 0;
};
