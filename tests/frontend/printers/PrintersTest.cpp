// The configuration printers on small trees built in code: the lines that
// depend on states, features, families and absent figures.
#include "tests/frontend/ListingWorlds.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"
#include "RaidModel/Interface/records/physical/DrivePowerState.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/settings/Globals.h"
#include "frontend/printers/ChannelPrinter.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/printers/FailedSegments.h"
#include "frontend/printers/LogicalDrivePrinter.h"
#include "frontend/printers/PhysicalDevicePrinter.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/printers/SegmentPrinter.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// "   Label<padded>: value" as the listings write it at level 1.
std::string row(const std::string& label, const std::string& value, int level = 1)
{
    // The colon and the newline are part of the row, so a match covers the value to its end: a row
    // for "0 MB" is not found in a line that reads "0 MB free".
    return Listing::format("%s: %s\n", formattedLabel(level, label).c_str(), value.c_str());
}

// A test builds one or more controllers in a single system, hangs channels, drives and logical
// drives on them, and compares what a printer writes for that tree. The settings are global, which
// is why both ends of a test reset them.
class Printers : public testing::Test {
protected:
    // The printers log some lines to the event log, which the program's
    // entry would place under /var/log: here it goes to the test's folder.
    void SetUp() override
    {
        // The reset comes before the path is set. In the other order it could put the default log
        // folder back.
        Frontend::resetSettings();
        logFilePath = scratch.path() + "/";
    }
    // The scratch folder belongs to this test alone, so the global path naming it must not reach
    // the next test.
    void TearDown() override { Frontend::resetSettings(); }
    TestAdapter* controller(bool second = false)
    {
        // The running number keeps controllers apart within one test; the tests that loop over
        // cases make a fresh controller for each. The flag chooses the second family, which has
        // other temperature limits, for example.
        TestAdapter* made = newController(system, static_cast<unsigned long>(next++), second);
        return made;
    }
    SASChannel* channel(Adapter* controller, unsigned long id = 0)
    {
        // The channel is created with new and handed to the controller's tree; no test deletes one
        // itself. The id defaults to 0, so a test that wants two channels on one controller has to
        // pass a different number for one of them.
        auto* made = new SASChannel(controller, id, static_cast<EnumSpeed>(403));
        controller->addChild(made);
        return made;
    }
    TestSupport::ScratchDir scratch;
    // Members are destroyed in reverse order, so the system goes before the scratch folder
    // declared above it, and the folder still exists while the system is taken down.
    TestSystem system{{}};
    int next = 0;
};

} // namespace

TEST_F(Printers, AFailedControllerShowsOnlyItsStatus)
{
    TestAdapter* a = controller();
    a->setAdapterStatus(static_cast<EnumControllerStatus>(1));
    // The whole listing is compared, not searched: one more line after the status of a failed
    // controller would break this test.
    EXPECT_EQ(listing([&] { printAdapter(a); }), row("Controller Status", "Failed"));
}

TEST_F(Printers, ControllerFiguresAndTheirAbsentForms)
{
    TestAdapter* a = controller();
    // The status row is put together from three settings: the feature, the cache state and the
    // percentage. Together they replace the plain status text with "Cache Preserved (80 percent)".
    a->setFeature(featDDRCachePreservation, 1);
    a->setDdrCacheState(1);
    a->setTotalDDRCachePreservedPercentage(80);
    // One byte less than 1048576, the size of a MB. Less than a whole MB is shown as "Not
    // Applicable" instead of as 0 MB.
    a->installedMemory = 1048575;
    a->setControllerWWN("40000d1e");
    // The largest 32-bit signed number stands for a slot that is not known, and the row is then
    // left out. The absence checks below look for the bare label, so they fail whatever value
    // might be printed.
    a->setPhysicalSlot(2147483647);
    std::string text = listing([&] { printAdapter(a); });
    EXPECT_TRUE(contains(text, row("Controller Status", "Cache Preserved (80 percent)")));
    EXPECT_TRUE(contains(text, row("Installed Memory", "Not Applicable")));
    EXPECT_FALSE(contains(text, "World Wide Name"));
    EXPECT_FALSE(contains(text, "Physical Slot"));
    EXPECT_TRUE(contains(text, row("Logical Devices/Failed/Degraded", "0/0/0")));
    // 536870912 / 1048576 = 512. The same controller is listed a second time, so the printer has
    // to read the figure afresh at each call.
    a->installedMemory = 536870912;
    EXPECT_TRUE(contains(listing([&] { printAdapter(a); }), row("Installed Memory", "512 MB")));
}

