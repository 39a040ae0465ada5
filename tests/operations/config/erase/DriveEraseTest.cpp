// Erasing drives on the simulated controller: the erase request sent byte
// for byte for each pattern, the logical drive's configuration hidden and
// shown again around its erase, stopping and re-enabling, the requests
// refused or failed, and where the three operations are offered.
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "operations/config/erase/WriteEnableErasedDrive.h"
#include "operations/config/erase/WriteEraseDrive.h"
#include "operations/config/erase/WriteStopDriveErase.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/RefusedWrites.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using DevicePtr = Common::shared_ptr<Core::Device>;

// The request codes by which the tests set up answers, inject faults and pick out what was sent.
constexpr uint8_t SenseEraseProgress = 0xE5, EraseDrive = 0xE4, SenseConfiguration = 0x50, SetConfiguration = 0x51;
constexpr unsigned short PhysicalUnits = 256, LogicalUnits = 64;
// The offsets follow from the unit counts at two bytes a word: 512 + 256 * 2 = 1024 for the
// logical array, and 1024 + 64 * 2 = 1152 for the end. Changing a count means changing these too.
constexpr std::size_t PhysicalArray = 512, LogicalArray = 1024, TotalLength = 1152;
const Attributes EraseSupported = {{"ATTR_NAME_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE"},
                                   {"ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED",
                                    "ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_TRUE"}};
// The order matters: tables below take the type as entry 0 and the status as entry 1.
const Attributes Unassigned = {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                               {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}};
// A logical drive being erased: what the stop is offered on.
const Attributes Erasing = {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}};

