// The diagnostic data of expanders, enclosure processors and tape drives
// behind the simulated controller: the identify read by the device's
// index, the processor's information read again by name inside the
// diagnostic read and its ASIC revision, and the tape drive's special
// inquiry through the learned read size and its pages by firmware family.
#include "core/devicemodel/OperationRegistry.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "schema/enclosures/Expander.h"
#include "schema/enclosures/SEP.h"
#include "schema/drives/TapeDrive.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"
#include "tests/operations/diagnostics/DeviceVisitRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;

constexpr uint8_t Identify = 0x15;
constexpr uint8_t SpecialInquiry = 0x92;

// A handle on the rig's disk carrying the BMIC index `index`.
std::string indexedHandle(unsigned index)
{
    // Entry 19 carries the index as decimal text, and it is this entry that the test expects to
    // find again in the CDB.
    return TransportTest::handleWith(
        {{3, "/sys/class/scsi_generic/sg0"}, {4, "/dev/sg0"}, {19, std::to_string(index)}, {22, "SCSI"}});
}

// CDB bytes 1, 2 and 9 of the requests of `opcode`.
std::vector<std::vector<uint8_t>> addressing(const BmicDiagnosticRig& rig, uint8_t opcode)
{
    // Byte 2 holds the low byte of the device index and byte 9 the high byte. One element is kept
    // per request, so comparing the whole list also checks how many requests were sent.
    std::vector<std::vector<uint8_t>> found;
    for (const auto& request : rig.sent(opcode))
        found.push_back({request.cdb.at(1), request.cdb.at(2), request.cdb.at(9)});
    return found;
}

TEST(ExpanderVisit, TheIdentifyIsReadByTheExpandersIndex)
{
    BmicDiagnosticRig rig;
    rig.bmic->setBlock(Identify, Reply(2560).bytes);
    const auto expander =
        SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::make<Schema::Expander>(indexedHandle(300)));
    const CompositePtr node = performDiagnostics(*expander);
    EXPECT_EQ("ATTR_VALUE_TYPE_EXPANDER", text(node, "ATTR_NAME_TYPE"));
    EXPECT_EQ((Sections{dataSection("PHYSICAL_DRIVE_STATUS")}), sectionsOf(node));
    // An index above 255 is needed to see both halves: 300 is 0x012C, so byte 2 is 0x2C and byte 9
    // is 0x01. The single element also says that the identify was sent once.
    EXPECT_EQ((std::vector<std::vector<uint8_t>>{{0, 300 & 0xFF, 300 >> 8}}), addressing(rig, Identify));
}

// The revision sits in the last of the 24 bytes, and byte 12 holds a fixed 0x11. The cases below
// answer with revision 1 and expect it as "Rev B".
Bytes asicRevisionReply(uint8_t revision)
{
    Bytes reply(24, 0);
    reply[12] = 0x11;
    reply[23] = revision;
    return reply;
}

// An enclosure processor on a controller LUN, its information read enabled
// by name as the program enables it.
class SepVisit : public ::testing::Test {
protected:
    // The operation list is static, so it outlives the test. It is kept before the body registers
    // anything, and the destructor puts it back; otherwise the SEP read would stay registered for
    // tests that run later in the same process.
    SepVisit() : saved(DeviceOperationRegistry<Schema::SEP>::sm_operations)
    {
        Interface::DiagnosticMod::InitializeModule();
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_SEP", "OPERATION_READ_SEP_INFO");
        // These eight bytes must agree with the CISS entry of the handle made in sep(): 20 00 00
        // 40 00 00 00 00 is written there as 2000004000000000. With a different address the
        // processor's commands would not reach sepDisk.
        rig.controllerRig.model->attachLun(Sim::Address8{0x20, 0, 0, 0x40, 0, 0, 0, 0}, sepDisk);
        rig.bmic->setBlock(Identify, Reply(2560).bytes);
    }
    ~SepVisit() override { DeviceOperationRegistry<Schema::SEP>::sm_operations = saved; }

    Common::shared_ptr<Schema::SEP> sep(const char* product)
    {
        // The index 9 in entry 19 is what the identify must carry in its CDB.
        const auto device = SchemaTest::attach(
            rig.controller->getDevicePtr(),
            SchemaTest::make<Schema::SEP>(TransportTest::handleWith({{3, "/sys/c0"},
                                                                     {4, "/dev/cciss/c0d0"},
                                                                     {19, "9"},
                                                                     {20, "0"},
                                                                     {21, "CISS:2000004000000000"}})));
        // The product has to be in place before RefreshOperations, because the information read is
        // offered by product: the VX-UNKNOWN case expects it to be missing.
        device->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", product));
        device->RefreshOperations();
        return device;
    }

    const Core::OperationList saved;
    BmicDiagnosticRig rig;
    std::shared_ptr<Sim::SimDisk> sepDisk = std::make_shared<Sim::SimDisk>();
};

