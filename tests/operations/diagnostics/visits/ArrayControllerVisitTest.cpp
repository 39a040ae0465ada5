// The diagnostic data of a simulated array controller, performed as the
// framework performs it: the sections in their order with every gate
// (firmware family, both erase attributes, power modes, more than 128
// physical units), the local NVRAM by board and family, a failed identify
// read, and the expansion ability asked also without logical drives.
#include "core/devicemodel/DeviceOperation.h"
#include "operations/diagnostics/decoders/controller/LocalNvramDump.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

constexpr const char* Family = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";
constexpr const char* Vorn = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX";
constexpr const char* Dozner = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER";
constexpr const char* Other = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN";
constexpr const char* DriveErase = "ATTR_NAME_DRIVE_ERASE_SUPPORTED";
constexpr const char* LogicalErase = "ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED";
constexpr const char* PowerModes = "ATTR_NAME_POWER_MODE_SUPPORTED";

constexpr uint8_t Identify = 0x11;
constexpr uint8_t ExpansionAbility = 0x59;

// (section name, "data" or "error")
using Sections = std::vector<std::pair<std::string, std::string>>;

// Reduces the visit's tree to pairs of name and outcome in the order of the children, so one
// comparison checks presence, order and failure together. A section counts as failed only when its
// first child is the error attribute; a section without children counts as data.
Sections sectionsOf(const CompositePtr& node)
{
    Sections sections;
    for (const CompositePtr& child : children(node)) {
        const std::vector<CompositePtr> inside = children(child);
        const bool failed = !inside.empty() && inside[0]->first == "ATTR_NAME_ERROR";
        sections.emplace_back(text(child, "ATTR_NAME_NAME"), failed ? "error" : "data");
    }
    return sections;
}

CompositePtr visit(Schema::ArrayController& controller) { return performDiagnosticRead(controller); }

// Every read of the visit answered; the identify reply names `board`.
void answerEveryRead(BmicDiagnosticRig& rig, LocalNvram::BoardId board = {0, 0})
{
    // The board id is split into two 16-bit halves, low at offset 26 and high at 28. The default
    // {0, 0} names a board that gets no NVRAM section of its own.
    rig.bmic->setBlock(Identify, Reply(512).set(26, 2, board.low).set(28, 2, board.high).bytes);
    // With a reply for each of these opcodes, a section absent from a visit points to a gate and
    // not to a failed read. A test that wants another reply for one of them sets it after this
    // call.
    for (uint8_t opcode : {0xC1, 0x64, 0x17, 0x72, 0x66, 0x70, 0x59, 0xE5, 0x43, 0xEE})
        rig.bmic->setBlock(opcode, Reply(opcode == 0x70 || opcode == 0x43 ? 8192 : 2048).bytes);
    rig.bmic->serialNumber = "CTRL-SERIAL";
    // One SCSI designation descriptor: the fourth byte is the length, 0x08, and exactly eight
    // identifier bytes follow it, so the two must change together.
    rig.bmic->identificationDescriptors = {0x01, 0x03, 0x00, 0x08, 0x50, 0x01, 0x43, 0x80, 0x12, 0x34, 0x56, 0x78};
}

// Spells out the order the visit must keep. With all gates closed nine sections remain, and an
// open gate inserts its section at a fixed place: MNP_STATUS, for example, comes fifth, right
// after MAINTENANCE_OPERATION. A null `nvram` means no NVRAM section. Only the identify section
// can be expected to fail.
Sections expectedSections(bool mnp, bool erase, const char* nvram, bool power, const char* identify = "data")
{
    Sections sections{{"IDENTIFY_CONTROLLER", identify},
                      {"CACHE_CONFIG_STATUS", "data"},
                      {"CONTROLLER_PARAMETERS", "data"},
                      {"MAINTENANCE_OPERATION", "data"}};
    if (mnp)
        sections.emplace_back("MNP_STATUS", "data");
    sections.insert(sections.end(), {{"SUBSYSTEM_PARAMETERS", "data"},
                                     {"SURFACE_STATUS", "data"},
                                     {"SENSE_EXPANSION_ABILITY", "data"}});
    if (erase)
        sections.emplace_back("ERASE_STATE", "data");
    sections.insert(sections.end(), {{"VPD_PAGE_80", "data"}, {"VPD_PAGE_83", "data"}});
    if (nvram != nullptr)
        sections.emplace_back(nvram, "data");
    if (power)
        sections.emplace_back("GET_POWER_MODE", "data");
    return sections;
}

