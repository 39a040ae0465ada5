// The diagnostic data of a physical drive behind a simulated controller
// whose drive answers SCSI on its own node: the sections in their order,
// the wear gauge by interface, the statistics and error-log requests, the
// controller's cached data after CHECK CONDITION, the VORN TALONIX family
// without mode and VPD pages, and a drive without a storage system.
#include "core/devicemodel/DeviceOperation.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

constexpr uint8_t Identify = 0x15;
constexpr uint8_t MnpStatistics = 0xA0;
constexpr uint8_t ErrorLog = 0xA6;

constexpr const char* SinceFactory = "ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY";
constexpr const char* SinceReset = "ATTR_VALUE_VARIATION_MNP_SINCE_RESET";
// The text given for a missing attribute; as the default below it says that a section must have no
// variation.
constexpr const char* None = "<absent>";

// A section as (name, variation, node kind: "error" or "data").
using Section = std::tuple<std::string, std::string, std::string>;
using Sections = std::vector<Section>;

// The value text of a section's member; "<no member>" without one.
std::string memberValue(const CompositePtr& section, const char* name)
{
    // A missing member gives a text of its own, so a comparison fails with a readable message
    // instead of using a null node.
    const CompositePtr member = childNamed(section, name);
    return member ? text(member, "ATTR_NAME_VALUE") : std::string("<no member>");
}

Section data(const char* name, const char* variation = None) { return Section(name, variation, "data"); }
Section error(const char* name, const char* variation = None) { return Section(name, variation, "error"); }

// The order matters to the tests below, which take parts of it by position: the first four are
// read through the controller, with the error log at index 3, and the last three come from the
// drive's own node.
const Sections DriveSections{data("PHYSICAL_DRIVE_STATUS"),
                             data("SENSE_MNP_STATISTICS", SinceFactory),
                             data("SENSE_MNP_STATISTICS", SinceReset),
                             data("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"),
                             data("MODE_SENSE_10"),
                             data("VPD_PAGE_80"),
                             data("VPD_PAGE_83")};

class PhysicalDriveVisit : public ::testing::Test {
protected:
    PhysicalDriveVisit()
    {
        rig.bmic->setBlock(Identify, Reply(2560).set(101, 1, 1).bytes);
        rig.bmic->setBlock(MnpStatistics, Reply(512).text(0, "MNP-SERIAL-NUMBER-20").bytes);
        // The two-byte entry count starts at the odd offset 1, and its value 3 is expected back as
        // 0x0003.
        rig.bmic->setBlock(ErrorLog, Reply(1536).set(1, 2, 3).bytes);
        rig.disk->vpdPages[0x80] = {0x00, 0x80, 0x00, 0x04, 'D', 'R', 'V', '1'};
        rig.disk->vpdPages[0x83] = {0x00, 0x83, 0x00, 0x0C, 0x01, 0x03, 0x00, 0x08,
                                    0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
        rig.disk->modeData = {0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x02, 0x04, 0x00};
    }

    // Performs the operation on the drive; answers its device node.
    CompositePtr visit(Schema::PhysicalDrive& drive) { return performDiagnosticRead(drive); }

    // Reduces each section to its name, its variation and whether the read failed, so a whole
    // visit can be compared at once.
    static Sections sectionsOf(const CompositePtr& node)
    {
        Sections sections;
        for (const CompositePtr& child : children(node)) {
            const std::vector<CompositePtr> inside = children(child);
            // A section counts as failed when its first child is the error node. One with no
            // children at all counts as data.
            const bool failed = !inside.empty() && inside[0]->first == "ATTR_NAME_ERROR";
            sections.emplace_back(text(child, "ATTR_NAME_NAME"), text(child, "ATTR_NAME_VARIATION"),
                                  failed ? "error" : "data");
        }
        return sections;
    }

    // CDB bytes 1 to 5 and 9 of the requests of `opcode`.
    std::vector<std::vector<uint8_t>> addressing(uint8_t opcode) const
    {
        // Byte 2 is the low byte of the drive number and byte 9 the high byte. For the statistics,
        // byte 3 selects the reading, 0 since factory and 1 since reset, and bytes 4 and 5 hold
        // the length: 0x02 and 0x00 make 512.
        std::vector<std::vector<uint8_t>> found;
        for (const auto& request : rig.sent(opcode)) {
            const std::vector<uint8_t>& cdb = request.cdb;
            found.push_back({cdb.at(1), cdb.at(2), cdb.at(3), cdb.at(4), cdb.at(5), cdb.at(9)});
        }
        return found;
    }

    BmicDiagnosticRig rig;
};

TEST_F(PhysicalDriveVisit, SectionsComeInTheirOrderWithTheWearGaugeForSolidStateDrivesAlone)
{
    const struct {
        const char* interface; // null: no interface attribute
        bool wearGauge;
    } cases[] = {
        {"ATTR_VALUE_INTERFACE_SAS_SSD", true},
        {"ATTR_VALUE_INTERFACE_SATA_SSD", true},
        {"ATTR_VALUE_INTERFACE_SATA", false},
        {"ATTR_VALUE_INTERFACE_SAS", false},
        {nullptr, false},
    };
    // Each case its own drive: a drive of a number the controller holds
    // already would be merged into that one.
    unsigned short number = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interface == nullptr ? "none" : c.interface);
        Attributes attributes{{"ATTR_NAME_UNIQUE_ID", "DRIVE-UID-4"}};
        if (c.interface != nullptr)
            attributes.emplace_back("ATTR_NAME_INTERFACE", c.interface);
        const auto drive = rig.drive(number++, attributes);
        const CompositePtr node = visit(*drive);
        EXPECT_EQ("ATTR_NAME_DIAGNOSTIC_DATA", node->first);
        EXPECT_EQ("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", text(node, "ATTR_NAME_TYPE"));
        const AttributeMap association = mapOf(node).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
        EXPECT_EQ("DRIVE-UID-4", association.find("ATTR_NAME_UNIQUE_ID")->second.text());

