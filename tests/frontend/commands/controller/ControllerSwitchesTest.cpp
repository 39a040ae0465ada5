// FAILOVER, COPYBACK, SETALARM, SETNCQ, SETMONITORLOGSEVERITY,
// SETSTATSDATACOLLECTION, RESETSTATISTICSCOUNTERS, VERIFYWRITE and SETPHY
// over controllers built in code with a recording library: each grammar as
// a table of lines with texts and outcomes, the refusals by family,
// feature and mode, every "already" case making no call, and the one call
// each change makes.
#include "tests/frontend/commands/SwitchRecorder.h"
#include "tests/frontend/ListingWorlds.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

struct Switches {
    bool second = false;
    int mode = 0;
    std::vector<std::pair<int, int>> features; // number, value
    int alarmElementType = 6;
    int enclosureAlarm = 1; // EnumAlarmState of its element
};

std::function<TreeBuilder(std::shared_ptr<SwitchScript>)> tree(Switches s)
{
    return [s](std::shared_ptr<SwitchScript> script) {
        return TreeBuilder([s, script](System& system) {
            auto* c = new SwitchAdapter(s.second, script);
            system.addChild(c);
            c->setFeature(featHBAMode, 1);
            for (int number : {40, 273, 274, 300, 301, 307, 320})
                c->setFeature(static_cast<FeatureEnum>(number), 1);
            for (const auto& feature : s.features)
                c->setFeature(static_cast<FeatureEnum>(feature.first), feature.second);
            c->setMode(s.mode);
            c->failover(true);
            c->setCopyBackEnabled(false);
            c->setSataNCQEnabled(true);
            c->setStatisticDataCollectionEnabled(false);
            c->severity(3);
            c->linkRate(12);
            auto* sas = new SASChannel(c, 0, static_cast<EnumSpeed>(403));
            c->addChild(sas);
            addDrive(c, sas, 0, 2097152, 0);
            sas->addChild(new AlarmEnclosure(c, sas, 2, s.alarmElementType,
                                             SESElement::statusWordForAlarmState(s.enclosureAlarm), script));
        });
    };
}

Switches second()
{
    Switches s;
    s.second = true;
    return s;
}

Switches hba()
{
    Switches s;
    s.mode = 2;
    return s;
}

Switches feature(int number, int value)
{
    Switches s;
    s.features.push_back({number, value});
    return s;
}

void run(const Switches& settings, const std::vector<SwitchCase>& cases)
{
    runSwitchCases(cases, tree(settings));
}

} // namespace

TEST(FailOverCommand, Lines)
{
    run({}, {
                {{"FAILOVER", "1", "on"}, 2, "", "Automatic Failover is already turned On.\n"},
                {{"FAILOVER", "1", "OFF"}, 0, "setAutoFailover 0:-:-:- 0", ""},
                {{"FAILOVER", "1", "off"}, 1, "setAutoFailover 0:-:-:- 0", "Command failed.", -5},
                {{"FAILOVER", "1", "maybe"}, 3, "", "Invalid arguments."},
                {{"FAILOVER", "1"}, 3, "", ""},
                {{"FAILOVER", "1", "on", "now"}, 3, "", ""},
                {{"FAILOVER", "x", "on"}, 3, "", ""},
                {{"FAILOVER", "2", "off"}, 6, "", "Invalid controller number.\n"},
            });
    run(second(), {{{"FAILOVER", "1", "off"}, 2, "", "The requested feature is not supported on this controller.\n"}});
    run(hba(), {{{"FAILOVER", "1", "off"}, 2, "", "The operation is not allowed as the controller mode is set to HBA.\n"}});
}