TEST(ArrayControllerVisit, TheSectionsFollowEveryGate)
{
    // Takes the last row of the board table itself, so the cases below hold for whatever boards
    // the table lists.
    const LocalNvram::BoardId listed = [] {
        std::size_t count = 0;
        return LocalNvram::dravikBoards(count)[count - 1];
    }();
    // The NVRAM rows fix a precedence: VORN TALONIX gets no NVRAM section even on a listed board;
    // otherwise a listed board gives DRAVIK_LOCAL_NVRAM even for DOZNER; only then does the DOZNER
    // family give its own. The erase state needs both erase attributes, and the power modes need
    // the value TRUE, not just the attribute's presence.
    const struct {
        const char* name;
        Attributes attributes;
        LocalNvram::BoardId board;
        // When the identify read fails, the board stays unknown although the prepared reply names
        // a listed one. The DRAVIK section then drops out, while DOZNER_LOCAL_NVRAM remains
        // because the family comes from an attribute. The sections after the failed one must still
        // be read.
        bool failedIdentify;
        Sections sections;
    } cases[] = {
        {"another family", {{Family, Other}}, {0, 0}, false, expectedSections(true, false, nullptr, false)},
        {"vorn talonix, listed board", {{Family, Vorn}}, listed, false, expectedSections(false, false, nullptr, false)},
        {"dozner", {{Family, Dozner}}, {0, 0}, false, expectedSections(true, false, "DOZNER_LOCAL_NVRAM", false)},
        {"listed board, no family", {}, listed, false, expectedSections(true, false, "DRAVIK_LOCAL_NVRAM", false)},
        {"listed board, dozner", {{Family, Dozner}}, listed, false,
         expectedSections(true, false, "DRAVIK_LOCAL_NVRAM", false)},
        {"drive erase only", {{Family, Other}, {DriveErase, "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE"}}, {0, 0}, false,
         expectedSections(true, false, nullptr, false)},
        {"logical erase only",
         {{Family, Other}, {LogicalErase, "ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_TRUE"}}, {0, 0}, false,
         expectedSections(true, false, nullptr, false)},
        {"both erase attributes",
         {{Family, Other},
          {DriveErase, "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE"},
          {LogicalErase, "ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_TRUE"}},
         {0, 0}, false, expectedSections(true, true, nullptr, false)},
        {"power modes", {{Family, Other}, {PowerModes, "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE"}}, {0, 0}, false,
         expectedSections(true, false, nullptr, true)},
        {"power modes false", {{Family, Other}, {PowerModes, "ATTR_VALUE_POWER_MODE_SUPPORTED_FALSE"}}, {0, 0}, false,
         expectedSections(true, false, nullptr, false)},
        {"failed identify, listed board", {}, listed, true, expectedSections(true, false, nullptr, false, "error")},
        {"failed identify, dozner", {{Family, Dozner}}, listed, true,
         expectedSections(true, false, "DOZNER_LOCAL_NVRAM", false, "error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmicDiagnosticRig rig;
        answerEveryRead(rig, c.board);
        rig.controller->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "CTRL-UID"));
        for (const auto& attribute : c.attributes)
            rig.controller->Receive(Core::Attribute(attribute.first, attribute.second));
        if (c.failedIdentify)
            rig.bmic->injectFaultFor(Identify, Sim::checkCondition(5, 0x20, 0));
        const CompositePtr node = visit(*rig.controller);
        EXPECT_EQ("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", text(node, "ATTR_NAME_TYPE"));
        EXPECT_EQ("CTRL-UID",
                  mapOf(node).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>().find("ATTR_NAME_UNIQUE_ID")
                      ->second.text());
        EXPECT_EQ(c.sections, sectionsOf(node));
    }
}

// More than 128 physical units add the extended maps and the encryption
// status to the identify section.
TEST(ArrayControllerVisit, TheIdentifySectionOfALargeController)
{
    // These are the two sides of the limit: at 128 the added members must still be absent, at 129
    // they must be there.
    for (const unsigned short units : {128, 129}) {
        SCOPED_TRACE(units);
        BmicDiagnosticRig rig(units);
        answerEveryRead(rig);
        // Replaces the identify reply set just above. The word at 162 is the offset of the
        // drive-present map within the reply; 300, 320 and 340 all lie inside its 512 bytes.
        rig.bmic->setBlock(Identify,
                           Reply(512).set(162, 2, 300).set(164, 2, 320).set(166, 2, 340).set(282, 1, 0x01).bytes);
        const CompositePtr identify = children(visit(*rig.controller)).at(0);
        // The reply sets no bit inside the maps, so their presence has to follow the unit count
        // and not their contents.
        EXPECT_EQ(units > 128, static_cast<bool>(childNamed(identify, "bExtendedDrivePresentMap")));
        EXPECT_EQ(units > 128, static_cast<bool>(childNamed(identify, "bExtendedNonDiskMap")));
        EXPECT_FALSE(childNamed(identify, "bExtendedZonedInDriveMap"));
        EXPECT_EQ(units > 128 ? 1u : 0u, children(childNamed(identify, "dwEncryptionStatus")).size());
    }
}

