// SETCONTROLLERPARAM, SETCONTROLLERMODE, SETCONNECTORMODE, SETBIOSPARAMS
// and CONSISTENCYCHECK over controllers built in code with a recording
// library: each grammar as a table of lines, the refusals by family,
// feature and mode, every "already" case making no call, the mode
// change's refusal codes and their texts, and the calls made.
#include "tests/frontend/commands/CommandRecorder.h"
#include "tests/frontend/ListingWorlds.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// A controller whose settings the tests choose; its BIOS operation is
// written down like the library's calls.
class SettingsAdapter : public TestAdapter {
public:
    // The adapter is always number 0, which the command lines address as controller 1 and the
    // recorded calls show as "0:-:-:-". The flag second chooses the controller family that many
    // refusals in the tables turn on.
    SettingsAdapter(bool second, std::shared_ptr<CallScript> script)
        : TestAdapter(0, second), script_(std::move(script))
    {
    }
    // The three arguments are written as plain numbers in the order command, enable, value, so
    // BACKPLANEMODE 3 is recorded as "invokeSetBiosParamsCommand 3 0 3". Unlike the library's
    // calls the text carries no controller address, because the operation is made on the adapter
    // itself.
    Ret invokeSetBiosParamsCommand(EnumSetBiosParamsCommand command, bool enable, int value) override
    {
        script_->calls.push_back("invokeSetBiosParamsCommand " + std::to_string(command) + " " +
                                 std::to_string(enable) + " " + std::to_string(value));
        // The answer is looked up by the bare name, without arguments. That is the key runCases
        // stores a row's result under, so the two spellings must stay the same.
        return script_->resultOf("invokeSetBiosParamsCommand");
    }

    // This and the setters below write the inherited fields directly, so preparing a controller
    // leaves nothing in the script; a recorded call here would break the rows that expect none.
    void raid1(bool on) { raid1WriteBuffering = on; }
    void failover(bool on) { autoFailoverEnabled = on; }
    void elevator(bool on) { elevatorSort = on; }
    // The value is the setting's number as typed on the command line, not the figure the command
    // prints: the tree sets 2, and LATENCY 2 is answered with "already 100".
    void latencyValue(int value) { latency = static_cast<EnumLatencySetting>(value); }
    void checkMode(int mode, int delay)
    {
        consistencyCheckMode = static_cast<EnumConsistencyCheckMode>(mode);
        consistencyCheckDelay = delay;
    }
    void scrub(bool on, uint64_t days)
    {
        dataScrubbingActive = on;
        dataScrubRate = days;
    }
    void repair(bool on) { inconsistencyRepairPolicy = on; }

private:
    // Shared with the test's RecordingWorld, so that calls written down here are the ones the test
    // reads after the run.
    std::shared_ptr<CallScript> script_;
};

// What a row may vary about its controller. An empty {} in a table means these defaults: a
// second-family controller in mode 0 with no logical drives and nothing online on connector 1. A
// changed default therefore changes the meaning of many rows.
struct Settings {
    bool second = true;
    int mode = 0;
    int hbaFeature = 1;
    int simpleVolume = 0;
    int logicalDrives = 0;
    bool onlineOnConnector1 = false;
};

