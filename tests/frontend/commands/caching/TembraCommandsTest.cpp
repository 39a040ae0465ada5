// SETTEMBRA, TEMBRAWRITECACHE and PRESERVECACHE through the entry over
// controllers built in code: their grammars, the "already" answers that
// make no call, the pool and logical-drive loops with their closing
// warnings and outcomes, and the preserved-cache list and its clearing.
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/commands/caching/GetTembra.h"
#include "frontend/printers/PreservedCacheSection.h"
#include "tests/frontend/commands/caching/CacheCommandWorld.h"
#include "tests/frontend/PseudoTerminal.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Feature numbers as plain ints, cast to FeatureEnum where a test sets one. Tembra3 and
// Preservation are left out of tembraTree's list, so tests of those features must turn them on,
// and tests of their refusal can use the unchanged tree.
constexpr int TembraSupport = 270, FlushAndFetch = 272, RWFactor = 275, TembraWriteCache = 276, Tembra3 = 280,
              Preservation = 298;

// A first-family controller with an SSD cache of the older kind (read and
// write caching): six drives, 3 to 5 SSDs, drive 3 already in the pool of
// at most two; logical drives 0 to 2 over drives 0 and 1.
TreeBuilder tembraTree(const std::function<void(CacheAdapter&)>& change = {})
{
    // Captured by copy for the same reason as any builder that outlives its maker: change may
    // refer to a temporary that is gone by the time the system is built.
    return [=](System& system) {
        CacheAdapter* controller =
            addCacheController(system, false, 6, {TembraSupport, TembraWriteCache, FlushAndFetch, RWFactor});
        // Drives 3 to 5 become SSDs and 0 to 2 stay as they are. That gives the pool tests one
        // member (3), two candidates (4 and 5) and drives that are not capable, such as 2.
        for (unsigned d = 3; d < 6; ++d)
            makeSsd(controller->getHardDrive(d));
        // The member flag on the drive and the controller's count are set separately and have to
        // agree. One assigned of at most two leaves room for exactly one more, which
        // AddToPoolStopsAtTheLimit relies on.
        controller->getHardDrive(3)->TembraAssigned = true;
        controller->setNumTembraAssignedDrives(1);
        controller->setMaxNumTembraAssignedDrives(2);
        // The "already" test asks for exactly these values, 50 and 30. Cases that expect a call
        // must use others, such as 60 or 40.
        controller->setFlushAndFetchRate(50);
        controller->setDirtyPageThreshold(30);
        for (unsigned long number = 0; number < 3; ++number)
            addLogicalDrive(controller, number, 1, 2, 1048576, ("LD" + std::to_string(number)).c_str());
        // Runs after the defaults, so a test can lower the pool count, raise the limit or alter a
        // logical drive that already exists.
        if (change)
            change(*controller);
    };
}

// Cache preservation on, with preserved caches of logical drives 0 and 1.
void preserving(CacheAdapter& c)
{
    // Without the feature the command answers that preservation is not supported and does not
    // reach the sections. Only numbers 0 and 1 get one, so the tests can use 4 and 5 as logical
    // drives whose cache is not preserved.
    c.setFeature(static_cast<FeatureEnum>(Preservation), 1);
    addPreservedCache(&c, 0, 10, 100);
    addPreservedCache(&c, 1, 20, 200);
}

class TembraCommands : public testing::Test {
protected:
    // Puts together the command line for controller "1", which the recorded calls show as 0. Pass
    // false for noprompt when a test answers the question through a pseudo terminal, or to show
    // that a command runs without the word.
    RunResult run(const char* command, std::vector<std::string> args, const TreeBuilder& builder, bool noprompt = true)
    {
        std::vector<std::string> words = {"veldran", command, "1"};
        words.insert(words.end(), args.begin(), args.end());
        if (noprompt)
            words.push_back("noprompt");
        return world.run(words, builder);
    }
    CacheWorld world;
};

} // namespace