        // The wear gauge belongs directly after the status section, and all other sections keep
        // their order.
        Sections expected = DriveSections;
        if (c.wearGauge)
            expected.insert(expected.begin() + 1, data("WENDLE_WEAR_GAUGE"));
        EXPECT_EQ(expected, sectionsOf(node));
        // Both readings and the error log are decoded whole, at their sizes.
        const std::vector<CompositePtr> sections = children(node);
        // The gauge at index 1 moves what follows by one. With it the two readings are at 2 and 3
        // and the error log at 4; without it they are at 1, 2 and 3.
        const std::size_t mnp = c.wearGauge ? 2 : 1;
        EXPECT_EQ("512", text(sections[mnp], "ATTR_NAME_SIZE"));
        EXPECT_EQ("512", text(sections[mnp + 1], "ATTR_NAME_SIZE"));
        EXPECT_EQ("MNP-SERIAL-NUMBER-20", memberValue(sections[mnp], "bSerialNumber"));
        EXPECT_EQ("1536", text(sections[mnp + 2], "ATTR_NAME_SIZE"));
        EXPECT_EQ("0x0003", memberValue(sections[mnp + 2], "wEntryCount"));
    }
}

TEST_F(PhysicalDriveVisit, EveryControllerReadAddressesTheDriveByItsNumber)
{
    // One number fits a single byte, the other needs both: 300 is 0x012C, split into 0x2C and
    // 0x01.
    const struct {
        unsigned short number;
        uint8_t low, high;
    } cases[] = {{5, 0x05, 0x00}, {300, 0x2C, 0x01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The rig serves both drives, so the requests of the first must be dropped before those of
        // the second are compared.
        rig.bmic->clearRequests();
        visit(*rig.drive(c.number));
        EXPECT_EQ((std::vector<std::vector<uint8_t>>{{0, c.low, 0, 0, 0, c.high}}), addressing(Identify));
        // Two requests in this order: the reading since factory, then the one since reset, each
        // asking for 512 bytes.
        EXPECT_EQ((std::vector<std::vector<uint8_t>>{{0, c.low, 0, 2, 0, c.high}, {0, c.low, 1, 2, 0, c.high}}),
                  addressing(MnpStatistics));
        EXPECT_EQ((std::vector<std::vector<uint8_t>>{{0, c.low, 0, 0, 0, c.high}}), addressing(ErrorLog));
        for (const auto& request : rig.sent(MnpStatistics))
            EXPECT_EQ(512u, request.bufferSize);
        EXPECT_EQ(1536u, rig.sent(ErrorLog).at(0).bufferSize);
    }
}

TEST_F(PhysicalDriveVisit, OnlyMediumNotPresentAfterIllegalRequestKeepsTheControllersCachedStatistics)
{
    // Only sense key 5 with 0x3A and qualifier 0 marks the returned data as the controller's
    // cached copy. The error section then stays and a cached section follows it. Changing the
    // qualifier or the key alone leaves just the error, although the same data came back. The
    // reading since reset succeeds in every case.
    const struct {
        const char* name;
        uint8_t key, asc, ascq;
        Sections statistics;
    } cases[] = {
        {"cached", 5, 0x3A, 0x00,
         {error("SENSE_MNP_STATISTICS", SinceFactory),
          data("SENSE_MNP_STATISTICS", "ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED"),
          data("SENSE_MNP_STATISTICS", SinceReset)}},
        {"another qualifier", 5, 0x3A, 0x01,
         {error("SENSE_MNP_STATISTICS", SinceFactory), data("SENSE_MNP_STATISTICS", SinceReset)}},
        {"another sense key", 2, 0x3A, 0x00,
         {error("SENSE_MNP_STATISTICS", SinceFactory), data("SENSE_MNP_STATISTICS", SinceReset)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own rig with only the statistics block set. No identify or error-log
        // block is loaded, which is why the status and the error log are expected as errors below.
        BmicDiagnosticRig fresh;
        fresh.bmic->setBlock(MnpStatistics, Reply(512).text(0, "CACHED-SERIAL-NUMBER").bytes);
        Sim::BmicController::Fault fault = Sim::checkCondition(c.key, c.asc, c.ascq);
        // The data is delivered together with the CHECK CONDITION; without it there would be
        // nothing to decode as cached. The fault's last argument packs CDB bytes 2 to 5, so drive
        // 6, reading 0 and length 0x0200 give 0x06000200, and the reading since reset, with 1 in
        // byte 3, is not hit.
        fault.dataWithStatus = true;
        // The since-factory reading of drive 6 only.
        fresh.bmic->injectFaultFor(MnpStatistics, fault, Sim::BmicController::Forever, Sim::BmicController::Any,
                                   (6u << 24) | (0u << 16) | (2u << 8));
        const CompositePtr node = visit(*fresh.drive(6));
        Sections expected{error("PHYSICAL_DRIVE_STATUS")};
        expected.insert(expected.end(), c.statistics.begin(), c.statistics.end());
        expected.push_back(error("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"));
        Sections found = sectionsOf(node);
        // Cuts off the mode and VPD pages, which this test does not compare. Had too few sections
        // come back, resize would fill up with empty ones and the comparison would still fail.
        found.resize(expected.size());
        EXPECT_EQ(expected, found);
        if (std::get<1>(c.statistics[1]) == "ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED") {
            // Index 0 is the failed status and index 1 the failed reading, so the cached reading
            // is at 2.
            const CompositePtr cached = children(node)[2];
            EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_SIZE", "ATTR_NAME_VARIATION"}),
                      keys(cached));
            EXPECT_EQ("CACHED-SERIAL-NUMBER", memberValue(cached, "bSerialNumber"));
        }
    }
}

TEST_F(PhysicalDriveVisit, ACachedErrorLogIsDecodedWithoutAnErrorNode)
{
    // Unlike the statistics, a cached log takes the place of the error section instead of
    // following it, so the number of sections stays the same and the log remains at index 3. With
    // qualifier 1 the error is reported even though data came back.
    const struct {
        const char* name;
        uint8_t key, ascq;
        Section log;
    } cases[] = {
        {"cached", 5, 0x00, data("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG",
                                 "ATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED")},
        {"refused", 5, 0x01, error("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's rig, so the fault of the previous one has to be removed
        // first.
        rig.bmic->clearFaults();
        Sim::BmicController::Fault fault = Sim::checkCondition(c.key, 0x3A, c.ascq);
        fault.dataWithStatus = true;
        rig.bmic->injectFaultFor(ErrorLog, fault);
        // The qualifier also picks the drive number, 7 or 8, so each case visits a drive of its
        // own.
        const Sections sections = sectionsOf(visit(*rig.drive(c.ascq == 0 ? 7 : 8)));
        ASSERT_EQ(DriveSections.size(), sections.size());
        EXPECT_EQ(c.log, sections[3]);
    }
    // The decoded log keeps what the controller returned.
    rig.bmic->clearFaults();
    const CompositePtr node = visit(*rig.drive(9));
    EXPECT_EQ("0x0003", memberValue(children(node)[3], "wEntryCount"));
}

TEST_F(PhysicalDriveVisit, TheVornTalonixFamilyReadsNoPageFromTheDrive)
{
    rig.controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                            "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX"));
    const CompositePtr node = visit(*rig.drive(4));
    // The four sections read through the controller remain, and the mode page and both VPD pages
    // are left out.
    EXPECT_EQ(Sections(DriveSections.begin(), DriveSections.begin() + 4), sectionsOf(node));
    // Missing sections alone could also mean that reads were tried and dropped; this shows that no
    // command reached the drive's node.
    EXPECT_TRUE(rig.sg->sgHeaders().empty());
}

TEST_F(PhysicalDriveVisit, ADriveWithoutAStorageSystemReadsItsPagesAndReportsTheFailedReads)
{
    // Hung from the root: no controller carries its BMIC commands.
    const CompositePtr node = visit(*rig.drive(4, {}, rig.root));
    // Each of the four controller reads still leaves its error section, both statistics readings
    // included, and the pages from the drive's own node follow as usual.
    EXPECT_EQ((Sections{error("PHYSICAL_DRIVE_STATUS"), error("SENSE_MNP_STATISTICS", SinceFactory),
                        error("SENSE_MNP_STATISTICS", SinceReset), error("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"),
                        data("MODE_SENSE_10"), data("VPD_PAGE_80"), data("VPD_PAGE_83")}),
              sectionsOf(node));
    // The controller saw no command at all, while the drive's node was used for the pages.
    EXPECT_TRUE(rig.bmic->requests().empty());
    EXPECT_FALSE(rig.sg->sgHeaders().empty());
}

} // namespace