// Builds the one controller that the tables run against. The fixed values below are half of each
// "already" row: the row asks for the value set here and must make no call, so changing one means
// changing the rows that name it.
TreeBuilder settingsTree(Settings s, std::shared_ptr<CallScript> script)
{
    // Settings and script are captured by value because the builder is run later, inside
    // world.run, when the temporary Settings passed in by a caller need not exist any more.
    return [s, script](System& system) {
        auto* c = new SettingsAdapter(s.second, script);
        system.addChild(c);
        c->setFeature(featHBAMode, s.hbaFeature);
        c->setFeature(featSimpleVolumeMode, s.simpleVolume);
        // These three features are on whatever the row's settings say. LATENCY 5 is thus sent for
        // the default settings and refused for firstFamily() by the family alone.
        c->setFeature(featCtrlASettings, 1);
        c->setFeature(featOstquinSupport, 1);
        c->setFeature(featRaid1WriteBufferingSupport, 1);
        c->setMode(s.mode);
        // Starting values for SETCONTROLLERPARAM. QUEUEDEPTH 16, RAID1WRITEBUFFERING enable,
        // SPAREACTIVATIONMODE 0, ELEVATORSORT ENABLE and LATENCY 2 all meet the value already set,
        // while QUEUEDEPTH 0 differs and goes through.
        c->setQueue(16);
        c->raid1(true);
        c->failover(false);
        c->elevator(true);
        c->latencyValue(2);
        // Starting values for SETBIOSPARAMS: a timeout of 10, backplane mode 1, a halt count of 3
        // and the runtime BIOS on.
        c->setPostPromptTimeout(10);
        c->setBackplaneMode(static_cast<EnumBackplaneMode>(1));
        c->setBiosHaltOnMissingDriveCount(3);
        c->setRunTimeBIOSEnabled(true);
        // The second family's check state: mode 1 with a delay of 5, printed as Idle with 5
        // seconds. "On 5" is therefore refused as already set, while "On 6" sends mode 1 with
        // delay 6.
        c->checkMode(1, 5);
        // The first family's counterpart: the check is active with a period of 30 days, so for
        // that family a plain "On" and "period 30" are both already so.
        c->scrub(true, 30);
        c->setConsistencyCheckInconsistencyNotification(false);
        c->repair(true);
        // The limit that the mode change to 3 quotes as "(2)"; a row has to ask for at least three
        // logical drives to exceed it.
        c->setTopLevelLimit(2);
        c->setMaxSimpleVolumes(128);
        auto* sas = new SASChannel(c, 0, static_cast<EnumSpeed>(403));
        c->addChild(sas);
        addDrive(c, sas, 0, 2097152, 0);
        // Only this drive's last argument follows the settings. It belongs to connector 1 through
        // the list given to addConnector below, so connector 0 stays free of the refusal whatever
        // a row chooses.
        addDrive(c, sas, 1, 2097152, s.onlineOnConnector1 ? 1 : 0);
        addConnector(c, 0, "CN0", 0, {0});
        addConnector(c, 1, "CN1", 0, {1});
        for (int n = 0; n < s.logicalDrives; ++n)
            c->addChild(new TestLogicalDrive(c, nullptr, static_cast<unsigned long>(n), 2, 0, 1048576, 0));
    };
}

// One line of a table. Rows are filled by position, so the order of the fields matters; result
// comes last with a default, and only rows where the call fails need to give it.
struct Case {
    std::vector<std::string> words; // after the program name
    Settings settings;
    int exitCode;
    const char* call;    // the one call made, or ""
    const char* printed; // a text printed (standard output or error), or ""
    int result = 0;      // the return code the call answers with
};

// Runs each row in a world of its own, so calls and results never carry over from one row to the
// next. The checks are EXPECTs, so a failing row does not keep the later ones from running.
void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        RecordingWorld world;
        std::string text;
        for (const std::string& word : c.words)
            text += word + " ";
        // Rows share the lines below, so the typed words are what tells in a failure message which
        // row it was.
        SCOPED_TRACE(text);
        // The result is keyed by the call's name, the text up to the first space: "setLatency
        // 0:-:-:- 5" gives "setLatency". It has to be in place before the run, since the command
        // acts on the answer during it.
        if (*c.call != '\0')
            world.script->results[std::string(c.call).substr(0, std::string(c.call).find(' '))] = Ret(c.result);
        std::vector<std::string> words{"veldran"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        RunResult run = world.run(words, settingsTree(c.settings, world.script));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        // Both streams are searched together, so a row does not pin down which of them its text
        // goes to.
        EXPECT_TRUE(has(run.out + run.err, c.printed)) << run.out << run.err;
        if (*c.call != '\0') {
            // The count rules out further calls, and the exact text checks the arguments too.
            EXPECT_EQ(world.script->calls.size(), 1u) << testing::PrintToString(world.script->calls);
            EXPECT_TRUE(world.script->called(c.call)) << testing::PrintToString(world.script->calls);
        } else {
            // An empty call proves that the command refused by itself, before it reached the
            // library, whatever exit code the row expects.
            EXPECT_TRUE(world.script->calls.empty()) << testing::PrintToString(world.script->calls);
        }
    }
}