TEST(CopybackCommand, Lines)
{
    Switches ostquin = feature(306, 1);
    run({}, {
                {{"COPYBACK", "1", "off"}, 2, "", "Copy back is already turned Off.\n"},
                {{"COPYBACK", "1", "on"}, 0, "setCopyBack 0:-:-:- 1", ""},
                {{"COPYBACK", "1", "sideways"}, 3, "", ""},
                {{"COPYBACK", "1", "on", "x"}, 3, "", ""},
                {{"COPYBACK", "3", "on"}, 6, "", ""},
            });
    // The family is refused while parsing, before the value is looked at.
    run(second(), {{{"COPYBACK", "1", "sideways"}, 2, "", "The requested feature is not supported on this controller.\n"}});
    run(feature(40, 0), {{{"COPYBACK", "1", "on"}, 2, "", "Command not supported for this controller\n"}});
    run(ostquin, {{{"COPYBACK", "1", "on"}, 2, "", "Operation is not allowed as no connector on the controller is in RAID mode"}});
    run(hba(), {{{"COPYBACK", "1", "on"}, 2, "", "The operation is not allowed as the controller mode is set to HBA.\n"}});
}

TEST(SetAlarmCommand, ControllerAndEnclosureForms)
{
    run({}, {
                {{"SETALARM", "1", "on"}, 2, "", "The controller alarm is already in the requested state.\n"},
                {{"SETALARM", "1", "silence"}, 0, "setAlarmState 0:-:-:- 3", ""},
                {{"SETALARM", "1", "0", "on"}, 3, "", ""},
                {{"SETALARM", "1", "0", "x", "on"}, 3, "", ""},
                {{"SETALARM", "1", "loud"}, 3, "", ""},
                {{"SETALARM", "1", "0", "2", "test"}, 0, "enclosure.setAlarmState 0:-:0:2 4", ""},
                {{"SETALARM", "1", "0", "2", "on"}, 2, "", "The enclosure alarm is already in the requested state.\n"},
                {{"SETALARM", "1", "0", "0", "on"}, 2, "", "The enclosure does not have an audible alarm device.\n"},
                {{"SETALARM", "1", "0", "5", "on"}, 2, "", "Enclosure device does not exist.\n"},
            });
    Switches noAlarmElement;
    noAlarmElement.alarmElementType = 2;
    run(noAlarmElement, {{{"SETALARM", "1", "0", "2", "off"}, 2, "", "The enclosure does not have an audible alarm device.\n"}});
    run(feature(307, 0), {{{"SETALARM", "1", "off"}, 2, "", "The requested feature is not enabled on this controller.\n"}});
    run(second(), {{{"SETALARM", "1", "off"}, 2, "", "The requested feature is not supported on this controller.\n"}});

    // A controller without an alarm device, or whose alarm cannot be read.
    for (int failing : {0, 1}) {
        SwitchWorld world;
        world.script->alarmState = failing == 1 ? 2 : 0;
        if (failing == 1)
            world.script->results["getAlarmState"] = Ret(-5);
        RunResult result = world.run({"veldran", "SETALARM", "1", "silence"}, tree({})(world.script));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("The controller does not have an audible alarm device.\n"), std::string::npos);
        EXPECT_TRUE(world.script->calls.empty());
    }
}

TEST(SetNCQCommand, Lines)
{
    run({}, {
                {{"SETNCQ", "1", "enable"}, 2, "", "NCQ is already enabled for controller 1.\n"},
                {{"SETNCQ", "1", "DISABLE"}, 0, "setSataNCQ 0:-:-:- 0",
                 "\nWARNING : NCQ setting changes will be reflected only after next power cycle.\n"},
                {{"SETNCQ", "1", "on"}, 3, "", ""},
                {{"SETNCQ", "1", "disable", "x"}, 3, "", ""},
                {{"SETNCQ", "9", "disable"}, 6, "", ""},
            });
    run(hba(), {{{"SETNCQ", "1", "disable"}, 2, "", "The operation is not allowed as the controller mode is set to HBA.\n"}});
    run(second(), {{{"SETNCQ", "1", "on"}, 2, "", "The requested feature is not supported on this controller.\n"}});
}

