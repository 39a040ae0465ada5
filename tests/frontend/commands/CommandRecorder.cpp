/*
 * Stands in for the RAID library while a front-end command line runs, turning each operation it
 * overrides into one line of text. Each override formats its address and values, passes them to
 * record, and returns the result the script holds for that operation's name. The script is shared
 * between the world and the libraries its factory makes, so a test fills in results, tasks and
 * blocks before a run and reads the calls afterwards. A run does not empty the script, so a second
 * run in the same world adds to the same list of calls.
 */
#include "tests/frontend/commands/CommandRecorder.h"

#include "RaidLib/types/AddrCollection.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/adapter/FsaSpmParameters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace FrontendTest {

namespace {

// Writes an ID that is not set as "-", so that it cannot be mistaken for ID 0 in the expected
// texts.
std::string id(uint64_t value)
{
    return value == Addr::Unset ? "-" : std::to_string(value);
}

std::string flag(bool value)
{
    return value ? "1" : "0";
}

// Enumerations and unsigned counts convert to this one type, so modes and priorities appear in the
// calls as their decimal values, not as names.
std::string number(long long value)
{
    return std::to_string(value);
}

// Gives each drive as "channel,device" with a blank between drives: drives 4 and 5 on channel 0
// become "0,4 0,5". An empty collection gives an empty text, which the callers show as "[]".
std::string collectionText(const AddrCollection& drives)
{
    std::string text;
    for (size_t i = 0; i < drives.getAddrCount(); ++i) {
        const Addr address = drives.getAddr(i);
        text += (i == 0 ? "" : " ") + id(address.getChannelID()) + "," + id(address.getDeviceID());
    }
    return text;
}

} // namespace

// Looks the name up without inserting it, so asking for an unscripted name leaves the map as the
// test filled it.
Ret CallScript::resultOf(const std::string& name) const
{
    auto found = results.find(name);
    return found == results.end() ? Ret(0) : found->second;
}

// Compares only the start of the recorded text, so "initializeHardDrive" is also found in a call
// of initializeHardDriveSet. A blank after the name limits the match to that one operation.
bool CallScript::called(const std::string& prefix) const
{
    return count(prefix) > 0;
}

// A call shorter than the prefix compares as unequal and is not counted, while an empty prefix
// counts every call.
size_t CallScript::count(const std::string& prefix) const
{
    size_t n = 0;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            ++n;
    return n;
}

// Joins adapter, logical drive, channel and device in that order; an address naming only adapter 0
// becomes "0:-:-:-". The array ID is left out, so operations on arrays have to add it themselves.
std::string addressText(const Addr& address)
{
    return id(address.getAdapterID()) + ":" + id(address.getLogicalDriveID()) + ":" + id(address.getChannelID()) +
           ":" + id(address.getDeviceID());
}

// The call is written down before its result is looked up, so operations scripted to fail are
// listed too. The result is found by the bare name, which makes it the same for all arguments.
Ret RecordingLibrary::record(const std::string& name, const std::string& arguments)
{
    script_->calls.push_back(name + " " + arguments);
    return script_->resultOf(name);
}

// The address text serves both as the recorded argument and as the key into the scripted tasks, so
// a test must write its key exactly as addressText does. A failing result leaves the collection as
// the caller passed it, even when tasks are scripted for that address.
Ret RecordingLibrary::getTasks(const Addr& addrIN, ProgressCollection& collection)
{
    const std::string where = addressText(addrIN);
    Ret result = record("getTasks", where);
    auto found = script_->tasks.find(where);
    if (result.ReturnCode == 0 && found != script_->tasks.end())
        for (Progress record : found->second)
            collection.add(record);
    return result;
}

Ret RecordingLibrary::abortTask(const Addr& addrIN, unsigned long task)
{
    return record("abortTask", addressText(addrIN) + " " + number(task));
}

Ret RecordingLibrary::setTaskPriority(const Addr& addrIN, unsigned long task, EnumPriorityLevel level)
{
    return record("setTaskPriority", addressText(addrIN) + " " + number(task) + " " + number(level));
}

// The data is kept beside the call and not in its text, so expected calls do not contain it. A
// null pointer is stored as "(none)", because a std::string cannot be assigned from null; an empty
// text stays distinct from it.
Ret RecordingLibrary::startTask(const Addr& addrIN, EnumTaskType type, EnumErasePattern pattern, char* data)
{
    script_->password = data == nullptr ? "(none)" : data;
    return record("startTask", addressText(addrIN) + " " + number(type) + " " + number(pattern));
}

Ret RecordingLibrary::stopEraseDrive(const Addr& addrIN)
{
    return record("stopEraseDrive", addressText(addrIN));
}

Ret RecordingLibrary::synchronizeLogicalDrive(const Addr& addrIN, bool synchronize)
{
    return record("synchronizeLogicalDrive", addressText(addrIN) + " " + flag(synchronize));
}