TEST_F(TembraCommands, SetTembraGrammar)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* text; // in the output or the errors
        const char* call; // the one call, or ""
    };
    // Both ends of the flush rate are tried from each side: 0 and 1001 are refused, 1 and 1000 are
    // sent. A word in place of a number gives 3 for the flush rate but the range text and 2 for
    // the dirty page threshold. A drive may be written "0,4" or "0 4"; the duplicate case mixes
    // the two, so the check has to compare the drives meant and not the words.
    const Case cases[] = {
        {{"FLUSHANDFETCHRATE", "0"}, 2, "The flush and fetch rate should be between 1 and 1000 inclusive\n", ""},
        {{"FLUSHANDFETCHRATE", "1001"}, 2, "The flush and fetch rate should be between 1 and 1000 inclusive\n", ""},
        {{"FLUSHANDFETCHRATE", "1000"}, 0, "", "setTembraFlushAndFetchRate 0:-:-:- 1000"},
        {{"FLUSHANDFETCHRATE", "1"}, 0, "", "setTembraFlushAndFetchRate 0:-:-:- 1"},
        {{"FLUSHANDFETCHRATE", "fast"}, 3, "Invalid arguments.", ""},
        {{"FLUSHANDFETCHRATE", "10", "20"}, 3, "Invalid arguments.", ""},
        {{"DIRTYPAGETHRESHOLD", "101"}, 2, "The Tembra dirty page threshold should be in between 1 to 100.\n", ""},
        {{"DIRTYPAGETHRESHOLD", "half"}, 2, "The Tembra dirty page threshold should be in between 1 to 100.\n", ""},
        {{"DIRTYPAGETHRESHOLD", "40"}, 0, "", "setDirtyPageThresholdValue 0:-:-:- 40"},
        {{"RWBALANCE", "5"}, 3, "Invalid arguments.", ""},
        {{"RWBALANCE", "0", "5"}, 2, "The read, write balance factor should be between 1 to 10 inclusive.\n", ""},
        {{"RWBALANCE", "3", "7"}, 0, "", "setTembraRWFactor 0:-:-:- 3 7"},
        {{"CLEAR", "now"}, 3, "Invalid arguments.", ""},
        {{"CLEAR"}, 0, "", "clearTembraPool 0"},
        {{"ADDTOPOOL"}, 3, "Invalid arguments.", ""},
        {{"ADDTOPOOL", "0,4", "0", "4"}, 3, "\nCannot use a drive multiple times\n", ""},
        {{"ADDTOPOOL", "0,4", "0"}, 3, "Invalid arguments.", ""},
        {{"LOGICALDRIVE", "0", "0", "READCACHE", "ENABLE"}, 2,
         "The logical device number is redundant in the given input\n", ""},
        {{"LOGICALDRIVE", "0", "READCACHE", "ON"}, 3, "Invalid arguments.", ""},
        {{"LOGICALDRIVE", "0", "READCACHE", "ENABLE", "more"}, 3, "Invalid arguments.", ""},
        {{"LOGICALDRIVE", "0", "READCACHE", "ENABLE"}, 0, "", "setTembraPreferredCache 0:0:-:- 2"},
        {{"LOGICALDRIVE", "ALL", "WRITECACHE", "ENABLE"}, 3, "Invalid arguments.", ""},
        {{"LOGICALDRIVE", "0", "WRITECACHE", "ENABLE", "TEMBRAWRITEPOLICY", "FAST"}, 3, "Invalid arguments.", ""},
        {{"LOGICALDRIVE", "0", "WRITECACHE", "ENABLE", "TEMBRAWRITEPOLICY", "INSTWB"}, 0, "",
         "setPreferredTembraWriteCache 0:0:-:- 2 2"},
        {{"NONREDUNDANTWC", "maybe"}, 3, "Invalid arguments.", ""},
        {{"POOLSIZE", "4"}, 3, "Invalid arguments.", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& word : c.args)
            line += word + " ";
        SCOPED_TRACE(line);
        world.script->calls.clear();
        // Logical drive 0 starts with SSD write caching preferred off (1), so that ENABLE is a
        // real change and sends 2. The last argument of that call is the write policy: 2 for
        // INSTWB here, and 0 in the later test that names no policy.
        auto writeCacheOff = [](CacheAdapter& a) {
            a.getLogicalDrive(0)->TembraWriteCachePreferredSetting = static_cast<EnumTembraWriteCachePreferredSetting>(1);
        };
        const RunResult result = run("SETTEMBRA", c.args, tembraTree(writeCacheOff));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        // Some messages go to standard output and others to standard error, so the table looks in
        // both together and does not fix the stream.
        EXPECT_TRUE(contains(result.out + result.err, c.text)) << result.out << result.err;
        // An empty call stands for a request that must be turned away before it reaches the
        // controller; otherwise the list must hold that call and nothing else.
        if (*c.call == '\0')
            EXPECT_TRUE(world.script->calls.empty()) << world.script->calls.front();
        else
            EXPECT_EQ(world.script->calls, std::vector<std::string>{c.call});
    }
}