Settings firstFamily()
{
    Settings s;
    s.second = false;
    return s;
}

} // namespace

// The rows separate the exit codes: 3 for words that do not parse, 6 for a controller that is not
// there, 2 for a refusal by state or family, and 1 when the call itself fails, as LATENCY 5 does
// with -5. An extra word after a complete QUEUEDEPTH setting is ignored, not refused.
TEST(SetControllerParamCommand, Lines)
{
    runCases({
        {{"SETCONTROLLERPARAM", "1", "QUEUEDEPTH", "3"}, {}, 3, "", "Invalid arguments."},
        {{"SETCONTROLLERPARAM", "1", "LATENCY", "6"}, {}, 3, "", ""},
        {{"SETCONTROLLERPARAM", "1", "QUEUEDEPTH"}, {}, 3, "", ""},
        {{"SETCONTROLLERPARAM", "1", "SPEED", "1"}, {}, 3, "", ""},
        {{"SETCONTROLLERPARAM", "1", "ELEVATORSORT", "on"}, {}, 3, "", ""},
        {{"SETCONTROLLERPARAM", "4", "QUEUEDEPTH", "0"}, {}, 6, "", ""},
        {{"SETCONTROLLERPARAM", "1", "QUEUEDEPTH", "0", "ignored"}, {}, 0, "setQueueDepth 0:-:-:- 0", ""},
        {{"SETCONTROLLERPARAM", "1", "QUEUEDEPTH", "16"}, {}, 2, "",
         "The queue depth of the controller is already set to the value specified\n"},
        {{"SETCONTROLLERPARAM", "1", "RAID1WRITEBUFFERING", "enable"}, {}, 2, "", "Raid1WriteBuffering is already set to Enabled\n"},
        {{"SETCONTROLLERPARAM", "1", "RAID1WRITEBUFFERING", "disable"}, {}, 0, "setRAID1WriteBuffering 0:-:-:- 0", ""},
        {{"SETCONTROLLERPARAM", "1", "SPAREACTIVATIONMODE", "0"}, {}, 2, "", "The parameter specified is already Disabled\n"},
        {{"SETCONTROLLERPARAM", "1", "SPAREACTIVATIONMODE", "1"}, {}, 0, "setSpareActivationMode 0:-:-:- 1", ""},
        {{"SETCONTROLLERPARAM", "1", "ELEVATORSORT", "ENABLE"}, {}, 2, "", "The parameter specified is already Enabled\n"},
        {{"SETCONTROLLERPARAM", "1", "LATENCY", "2"}, {}, 2, "", "The parameter specified is already 100\n"},
        {{"SETCONTROLLERPARAM", "1", "LATENCY", "5"}, {}, 1, "setLatency 0:-:-:- 5", "Command failed.", -5},
        {{"SETCONTROLLERPARAM", "1", "LATENCY", "5"}, firstFamily(), 2, "", "Command not supported for this controller\n"},
    });
}

