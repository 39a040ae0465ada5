// SETCACHE through the entry over controllers built in code: the grammar of
// its four forms, the "already" answers that make no call, the refusals and
// the calls each form makes.
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "tests/frontend/commands/caching/CacheCommandWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Feature numbers kept as plain ints. They go into the list given to addCacheController as they
// are, and are cast to FeatureEnum where a test calls setFeature. GlobalPolicy and TembraSupport
// are not in cacheTree's list, so a test that needs one turns it on in its own change function.
constexpr int HddCache = 16, ReadCacheChangeable = 26, TembraSupport = 270, GlobalPolicy = 299;

// A first-family controller (or a second-family one) with four drives and
// logical drive 0 over two of them: read cache on, write cache write
// through; the controller's SAS drives write through, SATA write back.
TreeBuilder cacheTree(bool second = false, const std::function<void(CacheAdapter&)>& change = {})
{
    // The builder runs after cacheTree has returned, so it captures by copy. A reference to change
    // could be left pointing at the temporary that a default or converted argument creates.
    return [=](System& system) {
        CacheAdapter* controller = addCacheController(system, second, 4, {HddCache, ReadCacheChangeable});
        RecordingLogicalDrive* drive = addLogicalDrive(controller, 0, 1, 2, 1048576, "Data");
        // These starting modes decide which requests count as a change. With read cache on and
        // write cache write through, "ron" and "wt" are answered as already in force, while "roff"
        // and "wb" reach the controller. Altering them moves cases between the grammar test and
        // the "already" test.
        drive->readCacheSetting = LD_CACHE_ON;
        drive->writeCacheSetting = LD_CACHE_OFF;
        // For these two modes 1 is write through and 0 is write back. The same numbers come back
        // as arguments of setControllerPhysicalDriveCache, where the SATA mode stands first and
        // the SAS mode second.
        controller->setSasHDCacheMode(static_cast<EnumHardDriveCacheMode>(1));
        controller->setSataHDCacheMode(static_cast<EnumHardDriveCacheMode>(0));
        // The change runs last, so it can override every default set above and can count on the
        // drives and logical drive 0 being there. An empty std::function tests false and is
        // skipped.
        if (change)
            change(*controller);
    };
}

LogicalDrive* firstLogicalDrive(Adapter& controller)
{
    return controller.getLogicalDrive(0);
}

class SetCacheCommand : public testing::Test {
protected:
    // Runs SETCACHE on controller "1" with the given words. The command line counts controllers
    // from 1 but the recorded calls count from 0, so a call made here begins with address 0, as in
    // "setCacheRatio 0:-:-:- 60 40".
    RunResult run(std::vector<std::string> args, const TreeBuilder& builder)
    {
        std::vector<std::string> words = {"veldran", "SETCACHE", "1"};
        words.insert(words.end(), args.begin(), args.end());
        // The word goes after the test's own arguments, so that commands which would ask for
        // confirmation run through without a terminal. A surplus word such as "more" therefore
        // stands before it and is still judged by the grammar of the form.
        words.push_back("noprompt");
        return world.run(words, builder);
    }
    // One world serves all runs of a test. Recorded calls and scripted results stay in it from run
    // to run, which is why a test that runs the command again clears the calls first.
    CacheWorld world;
};

} // namespace

