/*
 * Tests a read of one physical drive: a simulated controller is loaded with an identify answer,
 * the read operation visits the drive, and the attributes it leaves are compared with expected
 * strings. DriveStatus supplies the bytes of a working drive, each test overwrites the fields it
 * is about, and DriveRig joins them to a controller and a drive. Facts about the controller, such
 * as large-drive support, have to be set before the read because they change how the same bytes
 * are decoded. Most checks go through expectAttributes, which looks only at the attributes it is
 * given. The last test runs the operation through a controller reenumeration instead of calling it
 * directly.
 */
#include "operations/info/drives/ReadPhysicalDriveInfo.h"
#include "operations/info/drives/Sanitize.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "tests/operations/info/drives/DriveRig.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTest;
using Operations::ReadPhysicalDriveInfo;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

namespace {

using Expected = std::map<std::string, std::string>;
// Marks an attribute that must not exist on the drive. The comparison in expectAttributes is by
// text, so no real attribute value may ever be spelled like this.
constexpr const char* Absent = "<absent>";

// An identify answer of a working drive, by member.
struct DriveStatus : Block {
    // The setters take offset, width in bytes and value, and can be chained. Fields not set here
    // are left to Block, so a test that needs a particular failure reason, path map or block count
    // has to set it itself. Device flags 0x03 with a non-zero size give the OK status.
    DriveStatus() : Block(2560)
    {
        set(Field::LogicalBlockSize, 2, 512).set(Field::DeviceFlags, 1, 0x03);
        set(Field::PhysicalBox, 1, 1).set(Field::PhysicalBay, 1, 4);
        text(Field::PhysicalPort, "1I");
    }
};

// Attributes missing from the expected map are not looked at, so an unwanted attribute is caught
// only when it is listed with Absent. The trace names the case in a failure message, since many
// cases share these lines.
void expectAttributes(const Core::Device& device, const Expected& expected, const std::string& trace)
{
    for (const auto& attribute : expected) {
        if (attribute.second == Absent)
            EXPECT_FALSE(device.hasAttribute(attribute.first)) << trace << ": " << attribute.first;
        else
            EXPECT_EQ(attribute.second, device.getValueFor(attribute.first)) << trace << ": " << attribute.first;
    }
}

// Uses a new operation object for each read, so nothing held in the object passes from one read to
// the next. The visit must return true even when the identify fails: the failed-identify test goes
// through here too and finds the failure in the status attribute.
void readDrive(DriveRig& rig)
{
    ReadPhysicalDriveInfo read;
    EXPECT_TRUE(read.visit(*rig.drive));
}

struct Fixture {
    const char* name;
    bool largeDriveSupport;
    // Runs on top of the DriveStatus defaults, so a fixture states only what differs from box 1,
    // bay 4, port 1I and 512-byte blocks.
    std::function<void(DriveStatus&)> fill;
    Expected expected;
};

// The fixture drives: their identify answers and the attributes each gets.
std::vector<Fixture> fixtureDrives()
{
    // The order matters: the reenumeration test takes the first four entries by index and gives
    // them to four drives. Put new fixtures after those four.
    return {
        {"SAS drive", false,
         [](DriveStatus& s) {
             // The speed is published to the nearest hundred, so 15049 becomes 15000. Device type
             // 2 stands for SAS here, and type 1 in the next fixtures for SATA.
             s.set(Field::DeviceType, 1, 2).set(Field::Rpm, 4, 15049).set(Field::TotalBlocks, 4, 286749488);
             // The trailing blanks of the model are part of the expected value, so the read must
             // publish the model untrimmed.
             s.set(Field::ReservedBlocks, 4, 32).text(Field::DriveModel, "VELDRAN VD0146SAS15   ");
             s.text(Field::DriveSerialNumber, "SN0001").text(Field::DriveFirmwareRevision, "S100");
             // The number is stored lowest byte first, so 0x0807060504030250 lies in the answer as
             // 50 02 03 04 05 06 07 08. The WWID is printed in that byte order, giving
             // 5002030405060708.
             s.set(Field::Wwid, 8, 0x0807060504030250ull).set(Field::PhyCount, 2, 2).set(Field::DriveStamped, 1, 1);
         },
         {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
          {"ATTR_NAME_PORT", "1I"},
          {"ATTR_NAME_BOX", "1"},
          {"ATTR_NAME_BAY", "4"},
          {"ATTR_NAME_TOTAL_BLOCKS", "286749488"},
          {"ATTR_NAME_RIS_BLOCKS", "32"},
          {"ATTR_NAME_BLOCK_SIZE", "512"},
          {"ATTR_NAME_MARKETING_BLOCKS", "306184198"},
          {"ATTR_NAME_LOCATION_HINT", "ATTR_VALUE_LOCATION_HINT_NONE"},
          {"ATTR_NAME_NATIVE_BLOCK_SIZE", "512"},
          {"ATTR_NAME_DRIVE_MODEL", "VELDRAN VD0146SAS15   "},
          {"ATTR_NAME_SERIAL_NUMBER", "SN0001"},
          {"ATTR_NAME_FIRMWARE_REVISION", "S100"},
          {"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_FALSE"},
          {"ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", Absent},
          {"ATTR_NAME_WWID", "5002030405060708"},
          {"ATTR_NAME_STAMPED", "ATTR_VALUE_STAMPED_YES"},
          {"ATTR_NAME_PHY_COUNT", "2"},
          {"ATTR_NAME_ROTATIONAL_SPEED", "15000"},
          {"ATTR_NAME_NCQ_CAPABLE", Absent},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE"},
          {"ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER", "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_FALSE"},
          {"ATTR_NAME_MULTI_DOMAIN_STATUS", Absent}}},
        {"SATA SSD", false,
         [](DriveStatus& s) {
             // A speed of 1 marks a drive without rotation: the interface becomes SATA SSD and no
             // rotational speed is published. The block count is one more than in the next
             // fixture, which moves the marketing blocks from 2147483648 to 2147483650.
             s.set(Field::DeviceType, 1, 1).set(Field::Rpm, 4, 1).set(Field::TotalBlocks, 4, 1953525169);
             // The field is a power of two, not a count: 512 shifted left by 3 gives the native
             // block size of 4096. The SAS drive leaves it at zero and gets 512.
             s.set(Field::LogicalBlocksPerPhysicalBlock, 1, 3).text(Field::DriveModel, "ATA     VD0960MSATA");
             s.set(Field::CurrentTemperature, 1, 31).set(Field::TemperatureThreshold, 1, 70);
             s.set(Field::MaximumTemperature, 1, 40);
         },
         {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"},
          {"ATTR_NAME_MARKETING_BLOCKS", "2147483650"},
          {"ATTR_NAME_NATIVE_BLOCK_SIZE", "4096"},
          {"ATTR_NAME_ROTATIONAL_SPEED", Absent},
          {"ATTR_NAME_NCQ_CAPABLE", "ATTR_VALUE_NCQ_CAPABLE_FALSE"},
          {"ATTR_NAME_NCQ_ENABLED", Absent},
          {"ATTR_NAME_STAMPED", "ATTR_VALUE_STAMPED_NO"},
          {"ATTR_NAME_CURRENT_TEMPERATURE", "31"},
          {"ATTR_NAME_TEMPERATURE_THRESHOLD", "70"},
          {"ATTR_NAME_MAXIMUM_TEMPERATURE", "40"}}},
        {"SATA with NCQ", false,
         [](DriveStatus& s) {
             s.set(Field::DeviceType, 1, 1).set(Field::Rpm, 4, 7198).set(Field::TotalBlocks, 4, 1953525168);
             // 0xC0 makes the drive both NCQ capable and NCQ enabled. Without these bits the SSD
             // above gets capable FALSE and no enabled attribute at all. A temperature of 0xFF
             // means no reading, so nothing is published for it.
             s.set(Field::EvenMoreDeviceFlags, 1, 0xC0).set(Field::CurrentTemperature, 1, 0xFF);
         },
         {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"},
          {"ATTR_NAME_MARKETING_BLOCKS", "2147483648"},
          {"ATTR_NAME_ROTATIONAL_SPEED", "7200"},
          {"ATTR_NAME_NCQ_CAPABLE", "ATTR_VALUE_NCQ_CAPABLE_TRUE"},
          {"ATTR_NAME_NCQ_ENABLED", "ATTR_VALUE_NCQ_ENABLED_TRUE"},
          {"ATTR_NAME_CURRENT_TEMPERATURE", Absent}}},
        {"over 2 TiB, large drives supported", true,
         [](DriveStatus& s) {
             // All ones in the 32-bit count says that the size does not fit, and the 64-bit count
             // is taken instead, but only if the controller supports large drives. The last
             // fixture has the same bytes without that support and keeps 4294967295.
             s.set(Field::DeviceType, 1, 2).set(Field::Rpm, 4, 7200).set(Field::TotalBlocks, 4, 0xFFFFFFFF);
             s.set(Field::BigTotalBlockCount, 8, 7814037168ull);
         },
         {{"ATTR_NAME_TOTAL_BLOCKS", "7814037168"}, {"ATTR_NAME_MARKETING_BLOCKS", "8589934592"}}},
        {"WWID bytes with letters", false,
         [](DriveStatus& s) { s.set(Field::Wwid, 8, 0x00FFEDCBA9F00A5Cull); },
         {{"ATTR_NAME_WWID", "5C0AF0A9CBEDFF00"}}},
        {"over 2 TiB, no large-drive support", false,
         [](DriveStatus& s) {
             s.set(Field::DeviceType, 1, 2).set(Field::Rpm, 4, 7200).set(Field::TotalBlocks, 4, 0xFFFFFFFF);
             s.set(Field::BigTotalBlockCount, 8, 7814037168ull);
         },
         {{"ATTR_NAME_TOTAL_BLOCKS", "4294967295"}}},
    };
}

} // namespace

