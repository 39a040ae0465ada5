/*
 * Runs the real program entry in-process over a simulated machine and hands back its exit code and
 * output. A World's run wraps the tree builder in a TestLibrary, whose TestSystem calls the
 * builder when the entry asks for the controllers. The entry keeps its settings and caches in
 * process-wide state, so runEntry resets the log switches, the command cache and the framework
 * tree before each run. The remaining functions read back logs and files or capture what is
 * printed to CONFIGOUT.
 */
#include "tests/frontend/FrontendWorld.h"

#include "RaidLib/debug/StorDebug.h"
#include "frontend/settings/Globals.h"
#include "fsaapi/base/tracing/FsaEnableDebugLogs.h"
#include "tests/support/FreshCommandCache.h"
#include "tests/support/FreshFrameworkTree.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/entry/ProgramEntry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace FrontendTest {

// The second family differs from the first only in the featBrisnelController flag set here.
// Everything else gets the same values, which a test can change through the setters.
TestAdapter::TestAdapter(unsigned long id, bool secondFamily)
{
    address.setAdapterID(id);
    features = new AdapterFeatures();
    if (secondFamily)
        setFeature(featBrisnelController, 1);
    setAdapterStatus(static_cast<EnumControllerStatus>(0));
    setPhysicalSlot(2147483647);
    setHostBusSpeed(2147483647);
    setHostBusLinkWidth(2147483647);
    setMaxTopLevelLogicalDrives(64);
}

bool TestAdapter::isInstanceOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "QorAdapter") == 0) || Adapter::isInstanceOf(name);
}

void TestAdapter::setBuildNumbers(unsigned long long bios, unsigned long long firmware,
                                  unsigned long long driver, unsigned long long boot)
{
    setBiosBuildNum(bios);
    setFirmwareBuildNum(firmware);
    setDriverBuildNum(driver);
    setFirmwareBootBuildNum(boot);
}

TestLogicalDrive::TestLogicalDrive(Adapter* controller, Array* array, unsigned long id, int state,
                                   int raidLevel, unsigned long long dataBlocks,
                                   unsigned long long parityBlocks)
    : BasicLogicalDrive(controller, array, id, static_cast<EnumLogicalDeviceState>(state),
                        static_cast<EnumRaidLevel>(raidLevel), dataBlocks, parityBlocks, false,
                        LD_CACHE_ON, false, false)
{
    // Set in the body, after the base constructor has run, so this value is the one that stays.
    blockSize = 512;
}

bool TestLogicalDrive::isInstanceOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "QorBasicLogicalDrive") == 0) ||
           BasicLogicalDrive::isInstanceOf(name);
}

TestArray::TestArray(Adapter* controller, unsigned long id, unsigned long long size)
    : Array(controller, id, size, 0, 0)
{
}

bool TestArray::isInstanceOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "QorArray") == 0) || Array::isInstanceOf(name);
}

TestSystem::TestSystem(TreeBuilder builder)
    : System(NEXLOR_TYPE_QOR), builder_(std::move(builder))
{
}

void TestSystem::buildChildren(Nexlor*, Ret& result)
{
    // Calling an empty std::function throws, and World::run passes one by default. Without a
    // builder the system simply has no controllers, and the result is still success.
    if (builder_)
        builder_(*this);
    result = Ret(0);
}

// Builds the full tree first and then removes every controller but the named one. When no ID
// matches, no controller is left, though the result still says success.
void TestSystem::buildChildrenForSingleAdapter(Nexlor* library, unsigned long adapter, Ret& result)
{
    buildChildren(library, result);
    for (RaidObject* child : getChildren())
        if (child->getAddr().getAdapterID() != adapter)
            deleteChild(child);
}

// As the back end counts: with no controller at all the firmware API's
// enumeration says none exists (status 3), which the count reports as -5.
unsigned long TestSystem::getControllerCount(Nexlor*, Ret& result)
{
    result = Ret(0);
    if (getNumAdapters() == 0) {
        result = Ret(-5);
        result.APIReturnCode = 3;
    }
    return getNumAdapters();
}

World::World()
{
    sim_->addDirectory("/var/log");
}

RunResult runEntry(const std::vector<std::string>& words,
                   const std::function<std::unique_ptr<NexlorPlugin>()>& makeLibrary)
{
    // Holds writable, null-terminated copies of the words, because argv needs char pointers that
    // are not const. It has to live until runProgram returns.
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    for (const std::string& word : words) {
        storage.emplace_back(word.begin(), word.end());
        storage.back().push_back('\0');
    }
    // The pointers are taken only after each word has its terminator, since push_back may move a
    // word's characters to new memory.
    for (auto& word : storage)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Each run starts with the library's and the firmware API's logs on, as
    // a process of its own would: an earlier run's "nologs" (or image
    // update) turned them off for the rest of the process.
    disableDebugLog = false;
    FsaEnableDebugLogs();
    TestSupport::freshCommandCache();
    TestSupport::freshFrameworkTree();
    RunResult result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(), makeLibrary);
    std::fflush(stdout);
    std::fflush(stderr);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    return result;
}

// The builder is copied into the factory, so every library made during the run can build its own
// tree from it.
RunResult World::run(std::vector<std::string> words, const TreeBuilder& builder)
{
    return runEntry(words, [builder]() { return std::unique_ptr<NexlorPlugin>(new TestLibrary(builder)); });
}

void World::startLogs()
{
    Frontend::resetSettings();
    setQelmLogPath();
}

// A log that was never created gives an empty list, which lets tests check for "nothing logged"
// without looking for the file.
std::vector<std::string> World::eventLog()
{
    if (!sim_.kernel().exists("/var/log/QelmEvt.log"))
        return {};
    return linesOf(sim_.kernel().readFile("/var/log/QelmEvt.log"));
}

std::string fileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // getline drops the newline and adds no empty line after a final one: "a\nb\n" gives two
    // lines, while "a\n\nb" gives three.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string listing(const std::function<void()>& print)
{
    // A temporary file stands in for CONFIGOUT while print runs. It is removed when it is closed
    // at the end.
    FILE* file = std::tmpfile();
    FILE* saved = CONFIGOUT;
    CONFIGOUT = file;
    print();
    CONFIGOUT = saved;
    std::fflush(file);
    // Writing left the position at the end of the file, so without going back to the start the
    // loop below would read nothing.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

} // namespace FrontendTest