TEST_F(Printers, TemperatureStatesByFamily)
{
    // Fahrenheit is worked out from the Celsius figure and cut to a whole number: 87 C is 188.6 F
    // and prints as 188, 102 C is 215.6 F and prints as 215. The state depends on the family too:
    // 103 C is "Abnormal" in the first, while 102 C is already "Dead" in the second. In the second
    // family the names don't rise in the order one might expect, since "Abnormal" at 90 C comes
    // before "Warning" at 95 C.
    struct Case {
        bool second;
        int celsius;
        const char* text;
    } cases[] = {
        {false, 45, "45 C/ 113 F (Normal)"}, {false, 103, "103 C/ 217 F (Abnormal)"},
        {true, 87, "87 C/ 188 F (Maximum Continuous Temperature)"},
        {true, 90, "90 C/ 194 F (Abnormal)"}, {true, 95, "95 C/ 203 F (Warning)"},
        {true, 100, "100 C/ 212 F (Caution)"}, {true, 102, "102 C/ 215 F (Dead)"},
        {true, 40, "40 C/ 104 F (Normal)"},
    };
    for (const Case& c : cases) {
        // The family is fixed when the controller is made, so a case cannot reuse the controller
        // of the one before it.
        TestAdapter* a = controller(c.second);
        a->setHeatSensorTemperature(c.celsius);
        EXPECT_TRUE(contains(listing([&] { printAdapter(a); }), row("Temperature", c.text))) << c.celsius;
    }
}

TEST_F(Printers, SmallTextsOfTheControllerSection)
{
    EXPECT_EQ(stayawakeTimeString(0), "0000");
    // The argument is in minutes since midnight: 570 is 9 × 60 + 30, written as "0930" with its
    // leading zero. 1439 is the last minute of a day.
    EXPECT_EQ(stayawakeTimeString(570), "0930");
    EXPECT_EQ(stayawakeTimeString(1439), "2359");
    // One bit for each day, with Sunday lowest: 0x41 has bits 0 and 6 set, which gives Sunday and
    // Saturday. With no bit set the text is empty.
    EXPECT_EQ(stayawakeDayString(0x41), "sun, sat");
    EXPECT_EQ(stayawakeDayString(0), "");
    EXPECT_EQ(u64ToString(0), "0");
    EXPECT_EQ(u64ToString(1234), "1234");
    // The largest 64-bit value has 20 digits, the longest text this conversion can have to
    // produce.
    EXPECT_EQ(u64ToString(18446744073709551615ULL), "18446744073709551615");
}

TEST_F(Printers, VersionsAndBackupPower)
{
    TestAdapter* a = controller();
    a->setFeature(featSeepromVersion, 1);
    a->setSeepromVersionLoaded(3);
    // 255 in the flash means no version there, and only that half of the row turns into "Not
    // Applicable"; the loaded version 3 is still printed beside it.
    a->setSeepromVersionInFlash(255);
    a->setBatStatus(5);
    // A percentage of the full capacity and a time at the current draw would both divide by these
    // figures. With 0 in each, the rows must still appear and show zeros.
    a->setBatFullCapacity(0);
    a->setBatCurrentDraw(0);
    std::string text = listing([&] { printAdapter(a); });
    EXPECT_TRUE(contains(text, row("SEEPROM (Load version/ Flash version)", "3/ Not Applicable")));
    EXPECT_TRUE(contains(text, row("Capacity Remaining", "0 percent")));
    EXPECT_TRUE(contains(text, row("Time Remaining (At current draw)", "0 days, 0 hours, 0 minutes")));

    // The battery section is now printed on its own. Status 6 has to read as "Failed" and must not
    // bring in the text for an overheated battery.
    a->setBatStatus(6);
    text = listing([&] { printBattery(a); });
    EXPECT_TRUE(contains(text, row("Status", "Failed")));
    EXPECT_FALSE(contains(text, "Over Temperature"));
}

TEST_F(Printers, BackupUnitLifeTime)
{
    // A year counts as 365 days and what is left over gives whole months: 400 days leave 35, one
    // month, while 1100 days are 3 years and 5 days, so no month. "Year" takes its plural from 2
    // on, and 0 is written "0 Month". Ten days are too few for a line, and 2921 days, one more
    // than eight such years, are too many.
    struct Case {
        int days;
        const char* text; // null: no line
    } cases[] = {{400, "1 Year, 1 Month"}, {730, "2 Years, 0 Month"}, {2921, nullptr}, {10, nullptr},
                 {1100, "3 Years, 0 Month"}};
    for (const Case& c : cases) {
        TestAdapter* a = controller();
        a->setFeature(featSuperCapManager, 1);
        a->setFeature(featSuperCapLifeEstimation, 1);
        a->setSuperCapBUStatus(2);
        a->setSuperCapBUFuelStatus(2);
        a->setBsuperCapBUFuelLifeTimeEstimate(c.days);
        std::string text = listing([&] { printAdapter(a); });
        // The space in front of the label is part of what the printer writes. Without it the row
        // would be padded differently and not be found.
        EXPECT_TRUE(contains(text, row(" Overall Backup Unit Status", "Ready")));
        if (c.text == nullptr) {
            // For a case without a line the label alone is searched, because a full row would also
            // be missing if the line were there with another value.
            EXPECT_FALSE(contains(text, "Estimated Life-time")) << c.days;
        } else {
            EXPECT_TRUE(contains(text, row("Estimated Life-time", c.text, 3))) << c.days;
        }
    }
}