// An identify reply that states a longer length is read again at it; an
// extended map placed past the first 512 bytes is then read from it.
TEST(ArrayControllerVisit, AnIdentifyReplyGrownToItsStatedLengthCarriesItsMaps)
{
    BmicDiagnosticRig rig(129);
    answerEveryRead(rig);
    // The four bytes at 196 state the full length, 1200, and the word at 162 places the map at
    // 1100, beyond a first read of 512 bytes. Bit 0 of the map's byte 16 stands for 16 * 8 + 0 =
    // 128, the value checked below.
    rig.bmic->setBlock(Identify, Reply(1200).set(196, 4, 1200).set(162, 2, 1100).set(1100 + 16, 1, 0x01).bytes);
    const CompositePtr identify = children(visit(*rig.controller)).at(0);
    const CompositePtr present = childNamed(identify, "bExtendedDrivePresentMap");
    ASSERT_TRUE(present);
    ASSERT_EQ(1u, children(present).size());
    EXPECT_EQ("128", text(children(present)[0], "ATTR_NAME_VALUE"));
    // Request 0 is the first, shorter read; request 1 must ask for the stated 1200 bytes.
    EXPECT_EQ(1200u, rig.sent(Identify).at(1).bufferSize);
}

// The expansion ability is asked also of a controller without logical
// drives; its logical drives are those below it.
TEST(ArrayControllerVisit, TheExpansionAbilityIsAskedWithOrWithoutLogicalDrives)
{
    for (const bool drives : {false, true}) {
        SCOPED_TRACE(drives);
        BmicDiagnosticRig rig;
        answerEveryRead(rig);
        if (drives)
            rig.logicalDrives({0, 3});
        // Has to follow answerEveryRead, which sets a blank reply for this opcode too. All four
        // bytes are equal, so the value is the same in either byte order.
        rig.bmic->setBlock(ExpansionAbility, Reply(512).set(8, 4, 0x0F0F0F0F).bytes);
        const CompositePtr node = visit(*rig.controller);
        EXPECT_EQ(1u, rig.sent(ExpansionAbility).size());
        const CompositePtr expansion = childNamed(node, "SENSE_EXPANSION_ABILITY");
        ASSERT_TRUE(expansion);
        const CompositePtr status = childNamed(expansion, "pbTransformationCapabilityStatus");
        ASSERT_TRUE(status);
        // Logical drives 0 and 3 give one entry each, hence two; without drives the member itself
        // remains, with no entries.
        EXPECT_EQ(drives ? 2u : 0u, children(status).size());
    }
}

// After the controller's information read has published its family from
// its name, the visit of a VORN TALONIX controller has no monitoring status
// and no local NVRAM, another family's has both; either way the option-ROM
// password of the parameters shows only as its mask.
TEST(ArrayControllerVisit, AfterTheInformationReadTheFamilyChoosesTheSections)
{
    // No case sets the family by hand: `family` is the value the information read must publish,
    // and the sections expected in the other two fields follow from it.
    const struct {
        const char* name;
        const char* family;
        bool mnp;
        const char* nvram;
    } cases[] = {
        {"ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T1", Vorn, false, nullptr},
        {"ATTR_VALUE_CONTROLLER_NAME_DOZNER_D1", Dozner, true, "DOZNER_LOCAL_NVRAM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the tree that uses its kernel, so it is destroyed after it.
        Sim::Environment sim;
        InfoTest::ControllerTree tree(sim.kernel(), c.name);
        InfoTest::ControllerProfile profile;
        // Puts a readable password at offset 136 of the parameters reply; without text there the
        // mask check at the end would prove little.
        profile.replies[0x64] = Reply(512).text(136, "PASS");
        profile.replies[0x17] = Reply(512);
        profile.replies[0x43] = Reply(8192);
        profile.install(*tree.rig.controller);
        tree.rig.controller->serialNumber = "CTRL-SERIAL";
        tree.rig.controller->identificationDescriptors = {0x01, 0x03, 0x00, 0x04, 0x50, 0x01, 0x43, 0x80};
        // Has to run before the diagnostic visit, which chooses its sections by the family
        // published here. The assertion ends the test on failure, as the later checks would then
        // report only consequences.
        ASSERT_TRUE(tree.controller->perform(
            Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadArrayControllerInfo())));
        EXPECT_EQ(c.family, tree.controller->getValueFor(Family));
        startDecoding();

        const CompositePtr node = performDiagnosticRead(*tree.controller);
        EXPECT_EQ(expectedSections(c.mnp, false, c.nvram, false), sectionsOf(node));
        const CompositePtr password = childNamed(childNamed(node, "CONTROLLER_PARAMETERS"), "sORVIXPassword");
        ASSERT_TRUE(password);
        EXPECT_EQ(StructureProxy::SecretMask, text(password, "ATTR_NAME_VALUE"));
    }
}

} // namespace