TEST_F(TembraCommands, AlreadyInForceMakesNoCall)
{
    struct Case {
        const char* command;
        std::vector<std::string> args;
        const char* text;
    };
    // The values are the ones tembraTree sets. Both answers are looked for on standard error, with
    // outcome 2.
    const Case cases[] = {
        {"SETTEMBRA", {"FLUSHANDFETCHRATE", "50"}, "The flush and fetch rate input value is same as the existing one\n"},
        {"SETTEMBRA", {"DIRTYPAGETHRESHOLD", "30"}, "The dirty page threshold input value is same as the existing one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        world.script->calls.clear();
        const RunResult result = run(c.command, c.args, tembraTree());
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_TRUE(contains(result.err, c.text)) << result.err;
        EXPECT_TRUE(world.script->calls.empty());
    }

    // The firmware answers 645 when write caching is already in the state
    // asked: its own text, outcome 2.
    Ret already(-5);
    // The general result is a failure, and this code is what sets it apart from other failures.
    // Unlike the cases above, the answer here comes only after the request has been sent, so the
    // test does not ask for an empty call list.
    already.APIReturnCode = 645;
    world.script->results["setTembraWrite"] = already;
    const RunResult on = run("TEMBRAWRITECACHE", {"on"}, tembraTree(), false);
    EXPECT_EQ(on.exitCode, 2) << on.out;
    EXPECT_TRUE(contains(on.out, "Tembra is already turned On.\n")) << on.out;
}

// The SSD cache's non-redundant flag is 2 while its write caching is held
// off for want of redundancy, as the listing says, and 1 when not: ENABLE
// goes ahead from 2, DISABLE from 1, and the other way round answers that
// the setting is already in force.
TEST_F(TembraCommands, NonRedundantWriteCacheFollowsTheListedFlag)
{
    struct Case {
        const char* word;
        int flag;
        const char* listed; // the cache's write-cache status in GETCONFIG MC
        int exitCode;
        const char* call; // the one call, or ""
        const char* refusal;
    };
    // The flag values run against what one might expect: 2 means held off, so ENABLE at 2 sends
    // setTembraWrite 1 and DISABLE at 1 sends setTembraWrite 0. Reading 1 as "not enabled" would
    // swap the working cases with the refused ones.
    const Case cases[] = {
        {"ENABLE", 2, "Off (Non Redundant Tembra Container)", 0, "setTembraWrite 0:-:-:- 1", ""},
        {"ENABLE", 1, "Off", 2, "", "The Non-redundant Write caching for Tembra is already enabled\n"},
        {"DISABLE", 1, "Off", 0, "setTembraWrite 0:-:-:- 0", ""},
        {"DISABLE", 2, "Off (Non Redundant Tembra Container)", 2, "",
         "The Non-redundant Write caching for Tembra is already disabled\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " at " + std::to_string(c.flag));
        // The Tembra3 feature is needed for this form. Without it the controller is refused as not
        // supporting it, which ControllerRefusals checks on the unchanged tree.
        auto tree = tembraTree([&c](CacheAdapter& a) {
            a.setFeature(static_cast<FeatureEnum>(Tembra3), 1);
            // Number 5 is free, since the tree already holds logical drives 0 to 2. The isTembra
            // flag below marks this one as the SSD cache.
            LogicalDrive* cache = addLogicalDrive(&a, 5, 0, 2, 1048576, "Tembra 0");
            cache->isTembra = true;
            // The other write-cache flags are all held at 1, so that the non-redundant flag alone
            // decides between "Off" and the longer status in the listing.
            cache->TembraWriteCacheSetting = cache->TembraWCProtected = cache->TembraWCNoBattery = 1;
            cache->TembraWCNonRedundant = c.flag;
        });
        // The listing and the setting run over the same builder. This ties the two readings of the
        // flag together: if one changed without the other, a case would fail.
        const RunResult listed = world.run({"veldran", "GETCONFIG", "1", "MC"}, tree);
        const std::string status = std::string("   Tembra write cache status                : ") + c.listed + "\n";
        EXPECT_TRUE(contains(listed.out, status)) << listed.out;
        // Clears whatever the listing may have recorded, so that the comparison below covers the
        // setting command alone.
        world.script->calls.clear();
        const RunResult result = run("SETTEMBRA", {"NONREDUNDANTWC", c.word}, tree);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        EXPECT_TRUE(contains(result.err, c.refusal)) << result.err;
        if (*c.call == '\0')
            EXPECT_TRUE(world.script->calls.empty()) << world.script->calls.front();
        else
            EXPECT_EQ(world.script->calls, std::vector<std::string>{c.call});
    }
}

TEST_F(TembraCommands, ControllerRefusals)
{
    // Both features have to go for the text about read and write cache; with only the write cache
    // feature gone, as in readOnly, the answer names the write cache alone.
    auto noTembra = [](CacheAdapter& c) {
        for (int f : {TembraSupport, TembraWriteCache})
            c.setFeature(static_cast<FeatureEnum>(f), 0);
    };
    auto readOnly = [](CacheAdapter& c) { c.setFeature(static_cast<FeatureEnum>(TembraWriteCache), 0); };
    // Only the count is set to zero, while drive 3 keeps its member flag. CLEAR is still refused,
    // so the test for a configured pool goes by the controller's count and not by the drives.
    auto emptyPool = [](CacheAdapter& c) { c.setNumTembraAssignedDrives(0); };
    // A missing SSD cache feature gives outcome 19, whereas a request that the controller's
    // present state or features do not allow gives 2. DIRTYPAGETHRESHOLD on a read-only cache
    // belongs to the second kind, with a text of its own.
    const std::vector<CacheCase> cases = {
        {noTembra, {"CLEAR"}, 19, "Controller 1 does not support Tembra read and write cache.\n"},
        {readOnly, {"LOGICALDRIVE", "0", "WRITECACHE", "DISABLE"}, 19,
         "Controller 1 does not support Tembra write cache.\n"},
        {readOnly, {"DIRTYPAGETHRESHOLD", "40"}, 2,
         "The requested operation is allowed only if both Tembra read cache and Tembra write cache are enabled.\n"},
        {emptyPool, {"CLEAR"}, 2, "\nThe requested operation needs a Tembra pool configured. \n"},
        {{}, {"NONREDUNDANTWC", "ENABLE"}, 2, "The controller does not support Tembra \n"},
    };
    // tembraTree already takes just a change function, so it can be handed over directly as the
    // maker of each case's tree.
    expectCases(world, "SETTEMBRA", cases, tembraTree);
    // Without a pool the other settings warn and go on.
    world.script->calls.clear();
    // The rate differs from the tree's 50, so the request goes on past the comparison and the
    // warning about the missing pool can be seen not to stop it.
    const RunResult rate = run("SETTEMBRA", {"FLUSHANDFETCHRATE", "60"}, tembraTree(emptyPool));
    EXPECT_EQ(rate.exitCode, 0);
    EXPECT_TRUE(contains(rate.out, "\nWarning: There is no cache pool configured.\n")) << rate.out;
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"setTembraFlushAndFetchRate 0:-:-:- 60"});
}