TEST_F(Printers, ConnectorsAndTheirModes)
{
    TestAdapter* a = controller(true);
    a->setFeature(featOstquinSupport, 1);
    SASConnector* connector = addConnector(a, 0, "CN0", 0, {});
    connector->setFunctionalMode(CONN_MODE_RAID_HIDE_RAW);
    connector->setPendingFunctionalMode(CONN_MODE_HBA);
    // While this flag is set, the row shows the pending mode with "(Transit Mode)" after it, not
    // the mode still in force. Here that is HBA, although the functional mode is one of the RAID
    // modes.
    connector->setConnectorModeChanged(true);
    std::string text = listing([&] { printConnectors(a); });
    EXPECT_TRUE(contains(text, row("Functional Mode", "HBA(Transit Mode)")));
    EXPECT_FALSE(controllerHasRAIDConnector(a)) << "a connector changing its mode does not count";
    // Only the flag changes. The functional mode set above was a RAID mode all along, and now it
    // counts.
    connector->setConnectorModeChanged(false);
    EXPECT_TRUE(controllerHasRAIDConnector(a));

    TestAdapter* none = controller();
    EXPECT_TRUE(contains(listing([&] { printConnectors(none); }),
                         formattedLabel(1, "No connector information available") + "\n"));
}

TEST_F(Printers, LogicalDrivesThatAreNotListed)
{
    TestAdapter* a = controller();
    // With a limit of 2 only the numbers 0 and 1 are listed, so the drive numbered 2 below falls
    // just outside.
    a->setTopLevelLimit(2);
    // The arguments after the null pointer are number, state, RAID level, data size and parity
    // size. This drive's number is within the limit, so it is its state, 5, that keeps it out of
    // both listings. The other drive has the state 2 that ordinary drives have in these tests.
    auto* system5 = new TestLogicalDrive(a, nullptr, 0, 5, 1, 2048, 2048);
    auto* beyond = new TestLogicalDrive(a, nullptr, 2, 2, 1, 2048, 2048);
    a->addChild(system5);
    a->addChild(beyond);
    EXPECT_EQ(listing([&] { printLogicalDrive(system5); }), "");
    EXPECT_EQ(listing([&] { printLogicalDrive(beyond); }), "");
    EXPECT_EQ(listing([&] { printTembra(system5); }), "");
}

TEST_F(Printers, LogicalDriveStatusSizesAndStripes)
{
    TestAdapter* a = controller();
    // Sizes are in blocks of 512 bytes, 2048 to the MB, so 4194304 blocks print as 2048 MB. The
    // parity figure is twice the data size and is reported as "Unknown" rather than as 4096 MB.
    // State 20 gives no status row, only the detail about how the drive was initialized.
    auto* built = new TestLogicalDrive(a, nullptr, 0, 20, 5, 4194304, 8388608);
    built->stripeSize = STRIPE_NOT_APPLICABLE;
    a->addChild(built);
    std::string text = listing([&] { printLogicalDrive(built); });
    EXPECT_FALSE(contains(text, "Status of Logical Device"));
    EXPECT_TRUE(contains(text, row("Additional details", "Initialized with Build/Clear")));
    EXPECT_TRUE(contains(text, row("Size", "2048 MB")));
    EXPECT_TRUE(contains(text, row("Parity Space", "Unknown")));
    EXPECT_TRUE(contains(text, row("Stripe-unit Size", "Not Applicable")));

    // A mirror has no stripes, so the stripe row is missing altogether. That differs from the RAID
    // 5 drive above, which keeps the row and says "Not Applicable".
    auto* mirror = new TestLogicalDrive(a, nullptr, 1, 1, 1, 2048, 2048);
    mirror->subState = LD_SUBSTATE_UNINITIALIZED;
    mirror->noBuild = true;
    a->addChild(mirror);
    text = listing([&] { printLogicalDrive(mirror); });
    EXPECT_TRUE(contains(text, row("Status of Logical Device", "Uninitialized")));
    EXPECT_TRUE(contains(text, row("Additional details", "Created without initialization")));
    EXPECT_FALSE(contains(text, "Stripe-unit Size"));
    EXPECT_EQ(getStripeSize(256), "256 KB");

    // Less than a MB of data and of parity: both print their 0.
    auto* small = new TestLogicalDrive(a, nullptr, 2, 2, 5, 1024, 1024);
    // 1024 blocks are half a MB, which is cut to 0. A known size of 0 MB must not be mistaken for
    // an unknown one.
    a->addChild(small);
    text = listing([&] { printLogicalDrive(small); });
    EXPECT_TRUE(contains(text, row("Size", "0 MB"))) << text;
    EXPECT_TRUE(contains(text, row("Parity Space", "0 MB"))) << text;
}