TEST_F(SepVisit, TheAsicRevisionFollowsAFreshInformationRead)
{
    // Product names are padded with blanks to 16 characters, the width of the product field in
    // SCSI inquiry data.
    const char* revisionProduct = "VX-EXP6         ";
    const char* nvramProduct = "VX-E2300        ";
    // A held revision is not enough by itself. When the information read fails or is not offered,
    // the old "Rev A" must not be reported. The nvramProduct cases show that a section is made
    // from the held attribute without a revision buffer, and that an empty text differs from none:
    // "" gives a section with an empty member, null gives no section.
    const struct {
        const char* name;
        const char* product;
        bool answers;             // the processor answers its revision buffer
        const char* before;       // the revision held before the read; null: none
        const char* revision;     // the HARDWARE_REVISIONS member; null: no section
    } cases[] = {
        {"revision read", revisionProduct, true, nullptr, "Rev B"},
        {"revision read again", revisionProduct, true, "Rev A", "Rev B"},
        {"the information read fails", revisionProduct, false, "Rev A", nullptr},
        {"an empty revision", nvramProduct, false, "", ""},
        {"no revision", nvramProduct, false, nullptr, nullptr},
        {"the read is not offered", "VX-UNKNOWN      ", true, "Rev A", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The disk is shared by all cases, so a buffer set by an earlier case would still answer
        // in one that expects the read to fail.
        sepDisk->readBuffers.clear();
        if (c.answers)
            sepDisk->readBuffers[0xD0] = asicRevisionReply(1);
        const auto device = sep(c.product);
        if (c.before)
            device->Receive(Core::Attribute("ATTR_NAME_ASIC_REVISION", c.before));
        // Forgets the requests sent so far, so that the identify counted below is the one of this
        // visit.
        rig.bmic->clearRequests();
        const CompositePtr node = performDiagnostics(*device);
        // The next case's processor takes this one's place.
        rig.controller->clear(device->getDevicePtr());
        EXPECT_EQ("ATTR_VALUE_TYPE_SEP", text(node, "ATTR_NAME_TYPE"));
        EXPECT_EQ((std::vector<std::vector<uint8_t>>{{0, 9, 0}}), addressing(rig, Identify));
        // A null revision means that the HARDWARE_REVISIONS section is left out altogether, so the
        // status section stands alone.
        if (!c.revision) {
            EXPECT_EQ((Sections{dataSection("PHYSICAL_DRIVE_STATUS")}), sectionsOf(node));
            continue;
        }
        // Has to stop the test on a mismatch, since the next step takes the second child.
        ASSERT_EQ((Sections{dataSection("PHYSICAL_DRIVE_STATUS"), dataSection("HARDWARE_REVISIONS")}),
                  sectionsOf(node));
        const CompositePtr section = children(node)[1];
        // The name is the section's only attribute; it carries no size and no variation.
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME"}), keys(section));
        EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"cASICRevision", c.revision}}),
                  textMembers(section));
    }
}

class TapeDriveVisit : public ::testing::Test {
protected:
    TapeDriveVisit()
    {
        rig.bmic->setBlock(Identify, Reply(2560).bytes);
        // The four-byte count at offset 0 is 3, which the decoding test expects back as
        // 0x00000003.
        rig.bmic->setBlock(SpecialInquiry, Reply(802).set(0, 4, 3).text(14, "TAPE").bytes);
        rig.disk->vpdPages[0x80] = {0x00, 0x80, 0x00, 0x04, 'T', 'P', 'E', '1'};
        rig.disk->vpdPages[0x83] = {0x00, 0x83, 0x00, 0x0C, 0x01, 0x03, 0x00, 0x08,
                                    0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
    }
    // Without a parent the tape hangs from the rig's controller; passing rig.root makes one that
    // has no controller above it. The handle is the same for every tape, so only the number tells
    // them apart in the BMIC requests.
    Common::shared_ptr<Schema::TapeDrive> tape(unsigned short number,
                                               SchemaTest::DevicePtr parent = SchemaTest::DevicePtr())
    {
        return SchemaTest::attach(parent ? parent : rig.controller->getDevicePtr(),
                                  SchemaTest::make<Schema::TapeDrive>(BmicDiagnosticRig::driveHandle(), number));
    }

    BmicDiagnosticRig rig;
};

const Sections AllTapeSections{dataSection("PHYSICAL_DRIVE_STATUS"), dataSection("PASS_THROUGH_SPECIAL_INQUIRY"),
                               dataSection("VPD_PAGE_80"), dataSection("VPD_PAGE_83")};

TEST_F(TapeDriveVisit, PagesAreReadOutsideTheVornTalonixFamily)
{
    // The order of the cases matters. They share one controller and a received family stays on it,
    // so the case without the attribute must run first.
    const struct {
        const char* family; // null: no family attribute
        Sections expected;
    } cases[] = {
        {nullptr, AllTapeSections},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER", AllTapeSections},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX",
         {dataSection("PHYSICAL_DRIVE_STATUS"), dataSection("PASS_THROUGH_SPECIAL_INQUIRY")}},
    };
    // Each case attaches a tape of its own number, so none meets a tape that the controller
    // already holds.
    unsigned short number = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family ? c.family : "no family");
        if (c.family)
            rig.controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family));
        // Drops the earlier cases' traffic, so that the check at the end of the loop sees this
        // visit's commands only.
        rig.disk->clearExchanges();
        const CompositePtr node = performDiagnostics(*tape(number++));
        EXPECT_EQ("ATTR_VALUE_TYPE_TAPE_DRIVE", text(node, "ATTR_NAME_TYPE"));
        EXPECT_EQ(c.expected, sectionsOf(node));
        // Four sections mean that both VPD pages are expected. The disk's own traffic must agree:
        // for the VORN TALONIX family no command at all may reach it, as the identify and the
        // special inquiry go through the controller.
        const bool pages = c.expected.size() == 4;
        EXPECT_EQ(pages, !rig.disk->exchanges().empty());
    }
}

