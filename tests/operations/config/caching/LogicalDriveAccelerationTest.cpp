// Switching an SSD array between the controller cache and the I/O bypass
// path on the simulated controller: the commands each transition sends and
// the cache map and flags they write, the deletion of the array's SSD
// caching drives, failures part way, the cache state of a list of drives on
// both map layouts, the filter and the capability.
#include "operations/config/caching/WriteManageLogicalDriveAcceleration.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using ConfigTest::Attributes;
using Operation = Operations::WriteManageLogicalDriveAcceleration;

constexpr const char* Mode = "ATTR_NAME_ACCELERATION_MODE";
constexpr const char* BypassPath = "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH";
constexpr const char* Independent = "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT";
constexpr const char* Accelerator = "ATTR_NAME_ARRAY_ACCELERATOR";
constexpr const char* On = "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
constexpr const char* Off = "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED";
// Bits 0 and 6, chosen clear of the bypass bit 0x08. A drive with the bypass on therefore holds
// 0x49, and a write that disturbed the neighbouring bits would show.
constexpr uint8_t OtherFlags = 0x41;

uint32_t le32(const std::vector<uint8_t>& b, std::size_t at)
{
    // The lowest address holds the lowest byte, so F7 FF FF FF reads as 0xFFFFFFF7. The top byte
    // is widened to unsigned before the shift, since 0x80 or more shifted by 24 does not fit a
    // signed int.
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

// A cache configuration status of 512 bytes whose extended map, if any, is
// at `extendedOffset`.
std::vector<uint8_t> cacheStatus(uint16_t extendedOffset = 0)
{
    // The offset is stored low byte first in bytes 9 and 10: 300 is 0x012C, so they become 0x2C
    // and 0x01.
    std::vector<uint8_t> status = Sim::WriteBackBmicController::plainCacheStatus();
    status[9] = static_cast<uint8_t>(extendedOffset);
    status[10] = static_cast<uint8_t>(extendedOffset >> 8);
    return status;
}

// An SSD array of logical drives 0 to 2 and another array of drives 3 (the
// cache on) and 4 (off), on a controller that supports the bypass path.
struct AccelerationRig : ConfigTest::ControllerRig {
    // The array's mode, the drives' cache attributes and the simulated drive records must tell the
    // same story, so all three follow from bypassOn. More than 32 units selects the extended cache
    // map.
    explicit AccelerationRig(bool bypassOn = false, unsigned short units = 32) : ControllerRig(128, units)
    {
        says({{"ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE"}});
        ssd = array(0, PhysicalDriveMap(16));
        set(*ssd, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        if (bypassOn) {
            set(*ssd, {{Mode, BypassPath}});
            // The attribute and the array's own mode flag are set together; the tests read the
            // flag back to see whether a switch took effect.
            ssd->isAcceleratedIOMode(true);
        }
        for (unsigned short n = 0; n < 3; ++n)
            logicalDrive(ssd, n, {{Accelerator, bypassOn ? Off : On}});
        other = array(1, PhysicalDriveMap(16));
        logicalDrive(other, 3, {{Accelerator, On}});
        logicalDrive(other, 4, {{Accelerator, Off}});
        // All five drives get a record, but only drives 0 to 2 can carry the bypass bit. Drives 3
        // and 4 belong to the other array and stay at 0x41.
        for (unsigned short n = 0; n < 5; ++n)
            bmic->setBlock(0x50, 0, n, record(bypassOn && n < 3 ? OtherFlags | 0x08 : OtherFlags));
        // With 64 units the extended map starts at byte 300; with 32 the offset is 0 and the map
        // at the start of the status is used.
        bmic->setBlock(0xC1, cacheStatus(units > 32 ? 300 : 0));
    }
    static std::vector<uint8_t> record(uint8_t flags)
    {
        // Byte 26 holds the flags under test. Byte 10 is a marker: it must come back as 1, which
        // shows that the record is read, changed and written, not built afresh.
        std::vector<uint8_t> bytes(1024, 0);
        bytes[10] = 1;
        bytes[26] = flags;
        return bytes;
    }
    // Performed as a framework client does, through the array.
    Core::OperationReturn perform(const Attributes& arguments)
    {
        // Performing through the array brings the filter in, so an array that is not offered the
        // change is refused before any command.
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operation());
        ConfigTest::setArguments(*operation, arguments);
        return ssd->perform(operation);
    }
    // The requests in order: "C1", "C0" (the cache status), "50:n", "51:n"
    // (a drive's configuration), "destroy:n" (an SSD cache taken down).
    std::vector<std::string> steps() const
    {
        std::vector<std::string> found;
        for (const auto& request : bmic->requests()) {
            // The longest text is "destroy:65535", 13 characters and the terminator, so 32 bytes
            // are enough.
            char text[32];
            // Opcode C0 has two uses, told apart by the drive index: 1 takes down an SSD cache,
            // with the drive number in the low 16 bits of the parameter, and 0 writes the cache
            // status. This test comes first, or a destroy would be listed as a plain "C0".
            if (request.opcode == 0xC0 && request.driveIndex == 1)
                std::snprintf(text, sizeof text, "destroy:%u", static_cast<unsigned>(request.parameter & 0xFFFF));
            else if (request.opcode == 0x50 || request.opcode == 0x51)
                std::snprintf(text, sizeof text, "%02X:%u", request.opcode, static_cast<unsigned>(request.driveIndex));
            else
                std::snprintf(text, sizeof text, "%02X", request.opcode);
            found.push_back(text);
        }
        return found;
    }
    std::vector<uint8_t> cacheWritten() const
    {
        // Gives the first cache status written. An empty vector means none was, and the tests for
        // partly answered statuses rely on that.
        for (const auto& request : bmic->requests())
            if (request.opcode == 0xC0 && request.driveIndex == 0)
                return request.dataOut;
        return {};
    }

    Common::shared_ptr<Schema::Array> ssd;
    Common::shared_ptr<Schema::Array> other;
};

// Each drive is sensed and then written before the next one is touched, in ascending order, and
// only for the SSD array's own drives.
const std::vector<std::string> SetFlags = {"50:0", "51:0", "50:1", "51:1", "50:2", "51:2"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    // The first list is taken by value, so extending it leaves SetFlags unchanged for the next
    // row.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LogicalDriveAcceleration, EachTransitionSendsItsCommands)
{
    struct Case {
        const char* name;
        bool bypassOn;
        Attributes arguments;
        std::vector<std::string> steps;
        // Signed and 64 bits wide, so that -1 stays distinct from every 32-bit map, 0xFFFFFFFF
        // included.
        int64_t disabledMap; // -1: no cache status written
        bool flagSet;        // the bypass flag in the drives written
    };
    // A set bit means the cache is off for that drive. Drive 3 keeps its cache, so with drives 0
    // to 2 off only bit 3 is clear: 0xFFFFFFF7. With them on, bits 0 to 3 are clear: 0xFFFFFFF0.
    // Bits without a drive are set. Going over, the cache status is written before the flags;
    // coming back, after them. No argument toggles the mode, and an accelerator text that is
    // missing or unknown leaves the cache off.
    const std::vector<Case> cases = {
        {"to the bypass path", false, {{Mode, BypassPath}}, join({"C1", "C0"}, SetFlags), 0xFFFFFFF7, true},
        {"toggled on", false, {}, join({"C1", "C0"}, SetFlags), 0xFFFFFFF7, true},
        {"already on", true, {{Mode, BypassPath}}, {}, -1, false},
        {"back, cache off", true, {{Mode, Independent}}, join(SetFlags, {"C1", "C0"}), 0xFFFFFFF7, false},
        {"toggled off", true, {}, join(SetFlags, {"C1", "C0"}), 0xFFFFFFF7, false},
        {"back, cache on", true, {{Mode, Independent}, {Accelerator, On}}, join(SetFlags, {"C1", "C0"}), 0xFFFFFFF0,
         false},
        {"back, another value", true, {{Mode, Independent}, {Accelerator, "yes"}}, join(SetFlags, {"C1", "C0"}),
         0xFFFFFFF7, false},
        {"independent already, cache on", false, {{Mode, Independent}, {Accelerator, On}}, {"C1", "C0"}, 0xFFFFFFF0,
         false},
        {"independent already, cache off", false, {{Mode, Independent}}, {"C1", "C0"}, 0xFFFFFFF7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccelerationRig rig(c.bypassOn);
        const Core::OperationReturn result = rig.perform(c.arguments);
        ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.steps, rig.steps());
        // Byte 8 is the flag that no drive uses the cache. It stays 0 in these rows because drive
        // 3 still does.
        if (c.disabledMap >= 0) {
            const std::vector<uint8_t> status = rig.cacheWritten();
            ASSERT_EQ(512u, status.size());
            EXPECT_EQ(static_cast<uint32_t>(c.disabledMap), le32(status, 0));
            EXPECT_EQ(0, status[8]);
        }
        // Rows that send no drive configuration skip this loop, so their flagSet value is not
        // looked at.
        for (const auto& write : rig.sent(0x51)) {
            // The expected byte is 0x49 with the bypass on and 0x41 with it off: only bit 3 may
            // change.
            EXPECT_EQ(c.flagSet ? OtherFlags | 0x08 : OtherFlags, write.dataOut.at(26));
            EXPECT_EQ(1, write.dataOut.at(10)) << "the rest of the record goes back";
        }
        // Without arguments the mode is the opposite of the starting one. Otherwise the first
        // argument decides, so a new row with arguments must list the mode first.
        EXPECT_EQ(c.arguments.empty() ? !c.bypassOn : c.arguments[0].second == BypassPath, rig.ssd->isAcceleratedIOMode());
    }
}

TEST(LogicalDriveAcceleration, AnInvalidModeSendsNothing)
{
    AccelerationRig rig;
    // An unknown mode is an argument error, unlike an unknown accelerator text, which is taken as
    // off.
    const Core::OperationReturn result = rig.perform({{Mode, "ATTR_VALUE_ACCELERATION_MODE_FAST"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(Mode, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_TRUE(rig.bmic->requests().empty());
    EXPECT_FALSE(rig.ssd->isAcceleratedIOMode());
}

// An array whose logical drives are cached by SSD caching drives is not
// offered the change: performed there anyway, it sends nothing, so that no
// caching drive (write-back ones included) is destroyed with the data it
// holds.
TEST(LogicalDriveAcceleration, AnArrayWithACachedPrimaryIsRefusedWithNothingSent)
{
    // The second pass adds a caching drive that serves the other array, so the refusal is checked
    // both with and without an unrelated cache.
    for (bool otherLast : {false, true}) {
        SCOPED_TRACE(otherLast ? "another caching drive after them" : "the last two");
        AccelerationRig rig;
        const Attributes primary = {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}};
        // Only the first two of the three drives become cached primaries; the third stays plain,
        // and the array is refused all the same.
        auto it = rig.ssd->beginChild();
        for (const char* lun : {"10", "11"}) {
            rig.set(**it, primary);
            (*it)->Receive(Core::Attribute("ATTR_NAME_CACHE_LUN", std::string(lun)));
            ++it;
        }
        auto cache = rig.array(2, PhysicalDriveMap(16));
        rig.set(*cache, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}});
        // Each pair is a caching drive and the primary it serves. 10 serves 0 and 11 serves 1,
        // matching the cache numbers given to the primaries above; 12 serves drive 3 on the other
        // array.
        std::vector<std::pair<unsigned short, const char*>> caching = {{10, "0"}, {11, "1"}};
        if (otherLast)
            caching.push_back({12, "3"});
        for (const auto& k : caching) {
            rig.logicalDrive(cache, k.first,
                             {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
                              {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"},
                              {"ATTR_NAME_PRIMARY_LUN", k.second}});
            // The caching drives have readable records too, so a silent controller is the result
            // of the refusal and not of a failed sense.
            rig.bmic->setBlock(0x50, 0, k.first, AccelerationRig::record(0));
        }
        const Core::OperationReturn result = rig.perform({{Mode, BypassPath}});
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
                  result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        // An empty list also rules out a "destroy", which would be recorded as a C0 request.
        EXPECT_TRUE(rig.bmic->requests().empty());
        EXPECT_FALSE(rig.ssd->isAcceleratedIOMode());
    }
}

// A failure part way is the operation's result: the drives after a failed
// sense or write are still sensed but not written, and a cache status that
// cannot be switched leaves the flags alone (going to the bypass path) or
// fails the switch back.
TEST(LogicalDriveAcceleration, AFailurePartWayIsTheResult)
{
    struct Case {
        const char* name;
        bool bypassOn;
        uint8_t failing;
        int64_t driveIndex;
        std::vector<std::string> steps;
    };
    // In "the second sense" drive 0 has already been written when drive 1 fails. Drive 2 is then
    // only sensed, and no later command puts drive 0 back. In the last row all three drives are
    // written before the cache write fails, and they are not restored either.
    const std::vector<Case> cases = {
        {"the first write", false, 0x51, 0, {"C1", "C0", "50:0", "51:0", "50:1", "50:2"}},
        {"the second sense", false, 0x50, 1, {"C1", "C0", "50:0", "51:0", "50:1", "50:2"}},
        {"the cache sense, going over", false, 0xC1, Sim::BmicController::Any, {"C1"}},
        {"the cache write, coming back", true, 0xC0, 0, join(SetFlags, {"C1", "C0"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccelerationRig rig(c.bypassOn);
        // The fault lasts for the whole operation but is limited to one drive index. For C0 the
        // index 0 picks the cache status write.
        rig.bmic->injectFaultFor(c.failing, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever, c.driveIndex);
        const Core::OperationReturn result = rig.perform({});
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        EXPECT_EQ(c.steps, rig.steps());
        EXPECT_EQ(c.bypassOn, rig.ssd->isAcceleratedIOMode()) << "the array keeps the mode it had";
    }
}

// A cache status the controller answers in part is never written back:
// going over, the flags stay as they were; coming back, the switch fails
// after the flags, as a refused sense does.
TEST(LogicalDriveAcceleration, ACacheStatusSensedInPartIsNotWrittenBack)
{
    for (const bool bypassOn : {false, true}) {
        // 100 bytes already cover the 32-bit map and the flag in byte 8, and 511 is one byte short
        // of the full status. Both must be refused, so any shortfall counts, not just a missing
        // map.
        for (const uint32_t moved : {100u, 511u}) {
            SCOPED_TRACE(std::string(bypassOn ? "coming back, " : "going over, ") + std::to_string(moved) + " bytes");
            AccelerationRig rig(bypassOn);
            rig.bmic->injectFaultFor(0xC1, Sim::underrun(moved));
            const Core::OperationReturn result = rig.perform({});
            EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
            // Status 2 is a check condition in SCSI; the short transfer is reported as a failed
            // command.
            EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"));
            // Coming back, the drives' flags are already written when the sense fails, and they
            // stay written although the array keeps its bypass mode.
            EXPECT_EQ(bypassOn ? join(SetFlags, {"C1"}) : std::vector<std::string>{"C1"}, rig.steps());
            EXPECT_TRUE(rig.cacheWritten().empty());
            EXPECT_EQ(bypassOn, rig.ssd->isAcceleratedIOMode());
        }
    }
}

// The listed drives change; every other drive keeps what its attribute
// shows, whichever array it is on; a number outside the map is ignored.
TEST(LogicalDriveAcceleration, TheCacheStateOfAListOfDrivesOnBothMapLayouts)
{
    struct Case {
        const char* name;
        unsigned short units;
        bool enable;
        std::vector<unsigned short> drives;
        std::vector<uint8_t> map; // as written, at 0 or at the extended offset
        uint8_t disableFlag;
    };
    // Drives 0 to 3 start with the cache on, so the low byte starts as 0xF0. Turning drive 1 off
    // sets bit 1: 0xF2. Turning drive 4 on clears bit 4: 0xE0. With 32 units the map ends at drive
    // 31, so 32 is ignored; with 64 it is bit 0 of byte 4, which becomes 0xFE. When drives 0 to 3
    // all go off, no user is left and the disable flag becomes 1.
    const std::vector<Case> cases = {
        {"off, 32 units", 32, false, {1, 32}, {0xF2, 0xFF, 0xFF, 0xFF}, 0},
        {"on, 32 units", 32, true, {4, 32}, {0xE0, 0xFF, 0xFF, 0xFF}, 0},
        {"the last one off", 32, false, {0, 1, 2, 3}, {0xFF, 0xFF, 0xFF, 0xFF}, 1},
        {"on, 64 units", 64, true, {1, 32}, {0xF0, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccelerationRig rig(false, c.units);
        // Drives 0 to 2 use the cache now, as their attributes show.
        Common::list<unsigned short> drives;
        for (unsigned short n : c.drives)
            drives.push_back(n);
        // Called directly on the controller, so neither the array's filter nor the operation's
        // arguments play a part.
        ASSERT_TRUE(Operation::UpdateControllerCacheState(rig.controller->getDevicePtr(), c.enable, drives));
        const std::vector<uint8_t> status = rig.cacheWritten();
        // The iterators and indexes below reach up to byte 307, so a missing write must end the
        // test here.
        ASSERT_EQ(512u, status.size());
        const std::size_t at = c.units > 32 ? 300 : 0;
        EXPECT_EQ(c.map, std::vector<uint8_t>(status.begin() + at, status.begin() + at + c.map.size()));
        // When the extended map is in use, the 32-bit map at the start must be written as zero.
        if (c.units > 32) {
            EXPECT_EQ(0u, le32(status, 0));
        }
        EXPECT_EQ(c.disableFlag, status[8]);
        std::vector<uint8_t> rest = status;
        // The bytes that are allowed to change are put back to their sensed values: the map, the
        // first four bytes and the flag in byte 8. The comparison then covers the remainder,
        // including the map offset in bytes 9 and 10. With 32 units both loops restore the same
        // four bytes.
        std::vector<uint8_t> sensed = cacheStatus(at == 0 ? 0 : 300);
        for (std::size_t i = 0; i < c.map.size(); ++i)
            rest[at + i] = sensed[at + i];
        for (std::size_t i = 0; i < 4; ++i)
            rest[i] = sensed[i];
        rest[8] = sensed[8];
        EXPECT_EQ(sensed, rest) << "every other byte goes back as read";
    }
}

TEST(LogicalDriveAcceleration, AnExtendedMapOutsideTheStatusIsNotWritten)
{
    // 64 units need a map of 8 bytes. Offset 0 names no extended map, and 508 + 8 is 516, past the
    // 512 bytes of the status, although a 4-byte map would just fit there.
    for (uint16_t offset : {uint16_t(0), uint16_t(508)}) {
        SCOPED_TRACE(offset);
        AccelerationRig rig(false, 64);
        // Replaces the status with offset 300 that the rig set up for 64 units.
        rig.bmic->setBlock(0xC1, cacheStatus(offset));
        Common::list<unsigned short> drives;
        drives.push_back(1);
        EXPECT_FALSE(Operation::UpdateControllerCacheState(rig.controller->getDevicePtr(), false, drives));
        // The status has to be sensed to learn the offset, so the C1 is expected and only the C0
        // must be absent.
        EXPECT_EQ((std::vector<std::string>{"C1"}), rig.steps());
    }
}

TEST(LogicalDriveAcceleration, FilterReasons)
{
    struct Case {
        const char* name;
        Attributes controller;
        Attributes array;
        Attributes firstDrive;
        std::string reason;
        std::string comment;
    };
    // The rig alone passes the filter, as the first row shows. Each later row changes a single
    // attribute, so the reason can be traced to that change.
    const std::vector<Case> cases = {
        {"available", {}, {}, {}, "", ""},
        {"no bypass support", {{"ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_FALSE"}}, {}, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "IO Bypass is not supported on the controller"},
        {"not SSD", {}, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_TO_NON_SSD_ARRAYS", "The operation is only applicable to SSDs"},
        {"the cache array", {}, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
         "The array is the wrong type; ATTR_NAME_ARRAY_TYPE cannot be CACHE, SET_BACKUP or SET_BACKUP_ORPHAN"},
        {"a cached drive", {}, {}, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE", "Cannot enable VOLTRIM on a cached primary volume"},
        {"initializing", {}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}}, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE", ""},
        {"transforming", {}, {{"ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"}}, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", ""},
        {"controller not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {}, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccelerationRig rig;
        // Set after the rig is built, so the row's values take the place of the rig's own, such as
        // the bypass support it reports as TRUE.
        rig.says(c.controller);
        rig.set(*rig.ssd, c.array);
        // Only the first of the three drives is changed: one cached drive is enough to rule out
        // the whole array.
        rig.set(**rig.ssd->beginChild(), c.firstDrive);
        const Core::FilterReturn result = Operation().pFilter()->applyImpl(rig.ssd->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

TEST(LogicalDriveAcceleration, TheCapabilityOffersTheOtherMode)
{
    struct Case {
        const char* name;
        bool bypassOn;
        const char* board;
        std::vector<std::string> lines;
    };
    // Expected only when leaving the bypass path on a controller with a cache board, where there
    // is a cache to choose.
    const std::string cacheClass =
        "ATTR_NAME_ARRAY_ACCELERATOR: ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED(d) ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED";
    // The mode the array is in is never listed; the other one is the single choice and so the
    // default. The lines are compared in order, with the accelerator before the mode.
    const std::vector<Case> cases = {
        {"off", false, "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE",
         {"ATTR_NAME_ACCELERATION_MODE: ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH(d)"}},
        {"on", true, "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE",
         {cacheClass, "ATTR_NAME_ACCELERATION_MODE: ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT(d)"}},
        {"on, no board", true, "ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE",
         {"ATTR_NAME_ACCELERATION_MODE: ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT(d)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccelerationRig rig(c.bypassOn);
        // The rig does not report a cache board itself, so each row has to state it.
        rig.says({{"ATTR_NAME_CACHE_BOARD_PRESENT", c.board}});
        EXPECT_EQ(c.lines, ConfigTest::capabilityLines(*Operation().getCapabilityPtr(rig.ssd->getDevicePtr())));
    }
}

} // namespace
