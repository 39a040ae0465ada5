// A library object for the command tests: the tree comes from a builder as
// in the other front-end worlds, and every plug-in operation the task,
// priority, settings and performance commands call is answered from a
// script and written down, so a test sees exactly which calls a command
// line made, with which values.
#pragma once

#include "tests/frontend/FrontendWorld.h"

#include "RaidModel/Interface/records/controller/Progress.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace FrontendTest {

struct CallScript {
    // Every call made, as "name arguments".
    std::vector<std::string> calls;
    // The result of a call by its name (Ret(0) when not named).
    std::map<std::string, Ret> results;
    // The task records of an address, by its text "a:l:c:d" (unset ids as
    // "-"); a missing entry gives an empty list.
    std::map<std::string, std::vector<Progress>> tasks;
    // Filled into the record of GetPerfModeParameters by mode.
    std::map<int, std::vector<unsigned char>> perfBlocks;
    // The record the last SetPerfModeParameters carried.
    std::vector<unsigned char> lastPerfSet;
    std::string password; // the data of the last startTask

    Ret resultOf(const std::string& name) const;
    bool called(const std::string& prefix) const;
    size_t count(const std::string& prefix) const;
};

std::string addressText(const Addr& address);

class RecordingLibrary : public TestLibrary {
public:
    RecordingLibrary(TreeBuilder builder, std::shared_ptr<CallScript> script)
        : TestLibrary(std::move(builder)), script_(std::move(script))
    {
    }

    Ret getTasks(const Addr& addrIN, ProgressCollection& collection) override;
    Ret abortTask(const Addr& addrIN, unsigned long task) override;
    Ret setTaskPriority(const Addr& addrIN, unsigned long task, EnumPriorityLevel level) override;
    Ret startTask(const Addr& addrIN, EnumTaskType type, EnumErasePattern pattern, char* data) override;
    Ret stopEraseDrive(const Addr& addrIN) override;
    Ret synchronizeLogicalDrive(const Addr& addrIN, bool synchronize) override;
    Ret initializeLogicalDrive(const Addr& addrIN, EnumInitMethod method, EnumPriorityLevel priority) override;
    Ret initializeHardDrive(const Addr& addrIN) override;
    Ret initializeHardDriveSet(const Addr& addrIN, AddrCollection& drives, bool quick) override;
    Ret uninitializeHardDriveSet(const Addr& addrIN, AddrCollection& drives) override;
    Ret startTembraCoherencyCheck(const Addr& addrIN) override;
    Ret enableTembraCoherencyCheck(const Addr& addrIN, bool enable) override;
    Ret setRebuildPriority(const Addr& addrIN, EnumPriorityLevel priority) override;
    Ret setExpandPriority(const Addr& addrIN, EnumPriorityLevel priority) override;
    Ret setDefaultLDTaskPriority(const Addr& addrIN, EnumPriorityLevel priority, bool flag) override;
    Ret setQueueDepth(const Addr& addrIN, EnumQueueDepth depth) override;
    Ret setRAID1WriteBuffering(const Addr& addrIN, bool enable) override;
    Ret setSpareActivationMode(const Addr& addrIN, bool mode) override;
    Ret setElevatorSort(const Addr& addrIN, bool enable) override;
    Ret setLatency(const Addr& addrIN, EnumLatencySetting latency) override;
    Ret setFunctionalMode(const Addr& addrIN, EnumFunctionalMode mode) override;
    Ret setConnectorFunctionalMode(const Addr& addrIN, unsigned int connector, EnumConnFunctionalMode mode) override;
    Ret setPostPromptTimeOut(const Addr& addrIN, unsigned int seconds) override;
    Ret setConsistencyCheckMode(const Addr& addrIN, EnumConsistencyCheckMode mode, unsigned int delay) override;
    Ret setDataScrubActive(const Addr& addrIN, bool active) override;
    Ret setDataScrubRate(const Addr& addrIN, unsigned long rate) override;
    Ret setParallelSurfaceScanCount(const Addr& addrIN, unsigned int count) override;
    Ret setConsistencyCheckInconsistencyEventNotification(const Addr& addrIN, bool enable) override;
    Ret setInconsistencyRepairPolicy(const Addr& addrIN, bool enable) override;
    Ret GetPerfModeParameters(const Addr& addrIN, EnumPerformanceMode mode, PERF_MODE_PARAMS& params) override;
    Ret SetPerfModeParameters(const Addr& addrIN, EnumPerformanceMode mode, PERF_MODE_PARAMS& params) override;
    Ret setPerformanceMode(const Addr& addrIN, EnumPerformanceMode mode) override;
    Ret setMNPDelay(const Addr& addrIN, unsigned int delay) override;
    Ret setDegradedPerformanceOptimization(const Addr& addrIN, bool enable) override;

private:
    Ret record(const std::string& name, const std::string& arguments);
    std::shared_ptr<CallScript> script_;
};

// Runs the real entry over `builder`'s tree with a recording library.
class RecordingWorld : public World {
public:
    RecordingWorld() : script(std::make_shared<CallScript>()) {}
    RunResult run(std::vector<std::string> words, const TreeBuilder& builder);
    std::shared_ptr<CallScript> script;
    // The argument words as the run left them.
    std::vector<std::string> arguments;
};

// A task record.
Progress taskRecord(int type, int status, uint64_t taskID, const Addr& device, int priority = 1,
                    unsigned long percent = 0);

} // namespace FrontendTest
