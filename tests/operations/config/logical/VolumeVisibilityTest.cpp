// Hiding logical drives from the host and showing them again on the
// simulated controller: the configuration written back on both drive-map
// layouts, the rescans of a logical drive and of an array, failures part
// way, the availability cases of logical drives and arrays under the TBX
// and offline masks, and the capability.
#include "operations/config/logical/WriteSetVolumeVisibility.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/config/SpareMapBlock.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;
using Operation = Operations::WriteSetVolumeVisibility;

constexpr uint8_t Sense = 0x50;
constexpr uint8_t Set = 0x51;
constexpr const char* Visible = "ATTR_NAME_VOLUME_VISIBLE";
constexpr const char* Show = "ATTR_VALUE_VOLUME_VISIBLE_TRUE";
constexpr const char* Hide = "ATTR_VALUE_VOLUME_VISIBLE_FALSE";
const Attributes DataDrive = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}};
// Differs from DataDrive by the hidden attribute alone. A drive built from DataDrive publishes no
// such attribute, and the filter and capability tests below count it as visible.
const Attributes Hidden = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                           {"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"}};

// The TBX and offline masks for one case, put back afterwards.
struct MaskScope {
    // Both masks are set for each case, so nothing carries over from the case before. The
    // destructor writes false rather than the earlier values, so these scopes must not be nested.
    MaskScope(bool tbx, bool offline)
    {
        Masks::m_EnableTBXMasking = tbx;
        Masks::m_EnableOfflineSupport = offline;
    }
    ~MaskScope()
    {
        Masks::m_EnableTBXMasking = false;
        Masks::m_EnableOfflineSupport = false;
    }
};

// The patterned block with the write policy that gives the stamp one
// version, and `bios` as its BIOS-disable flags.
std::vector<uint8_t> sensed(unsigned short units, uint8_t bios)
{
    // Bytes not set below keep the pattern, which lets written() start from the same block and
    // list just the bytes the operation may change.
    std::vector<uint8_t> block = ConfigTest::patternedConfiguration(units);
    block[274] = 3;
    block[73] = bios;
    return block;
}

// The write the sensed block should become: the legacy map cleared, the
// unused form of the data map cleared (in place: its 2-byte locator only),
// the flags as given and the stamp's version fields.
std::vector<uint8_t> written(unsigned short units, uint8_t sensedBios, uint8_t bios)
{
    // Starting from the sensed block makes every byte not named below an expectation too: it must
    // be written back unchanged.
    std::vector<uint8_t> block = sensed(units, sensedBios);
    // Four bytes, 46 to 49, are cleared on both layouts.
    for (std::size_t i = 46; i < 50; ++i)
        block[i] = 0;
    // The layouts part between 128 and 129 units. With 129, the 16 bytes 98 to 113 are cleared and
    // the locator at 250 and 251 is kept; with 128 it is the other way round.
    if (units > 128) {
        for (std::size_t i = 98; i < 114; ++i)
            block[i] = 0;
    } else {
        block[250] = 0;
        block[251] = 0;
    }
    block[73] = bios;
    // These values go with the 3 that sensed() puts in byte 274. Byte 83 is not among the changed
    // bytes and keeps its pattern value.
    block[82] = 16;
    block[84] = 0;
    block[85] = 0;
    block[86] = 8;
    return block;
}