TEST(SetControllerModeCommand, LinesAndTheControllersRefusals)
{
    // A first-family controller in mode 4 with three logical drives, one above the tree's limit of
    // 2, so that changing to mode 3 is refused by count without a call.
    Settings volume;
    volume.second = false;
    volume.mode = 4;
    volume.simpleVolume = 1;
    volume.logicalDrives = 3;
    // The last five rows type the same line and differ only in the call's result: 0 succeeds, and
    // each negative code picks its own text. These failures exit with 2, not with 1 as a failed
    // setLatency does.
    runCases({
        {{"SETCONTROLLERMODE", "1", "5"}, firstFamily(), 2, "", "The requested feature is not supported on this controller.\n"},
        {{"SETCONTROLLERMODE", "1", "6"}, firstFamily(), 3, "", ""},
        {{"SETCONTROLLERMODE", "1"}, firstFamily(), 3, "", ""},
        {{"SETCONTROLLERMODE", "1", "2", "3"}, firstFamily(), 3, "", ""},
        {{"SETCONTROLLERMODE", "1", "2"}, {}, 2, "", "The requested feature is not supported on this controller.\n"},
        {{"SETCONTROLLERMODE", "1", "0"}, firstFamily(), 2, "", "Controller 1 is already configured for RAID (Expose RAW) Mode.\n"},
        {{"SETCONTROLLERMODE", "1", "4"}, firstFamily(), 2, "", "The requested feature is not supported on this controller.\n"},
        {{"SETCONTROLLERMODE", "1", "3"}, volume, 2, "",
         "More than (2) logical devices detected. (RAID (Hide RAW) Mode) supports only the maximum of (2) logical devices."},
        {{"SETCONTROLLERMODE", "1", "2"}, firstFamily(), 0, "setFunctionalMode 0:-:-:- 2", ""},
        {{"SETCONTROLLERMODE", "1", "2"}, firstFamily(), 2, "setFunctionalMode 0:-:-:- 2",
         "Hot spare(s) detected!. HBA Mode doesn't support hot spares.", -22},
        {{"SETCONTROLLERMODE", "1", "2"}, firstFamily(), 2, "setFunctionalMode 0:-:-:- 2",
         "Tembra container detected!. HBA Mode doesn't support Tembra container.", -20},
        {{"SETCONTROLLERMODE", "1", "2"}, firstFamily(), 2, "setFunctionalMode 0:-:-:- 2",
         "Raid logical device (s) detected!. HBA Mode doesn't support Raid logical device(s).", -21},
        {{"SETCONTROLLERMODE", "1", "2"}, firstFamily(), 2, "setFunctionalMode 0:-:-:- 2",
         "Controller mode change to HBA mode has failed.", -18},
    });
}

TEST(SetConnectorModeCommand, Lines)
{
    // Connector 1 now has a drive in use. That stops a change to mode 1 but not one to mode 2, as
    // the last two rows show.
    Settings busy;
    busy.onlineOnConnector1 = true;
    // After the controller the words come in pairs of connector and mode: "0 1 0 2" names
    // connector 0 twice, and "0 1 1" leaves a pair unfinished. A bad mode exits with 3, but an
    // unknown connector exits with 2, since only the controller can tell.
    runCases({
        {{"SETCONNECTORMODE", "1", "0", "1", "0", "2"}, {}, 3, "", "The connector number is redundant in the given input. \n"},
        {{"SETCONNECTORMODE", "1", "0", "0"}, {}, 3, "", ""},
        {{"SETCONNECTORMODE", "1", "0", "4"}, {}, 3, "", ""},
        {{"SETCONNECTORMODE", "1", "0"}, {}, 3, "", ""},
        {{"SETCONNECTORMODE", "1", "0", "1", "1"}, {}, 3, "", ""},
        {{"SETCONNECTORMODE", "1", "5", "1"}, {}, 2, "", "Connector number 5 is not a valid connector number.\n"},
        {{"SETCONNECTORMODE", "1", "1", "1"}, busy, 2, "", "Operation is not allowed on this connector 1 as one or more arrays"},
        {{"SETCONNECTORMODE", "1", "1", "2"}, busy, 0, "setConnectorFunctionalMode 0:-:-:- 1 2",
         "Connector mode setting needs reboot of system for changes to take effect.\n"},
    });
    // Every connector is checked before any is changed; then one call each
    // in ascending number.
    RecordingWorld world;
    // Run by hand because a Case can hold one call only. The pairs are typed as 1 then 0, so the
    // expected order cannot come from the command line.
    RunResult run = world.run({"veldran", "SETCONNECTORMODE", "1", "1", "2", "0", "1"}, settingsTree({}, world.script));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"setConnectorFunctionalMode 0:-:-:- 0 1",
                                                            "setConnectorFunctionalMode 0:-:-:- 1 2"}));
}

