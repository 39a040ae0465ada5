// The array's spare-drive write on the simulated controller: the spare set
// and the mode bit each logical drive's configuration is sent with, byte for
// byte, the array without logical drives that keeps them itself, the
// arguments' failure reasons, the filter's refusals and the drives the
// capability offers in each mode.
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "operations/config/arrays/spares/WriteManageSpareDrive.h"
#include "tests/operations/config/RefusedWrites.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/config/SpareMapBlock.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr const char* Sas = "ATTR_VALUE_INTERFACE_SAS";
constexpr const char* Sata = "ATTR_VALUE_INTERFACE_SATA";
constexpr const char* Roaming = "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING";
constexpr const char* Dedicated = "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED";
constexpr const char* Unassigned = "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
constexpr const char* Spare = "ATTR_VALUE_DRIVE_TYPE_SPARE";
constexpr const char* Data = "ATTR_VALUE_DRIVE_TYPE_DATA";
using DevicePtr = Common::shared_ptr<Core::Device>;
// The arrays publish this as their blocks per physical drive, and pd() gives each drive the same
// 1000 blocks, so a drive fits exactly and one of 999 blocks is the largest that is too small.
constexpr const char* ArrayBlocks = "1000";

using ConfigTest::ExtendedSpareMap;

// The patterned block, whose write policy (3) gives the stamp one version.
std::vector<uint8_t> configuration(unsigned short units)
{
    std::vector<uint8_t> block = ConfigTest::patternedConfiguration(units);
    // Byte 274 has to be fixed here because expectedSet() starts from this same block and then
    // states the version bytes outright; another policy value in the pattern could call for other
    // version bytes.
    block[274] = 3;
    return block;
}