TEST_F(Printers, HotSpareProtection)
{
    TestAdapter* a = controller();
    SASChannel* sas = channel(a);
    HardDrive* member = addDrive(a, sas, 0, 4194304, 1);
    HardDrive* dedicated = addDrive(a, sas, 1, 4194304, 4);
    // State 4 makes the drive a hot-spare, but the type has to be set as well, and the spare is
    // tied to the logical drive only by the assignment further down.
    dedicated->setSpareTypeProperty(SPARE_DEDICATED);
    auto* stripe = new TestLogicalDrive(a, nullptr, 0, 2, 0, 2097152, 0);
    a->addChild(stripe);
    // The numbers are start, length, group, position in the group and positions in the group. This
    // stripe therefore has one segment, at position 0 of group 0, and as RAID 0 it has no
    // redundancy a spare could restore. Its listing has no protection row.
    addSegment(member, stripe, 0, 2097152, 0, 0, 1);
    dedicated->addAssignedLogical(stripe);
    std::string text = listing([&] { printLogicalDrive(stripe); });
    EXPECT_FALSE(contains(text, "Protected by Hot-Spare"));
    EXPECT_TRUE(contains(text, row("Dedicated Hot-Spare", "0,1"))) << "a dedicated spare is listed anyway";

    auto* distributed = new TestLogicalDrive(a, nullptr, 1, 2, 7, 2097152, 1048576);
    // No spare drive is assigned here. The spare space is spread over the members, and the
    // expanded state together with the controller's feature gives the "Yes".
    distributed->raid5EEState = RAID5EE_EXPANDED;
    a->addChild(distributed);
    a->setFeature(featRaid5EE, 1);
    EXPECT_TRUE(contains(listing([&] { printLogicalDrive(distributed); }), row("Protected by Hot-Spare", "Yes")));
}

TEST_F(Printers, SharedLogicalDriveTexts)
{
    EXPECT_EQ(timeString(0), "never");
    // The argument is in minutes. Whole hours drop the minutes, so 120 is "2h" and 150 is
    // "2h,30m", and 0 means never.
    EXPECT_EQ(timeString(45), "45m");
    EXPECT_EQ(timeString(120), "2h");
    EXPECT_EQ(timeString(150), "2h,30m");
    // The arguments are state and RAID level. In state 14 the level decides: a mirror is tolerant,
    // RAID 0 is not. Other states settle it whatever the level suggests: 20 and 8 deny it even for
    // RAID 5, and 19 grants it even for RAID 0.
    EXPECT_TRUE(hasFaultTolerance(14, 1));
    EXPECT_FALSE(hasFaultTolerance(14, 0));
    EXPECT_FALSE(hasFaultTolerance(20, 5));
    EXPECT_FALSE(hasFaultTolerance(8, 5));
    EXPECT_TRUE(hasFaultTolerance(19, 0));

    // A null pointer is a permitted argument here and has a text of its own.
    EXPECT_STREQ(getCoherencyCheckStatus(nullptr), "Unknown");
}

// A logical drive whose controller reports no power state of its own is
// in the state of its liveliest member; a member with none reported spins.
TEST_F(Printers, APowerStateOfNoneReadsTheLiveliestMember)
{
    using namespace DrivePowerState;
    // A reported state of 0 sends the question to the members: one at reduced speed beside one
    // switched off gives "Standby", and one at full speed gives "Active". A reported 4 is shown as
    // "Verifying" without regard to the members.
    struct PowerCase {
        uint64_t first, second;
        int reported; // the logical drive's own state
        const char* shown;
    } const cases[] = {
        {ReducedRpm, PoweredOff, 0, "Standby"},
        {PoweredOff, PoweredOff, 0, "Powered Off"},
        {PoweredOff, FullRpm, 0, "Active"},
        {PoweredOff, Unreported, 0, "Active"},
        {ReducedRpm, PoweredOff, 4, "Verifying"},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.shown);
        TestAdapter* a = controller();
        SASChannel* sas = channel(a);
        HardDrive* first = addDrive(a, sas, 0, 4194304, 1);
        HardDrive* second = addDrive(a, sas, 1, 4194304, 1);
        first->pmState = c.first;
        second->pmState = c.second;
        auto* drive = new TestLogicalDrive(a, nullptr, 0, 2, 1, 2048, 2048);
        a->addChild(drive);
        // The members are attached directly, without segments, since the state is worked out from
        // this list of drives.
        drive->addHardDriveVector(first);
        drive->addHardDriveVector(second);
        // The drive's own state is passed as an argument and not set on the drive.
        EXPECT_STREQ(getPMStateDisplayString(drive, c.reported), c.shown);
    }
}

TEST_F(Printers, TembraDeviceWriteCacheStatus)
{
    TestAdapter* a = controller();
    auto* cache = new TestLogicalDrive(a, nullptr, 0, 2, 0, 409600, 0);
    cache->isTembra = true;
    // The value 2 selects the text that blames the missing battery protection. The test sets no
    // battery figures on the controller.
    cache->TembraWCNoBattery = 2;
    a->addChild(cache);
    EXPECT_TRUE(contains(listing([&] { printTembra(cache); }),
                         row("Tembra write cache status", "Disabled (No Battery Protection)")));
}

