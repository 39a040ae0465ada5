// A library object for the SETSTATE and MODIFY tests: the calls the task
// recorder answers, and also the drive-state, hot-spare, force-online,
// logical-drive and array reconfiguration operations, each written down
// with its arguments and answered from the script.
#pragma once

#include "tests/frontend/commands/CommandRecorder.h"

#include "RaidLib/types/LogicalDriveSpec.h"

namespace FrontendTest {

class StateRecordingLibrary : public RecordingLibrary {
public:
    StateRecordingLibrary(TreeBuilder builder, std::shared_ptr<CallScript> script,
                          std::shared_ptr<std::vector<LogicalDriveSpec>> specs)
        : RecordingLibrary(std::move(builder), script), calls_(std::move(script)), specs_(std::move(specs))
    {
    }

    Ret downHardDrive(const Addr& addrIN, bool down) override;
    Ret deleteHotSpare(const Addr& addrIN) override;
    Ret deleteAssignedHotSpare(const Addr& addrIN, const AddrCollection& targets) override;
    Ret enableEraseDrive(const Addr& addrIN) override;
    Ret setDeviceState(const Addr& addrIN, EnumPhysicalDeviceState state) override;
    Ret createGlobalHotSpare(const Addr& addrIN) override;
    Ret createAssignedHotSpare(const Addr& addrIN, const AddrCollection& targets, EnumSpareType type) override;
    Ret setLogicalDriveState(const Addr& addrIN, EnumLogicalDeviceState state, EnumLogicalDeviceFOCmd command,
                             unsigned long value) override;
    Ret reenableLogicalDrive(const Addr& addrIN) override;
    Ret modifyLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& spec) override;
    Ret modifyArray(const Addr& addrIN, EnumModifyArrayType type, AddrCollection& drives, bool parity) override;
    Ret moveLogicalDriveToArray(const Addr& addrIN, AddrCollection& drives) override;

private:
    Ret note(const std::string& name, const std::string& arguments);
    std::shared_ptr<CallScript> calls_;
    std::shared_ptr<std::vector<LogicalDriveSpec>> specs_;
};

// Runs the real entry over `builder`'s tree with that library.
class StateWorld : public World {
public:
    StateWorld()
        : script(std::make_shared<CallScript>()), specs(std::make_shared<std::vector<LogicalDriveSpec>>())
    {
    }
    RunResult run(std::vector<std::string> words, const TreeBuilder& builder);
    std::shared_ptr<CallScript> script;
    // The drive description modifyLogicalDrive was handed.
    std::shared_ptr<std::vector<LogicalDriveSpec>> specs;
};

// One command line of a table: its exit code, the one library call it
// makes (matched from the start; "" for none) and a text it prints ("" for
// none). Task reads are not counted as calls.
struct LineCase {
    std::vector<std::string> words;
    TreeBuilder tree;
    int exitCode;
    const char* call;
    const char* printed;
};
void runLineCases(const std::vector<LineCase>& cases);

// A table line over a tree described by `Tree`, turned into its builder
// by `build`.
template <class Tree> struct TreeCase {
    std::vector<std::string> words;
    Tree tree;
    int exitCode;
    const char* call;
    const char* printed;
};
template <class Tree, class Build> void runTreeCases(const std::vector<TreeCase<Tree>>& cases, Build build)
{
    std::vector<LineCase> lines;
    for (const TreeCase<Tree>& c : cases)
        lines.push_back({c.words, build(c.tree), c.exitCode, c.call, c.printed});
    runLineCases(lines);
}

// The command word's line with "noprompt" at its end.
std::vector<std::string> commandLine(const char* command, std::initializer_list<const char*> rest);

// The addresses of a collection as "a:l:c:d" texts joined by blanks.
std::string addressesText(const AddrCollection& addresses);

} // namespace FrontendTest