TEST(ReadPhysicalDriveInfo, OneAttributeTablePerFixtureDrive)
{
    for (const Fixture& f : fixtureDrives()) {
        // A new rig for each fixture, because attributes stay on a drive between reads and would
        // otherwise hide a missing one.
        DriveRig rig;
        if (f.largeDriveSupport)
            rig.controllerSays("ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                               "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
        DriveStatus status;
        f.fill(status);
        rig.identify(status.bytes);
        readDrive(rig);
        expectAttributes(*rig.drive, f.expected, f.name);
    }
}

// Drives read one after the other each get the marketing blocks of their
// own total blocks and block size: a size outside the known drives' table,
// where the block size changes the result, read again, changed and back.
TEST(ReadPhysicalDriveInfo, MarketingBlocksFollowEachDrivesSizes)
{
    // Rig and operation are both new for each entry, so only state that outlives them could carry
    // a result over. The repeats and the return to 512 would show it.
    const struct {
        uint32_t totalBlocks;
        uint16_t blockSize;
        // For 3000000 blocks of 512 bytes, 1.5 GiB is 3145728 blocks, and the next multiple of ten
        // is the expected 3145730. The count 286749488 gives 306184198 with 4096-byte blocks just
        // as it does with 512 in the SAS fixture, so for a known drive the block size plays no
        // part. Zero blocks still give 10.
        const char* marketingBlocks;
    } drives[] = {
        {3000000, 512, "3145730"}, {3000000, 512, "3145730"}, {3000000, 4096, "3198160"},
        {3000000, 512, "3145730"}, {286749488, 4096, "306184198"}, {0, 512, "10"},
    };
    for (const auto& d : drives) {
        DriveRig rig;
        DriveStatus status;
        status.set(Field::TotalBlocks, 4, d.totalBlocks).set(Field::LogicalBlockSize, 2, d.blockSize);
        rig.identify(status.bytes);
        readDrive(rig);
        EXPECT_EQ(d.marketingBlocks, rig.drive->getValueFor("ATTR_NAME_MARKETING_BLOCKS"))
            << d.totalBlocks << " blocks of " << d.blockSize;
    }
}

TEST(ReadPhysicalDriveInfo, FailedIdentifyDecodesNothingAndKeepsEarlierValues)
{
    DriveRig rig;
    DriveStatus status;
    // Failure reason 55 has no effect while the device flags are 0x03. It is there for the second
    // read, whose status must be the plain FAILED and not the FAILED_DUE_TO_PSA that reason 55 can
    // lead to.
    status.set(Field::DeviceType, 1, 2).set(Field::TotalBlocks, 4, 1000).set(Field::LastFailureReason, 1, 55);
    rig.identify(status.bytes);
    readDrive(rig);
    // Stops the test here if the first read published nothing, since the checks for kept values
    // below would then mean nothing.
    ASSERT_EQ("1000", rig.drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));

    // Opcode 0x15 is the identify request, so from here on the controller refuses it. The same
    // drive object is read again: its status must change while the interface, location and size
    // from the first read stay.
    rig.tree.rig.controller->injectFaultFor(0x15, Sim::checkCondition(5, 0x24, 0));
    readDrive(rig);
    expectAttributes(*rig.drive,
                     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                      {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                      {"ATTR_NAME_BOX", "1"},
                      {"ATTR_NAME_BAY", "4"},
                      {"ATTR_NAME_PORT", "1I"},
                      {"ATTR_NAME_TOTAL_BLOCKS", "1000"},
                      {"ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE"}},
                     "failed identify");

    // A fresh drive whose identify fails gets its failed status only.
    DriveRig fresh;
    fresh.tree.rig.controller->injectFaultFor(0x15, Sim::checkCondition(5, 0x24, 0));
    readDrive(fresh);
    expectAttributes(*fresh.drive,
                     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                      {"ATTR_NAME_INTERFACE", Absent},
                      {"ATTR_NAME_BOX", Absent},
                      {"ATTR_NAME_TOTAL_BLOCKS", Absent}},
                     "fresh drive");
}