TEST_F(SetCacheCommand, GrammarOfTheForms)
{
    struct Case {
        bool second;
        std::vector<std::string> args;
        int exitCode;
        const char* text; // in the output, or "" for none
        const char* call; // the one call made, or "" for none
    };
    // Exit code 3 marks arguments that do not parse and 2 a request that was understood but
    // refused. The same word can fall on either side: "fast" is 3 on the first family, while
    // "wbb", valid there, is 2 on the second. In a recorded call the address reads controller,
    // logical drive, channel, device: "0:0:-:-" is logical drive 0 and "0:-:0:2" is the drive at
    // channel 0, ID 2.
    const Case cases[] = {
        {false, {"LOGICALDRIVE", "0", "roff"}, 0, "", "setLogicalDriveCache 0:0:-:- 1 4"},
        {false, {"LOGICALDRIVE", "0", "clearcache"}, 0, "", "setLogicalDriveCache 0:0:-:- 5 4"},
        {false, {"LOGICALDRIVE", "0", "wb"}, 0, "", "setLogicalDriveCache 0:0:-:- 4 2"},
        {false, {"LOGICALDRIVE", "0", "wbb"}, 0, "", "setLogicalDriveCache 0:0:-:- 4 3"},
        {false, {"LOGICALDRIVE", "0", "fast"}, 3, "Invalid cache option specified\n", ""},
        {false, {"LOGICALDRIVE", "x", "ron"}, 3, "Invalid arguments.", ""},
        {false, {"LOGICALDRIVE", "0", "ron", "more"}, 3, "Invalid arguments.", ""},
        {false, {"LOGICALDRIVE", "5", "roff"}, 2, "Logical device 5 does not exist.\n", ""},
        {false, {"LOGICALDRIVE", "0", "con"}, 2, "Command not supported for this controller\n", ""},
        {true, {"LOGICALDRIVE", "0", "con"}, 0, "", "setLogicalDriveCache 0:0:-:- 2 2"},
        {true, {"LOGICALDRIVE", "0", "wbb"}, 2, "Invalid cache option specified\n", ""},
        {true, {"LOGICALDRIVE", "0", "roff"}, 2, "Controller does not support read cache changes.\n", ""},
        {false, {"DEVICE", "0", "2", "wb"}, 0, "WARNING: Data loss can happen", "setPhysicalDriveCache 0:-:0:2 0"},
        {false, {"DEVICE", "0,2", "wb"}, 3, "Invalid arguments.", ""},
        {false, {"DEVICE", "0"}, 3, "Invalid arguments.", ""},
        {false, {"DEVICE", "0", "2", "fast"}, 3, "Invalid cache option specified\n", ""},
        {false, {"DEVICE", "0", "x", "wt"}, 3, "Invalid arguments.", ""},
        {false, {"DEVICE", "SAS"}, 3, "Invalid arguments.", ""},
        {false, {"DEVICE", "SAS", "fast"}, 3, "Invalid cache option specified\n", ""},
        {false, {"DEVICE", "SAS", "wb", "SATA", "wt"}, 0, "", "setControllerPhysicalDriveCache 0:-:-:- 1 0"},
        {false, {"DEVICE", "SAS", "wb"}, 0, "", "setControllerPhysicalDriveCache 0:-:-:- 0 0"},
        {false, {"DEVICE", "0", "9", "wt"}, 2, "The device specified does not exist.\n", ""},
        {true, {"DEVICE", "0", "2", "wb"}, 2, "The requested feature is not supported on this controller.\n", ""},
        {false, {"DEVICEALL", "toggle"}, 3, "Invalid cache option specified\n", ""},
        {false, {"DEVICEALL", "enable"}, 2, "The requested feature is not supported on this controller.\n", ""},
        {true, {"CACHERATIO", "60", "40"}, 0, "", "setCacheRatio 0:-:-:- 60 40"},
        {true, {"CACHERATIO", "62", "38"}, 3, "Write cache percentage or Read cache percentage must be multiples of 5",
         ""},
        {true, {"CACHERATIO", "50", "40"}, 3, "Invalid arguments.", ""},
        {true, {"CACHERATIO", "60"}, 3, "Invalid arguments.", ""},
        {false, {"CACHERATIO", "60", "40"}, 2, "Command not supported for this controller\n", ""},
        {true, {"WAITFORCACHEROOM", "enable"}, 0, "", "setWaitForCacheRoom 0:-:-:- 1"},
        {true, {"NOBATTERYWRITECACHE", "disable"}, 0, "", "setNoBatteryWriteCache 0:-:-:- 0"},
        {true, {"NOBATTERYWRITECACHE", "maybe"}, 3, "Invalid arguments.", ""},
        {false, {"READAHEAD", "on"}, 3, "Invalid arguments.", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        // The trace label repeats the words of the case, so a failure inside the loop tells which
        // form and which family it belongs to.
        for (const std::string& word : c.args)
            line += word + " ";
        SCOPED_TRACE(line + (c.second ? "(second family)" : ""));
        // Without this the calls of the earlier cases would still be in the list, and both the "no
        // call" and the "one call" comparison below would fail.
        world.script->calls.clear();
        const RunResult result = run(c.args, cacheTree(c.second));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        EXPECT_TRUE(contains(result.out, c.text)) << result.out;
        // The text streamed after an EXPECT is evaluated only when the check fails, so front() is
        // not reached on an empty list. The other branch compares whole vectors, so an additional
        // call fails the case just as a wrong one does.
        if (*c.call == '\0')
            EXPECT_TRUE(world.script->calls.empty()) << world.script->calls.front();
        else
            EXPECT_EQ(world.script->calls, std::vector<std::string>{c.call});
    }
}

// A mode already in force is answered with its text and no call, at each
// level the command sets.
TEST_F(SetCacheCommand, AlreadyInForceMakesNoCall)
{
    // Policy 1 is what "DEVICEALL enable" asks for, so with it in force that request has nothing
    // to change.
    auto withPolicy = [](CacheAdapter& c) {
        c.setFeature(static_cast<FeatureEnum>(GlobalPolicy), 1);
        c.setGlobalPolicy(1);
    };
    // Policy 2 is the drive-specific one, the value "DEVICEALL Drivespecific" sends. It lets a
    // request for a single drive through to the comparison with that drive's own mode; under
    // policy 0 the request is refused earlier, as DeviceRefusals shows.
    auto drivePolicy = [](CacheAdapter& c) {
        c.setFeature(static_cast<FeatureEnum>(GlobalPolicy), 1);
        c.setGlobalPolicy(2);
    };
    // The logical drive starts with caching off, so "con" needs this change to be already in
    // force, while "coff" is answered that way on the unchanged tree.
    auto cachingOn = [](CacheAdapter& c) { firstLogicalDrive(c)->caching = true; };
    struct Case {
        bool second;
        std::function<void(CacheAdapter&)> change;
        std::vector<std::string> args;
        const char* text;
    };
    // An empty change leaves the tree at its defaults. In the SAS case the one mode given is
    // dropped because it is already set, which leaves nothing to send; hence the closing line
    // about no new settings after the line that the parameter is ignored.
    const Case cases[] = {
        {false, {}, {"LOGICALDRIVE", "0", "wt"}, "Write Cache mode is already set to write.\n"},
        {false, {}, {"LOGICALDRIVE", "0", "ron"}, "Write Cache mode is already set to read.\n"},
        {true, cachingOn, {"LOGICALDRIVE", "0", "con"}, "Cache mode is already set to Enabled.\n"},
        {true, {}, {"LOGICALDRIVE", "0", "coff"}, "Cache mode is already set to Disabled.\n"},
        {false, drivePolicy, {"DEVICE", "0", "1", "wt"}, "Write Cache mode is already set to wt.\n"},
        {false, {}, {"DEVICE", "SAS", "wt"},
         "Write Cache mode is already set to SAS.\nThe selected parameter will be ignored.\n"
         "No new supported cache settings have been specified.\n"},
        {false, withPolicy, {"DEVICEALL", "enable"}, "\nController Global Physical Devices Cache policy is already "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        world.script->calls.clear();
        const RunResult result = run(c.args, cacheTree(c.second, c.change));
        // Asking for what is already set counts as a refusal with outcome 2, not as a success.
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_TRUE(contains(result.out, c.text)) << result.out;
        EXPECT_TRUE(world.script->calls.empty());
    }
}

TEST_F(SetCacheCommand, DeviceRefusals)
{
    auto noHddCache = [](CacheAdapter& c) { c.setFeature(static_cast<FeatureEnum>(HddCache), 0); };
    // Both reasons for a refusal are put in place at once: the drive is raw and the controller
    // lacks drive caching. Only then does the text of the first case prove which test runs first;
    // with a raw drive alone the order would go unchecked.
    auto rawDrive = [noHddCache](CacheAdapter& c) {
        noHddCache(c);
        c.getHardDrive(2)->setStateProperty(PD_STATE_RAW_PASS_THROUGH);
    };
    // The feature is on but policy 0 is not the drive-specific one, so a single drive may not be
    // set and the answer names the policy to choose.
    auto policyNotDriveSpecific = [](CacheAdapter& c) {
        c.setFeature(static_cast<FeatureEnum>(GlobalPolicy), 1);
        c.setGlobalPolicy(0);
    };
    // Drive 2 is altered here and in the pool change below because the cases address "0 2";
    // changing another drive would leave the request to succeed.
    auto noWriteCache = [](CacheAdapter& c) { setDriveCache(c.getHardDrive(2), 1, false); };
    auto pooled = [](CacheAdapter& c) {
        c.setFeature(static_cast<FeatureEnum>(TembraSupport), 1);
        c.getHardDrive(2)->TembraAssigned = true;
    };
    // Mode 3 means the controller has no SAS setting. It differs from both write back (0) and
    // write through (1), so the request cannot be taken for one already in force.
    auto noSasSetting = [](CacheAdapter& c) { c.setSasHDCacheMode(static_cast<EnumHardDriveCacheMode>(3)); };
    // The tree's hard drives take IDs 0 to 3, so 7 is free on channel 0. The lookup finds this
    // device and then refuses its type, a different answer from ID 9 in the grammar test, where
    // nothing is found.
    auto enclosureDevice = [](CacheAdapter& c) {
        // Device 7 is no hard drive.
        Channel* channel = c.getChannel(0);
        channel->addChild(new PhysicalDevice(&c, channel, 7, DEVICE_TYPE_SAFTE_ENCLOSURE, "ENCL", "BOX",
                                             "S1", "1", PD_STATE_READY, ""));
    };
    const std::vector<CacheCase> cases = {
        // The raw-device refusal comes before the controller's own tests.
        {rawDrive, {"DEVICE", "0", "2", "wb"}, 2, "Write-back caching is not supported on RAW devices."},
        {noHddCache, {"DEVICE", "0", "2", "wb"}, 2, "Controller #1 does not have Hard Drive Cache support.\n"},
        {policyNotDriveSpecific, {"DEVICE", "0", "2", "wb"}, 2,
         "Please modify the controller Global Physical Devices Cache policy to Drivespecific"},
        {noWriteCache, {"DEVICE", "0", "2", "wb"}, 2, "Write cache not supported on this device.\n"},
        {pooled, {"DEVICE", "0", "2", "wb"}, 2, "Disk specified cannot be used as it is assigned to Tembra pool\n"},
        {enclosureDevice, {"DEVICE", "0", "7", "wt"}, 2, "The device specified is not a hard drive.\n"},
        {noSasSetting, {"DEVICE", "SAS", "wb"}, 2,
         "Controller #1 does not support setting global SAS device cache.\nThe selected parameter will be ignored.\n"
         "No new supported cache settings have been specified.\n"},
    };
    // The wrapper fixes the first family, since a case carries only its change function while
    // cacheTree takes the family as its first argument.
    expectCases(world, "SETCACHE", cases, [](const std::function<void(CacheAdapter&)>& change) {
        return cacheTree(false, change);
    });
}

// SATA given alone keeps the controller's SAS mode; SAS not supported is
// dropped and passed as not supported while SATA is still changed.
TEST_F(SetCacheCommand, ControllerWideModesKeepWhatWasNotAsked)
{
    // The call carries both modes even when one is given. SATA becomes 1 as asked and SAS is sent
    // again as the 1 it already had, giving "1 1"; sending a default instead would change the SAS
    // drives unasked.
    RunResult result = run({"DEVICE", "SATA", "wt"}, cacheTree());
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"setControllerPhysicalDriveCache 0:-:-:- 1 1"});

    // The second run adds to the same list, so the first run's call has to go before the whole
    // list is compared again.
    world.script->calls.clear();
    auto noSas = [](CacheAdapter& c) { c.setSasHDCacheMode(static_cast<EnumHardDriveCacheMode>(3)); };
    // SAS write back is dropped, but the call still needs a SAS value and gets the controller's
    // own 3, while SATA goes from 0 to 1. One usable setting is enough for outcome 0.
    result = run({"DEVICE", "SAS", "wb", "SATA", "wt"}, cacheTree(false, noSas));
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(contains(result.out, "does not support setting global SAS device cache.\n")) << result.out;
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"setControllerPhysicalDriveCache 0:-:-:- 1 3"});
}

