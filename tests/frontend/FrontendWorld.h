// The worlds the front-end tests run in: controller, logical-drive and
// array nodes of the back end's classes built in code, a System that
// builds a chosen tree, a library object that makes such Systems, and the
// real entry run over the simulated kernel with its output captured.
#pragma once

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/records/controller/AdapterFeatures.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/system/System.h"
#include "simulator/kernel/SimKernel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FrontendTest {

// A controller as the back end builds it, with its settings open to the
// tests.
class TestAdapter : public Adapter {
public:
    explicit TestAdapter(unsigned long id, bool secondFamily = false);
    bool isInstanceOf(const char* name) const override;
    uint64_t getCacheMemory() const override { return cacheMemory; }
    uint64_t getInstalledMemory() const override { return installedMemory; }

    void setMode(int mode) { functionalMode = static_cast<EnumFunctionalMode>(mode); }
    void setAlarm(int state) { alarmState = static_cast<EnumAlarmState>(state); }
    void setTopLevelLimit(int limit) { maxTopLevelLogicalDrives = limit; }
    void setQueue(int depth) { queueDepth = depth; }
    void setBuildNumbers(unsigned long long bios, unsigned long long firmware,
                         unsigned long long driver, unsigned long long boot);

    uint64_t cacheMemory = 0;
    uint64_t installedMemory = 0;
};

class TestLogicalDrive : public BasicLogicalDrive {
public:
    TestLogicalDrive(Adapter* controller, Array* array, unsigned long id, int state, int raidLevel,
                     unsigned long long dataBlocks, unsigned long long parityBlocks);
    bool isInstanceOf(const char* name) const override;
};

class TestArray : public Array {
public:
    TestArray(Adapter* controller, unsigned long id, unsigned long long size);
    bool isInstanceOf(const char* name) const override;
};

using TreeBuilder = std::function<void(System& system)>;

class TestSystem : public System {
public:
    explicit TestSystem(TreeBuilder builder);
    void buildChildren(Nexlor* library, Ret& result) override;
    void buildChildrenForSingleAdapter(Nexlor* library, unsigned long adapter, Ret& result) override;
    unsigned long getControllerCount(Nexlor* library, Ret& result) override;
    void disableDebugLogging(Ret& result) override { result = Ret(0); }
    using System::buildChildren;

private:
    TreeBuilder builder_;
};

class TestLibrary : public NexlorPlugin {
public:
    explicit TestLibrary(TreeBuilder builder)
        : NexlorPlugin(NEXLOR_TYPE_QOR), builder_(std::move(builder))
    {
    }
    SystemInterface* newSystem() override { return new TestSystem(builder_); }

private:
    TreeBuilder builder_;
};

// What one run of the entry gave.
struct RunResult {
    int exitCode = 0;
    std::string out;
    std::string err;
};

// Runs the real entry over `words` (the program's name first) with the
// library objects `makeLibrary` makes, its output captured.
RunResult runEntry(const std::vector<std::string>& words,
                   const std::function<std::unique_ptr<NexlorPlugin>()>& makeLibrary);

// A simulated machine with a log folder; runs the real entry with a
// library object over `builder`'s tree.
class World {
public:
    World();
    RunResult run(std::vector<std::string> words, const TreeBuilder& builder = {});
    // The settings at process start with the log folder under the root.
    void startLogs();
    // The event log's lines.
    std::vector<std::string> eventLog();
    std::string file(const std::string& kernelPath) { return sim_->readFile(kernelPath); }
    Sim::Kernel& kernel() { return sim_.kernel(); }

private:
    Sim::Environment sim_;
};

std::vector<std::string> linesOf(const std::string& text);

// The whole content of the file at `path` (a path as the process sees it);
// empty when there is none.
std::string fileContent(const std::string& path);

// The output of `print` written to CONFIGOUT.
std::string listing(const std::function<void()>& print);

} // namespace FrontendTest
