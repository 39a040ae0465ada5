// CREATE TEMBRA and CREATE JBOD through the entry over controllers built in
// code: the SSD-cache device's grammar, refusals and its description for
// the controller, and the JBOD loop up to the controller's limit.
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "tests/frontend/commands/caching/CacheCommandWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

// Feature numbers. The tree passes them to addCacheController as the features the controller has,
// and single cases cast one to FeatureEnum to switch it off again.
constexpr int Jbod = 264, JbodDriver = 265, Tembra3 = 280, TembraVolume = 282, TembraRaid0 = 283,
              TembraRaid1 = 284, TembraRaid5 = 286;
// Stands for the size of one drive in blocks. At 2048 blocks to the MB, the tree's capacity of 8 *
// 4194304 = 33554432 blocks is 16384 MB, so a request for 1000 fits and one for 20000 is refused.
constexpr uint64_t DriveBlocks = 4194304;

// A first-family controller with the third SSD cache: four SSDs and two
// hard disks (4 and 5); RAID 0, 1, 5 and simple volumes allowed.
TreeBuilder tembraTree(const std::function<void(CacheAdapter&)>& change = {})
{
    // The capture by value copies `change`. The builder runs after tembraTree has returned, when a
    // reference to the default argument would be dangling.
    return [=](System& system) {
        CacheAdapter* controller = addCacheController(
            system, false, 6, {Tembra3, TembraVolume, TembraRaid0, TembraRaid1, TembraRaid5, Jbod, JbodDriver});
        // Devices 4 and 5 stay hard disks; the refusal of 0,4 as not an SSD depends on that.
        for (unsigned d = 0; d < 4; ++d)
            makeSsd(controller->getHardDrive(d));
        controller->setTembraCapacity(8 * DriveBlocks);
        controller->setMaxJBODs(2);
        // Runs last, so that a case can override the features, the capacity and the JBOD limit set
        // above. An empty function has to be skipped, because calling it would throw.
        if (change)
            change(*controller);
    };
}

// Runs CREATE on controller 1 and looks at the effects in two places: a logical drive made appears
// in the ChangeRecord, a JBOD request in world.script->calls.
class CreateCacheForms : public testing::Test {
protected:
    // The record is reached through a static function and is not part of the fixture, so entries
    // from an earlier test would otherwise be counted here.
    void SetUp() override { ChangeRecord::current().clear(); }
    ChangeRecord& record() { return ChangeRecord::current(); }
    // `args` is what follows the controller number: {"JBOD", "0,1"} runs as "veldran CREATE 1 JBOD
    // 0,1 noprompt".
    RunResult create(std::vector<std::string> args, const TreeBuilder& builder)
    {
        std::vector<std::string> words = {"veldran", "CREATE", "1"};
        words.insert(words.end(), args.begin(), args.end());
        words.push_back("noprompt");
        return world.run(words, builder);
    }
    CacheWorld world;
};

} // namespace