// Turning the read cache off while the logical drive prefers SSD read
// caching first turns that off; a failure there stops before the read
// cache is touched.
TEST_F(SetCacheCommand, ReadCacheOffFirstTurnsSsdReadCachingOff)
{
    // Preferred setting 2 is SSD read caching on and 1 is off, as the first call below shows. The
    // setting is changed only in the tree, so both runs start from it afresh.
    auto preferred = [](CacheAdapter& c) {
        c.setFeature(static_cast<FeatureEnum>(TembraSupport), 1);
        firstLogicalDrive(c)->TembraPreferredSetting = static_cast<EnumTembraPreferredSetting>(2);
    };
    RunResult result = run({"LOGICALDRIVE", "0", "roff"}, cacheTree(false, preferred));
    EXPECT_EQ(result.exitCode, 0) << result.out;
    // The order of the vector matters as much as its content: the SSD setting has to go out before
    // the read cache mode.
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"setTembraPreferredCache 0:0:-:- 1",
                                                              "setLogicalDriveCache 0:0:-:- 1 4"}));

    world.script->calls.clear();
    // A key with the call's name alone makes this call fail whatever its arguments. The list below
    // then holds just the failed call, which shows that the command stopped there.
    world.script->results["setTembraPreferredCache"] = Ret(-1);
    result = run({"LOGICALDRIVE", "0", "roff"}, cacheTree(false, preferred));
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"setTembraPreferredCache 0:0:-:- 1"});
}