// A data array 0 with logical drives 0 to `count` - 1 on a healthy
// controller of `units` physical units.
struct VisibilityRig : ConfigTest::ControllerRig {
    // `units` picks the drive-map layout, so tests pass 128 or 129 to stand on either side of the
    // boundary. The default flags 0xBC have the bit of value 2 clear, so hiding a drive gives
    // 0xBE. A `count` of 0 builds an array without logical drives, on which onDrive() would throw.
    explicit VisibilityRig(unsigned short units = 128, unsigned count = 1, uint8_t bios = 0xBC)
        : ControllerRig(units)
    {
        data = array(0, PhysicalDriveMap(16));
        set(*data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}});
        for (unsigned short n = 0; n < count; ++n)
            drives.push_back(logicalDrive(data, n, DataDrive));
        // One block is set with no drive index, so the drives of a rig all start from the same
        // flags.
        bmic->setBlock(Sense, sensed(units, bios));
    }
    // The caller supplies the operation object and keeps it, so whatever that object remembers
    // from one call is still there in the next. onDrive() and onArray() name the operation's type
    // alone and suit tests that need no such memory. The target may be an array or a logical
    // drive.
    template <class Target>
    Core::OperationReturn perform(Operation& operation, Target& target, const Attributes& arguments)
    {
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(target);
    }
    // Through the device, as a framework client performs it.
    Core::OperationReturn onDrive(const Attributes& arguments, unsigned index = 0)
    {
        return ConfigTest::performOn<Operation>(*drives.at(index), arguments);
    }
    Core::OperationReturn onArray(const Attributes& arguments)
    {
        return ConfigTest::performOn<Operation>(*data, arguments);
    }
    Common::shared_ptr<Schema::Array> data;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> drives;
};