TEST(SetBiosParamsCommand, Lines)
{
    // On/off settings record the choice as both enable and value, as DISPLAYPDONPOST gives "2 1
    // 1", while numeric ones record enable 0 and the number, as "4 0 9". POSTPROMPTTIMEOUT works
    // the other way round by family: the second takes it, through a library call of its own, and
    // the first refuses it.
    runCases({
        {{"SETBIOSPARAMS", "1", "BACKPLANEMODE", "2"}, firstFamily(), 3, "", ""},
        {{"SETBIOSPARAMS", "1", "BIOSHALTONMISSINGDRIVECOUNT", "0"}, firstFamily(), 3, "", ""},
        {{"SETBIOSPARAMS", "1", "POSTPROMPTTIMEOUT", "256"}, {}, 3, "", ""},
        {{"SETBIOSPARAMS", "1", "RUNTIMEBIOS"}, firstFamily(), 3, "", ""},
        {{"SETBIOSPARAMS", "3", "RUNTIMEBIOS", "enable"}, firstFamily(), 6, "", ""},
        {{"SETBIOSPARAMS", "1", "BACKPLANEMODE", "3"}, firstFamily(), 0, "invokeSetBiosParamsCommand 3 0 3",
         "You must restart the system for new backplane mode to take effect.\n"},
        {{"SETBIOSPARAMS", "1", "BACKPLANEMODE", "1"}, firstFamily(), 2, "", "The backplane mode is already in "},
        {{"SETBIOSPARAMS", "1", "RUNTIMEBIOS", "enable"}, firstFamily(), 2, "", "Setting is already enabled for controller 1.\n"},
        {{"SETBIOSPARAMS", "1", "ARRAYBBSSUPPORT", "disable"}, firstFamily(), 2, "", "Setting is already disabled for controller 1.\n"},
        {{"SETBIOSPARAMS", "1", "DISPLAYPDONPOST", "enable"}, firstFamily(), 0, "invokeSetBiosParamsCommand 2 1 1", ""},
        {{"SETBIOSPARAMS", "1", "BIOSHALTONMISSINGDRIVECOUNT", "3"}, firstFamily(), 2, "",
         "The number of drives for halting BIOS is already set to 3.\n"},
        {{"SETBIOSPARAMS", "1", "BIOSHALTONMISSINGDRIVECOUNT", "9"}, firstFamily(), 1, "invokeSetBiosParamsCommand 4 0 9",
         "Command failed.", -5},
        {{"SETBIOSPARAMS", "1", "RUNTIMEBIOS", "disable"}, {}, 2, "", "Command not supported for this controller\n"},
        {{"SETBIOSPARAMS", "1", "POSTPROMPTTIMEOUT", "10"}, {}, 2, "", "The post prompt timeout is already at 10 seconds.\n"},
        {{"SETBIOSPARAMS", "1", "POSTPROMPTTIMEOUT", "20"}, {}, 0, "setPostPromptTimeOut 0:-:-:- 20", ""},
        {{"SETBIOSPARAMS", "1", "POSTPROMPTTIMEOUT", "20"}, firstFamily(), 2, "", "Command not supported for this controller\n"},
    });
}

