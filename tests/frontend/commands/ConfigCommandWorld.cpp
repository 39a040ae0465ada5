/*
 * Runs configuration command lines against a prepared controller tree and checks which changes
 * they ask for. Calls reach one list by two routes, from the library's overrides and from the
 * controller's own operations, and both go through writeDown, which finds the list through a
 * static pointer. ConfigWorld::run sets that pointer before the program starts and clears it
 * afterwards, so only one run can be in progress at a time. runConfigCases ties this together: it
 * builds the tree a case describes, runs its words, and compares the filtered calls and the
 * printed text.
 */
#include "tests/frontend/commands/ConfigCommandWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/Buffer.h"
#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/entry/ProgramEntry.h"
#include "tests/frontend/ListingWorlds.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace FrontendTest {

namespace {

// The script of the run in progress, for the controller's own operations.
std::shared_ptr<CallScript>& runningScript()
{
    // Returned by reference so that a run can set and clear it. The controllers are built without
    // a script of their own and reach the current one through this pointer.
    static std::shared_ptr<CallScript> script;
    return script;
}

// Records one call and picks its result. Outside a run there is no script, and the operation
// simply succeeds without leaving a trace.
Ret writeDown(const std::string& name, const std::string& arguments)
{
    std::shared_ptr<CallScript>& script = runningScript();
    if (script == nullptr)
        return Ret(0);
    script->calls.push_back(name + " " + arguments);
    // A result for this very call comes before one for every call of
    // that name.
    const auto exact = script->results.find(name + " " + arguments);
    // A result stored under "syncRescan 0:-:-:-" applies to that controller only, while one stored
    // under "syncRescan" covers all the others, so a single call out of several can be made to
    // fail.
    return exact != script->results.end() ? exact->second : script->resultOf(name);
}

std::string text(long long value)
{
    return std::to_string(value);
}

// A controller whose boot-device, SSD-pool and boot-controller operations
// are written down.
class ConfigAdapter : public TestAdapter {
public:
    using TestAdapter::TestAdapter;
    void makeBootController() { bootController = true; }
    // Writes the eight bytes as sixteen hexadecimal digits. The length is fixed because the value
    // is binary and may contain zero bytes, so the caller must pass at least eight.
    Ret invokeSetBootDevice(char* device) override
    {
        std::string bytes;
        char hex[3];
        for (int i = 0; i < 8; ++i) {
            // The cast keeps a byte from 0x80 up from being widened as a negative number: 0x80
            // would become FFFFFF80 and be cut to "FF" by the three-character buffer.
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(device[i]));
            bytes += hex;
        }
        return writeDown("invokeSetBootDevice", bytes);
    }
    // Only lists the drives; the collection goes back to the caller unchanged.
    Ret removeDriveFromTembraPool(AddrCollection& drives) override
    {
        return writeDown("removeDriveFromTembraPool", addressesText(drives));
    }
};

} // namespace

// The library records through the same function as the controller, which keeps calls from both in
// the order they were made.
Ret ConfigRecordingLibrary::write(const std::string& name, const std::string& arguments)
{
    return writeDown(name, arguments);
}

Ret ConfigRecordingLibrary::deleteLogicalDrive(const Addr& addrIN)
{
    return write("deleteLogicalDrive", addressText(addrIN));
}

// The array ID follows a slash because addressText does not contain it. It is printed as a plain
// number, without the "-" used for the other IDs when unset.
Ret ConfigRecordingLibrary::setSpareType(const Addr& addrIN, EnumSpareType type)
{
    return write("setSpareType", addressText(addrIN) + "/" + text(addrIN.getArrayID()) + " " + text(type));
}

Ret ConfigRecordingLibrary::consolidateSpace(const Addr& addrIN)
{
    return write("consolidateSpace", addressText(addrIN) + "/" + text(addrIN.getArrayID()));
}

Ret ConfigRecordingLibrary::splitMirrorBackup(const Addr& addrIN, EnumSplitMirrorAction action)
{
    return write("splitMirrorBackup", addressText(addrIN) + "/" + text(addrIN.getArrayID()) + " " + text(action));
}