TEST_F(SetCacheCommand, GlobalPolicyWarnsThenSets)
{
    // The starting policy has to differ from 2, the value "Drivespecific" sends, or the command
    // would answer that it is already set and make no call.
    auto policy = [](CacheAdapter& c) {
        c.setFeature(static_cast<FeatureEnum>(GlobalPolicy), 1);
        c.setGlobalPolicy(0);
    };
    // The warning is expected even though run adds "noprompt": that word drops the question, not
    // the notice of what will be changed.
    const RunResult result = run({"DEVICEALL", "Drivespecific"}, cacheTree(false, policy));
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(contains(result.out, "WARNING: The Cache mode will be set to Drive-specific.\n")) << result.out;
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"setGlobalPhysicalDevicesWriteCachePolicy 0:-:-:- 2"});
}

TEST_F(SetCacheCommand, FailedLogicalDriveIsRefusedOnStandardError)
{
    // The same "wb" request succeeds on the unchanged tree in the grammar test, so the failed
    // state alone brings about this refusal. The text is looked for in err, unlike the refusals in
    // the tables above.
    auto failed = [](CacheAdapter& c) { firstLogicalDrive(c)->state = LD_STATE_FAILED; };
    const RunResult result = run({"LOGICALDRIVE", "0", "wb"}, cacheTree(false, failed));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(contains(result.err, "logical device 0 is in failed state.")) << result.err;
    EXPECT_TRUE(world.script->calls.empty());
}