TEST_F(TapeDriveVisit, TheSpecialInquiryIsAddressedByTheTapeNumberAndDecodedWhole)
{
    const CompositePtr node = performDiagnostics(*tape(300));
    ASSERT_EQ(AllTapeSections, sectionsOf(node));
    // The tape number 300 splits into 0x2C and 0x01, and both controller reads must carry it in
    // the same two CDB bytes.
    const std::vector<std::vector<uint8_t>> byIndex{{0, 300 & 0xFF, 300 >> 8}};
    EXPECT_EQ(byIndex, addressing(rig, Identify));
    EXPECT_EQ(byIndex, addressing(rig, SpecialInquiry));
    const CompositePtr inquiry = children(node)[1];
    EXPECT_EQ("802", text(inquiry, "ATTR_NAME_SIZE"));
    // The inquiry section has no variation attribute; "<absent>" is the text given for a missing
    // one.
    EXPECT_EQ("<absent>", text(inquiry, "ATTR_NAME_VARIATION"));
    ASSERT_TRUE(childNamed(inquiry, "dwNumberInquiryCommands"));
    EXPECT_EQ("0x00000003", text(childNamed(inquiry, "dwNumberInquiryCommands"), "ATTR_NAME_VALUE"));
    ASSERT_EQ(1u, rig.sent(SpecialInquiry).size());
    EXPECT_EQ(802u, rig.sent(SpecialInquiry)[0].length);
}

TEST_F(TapeDriveVisit, ALargerLearnedSizeGrowsTheRead)
{
    unsigned short number = 1;
    // The read asks for the larger of 802 and the learned size: 600 and 802 both give 802, and
    // 1000 gives 1000. The size reported in the section stays 802 in all three cases, whatever was
    // asked for.
    for (unsigned learned : {600u, 802u, 1000u}) {
        SCOPED_TRACE(learned);
        rig.bmic->clearRequests();
        // Must come before the visit, which takes the length of its request from this cached size.
        rig.controller->WriteSizeToCacheFor(SpecialInquiry, learned);
        const CompositePtr node = performDiagnostics(*tape(number++));
        ASSERT_EQ(AllTapeSections, sectionsOf(node));
        EXPECT_EQ("802", text(children(node)[1], "ATTR_NAME_SIZE"));
        ASSERT_EQ(1u, rig.sent(SpecialInquiry).size());
        EXPECT_EQ(learned > 802 ? learned : 802u, rig.sent(SpecialInquiry)[0].length);
    }
}

TEST_F(TapeDriveVisit, AFailedInquiryLeavesItsErrorNodeAndThePagesFollow)
{
    // Sense key 5 with code 0x24 is an illegal request with an invalid field in the CDB. The
    // failure belongs to its own section only: the identify before it and the pages after it still
    // give data.
    rig.bmic->injectFaultFor(SpecialInquiry, Sim::checkCondition(5, 0x24, 0));
    EXPECT_EQ((Sections{dataSection("PHYSICAL_DRIVE_STATUS"), errorSection("PASS_THROUGH_SPECIAL_INQUIRY"),
                        dataSection("VPD_PAGE_80"), dataSection("VPD_PAGE_83")}),
              sectionsOf(performDiagnostics(*tape(1))));
}

// A tape drive with no controller above it cannot reach one: its BMIC
// reads fail, and with no firmware family to read its pages are read.
TEST_F(TapeDriveVisit, WithoutAControllerAboveThePagesAreStillRead)
{
    // Attached to the root, the tape has no controller that could carry its BMIC reads.
    const CompositePtr node = performDiagnostics(*tape(1, rig.root));
    EXPECT_EQ((Sections{errorSection("PHYSICAL_DRIVE_STATUS"), errorSection("PASS_THROUGH_SPECIAL_INQUIRY"),
                        dataSection("VPD_PAGE_80"), dataSection("VPD_PAGE_83")}),
              sectionsOf(node));
    // The two error sections come from commands that were never sent, not from ones the controller
    // refused.
    EXPECT_TRUE(rig.bmic->requests().empty());
}

} // namespace
