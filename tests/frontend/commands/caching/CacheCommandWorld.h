// A world for the cache commands (SETCACHE, SETTEMBRA, TEMBRAWRITECACHE,
// PRESERVECACHE and the TEMBRA and JBOD forms of CREATE): a library object
// whose cache, SSD-cache and JBOD operations are written down and answered
// from a script, controllers whose own pool operations do the same, drives
// with their cache and SSD facts set in code, and preserved caches.
#pragma once

#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"
#include "tests/frontend/commands/ChangeCommandWorld.h"
#include "tests/frontend/commands/CommandRecorder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HardDrive;

namespace FrontendTest {

// The script every object of a run records into. A result is looked up by
// the whole call text first, then by the call's name.
struct CacheScript : CallScript {
    Ret answer(const std::string& call) const;
    static std::shared_ptr<CacheScript>& current();
};

class CacheLibrary : public TestLibrary {
public:
    using TestLibrary::TestLibrary;

    Ret setLogicalDriveCache(const Addr& addrIN, EnumLogicalDriveCacheMode read,
                             EnumLogicalDriveCacheMode write) override;
    Ret setTembraPreferredCache(const Addr& addrIN, EnumTembraPreferredSetting setting) override;
    Ret setPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode mode) override;
    Ret setControllerPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode first,
                                        EnumHardDriveCacheMode second) override;
    Ret setGlobalPhysicalDevicesWriteCachePolicy(const Addr& addrIN,
                                                 EnumGlobalPhysicalDevicesWriteCachePolicy policy) override;
    Ret setCacheRatio(const Addr& addrIN, unsigned int readPercent, unsigned int writePercent) override;
    Ret setWaitForCacheRoom(const Addr& addrIN, bool enable) override;
    Ret setNoBatteryWriteCache(const Addr& addrIN, bool enable) override;
    Ret setTembraWrite(const Addr& addrIN, bool enable) override;
    Ret setDDRCachePreservation(const Addr& addrIN, bool enable) override;
    Ret setDirtyPageThresholdValue(const Addr& addrIN, unsigned long threshold) override;
    Ret setTembraFlushAndFetchRate(const Addr& addrIN, unsigned long rate) override;
    Ret setTembraRWFactor(const Addr& addrIN, unsigned long readFactor, unsigned long writeFactor) override;
    Ret setPreferredTembraWriteCache(const Addr& addrIN, EnumTembraWriteCachePreferredSetting setting,
                                     EnumTembraWriteCachePolicySetting policy) override;
    Ret createJBOD(const Addr& addrIN) override;
};

// A controller whose settings the cache commands read are open to the
// tests, and whose pool operations are recorded.
class CacheAdapter : public RecordingAdapter {
public:
    CacheAdapter(unsigned long id, bool secondFamily) : RecordingAdapter(id, secondFamily) {}
    Ret addDriveToTembraPool(AddrCollection& drives) override;
    Ret removeDriveFromTembraPool(AddrCollection& drives) override;
    Ret clearTembraPool() override;

    void setGlobalPolicy(int policy) { globalPhysicalDevicesWriteCachePolicy = policy; }
    void setDirtyPageThreshold(uint64_t value) { dirtyPageThresholdValue = value; }
    void setFlushAndFetchRate(uint64_t value) { TembraFlushAndFetchRate = value; }
};

class RecordingPreservedDrive : public PreservedLogicalDrive {
public:
    using PreservedLogicalDrive::PreservedLogicalDrive;
    Ret clearPreservedLogicalDriveCache() override;
};

// Controller `id` of the family with `drives` ready SAS drives on channel
// 0 and the given features set to 1.
CacheAdapter* addCacheController(System& system, bool second, unsigned drives, const std::vector<int>& features,
                                 unsigned long id = 0);
// A drive's write-cache facts (1 write through, 0 write back).
void setDriveCache(HardDrive* drive, int mode, bool supported);
// A drive that is an SSD the SSD cache can use.
void makeSsd(HardDrive* drive);
// A preserved cache of logical drive `number` below the controller.
void addPreservedCache(Adapter* controller, uint32_t number, uint32_t percentage, uint32_t pages);

// Runs the real entry with a CacheLibrary over `builder`'s tree; the runs
// of one world record into its one script.
class CacheWorld : public World {
public:
    CacheWorld();
    ~CacheWorld();
    RunResult run(std::vector<std::string> words, const TreeBuilder& builder);
    std::shared_ptr<CacheScript> script;
};

// One command line of a table of refusals: the change to the tree, the
// words after the controller number, the exit code and a text of the
// output or the errors.
struct CacheCase {
    std::function<void(CacheAdapter&)> change;
    std::vector<std::string> args;
    int exitCode;
    const char* text;
};
using CacheTree = std::function<TreeBuilder(const std::function<void(CacheAdapter&)>&)>;
// Runs each case as "veldran <command> 1 <args> noprompt" over its tree and
// expects its exit code and text, no library or pool call and no creation.
void expectCases(CacheWorld& world, const char* command, const std::vector<CacheCase>& cases, const CacheTree& tree);

} // namespace FrontendTest
