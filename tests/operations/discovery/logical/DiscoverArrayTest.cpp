/*
 * Runs array discovery against a simulated controller and checks which arrays it builds, which
 * logical drives it senses on the way, and when it writes, is withheld or gives up. The
 * ArrayDiscovery tests describe a controller in a profile, hand it to a fixture, re-enumerate, and
 * then compare the arrays and, where requests matter, the simulator's log. Physical-drive
 * discovery runs in the same pass and can sense logical drives too, so the log mixes both. The
 * last two tests call the status filters and the merging of array entries directly, without
 * judging a discovery pass.
 */
#include "operations/discovery/logical/DiscoverArray.h"

#include "core/memo/DeviceSearchMemo.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

namespace {

using namespace DiscoveryTest;
using Sim::BmicOpcode::SenseLogicalDriveConfiguration;
using Sim::BmicOpcode::SenseLogicalDriveStatus;
using Sim::BmicOpcode::SetLogicalDriveConfiguration;
using Units = std::vector<unsigned>;

// The last number is included: upTo(5) gives the six numbers 0 to 5.
std::vector<uint16_t> upTo(uint16_t last)
{
    std::vector<uint16_t> numbers;
    for (uint16_t n = 0; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// The numbers sensed by a controller whose first sense is sent twice.
std::vector<uint16_t> withSizeProbe(std::vector<uint16_t> numbers)
{
    // Expects at least one number, as front() is read: {0, 1, 2} becomes {0, 0, 1, 2}.
    numbers.insert(numbers.begin(), numbers.front());
    return numbers;
}

// The first `count` logical drives sensed: array discovery's, as
// physical-drive discovery runs its own scan after it.
std::vector<uint16_t> firstSensed(const SimController& sim, std::size_t count)
{
    // If fewer were sensed than asked for, the shorter list is returned, and the caller's
    // comparison fails instead of reading past the end.
    const std::vector<uint16_t> all = sim.indexesOf(SenseLogicalDriveConfiguration);
    return std::vector<uint16_t>(all.begin(), all.begin() + std::min(count, all.size()));
}

// Tests that go through several controllers build a local ControllerFixture for each case and
// leave the inherited one unused.
class ArrayDiscovery : public ::testing::Test, public ControllerFixture {};

TEST_F(ArrayDiscovery, OverlappingLogicalDrivesShareAnArrayNumberedByTheirLowestLogicalDrive)
{
    Sim::BmicControllerProfile profile;
    // Listed out of order, yet the arrays form in order of number. Logical drive 0 starts an array
    // with {0, 1} and 1 starts another with {2, 3}. Logical drive 2 holds {1, 2} and so overlaps
    // both; it joins the first one, which becomes {0, 1, 2}. The second keeps {2, 3}, so drive 2
    // ends up in two arrays.
    profile.logicalDrives = {logicalDrive(1, {2, 3}), logicalDrive(2, {1, 2}), logicalDrive(0, {0, 1}),
                             logicalDrive(4, {}), logicalDrive(3, {8, 9})};
    // Index 3 is the position in the list above, which holds logical drive 4.
    profile.logicalDrives[3].assignedDrives = 2; // configured, but its map names no drive
    controllerWith(profile);
    machine.reenumerate();

    const auto found = arrays();
    ASSERT_EQ(4u, found.size());
    struct Expected {
        Units logicalDrives;
        Units dataDrives;
    };
    const Expected expected[] = {{{0, 2}, {0, 1, 2}}, {{1}, {2, 3}}, {{3}, {8, 9}}, {{4}, {}}};
    for (std::size_t i = 0; i < 4; ++i) {
        // Array numbers run without gaps and differ from logical drive numbers: logical drive 3
        // forms array 2 here, because logical drive 2 was merged into array 0.
        EXPECT_EQ(i, found[i]->arrayNumber());
        EXPECT_EQ(expected[i].logicalDrives, drivesOf(found[i]->logicalDriveMap())) << i;
        EXPECT_EQ(expected[i].dataDrives, drivesOf(found[i]->dataDriveList())) << i;
        EXPECT_EQ(std::to_string(i), found[i]->getValueFor("ATTR_NAME_ARRAY_NUMBER"));
    }
    // One entry for each logical drive of the array, in ascending order; the handle of each
    // carries the logical drive's number as its device index.
    const auto& details = found[0]->logicalDriveDetails();
    ASSERT_EQ(2u, details.size());
    EXPECT_EQ(0, details.front().number);
    EXPECT_EQ(2, details.back().number);
    EXPECT_EQ("2", Core::SysMod::handleField(details.back().handle, Core::SysMod::HandleField::DeviceIndex));
    // The expected id is built from the controller's own id and the array number, so the check
    // holds whatever id the simulator gives the controller.
    EXPECT_EQ(controller()->getValueFor("ATTR_NAME_UNIQUE_ID") + ",A:1",
              found[1]->getValueFor("ATTR_NAME_UNIQUE_ID"));
}

TEST_F(ArrayDiscovery, ProbingStopsAtTheConfiguredCountOrTheUnitLimit)
{
    struct Case {
        const char* what;
        int configured;
        bool extendedCount;
        std::vector<uint16_t> numbers;
        std::vector<uint16_t> probed;
        // Set by the last case alone; the others keep 32, so their walk can go up to logical drive
        // 31.
        uint16_t maxLogicalUnits = 32;
    };
    // With two configured and 0 and 5 present, the walk finds the first at 0, passes 1 to 4 and
    // stops on the second at 5. With five configured the count is not reached, so it runs on to
    // 31, the last number below the limit of 32.
    const Case cases[] = {
        {"count reached after 5", 2, false, {0, 5}, upTo(5)},
        {"count beyond what exists", 5, false, {0, 5}, upTo(31)},
        {"count in the extended field", 2, true, {1, 3}, upTo(3)},
        {"nothing configured", 0, false, {0}, {}},
        // A count and a limit that no controller's maps could hold: the
        // walk ends at the largest limit a controller is taken at (the
        // first sense of a large controller goes out twice, to learn the
        // answer's size).
        {"count and limit of 0xFFFF", 0xFFFF, true, {0, 5}, withSizeProbe(upTo(Schema::LargestLogicalUnits - 1)),
         0xFFFF},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that neither arrays nor logged requests carry over from
        // the one before.
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.maxLogicalUnits = c.maxLogicalUnits;
        // The announced count is set apart from the logical drives that exist, so a case can
        // announce five where there are two.
        profile.configuredLogicalDrives = c.configured;
        profile.extendedLogicalDriveCount = c.extendedCount;
        for (uint16_t n : c.numbers)
            profile.logicalDrives.push_back(logicalDrive(n, {n}));
        SimController& sim = fixture.controllerWith(profile);
        fixture.machine.reenumerate();
        // Compares just as many senses as are expected; the total checked next is what rules out
        // further ones.
        EXPECT_EQ(c.probed, firstSensed(sim, c.probed.size())) << c.what;
        // Physical-drive discovery took the same numbers' answers from this
        // run's array discovery.
        EXPECT_EQ(c.probed.size(), sim.indexesOf(SenseLogicalDriveConfiguration).size()) << c.what;
        // With a count of zero nothing is sensed, so logical drive 0 exists in the simulator but
        // yields no array.
        EXPECT_EQ(c.configured == 0 ? 0u : c.numbers.size(), fixture.arrays().size()) << c.what;
    }
}

// Clearing the drive assignment deletes the logical drive: it is sent only
// to a controller that says it does not support rapid parity
// initialization, never to one whose information read said nothing.
TEST_F(ArrayDiscovery, RapidParityInitializationOnAControllerWithoutSupport)
{
    struct Case {
        const char* support; // null: the attribute is missing
        // Tells whether logical drive 1 gets an array. It is left out when support is denied and
        // also when the attribute is missing, although nothing is written in the latter case.
        bool grouped;
        bool cleared;
    };
    const Case cases[] = {
        {"ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE", true, false},
        {"ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_FALSE", false, true},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> state;
        if (c.support != nullptr)
            state["ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED"] = c.support;
        // Declared before the fixture, and therefore destroyed after it, so the state stays in
        // force for the fixture's whole life.
        ControllerState controllerState(state);
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.logicalDrives = {logicalDrive(0, {0, 1}), logicalDrive(1, {2, 3})};
        // The status goes on logical drive 1 alone. Logical drive 0 is healthy and must give its
        // array in all three cases, which shows that the special handling stays with the affected
        // drive.
        profile.logicalDrives[1].unitStatus = 19;
        SimController& sim = fixture.controllerWith(profile);
        fixture.machine.reenumerate();

        const std::string what = c.support != nullptr ? c.support : "missing";
        const auto found = fixture.arrays();
        ASSERT_EQ(c.grouped ? 2u : 1u, found.size()) << what;
        EXPECT_EQ(Units{0}, drivesOf(found[0]->logicalDriveMap())) << what;
        std::vector<Sim::BmicController::Request> writes;
        // The log covers the whole pass, reads included, so the writes have to be picked out by
        // opcode.
        for (const auto& request : sim.bmic->requests())
            if (request.opcode == SetLogicalDriveConfiguration)
                writes.push_back(request);
        ASSERT_EQ(c.cleared ? 1u : 0u, writes.size()) << what;
        if (c.cleared) {
            // The configuration is written back at its full 1024 bytes with the assignment in
            // bytes 10 and 11 cleared. Byte 98 must still match the controller's answer, which
            // shows that the other data was carried along and not replaced by an empty block.
            const Sim::BmicController::Request& write = writes.front();
            EXPECT_EQ(1, write.driveIndex);
            ASSERT_EQ(1024u, write.dataOut.size());
            EXPECT_EQ(0, write.dataOut[10]);
            EXPECT_EQ(0, write.dataOut[11]);
            EXPECT_EQ(profile.configuration(profile.logicalDrives[1])[98], write.dataOut[98]);
            // Not found, so the probe runs on to the unit limit.
            EXPECT_EQ(upTo(31), firstSensed(sim, 32));
        }
    }
}

// A configuration the controller answered in part is not written back
// with its assignment cleared: the discovery leaves the drive out, writes
// nothing and goes on, its arrays handed over as without the clear.
TEST_F(ArrayDiscovery, AConfigurationThatArrivedInPartIsNotClearedBack)
{
    ControllerState controllerState(std::map<std::string, std::string>{
        {"ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED", "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_FALSE"}});
    // Tries a short piece and one that lacks just the last byte of the 1024, so a nearly complete
    // answer must be treated as incomplete too.
    for (const uint32_t moved : {100u, 1023u}) {
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.logicalDrives = {logicalDrive(0, {0, 1}), logicalDrive(1, {2, 3})};
        profile.logicalDrives[1].unitStatus = 19;
        SimController& sim = fixture.controllerWith(profile);
        Sim::BmicController::Fault underrun;
        underrun.commandStatus = 2;
        underrun.dataLength = moved;
        // Tied to logical drive 1 and kept up without end: a repeated sense gets the same partial
        // answer, while logical drive 0 is still read in full.
        sim.bmic->injectFaultFor(SenseLogicalDriveConfiguration, underrun, Sim::BmicController::Forever, 1);
        fixture.machine.reenumerate();

        const auto found = fixture.arrays();
        ASSERT_EQ(1u, found.size()) << moved;
        EXPECT_EQ(Units{0}, drivesOf(found[0]->logicalDriveMap())) << moved;
        // Tests the direction and not one opcode, so a write of another kind would fail the test
        // as well.
        for (const auto& request : sim.bmic->requests())
            EXPECT_NE(Sim::BmicController::Direction::Out, request.direction)
                << moved << ": opcode " << static_cast<unsigned>(request.opcode) << " written";
        // The drive left out does not count as found, so the configured count of two is not
        // reached and the walk goes on to the unit limit.
        EXPECT_EQ(upTo(31), firstSensed(sim, 32)) << moved;
    }
}

TEST_F(ArrayDiscovery, MapSizesFollowTheUnitLimits)
{
    struct Case {
        unsigned short logicalUnits;
        unsigned short physicalUnits;
        uint16_t highDrive;
        std::size_t logicalBytes;
        std::size_t physicalBytes;
    };
    // The maps take one bit for each unit: 32 and 128 units need 4 and 16 bytes, 64 and 256 need 8
    // and 32. Drive 127 is the last bit of the smaller physical map, and drive 200 would not fit
    // into it.
    const Case cases[] = {{32, 128, 127, 4, 16}, {64, 256, 200, 8, 32}};
    for (const Case& c : cases) {
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.maxLogicalUnits = c.logicalUnits;
        profile.maxPhysicalUnits = c.physicalUnits;
        // Drive 5 is both a spare and an active spare, and the high drive is both a data drive and
        // a failed one, so the upper part of the map is checked in two different lists.
        profile.logicalDrives = {logicalDrive(0, {1, c.highDrive}, {5})};
        profile.logicalDrives[0].activeSpares = {5};
        profile.logicalDrives[0].failedDrives = {c.highDrive};
        fixture.controllerWith(profile);
        fixture.machine.reenumerate();
        const auto found = fixture.arrays();
        ASSERT_EQ(1u, found.size()) << c.physicalUnits;
        const Schema::Array& array = *found[0];
        EXPECT_EQ(c.logicalBytes, array.logicalDriveMap().byteCount());
        EXPECT_EQ(c.physicalBytes, array.dataDriveList().byteCount());
        EXPECT_EQ((Units{1, c.highDrive}), drivesOf(array.dataDriveList())) << c.physicalUnits;
        EXPECT_EQ(Units{5}, drivesOf(array.spareDriveList()));
        EXPECT_EQ(Units{5}, drivesOf(array.activeSpareList()));
        EXPECT_EQ(Units{c.highDrive}, drivesOf(array.failedDriveList()));
    }
}

// An extended map lies where the controller says; whatever of it lies
// beyond the answer reads as no drives.
TEST_F(ArrayDiscovery, ExtendedMapsOutsideTheAnswerReadAsEmpty)
{
    Sim::BmicControllerProfile profile;
    profile.maxPhysicalUnits = 256;
    profile.logicalDrives = {logicalDrive(0, {0}), logicalDrive(1, {1})};
    SimController& sim = controllerWith(profile);
    std::vector<uint8_t> partly = profile.configuration(profile.logicalDrives[0]);
    // The offset is stored low byte first: 0xF8 and 0x03 make 0x03F8, or 1016. The eight bytes
    // that fit before the answer's end at 1024 cover drives 0 to 63.
    partly[250] = 0xF8; // 1016: eight bytes inside, 24 beyond
    partly[251] = 0x03;
    partly[1016] = 0x01; // drive 0
    // Drive n is bit n % 8 of byte n / 8, so the top bit of the map's eighth byte is drive 7 * 8 +
    // 7 = 63.
    partly[1023] = 0x80; // drive 63
    // Replaces the answer made from the profile, so it has to come after controllerWith and before
    // the pass.
    sim.bmic->setBlock(SenseLogicalDriveConfiguration, 0, 0, partly);
    std::vector<uint8_t> beyond = profile.configuration(profile.logicalDrives[1]);
    // Both bytes at 0xFF put the offset at 65535, so no byte of this map lies inside the answer.
    beyond[250] = 0xFF;
    beyond[251] = 0xFF;
    sim.bmic->setBlock(SenseLogicalDriveConfiguration, 0, 1, beyond);
    machine.reenumerate();

    const auto found = arrays();
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ((Units{0, 63}), drivesOf(found[0]->dataDriveList()));
    // The logical drive still forms an array of its own, one without data drives.
    EXPECT_EQ(Units{}, drivesOf(found[1]->dataDriveList()));
}

TEST_F(ArrayDiscovery, TransientDrivesSpareTypeAndAcceleratedIO)
{
    ControllerState state(
        std::map<std::string, std::string>{{"ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE"}});
    Sim::BmicControllerProfile profile;
    Sim::BmicLogicalDriveProfile moved = logicalDrive(0, {0, 1, 2}, {20});
    moved.hasOriginal = true;
    // Drives 3 and 4 belonged to the original set but not to the present {0, 1, 2}, which makes
    // them candidates for the transient list. Drive 4 drops out because logical drive 3 uses it as
    // a spare, so 3 alone remains.
    moved.originalDataDrives = {0, 1, 2, 3, 4};
    moved.moreUnitFlags = 0x09;
    // Shares drives 1 and 2 with logical drive 0 and therefore joins its array, where their
    // differing flags have to be brought to one answer.
    Sim::BmicLogicalDriveProfile sameDrives = logicalDrive(1, {1, 2});
    sameDrives.moreUnitFlags = 0x01; // roams, but has no spares; not accelerated
    Sim::BmicLogicalDriveProfile roamingAlone = logicalDrive(2, {10, 11});
    roamingAlone.moreUnitFlags = 0x09;
    Sim::BmicLogicalDriveProfile usesFour = logicalDrive(3, {30}, {4});
    Sim::BmicLogicalDriveProfile noSpares = logicalDrive(4, {40});
    noSpares.moreUnitFlags = 0x01;
    profile.logicalDrives = {moved, sameDrives, roamingAlone, usesFour, noSpares};
    controllerWith(profile);
    machine.reenumerate();

    const auto found = arrays();
    ASSERT_EQ(4u, found.size());
    EXPECT_EQ(Units{3}, drivesOf(found[0]->transientDataDriveList())); // 4 is a spare elsewhere
    EXPECT_EQ(Schema::Array::ROAMING_SPARES, found[0]->spareType());
    // Logical drive 0 is accelerated but logical drive 1 in the same array is not, and that is
    // enough to make the array count as not accelerated.
    EXPECT_FALSE(found[0]->isAcceleratedIOMode());
    EXPECT_EQ("ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING", found[0]->getValueFor("ATTR_NAME_SPARE_REBUILD_MODE"));
    // This array's logical drive has the roaming flag but no spare, so the flag is not taken over
    // and the type stays dedicated. Acceleration does not depend on spares and is kept.
    EXPECT_EQ(Schema::Array::DEDICATED_SPARES, found[1]->spareType());
    EXPECT_TRUE(found[1]->isAcceleratedIOMode());
    EXPECT_EQ(Schema::Array::DEDICATED_SPARES, found[3]->spareType());
}

TEST_F(ArrayDiscovery, BareArraysAreCarriedOverAfterTheFormedOnes)
{
    Sim::BmicControllerProfile profile;
    profile.logicalDrives = {logicalDrive(0, {0, 1})};
    controllerWith(profile);
    machine.reenumerate();
    ASSERT_TRUE(controller());

    // Builds an array with data drives but no logical drive. Its number 7 is not meant to last:
    // the one carried over is expected as number 1, next after the formed array 0.
    auto bare = [](std::vector<uint16_t> data) {
        PhysicalDriveMap drives(uint64_t(16));
        for (uint16_t n : data)
            drives.set(n);
        PhysicalDriveMap none(uint64_t(16));
        return new Schema::Array(7, LogicalDriveMap(uint64_t(4)), drives, none, none, none, none, {},
                                 Schema::Array::ROAMING_SPARES, false);
    };
    // Of the three arrays added here, the one with {6, 7} survives the next pass. The one with {1,
    // 9} is dropped because drive 1 belongs to the formed array, and the one with {12} because it
    // is marked deleted.
    controller()->receive(Common::shared_ptr<Core::Device>(bare({6, 7})));
    controller()->receive(Common::shared_ptr<Core::Device>(bare({1, 9})));
    Schema::Array* deleted = bare({12});
    deleted->isDeleted(true);
    controller()->receive(Common::shared_ptr<Core::Device>(deleted));
    // One formed and three bare arrays, which confirms the starting point before the second pass
    // sorts them out.
    ASSERT_EQ(4u, arrays().size());

    machine.reenumerate();
    const auto found = arrays();
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ((Units{0, 1}), drivesOf(found[0]->dataDriveList()));
    EXPECT_EQ((Units{6, 7}), drivesOf(found[1]->dataDriveList()));
    EXPECT_EQ(1, found[1]->arrayNumber());
    EXPECT_EQ(Schema::Array::DEDICATED_SPARES, found[1]->spareType()); // no spares to roam
    EXPECT_TRUE(found[1]->logicalDriveDetails().empty());
}

TEST_F(ArrayDiscovery, AFailedSenseHandsNothingOverAndFailsTheReenumeration)
{
    Sim::BmicControllerProfile profile;
    profile.logicalDrives = {logicalDrive(0, {0, 1}), logicalDrive(1, {2, 3})};
    SimController& sim = controllerWith(profile);
    machine.reenumerate();
    // Shows that both arrays were there before the fault, so an empty result later means they were
    // taken away and not that they were never found.
    ASSERT_EQ(2u, arrays().size());

    // Logical drive 0 still answers and the failure comes at logical drive 1. The empty array list
    // afterwards shows that the part already read is not handed over by itself.
    sim.bmic->injectFaultFor(SenseLogicalDriveStatus, Sim::checkCondition(4, 0x44, 0), Sim::BmicController::Forever,
                             1);
    const Core::Device::ResultList results = machine.reenumerate();
    EXPECT_TRUE(arrays().empty());
    const Core::OperationReturn* failure = firstFailure(results);
    ASSERT_NE(nullptr, failure);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", failure->getValueFor("ATTR_NAME_STATUS"));
    // The sense key 4 given to the injected fault has to reach the caller in the failed result.
    EXPECT_EQ("4", failure->getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    // The last result is checked as well: the failure must not stay hidden in an earlier entry of
    // the list while the pass ends with success.
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", results.back().getValueFor("ATTR_NAME_STATUS"));
    // The failing sense of logical drive 1 is the last one sent.
    EXPECT_EQ(1, sim.indexesOf(SenseLogicalDriveStatus).back());
}

TEST_F(ArrayDiscovery, TheFilterWithholdsDiscoveryFromAControllerNotOkOrInHbaMode)
{
    struct Case {
        std::map<std::string, std::string> state;
        const char* reason;
    };
    // HBA mode is recognised by either of two attributes, the controller mode or the enabled flag,
    // and both lead to the same reason.
    const Case cases[] = {
        {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE"},
        {{{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE"},
    };
    for (const Case& c : cases) {
        ControllerState state(c.state);
        ControllerFixture fixture;
        Sim::BmicControllerProfile profile;
        profile.logicalDrives = {logicalDrive(0, {0, 1})};
        SimController& sim = fixture.controllerWith(profile);
        fixture.machine.reenumerate();
        EXPECT_TRUE(fixture.arrays().empty()) << c.reason;
        // Only physical-drive discovery sensed the logical drive.
        EXPECT_EQ(std::vector<uint16_t>{0}, sim.indexesOf(SenseLogicalDriveConfiguration)) << c.reason;
        // The reason is kept on the controller, so a withheld discovery can be told from one that
        // ran and found no arrays.
        const auto reason = fixture.controller()->getUnavailableOperationReason("OPERATION_DISCOVER_ARRAYS");
        ASSERT_TRUE(reason) << c.reason;
        EXPECT_EQ(c.reason, reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    }
}

TEST(ControllerStatusFilters, MismatchedPortModesOnlyMatterWithMixedModeSupport)
{
    ControllerFixture fixture;
    fixture.controllerWith(Sim::BmicControllerProfile());
    fixture.machine.reenumerate();
    const auto controller = fixture.controller();
    ASSERT_TRUE(controller);
    // Placed below the controller by hand, as the filter is applied to the drive but takes its
    // answer from the controller above it.
    Common::shared_ptr<Core::Device> drive(new Schema::PhysicalDrive("", 3, Schema::PhysicalDrive::DATA_DRIVE));
    controller->receive(drive);
    drive->Receive(Core::Attribute("ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"));

    // The drive's ports already mismatch here and the filter still lets it pass; the same drive is
    // refused once the controller announces mixed mode support.
    EXPECT_TRUE(FilterControllerStatusHBAMode().applyImpl(drive).isAvailable());
    controller->Receive(
        Core::Attribute("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"));
    const Core::FilterReturn refused = FilterControllerStatusHBAMode().applyImpl(drive);
    EXPECT_FALSE(refused.isAvailable());
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS",
              refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ("The controller has connected physical drives with mismatched port modes.",
              refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    {
        // With a search memo open the drives' ports are read afresh.
        Core::DeviceSearchMemo memo;
        EXPECT_FALSE(FilterControllerStatusHBAMode().applyImpl(drive).isAvailable());
        // The memo stays open while the attribute goes to TRUE and back to FALSE. The answer has
        // to follow both changes, so a result remembered from the previous call would fail here.
        drive->Receive(Core::Attribute("ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE"));
        EXPECT_TRUE(FilterControllerStatusHBAMode().applyImpl(drive).isAvailable());
        drive->Receive(Core::Attribute("ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"));
        EXPECT_FALSE(FilterControllerStatusHBAMode().applyImpl(drive).isAvailable());
        // The controller's answer serves every device below it, and goes
        // when the controller changes.
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS",
                  FilterControllerStatusHBAMode().applyImpl(controller).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        // The ports still mismatch at this point, so the changed reason also shows that HBA mode
        // is reported ahead of the mismatch.
        controller->Receive(Core::Attribute("ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"));
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE",
                  FilterControllerStatusHBAMode().applyImpl(drive).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    }

    // This drive has no controller above it and so no status to read; the filter treats that as
    // not OK and refuses.
    const Core::FilterReturn notOk = FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(
        Common::shared_ptr<Core::Device>(new Schema::PhysicalDrive("", 4, Schema::PhysicalDrive::DATA_DRIVE)));
    EXPECT_FALSE(notOk.isAvailable());
    EXPECT_EQ("Controller attr ATTR_NAME_STATUS is not OK", notOk.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
}

} // namespace

namespace {

// An array of the given data drives in maps of 128 bytes (1024 drives).
Operations::_ArrayInfo arrayOf(std::vector<unsigned> drives, unsigned logicalDrive)
{
    Operations::_ArrayInfo info;
    // The larger map has to be in place before the bits are set, as the tests use drive numbers up
    // to 1023.
    info.dataDrives = PhysicalDriveMap(128);
    info.logicalDrives.set(logicalDrive);
    for (unsigned drive : drives)
        info.dataDrives.set(drive);
    return info;
}

// Counts upward through the map, so the numbers come out sorted and can be compared with a plain
// list.
std::vector<unsigned> drivesOf(const PhysicalDriveMap& map)
{
    std::vector<unsigned> drives;
    for (unsigned n = 0; n < map.size(); ++n)
        if (map.isSet(n))
            drives.push_back(n);
    return drives;
}

// Logical drives sharing a data drive anywhere in the map form one array,
// with the first array that shares one; the others stay arrays of their
// own, and an array kept separate merges nothing.
TEST(ArrayInfoList, LogicalDrivesSharingADriveAnywhereInTheMapFormOneArray)
{
    Common::list<Operations::_ArrayInfo> arrays;
    // {1, 2} and {1000} start two arrays, and {300, 1000} joins the second through drive 1000. {2,
    // 300} then overlaps both, the first through 2 and the second through 300. It goes to the
    // first, giving {1, 2, 300}, and the second stays {300, 1000}: the two arrays are not joined
    // although both now hold drive 300.
    Operations::AddArrayInfoToList(arrayOf({1, 2}, 0), arrays, false);
    Operations::AddArrayInfoToList(arrayOf({1000}, 1), arrays, false);
    Operations::AddArrayInfoToList(arrayOf({300, 1000}, 2), arrays, false);
    const auto merged = Operations::AddArrayInfoToList(arrayOf({2, 300}, 3), arrays, false);
    // With the last argument true, an overlap still finds the array holding drive 1000 and returns
    // it, but drive 7 is not added to it. The next call overlaps nothing, so its entry is appended
    // as a third array in spite of the flag.
    const auto kept = Operations::AddArrayInfoToList(arrayOf({7, 1000}, 4), arrays, true);
    const auto apart = Operations::AddArrayInfoToList(arrayOf({1023}, 5), arrays, true);

    std::vector<std::vector<unsigned>> drives;
    for (const Operations::_ArrayInfo& array : arrays)
        drives.push_back(drivesOf(array.dataDrives));
    EXPECT_EQ((std::vector<std::vector<unsigned>>{{1, 2, 300}, {300, 1000}, {1023}}), drives);
    // Comparing iterators shows which entry was returned, not just one with equal content. It
    // relies on iterators into the list staying valid while later calls append to it.
    EXPECT_EQ(arrays.begin(), merged);
    EXPECT_TRUE(arrays.begin()->logicalDrives.isSet(3));
    EXPECT_EQ(std::next(arrays.begin()), kept) << "the first array holding drive 1000, unchanged";
    EXPECT_FALSE(kept->dataDrives.isSet(7));
    EXPECT_TRUE(kept->logicalDrives.isSet(1) && kept->logicalDrives.isSet(2));
    EXPECT_EQ(std::prev(arrays.end()), apart);
}

} // namespace