// A pool with room for one more SSD and three given: the first is added,
// the limit reported once, and the others count as failed.
TEST_F(TembraCommands, AddToPoolStopsAtTheLimit)
{
    // Three drives are given in mixed notation: "0,4", then "0" "5", then "0,2". Drive 4 brings
    // the pool from 1 to its limit of 2, drive 5 meets the limit, and drive 2 is refused because
    // it is no SSD. That makes two failures in the warning, yet the outcome is 0, since the one
    // request sent succeeded.
    const RunResult result = run("SETTEMBRA", {"ADDTOPOOL", "0,4", "0", "5", "0,2"}, tembraTree());
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"addDriveToTembraPool 0,4"});
    EXPECT_EQ(occurrences(result.err, "Tembra pool can support a maximum of 2 SSD drives.\n"), 1u) << result.err;
    EXPECT_TRUE(contains(result.err, "Disk 0,2 is not Tembra capable.\n\n")) << result.err;
    EXPECT_TRUE(contains(result.out, "This will add the disks specified to the Tembra pool.\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "Warning:Requested operation could not be performed on 2 disks.\n")) << result.out;
}

// A failed request stays the result although a later one succeeds.
TEST_F(TembraCommands, PoolFailureIsNotHiddenByALaterSuccess)
{
    // With room for eight the limit cannot interfere, so the only thing that goes wrong is the
    // scripted failure.
    auto roomy = [](CacheAdapter& c) { c.setMaxNumTembraAssignedDrives(8); };
    // The key includes the argument, so only the request for drive 4 fails and the one for drive 5
    // goes through. The loop must send both and still end with a failure.
    world.script->results["addDriveToTembraPool 0,4"] = Ret(-3);
    const RunResult result = run("SETTEMBRA", {"ADDTOPOOL", "0,4", "0,5"}, tembraTree(roomy));
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"addDriveToTembraPool 0,4", "addDriveToTembraPool 0,5"}));
    EXPECT_NE(result.exitCode, 0) << result.out;
    EXPECT_TRUE(contains(result.err, "Disk 0, 4: ")) << result.err;
    EXPECT_TRUE(contains(result.out, "Warning:Requested operation could not be performed on 1 disks.\n")) << result.out;

    world.script->calls.clear();
    // Drive 4 is turned away before a request is made and drive 3 is removed. The outcome is 0, in
    // contrast to the first half: a drive that is skipped does not fail the command, a request
    // that fails does.
    const RunResult removed = run("SETTEMBRA", {"REMOVEFROMPOOL", "0,4", "0,3"}, tembraTree());
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_TRUE(contains(removed.err, "Disk 0,4 is not a member of the Tembra pool.\n\n")) << removed.err;
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"removeDriveFromTembraPool 0,3"});
}