Ret RecordingLibrary::initializeLogicalDrive(const Addr& addrIN, EnumInitMethod method, EnumPriorityLevel priority)
{
    return record("initializeLogicalDrive", addressText(addrIN) + " " + number(method) + " " + number(priority));
}

Ret RecordingLibrary::initializeHardDrive(const Addr& addrIN)
{
    return record("initializeHardDrive", addressText(addrIN));
}

Ret RecordingLibrary::initializeHardDriveSet(const Addr& addrIN, AddrCollection& drives, bool quick)
{
    // The call has to be recorded before the collection is replaced below, or its text would show
    // only the drives left over.
    Ret result = record("initializeHardDriveSet", addressText(addrIN) + " [" + collectionText(drives) + "] " + flag(quick));
    // The drives that fail stay in the collection: here, with a failure,
    // the last one.
    AddrCollection failed;
    // With drives "0,1 0,2" and a failing result, only 0,2 is left. The count is checked first
    // because an empty collection has no last drive, and count - 1 would wrap round.
    if (result.ReturnCode != 0 && drives.getAddrCount() > 0)
        failed.addAddr(drives.getAddr(drives.getAddrCount() - 1));
    drives = failed;
    return result;
}

// Success empties the caller's collection and failure leaves all of its drives in, unlike
// initializeHardDriveSet, which keeps just the last one.
Ret RecordingLibrary::uninitializeHardDriveSet(const Addr& addrIN, AddrCollection& drives)
{
    Ret result = record("uninitializeHardDriveSet", addressText(addrIN) + " [" + collectionText(drives) + "]");
    if (result.ReturnCode == 0)
        drives.clear();
    return result;
}

Ret RecordingLibrary::startTembraCoherencyCheck(const Addr& addrIN)
{
    return record("startTembraCoherencyCheck", addressText(addrIN));
}

Ret RecordingLibrary::enableTembraCoherencyCheck(const Addr& addrIN, bool enable)
{
    return record("enableTembraCoherencyCheck", addressText(addrIN) + " " + flag(enable));
}

Ret RecordingLibrary::setRebuildPriority(const Addr& addrIN, EnumPriorityLevel priority)
{
    return record("setRebuildPriority", addressText(addrIN) + " " + number(priority));
}

Ret RecordingLibrary::setExpandPriority(const Addr& addrIN, EnumPriorityLevel priority)
{
    return record("setExpandPriority", addressText(addrIN) + " " + number(priority));
}

// The last parameter cannot be called flag as in the header, since that name would hide the helper
// that formats it.
Ret RecordingLibrary::setDefaultLDTaskPriority(const Addr& addrIN, EnumPriorityLevel priority, bool flagValue)
{
    return record("setDefaultLDTaskPriority", addressText(addrIN) + " " + number(priority) + " " + flag(flagValue));
}

Ret RecordingLibrary::setQueueDepth(const Addr& addrIN, EnumQueueDepth depth)
{
    return record("setQueueDepth", addressText(addrIN) + " " + number(depth));
}

Ret RecordingLibrary::setRAID1WriteBuffering(const Addr& addrIN, bool enable)
{
    return record("setRAID1WriteBuffering", addressText(addrIN) + " " + flag(enable));
}

Ret RecordingLibrary::setSpareActivationMode(const Addr& addrIN, bool mode)
{
    return record("setSpareActivationMode", addressText(addrIN) + " " + flag(mode));
}

Ret RecordingLibrary::setElevatorSort(const Addr& addrIN, bool enable)
{
    return record("setElevatorSort", addressText(addrIN) + " " + flag(enable));
}

Ret RecordingLibrary::setLatency(const Addr& addrIN, EnumLatencySetting latency)
{
    return record("setLatency", addressText(addrIN) + " " + number(latency));
}

Ret RecordingLibrary::setFunctionalMode(const Addr& addrIN, EnumFunctionalMode mode)
{
    return record("setFunctionalMode", addressText(addrIN) + " " + number(mode));
}

Ret RecordingLibrary::setConnectorFunctionalMode(const Addr& addrIN, unsigned int connector, EnumConnFunctionalMode mode)
{
    return record("setConnectorFunctionalMode", addressText(addrIN) + " " + number(connector) + " " + number(mode));
}

Ret RecordingLibrary::setPostPromptTimeOut(const Addr& addrIN, unsigned int seconds)
{
    return record("setPostPromptTimeOut", addressText(addrIN) + " " + number(seconds));
}

Ret RecordingLibrary::setConsistencyCheckMode(const Addr& addrIN, EnumConsistencyCheckMode mode, unsigned int delay)
{
    return record("setConsistencyCheckMode", addressText(addrIN) + " " + number(mode) + " " + number(delay));
}