TEST(SetMonitorLogSeverityCommand, Lines)
{
    run({}, {
                {{"SETMONITORLOGSEVERITY", "1", "8"}, 3, "", "The monitor log severity cannot be greater than Debug (7) level.\n"},
                {{"SETMONITORLOGSEVERITY", "1", "x"}, 3, "", ""},
                {{"SETMONITORLOGSEVERITY", "1"}, 3, "", ""},
                {{"SETMONITORLOGSEVERITY", "1", "3"}, 2, "", "\nThe monitor log severity level is already in the Error (3) level.\n"},
                {{"SETMONITORLOGSEVERITY", "1", "1", "ignored"}, 0, "setMonitorLogSeverityLevel 0:-:-:- 1", ""},
                {{"SETMONITORLOGSEVERITY", "1", "7"}, 1, "setMonitorLogSeverityLevel 0:-:-:- 7", "Command failed.", -5},
            });
    run(feature(300, 0), {{{"SETMONITORLOGSEVERITY", "1", "1"}, 2, "", "The requested feature is not supported on this controller.\n"}});
}

TEST(SetStatisticDataCollectionCommand, Lines)
{
    run({}, {
                {{"SETSTATSDATACOLLECTION", "1", "disable"}, 2, "", "Statistics data collection is already disabled for controller 1.\n"},
                {{"SETSTATSDATACOLLECTION", "1", "enable"}, 0, "setStatisticDataCollectionMode 0:-:-:- 1", ""},
                {{"SETSTATSDATACOLLECTION", "1", "enable", "x"}, 3, "", ""},
                {{"SETSTATSDATACOLLECTION", "1", "yes"}, 3, "", ""},
            });
    run(feature(273, 0), {{{"SETSTATSDATACOLLECTION", "1", "enable"}, 2, "", "The requested feature is not supported on this controller.\n"}});
    run(hba(), {{{"SETSTATSDATACOLLECTION", "1", "enable"}, 2, "", "The operation is not allowed as the controller mode is set to HBA.\n"}});
}

TEST(ResetStatisticsCountersCommand, Lines)
{
    run({}, {
                {{"RESETSTATISTICSCOUNTERS", "1"}, 0, "resetStatisticsCounters 0:-:-:-", ""},
                {{"RESETSTATISTICSCOUNTERS", "1", "extra"}, 0, "resetStatisticsCounters 0:-:-:-", ""},
                {{"RESETSTATISTICSCOUNTERS", "1", "extra", "more"}, 3, "", ""},
                {{"RESETSTATISTICSCOUNTERS", "4"}, 6, "", ""},
            });
    run(feature(274, -1), {{{"RESETSTATISTICSCOUNTERS", "1"}, 2, "",
                            "Please enable Statistics Counters using SETSTATSDATACOLLECTION command. \n"}});
    run(feature(274, 0), {{{"RESETSTATISTICSCOUNTERS", "1"}, 2, "", "The requested feature is not supported on this controller.\n"}});
}

TEST(VerifyWriteCommand, Lines)
{
    run({}, {
                {{"VERIFYWRITE", "1", "ENABLE"}, 0, "setVerifyWrite 1", ""},
                {{"VERIFYWRITE", "1", "disable"}, 0, "setVerifyWrite 0", ""},
                {{"VERIFYWRITE", "1", "on"}, 3, "", ""},
                {{"VERIFYWRITE", "1"}, 3, "", ""},
            });
    run(feature(320, 2), {{{"VERIFYWRITE", "1", "enable"}, 2, "", "The requested feature is not supported on this controller.\n"}});
}

TEST(SetPhyCommand, Lines)
{
    run({}, {
                {{"SETPHY", "1", "MAXSASPHYLINKRATE", "6"}, 0, "setGlobalMaxSASPhyLinkRate 0:-:-:- 6", ""},
                {{"SETPHY", "1", "maxsasphylinkrate", "12"}, 2, "", "New max SAS Phy link rate is the same as old.\n"},
                {{"SETPHY", "1", "MAXSASPHYLINKRATE", "3"}, 3, "", ""},
                {{"SETPHY", "1", "LINKRATE", "6"}, 3, "", ""},
                {{"SETPHY", "1", "MAXSASPHYLINKRATE", "6", "x"}, 3, "", ""},
            });
    run(second(), {{{"SETPHY", "1", "MAXSASPHYLINKRATE", "6"}, 2, "", "The requested feature is not supported on this controller.\n"}});
    run(feature(301, 0), {{{"SETPHY", "1", "MAXSASPHYLINKRATE", "6"}, 2, "", "The requested feature is not supported on this controller.\n"}});
}