TEST_F(Printers, SegmentsByGroupWithMissingPositions)
{
    TestAdapter* a = controller();
    SASChannel* sas = channel(a);
    // The index into this vector is also the device number, so drives[4] is device 4 in slot 4
    // with the serial number SN0004.
    std::vector<HardDrive*> drives;
    for (unsigned long i = 0; i < 5; ++i)
        drives.push_back(addDrive(a, sas, i, 4194304, 1));
    auto* nested = new TestLogicalDrive(a, nullptr, 0, 2, 9, 4096, 4096);
    a->addChild(nested);
    // The four segments are added out of order on purpose: group 1 position 1, then 0/0, 1/0 and
    // 0/1. The listing has to sort by group first and by position within it.
    addSegment(drives[3], nested, 0, 1024, 1, 1, 2);
    addSegment(drives[0], nested, 0, 1024, 0, 0, 2);
    addSegment(drives[2], nested, 0, 1024, 1, 0, 2);
    addSegment(drives[1], nested, 0, 1024, 0, 1, 2);
    std::string text = listing([&] { printQorSegmentStatus(nested); });
    size_t g00 = text.find("Group 0, Segment 0"), g01 = text.find("Group 0, Segment 1");
    size_t g10 = text.find("Group 1, Segment 0"), g11 = text.find("Group 1, Segment 1");
    // Only the last position needs this check. A text that is not found gives npos, the largest
    // size_t, so if one of the other three were missing, a comparison below would fail by itself.
    ASSERT_NE(g11, std::string::npos) << text;
    EXPECT_LT(g00, g01);
    EXPECT_LT(g01, g10);
    EXPECT_LT(g10, g11);

    auto* gap = new TestLogicalDrive(a, nullptr, 1, 3, 5, 4096, 2048);
    a->addChild(gap);
    // Starts at block 4096, beyond the 1024 blocks drive 0 already gives to the nested drive, so
    // its two chunks don't overlap.
    addSegment(drives[0], gap, 4096, 1024, 0, 0, 3);
    addSegment(drives[4], gap, 4096, 1024, 0, 2, 3);
    // Position 1 has no chunk at all and prints a bare "Missing". Position 2 has a chunk on a
    // drive that has now failed, so it is missing too but still names the drive: 4194304 blocks
    // are 2048MB.
    drives[4]->setStateProperty(PD_STATE_FAILED);
    text = listing([&] { printQorSegmentStatus(gap); });
    EXPECT_TRUE(contains(text, row("Segment 1", "Missing")));
    EXPECT_TRUE(contains(text, row("Segment 2", "Missing (2048MB, SAS, HDD, Enclosure:0, Slot:4)   SN0004 ")))
        << text;
    // The first and the last find agree, so the gap is listed once and not again for each segment
    // around it.
    EXPECT_EQ(text.find("Segment 1"), text.rfind("Segment 1"));
}

TEST_F(Printers, AChunkWithoutAGroupSilencesTheSegments)
{
    TestAdapter* a = controller();
    SASChannel* sas = channel(a);
    HardDrive* drive = addDrive(a, sas, 0, 4194304, 1);
    auto* logical = new TestLogicalDrive(a, nullptr, 0, 2, 0, 4096, 0);
    a->addChild(logical);
    // The largest 32-bit signed number stands for no group. Without one a segment cannot be put in
    // order, and the whole list is dropped.
    addSegment(drive, logical, 0, 1024, 2147483647, 0, 1);
    EXPECT_EQ(listing([&] { printQorSegmentStatus(logical); }), "");
}

TEST_F(Printers, ShortSegmentListOfOtherLogicalDriveClasses)
{
    TestAdapter* a = controller();
    SASChannel* sas = channel(a);
    HardDrive* good = addDrive(a, sas, 0, 4194304, 1);
    HardDrive* failed = addDrive(a, sas, 1, 4194304, 2);
    // This is the plain logical drive class rather than the test's own, and it gets the short
    // list: one row with the number of segments and one with their order.
    auto* parity = new BasicLogicalDrive(a, nullptr, 0, LD_STATE_DEGRADED,
                                         RAID_5, 4096, 2048, false,
                                         LD_CACHE_ON, false, false);
    a->addChild(parity);
    addSegment(good, parity, 0, 1024, 0, 0, 2);
    // The drive's state 2 turns its entry into "DDD", while the good one is shown as channel and
    // device, "0,0". The failed segment still counts towards the two.
    addSegment(failed, parity, 0, 1024, 0, 1, 2);
    std::string text = listing([&] { printTirvoSegmentStatus(parity); });
    EXPECT_TRUE(contains(text, row("Number of segments", "2")));
    EXPECT_TRUE(contains(text, row("Stripe order (Channel,Device)", "0,0 DDD ")));
}