// Each row sets several inputs at once to show which one wins. The last row has a failed drive
// with reason 55, yet the erase state held by the controller decides the status.
TEST(ReadPhysicalDriveInfo, StatusPrecedenceByFlagBytes)
{
    struct Case {
        const char* name;
        // These bytes go straight into the answer. In the moreFlags rows 0x05 alone stays OK,
        // adding 0x02 (0x07) or 0x08 (0x0D) makes a predictive failure, and 0x0A, which has both
        // additions without 0x05, stays OK.
        uint8_t deviceFlags, moreFlags, failure, vorn;
        // 0x0200 is the wear-out trip and counts only together with 0x0400, so 0x0600 predicts a
        // failure and 0x0200 does not. 0x0010 says that the controller holds an erase state for
        // the drive.
        uint16_t extraFlags;
        uint32_t totalBlocks;
        bool transient;
        const char* status;
    };
    const Case cases[] = {
        {"failed by SMART error", 0, 0, 55, 0, 0, 100, false, "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA"},
        {"failed", 0, 0, 54, 0, 0, 100, false, "ATTR_VALUE_STATUS_FAILED"},
        {"wear-out trip", 0x03, 0, 0, 0, 0x0600, 100, false, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"},
        {"wear-out without extended information", 0x03, 0, 0, 0, 0x0200, 100, false, "ATTR_VALUE_STATUS_OK"},
        {"not supported by VORN", 0x01, 0, 0, 1, 0, 100, false, "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
        {"transient data drive", 0x02, 0, 0, 0, 0, 100, true, "ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE"},
        {"predictive 0x05", 0x03, 0x05, 0, 0, 0, 100, false, "ATTR_VALUE_STATUS_OK"},
        {"predictive 0x07", 0x03, 0x07, 0, 0, 0, 100, false, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"},
        {"predictive 0x0D", 0x03, 0x0D, 0, 0, 0, 100, false, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"},
        {"predictive 0x0A", 0x03, 0x0A, 0, 0, 0, 100, false, "ATTR_VALUE_STATUS_OK"},
        {"no size", 0x03, 0, 0, 0, 0, 0, false, "ATTR_VALUE_STATUS_SIZE_NOT_VALID"},
        {"controller erase state", 0, 0, 55, 0, 0x0010, 100, false, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        DriveStatus status;
        // Replaces the default flags 0x03. With 0 the failure reason decides the status; with 0x01
        // or 0x02 it takes the VORN byte or the transient attribute to explain the state.
        status.set(Field::DeviceType, 1, 2).set(Field::DeviceFlags, 1, c.deviceFlags);
        status.set(Field::MoreDeviceFlags, 1, c.moreFlags).set(Field::LastFailureReason, 1, c.failure);
        status.set(Field::VornSupport, 1, c.vorn).set(Field::ExtraDeviceFlags, 2, c.extraFlags);
        status.set(Field::TotalBlocks, 4, c.totalBlocks);
        rig.identify(status.bytes);
        // Loaded for each case, though just the row with 0x0010 expects anything from it. The high
        // byte of 0x3292 is 0x32, or 50, the percentage expected below.
        rig.tree.rig.controller->setBlock(0xE5, rig.eraseState(0x3292));
        // The transient state is not part of the identify answer. It is an attribute the drive
        // must already have when the read starts.
        if (c.transient)
            rig.drive->Receive(Core::Attribute("ATTR_NAME_TRANSIENT_DATA_DRIVE", "ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE"));
        readDrive(rig);
        EXPECT_EQ(c.status, rig.drive->getValueFor("ATTR_NAME_STATUS")) << c.name;
        EXPECT_EQ(c.vorn != 0, rig.drive->hasAttribute("ATTR_NAME_VORN_SUPPORT")) << c.name;
        // An erase state read from the controller fills in status, pattern and percentage, but not
        // the sanitize-running attribute. That one belongs to a sanitize the drive itself reports,
        // as in the direct erase test.
        if (c.extraFlags == 0x0010) {
            expectAttributes(*rig.drive,
                             {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"},
                              {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"},
                              {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "50"},
                              {"ATTR_NAME_SANITIZE_ERASE_RUNNING", Absent}},
                             c.name);
        }
    }
    // A controller erase state that cannot be read leaves the drive to the
    // size rule.
    DriveRig rig;
    DriveStatus status;
    // The flag 0x0010 promises an erase state, but opcode 0xE5, which reads it, fails below. The
    // status then comes from the size: 10 blocks with good flags is OK, and no erase attribute may
    // appear.
    status.set(Field::DeviceType, 1, 2).set(Field::ExtraDeviceFlags, 2, 0x0010).set(Field::TotalBlocks, 4, 10);
    rig.identify(status.bytes);
    rig.tree.rig.controller->injectFaultFor(0xE5, Sim::checkCondition(5, 0x24, 0));
    readDrive(rig);
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", rig.drive->getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(rig.drive->hasAttribute("ATTR_NAME_ERASE_STATUS"));
}

TEST(ReadPhysicalDriveInfo, DirectEraseReadAndSanitizeSupport)
{
    // A SATA drive sanitizing by itself behind a controller that does not
    // run sanitize.
    DriveRig rig;
    rig.controllerSays("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", Stellix);
    DriveStatus status;
    status.set(Field::DeviceType, 1, 1).set(Field::Rpm, 4, 1).set(Field::TotalBlocks, 4, 100);
    // Sets the wear-out trip with its extended information, so that the predictive failure
    // competes with the running erase for the status.
    status.set(Field::ExtraDeviceFlags, 2, 0x0600);
    rig.identify(status.bytes);
    std::vector<uint8_t> directory(512, 0);
    // An ATA log directory holds one 16-bit page count per log address, so the entry for log 0xD0
    // starts at byte 416. A count of 1 says that the log exists and has one page.
    directory[2 * 0xD0] = 1;
    std::vector<uint8_t> page(60, 0);
    // The length leaves out the first four bytes: 0x38 is 56, and 56 plus 4 is the page's 60
    // bytes.
    page[3] = 0x38;
    page[42] = 0x0C;
    page[31] = 1;  // block erase time 1
    page[32] = 0xFF;
    page[33] = 0xFF; // crypto scramble time not reported
    // The interface is known from an earlier read when the sanitize object
    // chooses its path; the drive answers the log directory, the capability
    // page and then a running sanitize at half way.
    rig.interface("ATTR_VALUE_INTERFACE_SATA_SSD");
    const std::vector<uint8_t> good = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x50};
    // The disk's answers are queued in the order the drive is asked: first the directory, then the
    // page. A change to the order of the requests in the sanitize code needs the same change here.
    for (const std::vector<uint8_t>* data : {&directory, &page}) {
        rig.disk->pending.push_back(Sim::ataStatusReturn(good));
        rig.disk->pending.back().dataIn = *data;
    }
    // The progress is a 16-bit fraction of 65536. Here it is 0x8000, which is 32768 and so the 50
    // percent expected below. This answer carries no data, only registers.
    rig.disk->pending.push_back(Sim::ataStatusReturn({0, 0x40, 0x00, 0, 0x00, 0, 0x80, 0, 0, 0, 0x50}));
    readDrive(rig);
    expectAttributes(*rig.drive,
                     {{"ATTR_NAME_SANITIZE_ERASE_SUPPORTED", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"},
                      {"ATTR_NAME_SANITIZE_WHITELISTED_DRIVE", "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_TRUE"},
                      {"ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED",
                       "ATTR_VALUE_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED_TRUE"},
                      {"ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED",
                       "ATTR_VALUE_SANITIZE_METHOD_OVERWRITE_SUPPORTED_FALSE"},
                      {"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "1"},
                      {"ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME", Absent},
                      {"ATTR_NAME_SANITIZE_ERASE_RUNNING", "ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE"},
                      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"},
                      {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "50"},
                      // The wear-out trip replaces the erase-in-progress status.
                      {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}},
                     "sanitize support");
}

// A revision below the minimum needs an update. Blanks after the minimum are dropped, so "A005  "
// is published as A005, and the longer A0030 is not below A003. With an empty minimum, HD02 on the
// VD0300HDD10 model still gets HD04, so a minimum can also come from the model. The same model
// with HD05 gets none.
TEST(ReadPhysicalDriveInfo, FirmwareCheckAndRotationalSpeed)
{
    struct FirmwareCase {
        const char* model;
        const char* revision;
        const char* minimum;
        const char* published;
        bool requires;
    };
    const FirmwareCase firmware[] = {
        {"ANY", "A005", "A005", "A005", false},
        {"ANY", "A003", "A005  ", "A005", true},
        {"ANY", "A0030", "A003", "A003", false},
        {"ANY", "A003", "", "", false},
        {"VELDRAN VD0300HDD10 ", "HD02", "", "HD04", true},
        {"VELDRAN VD0300HDD10", "HD05", "", "", false},
    };
    for (const FirmwareCase& c : firmware) {
        // The check is static and works on plain strings, so it needs neither a rig nor an
        // identify answer.
        const auto check = ReadPhysicalDriveInfo::checkFirmware(c.model, c.revision, c.minimum);
        EXPECT_EQ(c.published, check.minimum) << c.revision << " " << c.minimum;
        EXPECT_EQ(c.requires, check.requiresUpdate) << c.revision << " " << c.minimum;
    }

    // The pair 15049 and 15050 lies on either side of the rounding limit: the first goes down to
    // 15000, the second up to 15100. Neither 0 nor 1 is a real speed, so both publish nothing.
    const std::pair<uint32_t, const char*> speeds[] = {
        {1, Absent}, {15049, "15000"}, {15050, "15100"}, {10025, "10000"}, {0, Absent}};
    for (const auto& speed : speeds) {
        DriveRig rig;
        DriveStatus status;
        status.set(Field::DeviceType, 1, 0).set(Field::Rpm, 4, speed.first).set(Field::TotalBlocks, 4, 1);
        rig.identify(status.bytes);
        readDrive(rig);
        expectAttributes(*rig.drive, {{"ATTR_NAME_ROTATIONAL_SPEED", speed.second}}, std::to_string(speed.first));
    }
}

TEST(ReadPhysicalDriveInfo, PortNamesAndMultiDomainPaths)
{
    DriveRig rig;
    rig.controllerSays("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE");
    rig.controllerSays("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
    DriveStatus status;
    status.set(Field::DeviceType, 1, 2).set(Field::TotalBlocks, 4, 1);
    // One bit per path: 0x05 has paths 0 and 2 present, and 0x04 marks path 2 as failed. One
    // failed path is enough to make the drive's overall status PATH_FAILURE.
    status.set(Field::RedundantPathPresentMap, 1, 0x05).set(Field::RedundantPathFailureMap, 1, 0x04);
    status.set(Field::ActivePathNumber, 1, 0).text(Field::MultiPathPort1, "1E");
    // These are the entries of path 2. Port names are two bytes apart, so its name is at offset 4,
    // and box numbers are one byte apart, so its box is at offset 2. Path 1 is not present and is
    // skipped, which makes path 2 the second item in the published list.
    status.text(Field::MultiPathPort1 + 4, "2E").set(Field::MultiPathBox1, 1, 3).set(Field::MultiPathBox1 + 2, 1, 4);
    status.text(Field::LongConnectorName, std::string(10, ' '));
    rig.identify(status.bytes);
    readDrive(rig);
    EXPECT_EQ("1I", rig.drive->getValueFor("ATTR_NAME_PORT")); // blanks fall back to the short name
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", rig.drive->getValueFor("ATTR_NAME_MULTI_DOMAIN_STATUS"));
    const Core::AttributeValue paths = rig.drive->getPublicValueFor("ATTR_NAME_MULTI_DOMAIN_PATHS");
    // The value must be a list before get can be used on it, so the test stops here if it is not.
    ASSERT_TRUE(paths.holds<Common::list<Core::AttributeValue>>());
    // The items are copied out into maps that are not const, because the lookups below use
    // operator[].
    std::vector<Common::map<std::string, Core::AttributeValue>> maps;
    for (const auto& item : paths.get<Common::list<Core::AttributeValue>>())
        maps.push_back(item.get<Common::map<std::string, Core::AttributeValue>>());
    // Guards the access to maps[0] and maps[1] below.
    ASSERT_EQ(2u, maps.size());
    EXPECT_EQ("1E", maps[0]["ATTR_NAME_PORT"].text());
    EXPECT_EQ("3", maps[0]["ATTR_NAME_BOX"].text());
    // The bay comes from the drive's own location. The paths differ in port and box, but the bay
    // set by DriveStatus applies to them.
    EXPECT_EQ("4", maps[0]["ATTR_NAME_BAY"].text());
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_OK", maps[0]["ATTR_NAME_MULTI_DOMAIN_STATUS"].text());
    EXPECT_EQ("ATTR_VALUE_IS_PATH_ACTIVE_TRUE", maps[0]["ATTR_NAME_IS_PATH_ACTIVE"].text());
    EXPECT_EQ("2E", maps[1]["ATTR_NAME_PORT"].text());
    EXPECT_EQ("4", maps[1]["ATTR_NAME_BOX"].text());
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", maps[1]["ATTR_NAME_MULTI_DOMAIN_STATUS"].text());
    EXPECT_EQ("ATTR_VALUE_IS_PATH_ACTIVE_FALSE", maps[1]["ATTR_NAME_IS_PATH_ACTIVE"].text());

    // One path left: the list of two goes; a long name and "??" decide the
    // port.
    status.set(Field::RedundantPathPresentMap, 1, 0x01).set(Field::RedundantPathFailureMap, 1, 0);
    // Blanks on both sides are trimmed, and a long name that is not blank wins over the short 1I.
    status.text(Field::LongConnectorName, "  Port 3 ");
    rig.identify(status.bytes);
    readDrive(rig);
    // The drive still had the list from the read before, so the read has to remove it and not
    // merely leave it unpublished.
    EXPECT_FALSE(rig.drive->hasAttribute("ATTR_NAME_MULTI_DOMAIN_PATHS"));
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_OK", rig.drive->getValueFor("ATTR_NAME_MULTI_DOMAIN_STATUS"));
    EXPECT_EQ("Port 3", rig.drive->getValueFor("ATTR_NAME_PORT"));
    status.text(Field::LongConnectorName, std::string(10, '\0')).text(Field::PhysicalPort, "??");
    // 0xFF stands for an unknown box or bay and must not be published as 255.
    status.set(Field::PhysicalBox, 1, 0xFF).set(Field::PhysicalBay, 1, 0xFF);
    rig.identify(status.bytes);
    readDrive(rig);
    expectAttributes(*rig.drive,
                     {{"ATTR_NAME_PORT", "ATTR_VALUE_PORT_UNKNOWN"},
                      {"ATTR_NAME_BOX", "ATTR_VALUE_BOX_UNKNOWN"},
                      {"ATTR_NAME_BAY", "ATTR_VALUE_BAY_UNKNOWN"}},
                     "unknown location");
}

TEST(ReadPhysicalDriveInfo, TemperaturesNeedTheAnswerToReachThem)
{
    // The three temperatures lie at bytes 1792, 1793 and 1794, and a field counts only if the
    // answer is longer than its offset. Length 1792 therefore gives none, 1793 only the current
    // temperature, and 1795 all three.
    for (std::size_t length : {std::size_t(1792), std::size_t(1793), std::size_t(1795)}) {
        DriveRig rig;
        Block answer(length);
        answer.set(Field::DeviceFlags, 1, 3);
        const std::size_t temperatures[] = {Field::CurrentTemperature, Field::TemperatureThreshold,
                                            Field::MaximumTemperature};
        // Calls a single step of the read with a visit built by hand, since the test needs exact
        // control of the answer's length.
        ReadPhysicalDriveInfo::Visit v{*rig.drive};
        // The buffer is larger than the stated length and holds 50 at each temperature. A step
        // that ignored the length would therefore publish 50 and fail the test, without reading
        // outside the buffer.
        std::vector<uint8_t> full(2560, 0);
        std::copy(answer.bytes.begin(), answer.bytes.end(), full.begin());
        for (std::size_t at : temperatures)
            full[at] = 50;
        v.identify = ReadPhysicalDriveInfo::Identify(full.data(), length);
        ReadPhysicalDriveInfo::publishMembershipTemperaturesAndParity(v);
        EXPECT_EQ(length > 1792, rig.drive->hasAttribute("ATTR_NAME_CURRENT_TEMPERATURE")) << length;
        EXPECT_EQ(length > 1793, rig.drive->hasAttribute("ATTR_NAME_TEMPERATURE_THRESHOLD")) << length;
        EXPECT_EQ(length > 1794, rig.drive->hasAttribute("ATTR_NAME_MAXIMUM_TEMPERATURE")) << length;
        // The controller has not announced rapid parity initialization, so no such attribute may
        // appear at any length. The second half of the test announces it.
        EXPECT_FALSE(rig.drive->hasAttribute("ATTR_NAME_RPI_CAPABLE"));
    }
    DriveRig rig;
    rig.controllerSays("ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED",
                       "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE");
    DriveStatus status;
    // Two flags in one field, 0x4000 and 0x0040, for the two attributes expected below.
    status.set(Field::ExtraDeviceFlags, 2, 0x4040).set(Field::TotalBlocks, 4, 1);
    rig.identify(status.bytes);
    readDrive(rig);
    expectAttributes(*rig.drive,
                     {{"ATTR_NAME_RPI_CAPABLE", "ATTR_VALUE_RPI_CAPABLE_TRUE"},
                      {"ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER", "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE"}},
                     "parity initialization");
}

TEST(ReadPhysicalDriveInfo, BootTargetByUniqueId)
{
    struct Case {
        const char* primary;
        const char* secondary;
        bool target;
    };
    // The drive's id is 0011. A matching primary is enough, but a matching secondary counts only
    // when a primary is set as well, which is why the third row expects no boot target.
    const Case cases[] = {
        {"00AA", "0011", true}, {"0011", nullptr, true}, {nullptr, "0011", false}, {"00AA", nullptr, false}};
    for (const Case& c : cases) {
        DriveRig rig;
        // A null entry means that the controller does not have the attribute at all, which is not
        // the same as an empty value.
        if (c.primary)
            rig.controllerSays("ATTR_NAME_BOOT_VOLUME_PRIMARY", c.primary);
        if (c.secondary)
            rig.controllerSays("ATTR_NAME_BOOT_VOLUME_SECONDARY", c.secondary);
        rig.drive->Receive(Core::Attribute("ATTR_NAME_DRIVE_UNIQUE_ID", "0011"));
        // The drive is already a boot target before the read. The rows therefore show whether the
        // read keeps the mark or removes it, not whether it would add one.
        rig.drive->Receive(Core::Attribute("ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE"));
        DriveStatus status;
        rig.identify(status.bytes);
        readDrive(rig);
        EXPECT_EQ(c.target, rig.drive->hasAttribute("ATTR_NAME_BOOT_TARGET"));
    }
}

namespace {

// Keeps the hand-built drives: no discovery runs here to find them again.
struct KeepChildren : Core::Device::ReenumeratePredicate {
    bool canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device>) const override { return false; }
};

// The drive read identifies each drive once: sanitize decodes the read's
// identify answer, and a controller-held erase state is read without
// sanitize asking the drive its abilities a second time.
TEST(ReadPhysicalDriveInfo, EachDriveIsAskedOnce)
{
    struct Case {
        const char* name;
        bool controllerRunsSanitize;
        uint16_t extraFlags;
        // The SCSI opcodes expected at the drive, in order. They are empty when the controller
        // runs sanitize, since the answer then comes from the identify data. The direct drive gets
        // one INQUIRY, three MAINTENANCE IN and one REQUEST SENSE; asking for the abilities twice
        // would make the list longer.
        std::vector<uint8_t> driveOpcodes;
        const char* sanitizeSupported;
    } const cases[] = {
        {"controller runs sanitize", true, 0, {}, "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"},
        {"controller runs sanitize, erase state held", true, 0x0010, {}, "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE"},
        {"direct SAS, erase state held", false, 0x0010, {0x12, 0xA3, 0xA3, 0xA3, 0x03},
         "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE"},
    };
    // A static member shared by all rigs, so it is set once ahead of the loop.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport = true;
    for (const Case& c : cases) {
        DriveRig rig;
        rig.controllerSays("ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED",
                           c.controllerRunsSanitize ? "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE"
                                                    : "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_FALSE");
        rig.controllerSays("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", Stellix);
        rig.interface("ATTR_VALUE_INTERFACE_SAS");
        DriveStatus status;
        status.set(Field::DeviceType, 1, 2).set(Field::TotalBlocks, 4, 100).set(Field::ExtraDeviceFlags, 2, c.extraFlags);
        // Used only when the controller runs sanitize: then the drive is supported and the 40
        // becomes the estimated time. The direct drive has the same bytes but must answer for
        // itself, and ends up unsupported.
        status.set(Field::SanitizeEraseSupport, 1, 0x07).set(Field::MaxOverwriteTime, 2, 40);
        rig.identify(status.bytes);
        rig.tree.rig.controller->setBlock(0xE5, rig.eraseState(0x3292));
        readDrive(rig);
        // Counts the identify requests that reached the controller. A sanitize step that fetched
        // its own answer would make it two.
        std::size_t identifies = 0;
        for (const auto& request : rig.tree.rig.controller->requests())
            identifies += request.opcode == 0x15 ? 1 : 0;
        EXPECT_EQ(1u, identifies) << c.name;
        EXPECT_EQ(c.driveOpcodes, rig.opcodesToDrive()) << c.name;
        EXPECT_EQ(c.sanitizeSupported, rig.drive->getValueFor("ATTR_NAME_SANITIZE_ERASE_SUPPORTED")) << c.name;
        if (c.controllerRunsSanitize) {
            EXPECT_EQ("40", rig.drive->getValueFor("ATTR_NAME_SANITIZE_ESTIMATED_TIME")) << c.name;
        }
        if (c.extraFlags != 0) {
            EXPECT_EQ("ATTR_VALUE_ERASE_STATUS_ERASING", rig.drive->getValueFor("ATTR_NAME_ERASE_STATUS")) << c.name;
        }
    }
}

} // namespace

TEST(ReadPhysicalDriveInfo, AReenumerationReadsEveryDriveOfTheController)
{
    // Four drives behind one controller with large-drive support: the SAS
    // drive, the SATA SSD, the SATA drive with NCQ and the drive over 2 TiB.
    DriveRig rig(256, 0);
    rig.controllerSays("ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                       "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
    // The first four fixtures go to drives 0 to 3. The controller has large-drive support for all
    // of them, which changes only the fourth, as the others do not have all ones in their 32-bit
    // count.
    const std::vector<Fixture> fixtures = fixtureDrives();
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives = {rig.drive};
    for (unsigned short n = 1; n < 4; ++n)
        drives.push_back(rig.addDrive(n, std::make_shared<Sim::SimDisk>()));
    for (unsigned short n = 0; n < 4; ++n) {
        DriveStatus status;
        fixtures[n].fill(status);
        // The drive number in the top byte of the second argument selects the drive, so each gets
        // its own answer to the same opcode.
        rig.tree.rig.controller->setBlock(0x15, uint32_t(n) << 24, 0, status.bytes);
    }
    Core::OperationRegistry& registry = *rig.drive;
    // Registered through the first drive only, yet all four must be read: the operation goes into
    // a list shared by the drive type, not by one drive.
    registry.RegisterOperation(Common::shared_ptr<Core::DeviceOperation>(new ReadPhysicalDriveInfo()));
    rig.tree.controller->Reenumerate(KeepChildren());
    // The list is static and outlives the test, so the operation is taken out again before later
    // tests can meet it. Erasing invalidates the iterator, so the loop goes on from the one erase
    // returns, and empty entries are passed over.
    auto& operations = DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations;
    for (auto it = operations.begin(); it != operations.end();) {
        if (*it && (*it)->name() == "OPERATION_READ_PHYSICAL_DRIVE_INFO")
            it = operations.erase(it);
        else
            ++it;
    }
    for (unsigned short n = 0; n < 4; ++n)
        expectAttributes(*drives[n], fixtures[n].expected, fixtures[n].name);
    // The shared list no longer has the operation at this point, so the drive must have kept its
    // own record of it from the reenumeration.
    EXPECT_TRUE(drives[0]->hasOperation("OPERATION_READ_PHYSICAL_DRIVE_INFO"));
}