TEST(ConsistencyCheckCommand, Lines)
{
    // Mode 2 is the HBA mode, in which even switching the check off is refused.
    Settings hba;
    hba.mode = 2;
    // The same words reach different calls by family. For the second, "On" sends
    // setConsistencyCheckMode, with 0 0 for a delay of 0, 1 6 for a delay of 6 and 2 0 for no
    // delay; for the first, On and Off concern data scrubbing. The period's range is checked as an
    // argument error: 9 exits with 3, while a valid 30 gets as far as the refusals with 2.
    runCases({
        {{"CONSISTENCYCHECK", "1", "On", "0"}, {}, 0, "setConsistencyCheckMode 0:-:-:- 0 0",
         "background consistency check delay specified is 0. background consistency check will be turned off. \n"},
        {{"CONSISTENCYCHECK", "1", "On", "abc"}, {}, 3, "", ""},
        {{"CONSISTENCYCHECK", "1", "On", "31"}, {}, 3, "",
         "background consistency check delay must be between 0 and 30 seconds inclusive.\n"},
        {{"CONSISTENCYCHECK", "1", "On", "5"}, {}, 2, "", "The consistency check is already in Idle state with 5 seconds delay.\n"},
        {{"CONSISTENCYCHECK", "1", "On", "6"}, {}, 0, "setConsistencyCheckMode 0:-:-:- 1 6", ""},
        {{"CONSISTENCYCHECK", "1", "On"}, {}, 0, "setConsistencyCheckMode 0:-:-:- 2 0", ""},
        {{"CONSISTENCYCHECK", "1", "Off", "now"}, {}, 3, "", ""},
        {{"CONSISTENCYCHECK", "1", "period", "9"}, firstFamily(), 3, "",
         "background consistency check period must be between 10 and 365 days inclusive.\n"},
        {{"CONSISTENCYCHECK", "1", "period", "30"}, {}, 2, "", "The requested feature is not supported on this controller.\n"},
        {{"CONSISTENCYCHECK", "1", "period", "30"}, firstFamily(), 2, "", "Consistency check period already set to 30 days."},
        {{"CONSISTENCYCHECK", "1", "ParallelCount", "17"}, {}, 3, "", "The parallel count specified is out of allowed range[1-16].\n"},
        {{"CONSISTENCYCHECK", "1", "ParallelCount", "4"}, {}, 0, "setParallelSurfaceScanCount 0:-:-:- 4", ""},
        {{"CONSISTENCYCHECK", "1", "EventNotify", "disable"}, {}, 2, "",
         "The consistency check inconsistency event notify is already Disabled.\n"},
        {{"CONSISTENCYCHECK", "1", "EventNotify", "enable"}, {}, 0,
         "setConsistencyCheckInconsistencyEventNotification 0:-:-:- 1", ""},
        {{"CONSISTENCYCHECK", "1", "InconsistencyRepairPolicy", "enable"}, {}, 2, "",
         "The consistency check inconsistency repair policy is already Enabled.\n"},
        {{"CONSISTENCYCHECK", "1", "On"}, firstFamily(), 2, "", "The consistency check is already in On state.\n"},
        {{"CONSISTENCYCHECK", "1", "Off"}, firstFamily(), 0, "setDataScrubActive 0:-:-:- 0", ""},
        {{"CONSISTENCYCHECK", "1", "Off"}, hba, 2, "", "The operation is not allowed as the controller mode is set to HBA.\n"},
    });
    // A new period switches the check on first, then sets the period.
    RecordingWorld world;
    // 60 differs from the tree's 30 days, so the "already set" answer does not apply.
    std::vector<std::string> words{"veldran", "CONSISTENCYCHECK", "1", "period", "60"};
    RunResult run = world.run(words, settingsTree(firstFamily(), world.script));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The tree starts with the check active, and the switch-on is expected all the same. Comparing
    // the whole list fixes both the order and the absence of other calls.
    EXPECT_EQ(world.script->calls,
              (std::vector<std::string>{"setDataScrubActive 0:-:-:- 1", "setDataScrubRate 0:-:-:- 60"}));
}