// Stores the low byte first, so 0x3202 at width 2 becomes 02 32. The buffer must already reach at
// + width, as nothing is grown or checked here.
void putLe(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t le16(const std::vector<uint8_t>& bytes, std::size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

// Links a device to others under a named association, which is how the filters find arrays, spares
// and volumes that use a drive.
void associate(const DevicePtr& device, const char* name, const std::vector<DevicePtr>& members)
{
    Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(name));
    for (const auto& member : members)
        association->receive(member);
    // Handed over once its members are in.
    device->receive(association);
}

struct Rig : ConfigTest::ControllerRig {
    explicit Rig(unsigned short physical = PhysicalUnits, unsigned short logical = LogicalUnits)
        : ControllerRig(physical, logical)
    {
        // Without this the filter would refuse the erase for lack of controller support; tests of
        // that refusal overwrite it.
        says(EraseSupported);
        // The controller's erase state: other drives' report words and
        // fields of the fixed part that must go back as they were.
        sensed.assign(TotalLength, 0);
        // The head of the block tells where both arrays start, how many units each covers and how
        // long the whole is. The operation has to find its word through these fields, and the
        // tests damage them to see it stop.
        putLe(sensed, 0, PhysicalArray, 4);
        putLe(sensed, 4, LogicalArray, 4);
        putLe(sensed, 8, PhysicalUnits, 2);
        putLe(sensed, 10, LogicalUnits, 2);
        putLe(sensed, 12, TotalLength, 4);
        putLe(sensed, 16, 512, 4);
        // Two recognisable bytes outside the fields above, so that a request built from zeros
        // instead of from the sensed block would be noticed.
        sensed[20] = 0x5A;
        sensed[21] = 0xA5;
        // Words already present for physical drive 3, at 512 + 6 = 518, and logical drive 1, at
        // 1024 + 2 = 1026. A request must not send them back, or it would speak for drives it was
        // not meant for.
        putLe(sensed, PhysicalArray + 2 * 3, 0x3202, 2);
        putLe(sensed, LogicalArray + 2 * 1, 0x6402, 2);
        // Done last, when the block is complete.
        bmic->setBlock(SenseEraseProgress, sensed);
    }
    // The erase state written, which must be the sensed one with only the
    // word of `index` in the array at `array` set to `word`.
    void expectRequest(std::size_t array, std::size_t index, uint16_t word) const
    {
        const auto writes = sent(EraseDrive);
        // An assertion in a helper leaves just the helper; the calling test goes on after the
        // failure.
        ASSERT_EQ(writes.size(), 1u);
        std::vector<uint8_t> expected = sensed;
        // The two old words are cleared first and the wanted word is put in last. The order counts
        // when both fall on one slot, as with the stop of logical drive 1, where 0x6402 must end
        // up as 0x0002.
        putLe(expected, PhysicalArray + 2 * 3, 0, 2);
        putLe(expected, LogicalArray + 2 * 1, 0, 2);
        putLe(expected, array + 2 * index, word, 2);
        EXPECT_EQ(writes[0].dataOut, expected);
    }
    // The block the controller answers with, kept so that a request can be compared with it byte
    // for byte.
    std::vector<uint8_t> sensed;
};

// Performed through the device, as callers do: its guard first.
Core::OperationReturn erase(Core::Device& device, const Attributes& arguments)
{
    return ConfigTest::performOn<Operations::WriteEraseDrive>(device, arguments);
}

std::string status(const Core::OperationReturn& result) { return result.getValueFor("ATTR_NAME_STATUS"); }

TEST(DriveErase, EachPatternSendsOneRequestWordForThePhysicalDriveAndClearsEveryOther)
{
    const char* pattern = "ATTR_NAME_ERASE_PATTERN";
    const char* mode = "ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE";
    const char* unrestricted = "ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED";
    struct Case {
        Attributes arguments;
        bool controllerSanitizes;
        uint16_t word;
    };
    // Bit 0 is set in every word. Patterns 1 to 4 add their number less one times 0x20, so pattern
    // 3 gives 2 * 0x20 + 1 = 0x0041. The last three all have bit 7 set. Pattern 2 is given a
    // completion mode as well and still yields 0x0021, so the mode has no effect on a plain
    // pattern.
    const Case cases[] = {
        {{{pattern, "ATTR_VALUE_ERASE_PATTERN_1"}}, false, 0x0001},
        {{{pattern, "ATTR_VALUE_ERASE_PATTERN_2"}, {mode, unrestricted}}, false, 0x0021},
        {{{pattern, "ATTR_VALUE_ERASE_PATTERN_3"}}, false, 0x0041},
        {{{pattern, "ATTR_VALUE_ERASE_PATTERN_4"}}, false, 0x0061},
        {{{pattern, "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"}}, true, 0x0081},
        {{{pattern, "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE"}, {mode, unrestricted}}, true, 0x00A9},
        {{{pattern, "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"}, {mode, unrestricted}}, true, 0x00B1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Rig rig;
        // Just the last three patterns need this controller attribute; the plain ones are sent
        // without it.
        if (c.controllerSanitizes)
            rig.says({{"ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED", "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE"}});
        // Drive 7 has no word in the sensed block, so both the new word and the clearing of drive
        // 3's can be seen.
        auto drive = rig.drive(7, Unassigned);
        EXPECT_EQ(status(erase(*drive, c.arguments)), "ATTR_VALUE_STATUS_SUCCESS");
        // The sense learns the buffer's length first, then reads it whole.
        const auto senses = rig.sent(SenseEraseProgress);
        ASSERT_EQ(senses.size(), 2u);
        // The first read takes 512 bytes, enough for the length field at offset 12; the second
        // asks for the 1152 bytes stated there.
        EXPECT_EQ(senses[0].bufferSize, 512u);
        EXPECT_EQ(senses[1].bufferSize, TotalLength);
        rig.expectRequest(PhysicalArray, 7, c.word);
        // A physical drive has no logical drive configuration to hide, so none is read.
        EXPECT_TRUE(rig.sent(SenseConfiguration).empty());
    }
}

TEST(DriveErase, RefusedAndFailedRequestsAreNeverReportedAsStarted)
{
    {
        SCOPED_TRACE("no pattern");
        Rig rig;
        auto drive = rig.drive(7, Unassigned);
        // The pattern is checked before the controller is spoken to, hence the empty request list
        // below.
        const Core::OperationReturn result = erase(*drive, {});
        EXPECT_EQ(status(result), "ATTR_VALUE_STATUS_ARGUMENT_MISSING");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_ERASE_PATTERN");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    {
        // The erase state of a controller of 128 drives holds no word for
        // them: nothing is sent.
        SCOPED_TRACE("small controller");
        // The rig's block still describes 256 drives, but it is not even read: the controller's
        // own drive count settles the matter.
        Rig rig(128, 32);
        auto drive = rig.drive(7, Unassigned);
        EXPECT_EQ(status(erase(*drive, {{"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_2"}})),
                  "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    {
        // An answer whose array lies beyond its end is not written back.
        SCOPED_TRACE("array outside the answer");
        Rig rig;
        // The physical array starts at 512 and would run to 1024, past the 600 bytes kept. The
        // word of drive 7, at 512 + 14 = 526, would fit, yet the request fails because the arrays
        // as a whole do not.
        std::vector<uint8_t> shortAnswer(rig.sensed.begin(), rig.sensed.begin() + 600);
        // The length field is made to agree with the shortened answer, so the array offsets are
        // what is wrong and not the length.
        putLe(shortAnswer, 12, 600, 4);
        rig.bmic->setBlock(SenseEraseProgress, shortAnswer);
        auto drive = rig.drive(7, Unassigned);
        EXPECT_EQ(status(erase(*drive, {{"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_2"}})),
                  "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_TRUE(rig.sent(EraseDrive).empty());
    }
    for (uint8_t failing : {SenseEraseProgress, EraseDrive}) {
        SCOPED_TRACE(failing);
        Rig rig;
        // The same refusal is injected into the read and then into the write, so both halves of
        // the exchange have to pass a failure on.
        rig.bmic->injectFaultFor(failing, Sim::checkCondition(0x05, 0x24, 0x00));
        auto drive = rig.drive(7, Unassigned);
        const Core::OperationReturn result = erase(*drive, {{"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_2"}});
        EXPECT_EQ(status(result), "ATTR_VALUE_STATUS_FAILURE");
        // Attribute values are decimal text, so additional sense code 0x24 appears as 36.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_ASC"), "36");
        // Without the sensed block there is nothing to base a request on, so the write must not
        // follow.
        if (failing == SenseEraseProgress) {
            EXPECT_TRUE(rig.sent(EraseDrive).empty());
        }
    }
}

// Stopping an erase and enabling an erased drive come down to the same word, 0x0002. They differ
// in the erase status at which they are offered, and so the status is set to suit each.
TEST(DriveErase, StopAndEnableSendTheStopWordOfTheDriveOnly)
{
    for (int enable = 0; enable < 2; ++enable) {
        Rig rig;
        // Erasing for the stop, erased for the enable: what their filters
        // offer them on.
        Attributes erasing = Unassigned;
        erasing.push_back({"ATTR_NAME_ERASE_STATUS", enable != 0 ? "ATTR_VALUE_ERASE_STATUS_COMPLETED"
                                                                 : "ATTR_VALUE_ERASE_STATUS_ERASING"});
        auto drive = rig.drive(9, erasing);
        const Core::OperationReturn result = enable != 0 ? ConfigTest::performOn<Operations::WriteEnableErasedDrive>(*drive)
                                                         : ConfigTest::performOn<Operations::WriteStopDriveErase>(*drive);
        EXPECT_EQ(status(result), "ATTR_VALUE_STATUS_SUCCESS");
        rig.expectRequest(PhysicalArray, 9, 0x0002);
        // Showing a drive again concerns logical drives, so a physical one causes no configuration
        // read.
        EXPECT_TRUE(rig.sent(SenseConfiguration).empty());
    }
    Rig rig;
    // The controller refuses the write itself, and the stop must then not claim success.
    rig.bmic->injectFaultFor(EraseDrive, Sim::checkCondition(0x05, 0x24, 0x00));
    Attributes erasing = Unassigned;
    erasing.push_back({"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"});
    auto drive = rig.drive(9, erasing);
    EXPECT_EQ(status(ConfigTest::performOn<Operations::WriteStopDriveErase>(*drive)), "ATTR_VALUE_STATUS_FAILURE");
}

// A logical drive's configuration: byte 73 as given, every spare map form
// full, the extended map at 600 (the controller has 256 drives).
std::vector<uint8_t> configuration(uint8_t flags)
{
    std::vector<uint8_t> block(1024, 0);
    block[73] = flags;
    // Fills the two 16-bit words at 52 and 54.
    putLe(block, 52, 0xFFFFFFFF, 4);
    for (std::size_t i = 114; i < 130; ++i)
        block[i] = 0xFF;
    // The block holds the offset of its extended map at 252, so the operation has to follow it to
    // reach byte 600.
    putLe(block, 252, 600, 2);
    // 32 bytes make 256 bits, one for each drive of the controller.
    for (std::size_t i = 600; i < 632; ++i)
        block[i] = 0xFF;
    return block;
}

// The maps must be zero, but the offset at 252 must still be 600: clearing the spares must not
// wipe the pointer to their map.
bool spareMapClear(const std::vector<uint8_t>& block)
{
    for (std::size_t i = 600; i < 632; ++i)
        if (block[i] != 0)
            return false;
    return le16(block, 52) == 0 && le16(block, 54) == 0 && block[114] == 0 && le16(block, 252) == 600;
}

// A logical drive the erase offers: OK, the last deletable one of its
// array.
Common::shared_ptr<Schema::LogicalDrive> erasable(Rig& rig, const Common::shared_ptr<Schema::Array>& array,
                                                  unsigned short number)
{
    // The filter offers the erase for the logical drive whose number the array names as its last
    // deletable one, so both sides get the same number here.
    rig.set(*array, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", std::to_string(number)}});
    return rig.logicalDrive(array, number,
                            {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_DRIVE_NUMBER", std::to_string(number)}});
}

// Two bits of state are followed through byte 73: 0x01 becomes 0x03 when the drive is hidden for
// its erase, and 0x03 goes back to 0x01 when the erase is stopped.
TEST(DriveErase, ALogicalDriveIsHiddenWithoutSparesBeforeItsEraseAndShownAgainWhenStopped)
{
    Rig rig;
    auto array = rig.array(0, PhysicalDriveMap(32));
    auto drive = erasable(rig, array, 2);
    rig.bmic->setBlock(SenseConfiguration, configuration(0x01));
    EXPECT_EQ(status(erase(*drive, {{"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_4"}})),
              "ATTR_VALUE_STATUS_SUCCESS");
    const auto sets = rig.sent(SetConfiguration);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].dataOut[73], 0x03);
    EXPECT_TRUE(spareMapClear(sets[0].dataOut));
    // Pattern 4 gives 0x0061 as on a physical drive, and a logical drive's erase has 0x8000 added.
    // The word goes into the logical array, at 1024 + 4 = 1028.
    rig.expectRequest(LogicalArray, 2, 0x8061);
    const std::vector<uint8_t> order = rig.opcodes();
    // Hiding has to come first, so the host no longer sees the drive when its data starts to go.
    // If the configuration had not been written, find would return the end and the comparison
    // would fail.
    EXPECT_LT(std::find(order.begin(), order.end(), SetConfiguration), std::find(order.begin(), order.end(), EraseDrive));

    // Stopped in an array of three logical drives: shown again, spares
    // cleared; with the drive alone in its array the spare map stays.
    for (unsigned drives : {3u, 1u}) {
        SCOPED_TRACE(drives);
        Rig stop;
        auto a = stop.array(0, PhysicalDriveMap(32));
        auto target = stop.logicalDrive(a, 1, Erasing);
        // Adds drives 2 and 3 in the first round and none in the second, since the target itself
        // is drive 1.
        for (unsigned short n = 2; n <= drives; ++n)
            stop.logicalDrive(a, n, {});
        // Starts out hidden and with full spare maps, so both the shown state and a cleared map
        // are changes the stop must have made.
        stop.bmic->setBlock(SenseConfiguration, configuration(0x03));
        EXPECT_EQ(status(ConfigTest::performOn<Operations::WriteStopDriveErase>(*target)), "ATTR_VALUE_STATUS_SUCCESS");
        const auto written = stop.sent(SetConfiguration);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].dataOut[73], 0x01);
        EXPECT_EQ(spareMapClear(written[0].dataOut), drives == 3);
        // A single field left set is enough for spareMapClear to answer false. This looks at the
        // extended map directly: 0xFF must still be there when the drive is alone.
        EXPECT_EQ(written[0].dataOut[600], drives == 3 ? 0x00 : 0xFF);
    }
    // A drive not hidden is only read.
    Rig shown;
    auto a = shown.array(0, PhysicalDriveMap(32));
    auto target = shown.logicalDrive(a, 1, Erasing);
    shown.bmic->setBlock(SenseConfiguration, configuration(0x01));
    EXPECT_EQ(status(ConfigTest::performOn<Operations::WriteStopDriveErase>(*target)), "ATTR_VALUE_STATUS_SUCCESS");
    // The configuration has to be read to learn that the hide bit is clear; with nothing to undo,
    // it is not written.
    EXPECT_FALSE(shown.sent(SenseConfiguration).empty());
    EXPECT_TRUE(shown.sent(SetConfiguration).empty());
}

// A split-mirror backup logical drive is not offered the stop: performed
// there anyway, its configuration keeps the hide bit and its spare map, so
// that the hidden backup volume never shows to the host.
TEST(DriveErase, AStopOnABackupLogicalDriveIsRefusedWithNothingWritten)
{
    Rig rig;
    auto a = rig.array(0, PhysicalDriveMap(32));
    auto target = rig.logicalDrive(a, 1,
                                   {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"},
                                    {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}});
    // Three logical drives and the hide bit set are the very conditions under which an ordinary
    // stop shows the drive and clears its spares, so the drive type is what prevents it here.
    for (unsigned short n = 2; n <= 3; ++n)
        rig.logicalDrive(a, n, {});
    rig.bmic->setBlock(SenseConfiguration, configuration(0x03));
    ConfigTest::expectRefusedWithNothingWritten(rig, ConfigTest::performOn<Operations::WriteStopDriveErase>(*target),
                                                "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
    // Refused before the stop word goes out, so the erase itself is not touched either.
    EXPECT_TRUE(rig.sent(EraseDrive).empty());
}

// Gives the filter's reason for a device as text, which the tables below expect to be empty where
// the operation is offered.
std::string reason(const Core::Filter& filter, const DevicePtr& device)
{
    return ConfigTest::reasonOf(filter.applyImpl(device));
}

// Performed where the filter refuses it, the erase is refused by its guard
// with the filter's reason, and nothing is sent; a pattern outside the
// table is refused too, never erased as another.
TEST(DriveErase, WhatTheFilterOrThePatternTableRefusesSendsNothing)
{
    struct Case {
        const char* what;
        const char* pattern;
        // When set, the erase is aimed at a logical drive and the attributes in the next field are
        // not used.
        const char* inUse; // a logical drive of this use instead of a drive
        Attributes drive;  // the physical drive's attributes
        const char* status;
        // Filled when the filter refuses. A pattern outside the table gets past the filter and is
        // reported through the argument name instead, so each case has one of the two and the
        // other empty.
        const char* reason;
        const char* argument;
    };
    const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
    const Case cases[] = {
        {"an array member", "ATTR_VALUE_ERASE_PATTERN_2", nullptr,
         {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, Failure,
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED", ""},
        {"a spare", "ATTR_VALUE_ERASE_PATTERN_2", nullptr,
         {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, Failure,
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED", ""},
        {"a mounted logical drive", "ATTR_VALUE_ERASE_PATTERN_2", "ATTR_VALUE_VOLUME_IN_USE_TRUE", {}, Failure,
         "ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS", ""},
        // No mount table to read: it may be mounted, and the refusal says
        // its mounts cannot be known.
        {"a logical drive of unknown use", "ATTR_VALUE_ERASE_PATTERN_2", "ATTR_VALUE_VOLUME_IN_USE_UNKNOWN", {}, Failure,
         "ATTR_VALUE_UNAVAILABLE_REASON_MOUNTS_UNKNOWN", ""},
        {"a pattern outside the table", "SOMETHING_ELSE", nullptr, Unassigned, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "",
         "ATTR_NAME_ERASE_PATTERN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        DevicePtr target;
        if (c.inUse != nullptr) {
            auto array = rig.array(0, PhysicalDriveMap(32));
            // This drive would be erasable by itself, which leaves the use recorded on the
            // associated volume as the cause of the refusal.
            auto drive = erasable(rig, array, 1);
            // The volume that stands for the user is a logical drive of another array; the drive
            // to be erased reaches it through the association made next.
            auto user = rig.logicalDrive(rig.array(1, PhysicalDriveMap(32)), 9, {{"ATTR_NAME_VOLUME_IN_USE", c.inUse}});
            associate(drive->getDevicePtr(), "ASSOCIATION_STORAGE_VOLUME_DEVICE", {user->getDevicePtr()});
            target = drive->getDevicePtr();
        } else {
            target = rig.drive(7, c.drive)->getDevicePtr();
        }
        const Core::OperationReturn result = erase(*target, {{"ATTR_NAME_ERASE_PATTERN", c.pattern}});
        EXPECT_EQ(status(result), c.status);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), c.argument);
        // Not even the sense of the erase state is sent, so a refusal costs the controller no
        // request.
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// A logical drive whose configuration cannot be read or written back
// after its stop stays hidden from the host: the stop says so.
TEST(DriveErase, AStopWhoseConfigurationRestoreFailsReportsTheFailure)
{
    // Covers both halves of the restore: reading the configuration fails first, then writing the
    // changed one.
    for (uint8_t failing : {SenseConfiguration, SetConfiguration}) {
        SCOPED_TRACE(failing);
        Rig rig;
        auto array = rig.array(0, PhysicalDriveMap(32));
        auto target = rig.logicalDrive(array, 1, Erasing);
        rig.bmic->setBlock(SenseConfiguration, configuration(0x03));
        rig.bmic->injectFaultFor(failing, Sim::checkCondition(0x05, 0x24, 0x00));
        const Core::OperationReturn result = ConfigTest::performOn<Operations::WriteStopDriveErase>(*target);
        EXPECT_EQ(status(result), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_ASC"), "36");
        // The stop word is sent in both cases, so the failure reported is that of the restore and
        // does not mean that the erase goes on.
        rig.expectRequest(LogicalArray, 1, 0x0002);
    }
}

// A physical drive must be unassigned or in HBA mode, have an OK status, not be encrypted and not
// have finished an erase. An aborted erase may be started again, and a missing status is treated
// like a failed one.
TEST(DriveErase, IsOfferedOnlyOnUnassignedDrivesThatNothingUses)
{
    struct Case {
        const char* what;
        Attributes drive;
        const char* reason;
    };
    // Hides the helper of the same name within this test, which compares reasons and not statuses.
    const char* status = "ATTR_NAME_STATUS";
    const Case cases[] = {
        {"unassigned", Unassigned, ""},
        {"HBA mode", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"}, {status, "ATTR_VALUE_STATUS_OK"}}, ""},
        {"data drive", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}, {status, "ATTR_VALUE_STATUS_OK"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED"},
        {"spare", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}, {status, "ATTR_VALUE_STATUS_OK"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED"},
        {"erased", {Unassigned[0], Unassigned[1], {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS"},
        {"aborted", {Unassigned[0], Unassigned[1], {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ABORTED"}}, ""},
        {"no status", {Unassigned[0]}, "ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS"},
        {"failed", {Unassigned[0], {status, "ATTR_VALUE_STATUS_FAILED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS"},
        {"encrypted",
         {Unassigned[0], Unassigned[1], {"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
    };
    // The operation is a temporary, but the shared pointer keeps its filter for the rest of the
    // test.
    const auto filter = Operations::WriteEraseDrive().pFilter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        EXPECT_EQ(reason(*filter, rig.drive(6, c.drive)->getDevicePtr()), c.reason);
    }
    // A controller that does not erase, an active spare, a drive of a cache
    // array; arrays and controllers never.
    Rig rig;
    // Overwrites what the rig set up, so an otherwise suitable drive is refused because of its
    // controller.
    rig.says({{"ATTR_NAME_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE"}});
    EXPECT_EQ(reason(*filter, rig.drive(6, Unassigned)->getDevicePtr()),
              "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED");
    Rig used;
    auto cache = used.array(0, PhysicalDriveMap(32));
    used.set(*cache, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}});
    // HBA mode would be accepted by itself, so the refusal must come from the cache array it is
    // associated with.
    auto member = used.drive(6, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"}, Unassigned[1]});
    associate(member->getDevicePtr(), "ASSOCIATION_DATA_DRIVE", {cache->getDevicePtr()});
    EXPECT_EQ(reason(*filter, member->getDevicePtr()), "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
    // The drive now has both associations, and the comment below names the spare one, which
    // therefore takes precedence over the cache array.
    associate(member->getDevicePtr(), "ASSOCIATION_ACTIVE_SPARE", {cache->getDevicePtr()});
    const Core::FilterReturn spare = filter->applyImpl(member->getDevicePtr());
    EXPECT_EQ(spare.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
              "The physical drive is not erasable because it's a spare - ASSOCIATION_ACTIVE_SPARE");
    // Devices that are not drives are refused with the reason used for configured drives, and do
    // not pass as other types do in some filters.
    EXPECT_EQ(reason(*filter, cache->getDevicePtr()), "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED");
    EXPECT_EQ(reason(*filter, used.controller->getDevicePtr()), "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED");
}

// Completion divides the two operations: a failed erase can still be stopped, whereas a completed
// one can only be enabled. A sanitizing erase that is running can be neither, and shows either by
// its pattern or by the running attribute.
TEST(DriveErase, StopIsOfferedForAnEraseNotCompletedAndEnableOnlyForACompletedOne)
{
    struct Case {
        Attributes drive;
        const char* stop;
        const char* enable;
    };
    // Hides the helper erase() within this test, which calls filters alone.
    const char* erase = "ATTR_NAME_ERASE_STATUS";
    const Case cases[] = {
        {{}, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING", "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING"},
        {{{erase, "ATTR_VALUE_ERASE_STATUS_ERASING"}}, "", "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED"},
        {{{erase, "ATTR_VALUE_ERASE_STATUS_FAILED"}}, "", "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED"},
        {{{erase, "ATTR_VALUE_ERASE_STATUS_COMPLETED"}}, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_COMPLETED", ""},
        {{{erase, "ATTR_VALUE_ERASE_STATUS_ERASING"}, {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED",
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED"},
        {{{erase, "ATTR_VALUE_ERASE_STATUS_ERASING"}, {"ATTR_NAME_SANITIZE_ERASE_RUNNING", "ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED",
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED"},
    };
    const auto stop = Operations::WriteStopDriveErase().pFilter();
    const auto enable = Operations::WriteEnableErasedDrive().pFilter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        Rig rig;
        const DevicePtr drive = rig.drive(6, c.drive)->getDevicePtr();
        EXPECT_EQ(reason(*stop, drive), c.stop);
        EXPECT_EQ(reason(*enable, drive), c.enable);
    }
    // A data drive of a split-mirror backup is refused first, even on a
    // controller that is not working.
    Rig rig;
    // The controller is marked failed as well, so the reason expected below shows which check
    // comes first.
    rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
    auto backup = rig.array(0, PhysicalDriveMap(32));
    rig.set(*backup, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP"}});
    auto drive = rig.drive(6, {{erase, "ATTR_VALUE_ERASE_STATUS_COMPLETED"}});
    associate(drive->getDevicePtr(), "ASSOCIATION_DATA_DRIVE", {backup->getDevicePtr()});
    // The status is completed, for which enable would be offered and stop refused with another
    // reason, so the backup array must be what decides both.
    EXPECT_EQ(reason(*enable, drive->getDevicePtr()), "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
    EXPECT_EQ(reason(*stop, drive->getDevicePtr()), "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
}

// The list depends on what the drive reports. Pattern 1 is not listed although the erase accepts
// it, and the entry marked (d) stays pattern 4 even when block erase is placed ahead of it.
TEST(DriveErase, OffersThePatternsAndTheSanitizeMethodsTheDriveSupports)
{
    Rig rig;
    auto plain = rig.drive(6, Unassigned);
    EXPECT_EQ(ConfigTest::capabilityLines(*Operations::WriteEraseDrive().getCapabilityPtr(plain->getDevicePtr())),
              (std::vector<std::string>{"ATTR_NAME_ERASE_PATTERN: ATTR_VALUE_ERASE_PATTERN_4(d) "
                                        "ATTR_VALUE_ERASE_PATTERN_3 ATTR_VALUE_ERASE_PATTERN_2"}));
    // Neither a type nor a status is given here, so the list is shown to be built without regard
    // to the filter, which would refuse such a drive.
    auto sanitizing = rig.drive(7, {{"ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"},
                                    {"ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED",
                                     "ATTR_VALUE_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED_TRUE"}});
    // Held in a variable because the steps down to its children below refer into it.
    const auto capability = Operations::WriteEraseDrive().getCapabilityPtr(sanitizing->getDevicePtr());
    EXPECT_EQ(ConfigTest::capabilityLines(*capability),
              (std::vector<std::string>{"ATTR_NAME_ERASE_PATTERN: ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE "
                                        "ATTR_VALUE_ERASE_PATTERN_4(d) ATTR_VALUE_ERASE_PATTERN_3 "
                                        "ATTR_VALUE_ERASE_PATTERN_2"}));
    // The completion modes hang below the method.
    const auto& patterns = *capability->beginChild();
    // The first child of the pattern list is block erase, and its completion modes are its own
    // children, so they do not appear among the lines compared above.
    EXPECT_EQ(ConfigTest::capabilityLines(**patterns->beginChild()),
              (std::vector<std::string>{"ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE: "
                                        "ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_RESTRICTED(d)"}));
}

} // namespace