// The call shows only SET or CLEAR, and the password goes into the script beside it. A null
// password is kept as "(none)", since a std::string cannot be assigned from null.
Ret ConfigRecordingLibrary::configureATAPassword(const Addr& addrIN, const char* password, bool set)
{
    if (runningScript() != nullptr)
        runningScript()->password = password == nullptr ? "(none)" : password;
    return write("configureATAPassword", addressText(addrIN) + (set ? " SET" : " CLEAR"));
}

Ret ConfigRecordingLibrary::identifyDevice(const Addr& addrIN, EnumIdentifyOption option, unsigned int value)
{
    return write("identifyDevice", addressText(addrIN) + " " + text(option) + " " + text(value));
}

Ret ConfigRecordingLibrary::syncRescan(const Addr& addrIN)
{
    return write("syncRescan", addressText(addrIN));
}

Ret ConfigRecordingLibrary::setConfigurationToDefault(const Addr& addrIN)
{
    return write("setConfigurationToDefault", addressText(addrIN));
}

Ret ConfigRecordingLibrary::setPMControllerSpinupLimits(const Addr& addrIN, unsigned long internal,
                                                        unsigned long external)
{
    return write("setPMControllerSpinupLimits",
                 addressText(addrIN) + " " + text(static_cast<long long>(internal)) + " " +
                     text(static_cast<long long>(external)));
}

// The values appear in parameter order: start, end, days, flags. The flags are a character type
// but are widened to a number, so 5 is written as "5" and not as a control character.
Ret ConfigRecordingLibrary::setPMControllerStayAwakePeriod(const Addr& addrIN, unsigned long start, unsigned long end,
                                                           unsigned long days, unsigned char flags)
{
    return write("setPMControllerStayAwakePeriod", addressText(addrIN) + " " + text(static_cast<long long>(start)) +
                                                       " " + text(static_cast<long long>(end)) + " " +
                                                       text(static_cast<long long>(days)) + " " + text(flags));
}

Ret ConfigRecordingLibrary::setBootController(const Addr& addrIN)
{
    return write("setBootController", addressText(addrIN));
}

Ret ConfigRecordingLibrary::setLogicalDriveBootable(const Addr& addrIN, bool bootable, EnumBootVolumeType type)
{
    return write("setLogicalDriveBootable", addressText(addrIN) + (bootable ? " 1 " : " 0 ") + text(type));
}

Ret ConfigRecordingLibrary::setHardDriveBootable(const Addr& addrIN, EnumBootVolumeType type)
{
    return write("setHardDriveBootable", addressText(addrIN) + " " + text(type));
}

Ret ConfigRecordingLibrary::containerSwapDrives(const Addr& addrIN)
{
    return write("containerSwapDrives", addressText(addrIN));
}

// Fills the caller's buffer, whose length must be set beforehand, with a counting pattern that
// starts again at 0 after 255. A failing result leaves the buffer untouched.
Ret ConfigRecordingLibrary::getControllerConfiguration(const Addr& addrIN, Buffer& configuration)
{
    Ret result = write("getControllerConfiguration", addressText(addrIN));
    if (result.ReturnCode == 0)
        for (uint64_t i = 0; i < configuration.length; ++i)
            configuration.data[i] = static_cast<unsigned char>(i);
    return result;
}

// Describes the data by its length and its first and last byte. The pattern from
// getControllerConfiguration, written back with 300 bytes, gives "300 0..43", as 299 - 256 is 43;
// a shortened or shifted copy would show.
Ret ConfigRecordingLibrary::setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource source,
                                                       const Buffer& configuration)
{
    std::string bytes = text(static_cast<long long>(configuration.length));
    // An empty buffer has no first byte, and length - 1 would wrap round, so only the length 0 is
    // written.
    if (configuration.length > 0)
        bytes += " " + text(configuration.data[0]) + ".." + text(configuration.data[configuration.length - 1]);
    return write("setControllerConfiguration", addressText(addrIN) + " " + text(source) + " " + bytes);
}