TEST_F(Printers, PhysicalDeviceStates)
{
    // For a hot-spare, state 4, the type and the number of assigned logical drives decide
    // together: type 2 is "Dedicated" with one and "Pooled" with two, and type 1 is "Global" with
    // none. The two JBOD cases differ only in the state number, 1 or 11. A drive on its way to HBA
    // mode has this added to its "Ready".
    struct Case {
        int state;
        int spareType;
        int assigned;
        bool jbod;
        bool raw;
        bool transit;
        const char* text;
    } cases[] = {
        {4, 2, 2, false, false, false, "Pooled Hot-Spare"},
        {4, 1, 0, false, false, false, "Global Hot-Spare"},
        {4, 2, 1, false, false, false, "Dedicated Hot-Spare"},
        {1, 0, 0, true, true, false, "Raw (Pass Through)"},
        {11, 0, 0, true, true, false, "Online (JBOD)"},
        {0, 0, 0, false, false, true, "Ready(In transit to HBA mode)"},
    };
    for (const Case& c : cases) {
        TestAdapter* a = controller();
        SASChannel* sas = channel(a);
        HardDrive* drive = addDrive(a, sas, 0, 4194304, c.state);
        drive->setSpareTypeProperty(static_cast<EnumSpareType>(c.spareType));
        for (int i = 0; i < c.assigned; ++i) {
            // The loop counter is also the logical drive's number, so the two drives of the pooled
            // case don't collide.
            auto* logical = new TestLogicalDrive(a, nullptr, static_cast<unsigned long>(i), 2, 1, 2048, 2048);
            a->addChild(logical);
            drive->addAssignedLogical(logical);
        }
        drive->jbod = c.jbod;
        drive->rawDevice = c.raw;
        drive->bDriveInTransitToHBAMode = c.transit;
        EXPECT_TRUE(contains(listing([&] { printPhysicalDevice(a, drive, -1); }), row("State", c.text, 3)))
            << c.text;
    }
}

TEST_F(Printers, WorldWideNamesLocationsAndPhys)
{
    TestAdapter* a = controller();
    SASChannel* sas = channel(a);
    HardDrive* drive = addDrive(a, sas, 0, 4194304, 1);
    // The name is rebuilt from the bytes of each half, lowest first: 0x00C50040 becomes 4000C500.
    // It starts with 4 instead of 5, so the row is left out.
    drive->setWwn0(0x00C50040);
    std::string text = listing([&] { printPhysicalDevice(a, drive, 7); });
    // A search from the back limited to position 0 only succeeds when the listing begins with this
    // text. The heading uses the 7 that was passed in, not the device number 0.
    EXPECT_EQ(text.rfind("      Device #7\n         Device is a Hard drive\n", 0), 0u);
    EXPECT_FALSE(contains(text, "World-wide Name")) << "a rebuilt name not starting with 5";

    HardDrive* bare = addDrive(a, sas, 1, 4194304, 1);
    // With both halves at 0 there is nothing to rebuild from, and the row shows the name the drive
    // already has.
    bare->setWwn0(0);
    bare->setWwn1(0);
    // The drive comes from the helper with phys attached. They are taken away so that the section
    // has to print its text for none.
    for (RaidObject* phy : bare->getChildren())
        bare->deleteChild(phy);
    text = listing([&] { printPhysicalDevice(a, bare, -1); });
    EXPECT_TRUE(contains(text, row("World-wide Name", bare->getWwn(), 3)));
    EXPECT_TRUE(contains(text, row("Reported Location", "Enclosure 0, Slot 1(Connector 0)", 3)));
    EXPECT_TRUE(contains(text, "      ----------------------------------------------------------------\n" +
                                   formattedLabel(3, "No Phy information available") + "\n"));
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");

    auto* tape = new TapeDrive(a, sas, 5, "TAPE", "LTO", "T1", "1.0", "F");
    tape->setDeviceType(DEVICE_TYPE_TAPE);
    sas->addChild(tape);
    text = listing([&] { printPhysicalDevice(a, tape, -1); });
    // This picks out the last line: the search skips the final newline, finds the one before it,
    // and the text starts one character later. A tape drive's block has no empty line after it,
    // whereas a hard drive's ends with one.
    EXPECT_NE(text.substr(text.rfind('\n', text.size() - 2) + 1).find("World-wide Name"), std::string::npos)
        << "a tape drive's block ends with its world-wide name";
    EXPECT_NE(text.substr(text.size() - 2), "\n\n");
}

// A drive read from a saved configuration keeps the text it was saved with;
// the printer rebuilds it from the halves and stores it back.
TEST_F(Printers, ASavedWorldWideNameIsRebuiltFromItsHalves)
{
    // The saved name deliberately disagrees with the halves. 12910672 is 0x00C50050 and 287454020
    // is 0x11223344; read lowest byte first they give 5000C500 and 44332211.
    std::string xml = "<Controller><Channel typeName=\"SASChannel\" channelID=\"0\">"
                      "<HardDrive typeName=\"HardDrive\" deviceID=\"0\" wwn0=\"12910672\" wwn1=\"287454020\" "
                      "wwn=\"0123456789ABCDEF\"/></Channel></Controller>";
    // The parser gets a pointer into the string, so the string is a named variable that stays in
    // place while the tree is read.
    SimpleXmlParser parser(&xml[0], xml.size());
    parser.parseNext();
    Adapter saved(parser);
    // A failing ASSERT returns from the test at once, so the children are deleted in a destructor.
    // The guard is declared after the adapter and therefore runs while the adapter still exists.
    struct Owner {
        Adapter& tree;
        ~Owner() { tree.deleteAllChildren(); }
    } owner{saved};
    HardDrive* drive = saved.getHardDrive(0);
    ASSERT_NE(drive, nullptr);
    // Checked before printing: reading the configuration leaves the saved text alone, so the
    // change seen afterwards comes from the printer.
    ASSERT_STREQ(drive->getWwn(), "0123456789ABCDEF");
    const std::string text = listing([&] { printPhysicalDevice(&saved, drive, -1); });
    EXPECT_STREQ(drive->getWwn(), "5000C50044332211");
    EXPECT_TRUE(contains(text, row("World-wide Name", "5000C50044332211", 3))) << text;
}