// The help by the families present and their modes: the forms a family
// has, and only those.
TEST_F(SetCacheCommand, HelpByFamilyAndMode)
{
    struct Case {
        std::vector<bool> second; // the family of each controller
        bool hba;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    };
    // Family and HBA mode each take forms away. A first-family controller loses the LOGICALDRIVE
    // form in HBA mode, a second-family one loses LOGICALDRIVE and WAITFORCACHEROOM, and the line
    // that some controllers lack physical modes is expected only when both families are present.
    const Case cases[] = {
        {{false, true}, false,
         {" Usage: SETCACHE <Controller#> LOGICALDRIVE", " Usage: SETCACHE <Controller#> WAITFORCACHEROOM",
          "    Some controllers do not support setting physical modes.\n"},
         {}},
        {{false}, false,
         {" Example: SETCACHE 1 LOGICALDRIVE 0 ron \n", " Changes a device's cache mode.\n",
          "    wbb  - write back with battery/QZK\n"},
         {"CACHERATIO", "Some controllers"}},
        {{false}, true, {" Usage: SETCACHE <Controller#> DEVICE <Channel# ID#>"}, {"LOGICALDRIVE", "CACHERATIO"}},
        {{true}, false,
         {" Example: SETCACHE 1 LOGICALDRIVE 0 con \n", " Example: SETCACHE 1 DEVICEALL enable \n",
          " Usage: SETCACHE <Controller#> NOBATTERYWRITECACHE"},
         {"DEVICE <Channel#", "    ron "}},
        {{true}, true, {" Usage: SETCACHE <Controller#> CACHERATIO", "    enable  - write caching without"},
         {"LOGICALDRIVE", "WAITFORCACHEROOM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.second.size()) + (c.second.front() ? " second" : " first") +
                     (c.hba ? " hba" : ""));
        // SETCACHE without further words prints the help. The controllers are still built first,
        // because the text depends on which families and modes are found.
        const RunResult help = world.run({"veldran", "SETCACHE"}, [&c](System& system) {
            for (size_t i = 0; i < c.second.size(); ++i) {
                // The index is passed as the last argument so that two controllers in one system
                // are told apart.
                CacheAdapter* controller = addCacheController(system, c.second[i], 1, {}, i);
                // The HBA case sets the feature as well as the mode, so the controller both
                // supports that mode and is in it.
                if (c.hba) {
                    controller->setFeature(featHBAMode, 1);
                    controller->setMode(2);
                }
            }
        });
        for (const char* text : c.shown)
            EXPECT_TRUE(contains(help.out, text)) << text << "\n" << help.out;
        // The absent texts are what catches a form shown to a family that lacks it; the shown list
        // alone would pass if the help printed every form.
        for (const char* text : c.absent)
            EXPECT_FALSE(contains(help.out, text)) << text << "\n" << help.out;
    }
}