Ret RecordingLibrary::setDataScrubActive(const Addr& addrIN, bool active)
{
    return record("setDataScrubActive", addressText(addrIN) + " " + flag(active));
}

Ret RecordingLibrary::setDataScrubRate(const Addr& addrIN, unsigned long rate)
{
    return record("setDataScrubRate", addressText(addrIN) + " " + number(static_cast<long long>(rate)));
}

Ret RecordingLibrary::setParallelSurfaceScanCount(const Addr& addrIN, unsigned int count)
{
    return record("setParallelSurfaceScanCount", addressText(addrIN) + " " + number(count));
}

Ret RecordingLibrary::setConsistencyCheckInconsistencyEventNotification(const Addr& addrIN, bool enable)
{
    return record("setConsistencyCheckInconsistencyEventNotification", addressText(addrIN) + " " + flag(enable));
}

Ret RecordingLibrary::setInconsistencyRepairPolicy(const Addr& addrIN, bool enable)
{
    return record("setInconsistencyRepairPolicy", addressText(addrIN) + " " + flag(enable));
}

// Fills the record whatever the result is, so a caller sees a defined block even after a scripted
// failure.
Ret RecordingLibrary::GetPerfModeParameters(const Addr& addrIN, EnumPerformanceMode mode, PERF_MODE_PARAMS& params)
{
    Ret result = record("GetPerfModeParameters", addressText(addrIN) + " " + number(mode));
    std::memset(params.bytes, 0, sizeof params.bytes);
    auto found = script_->perfBlocks.find(static_cast<int>(mode));
    // The copy is cut to the smaller of the two sizes: a short scripted block leaves zeros behind
    // it, and a long one cannot run past the record.
    if (found != script_->perfBlocks.end())
        std::memcpy(params.bytes, found->second.data(), std::min(found->second.size(), sizeof params.bytes));
    // Set after the copy, so the mode asked for replaces whatever the scripted block holds at this
    // position.
    params.bytes[PERF_MODE] = static_cast<unsigned char>(mode);
    return result;
}

Ret RecordingLibrary::SetPerfModeParameters(const Addr& addrIN, EnumPerformanceMode mode, PERF_MODE_PARAMS& params)
{
    // The bytes are kept apart from the call text, which shows only address and mode. Each call
    // replaces the block before it, also when its result is a failure.
    script_->lastPerfSet.assign(params.bytes, params.bytes + sizeof params.bytes);
    return record("SetPerfModeParameters", addressText(addrIN) + " " + number(mode));
}

Ret RecordingLibrary::setPerformanceMode(const Addr& addrIN, EnumPerformanceMode mode)
{
    return record("setPerformanceMode", addressText(addrIN) + " " + number(mode));
}

Ret RecordingLibrary::setMNPDelay(const Addr& addrIN, unsigned int delay)
{
    return record("setMNPDelay", addressText(addrIN) + " " + number(delay));
}

Ret RecordingLibrary::setDegradedPerformanceOptimization(const Addr& addrIN, bool enable)
{
    return record("setDegradedPerformanceOptimization", addressText(addrIN) + " " + flag(enable));
}

// Builds a writable argv from the words, runs the program with standard output and error captured,
// and then reads the words back. The words are passed on unchanged, so words[0] becomes argv[0].
RunResult RecordingWorld::run(std::vector<std::string> words, const TreeBuilder& builder)
{
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    for (const std::string& word : words) {
        storage.emplace_back(word.begin(), word.end());
        storage.back().push_back('\0');
    }
    // The pointers are taken only after every word has its terminator, because appending that byte
    // may move the word's buffer.
    for (auto& word : storage)
        argv.push_back(word.data());
    // Ends argv with a null pointer as main expects; the count passed to the program does not
    // include it.
    argv.push_back(nullptr);
    RunResult result;
    std::shared_ptr<CallScript> recorder = script;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(), [builder, recorder]() {
        return std::unique_ptr<NexlorPlugin>(new RecordingLibrary(builder, recorder));
    });
    // Pushes text still held in the stdio buffers into the capture before it is read back.
    std::fflush(stdout);
    std::fflush(stderr);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    arguments.clear();
    // Read from the storage up to the first zero byte, so changes the program made in place show
    // here: a word whose first byte was zeroed comes back empty.
    for (auto& word : storage)
        arguments.emplace_back(word.data());
    return result;
}

Progress taskRecord(int type, int status, uint64_t taskID, const Addr& device, int priority, unsigned long percent)
{
    Progress record(static_cast<EnumTaskType>(type), device, static_cast<EnumTaskState>(status), percent);
    record.setDeviceAddr(device);
    record.setTaskID(taskID);
    record.setPriority(static_cast<EnumPriorityLevel>(priority));
    return record;
}

} // namespace FrontendTest