TEST_F(Printers, ChannelsSkipNumber255AndNameThemselves)
{
    TestAdapter* a = controller();
    auto* two = new SCSIChannel(a, 2, 7, static_cast<EnumSpeed>(7));
    a->addChild(two);
    // Number 255 does not count as a drive, so the channel is reported as empty although it has a
    // child. The 7 given to the channel is the initiator's own SCSI ID.
    addDrive(a, two, 255, 4194304, 1);
    std::string text = listing([&] { printChannel(a, two); });
    EXPECT_FALSE(contains(text, "Channel #2:"));
    EXPECT_TRUE(contains(text, "      Initiator at SCSI ID 7\n"));
    EXPECT_TRUE(contains(text, "      No physical drives attached\n"));

    SASChannel* sas = channel(a, 0);
    // A SAS channel has no initiator line, and the full comparison makes sure of that.
    EXPECT_EQ(listing([&] { printChannel(a, sas); }), "   Channel #0:\n      No physical drives attached\n");
}

TEST_F(Printers, AMissingSupercapEndsTheBackupUnitSection)
{
    World world;
    // The missing supercap is also written to the event log, and this gives the test a log it can
    // read back.
    world.startLogs();
    TestAdapter* a = controller();
    a->setFeature(featSuperCapManager, 1);
    a->setFeature(featSuperCapLifeEstimation, 1);
    a->setSuperCapBUStatus(3);
    // Fuel status 0 means there is no supercap. The section ends at that row, before charge level
    // and temperature.
    a->setSuperCapBUFuelStatus(0);
    a->setBsuperCapBUFuelLifeTimeEstimate(400);
    std::string text = listing([&] { printTarnweld(a); });
    EXPECT_TRUE(contains(text, row("Supercap Status", "Not Present", 3)));
    EXPECT_FALSE(contains(text, "Charge Level"));
    EXPECT_FALSE(contains(text, "Current Temperature"));
    std::vector<std::string> log = world.eventLog();
    // This stops the test before log[1] is read from a log that is too short.
    ASSERT_EQ(log.size(), 2u);
    // The first 26 characters of the entry are skipped and only the message after them is
    // compared.
    EXPECT_EQ(log[1].substr(26), "Backup Unit: supercap error code 0x0000");
}

TEST_F(Printers, ChunksLargerThanTheDriveLeaveNoUnusedSpace)
{
    TestAdapter* a = controller();
    SASChannel* sas = channel(a);
    HardDrive* drive = addDrive(a, sas, 0, 2048, 1);
    auto* logical = new TestLogicalDrive(a, nullptr, 0, 2, 0, 4096, 0);
    a->addChild(logical);
    // The chunk takes 4096 blocks of a drive with 2048. The unused size would be below zero, so it
    // is held at 0, while the used size still shows the chunk's full 2 MB.
    addSegment(drive, logical, 0, 4096, 0, 0, 1);
    std::string text = listing([&] { printPhysicalDevice(a, drive, -1); });
    EXPECT_TRUE(contains(text, row("Unused Size", "0 KB", 3))) << text;
    EXPECT_TRUE(contains(text, row("Used Size", "2 MB", 3)));
}

TEST_F(Printers, TapeDrivesAndTheDriveHeaderOfPhyLogs)
{
    TestAdapter* a = controller(true);
    auto* scsi = new SCSIChannel(a, 0, 7, static_cast<EnumSpeed>(7));
    a->addChild(scsi);
    // The serial number has spaces around it, and the listing must print it trimmed.
    auto* tape = new TapeDrive(a, scsi, 6, "TAPE", "LTO", " T1 ", "1.0", "F");
    tape->setDeviceType(DEVICE_TYPE_TAPE);
    tape->setStatusText("Ready");
    scsi->addChild(tape);
    std::string text = listing([&] { printChannel(a, scsi); });
    EXPECT_EQ(text, "   Channel #0:\n      Device #6\n         Device is a Tape drive\n" + row("State", "Ready", 3) +
                        row("Reported Channel,Device(T:L)", "0,6(6:0)", 3) + row("Vendor", "TAPE", 3) +
                        row("Firmware", "1.0", 3) + row("Serial Number", "T1", 3));

    SASChannel* sas = channel(a, 1);
    HardDrive* drive = addDrive(a, sas, 3, 2048, 1);
    // The device type follows the drive's interface, not the channel it hangs on: this drive is on
    // a SAS channel and still prints "SATA".
    drive->setInterfaceType(CHANNEL_TYPE_SATA_SSD);
    text = listing([&] { printHardDriveInformation(drive); });
    EXPECT_EQ(text, "\nPhysical Device Information:\n----------------------------\n\n" +
                        formattedLabel(0, "Channel", 20) + ": 1\n" + formattedLabel(0, "Device", 20) + ": 3\n" +
                        formattedLabel(0, "Vendor", 20) + ": VENDR\n" + formattedLabel(0, "Model", 20) +
                        ": DISK 1200\n" + formattedLabel(0, "Serial Number", 20) + ": SN0003\n" +
                        formattedLabel(0, "Device Type", 20) + ": SATA\n\n");
}