// In the logical-drive loop as well, a failed request stays the result
// although the next logical drive is changed.
TEST_F(TembraCommands, LogicalDriveFailureIsNotHiddenByALaterSuccess)
{
    // The whole call serves as the key, so just logical drive 0 fails. Its argument 2 is the value
    // READCACHE ENABLE sends.
    world.script->results["setTembraPreferredCache 0:0:-:- 2"] = Ret(-3);
    const RunResult result = run("SETTEMBRA", {"LOGICALDRIVE", "0", "2", "READCACHE", "ENABLE"}, tembraTree());
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"setTembraPreferredCache 0:0:-:- 2",
                                                              "setTembraPreferredCache 0:2:-:- 2"}));
    EXPECT_NE(result.exitCode, 0) << result.out << result.err;
    // The warning counts the failed request only; logical drive 2 was changed and is not in it.
    EXPECT_TRUE(contains(result.out, "Warning:Requested operation could not be performed on 1 logical device(s).\n"))
        << result.out;
}

// READCACHE DISABLE over three logical drives, of which one does not exist
// and two cache on SSDs: the confirmation is asked once, both are changed,
// and the closing warning counts the one.
TEST_F(TembraCommands, ReadCacheOffAsksOnceForSeveralLogicalDrives)
{
    PseudoTerminal terminal;
    // An ASSERT and not an EXPECT, because without a terminal the question below could not be
    // answered and the rest of the test would mean nothing.
    ASSERT_TRUE(terminal.ready());
    // The answer is typed ahead, before the command runs. There is just one, so the test depends
    // on the question being asked once.
    terminal.type("y\n");
    auto cached = [](CacheAdapter& c) {
        // Read caching has to be preferred (2) on both drives, so that DISABLE changes them.
        // Logical drive 7 is simply not built.
        for (unsigned long number : {0ul, 2ul})
            c.getLogicalDrive(number)->TembraPreferredSetting = static_cast<EnumTembraPreferredSetting>(2);
    };
    // The missing drive stands between the two that exist, which shows that the loop goes on after
    // it and that the acceptance given for drive 0 still holds for drive 2. The false at the end
    // leaves out "noprompt", without which there would be no question to count.
    const RunResult result = run("SETTEMBRA", {"LOGICALDRIVE", "0", "7", "2", "READCACHE", "DISABLE"},
                                 tembraTree(cached), false);
    // A logical drive that does not exist is reported and counted in the warning but leaves the
    // outcome at 0, like a skipped disk in the pool loop.
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"setTembraPreferredCache 0:0:-:- 1",
                                                              "setTembraPreferredCache 0:2:-:- 1"}));
    EXPECT_EQ(occurrences(terminal.shown(), "Are you sure you want to continue?"), 1u);
    EXPECT_TRUE(contains(result.err, "logical device 7 does not exist.\n")) << result.err;
    EXPECT_TRUE(contains(result.out, "Warning:Requested operation could not be performed on 1 logical device(s).\n"))
        << result.out;
}

// A declined confirmation fails that logical drive; the next one is asked
// again, and after one is accepted the rest go ahead unasked.
TEST_F(TembraCommands, ConfirmationIsAskedUntilAccepted)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    // Two answers for three logical drives: "n" goes to drive 0, "y" to drive 1, and drive 2 has
    // to go ahead without one. The calls below therefore name drives 1 and 2 only, and the
    // question is shown twice.
    terminal.type("n\ny\n");
    auto cached = [](CacheAdapter& c) {
        // All three drives start with SSD write caching preferred (2), so each one is a real
        // change to 1.
        for (unsigned long number : {0ul, 1ul, 2ul})
            c.getLogicalDrive(number)->TembraWriteCachePreferredSetting =
                static_cast<EnumTembraWriteCachePreferredSetting>(2);
    };
    const RunResult result = run("SETTEMBRA", {"LOGICALDRIVE", "0", "1", "2", "WRITECACHE", "DISABLE"},
                                 tembraTree(cached), false);
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"setPreferredTembraWriteCache 0:1:-:- 1 0",
                                                              "setPreferredTembraWriteCache 0:2:-:- 1 0"}));
    EXPECT_EQ(occurrences(terminal.shown(), "Are you sure you want to continue?"), 2u);
    // The declined drive 0 is the one counted as not performed.
    EXPECT_TRUE(contains(result.out, "could not be performed on 1 logical device(s).\n")) << result.out;
}