TEST(VolumeVisibility, OneDriveKeepsItsMapWhereTheControllerKeepsItAndRescans)
{
    // Hiding sets the bit of value 2 and showing clears it: 0xBC | 0x02 = 0xBE, and back. The
    // other bits stay as sensed. One row for each layout asks for the state already in place (0xBE
    // hidden, 0xBC shown) and still expects the write and the rescan.
    const struct {
        unsigned short units;
        const char* value;
        uint8_t sensedBios;
        uint8_t bios;
    } cases[] = {
        {128, Hide, 0xBC, 0xBE}, {128, Show, 0xBE, 0xBC}, {128, Hide, 0xBE, 0xBE},
        {129, Hide, 0xBC, 0xBE}, {129, Show, 0xBE, 0xBC}, {129, Show, 0xBC, 0xBC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + " " + c.value + " " + std::to_string(c.sensedBios));
        VisibilityRig rig(c.units, 1, c.sensedBios);
        const Core::OperationReturn result = rig.onDrive({{Visible, c.value}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        // A large controller's record is read at the length it reports first.
        const std::vector<uint8_t> opcodes =
            c.units > 128 ? std::vector<uint8_t>{Sense, Sense, Set} : std::vector<uint8_t>{Sense, Set};
        // On 129 units two reads come before the write, on 128 units one. An exact comparison also
        // catches a stray extra command.
        EXPECT_EQ(opcodes, rig.opcodes());
        const auto sets = rig.sent(Set);
        // Stops this test before sets[0] is used on an empty list.
        ASSERT_EQ(1u, sets.size());
        EXPECT_EQ(0u, sets[0].driveIndex);
        // On 129 units the 17-byte map at its offset stays; on 128 the
        // fields after the locator (lengths and maxima) stay as sensed.
        EXPECT_EQ(written(c.units, c.sensedBios, c.bios), sets[0].dataOut);
        // Registrations on the simulated host side are how these tests count rescans.
        EXPECT_EQ(1u, rig.ciss->registrations());
    }
}

// A map placed past the end of the sensed block cannot be written back.
TEST(VolumeVisibility, AnExtendedMapOutsideTheBlockIsRefusedBeforeTheWrite)
{
    VisibilityRig rig(129);
    std::vector<uint8_t> block = sensed(129, 0xBC);
    // The locator is stored low byte first: 1010 is 0x03F2, so byte 250 gets 0xF2 and byte 251
    // gets 0x03. A 17-byte map from there would run up to byte 1026.
    block[250] = static_cast<uint8_t>(1010 & 0xFF);
    block[251] = static_cast<uint8_t>(1010 >> 8);
    rig.bmic->setBlock(Sense, block);
    const Core::OperationReturn result = rig.onDrive({{Visible, Hide}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    // The locator can be judged only once the block has been read, so the refusal falls between
    // the read and the write. With no write attempted, no rescan follows either.
    EXPECT_TRUE(rig.sent(Set).empty());
    EXPECT_EQ(0u, rig.ciss->registrations());
}

TEST(VolumeVisibility, ArgumentProblemsSendNothing)
{
    // A bad text on an array is left out of this table because it does cause a rescan, which the
    // check for zero registrations would reject. It has its own check after the loop.
    const struct {
        bool onArray;
        Attributes arguments;
        const char* status;
    } cases[] = {
        {false, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {false, {{Visible, "ATTR_VALUE_VOLUME_VISIBLE_MAYBE"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {true, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
    };
    for (const auto& c : cases) {
        VisibilityRig rig;
        const Core::OperationReturn result = c.onArray ? rig.onArray(c.arguments) : rig.onDrive(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        // Both kinds of refusal, missing and invalid, name the argument concerned.
        EXPECT_EQ(Visible, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        // The argument is checked before the configuration is read, so not even a sense command
        // goes out.
        EXPECT_TRUE(rig.bmic->requests().empty());
        EXPECT_EQ(0u, rig.ciss->registrations());
    }
    // An array passes a bad value on to each drive, which refuses it; the
    // one rescan still follows.
    VisibilityRig rig(128, 2);
    // The text is neither of the two known values. Both drives refuse it without a command, and
    // the array still registers once, not once for each drive.
    const Core::OperationReturn result = rig.onArray({{Visible, "hidden"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(rig.bmic->requests().empty());
    EXPECT_EQ(1u, rig.ciss->registrations());
}

TEST(VolumeVisibility, AnArrayOfThreeSendsThreeReadsThreeWritesAndOneRescan)
{
    VisibilityRig rig(128, 3);
    const Core::OperationReturn result = rig.onArray({{Visible, Hide}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    // Each drive's read and write are finished before the next drive is read; the reads are not
    // gathered first.
    EXPECT_EQ((std::vector<uint8_t>{Sense, Set, Sense, Set, Sense, Set}), rig.opcodes());
    const auto sets = rig.sent(Set);
    // The writes follow the drive numbers 0, 1, 2. Each carries 0xBE because each read returned
    // the same 0xBC. Using at() makes a missing write throw instead of reading past the list.
    for (unsigned short n = 0; n < 3; ++n) {
        EXPECT_EQ(n, sets.at(n).driveIndex);
        EXPECT_EQ(0xBE, sets.at(n).dataOut.at(73));
    }
    // Three registrations here would mean the drives rescanned for themselves as well as, or
    // instead of, the array.
    EXPECT_EQ(1u, rig.ciss->registrations());
}

// The array's result is its first failing drive's; the drives after it are
// still changed and the one rescan follows.
TEST(VolumeVisibility, AnArrayCarriesTheFirstFailingDrivesResult)
{
    VisibilityRig rig(128, 3);
    // The last argument ties a fault to one drive: drive 1 fails its write and drive 2 its read,
    // as often as they are tried. The two faults share sense key 5 but differ in the next code,
    // 0x24 against 0x25, so the result shows which drive it came from.
    rig.bmic->injectFaultFor(Set, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever, 1);
    rig.bmic->injectFaultFor(Sense, Sim::checkCondition(5, 0x25, 0), Sim::BmicController::Forever, 2);
    const Core::OperationReturn result = rig.onArray({{Visible, Show}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    // The code is given in decimal: 0x24 is 36. A 37 would mean that drive 2's later failure had
    // replaced drive 1's.
    EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    // Drive 0 reads and writes, drive 1 reads and has its write refused, drive 2 has its read
    // refused and so sends no write: five commands in all.
    EXPECT_EQ((std::vector<uint8_t>{Sense, Set, Sense, Set, Sense}), rig.opcodes());
    EXPECT_EQ(1u, rig.ciss->registrations());
}

TEST(VolumeVisibility, ADriveRescansAfterAFailedWriteButNotAfterAFailedRead)
{
    VisibilityRig writeFails;
    // The read still succeeds here, so the write is really attempted. That attempt, not its
    // success, is what the rescan depends on.
    writeFails.bmic->injectFaultFor(Set, Sim::checkCondition(5, 0x24, 0));
    EXPECT_FALSE(static_cast<bool>(writeFails.onDrive({{Visible, Hide}})));
    EXPECT_EQ(1u, writeFails.ciss->registrations());

    VisibilityRig readFails;
    // With the read refused there is no block to change, so neither the write nor the rescan takes
    // place.
    readFails.bmic->injectFaultFor(Sense, Sim::checkCondition(5, 0x24, 0));
    EXPECT_FALSE(static_cast<bool>(readFails.onDrive({{Visible, Hide}})));
    EXPECT_TRUE(readFails.sent(Set).empty());
    EXPECT_EQ(0u, readFails.ciss->registrations());
}

// The object that serves arrays keeps its array pass; the one that serves
// logical drives, performed on a drive directly, still rescans.
TEST(VolumeVisibility, ADrivePerformedOnDirectlyStillRescans)
{
    VisibilityRig rig(128, 2);
    // Two objects are needed because an operation remembers that it has begun an array pass, and
    // while it does, its drives leave the rescan to the array.
    Operation arrays;
    Operation drives;
    EXPECT_TRUE(static_cast<bool>(rig.perform(arrays, *rig.data, {{Visible, Hide}})));
    // Two drives were changed, yet the count is 1: the array's rescan stands for both.
    EXPECT_EQ(1u, rig.ciss->registrations());
    EXPECT_TRUE(static_cast<bool>(rig.perform(drives, *rig.drives[0], {{Visible, Show}})));
    EXPECT_EQ(2u, rig.ciss->registrations());
    // The array's object keeps the pass it began.
    EXPECT_TRUE(static_cast<bool>(rig.perform(arrays, *rig.drives[1], {{Visible, Show}})));
    // The count stays at 2 although a drive was just changed. Whoever needs a rescan after a
    // change to a single drive must use an object that has not served an array.
    EXPECT_EQ(2u, rig.ciss->registrations());
}

TEST(VolumeVisibility, FilterCasesOfLogicalDrivesAndArrays)
{
    using Change = std::function<void(VisibilityRig&)>;
    // The returned function runs long after this call has ended, so it holds copies of the index
    // and the attributes; references to the parameters would dangle.
    const auto onDrive = [](unsigned index, Attributes attributes) {
        return [index, attributes](VisibilityRig& rig) { rig.set(*rig.drives.at(index), attributes); };
    };
    struct Case {
        const char* name;
        bool onArray;
        unsigned drives;
        bool tbx;
        bool offline;
        // Runs on the finished rig, before the filter is asked.
        Change change;
        std::string reason;
    };
    // Rows without a change need a function that does nothing, since calling an empty
    // std::function throws.
    const Change none = [](VisibilityRig&) {};
    // The masks bear on arrays, not on single drives: with TBX masking on and offline off, a
    // visible drive stays available while an array is refused even when all its drives are hidden.
    // With both on, an array is available if its drives are hidden and refused if they are
    // visible. Offline alone changes nothing. In the half-hidden row drive 0 is visible and drive
    // 1 hidden, and the mixture itself is the reason for the refusal.
    const Case cases[] = {
        {"visible drive", false, 1, false, false, none, ""},
        {"failed drive", false, 1, false, false, onDrive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
        {"initialising drive", false, 1, false, false,
         onDrive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING"},
        {"caching drive", false, 1, false, false,
         onDrive(0, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
        {"controller with a cache array", false, 1, false, false,
         [](VisibilityRig& rig) {
             // One cache array is enough to refuse the operation, even with a count of zero
             // caching logical drives.
             rig.says({{"ATTR_NAME_CACHE_ARRAY_COUNT", "1"}, {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "0"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE"},
        {"controller not OK", true, 1, false, false,
         [](VisibilityRig& rig) { rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {"drive under both masks", false, 1, true, false, none, ""},
        {"visible array", true, 2, false, false, none, ""},
        {"hidden array", true, 2, false, false,
         [](VisibilityRig& rig) {
             // Both drives are hidden, since hiding one alone would give the inconsistent state of
             // a later row.
             rig.set(*rig.drives[0], Hidden);
             rig.set(*rig.drives[1], Hidden);
         },
         ""},
        {"array not saved", true, 0, false, false, none, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED"},
        {"cache array", true, 1, false, false,
         [](VisibilityRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
        {"array half hidden", true, 2, false, false, onDrive(1, Hidden),
         "ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_VISIBILITY_NOT_CONSISTENT"},
        {"array with an initialising drive", true, 2, false, false,
         onDrive(1, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"},
        {"array with a failed drive", true, 2, false, false,
         onDrive(1, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
        {"TBX masking, offline off", true, 2, true, false,
         [](VisibilityRig& rig) {
             // Hiding every drive rules out visibility as the cause, so the refusal comes from the
             // masks.
             rig.set(*rig.drives[0], Hidden);
             rig.set(*rig.drives[1], Hidden);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"TBX masking and offline, all hidden", true, 2, true, true,
         [](VisibilityRig& rig) {
             // The same drives as in the row before; turning offline support on is what makes the
             // array available.
             rig.set(*rig.drives[0], Hidden);
             rig.set(*rig.drives[1], Hidden);
         },
         ""},
        {"TBX masking and offline, visible", true, 2, true, true, none, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"offline alone", true, 2, false, true, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the rig, so the masks are in force while it is built and until the end
        // of the loop body, including the attempt to perform below.
        MaskScope masks(c.tbx, c.offline);
        VisibilityRig rig(128, c.drives);
        c.change(rig);
        // The drive is looked up for drive rows alone. The row for an array not saved has no
        // drives, and at(0) would throw there.
        const Common::shared_ptr<Core::Device> device =
            c.onArray ? rig.data->getDevicePtr() : rig.drives.at(0)->getDevicePtr();
        const Core::FilterReturn result = Operation().pFilterImpl()->applyImpl(device);
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));

        // Performed anyway: refused with that reason, nothing sent.
        if (c.reason.empty())
            continue;
        // The argument is a valid one, so the refusal can come only from the state of the device
        // or the masks. Rows expecting availability have been skipped, as they would send
        // commands.
        const Core::OperationReturn refused = c.onArray ? rig.onArray({{Visible, Hide}}) : rig.onDrive({{Visible, Hide}});
        EXPECT_EQ(c.reason, refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(VolumeVisibility, CapabilityMarksTheReferenceDrivesState)
{
    // In the three texts the (d) mark stays on TRUE, while (c) follows the state of the drive
    // referred to or, in `neither`, is absent.
    const std::string visibleCurrent =
        "ATTR_NAME_VOLUME_VISIBLE: ATTR_VALUE_VOLUME_VISIBLE_TRUE(d)(c) ATTR_VALUE_VOLUME_VISIBLE_FALSE";
    const std::string hiddenCurrent =
        "ATTR_NAME_VOLUME_VISIBLE: ATTR_VALUE_VOLUME_VISIBLE_TRUE(d) ATTR_VALUE_VOLUME_VISIBLE_FALSE(c)";
    const std::string neither = "ATTR_NAME_VOLUME_VISIBLE: ATTR_VALUE_VOLUME_VISIBLE_TRUE(d) ATTR_VALUE_VOLUME_VISIBLE_FALSE";
    const auto lines = [](const Common::shared_ptr<Core::Device>& device) {
        return ConfigTest::capabilityLines(*Operation().getCapabilityPtr(device));
    };
    VisibilityRig rig(128, 2);
    // The array is now mixed, with drive 0 visible and drive 1 hidden, so its line shows which of
    // the two it takes its state from.
    rig.set(*rig.drives[1], Hidden);
    EXPECT_EQ(std::vector<std::string>{visibleCurrent}, lines(rig.drives[0]->getDevicePtr()));
    EXPECT_EQ(std::vector<std::string>{hiddenCurrent}, lines(rig.drives[1]->getDevicePtr()));
    // An array shows its first logical drive's state.
    EXPECT_EQ(std::vector<std::string>{visibleCurrent}, lines(rig.data->getDevicePtr()));
    // Changing drive 0 alone turns the array's mark over.
    rig.set(*rig.drives[0], Hidden);
    EXPECT_EQ(std::vector<std::string>{hiddenCurrent}, lines(rig.data->getDevicePtr()));

    // Without a logical drive there is no state to mark, but the capability still lists both
    // values. The filter, by contrast, refuses such an array as not saved.
    VisibilityRig empty(128, 0);
    EXPECT_EQ(std::vector<std::string>{neither}, lines(empty.data->getDevicePtr()));
}

} // namespace
