// A solid-state drive reached directly through its sg node: the extended
// drive read publishes its wear attributes, then the drive's diagnostic
// sections are read from it: its mode pages, its unit serial number and
// identification pages, and its wear gauge from what the read published.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/info/drives/ReadExtendedInfo.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;
using Bytes = std::vector<uint8_t>;

// Stores value in width bytes, most significant byte first, the byte order of SCSI fields. For
// example putBe(wear, 18, 2, 20000) puts 0x4E at 18 and 0x20 at 19. The buffer is never grown:
// at() throws when a field runs past its end.
void putBe(Bytes& bytes, std::size_t offset, std::size_t width, uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

TEST(DriveSectionsEndToEnd, ASolidStateDrivesPagesAndWearGauge)
{
    Sim::Environment sim;
    auto disk = std::make_shared<Sim::SimDisk>();
    // The length 0x0A counts the ten characters after the four-byte header, the two leading blanks
    // among them.
    disk->vpdPages[0x80] = {0x00, 0x80, 0x00, 0x0A, ' ', ' ', 'S', 'S', 'D', '0', '0', '0', '4', '2'};
    // The page length 0x0C covers one designator: four bytes of its own header, whose last byte
    // 0x08 is the identifier's length, and the eight identifier bytes.
    disk->vpdPages[0x83] = {0x00, 0x83, 0x00, 0x0C, 0x01, 0x03, 0x00, 0x08,
                            0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
    // An eight-byte MODE SENSE(10) header, then page 08h. The data length 0x000A leaves out its
    // own two bytes, so 12 bytes in all give 10. Bytes 6 and 7 are zero, so no block descriptor
    // stands between the header and the page.
    disk->modeData = {0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x02, 0x04, 0x00};
    // Log pages: the supported list (00h and 36h) and the wear page: 20000
    // hours, 97.50 per cent of the rated usage.
    disk->logPages[0x00] = {0x00, 0x00, 0x00, 0x02, 0x00, 0x36};
    // The filler is not zero, so a field decoded from a wrong offset shows up as 0xEE bytes
    // instead of passing for an empty one.
    Bytes wear(260, 0xEE);
    putBe(wear, 18, 2, 20000);
    putBe(wear, 26, 2, 9750);
    putBe(wear, 28, 2, 0);
    // The key is page 36h with 0x40 added: LOG SENSE carries the page control in the top two bits
    // of the page code byte, and 01b there asks for cumulative values.
    disk->logPages[0x76] = wear;
    sim->addNode("/dev/sg0", std::make_shared<Sim::SgDevice>(disk));
    const std::string handle =
        TransportTest::handleWith({{3, "/sys/class/scsi_generic/sg0"}, {4, "/dev/sg0"}, {22, "SCSI"}});
    Common::shared_ptr<Schema::NonBrisnelPhysicalDrive> drive(new Schema::NonBrisnelPhysicalDrive(handle, handle));
    drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"));
    drive->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    ASSERT_TRUE(drive->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadExtendedInfo())));

    // All four reads append to this one node, so the names checked below come in the order of the
    // calls.
    const CompositePtr node = structureNode("drive");
    ReadDeviceDiagnosticInfo::GetModeSense(*drive, node);
    ReadDeviceDiagnosticInfo::GetVPDPage80(*drive, node);
    ReadDeviceDiagnosticInfo::GetVPDPage83(*drive, node);
    ReadDeviceDiagnosticInfo::GetWendleWearGauge(*drive, node);
    EXPECT_EQ((std::vector<std::string>{"MODE_SENSE_10", "VPD_PAGE_80", "VPD_PAGE_83", "WENDLE_WEAR_GAUGE"}),
              childNames(node));
    const std::vector<CompositePtr> sections = children(node);

    // The value holds the page with its own two header bytes, but not the eight header bytes
    // before it.
    const CompositePtr modePage = children(children(children(sections[0])[1])[0])[1];
    EXPECT_EQ("0x08 0x02 0x04 0x00", text(modePage, "ATTR_NAME_VALUE"));
    EXPECT_EQ("  SSD00042", text(children(sections[1])[0], "ATTR_NAME_VALUE"));
    const CompositePtr identifier = children(children(children(sections[2])[0])[0])[4];
    EXPECT_EQ("0x50 0x00 0xC5 0x00 0x12 0x34 0x56 0x78", text(identifier, "ATTR_NAME_VALUE"));

    std::vector<std::pair<std::string, std::string>> gauge;
    for (const CompositePtr& member : children(sections[3]))
        gauge.emplace_back(text(member, "ATTR_NAME_NAME"), text(member, "ATTR_NAME_VALUE"));
    // 20000 hours are 833.3 days for 97.5 per cent of the rated usage, so the remaining 2.5 per
    // cent lasts 833.3 * 2.5 / 97.5 = 21.4 days, expected as 21. That is under 56 days, and 2.5
    // per cent left is under 5, so both warnings are expected.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"Status", "OK"},
                                                                 {"Supported", "TRUE"},
                                                                 {"LogFull", "FALSE"},
                                                                 {"Utilization", "97.500000"},
                                                                 {"PowerOnHours", "20000"},
                                                                 {"RemainingDaysUntilWearout", "21"},
                                                                 {"Has56DayWarning", "TRUE"},
                                                                 {"HasUtilizationWarning", "5PERCENT"}}),
              gauge);
}

} // namespace