TEST_F(Printers, DriveTextsAndTransitMode)
{
    // The number is a set of bits: 1 adds powered off and 2 adds reduced speed, so 3 lists both
    // after full speed. The flag switches the wording, and the same bit 2 then reads "Standby".
    EXPECT_EQ(getPowerMgtSupportedStatesString(3, false), "Full RPM,Powered Off,Reduced RPM");
    EXPECT_EQ(getPowerMgtSupportedStatesString(2, true), "Full Power,Standby");
    EXPECT_EQ(getPowerMgtSupportedStatesString(0, false), "Full RPM");

    TestAdapter* a = controller(true);
    SASChannel* sas = channel(a);
    HardDrive* drive = addDrive(a, sas, 0, 2048, 1);
    // The last argument lists the devices on the connector. Device 0 is the drive above, so the
    // connector's mode change applies to it.
    SASConnector* connector = addConnector(a, 0, "CN0", 0, {0});
    connector->setConnectorModeChanged(true);
    a->setFeature(featOstquinSupport, 0);
    EXPECT_FALSE(isDriveInTransistMode(a, drive)) << "without the connector-mode feature";
    a->setFeature(featOstquinSupport, 1);
    EXPECT_TRUE(isDriveInTransistMode(a, drive));
    connector->setConnectorModeChanged(false);
    EXPECT_FALSE(isDriveInTransistMode(a, drive));
    EXPECT_STREQ(getPfa(drive), "No");
    EXPECT_STREQ(getWriteCacheMode(drive), "Disabled (write-through)");
}

TEST_F(Printers, TheControllerWideListSkipsUnnumberedDevices)
{
    TestAdapter* a = controller();
    SASChannel* sas = channel(a);
    // All 32 bits set mark a device without a number. The drive is in the tree, but the list
    // treats the channel as empty.
    addDrive(a, sas, 0xFFFFFFFFul, 2048, 1);
    EXPECT_EQ(listing([&] { printSASPhysicalDevices(a); }), "      No physical drives attached\n");
    addDrive(a, sas, 4, 2048, 1);
    // The heading shows the place in the list, not the device number 4. The skipped drive still
    // uses up place 0, so the first one printed is #1.
    EXPECT_EQ(listing([&] { printSASPhysicalDevices(a); }).rfind("      Device #1\n", 0), 0u);
}

// The controller-wide list asks one set which drives provide a failed
// segment: only those drives get the line, and a drive of another
// controller is answered from its own controller's logical drives.
TEST_F(Printers, FailedSegmentsMarkOnlyTheDrivesThatProvideThem)
{
    TestAdapter* a = controller();
    SASChannel* sas = channel(a);
    HardDrive* failed = addDrive(a, sas, 0, 4194304, 1);
    HardDrive* healthy = addDrive(a, sas, 1, 4194304, 1);
    addDrive(a, sas, 2, 4194304, 1);
    auto* logical = new TestLogicalDrive(a, nullptr, 0, 1, 0, 4096, 0);
    a->addChild(logical);
    // The last argument is the segment's state, 2 here and 1 for the healthy one. The drive itself
    // is in the same state as the others, so the mark can only come from the segment.
    addSegment(failed, logical, 0, 2048, 0, 0, 2, 2);
    addSegment(healthy, logical, 0, 2048, 0, 1, 2, 1);

    const std::string text = listing([&] { printSASPhysicalDevices(a); });
    const std::string mark = row("Failed logical device segments", "True", 3);
    const std::size_t first = text.find(mark);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(mark, first + 1), std::string::npos) << text;
    // Places are counted from 0, so the failed drive's block lies before the heading of #1.
    EXPECT_LT(first, text.find("      Device #1\n"));

    TestAdapter* other = controller();
    // The second controller has no logical drives, yet the answer for a drive of the first one is
    // right.
    EXPECT_TRUE(FailedSegments(other).has(failed));
    EXPECT_FALSE(FailedSegments(other).has(healthy));
    EXPECT_FALSE(FailedSegments(a).has(nullptr));
}

// Array sizes in MiB, shared by LIST and GETCONFIG: multiplied out before
// they are divided.
TEST(ArrayMegabytes, MultipliesBeforeItDivides)
{
    // The block size arrives as text. 3000 × 512 is 1536000 bytes, or 1.46 MB, and is cut to 1. In
    // the second case 2047 blocks are one short of another MB, so it stays at 1000.
    struct Case {
        unsigned long long blocks;
        const char* blockSize;
        unsigned long long megabytes;
    };
    const Case cases[] = {
        {3000, "512", 1},                        // dividing first gave 0
        {2048 * 1000 + 2047, "512", 1000},
        {1048576, "4096", 4096},
        {7813971632ull, "512", 3815415},         // past 32 bits of blocks
        {1000, "", 0},                           // no block size known
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.megabytes, arrayMegabytes(c.blocks, c.blockSize)) << c.blocks << " " << c.blockSize;
}