// The warning before SSD write caching is turned on follows the state of
// the controller's SSD-cache logical drive.
TEST_F(TembraCommands, WriteCacheWarningFollowsTheSsdCache)
{
    struct Case {
        std::function<void(LogicalDrive&)> cache; // null: no SSD-cache drive
        const char* warning;
    };
    // Here 2 marks the condition as present and the tree's other flags stay untouched. The case
    // with both flags set expects the combined text, so the two conditions have to be tested
    // together before either one alone. A cache with none of the flags set gives the unknown
    // status, which differs from having no SSD cache at all.
    const Case cases[] = {
        {{}, "WARNING : Enabling writecache will not have any effect."},
        {[](LogicalDrive& d) { d.TembraWCNonRedundant = d.TembraWCNoBattery = 2; },
         "with non-Redundant array and with no Battery present."},
        {[](LogicalDrive& d) { d.TembraWCProtected = 2; }, "Tembra status is protected."},
        {[](LogicalDrive& d) { d.TembraWCNonRedundant = 2; }, "You are trying to enable non redundant tembra"},
        {[](LogicalDrive&) {}, "WARNING : Tembra status is unknown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        world.script->calls.clear();
        // A new terminal for each case keeps shown() to the text of this run; a shared one would
        // still hold the warnings of earlier cases and could match them.
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.ready());
        terminal.type("y\n");
        auto tree = tembraTree([&c](CacheAdapter& a) {
            a.setFeature(static_cast<FeatureEnum>(Tembra3), 1);
            // Write caching starts as not preferred, so ENABLE has something to change and the
            // warning and question are reached.
            a.getLogicalDrive(0)->TembraWriteCachePreferredSetting = static_cast<EnumTembraWriteCachePreferredSetting>(1);
            // An empty function means the SSD-cache drive is not built, so it must be tested
            // before it is called.
            if (c.cache) {
                LogicalDrive* cache = addLogicalDrive(&a, 5, 1, 2, 1048576, "Tembra 0");
                cache->isTembra = true;
                c.cache(*cache);
            }
        });
        const RunResult result = run("SETTEMBRA", {"LOGICALDRIVE", "0", "WRITECACHE", "ENABLE"}, tree, false);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_TRUE(contains(terminal.shown(), c.warning));
        // The warnings inform but do not forbid: after "y" the same call goes out whatever state
        // the cache was in. The closing 0 is the policy argument when no TEMBRAWRITEPOLICY is
        // given.
        EXPECT_EQ(world.script->calls, std::vector<std::string>{"setPreferredTembraWriteCache 0:0:-:- 2 0"});
    }
}