// Each row holds a change to the controller, the words of the command, the exit code and a text to
// find. The row with "legs" in lower case still expects LEGS in the message, so option words are
// matched whatever their case.
TEST_F(CreateCacheForms, TembraGrammarAndRefusals)
{
    // The two switches lead to different refusals: without Tembra3 the whole device is
    // unsupported, while without TembraRaid5 just that RAID level is.
    auto noLevel3 = [](CacheAdapter& c) { c.setFeature(static_cast<FeatureEnum>(Tembra3), 0); };
    auto noRaid5 = [](CacheAdapter& c) { c.setFeature(static_cast<FeatureEnum>(TembraRaid5), 0); };
    const std::vector<CacheCase> cases = {
        {{}, {"TEMBRA", "STRIPESIZE", "64", "1000", "1", "0,0", "0,1"}, 2,
         "The STRIPESIZE option is not valid for Tembra container.\n"},
        {{}, {"TEMBRA", "legs", "2", "1000", "1", "0,0", "0,1"}, 2, "The LEGS option is not valid for Tembra container.\n"},
        {{}, {"TEMBRA", "TembraWriteCache", "ION", "1000", "1", "0,0", "0,1"}, 2,
         "The TEMBRAWRITECACHE option is not valid for Tembra container.\n"},
        {{}, {"TEMBRA", "WCACHE", "WB", "1000", "1", "0,0", "0,1"}, 2,
         "The WCACHE option is not valid for Tembra container.\n"},
        {{}, {"TEMBRA", "1000", "10", "0,0", "0,1", "0,2", "0,3"}, 2,
         "This particular RAID level is not supported in Tembra 3.0\n"},
        {noRaid5, {"TEMBRA", "1000", "5", "0,0", "0,1", "0,2"}, 2,
         "This particular RAID level is not supported in Tembra 3.0\n"},
        {noLevel3, {"TEMBRA", "1000", "1", "0,0", "0,1"}, 2, "The controller does not support Tembra \n"},
        {{}, {"TEMBRA", "DATALD", "0", "1000", "1", "0,0", "0,1"}, 2,
         "Specified controller does not support the command option - DATALD.\n"},
        {{}, {"TEMBRA", "1000", "1", "ARRAY", "0"}, 3, "Specified controller does not support the command option - ARRAY.\n"},
        {{}, {"TEMBRA", "PRIORITY", "NOW", "1000", "1", "0,0", "0,1"}, 3, "Valid inputs are HIGH, MED, or LOW.\n"},
        {{}, {"TEMBRA", "NAME", "Fast\x01", "1000", "1", "0,0", "0,1"}, 3,
         "\nOne or more characters in the Tembra container name is invalid.\n"},
        {{}, {"TEMBRA", "1000", "1", "0,0", "0,0"}, 3, "\nCannot use a drive multiple times in one logical device!\n"},
        {{}, {"TEMBRA", "1000", "1"}, 3, "Invalid arguments."},
        {{}, {"TEMBRA", "0", "1", "0,0", "0,1"}, 3, "Invalid arguments."},
        {{}, {"TEMBRA", "20000", "1", "0,0", "0,1"}, 2,
         "The size provided is more than the size supported by the controller\n"},
        {{}, {"TEMBRA", "1000", "1", "0,0", "0,4"}, 3, "The selected drive(s) are not SSDs\n"},
        {{}, {"TEMBRA", "1000", "volume", "0,0", "0,1"}, 2, "Spanned volume Tembra is not allowed.\n"},
        {{}, {"TEMBRA", "1000", "1", "0,0", "0,1", "0,2"}, 2,
         "The requested RAID level cannot contain more than 2 segments; you have selected 3.\n"},
    };
    // tembraTree is passed as a function, so that each row's change gets a tree of its own. The
    // default argument does not apply through it; rows without a change supply an empty one.
    expectCases(world, "CREATE", cases, tembraTree);
}

// MAX over two SSDs: the device takes what the drives give, is described
// as the SSD cache, and is refused when that is more than the controller's
// SSD-cache capacity.
TEST_F(CreateCacheForms, TembraWithMaxTakesTheFreeSpace)
{
    const RunResult made = create({"TEMBRA", "MAX", "1", "0,0", "0,1"}, tembraTree());
    EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
    EXPECT_TRUE(contains(made.out, "Creating Tembra \n")) << made.out;
    // Has to be an ASSERT: front() on an empty vector is undefined.
    ASSERT_EQ(record().created.size(), 1u);
    // Refers into the record, so it must not be read after the clear() further down.
    const LogicalDriveSpec& spec = record().created.front();
    EXPECT_TRUE(spec.ssdCacheDrive);
    EXPECT_EQ(spec.driveKind, 1);
    // No NAME was given, so the command supplies the name itself. The stripe size below is also
    // its own choice, as STRIPESIZE is refused for this device.
    EXPECT_STREQ(spec.name, "Tembra 0");
    EXPECT_EQ(static_cast<int>(spec.raidLevel), 1);
    EXPECT_EQ(static_cast<int>(spec.stripeSize), 1024);
    EXPECT_TRUE(record().createVerify);
    ASSERT_EQ(spec.chunks.size(), 2u);
    // The bounds leave room for space held back on the drive: a segment may be anything above
    // 2097152 blocks and up to 4194304.
    const uint64_t segment = spec.chunks.front().size;
    EXPECT_GT(segment, DriveBlocks / 2);
    EXPECT_LE(segment, DriveBlocks);

    // The two drives' free space together is beyond a capacity of one
    // and a half drives.
    record().clear();
    // The capacity becomes 6291456 blocks. One mirrored segment, at most 4194304, would fit, so
    // the refusal shows that the space of both drives is counted.
    auto small = [](CacheAdapter& c) { c.setTembraCapacity(DriveBlocks * 3 / 2); };
    const RunResult refused = create({"TEMBRA", "MAX", "1", "0,0", "0,1"}, tembraTree(small));
    EXPECT_EQ(refused.exitCode, 2) << refused.out;
    EXPECT_TRUE(contains(refused.out, "The size provided is more than the size supported by the controller\n"));
    EXPECT_TRUE(record().created.empty());
}

