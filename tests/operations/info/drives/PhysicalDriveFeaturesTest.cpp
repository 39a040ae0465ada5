/*
 * Reads drives through ReadPhysicalDriveInfo and compares the attributes it publishes with tables
 * of expected values. Each test fills an identify answer by byte offset, lets DriveRig's
 * controller serve it and runs the read on the rig's drive. Many features depend on what the
 * controller or the drive already says, so those attributes and the ports must be in place before
 * the read. Attributes planted beforehand show whether the read replaces, removes or keeps an
 * older value. Nearly every case has a rig of its own, so results do not mix.
 */
#include "operations/info/drives/ReadPhysicalDriveInfo.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "schema/controllers/Port.h"
#include "tests/operations/info/drives/DriveRig.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTest;
using Operations::ReadPhysicalDriveInfo;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

namespace {

// As an expected value this demands that the attribute is missing, which is different from one
// published with a FALSE value.
constexpr const char* Absent = "<absent>";
using Expected = std::map<std::string, std::string>;

// The identify answer of a present SATA SSD with its feature members.
struct Features : Block {
    // The base from which the tests start; they overwrite only the fields they are about, and a
    // later set at the same offset wins. DeviceType 1 with Rpm 1 makes the SATA SSD: the wear test
    // changes the type to 2 for SAS and the Rpm to 7200 for a spinning drive.
    Features() : Block(2560)
    {
        set(Field::LogicalBlockSize, 2, 512).set(Field::DeviceFlags, 1, 0x03);
        set(Field::DeviceType, 1, 1).set(Field::Rpm, 4, 1).set(Field::TotalBlocks, 4, 1000000);
    }
};

std::string valueOf(const Core::Device& device, const std::string& name)
{
    return device.hasAttribute(name) ? device.getValueFor(name) : std::string(Absent);
}

// Looks at whatever rig.drive points to at this moment, so a test that swaps the drive checks the
// new one. Names missing from the table are not checked.
void expectDrive(const DriveRig& rig, const Expected& expected, const std::string& trace)
{
    for (const auto& attribute : expected)
        EXPECT_EQ(attribute.second, valueOf(*rig.drive, attribute.first)) << trace << ": " << attribute.first;
}

// The answer is stored before the visit because the visit is what requests it, and it is stored
// under the number of the current rig.drive. Calling this again on the same rig replaces the
// answer and reads once more, over the attributes of the first read.
void readDrive(DriveRig& rig, const Block& answer)
{
    rig.identify(answer.bytes);
    ReadPhysicalDriveInfo read;
    EXPECT_TRUE(read.visit(*rig.drive));
}

// The carrier's result decides how the drive's byte is read. Carrier 0 makes both not applicable,
// even though 0x80 means OK for the drive under carrier 2. Drive values 0 and 1 have failure
// results of their own, while 0x81 is a plain failure. An unlisted carrier value such as 7 is a
// failure too.
TEST(DriveAuthentication, CarrierFirstThenTheDrive)
{
    struct Case {
        uint8_t carrier, drive;
        const char* carrierStatus;
        const char* driveStatus;
    } const cases[] = {
        {0, 0x80, "NOT_APPLICABLE_OK", "NOT_APPLICABLE_OK"},
        {1, 0, "OK", "FAIL_RESULT0"},
        {1, 1, "OK", "FAIL_RESULT1"},
        {2, 0x80, "NO_COMMUNICATION", "OK"},
        {7, 0x81, "FAIL", "FAIL"},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        // Authentication is published only when the controller claims support; the rig after the
        // loop shows the same read without it.
        rig.controllerSays("ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT",
                           "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE");
        Features f;
        // Byte 1862 is the drive's result and 1863 the carrier's, the reverse of the order in the
        // table. The two version bytes follow, application first.
        f.set(1862, 1, c.drive).set(1863, 1, c.carrier).set(1864, 1, 12).set(1865, 1, 3);
        readDrive(rig, f);
        expectDrive(rig,
                    {{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS",
                      std::string("ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_") + c.carrierStatus},
                     {"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS",
                      std::string("ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_") + c.driveStatus},
                     {"ATTR_NAME_CARRIER_APPLICATION_VERSION", "12"},
                     {"ATTR_NAME_CARRIER_BOOTLOADER_VERSION", "3"}},
                    std::to_string(c.carrier) + "/" + std::to_string(c.drive));
    }
    // The zero bytes of this answer would read as "not applicable" if support were claimed, so the
    // absence here comes from the missing controller attribute.
    DriveRig rig;
    readDrive(rig, Features());
    expectDrive(rig, {{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", Absent}}, "without support");
}

TEST(SsdWear, UtilizationRemainingDaysAndWarnings)
{
    struct Case {
        const char* name;
        // extra holds the flags: 0x0400 says that wear data is present, and 0x0200 adds the
        // wear-out trip. endurance is in hundredths of a percent with the log-full flag in its top
        // bit, so 0x8000 is a full log with 0 % used and 5000 is 50 % with the log not full.
        uint16_t extra, hours, endurance;
        bool sas;
        Expected expected;
    } const cases[] = {
        {"log full, nothing used", 0x0400, 100, 0x8000, false,
         {{"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "0.000000"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"}}},
        {"half used in 1000 hours", 0x0400, 1000, 5000, true,
         {{"ATTR_NAME_EXINFO_POWER_ON_HOURS", "1000"},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "50.000000"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "41"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_FALSE"}}},
        {"beyond the rated endurance", 0x0400, 7, 12000, false,
         {{"ATTR_NAME_EXINFO_SSD_UTILIZATION", "120.000000"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "0"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}}},
        {"95 percent", 0x0400, 60000, 9500, false,
         {{"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE"}}},
        {"wear-out trip", 0x0600, 1000, 5000, false,
         {{"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "1000"},
          {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "50.000000"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", Absent},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", Absent},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_FALSE"}}},
        {"no extended information", 0, 1000, 5000, false,
         {{"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_FALSE"},
          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", Absent},
          {"ATTR_NAME_EXINFO_LOG_FULL", Absent}}},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        // Set before the read, because the visit consults the controller's attributes while it
        // runs.
        rig.controllerSays("ATTR_NAME_GASGAUGE_SUPPORTED", "ATTR_VALUE_GASGAUGE_SUPPORTED_TRUE");
        Features f;
        f.set(Field::ExtraDeviceFlags, 2, c.extra).set(1858, 2, c.hours).set(1860, 2, c.endurance);
        // Overwrites the SATA type from the constructor, so that one case covers the SAS variant
        // as well.
        if (c.sas)
            f.set(Field::DeviceType, 1, 2);
        readDrive(rig, f);
        expectDrive(rig, c.expected, c.name);
    }
    // A spinning drive has no wear.
    DriveRig rig;
    rig.controllerSays("ATTR_NAME_GASGAUGE_SUPPORTED", "ATTR_VALUE_GASGAUGE_SUPPORTED_TRUE");
    Features f;
    // The wear flag is set on purpose: the rotation speed alone has to keep the wear attributes
    // away, including the FALSE form of the supported one.
    f.set(Field::Rpm, 4, 7200).set(Field::ExtraDeviceFlags, 2, 0x0400);
    readDrive(rig, f);
    expectDrive(rig, {{"ATTR_NAME_EXINFO_SUPPORTED", Absent}}, "rotating drive");
}

TEST(DriveEncryption, FlagsOnlyOnEncryptedDrives)
{
    // The flags count only on an encrypted drive: 0x04 alone publishes no bad-key attribute, while
    // the same bit within 0xF4 on an encrypted drive does. The key name is trimmed on both sides,
    // so "  Drive Key 7  " becomes "Drive Key 7", and one made of blanks leaves the earlier name
    // alone. A keys value of 0x18 turns on both volatile attributes; with 0 the first one is
    // published as FALSE, not left out.
    struct Case {
        const char* name;
        uint8_t flags;
        uint32_t misc;
        const char* keyName;
        uint16_t keys;
        Expected expected;
    } const cases[] = {
        {"flags of a drive not encrypted", 0x04, 0, "KEY", 0,
         {{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_FALSE"},
          {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", Absent},
          {"ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME", "earlier key"},
          {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY", Absent}}},
        {"every flag of an encrypted drive", 0xF4, 0x02, "  Drive Key 7  ", 0x18,
         {{"ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"},
          {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE"},
          {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING",
           "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_KEY_SAVE_PENDING_TRUE"},
          {"ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK", "ATTR_VALUE_ENCRYPTION_UNABLE_TO_DECRYPT_KEK_TRUE"},
          {"ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE"},
          {"ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_ZULK_CONNECTION_ISSUE",
           "ATTR_VALUE_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_ZULK_CONNECTION_ISSUE_TRUE"},
          {"ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME", "Drive Key 7"},
          {"ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE", "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"},
          {"ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP", "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE"},
          {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY", Absent}}},
        {"a blank key name keeps the earlier one", 0x10, 0x02, "      ", 0,
         {{"ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME", "earlier key"},
          {"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", Absent},
          {"ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE", "ATTR_VALUE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"}}},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        rig.controllerSays("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
        // The three planted values separate keeping from clearing. The key name must survive when
        // the read brings no new one. The two "x" values must disappear, or be replaced where the
        // bad-key flag applies; "x" is no value the read publishes, so a leftover is easy to
        // recognize.
        rig.drive->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_DRIVE_KEY_NAME", "earlier key"));
        rig.drive->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_KEY", "x"));
        rig.drive->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", "x"));
        Features f;
        // The name starts right behind the flag byte, and the 32-bit word at 1932 is the same one
        // that carries the write-buffer and masking bits in the exposure tests.
        f.set(1867, 1, c.flags).set(1932, 4, c.misc).text(1868, c.keyName).set(1938, 2, c.keys);
        readDrive(rig, f);
        expectDrive(rig, c.expected, c.name);
    }
}

// A port below the controller as port discovery leaves it.
void addPort(DriveRig& rig, unsigned short number, unsigned char connection, const char* mode, const char* pending)
{
    // The port number and the connection number are separate: connectors refer to the connection
    // number, and several ports may share one.
    Common::shared_ptr<Core::Device> port(new Schema::Port(rig.tree.controller->handle(), number));
    port->Receive(Core::Attribute("ATTR_NAME_PORT_CONNECTION_NUMBER", Core::AttributeValue(connection)));
    port->Receive(Core::Attribute("ATTR_NAME_PORT_MODE", mode));
    port->Receive(Core::Attribute("ATTR_NAME_PENDING_PORT_MODE", pending));
    // The attributes are set before the port is handed over, so the controller receives it
    // complete. The order of these calls matters when ports share a connection number.
    rig.tree.controller->receive(port);
}

TEST(DriveExposure, WriteBufferModesMaskAndHbaMode)
{
    // Bit 0x80 masks the drive. Without mixed mode it is exposed only if the controller is in HBA
    // mode and the drive is not masked: 0x24 in RAID mode is unmasked but still not exposed. A
    // write-buffer mode that is not supported leaves its attribute out, whereas the masking
    // attribute is published either way.
    struct Case {
        const char* name;
        uint32_t misc;
        bool hbaController;
        Expected expected;
    } const cases[] = {
        {"modes D and 5, not masked, RAID mode", 0x24, false,
         {{"ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D", "ATTR_VALUE_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D_TRUE"},
          {"ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_E", Absent},
          {"ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_7", Absent},
          {"ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_5", "ATTR_VALUE_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_5_TRUE"},
          {"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_FALSE"},
          {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"}}},
        {"HBA mode exposes", 0x18, true,
         {{"ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D", Absent},
          {"ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_E", "ATTR_VALUE_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_E_TRUE"},
          {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}}},
        {"HBA mode, masked", 0x80, true,
         {{"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE"},
          {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"}}},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        if (c.hbaController)
            rig.controllerSays("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA");
        // An older value must not outlive the read: the first case has to replace it with TRUE,
        // and the second, whose bit for mode D is clear, has to remove it.
        rig.drive->Receive(Core::Attribute("ATTR_NAME_DRIVE_SUPPORTS_WRITE_BUFFER_MODE_D", "stale"));
        Features f;
        f.set(1932, 4, c.misc);
        readDrive(rig, f);
        expectDrive(rig, c.expected, c.name);
    }
}

TEST(DriveConnectors, MixedModePortsAndDriveType)
{
    constexpr const char* Hba = "ATTR_VALUE_PORT_MODE_HBA";
    constexpr const char* Brisnel = "ATTR_VALUE_PORT_MODE_BRISNEL";
    constexpr const char* Mixed = "ATTR_VALUE_PORT_MODE_MIXED";
    // The connection value serves as the port's number too, so in this test the two cannot be told
    // apart; the next test gives them different values.
    struct PortCase {
        unsigned char connection;
        const char* mode;
        const char* pending;
    };
    struct Case {
        const char* name;
        uint8_t connectorMode;
        // One byte per phy, holding the connection number it is wired to, with 0xFF for no
        // connection. The raw byte is still published, so an unused phy reads "255". Each case
        // needs four entries, because the loop below indexes all four.
        std::vector<uint8_t> connectors;
        std::vector<PortCase> ports;
        uint32_t misc;
        Schema::PhysicalDrive::EnDriveType type;
        Expected expected;
    };
    // Ports match unless a connector leads to a port whose mode differs from the drive's. No
    // connectors, or a connector with no port behind it, therefore still match. A port in HBA mode
    // makes even a data drive an HBA-mode drive and exposes it unless 0x80 masks it. On a mixed
    // port with drive mode 2 the drive's own type decides: unassigned is exposed, data is not. A
    // mixed port with HBA pending marks the unassigned drive as pending.
    const Case cases[] = {
        {"two connectors on ports of the drive's mode", 0, {0x01, 0xFF, 0xFF, 0x02},
         {{1, Brisnel, "ATTR_VALUE_PENDING_PORT_MODE_BRISNEL"}, {2, Brisnel, "ATTR_VALUE_PENDING_PORT_MODE_BRISNEL"}},
         0, Schema::PhysicalDrive::DATA_DRIVE,
         {{"ATTR_NAME_PORT_MODE", Brisnel},
          {"ATTR_NAME_DRIVE_CONNECTOR_PHY0", "1"},
          {"ATTR_NAME_DRIVE_CONNECTOR_PHY1", "255"},
          {"ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE"},
          {"ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN", "ATTR_VALUE_DRIVE_CONNECTOR_DUAL_DOMAIN_TRUE"},
          {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"},
          {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"},
          {"ATTR_NAME_DRIVE_UNIQUE_ID", "00112233445566778899AABBCCDDEEFF"}}},
        {"no connectors", 1, {0xFF, 0xFF, 0xFF, 0xFF}, {}, 0, Schema::PhysicalDrive::DATA_DRIVE,
         {{"ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE"},
          {"ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN", "ATTR_VALUE_DRIVE_CONNECTOR_DUAL_DOMAIN_FALSE"},
          {"ATTR_NAME_PORT_MODE", Hba}}},
        {"a port in HBA mode", 0, {0x03, 0xFF, 0xFF, 0xFF}, {{3, Hba, "ATTR_VALUE_PENDING_PORT_MODE_HBA"}}, 0,
         Schema::PhysicalDrive::DATA_DRIVE,
         {{"ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"},
          {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"},
          {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"}}},
        {"a port in HBA mode, masked", 1, {0x03, 0xFF, 0xFF, 0xFF}, {{3, Hba, ""}}, 0x80,
         Schema::PhysicalDrive::DATA_DRIVE,
         {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"},
          {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"}}},
        {"unknown mode 7 against a mixed port", 7, {0x04, 0xFF, 0xFF, 0xFF},
         {{4, Mixed, "ATTR_VALUE_PENDING_PORT_MODE_HBA"}}, 0, Schema::PhysicalDrive::UNASSIGNED_DRIVE,
         {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_UNKNOWN"},
          {"ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"},
          {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"},
          {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING"}}},
        {"an unassigned drive on a mixed connection", 2, {0x05, 0xFF, 0xFF, 0xFF}, {{5, Mixed, ""}}, 0,
         Schema::PhysicalDrive::UNASSIGNED_DRIVE,
         {{"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"},
          {"ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE"}}},
        {"a data drive on a mixed connection", 2, {0x05, 0xFF, 0xFF, 0xFF}, {{5, Mixed, ""}}, 0,
         Schema::PhysicalDrive::DATA_DRIVE, {{"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"}}},
        {"a connector whose port is not there", 2, {0x09, 0xFF, 0xFF, 0xFF}, {}, 0,
         Schema::PhysicalDrive::DATA_DRIVE, {{"ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE"}}},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        rig.controllerSays("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
        // A second drive, of the case's type, beside the rig's data drive.
        auto drive = rig.drive;
        // The rig's own drive is already a data drive, so only other types need a second one.
        // Pointing rig.drive at it redirects readDrive and expectDrive, and its number 6 makes the
        // identify answer go to the new drive instead of drive 5.
        if (c.type != Schema::PhysicalDrive::DATA_DRIVE) {
            rig.drive = SchemaTest::attach(rig.tree.controller->getDevicePtr(),
                                           SchemaTest::make<Schema::PhysicalDrive>(drive->handle(), 6, c.type));
        }
        // The ports have to be below the controller before the read, which looks up each
        // connector's port there.
        for (const PortCase& p : c.ports)
            addPort(rig, p.connection, p.connection, p.mode, p.pending);
        Features f;
        // Mode 0 is Brisnel, 1 is HBA and 2 goes with mixed ports; 7 is not a known mode and must
        // come out as UNKNOWN.
        f.set(1946, 1, c.connectorMode).set(1932, 4, c.misc);
        for (std::size_t i = 0; i < 4; ++i)
            f.set(1947 + i, 1, c.connectors[i]);
        // Multiples of 0x11 run from 00 to FF, so each byte of the identifier is different and a
        // swapped or shifted byte would change the expected string.
        for (std::size_t i = 0; i < 16; ++i)
            f.set(2015 + i, 1, 0x11 * i);
        readDrive(rig, f);
        expectDrive(rig, c.expected, c.name);
    }
}

// Two ports of one connection number: the first below the controller
// answers for every connector on that number, as a search for it would.
TEST(DriveConnectors, TheFirstPortOfAConnectionNumberAnswers)
{
    DriveRig rig;
    rig.controllerSays("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    // Ports 6 and 7 share connection 6. The first one is in the drive's mode 0 and the second is
    // not, so a lookup that let the later port win would report a mismatch and an HBA-mode drive.
    addPort(rig, 6, 6, "ATTR_VALUE_PORT_MODE_BRISNEL", "");
    addPort(rig, 7, 6, "ATTR_VALUE_PORT_MODE_HBA", "ATTR_VALUE_PENDING_PORT_MODE_HBA");
    addPort(rig, 8, 8, "ATTR_VALUE_PORT_MODE_MIXED", "");
    Features f;
    // Both connectors lead to the same connection, and the drive still counts as dual domain:
    // connectors in use are counted, not different ports.
    f.set(1946, 1, 0).set(1947, 1, 6).set(1948, 1, 6).set(1949, 1, 0xFF).set(1950, 1, 0xFF);
    readDrive(rig, f);
    expectDrive(rig,
                {{"ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_TRUE"},
                 {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"},
                 {"ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN", "ATTR_VALUE_DRIVE_CONNECTOR_DUAL_DOMAIN_TRUE"}},
                "two ports on connection 6");
    // Adds a third connector, to the mixed port on connection 8. One port of another mode is
    // enough to turn the match to FALSE, and this second read has to overwrite the TRUE of the
    // first.
    f.set(1949, 1, 8);
    readDrive(rig, f);
    expectDrive(rig, {{"ATTR_NAME_DRIVE_PORTS_MATCH", "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"}}, "and one on 8");
}

TEST(DriveConnectors, WithoutMixedModeOnlyHbaModeDrivesAreExposed)
{
    for (uint32_t misc : {0u, 0x80u}) {
        DriveRig rig;
        // With no mixed-mode support on the controller there are no port modes to go by, so the
        // drive type already on the drive decides. It must be there before the read.
        rig.drive->Receive(Core::Attribute("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE"));
        Features f;
        // 0x80 is the masking bit, which hides even an HBA-mode drive.
        f.set(1932, 4, misc);
        readDrive(rig, f);
        expectDrive(rig,
                    {{"ATTR_NAME_DRIVE_EXPOSED_TO_OS",
                      misc ? "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE" : "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"},
                     {"ATTR_NAME_DRIVE_UNIQUE_ID", Absent},
                     {"ATTR_NAME_DRIVE_PORTS_MATCH", Absent}},
                    "misc " + std::to_string(misc));
    }
}

TEST(MNPStatistics, CountersOfStampedDrives)
{
    struct Case {
        const char* name;
        std::vector<std::tuple<std::size_t, unsigned, uint64_t>> fields; // offset, width, value
        // Service time is in minutes and is cut to whole hours: 59 gives 0, 120 gives 2. In the
        // counters tested here, a field with all bits set means "not kept" and is left out, at
        // widths of 2, 4 and 8 bytes, while one less is an ordinary count. Minutes and predictive
        // failures are exceptions: 0xFFFFFFFF minutes are 71582788 hours, and the failures are
        // published as 4294967295. A zero is published as "0".
        Expected expected;
    } const cases[] = {
        {"59 minutes, nothing read", {{68, 4, 59}, {72, 8, 0}, {206, 2, 0xFFFF}},
         {{"ATTR_NAME_MNP_SERVICE_HOURS", "0"},
          {"ATTR_NAME_MNP_SECTORS_READ", "0"},
          {"ATTR_NAME_MNP_BAD_TARGET_ERRORS", Absent},
          {"ATTR_NAME_MNP_PREDICTIVE_FAILURES", "0"}}},
        {"all ones", {{68, 4, 0xFFFFFFFF}, {72, 8, ~0ull}, {80, 4, 0xFFFFFFFF}, {208, 4, 0xFFFFFFFF}},
         {{"ATTR_NAME_MNP_SERVICE_HOURS", "71582788"},
          {"ATTR_NAME_MNP_SECTORS_READ", Absent},
          {"ATTR_NAME_MNP_HARD_READ_ERRORS", Absent},
          {"ATTR_NAME_MNP_PREDICTIVE_FAILURES", "4294967295"}}},
        {"one below all ones",
         {{68, 4, 120}, {72, 8, 0xFFFFFFFFFFFFFFFEull}, {206, 2, 0xFFFE}, {156, 2, 3}, {204, 2, 9}},
         {{"ATTR_NAME_MNP_SERVICE_HOURS", "2"},
          {"ATTR_NAME_MNP_SECTORS_READ", "18446744073709551614"},
          {"ATTR_NAME_MNP_BAD_TARGET_ERRORS", "65534"},
          {"ATTR_NAME_MNP_SPIN_UP_ERRORS", "3"},
          {"ATTR_NAME_MNP_HOT_PLUG_COUNT", "0"}}},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        Block mnp(512);
        for (const auto& field : c.fields)
            mnp.set(std::get<0>(field), std::get<1>(field), std::get<2>(field));
        // The 5 in the top byte is DriveRig's default drive number; for a drive of another number
        // this block would not be found.
        rig.tree.rig.controller->setBlock(0xA0, uint32_t(5) << 24 | 0x0200, 0, mnp.bytes); // since the factory, sub-command 2
        Features f;
        // Without the stamp the read does not request these statistics at all, as the next test
        // shows.
        f.set(Field::DriveStamped, 1, 1);
        readDrive(rig, f);
        expectDrive(rig, c.expected, c.name);
    }
}

TEST(MNPStatistics, UnstampedDrivesAreNotAskedAndFailuresAreSilent)
{
    for (bool stamped : {false, true}) {
        DriveRig rig;
        // An earlier count must survive both rounds: neither skipping the command nor its failure
        // may clear what is already known.
        rig.drive->Receive(Core::Attribute("ATTR_NAME_MNP_SEEK_COUNT", "17"));
        // The fault, an "invalid command" sense, is set in both rounds. readDrive still expects
        // the visit to succeed, so a controller that does not know the command must not spoil the
        // rest of the read.
        rig.tree.rig.controller->injectFaultFor(0xA0, Sim::checkCondition(5, 0x20, 0));
        Features f;
        f.set(Field::DriveStamped, 1, stamped ? 1 : 0);
        readDrive(rig, f);
        // Counts the commands that reached the controller, since the attributes look the same
        // whether the command failed or was never sent. Exactly one for a stamped drive also means
        // that the failure is not retried.
        unsigned sent = 0;
        for (const auto& request : rig.tree.rig.controller->requests())
            sent += request.opcode == 0xA0;
        EXPECT_EQ(stamped ? 1u : 0u, sent);
        expectDrive(rig, {{"ATTR_NAME_MNP_SEEK_COUNT", "17"}, {"ATTR_NAME_MNP_SERVICE_HOURS", Absent}},
                    stamped ? "failed" : "unstamped");
    }
}

} // namespace