TEST(TembraHelpers, ValidationOfTheSsdCache)
{
    struct Case {
        bool third;
        int number;  // of the SSD-cache drive; -1 none
        int level;
        int state;
        int subState;
        int expected;
    };
    // Without Tembra3 the answer is 4 although a cache drive is there. With it, having no cache
    // drive, or one numbered 0, gives 0. Level 0 gives 3 and level 5 gives 1. Sub-state 7 and
    // state 3 both lead to 2, so two different conditions share that answer.
    const Case cases[] = {
        {false, 1, 1, 2, 0, 4}, {true, -1, 1, 2, 0, 0}, {true, 0, 1, 2, 0, 0}, {true, 1, 0, 2, 0, 3},
        {true, 1, 5, 2, 0, 1},  {true, 1, 2, 2, 7, 2},  {true, 1, 1, 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // These helpers are called directly, without the command entry, so every case builds a
        // system of its own and nothing carries over.
        TestSystem system({});
        CacheAdapter* controller = addCacheController(system, false, 4, {});
        if (c.third)
            controller->setFeature(static_cast<FeatureEnum>(Tembra3), 1);
        // An ordinary logical drive is present in every case. GetTembra must pass over it and go
        // by the isTembra mark; where no cache drive is built it has to return null in spite of
        // this one.
        addLogicalDrive(controller, 2, 1, 2, 1048576, "Data");
        // The value -1 stands for no cache drive, and testing for it here keeps it from being cast
        // to an unsigned number below.
        if (c.number >= 0) {
            LogicalDrive* cache = addLogicalDrive(controller, static_cast<unsigned long>(c.number), c.level, 2,
                                                  1048576, "Tembra 0");
            cache->isTembra = true;
            cache->state = static_cast<EnumLogicalDeviceState>(c.state);
            cache->subState = static_cast<EnumLogicalDeviceSubState>(c.subState);
        }
        EXPECT_EQ(TembraWBCValidation(controller), c.expected);
        EXPECT_EQ(GetTembra(controller) != nullptr, c.number >= 0);
    }
}

TEST(TembraHelpers, PreservedCacheSection)
{
    const RecordingPreservedDrive drive(3, 40, 120, 0);
    // The second argument picks the number in the heading: -1 takes the drive's own, here 3, and
    // another value is printed in its place. The drive is built from 3, 40 and 120, which appear
    // as its number, the percentage and the page count.
    const std::string own = listing([&] { printPreservedCacheSection(&drive, -1); });
    EXPECT_EQ(own, "Cache Section# 3\n"
                   "   Logical Drive Number                     : 3\n"
                   "   Number of Preserved Cache Pages          : 120\n"
                   "   Percentage of Cache Pages Preserved      : 40 percent\n");
    // The heading "Cache Section# 0" with its line end is 17 characters long, so the comparison
    // covers that first line and leaves the rest of the section out.
    EXPECT_EQ(listing([&] { printPreservedCacheSection(&drive, 0); }).substr(0, 17), "Cache Section# 0\n");
}

TEST_F(TembraCommands, PreserveCacheForms)
{
    // The feature is on but no cache is preserved, which is a different answer from the feature
    // being absent: the first ends with 0, the second with 2.
    auto none = [](CacheAdapter& c) { c.setFeature(static_cast<FeatureEnum>(Preservation), 1); };
    // Finding nothing to show or clear is not an error: a logical drive without a preserved cache
    // is named in the text and the outcome stays 0. Code 3 is kept for wrong words, such as the
    // surplus "extra" or CLEAR LOGICALDRIVE without a number.
    const std::vector<CacheCase> cases = {
        {none, {"LD"}, 0, "      No cache section is in the preserved state\n"},
        {preserving, {"LD", "5"}, 0, "Cache information for logical drive 5 does not exist\n"},
        {preserving, {"LD", "1"}, 0, "Cache Section# 1\n"},
        {preserving, {"ENABLE", "extra"}, 3, "Invalid arguments."},
        {preserving, {"CLEAR", "LOGICALDRIVE"}, 3, "Invalid arguments."},
        {preserving, {"CLEAR", "LOGICALDRIVE", "4"}, 0, "Cache of logical device number 4 is not in preserved state\n"},
        {none, {"CLEAR", "LOGICALDRIVE", "ALL"}, 0, "\nNo logical drive's cache is being preserved by the controller\n"},
        {preserving, {"SHOW"}, 3, "Invalid arguments."},
        {{}, {"LD"}, 2, "Cache preservation feature is not supported.\n"},
        {[](CacheAdapter& c) {
             c.setFeature(static_cast<FeatureEnum>(Preservation), 1);
             // Preservation is already on before ENABLE is asked, so the case ends with 2 like the
             // other "already" answers.
             c.setDdrCachePreservationEnabled(true);
         },
         {"ENABLE"}, 2, "\nController cache preservation is already Enabled\n"},
    };
    expectCases(world, "PRESERVECACHE", cases, tembraTree);
    // LD without a number lists every preserved section, one heading for each of the two the tree
    // holds; with a number, as in the table, it shows that one.
    const RunResult listed = run("PRESERVECACHE", {"LD"}, tembraTree(preserving));
    EXPECT_TRUE(contains(listed.out, std::string(70, '-') + "\nController Cache Information\n")) << listed.out;
    EXPECT_EQ(occurrences(listed.out, "Cache Section# "), 2u);

    // A second-family controller is refused while the arguments are read.
    auto second = [](System& system) { addCacheController(system, true, 2, {Preservation}); };
    const RunResult refused = run("PRESERVECACHE", {"LD"}, second);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(contains(refused.out, "The requested feature is not supported on this controller.\n"));
}

// CLEAR ALL without prompting clears each preserved drive without the
// question; a failed clear shows on its line and makes the outcome a
// failure.
TEST_F(TembraCommands, PreserveCacheClearAll)
{
    // run adds "noprompt" by default here. The check below that the question is absent from the
    // output depends on it.
    const RunResult cleared = run("PRESERVECACHE", {"CLEAR", "LOGICALDRIVE", "ALL"}, tembraTree(preserving));
    EXPECT_EQ(cleared.exitCode, 0) << cleared.out;
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"clearPreservedLogicalDriveCache 0",
                                                              "clearPreservedLogicalDriveCache 1"}));
    EXPECT_TRUE(contains(cleared.out, "Clearing controller cache for logical drive 1 : Success\n")) << cleared.out;
    EXPECT_FALSE(contains(cleared.out, "Do you want to clear"));

    world.script->calls.clear();
    // Only the clear of logical drive 0 is scripted to fail. Drive 1 comes after it, so its
    // success line and the count of two calls show that the loop does not stop at a failure.
    world.script->results["clearPreservedLogicalDriveCache 0"] = Ret(-1);
    const RunResult failed = run("PRESERVECACHE", {"CLEAR", "LOGICALDRIVE", "ALL"}, tembraTree(preserving));
    // The failure of drive 0 has to last through the success of drive 1; an outcome taken from the
    // last clear alone would be 0.
    EXPECT_NE(failed.exitCode, 0) << failed.out;
    EXPECT_EQ(world.script->calls.size(), 2u);
    EXPECT_TRUE(contains(failed.out, "Clearing controller cache for logical drive 0 : Failed\n")) << failed.out;
    EXPECT_TRUE(contains(failed.out, "Clearing controller cache for logical drive 1 : Success\n")) << failed.out;
}