TEST_F(CreateCacheForms, SecondTembraIsRefused)
{
    auto withCache = [](CacheAdapter& c) {
        LogicalDrive* cache = addLogicalDrive(&c, 3, 1, 2, 1048576, "Tembra 0");
        cache->isTembra = true;
        cache->state = LD_STATE_OPTIMAL;
    };
    // Asks for another name than the existing device has, so the refusal does not rest on a
    // duplicate name.
    const RunResult result = create({"TEMBRA", "NAME", "Cache", "1000", "1", "0,2", "0,3"}, tembraTree(withCache));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(contains(result.out, "Tembra container already exists.A duplicate container cannot be created.\n"));
    EXPECT_TRUE(record().created.empty());
}

// maxJBODs 2 with one JBOD already there: the first listed drive is made,
// the second reaches the limit.
TEST_F(CreateCacheForms, JbodsUpToTheLimit)
{
    auto oneJbod = [](CacheAdapter& c) { c.getHardDrive(5)->jbod = true; };
    // A drive may be one word or two: "0,1" and then "0", "2" name the drives 0,1 and 0,2. With
    // drive 5 already counted, 0,1 brings the total to the limit of 2.
    const RunResult result = create({"JBOD", "0,1", "0", "2"}, tembraTree(oneJbod));
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // The exit code is 0 although 0,2 was left out; the single call proves that it was not even
    // tried.
    EXPECT_EQ(world.script->calls, std::vector<std::string>{"createJBOD 0:-:0:1"});
    EXPECT_TRUE(contains(result.out, "Created JBOD: 0,1\n")) << result.out;
    EXPECT_TRUE(contains(result.err, "No more JBODs may be created.\n")) << result.err;
}

TEST_F(CreateCacheForms, JbodRefusalsAndFailures)
{
    auto online = [](CacheAdapter& c) { c.getHardDrive(2)->setStateProperty(PD_STATE_ONLINE); };
    auto noDriver = [](CacheAdapter& c) { c.setFeature(static_cast<FeatureEnum>(JbodDriver), 0); };
    // Drive 0,1 is usable and comes first, yet no call is made: the whole list is checked before
    // the first JBOD is created.
    RunResult result = create({"JBOD", "0,1", "0,2"}, tembraTree(online));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(contains(result.out, "A selected device is not available for use.\n")) << result.out;
    EXPECT_TRUE(world.script->calls.empty());

    result = create({"JBOD"}, tembraTree());
    EXPECT_EQ(result.exitCode, 3);
    // This controller has the Jbod feature and is refused all the same, because it belongs to the
    // second family.
    auto second = [](System& system) { addCacheController(system, true, 2, {Jbod}); };
    result = create({"JBOD", "0,1"}, second);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(contains(result.out, "The requested feature is not supported on this controller.\n"));

    // A failed drive does not stop the next one, and stays the result.
    auto roomy = [noDriver](CacheAdapter& c) {
        // Without the JbodDriver feature the command prints the warning expected below, but goes
        // on.
        noDriver(c);
        c.setMaxJBODs(8);
    };
    // The key must match the call text exactly. The call for 0,2 has no entry here and succeeds.
    world.script->results["createJBOD 0:-:0:1"] = Ret(-3);
    result = create({"JBOD", "0,1", "0,2"}, tembraTree(roomy));
    EXPECT_EQ(world.script->calls, (std::vector<std::string>{"createJBOD 0:-:0:1", "createJBOD 0:-:0:2"}));
    EXPECT_NE(result.exitCode, 0) << result.out;
    EXPECT_TRUE(contains(result.out, "WARNING: The selected controller supports JBODs, but the currently\n"));
    EXPECT_TRUE(contains(result.out, "Could not create JBOD: 0,1\nCreated JBOD: 0,2\n")) << result.out;
}