// Runs the program much as RecordingWorld does, but also makes the script known to the controllers
// for the length of the run and hands the library the world's specs.
RunResult ConfigWorld::run(std::vector<std::string> words, const TreeBuilder& builder)
{
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    for (const std::string& word : words) {
        storage.emplace_back(word.begin(), word.end());
        storage.back().push_back('\0');
    }
    for (auto& word : storage)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Must come before the program starts: without it, writeDown would drop every call and report
    // success.
    runningScript() = script;
    std::shared_ptr<CallScript> recorder = script;
    std::shared_ptr<std::vector<LogicalDriveSpec>> handed = specs;
    RunResult result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(), [builder, recorder, handed]() {
        return std::unique_ptr<NexlorPlugin>(new ConfigRecordingLibrary(builder, recorder, handed));
    });
    std::fflush(stdout);
    std::fflush(stderr);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    // Operations that come after this point no longer reach the script of the finished run.
    runningScript() = nullptr;
    arguments.clear();
    for (auto& word : storage)
        arguments.emplace_back(word.data());
    return result;
}

// Leaves out the calls that look at tasks or stop them, so the expected lists need to name only
// the changes. The rest stay in call order.
std::vector<std::string> ConfigWorld::changes() const
{
    std::vector<std::string> found;
    for (const std::string& call : script->calls)
        if (call.compare(0, 8, "getTasks") != 0 && call.compare(0, 9, "abortTask") != 0)
            found.push_back(call);
    return found;
}