TEST_F(TembraCommands, PreservationPolicyAndTembraWrite)
{
    auto preservation = [](CacheAdapter& c) { c.setFeature(static_cast<FeatureEnum>(Preservation), 1); };
    // Run without "noprompt" and without a terminal: ENABLE makes its change with no question to
    // answer. The 1 in the call below is the enabled state.
    const RunResult enabled = run("PRESERVECACHE", {"ENABLE"}, tembraTree(preservation), false);
    EXPECT_EQ(enabled.exitCode, 0);
    EXPECT_TRUE(contains(enabled.out, "\nController cache preservation changed to Enabled\n")) << enabled.out;
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"setDDRCachePreservation 0:-:-:- 1"});

    world.script->calls.clear();
    // "Off" is written with a capital here and "on" in small letters in the earlier test, and both
    // are accepted. Off sends 0, where NONREDUNDANTWC ENABLE sends 1 through the same call.
    const RunResult off = run("TEMBRAWRITECACHE", {"Off"}, tembraTree(), false);
    EXPECT_EQ(off.exitCode, 0);
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"setTembraWrite 0:-:-:- 0"});
    EXPECT_EQ(run("TEMBRAWRITECACHE", {"maybe"}, tembraTree(), false).exitCode, 3);
}

// The help texts close with the note for second-family controllers only
// when no other controller is present.
TEST_F(TembraCommands, HelpNotesByFamily)
{
    // Kept in one place because the loop looks for the same text twice, once expecting it and once
    // expecting it to be missing.
    const char* const Closing = " * Controller(s) detected do not support this operation.";
    auto onlySecond = [](System& system) { addCacheController(system, true, 1, {}); };
    // The second controller gets index 1 so that it does not share the first one's place. One
    // first-family controller is enough to make the closing note disappear.
    auto both = [](System& system) {
        addCacheController(system, false, 1, {});
        addCacheController(system, true, 1, {}, 1);
    };
    for (const char* command : {"SETTEMBRA", "TEMBRAWRITECACHE", "PRESERVECACHE"}) {
        SCOPED_TRACE(command);
        // A command given without a controller number prints its help, and the controllers found
        // decide whether the note closes it.
        const RunResult second = world.run({"veldran", command}, onlySecond);
        EXPECT_TRUE(contains(second.out, Closing)) << second.out;
        const RunResult mixed = world.run({"veldran", command}, both);
        EXPECT_FALSE(contains(mixed.out, Closing)) << mixed.out;
    }
    // The note that some controllers lack the operation belongs to the opening of the SETTEMBRA
    // help and is expected even with a single first-family controller, so it is not to be confused
    // with the closing note.
    const RunResult help = world.run({"veldran", "SETTEMBRA"}, tembraTree());
    EXPECT_TRUE(contains(help.out, " Changes a device's Tembra settings \n Some controllers do not support this "
                                   "operation.\n\n"))
        << help.out;
}