// A controller in one of four setups, roaming spares and predictive rebuild each on or off, with
// helpers that hang arrays, logical drives and physical drives below it. Tests build a new rig per
// case, because performing changes both the device tree and the recorded requests.
struct SpareRig : ConfigTest::ControllerRig {
    explicit SpareRig(unsigned short units = 128, bool roaming = false, bool predictive = false)
        : ControllerRig(units), units(units)
    {
        // Both attributes are published in either state, so a case that turns a feature off tests
        // an explicit "no" and not an absent attribute.
        says({{"ATTR_NAME_ROAMING_SPARES_SUPPORTED",
               roaming ? "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE" : "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_FALSE"},
              {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", predictive ? "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"
                                                                : "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"}});
        // Opcode 0x50 reads a logical drive's configuration and 0x51 writes it back. Whatever
        // logical drive is sensed gets this block, so a set differs from it only where the
        // operation wrote.
        bmic->setBlock(0x50, configuration(units));
    }
    // Array `number` over drives 0 and 1 with `spares`, its logical drives
    // `logical` (numbers), SAS drives of 1000 blocks and fault tolerant.
    Common::shared_ptr<Schema::Array> spareArray(unsigned short number, std::initializer_list<unsigned> spares,
                                                 std::initializer_list<unsigned> logical,
                                                 Schema::Array::ArraySpareType type = Schema::Array::DEDICATED_SPARES)
    {
        // The empty map also fixes the width of the data and spare maps below: 16 bytes for 128
        // drives, 32 for 256. Every map of one array has to have the width its controller uses.
        const PhysicalDriveMap none(Schema::physicalDriveMapBytes(units));
        // The data drives follow from the array number as 2n and 2n+1, so array 0 holds drives 0
        // and 1 and array 1 holds drives 2 and 3. The maps only name drives by number; a test adds
        // the devices it needs with pd() and logicalDrive().
        auto made = SchemaTest::attach(
            controller->getDevicePtr(),
            SchemaTest::make<Schema::Array>(number, SchemaTest::mapOf<LogicalDriveMap>(4, logical),
                                            SchemaTest::mapOf(none.byteCount(), {2u * number, 2u * number + 1}), none,
                                            SchemaTest::mapOf(none.byteCount(), spares), none, none,
                                            Common::list<Schema::Array::LogicalDriveDetails>(), type, false));
        set(*made, {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", ArrayBlocks},
                    {"ATTR_NAME_INTERFACE", Sas},
                    {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                    {"ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE"}});
        return made;
    }
    // Physical drive "PD-n": OK, SAS, 1000 blocks and unassigned unless
    // `more` says otherwise.
    Common::shared_ptr<Schema::PhysicalDrive> pd(unsigned short number, const Attributes& more = {})
    {
        // The unique ID is what the operation's arguments name, so drive(6) is addressed as "PD-6"
        // throughout.
        auto made = drive(number, {{"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(number)},
                                   {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                   {"ATTR_NAME_INTERFACE", Sas},
                                   {"ATTR_NAME_TOTAL_BLOCKS", "1000"},
                                   {"ATTR_NAME_DRIVE_TYPE", Unassigned}});
        set(*made, more);
        return made;
    }
    // Makes `drive` a spare of each of `arrays`, as discovery links them.
    static void spareOf(const Common::shared_ptr<Schema::PhysicalDrive>& drive,
                        std::initializer_list<Common::shared_ptr<Schema::Array>> arrays)
    {
        // This links from the drive's side only and leaves the array's spare map alone. A test
        // that wants a consistent present spare names the drive in spareArray() and calls this as
        // well.
        Common::shared_ptr<Core::DeviceAssociation> links(new Core::DeviceAssociation("ASSOCIATION_SPARE_DRIVE"));
        for (const auto& array : arrays)
            links->receive(array->getDevicePtr());
        // The drive type changes together with the link, since pd() published the drive as
        // unassigned and a linked spare with that type would contradict itself.
        drive->receive(links);
        set(*drive, {{"ATTR_NAME_DRIVE_TYPE", Spare}});
    }
    // Through the array, as callers perform it: its guard first.
    Core::OperationReturn perform(const Common::shared_ptr<Schema::Array>& array, const Attributes& arguments)
    {
        return ConfigTest::performOn<Operations::WriteManageSpareDrive>(*array, arguments);
    }
    // Kept so that spareArray() can size its maps for the controller it attaches to.
    unsigned short units;
    // The drive a filter case may spoil.
    Common::shared_ptr<Schema::PhysicalDrive> candidate;
};

// The filter's reason on `array` (empty: offered); where it refuses, the
// change performed there anyway (on an array rebuilding onto its spare,
// say) leaves the spare maps as they are.
void expectFilterAnswer(SpareRig& rig, Schema::Array& array, const std::string& reason)
{
    // Asks the filter directly, without performing, so the reason compared is the filter's own
    // answer.
    EXPECT_EQ(reason, ConfigTest::reasonOf(Operations::WriteManageSpareDrive().pFilter()->applyImpl(array.getDevicePtr())));
    if (reason.empty())
        return;
    // Requests recorded before this point are dropped, so that the check that nothing was written
    // judges the refused change alone.
    rig.bmic->clearRequests();
    // PD-6 is the drive both callers add to the tree. The argument is therefore a real drive, and
    // the refusal has to come from the state of the array or controller.
    ConfigTest::expectRefusedWithNothingWritten(
        rig, ConfigTest::performOn<Operations::WriteManageSpareDrive>(array, {{"ATTR_NAME_UNIQUE_ID", "PD-6"}}), reason);
}

// The set a logical drive's configuration should carry: the sensed block
// with its spare map written, bit 0 of byte 26 as given (-1: as sensed) and
// the stamp's version fields.
std::vector<uint8_t> expectedSet(unsigned short units, const std::vector<uint8_t>& spareBytes, int modeBit)
{
    // Starts from the same bytes the rig answers a sense with, so any byte the operation changes
    // beyond those listed here shows up as a difference.
    std::vector<uint8_t> block = ConfigTest::withSpareMap(configuration(units), units, spareBytes);
    // With 0 or 1 only the lowest bit of byte 26 is replaced and the other seven stay as sensed.
    // For instance 0x5A with mode 1 becomes 0x5B, and with mode 0 stays 0x5A.
    if (modeBit >= 0)
        block[26] = static_cast<uint8_t>((block[26] & ~1u) | static_cast<unsigned>(modeBit));
    // Byte 83 is not among the fields set here, so it is expected to go out exactly as it was
    // sensed.
    block[82] = 16;
    block[84] = 0;
    block[85] = 0;
    block[86] = 8;
    return block;
}

// The offsets at which two blocks differ, and a length that differs.
std::vector<std::size_t> differences(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& sent)
{
    std::vector<std::size_t> found;
    // Runs to the longer length, and the two bounds tests come before the comparison so neither
    // vector is read past its end. Four expected bytes against six sent, the first four equal,
    // give {4, 5}; equal blocks give an empty list. A failing test then prints offsets instead of
    // two whole blocks.
    for (std::size_t i = 0; i < std::max(expected.size(), sent.size()); ++i)
        if (i >= expected.size() || i >= sent.size() || expected[i] != sent[i])
            found.push_back(i);
    return found;
}

// Two controller sizes cover both widths of the spare map, and each runs with and without roaming
// support, because the mode bit may only change where the controller supports roaming.
TEST(ManageSpareDrive, EveryFaultTolerantLogicalDriveGetsTheWholeSetAndTheMode)
{
    for (unsigned short units : {128, 256}) {
        for (bool roaming : {false, true}) {
            SCOPED_TRACE(std::to_string(units) + (roaming ? " roaming" : " dedicated only"));
            SpareRig rig(units, roaming);
            const auto array = rig.spareArray(0, {5}, {0, 1});
            // One fault tolerant and one RAID 0 logical drive share the array, so the single set
            // expected below also proves which of the two was chosen.
            rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}});
            rig.logicalDrive(array, 1, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
            const auto present = rig.pd(5);
            SpareRig::spareOf(present, {array});
            const auto added = rig.pd(7);
            // The IDs given are the whole new set, not an addition: present spare PD-5 has to be
            // named again to stay, next to the new PD-7. Leaving it out would remove it, as the
            // run without any drive shows.
            const Core::OperationReturn result =
                rig.perform(array, {{"ATTR_NAME_SPARE_REBUILD_MODE", Roaming}, {"ATTR_NAME_UNIQUE_ID", "PD-5"},
                                    {"ATTR_NAME_UNIQUE_ID", "PD-7"}});
            EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
            // The RAID 0 logical drive is left alone without predictive
            // spare rebuild.
            const auto sets = rig.sent(0x51);
            // An assertion and not an expectation, because sets[0] is read right after it.
            ASSERT_EQ(1u, sets.size());
            EXPECT_EQ(0u, sets[0].driveIndex);
            // The map is as wide as the controller's: 16 bytes up to 128 drives, 32 for the 256
            // used here.
            std::vector<uint8_t> spares(units > 128 ? 32 : 16, 0);
            // Drive n is bit n % 8 of byte n / 8, lowest bit first: drive 5 gives 0x20 and drive 7
            // gives 0x80, together 0xA0 in byte 0.
            spares[0] = 0xA0; // drives 5 and 7
            // Roaming is asked for in both rounds. Without support the request does not fail; bit
            // 0 of byte 26 just goes out as sensed, which is what -1 stands for.
            EXPECT_EQ(std::vector<std::size_t>(), differences(expectedSet(units, spares, roaming ? 1 : -1), sets[0].dataOut));
            // The drive's published type changes as soon as the write succeeds, while the array's
            // own spare map still holds only drive 5.
            EXPECT_EQ(Spare, added->getValueFor("ATTR_NAME_DRIVE_TYPE"));
            // The array device's own set waits for discovery.
            EXPECT_EQ(1u, array->spareDriveList().count());
        }
    }
}

// Starts from the opposite state, a roaming array with a spare, so that both the emptied map and
// the cleared mode bit are real changes.
TEST(ManageSpareDrive, NoDriveEmptiesTheMapsAndMakesTheModeDedicated)
{
    SpareRig rig(128, true, true);
    const auto array = rig.spareArray(0, {5}, {0}, Schema::Array::ROAMING_SPARES);
    rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
    // An unassigned drive the filter can offer, left out of the set.
    rig.pd(9);
    // No argument at all is a valid request here and means the empty set; it is not reported as a
    // missing argument.
    const Core::OperationReturn emptied = rig.perform(array, {});
    ASSERT_TRUE(static_cast<bool>(emptied)) << emptied.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    // With predictive spare rebuild the RAID 0 logical drive is written too.
    const auto sets = rig.sent(0x51);
    ASSERT_EQ(1u, sets.size());
    // Expects 16 zero bytes for the map and mode bit 0, although no mode was asked for: an empty
    // set is written as dedicated.
    EXPECT_EQ(std::vector<std::size_t>(), differences(expectedSet(128, std::vector<uint8_t>(16, 0), 0), sets[0].dataOut));
}

// With no logical drive there is no configuration to carry the spare set, so the operation has to
// store the set and the mode in the array device, where a later step can find them.
TEST(ManageSpareDrive, AnArrayWithoutLogicalDrivesKeepsTheSetItselfAndNothingIsSent)
{
    SpareRig rig(128, true);
    const auto array = rig.spareArray(0, {}, {});
    rig.pd(6);
    // The mode follows the drive here, while the test above gives it first; the two kinds of
    // argument may come in either order.
    ASSERT_TRUE(static_cast<bool>(
        rig.perform(array, {{"ATTR_NAME_UNIQUE_ID", "PD-6"}, {"ATTR_NAME_SPARE_REBUILD_MODE", Roaming}})));
    // Not even a sense goes out, since there is no logical drive whose configuration could be
    // read.
    EXPECT_TRUE(rig.bmic->requests().empty());
    // The opposite of an array with logical drives, whose device keeps its old map after the
    // write: here the device's map is the only record of the new set.
    EXPECT_EQ(SchemaTest::mapOf(16, {6}), array->spareDriveList());
    EXPECT_EQ(Schema::Array::ROAMING_SPARES, array->spareType());
    // The last mode given counts; a set emptied again is dedicated.
    ASSERT_TRUE(static_cast<bool>(rig.perform(
        array, {{"ATTR_NAME_SPARE_REBUILD_MODE", Roaming}, {"ATTR_NAME_SPARE_REBUILD_MODE", Dedicated},
                {"ATTR_NAME_UNIQUE_ID", "PD-6"}})));
    EXPECT_EQ(Schema::Array::DEDICATED_SPARES, array->spareType());
    // A mode without a drive: the empty set takes precedence over the roaming mode asked for, and
    // it also drops PD-6, which the previous step had stored.
    rig.perform(array, {{"ATTR_NAME_SPARE_REBUILD_MODE", Roaming}});
    EXPECT_EQ(0u, array->spareDriveList().count());
    EXPECT_EQ(Schema::Array::DEDICATED_SPARES, array->spareType());
}

// Each case spoils PD-6 and names a sound PD-7 after it. One unfit drive has to fail the entire
// request, so PD-7 must not be written on its own.
TEST(ManageSpareDrive, ADriveThatCannotBeASpareFailsTheRunBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        // Overrides for PD-6. An empty value here means that the attribute is removed altogether,
        // which the loop below does after the drive is made.
        Attributes drive;
        bool predictive;
        const char* status;
        // Empty when the case is expected to succeed; the number of sets and the final drive type
        // are derived from that.
        const char* reason;
    };
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    // The limits are pinned from both sides: 999 blocks fail against the array's 1000, while a
    // drive with no size passes. Predictive failure counts as a bad status only under predictive
    // rebuild. The last case has two faults, the interface and 10 blocks, and reports the drive
    // type, so the interface is tested before the size.
    const Case cases[] = {
        {"failed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, false, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK"},
        {"no status", {{"ATTR_NAME_STATUS", ""}}, false, Failure, "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK"},
        {"predictive failure under predictive rebuild", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}}, true,
         Failure, "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK"},
        {"predictive failure without it", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}}, false,
         "ATTR_VALUE_STATUS_SUCCESS", ""},
        {"too small", {{"ATTR_NAME_TOTAL_BLOCKS", "999"}}, false, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_SPARE_DRIVE_SIZE_TOO_SMALL"},
        {"without a size", {{"ATTR_NAME_TOTAL_BLOCKS", ""}}, false, "ATTR_VALUE_STATUS_SUCCESS", ""},
        {"other interface, too small", {{"ATTR_NAME_INTERFACE", Sata}, {"ATTR_NAME_TOTAL_BLOCKS", "10"}}, false, Failure,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpareRig rig(128, false, c.predictive);
        const auto array = rig.spareArray(0, {}, {0});
        rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
        auto drive = rig.pd(6, c.drive);
        // pd() has published the empty string; clearing it turns "blank" into "absent", which is
        // what the cases without a status or size are about.
        for (const auto& attribute : c.drive)
            if (attribute.second.empty())
                drive->Clear(attribute.first);
        // Also keeps the filter satisfied. If PD-6 were the only drive, the array could be refused
        // for having no assignable spare before PD-6's own reason is found.
        rig.pd(7);
        const Core::OperationReturn result =
            rig.perform(array, {{"ATTR_NAME_UNIQUE_ID", "PD-6"}, {"ATTR_NAME_UNIQUE_ID", "PD-7"}});
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        const bool done = std::string(c.reason).empty();
        // One logical drive, so success means exactly one set. On failure PD-6 also has to keep
        // its unassigned type, not just stay out of the configuration.
        EXPECT_EQ(done ? 1u : 0u, rig.sent(0x51).size());
        EXPECT_EQ(done ? Spare : Unassigned, drive->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    }
}

// Covers an ID that no device has and one that belongs to a logical drive. The second shows that
// finding a device is not enough; it has to be a physical drive.
TEST(ManageSpareDrive, AUniqueIdOfNoPhysicalDriveIsAnInvalidArgument)
{
    for (const char* id : {"PD-9", "LD-0"}) {
        SCOPED_TRACE(id);
        SpareRig rig;
        const auto array = rig.spareArray(0, {}, {0});
        rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}, {"ATTR_NAME_UNIQUE_ID", "LD-0"}});
        rig.pd(6);
        const Core::OperationReturn result =
            rig.perform(array, {{"ATTR_NAME_UNIQUE_ID", "PD-6"}, {"ATTR_NAME_UNIQUE_ID", id}});
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_NAME_UNIQUE_ID", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        // PD-6 comes first and is valid, yet nothing is sent: all IDs are resolved before the
        // first request, so a bad later argument cannot leave a half-done change.
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// Performing does not apply the capability: the visit takes only the
// drives it would offer, and refuses the rest with nothing sent and the
// tree as it was.
TEST(ManageSpareDrive, TakesOnlyTheDrivesItsCapabilityOffers)
{
    struct Case {
        const char* name;
        // The number of the one drive named in the request, as in "PD-6".
        unsigned short named;
        bool roaming; // the controller supports roaming spares
        bool taken;
    };
    // Another array's spare may be shared while that array is dedicated, as with drive 5, but not
    // when it roams, as with drive 7. Drive 2 belongs to the other array because array 1 is built
    // over drives 2 and 3.
    const Case cases[] = {
        {"an unassigned OK drive", 6, false, true},
        {"the array's present spare", 4, false, true},
        {"a data drive of this array", 0, false, false},
        {"a data drive of another array", 2, false, false},
        {"a spare of another dedicated array", 5, false, true},
        {"a spare of another array that roams", 7, true, false},
        {"a failed drive", 8, false, false},
        {"a drive of another interface", 9, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpareRig rig(128, c.roaming);
        const auto array = rig.spareArray(0, {4}, {0});
        rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
        const auto other = rig.spareArray(1, {5}, {1});
        const auto roamer = rig.spareArray(2, {7}, {2}, Schema::Array::ROAMING_SPARES);
        // All drives exist in every case, so only the drive named and the roaming support vary.
        // PD-6 always fits, which keeps the filter from refusing the array for want of spares
        // before the named drive is judged.
        rig.pd(0, {{"ATTR_NAME_DRIVE_TYPE", Data}});
        rig.pd(2, {{"ATTR_NAME_DRIVE_TYPE", Data}});
        SpareRig::spareOf(rig.pd(4), {array});
        SpareRig::spareOf(rig.pd(5), {other});
        rig.pd(6);
        SpareRig::spareOf(rig.pd(7), {roamer});
        rig.pd(8, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
        rig.pd(9, {{"ATTR_NAME_INTERFACE", Sata}});
        // Looks the drive up by the same unique ID the request will use, so the type is read from
        // the very device the operation works on.
        Core::DeviceFinder finder(rig.controller->getDevicePtr());
        finder.AddAttribute(Core::Attribute("ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(c.named)));
        const DevicePtr named = finder.find(Core::DeviceFinder::DOWN);
        // Read before performing. The refused drives do not share one type (data, spare or
        // unassigned), so "as it was" needs the earlier value.
        const std::string typeBefore = named->getValueFor("ATTR_NAME_DRIVE_TYPE");
        const Core::OperationReturn result = rig.perform(array, {{"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(c.named)}});
        EXPECT_EQ(c.taken, static_cast<bool>(result)) << result.getValueFor("ATTR_NAME_STATUS");
        if (c.taken) {
            EXPECT_EQ(1u, rig.sent(0x51).size());
            EXPECT_EQ(Spare, named->getValueFor("ATTR_NAME_DRIVE_TYPE"));
            continue;
        }
        EXPECT_TRUE(rig.sent(0x51).empty());
        // A refused drive does not even cause the configuration to be sensed; the check comes
        // before any traffic to the controller.
        EXPECT_TRUE(rig.sent(0x50).empty());
        EXPECT_EQ(typeBefore, named->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    }
}

// A configuration refused, or answered in part (100 bytes, all but the
// last), stops the writes before the first; answered whole, both fault
// tolerant drives are written.
TEST(ManageSpareDrive, ARefusedSenseOrAMapOutsideTheBlockStopsTheWrites)
{
    // The second cut is one byte short of the 1024-byte block: a nearly complete answer must not
    // be written back either, since the missing end would be made up.
    const Sim::BmicController::Fault cut = Sim::underrun(100), allButOne = Sim::underrun(1023);
    // Sense key 5 is an illegal request and code 0x24 an invalid field in the command; the key is
    // the value looked for in the result below.
    const Sim::BmicController::Fault refused = Sim::checkCondition(5, 0x24, 0);
    // A null pointer stands for the round without a fault. It is the control case showing that the
    // same setup does write when the block arrives whole.
    const Sim::BmicController::Fault* const faults[] = {nullptr, &refused, &cut, &allButOne};
    for (const Sim::BmicController::Fault* fault : faults) {
        SCOPED_TRACE(fault == nullptr ? std::string("whole")
                                      : "command status " + std::to_string(fault->commandStatus) + ", " +
                                            std::to_string(fault->dataLength) + " bytes");
        SpareRig rig;
        const auto array = rig.spareArray(0, {}, {0, 1});
        rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
        rig.logicalDrive(array, 1, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
        rig.pd(7);
        if (fault != nullptr)
            rig.bmic->injectFaultFor(0x50, *fault, 1);
        const Core::OperationReturn result = rig.perform(array, {{"ATTR_NAME_UNIQUE_ID", "PD-7"}});
        if (fault == nullptr) {
            EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
                << result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
            // Two RAID 1 logical drives, one set each. This count gives the zero in the faulty
            // rounds its meaning.
            EXPECT_EQ(2u, rig.sent(0x51).size());
            continue;
        }
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        // Compared by address to tell the refusal from the short answers: a refusal carries a
        // sense key, a short answer only a command status.
        if (fault == &refused) {
            EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        } else {
            EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"));
        }
        // Just one sense with two logical drives in the array: the run ends at the first failure
        // and does not go on to the second drive.
        EXPECT_EQ(1u, rig.sent(0x50).size());
        EXPECT_TRUE(rig.sent(0x51).empty());
    }
    {
        // An extended controller whose block puts its spare map past its end.
        SpareRig rig(256);
        std::vector<uint8_t> block = configuration(256);
        // Bytes 252 and 253 hold the little-endian offset of the extended spare map. At 1020 a
        // 32-byte map would end at 1052, beyond the 1024 bytes of the block.
        Sim::putLe16(block.data(), 252, 1020);
        rig.bmic->setBlock(0x50, block);
        const auto array = rig.spareArray(0, {}, {0});
        rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
        const Core::OperationReturn result = rig.perform(array, {});
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_TRUE(rig.sent(0x51).empty());
    }
}

// Each case changes one thing in a setup that is otherwise accepted, so the reason can only come
// from that change. The first case changes nothing and proves the setup itself passes.
TEST(ManageSpareDriveFilter, TheFirstFailingTestDecides)
{
    struct Case {
        const char* name;
        // Run after the rig is complete and before the filter is asked. It gets the rig for
        // controller changes and the array for its own.
        std::function<void(SpareRig&, const Common::shared_ptr<Schema::Array>&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"available", [](SpareRig&, const Common::shared_ptr<Schema::Array>&) {}, ""},
        {"unknown drive size",
         [](SpareRig&, const Common::shared_ptr<Schema::Array>& a) { a->Clear("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN"},
        {"controller not OK", [](SpareRig& r, const Common::shared_ptr<Schema::Array>&) {
             r.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {"transforming", [](SpareRig& r, const Common::shared_ptr<Schema::Array>& a) {
             r.set(*a, {{"ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
        {"not a data array", [](SpareRig& r, const Common::shared_ptr<Schema::Array>& a) {
             r.set(*a, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
        {"not fault tolerant", [](SpareRig& r, const Common::shared_ptr<Schema::Array>& a) {
             r.set(*a, {{"ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_FALSE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NEEDS_FAULT_TOLERANT_LOGICAL_DRIVE"},
        {"initializing", [](SpareRig& r, const Common::shared_ptr<Schema::Array>& a) {
             r.set(*a, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"},
        {"erasing", [](SpareRig& r, const Common::shared_ptr<Schema::Array>& a) {
             r.set(*a, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK"},
        {"failed logical drive", [](SpareRig& r, const Common::shared_ptr<Schema::Array>& a) {
             // Adds a failed logical drive beside the healthy one, so a single failed drive is
             // enough to refuse the whole array.
             r.logicalDrive(a, 1, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE"},
        {"no candidate", [](SpareRig& r, const Common::shared_ptr<Schema::Array>&) {
             // The only candidate becomes SATA while the array is SAS, which leaves nothing to
             // offer although a drive is present.
             r.set(*r.candidate, {{"ATTR_NAME_INTERFACE", Sata}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ASSIGNABLE_SPARES_NOT_AVAILABLE"},
        {"locked controller", [](SpareRig& r, const Common::shared_ptr<Schema::Array>&) {
             r.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew each time, since a published status or an added logical drive would otherwise
        // carry over into the next case.
        SpareRig rig;
        const auto array = rig.spareArray(0, {}, {0});
        rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        // Has to be set before the change runs, because the case without a candidate dereferences
        // it.
        rig.candidate = rig.pd(6);
        c.change(rig, array);
        expectFilterAnswer(rig, *array, c.reason);
    }
}

// The filter refuses for want of spares exactly when the capability offers
// nothing, with roaming spares and without.
TEST(ManageSpareDriveFilter, SparesAreRefusedExactlyWhenTheCapabilityIsEmpty)
{
    const char* noSpares = "ATTR_VALUE_UNAVAILABLE_REASON_ASSIGNABLE_SPARES_NOT_AVAILABLE";
    // Holds what is added to a bare array and whether that leaves something to offer. The same
    // flag is checked against both the capability and the filter, so the two cannot drift apart
    // unnoticed.
    struct Case {
        const char* name;
        bool roaming;
        std::function<void(SpareRig&, const Common::shared_ptr<Schema::Array>&)> drives;
        bool offered;
    };
    const Case cases[] = {
        {"no drive", false, [](SpareRig&, const Common::shared_ptr<Schema::Array>&) {}, false},
        {"a drive of another interface", false,
         [](SpareRig& r, const Common::shared_ptr<Schema::Array>&) { r.pd(6, {{"ATTR_NAME_INTERFACE", Sata}}); }, false},
        {"a fitting drive", false, [](SpareRig& r, const Common::shared_ptr<Schema::Array>&) { r.pd(6); }, true},
        {"the spare of a roaming array only", true,
         [](SpareRig& r, const Common::shared_ptr<Schema::Array>&) {
             // The drive is sound and of the right interface and size; it is left out only because
             // the array it already protects roams.
             SpareRig::spareOf(r.pd(6), {r.spareArray(2, {6}, {2}, Schema::Array::ROAMING_SPARES)});
         },
         false},
        {"the spare of a dedicated array", true,
         [](SpareRig& r, const Common::shared_ptr<Schema::Array>&) {
             // The same layout with array 2 dedicated, which is enough to make drive 6 available.
             SpareRig::spareOf(r.pd(6), {r.spareArray(2, {6}, {2})});
         },
         true},
        {"an unassigned drive beside a RAID 0 drive", true,
         [](SpareRig& r, const Common::shared_ptr<Schema::Array>& a) {
             // The RAID 0 drive takes the roaming choice away, but the dedicated one remains with
             // PD-7 in it, so the filter must not refuse.
             r.logicalDrive(a, 3, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
             r.pd(7);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpareRig rig(128, c.roaming);
        const auto array = rig.spareArray(0, {}, {0});
        rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        c.drives(rig, array);
        Operations::WriteManageSpareDrive operation;
        const auto capability = operation.getCapabilityPtr(array->getDevicePtr());
        // An empty capability is one without children: even the class that would hold the choices
        // is absent.
        EXPECT_EQ(c.offered, capability->beginChild() != capability->endChild());
        EXPECT_EQ(c.offered ? "" : noSpares, ConfigTest::reasonOf(operation.pFilter()->applyImpl(array->getDevicePtr())));
    }
}

// Needs arrays that spareArray() cannot build, with one data drive or with active or failed
// drives, so the array is made directly here.
TEST(ManageSpareDriveFilter, ArraysWithOneDriveAFailedDriveOrAnActiveSpareAreRefused)
{
    const PhysicalDriveMap none(16);
    const PhysicalDriveMap one = SchemaTest::mapOf(16, {0});
    const PhysicalDriveMap two = SchemaTest::mapOf(16, {0, 1});
    struct Case {
        const char* name;
        // Passed to the array in this order. Its spare map stays empty in all cases, so an active
        // spare is known from the active map alone.
        PhysicalDriveMap data, active, failed;
        bool predictive;
        const char* reason;
    };
    // One data drive is normally refused but passes under predictive rebuild. The failed drive is
    // number 1, one of the array's data drives; the active spare is number 6, outside them.
    const Case cases[] = {
        {"one drive", one, none, none, false, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ONE_PHYSICAL_DRIVE"},
        {"one drive, predictive rebuild on a configured controller", one, none, none, true, ""},
        {"failed data drive", two, none, SchemaTest::mapOf(16, {1}), false,
         "ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE"},
        {"active spare", two, SchemaTest::mapOf(16, {6}), none, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpareRig rig(128, false, c.predictive);
        // Makes the controller count as configured, which the single-drive case under predictive
        // rebuild names as its condition.
        rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}});
        auto array = SchemaTest::attach(
            rig.controller->getDevicePtr(),
            SchemaTest::make<Schema::Array>(0, SchemaTest::mapOf<LogicalDriveMap>(4, {0}), c.data, none, none, c.active, c.failed,
                                            Common::list<Schema::Array::LogicalDriveDetails>(),
                                            Schema::Array::DEDICATED_SPARES, false));
        // The values spareArray() would publish. Without them an earlier test of the filter, such
        // as the unknown drive size, would answer first.
        rig.set(*array, {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", ArrayBlocks},
                         {"ATTR_NAME_INTERFACE", Sas},
                         {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                         {"ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE"}});
        rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
        rig.pd(0);
        rig.pd(6);
        expectFilterAnswer(rig, *array, c.reason);
    }
}

// A capability as text: each class as "name [min..max]: instances", an
// instance's value with "(d)" when default and "(c)" when current and what
// lies below it in braces.
std::string describe(const Core::Capability& node)
{
    std::string text;
    // Classes and instances alternate: the children of a node are classes, each naming one
    // attribute, and a class's children are the values offered. The output follows child order, so
    // the expected strings below also pin the order of the choices.
    for (auto c = node.beginChild(); c != node.endChild(); ++c) {
        const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        text += name;
        // The range is printed only for classes with a maximum, which is why the drive lists below
        // show "[0..3]" and the rebuild mode shows none.
        if ((*c)->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"))
            text += " [" + (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM") + ".." +
                    (*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM") + "]";
        text += ":";
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
            text += " " + (*i)->getValueFor(name);
            // Being default or current is marked by the presence of the attribute; its value is
            // not looked at.
            if ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
                text += "(d)";
            if ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE"))
                text += "(c)";
            // An instance may hold classes of its own, as a rebuild mode holds its drive list. One
            // without children gives an empty string, which ends the recursion and prints no
            // braces.
            const std::string below = describe(**i);
            if (!below.empty())
                text += " {" + below + "}";
        }
        text += ";";
    }
    return text;
}

// Drives 7 to 10 each miss on one point: interface, size (999 of 1000 blocks), status, and a size
// published empty. What is left is the two present spares and drive 6, and the upper limit of 3
// equals that count.
TEST(ManageSpareDriveCapability, WithoutRoamingOneListOfThePresentSparesAndTheFittingDrives)
{
    SpareRig rig;
    const auto array = rig.spareArray(0, {4, 5}, {0});
    rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
    SpareRig::spareOf(rig.pd(4), {array});
    // A present spare is offered whatever its interface.
    SpareRig::spareOf(rig.pd(5, {{"ATTR_NAME_INTERFACE", Sata}}), {array});
    rig.pd(6);
    rig.pd(7, {{"ATTR_NAME_INTERFACE", Sata}});
    rig.pd(8, {{"ATTR_NAME_TOTAL_BLOCKS", "999"}});
    rig.pd(9, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_REBUILDING"}});
    rig.pd(10, {{"ATTR_NAME_TOTAL_BLOCKS", ""}});
    EXPECT_EQ("ATTR_NAME_UNIQUE_ID [0..3]: PD-4(d)(c) PD-5(d)(c) PD-6;",
              describe(*Operations::WriteManageSpareDrive().getCapabilityPtr(array->getDevicePtr())));
}

// Each mode has its own drive list, because a spare that may be shared between dedicated arrays
// cannot serve a roaming one.
TEST(ManageSpareDriveCapability, RoamingListsOnlyTheArraysOwnSparesAndUnassignedDrives)
{
    SpareRig rig(128, true);
    const auto array = rig.spareArray(0, {4}, {0}, Schema::Array::ROAMING_SPARES);
    rig.logicalDrive(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}});
    const auto dedicatedOther = rig.spareArray(1, {4, 5}, {1});
    const auto roamingOther = rig.spareArray(2, {6}, {2}, Schema::Array::ROAMING_SPARES);
    // Drive 4 protects this array and another; 5 a dedicated other array,
    // 6 a roaming one; 7 is unassigned.
    SpareRig::spareOf(rig.pd(4), {array, dedicatedOther});
    SpareRig::spareOf(rig.pd(5), {dedicatedOther});
    SpareRig::spareOf(rig.pd(6), {roamingOther});
    rig.pd(7);
    // PD-6 is in neither list because its array roams. PD-4 and PD-5 are missing under roaming as
    // both protect the dedicated other array, so only PD-7 remains and the limit falls to 1. The
    // mode marks are separate: dedicated is the default while roaming is current.
    EXPECT_EQ("ATTR_NAME_SPARE_REBUILD_MODE: ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED(d) {ATTR_NAME_UNIQUE_ID [0..3]: "
              "PD-4(d)(c) PD-5 PD-7;} ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING(c) {ATTR_NAME_UNIQUE_ID [0..1]: PD-7;};",
              describe(*Operations::WriteManageSpareDrive().getCapabilityPtr(array->getDevicePtr())));

    // A RAID 0 logical drive rules roaming out without predictive rebuild.
    rig.logicalDrive(array, 3, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
    // The array still roams, but that choice is gone, so no mode carries the current mark; the
    // dedicated list is unchanged.
    EXPECT_EQ("ATTR_NAME_SPARE_REBUILD_MODE: ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED(d) {ATTR_NAME_UNIQUE_ID [0..3]: "
              "PD-4(d)(c) PD-5 PD-7;};",
              describe(*Operations::WriteManageSpareDrive().getCapabilityPtr(array->getDevicePtr())));
}

} // namespace