// Returns a builder that keeps its own copy of the settings. The tree has a fixed core of nine
// drives, the mirror "Data1" and the drive "Scratch"; the settings vary states and add the
// optional parts.
TreeBuilder configTree(ConfigTree t)
{
    return [t](System& system) {
        auto* controller = new ConfigAdapter(0, t.second);
        system.addChild(controller);
        for (int f : {0, 1, 3})
            controller->setFeature(static_cast<FeatureEnum>(f), 1);
        controller->setFeature(featHBAMode, t.hbaFeature ? 1 : 0);
        controller->setFeature(featFWRawBlink, t.rawBlink ? 1 : 0);
        controller->setFeature(featTB3Supported, 1);
        controller->setFeature(featMarkArrayBootable, 1);
        controller->setFeature(featDDRCachePreservation, 1);
        controller->setDdrCacheState(t.preservedCache ? 1 : 0);
        controller->setAdapterStatus(static_cast<EnumControllerStatus>(t.controllerStatus));
        controller->setAsyncRescanActive(t.rescanning);
        // A name given by the case wins. Otherwise boot type 1 names "Data1", which must match the
        // name given to the mirror below, and any other type gives "None".
        controller->setPrimaryBootVolume(t.primaryVolume != nullptr ? t.primaryVolume
                                                                    : t.bootType == 1 ? "Data1" : "None");
        controller->setSecondaryBootVolume("None");
        if (t.bootController)
            controller->makeBootController();
        if (t.hbaMode)
            controller->setMode(2);
        // Applied after hbaMode, so an explicit mode replaces the 2 set there. Zero counts as a
        // mode to set; only a negative value leaves the mode alone.
        if (t.functionalMode >= 0)
            controller->setMode(t.functionalMode);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        // Indexed by drive ID, so the table and the loop bound of 9 must grow together. Only drive
        // 6 varies, taking state 2 when the case asks for a failed drive.
        const int states[] = {1, 1, 0, 10, 11, 4, t.failedDrive ? 2 : 0, 0, 0};
        std::vector<HardDrive*> drives;
        for (unsigned long id = 0; id < 9; ++id) {
            HardDrive* drive = addDrive(controller, sas, id, 8388608, states[id]);
            drive->hdConnFunctionalMode = static_cast<EnumConnFunctionalMode>(t.connectorMode);
            drives.push_back(drive);
        }
        // Drive 2 and the mirror get the same boot type, so a case can address either a physical
        // or a logical boot volume.
        drives[2]->bootType = static_cast<EnumBootVolumeType>(t.bootType);
        // The remaining special roles are tied to positions: drive 7 is the SATA drive with ATA
        // security, and drive 8 is the non-spinning one that the optional cache uses.
        drives[7]->setInterfaceType(CHANNEL_TYPE_SATA);
        drives[7]->ataSecuritySupport = true;
        drives[8]->nonSpinning = true;
        drives[8]->TembraCapable = true;
        drives[8]->TembraAssigned = true;
        // Stays null unless the second family is asked for; the logical drives are then created
        // without an array.
        TestArray* array = nullptr;
        if (t.second) {
            // The array's size is twice the 8388608 given to each drive, matching the two drives
            // that hold its data.
            array = new TestArray(controller, 0, 16777216);
            array->arrayType = t.arrayType;
            array->spareRebuildMode = t.spareMode;
            controller->addChild(array);
            if (t.arraySpare)
                array->spareHardDrives.push_back(drives[5]);
        }
        auto* mirror = new TestLogicalDrive(controller, array, 0, 2, 1, 2097152, 2097152);
        mirror->setName("Data1");
        mirror->bootType = static_cast<EnumBootVolumeType>(t.bootType);
        controller->addChild(mirror);
        addSegment(drives[0], mirror, 0, 2097152, 0, 0, 2);
        addSegment(drives[1], mirror, 0, 2097152, 0, 1, 2);
        auto* scratch = new TestLogicalDrive(controller, array, 1, t.logicalDrive1State, 0, 1048576, 0);
        scratch->setName("Scratch");
        controller->addChild(scratch);
        // Starts at 2097152, where the mirror's part of drive 0 ends, so the two logical drives do
        // not overlap there.
        addSegment(drives[0], scratch, 2097152, 1048576, 0, 0, 1);
        // The array lists a chunk of the mirror for each of drives 0 and 1, and these have to
        // agree with the segments added above. Without an array there is nothing to attach them
        // to.
        if (array != nullptr)
            for (unsigned long i = 0; i < 2; ++i)
                array->addChild(new Chunk(drives[i], array, mirror, 0, 2097152, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                                          CHUNK_STATE_PRESENT, i, 2));
        if (t.tembra) {
            // The cache is created outside the array even when there is one.
            auto* cache = new TestLogicalDrive(controller, nullptr, 3, 2, 0, 1048576, 0);
            cache->isTembra = true;
            cache->setName("Cache");
            controller->addChild(cache);
            addSegment(drives[8], cache, 0, 1048576, 0, 0, 1);
        }
        if (t.preservedCache)
            controller->addChild(new PreservedLogicalDrive(1, 40, 12, 0));
        // The second controller is left bare, without drives or features, so it only makes the
        // system hold more than one.
        if (t.twoControllers)
            system.addChild(new ConfigAdapter(1, t.second));
    };
}

// Each case gets its own world and tree, so neither calls nor results carry over to the next.
void runConfigCases(const std::vector<ConfigCase>& cases)
{
    for (const ConfigCase& c : cases) {
        ConfigWorld world;
        world.script->results = c.results;
        RunResult run = world.run(c.words, configTree(c.tree));
        std::string words;
        for (const std::string& w : c.words)
            words += w + " ";
        SCOPED_TRACE(words);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        const std::vector<std::string> changes = world.changes();
        std::string made;
        for (const std::string& call : changes)
            made += call + "\n";
        // The number of calls is checked separately because the loop below stops at the shorter
        // list and would not notice extra or missing calls.
        EXPECT_EQ(changes.size(), c.calls.size()) << made;
        for (size_t i = 0; i < changes.size() && i < c.calls.size(); ++i)
            EXPECT_EQ(changes[i].compare(0, c.calls[i].size(), c.calls[i]), 0) << made;
        // An empty text means the case makes no claim about the output. Otherwise the message may
        // come from either stream, as both are searched together.
        if (*c.printed != '\0') {
            EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
        }
    }
}

} // namespace FrontendTest
