#include "operations/info/drives/Sanitize.h"
#include "tests/operations/info/drives/DriveRig.h"
#include "transport/commands/ATACommand.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

using namespace InfoTest;

namespace {

constexpr const char* Skorrel = "ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED";
constexpr const char* Family = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";

std::vector<uint8_t> identifyWith(uint8_t support, uint16_t overwrite = 0, uint16_t blockErase = 0,
                                  uint16_t crypto = 0)
{
    Block block(2560);
    block.set(1866, 1, support).set(1940, 2, overwrite).set(1942, 2, blockErase).set(1944, 2, crypto);
    return block.bytes;
}

// A 60-byte capability page, big-endian times.
std::vector<uint8_t> capabilityPage(uint8_t methods, uint8_t length = 0x38)
{
    std::vector<uint8_t> page(60, 0);
    page[3] = length;
    page[28] = 0x01;
    page[29] = 0x2C; // overwrite 300
    page[31] = 90;   // block erase 90
    page[33] = 7;    // crypto scramble 7
    page[42] = methods;
    page[48] = 0x01;
    return page;
}

struct Outputs {
    std::string status, eraseStatus, pattern;
    unsigned short progress = 0;
};

Outputs readStatus(Sanitize& sanitize)
{
    Outputs out;
    sanitize.ReadEraseStatus(out.status, out.eraseStatus, out.pattern, out.progress);
    return out;
}

class SanitizePaths : public ::testing::Test {
protected:
    void TearDown() override { Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport = true; }
};

} // namespace

TEST_F(SanitizePaths, PathChoiceByControllerSupportMaskFamilyAndInterface)
{
    struct Case {
        const char* name;
        bool skorrel;
        bool mask;
        const char* family;
        const char* interface;
        bool controllerSide, direct, identifySent, driveAsked;
    };
    const Case cases[] = {
        {"controller side, any family", true, true, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER",
         "ATTR_VALUE_INTERFACE_SATA", true, false, true, false},
        {"direct SATA", false, true, Stellix, "ATTR_VALUE_INTERFACE_SATA", false, true, false, true},
        {"direct SAS on the second family", false, true, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL",
         "ATTR_VALUE_INTERFACE_SAS_SSD", false, true, false, true},
        {"mask off", false, false, Stellix, "ATTR_VALUE_INTERFACE_SATA", false, false, false, false},
        {"other family", false, true, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER", "ATTR_VALUE_INTERFACE_SAS",
         false, false, false, false},
        {"other interface", false, true, Stellix, "ATTR_VALUE_INTERFACE_PARALLEL", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport = c.mask;
        DriveRig rig;
        rig.controllerSays(Skorrel, c.skorrel ? "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE"
                                              : "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_FALSE");
        rig.controllerSays(Family, c.family);
        rig.interface(c.interface);
        rig.identify(identifyWith(0x07));
        rig.tree.rig.controller->clearRequests();
        Sanitize sanitize(*rig.drive);
        EXPECT_EQ(c.controllerSide, sanitize.m_bControllerSupported);
        EXPECT_EQ(c.direct, sanitize.m_bDirectAccess);
        EXPECT_EQ(c.identifySent, !rig.tree.rig.controller->requests().empty());
        EXPECT_EQ(c.driveAsked, !rig.driveCommands().empty());
        EXPECT_EQ(c.controllerSide, sanitize.m_bSanitizeEraseSupported);
        EXPECT_EQ(5u, sanitize.m_wDriveNumber);

        // A start that cannot go anywhere says so.
        if (!c.controllerSide && !c.driveAsked) {
            Core::OperationReturn result;
            sanitize.DoSanitizeErase(result, 0x80);
            EXPECT_EQ("ATTR_VALUE_STATUS_NOT_SUPPORTED", result.getValueFor("ATTR_NAME_STATUS"));
            EXPECT_TRUE(rig.driveCommands().empty());
        }
    }
}

TEST_F(SanitizePaths, ControllerSideFactsFromIdentify)
{
    struct Case {
        uint8_t support;
        uint16_t overwrite, blockErase, crypto;
        bool supported, crypt, block, over, unrestricted, whitelisted;
        unsigned short time;
    };
    const Case cases[] = {
        {0x85, 0, 0, 0, false, true, false, true, false, false, 0},
        {0x07, 0, 120, 33, true, true, true, true, false, false, 120},
        {0x31, 50, 120, 0, true, false, false, true, true, true, 50},
        {0x00, 0, 0, 0, false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.support));
        DriveRig rig;
        rig.controllerSays(Skorrel, "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE");
        rig.identify(identifyWith(c.support, c.overwrite, c.blockErase, c.crypto));
        Sanitize sanitize(*rig.drive);
        EXPECT_EQ(c.supported, sanitize.m_bSanitizeEraseSupported);
        EXPECT_EQ(c.crypt, sanitize.m_bCryptoScrambleSupported);
        EXPECT_EQ(c.block, sanitize.m_bBlockEraseSupported);
        EXPECT_EQ(c.over, sanitize.m_bOverwriteSupported);
        EXPECT_EQ(c.unrestricted, sanitize.m_bUnrestrictedSupported);
        EXPECT_EQ(c.whitelisted, sanitize.m_bWhitelistedDrive);
        EXPECT_EQ(c.time, sanitize.m_wSanitizeEstimatedTime);
        EXPECT_EQ(c.crypto, sanitize.m_wCryptoScrambleEstimatedTime);
    }
    // A failed identify leaves every flag false.
    DriveRig rig;
    rig.controllerSays(Skorrel, "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE");
    rig.identify(identifyWith(0x07));
    rig.tree.rig.controller->injectFaultFor(0x15, Sim::checkCondition(5, 0x24, 0));
    Sanitize sanitize(*rig.drive);
    EXPECT_FALSE(sanitize.m_bSanitizeEraseSupported || sanitize.m_bOverwriteSupported);
}

TEST_F(SanitizePaths, DirectSataSupportFromTheCapabilityLogOrIdentify)
{
    DriveRig rig;
    rig.controllerSays(Family, Stellix);
    rig.interface("ATTR_VALUE_INTERFACE_SATA_SSD");
    std::vector<uint8_t> directory(512, 0);
    directory[2 * 0xD0] = 1;
    rig.disk->ataLogs[{0x00, 0}] = directory;
    rig.disk->ataLogs[{0xD0, 0}] = capabilityPage(0x0C);
    {
        Sanitize sanitize(*rig.drive);
        EXPECT_TRUE(sanitize.m_bSanitizeEraseSupported);
        EXPECT_TRUE(sanitize.m_bBlockEraseSupported);
        EXPECT_TRUE(sanitize.m_bCryptoScrambleSupported);
        EXPECT_FALSE(sanitize.m_bOverwriteSupported); // never for a solid-state drive
        EXPECT_TRUE(sanitize.m_bUnrestrictedSupported);
        EXPECT_EQ(90, sanitize.m_wSanitizeEstimatedTime);
        EXPECT_EQ(7, sanitize.m_wCryptoScrambleEstimatedTime);
        EXPECT_TRUE(sanitize.DriveIsInWhitelist("anything"));
    }
    // A rotating drive whose page names block erase only: no method, yet
    // the drive describes itself.
    rig.interface("ATTR_VALUE_INTERFACE_SATA");
    rig.disk->ataLogs[{0xD0, 0}] = capabilityPage(0x04);
    {
        Sanitize sanitize(*rig.drive);
        EXPECT_FALSE(sanitize.m_bSanitizeEraseSupported);
        EXPECT_TRUE(sanitize.DriveIsInWhitelist("anything"));
    }
    // A page of another length: IDENTIFY word 59, no times.
    rig.disk->ataLogs[{0xD0, 0}] = capabilityPage(0x0E, 0x30);
    rig.disk->ataIdentify.assign(512, 0);
    rig.disk->ataIdentify[119] = 0x60; // overwrite and crypto scramble
    {
        Sanitize sanitize(*rig.drive);
        EXPECT_TRUE(sanitize.m_bSanitizeEraseSupported);
        EXPECT_TRUE(sanitize.m_bOverwriteSupported);
        EXPECT_TRUE(sanitize.m_bCryptoScrambleSupported);
        EXPECT_FALSE(sanitize.m_bBlockEraseSupported);
        EXPECT_TRUE(sanitize.m_bUnrestrictedSupported);
        EXPECT_EQ(0, sanitize.m_wSanitizeEstimatedTime);
        EXPECT_FALSE(sanitize.m_bWhitelistedDrive);
    }
}

TEST_F(SanitizePaths, DirectSasSupportFromThePageListOrOperationCodes)
{
    DriveRig rig;
    rig.controllerSays(Family, Stellix);
    rig.interface("ATTR_VALUE_INTERFACE_SAS");
    std::vector<uint8_t> list(4 + 92, 0x80);
    list[3] = 92;
    list[4 + 91] = 0xD0; // the 92nd entry
    rig.disk->vpdPages[0x00] = list;
    rig.disk->vpdPages[0xD0] = capabilityPage(0x0A);
    {
        Sanitize sanitize(*rig.drive);
        EXPECT_TRUE(sanitize.m_bOverwriteSupported);
        EXPECT_TRUE(sanitize.m_bCryptoScrambleSupported);
        EXPECT_EQ(300, sanitize.m_wSanitizeEstimatedTime);
    }
    // Listed only as the 93rd entry: no page, the operation codes decide.
    list.push_back(0x80);
    list[3] = 93;
    list[4 + 91] = 0x80;
    list[4 + 92] = 0xD0;
    rig.disk->vpdPages[0x00] = list;
    std::vector<uint8_t> supported(512, 0);
    supported[1] = 0x03;
    supported[5] = 0x20;
    rig.disk->supportedOpcodes = supported;
    rig.disk->clearExchanges();
    Sanitize sanitize(*rig.drive);
    EXPECT_TRUE(sanitize.m_bSanitizeEraseSupported);
    EXPECT_TRUE(sanitize.m_bCryptoScrambleSupported && sanitize.m_bBlockEraseSupported &&
                sanitize.m_bOverwriteSupported);
    EXPECT_TRUE(sanitize.m_bUnrestrictedSupported);
    EXPECT_FALSE(sanitize.m_bWhitelistedDrive);
    std::vector<uint8_t> actions;
    for (const auto& exchange : rig.driveCommands()) {
        if (exchange.cdb[0] == 0xA3) {
            EXPECT_EQ(0x48, exchange.cdb[3]);
            EXPECT_EQ(0x02, exchange.cdb[2]);
            actions.push_back(exchange.cdb[5]);
        }
    }
    EXPECT_EQ((std::vector<uint8_t>{3, 2, 1}), actions);
}

TEST(SanitizeModels, VendorWordIsDroppedAndPaddedModelsDoNotMatch)
{
    DriveRig rig;
    Sanitize sanitize(*rig.drive);
    EXPECT_TRUE(sanitize.DriveIsInWhitelist("Zorvik  VD0480MSATA        "));
    EXPECT_TRUE(sanitize.DriveIsInWhitelist("VD0480MSATA"));
    EXPECT_FALSE(sanitize.DriveIsInWhitelist("OTHER   VD0480MSATA        "));
    EXPECT_FALSE(sanitize.DriveIsInWhitelist("Zorvik  VD0480MSATB"));
    EXPECT_FALSE(sanitize.DriveIsInWhitelist(""));
}

TEST(SanitizeStatus, PercentOfProgressIndication)
{
    const std::pair<unsigned, unsigned short> cases[] = {{0, 0}, {327, 0}, {328, 1}, {32768, 50}, {65535, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Sanitize::percentOf(c.first)) << c.first;
}

TEST(SanitizeStatus, ControllerSideWordsReadInsideTheAnswer)
{
    struct Case {
        uint16_t word;
        const char* status;
        const char* eraseStatus;
        const char* pattern;
        unsigned short progress;
    };
    const Case cases[] = {
        {0x3292, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
         "ATTR_VALUE_ERASE_PATTERN_OVERWRITE", 50},
        {0x00E1, "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE",
         "ATTR_VALUE_ERASE_PATTERN_2", 0},
        {0x0003, "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_ERASE_STATUS_COMPLETED", "", 0},
        {0x0A20, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING", "", 10},
        {0x00C2, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
         "ATTR_VALUE_ERASE_PATTERN_UNMAP", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        DriveRig rig;
        rig.controllerSays(Skorrel, "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE");
        rig.tree.rig.controller->setBlock(0xE5, rig.eraseState(c.word));
        Sanitize sanitize(*rig.drive);
        const Outputs out = readStatus(sanitize);
        EXPECT_EQ(c.status, out.status);
        EXPECT_EQ(c.eraseStatus, out.eraseStatus);
        EXPECT_EQ(c.pattern, out.pattern);
        EXPECT_EQ(c.progress, out.progress);
    }
    // A failed sense, a small controller and an array cut short write
    // nothing at all.
    {
        DriveRig rig;
        rig.controllerSays(Skorrel, "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE");
        rig.tree.rig.controller->injectFaultFor(0xE5, Sim::checkCondition(5, 0x24, 0));
        Sanitize sanitize(*rig.drive);
        EXPECT_EQ("", readStatus(sanitize).status);
    }
    {
        DriveRig rig(128);
        rig.controllerSays(Skorrel, "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE");
        rig.tree.rig.controller->setBlock(0xE5, Block(512).set(0, 4, 0).bytes);
        Sanitize sanitize(*rig.drive);
        EXPECT_EQ("", readStatus(sanitize).status);
    }
    {
        DriveRig rig;
        rig.controllerSays(Skorrel, "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE");
        std::vector<uint8_t> state = rig.eraseState(0x0022);
        state[0] = 0x10; // the array would run past the answer
        state[1] = 0x02;
        rig.tree.rig.controller->setBlock(0xE5, state);
        Sanitize sanitize(*rig.drive);
        EXPECT_EQ("", readStatus(sanitize).status);
    }
}

TEST(SanitizeStatus, DirectSataReadings)
{
    struct Case {
        const char* name;
        Sim::ScsiAnswer answer;
        const char* status;
        const char* eraseStatus;
        const char* pattern;
        unsigned short progress;
        bool clearSent;
    };
    // Registers in result order: error, count 15:8, 7:0, LBA 31:24, 7:0,
    // 39:32, 15:8, 47:40, 23:16, device, status.
    auto registers = [](uint8_t error, uint16_t count, uint16_t lba) {
        return Sim::ataStatusReturn({error, uint8_t(count >> 8), uint8_t(count), 0, uint8_t(lba), 0,
                                     uint8_t(lba >> 8), 0, 0, 0, uint8_t(error ? 0x51 : 0x50)});
    };
    auto fixed = [](uint8_t upper, uint16_t lba) {
        Sim::ScsiAnswer answer;
        answer.status = 2;
        answer.sense.assign(18, 0);
        answer.sense[0] = 0x70;
        answer.sense[4] = 0x50;
        answer.sense[7] = 10;
        // The command-specific bytes: the flags, then LBA 7:0, 15:8, 23:16.
        answer.sense[8] = upper;
        answer.sense[9] = uint8_t(lba);
        answer.sense[10] = uint8_t(lba >> 8);
        return answer;
    };
    const Case cases[] = {
        {"aborted, failure to clear", registers(0x04, 0, 0x03), "ATTR_VALUE_STATUS_ERASE_FAILED",
         "ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED", "", 0, true},
        {"aborted otherwise", registers(0x04, 0, 0x02), "ATTR_VALUE_STATUS_ERASE_FAILED",
         "ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED", "", 0, false},
        {"completed", registers(0, 0x8000, 0), "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_ERASE_STATUS_COMPLETED", "", 0,
         false},
        {"no state", registers(0, 0x0000, 0), "", "ATTR_VALUE_ERASE_STATUS_UNKNOWN", "", 0, false},
        {"running", registers(0, 0x4000, 32768), "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
         "ATTR_VALUE_ERASE_STATUS_ERASING", "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN", 50, false},
        {"fixed format running", fixed(0x40, 328), "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
         "ATTR_VALUE_ERASE_STATUS_ERASING", "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN", 1, false},
        {"fixed format 0xFFFF", fixed(0x40, 0xFFFF), "", "", "", 0, false},
        {"fixed format count upper clear", fixed(0x00, 100), "", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig;
        rig.controllerSays(Family, Stellix);
        rig.interface("ATTR_VALUE_INTERFACE_SATA");
        Sanitize sanitize(*rig.drive);
        rig.disk->clearExchanges();
        rig.disk->pending.push_back(c.answer);
        if (c.clearSent)
            rig.disk->pending.push_back(registers(0x04, 0, 0));
        const Outputs out = readStatus(sanitize);
        EXPECT_EQ(c.status, out.status);
        EXPECT_EQ(c.eraseStatus, out.eraseStatus);
        EXPECT_EQ(c.pattern, out.pattern);
        EXPECT_EQ(c.progress, out.progress);
        const auto sent = rig.driveCommands();
        ASSERT_EQ(c.clearSent ? 2u : 1u, sent.size());
        EXPECT_EQ(0xB4, sent[0].cdb[14]);
        if (c.clearSent) {
            EXPECT_EQ(0x01, sent[1].cdb[6]);
        } // count: clear sanitize operation failed
    }
}

TEST(SanitizeStatus, DirectSasReadings)
{
    auto sense = [](uint8_t key, uint8_t asc, uint8_t ascq, uint16_t progress) {
        std::vector<uint8_t> bytes(32, 0);
        bytes[0] = 0x70;
        bytes[2] = key;
        bytes[12] = asc;
        bytes[13] = ascq;
        bytes[16] = uint8_t(progress >> 8);
        bytes[17] = uint8_t(progress);
        return bytes;
    };
    {
        DriveRig rig;
        rig.controllerSays(Family, Stellix);
        rig.interface("ATTR_VALUE_INTERFACE_SAS");
        rig.disk->requestSense = sense(2, 0x04, 0x1B, 32768);
        Sanitize sanitize(*rig.drive);
        const Outputs out = readStatus(sanitize);
        EXPECT_EQ("ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", out.status);
        EXPECT_EQ("ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN", out.pattern);
        EXPECT_EQ(50, out.progress);
    }
    for (bool restricted : {false, true}) {
        DriveRig rig;
        rig.controllerSays(Family, Stellix);
        rig.interface("ATTR_VALUE_INTERFACE_SAS");
        rig.disk->requestSense = sense(3, 0x31, 0x03, 0);
        Sanitize sanitize(*rig.drive);
        rig.disk->clearExchanges();
        if (restricted) {
            Sim::ScsiAnswer refused;
            refused.status = 2;
            refused.sense = sense(5, 0x24, 0, 0);
            rig.disk->pending.push_back(Sim::ScsiAnswer());
            rig.disk->pending.back().dataIn = sense(3, 0x31, 0x03, 0);
            rig.disk->pending.push_back(refused);
        }
        const Outputs out = readStatus(sanitize);
        EXPECT_EQ("ATTR_VALUE_STATUS_ERASE_FAILED", out.status);
        EXPECT_EQ(restricted ? "ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED"
                             : "ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED",
                  out.eraseStatus);
        const auto sent = rig.driveCommands();
        ASSERT_EQ(2u, sent.size());
        EXPECT_EQ((std::vector<uint8_t>{0x48, 0x9F, 0, 0, 0, 0, 0, 0, 0, 0}), sent[1].cdb);
    }
    {
        DriveRig rig;
        rig.controllerSays(Family, Stellix);
        rig.interface("ATTR_VALUE_INTERFACE_SAS");
        rig.disk->requestSense = sense(6, 0x29, 0, 0);
        Sanitize sanitize(*rig.drive);
        const Outputs out = readStatus(sanitize);
        EXPECT_EQ("", out.status);
        EXPECT_EQ("", out.eraseStatus);
    }
}

// A drive that sends less sense than was asked for: only what arrived is
// read, whatever else the buffer holds.
TEST(SanitizeStatus, DirectSasSenseReadsOnlyTheBytesThatArrived)
{
    std::vector<uint8_t> inProgress(32, 0);
    inProgress[0] = 0x70;
    inProgress[2] = 2;
    inProgress[7] = 10;
    inProgress[12] = 0x04;
    inProgress[13] = 0x1B;
    inProgress[16] = 0x80; // 50 %
    struct Case {
        const char* name;
        uint32_t delivered;
        Outputs expected;
    } const cases[] = {
        {"the whole sense", 18,
         {"ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
          "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN", 50}},
        {"cut before the progress", 14,
         {"ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
          "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN", 7}},
        {"cut before the qualifier", 13, {"", "", "", 7}},
        {"cut before the key", 2, {"", "", "", 7}},
        {"nothing", 0, {"", "", "", 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig;
        rig.controllerSays(Family, Stellix);
        rig.interface("ATTR_VALUE_INTERFACE_SAS");
        Sanitize sanitize(*rig.drive);
        Sim::ScsiAnswer shortAnswer;
        shortAnswer.dataIn = inProgress;
        shortAnswer.residualOverride = static_cast<int>(32 - c.delivered);
        rig.disk->pending.push_back(shortAnswer);
        Outputs out;
        out.progress = 7;
        sanitize.ReadEraseStatus(out.status, out.eraseStatus, out.pattern, out.progress);
        EXPECT_EQ(c.expected.status, out.status);
        EXPECT_EQ(c.expected.eraseStatus, out.eraseStatus);
        EXPECT_EQ(c.expected.pattern, out.pattern);
        EXPECT_EQ(c.expected.progress, out.progress);
    }
}

TEST(SanitizeStart, ControllerSideRequestCarriesOnlyTheDrivesWordAndReadsBack)
{
    DriveRig rig;
    rig.controllerSays(Skorrel, "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE");
    std::vector<uint8_t> state = rig.eraseState(0);
    for (std::size_t i = 512; i < state.size(); i += 2)
        state[i] = 0x03; // other drives report a completed erase
    state[20] = 0x5A;    // header bytes go back as read
    auto& controller = *rig.tree.rig.controller;
    controller.setBlock(0xE5, state);
    Sanitize sanitize(*rig.drive);
    Core::OperationReturn result;
    sanitize.DoSanitizeErase(result, 0x00A9);
    EXPECT_TRUE(result);
    std::vector<uint8_t> sent;
    for (const auto& request : controller.requests())
        if (request.opcode == 0xE4)
            sent = request.dataOut;
    ASSERT_EQ(state.size(), sent.size());
    std::vector<uint8_t> expected = state;
    std::fill(expected.begin() + 512, expected.end(), 0);
    expected[512 + 10] = 0xA9;
    EXPECT_EQ(expected, sent);

    // The controller now reports the drive queued.
    std::vector<uint8_t> after = sent;
    after[512 + 10] = 0xA9;
    controller.setBlock(0xE5, after);
    const Outputs out = readStatus(sanitize);
    EXPECT_EQ("ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", out.status);
    EXPECT_EQ("ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", out.pattern);

    // A sense that fails, or a controller without a word, sends no request.
    controller.clearRequests();
    controller.injectFaultFor(0xE5, Sim::checkCondition(5, 0x24, 0), 1);
    Core::OperationReturn failed;
    sanitize.DoSanitizeErase(failed, 0x0081);
    EXPECT_FALSE(failed);
    DriveRig small(128);
    small.controllerSays(Skorrel, "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE");
    small.tree.rig.controller->setBlock(0xE5, Block(512).bytes);
    Sanitize smallSanitize(*small.drive);
    Core::OperationReturn none;
    smallSanitize.DoSanitizeErase(none, 0x0081);
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_SUPPORTED", none.getValueFor("ATTR_NAME_STATUS"));
    for (const auto& request : controller.requests())
        EXPECT_NE(0xE4, request.opcode);
    for (const auto& request : small.tree.rig.controller->requests())
        EXPECT_NE(0xE4, request.opcode);
}

TEST(SanitizeStart, DirectSasServiceActionsAndParameterList)
{
    struct Case {
        unsigned short code;
        uint8_t cdb1;
        std::vector<uint8_t> data;
    };
    const std::vector<uint8_t> overwriteList = {0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
    const Case cases[] = {
        {0x20, 0x81, overwriteList}, // not a sanitize pattern: restricted overwrite
        {0xA8, 0xA2, {}},            // unrestricted block erase
        {0x80, 0x83, {}},            // restricted cryptographic scramble
        {0xB0, 0xA1, overwriteList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        DriveRig rig;
        rig.controllerSays(Family, Stellix);
        rig.interface("ATTR_VALUE_INTERFACE_SAS");
        Sanitize sanitize(*rig.drive);
        rig.disk->clearExchanges();
        Core::OperationReturn result("ATTR_VALUE_STATUS_FAILURE");
        sanitize.DoSanitizeErase(result, c.code);
        EXPECT_TRUE(result);
        const auto sent = rig.driveCommands();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(0x48, sent[0].cdb[0]);
        EXPECT_EQ(c.cdb1, sent[0].cdb[1]);
        EXPECT_EQ(c.data.size(), size_t(sent[0].cdb[7] << 8 | sent[0].cdb[8]));
        EXPECT_EQ(c.data, sent[0].dataOut);
    }
}

TEST(SanitizeStart, DirectSataWithoutTheSendOperationIsNotSupported)
{
    DriveRig rig;
    rig.controllerSays(Family, Stellix);
    rig.interface("ATTR_VALUE_INTERFACE_SATA");
    Sanitize sanitize(*rig.drive);
    rig.disk->clearExchanges();
    Core::OperationReturn result;
    sanitize.DoSanitizeErase(result, 0xA8);
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_SUPPORTED", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(rig.driveCommands().empty());
}

namespace {

// Stands in for the drive's ATA pass-through operation: keeps the
// registers of each record it is handed.
class RecordingSendAta : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
public:
    RecordingSendAta() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::PhysicalDrive&) override
    {
        ATACommand* command = getArgAnyValue("ATTR_NAME_ATA_COMMAND").get<ATACommand*>();
        if (command == nullptr)
            return Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_MISSING");
        const auto& registers = command->Request().registers;
        sent.push_back(std::vector<uint8_t>(registers, registers + sizeof registers));
        return Core::OperationReturn();
    }
    std::string nameImpl() const override { return "OPERATION_SEND_ATA_COMMAND"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    std::vector<std::vector<uint8_t>> sent;
};

Common::shared_ptr<RecordingSendAta> recordingSendAta(Schema::PhysicalDrive& drive)
{
    static Common::shared_ptr<RecordingSendAta> recorder;
    if (!recorder) {
        recorder = Common::shared_ptr<RecordingSendAta>(new RecordingSendAta());
        static_cast<DeviceOperationRegistry<Schema::PhysicalDrive>&>(drive).RegisterOperation(
            Common::shared_ptr<Core::DeviceOperation>(recorder));
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_SEND_ATA_COMMAND");
    }
    drive.RefreshOperations();
    recorder->sent.clear();
    return recorder;
}

} // namespace

TEST(SanitizeStart, DirectSataRecordsGoThroughTheSendOperation)
{
    struct Case {
        unsigned short code;
        uint16_t features;
        uint8_t count;
        std::vector<uint8_t> lba; // bits 7:0 up to 47:40
    };
    const Case cases[] = {
        {0x20, 0x0014, 0x01, {0, 0, 0, 0, 0x57, 0x4F}},       // restricted overwrite
        {0xA8, 0x0012, 0x10, {0x72, 0x45, 0x6B, 0x42, 0, 0}}, // unrestricted block erase
        {0x80, 0x0011, 0x00, {0x70, 0x79, 0x72, 0x43, 0, 0}}, // restricted cryptographic scramble
        {0xA0, 0x0011, 0x10, {0x70, 0x79, 0x72, 0x43, 0, 0}}, // unrestricted: FAILURE MODE
        {0xB0, 0x0014, 0x11, {0, 0, 0, 0, 0x57, 0x4F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        DriveRig rig;
        rig.controllerSays(Family, Stellix);
        rig.interface("ATTR_VALUE_INTERFACE_SATA");
        auto recorder = recordingSendAta(*rig.drive);
        Sanitize sanitize(*rig.drive);
        Core::OperationReturn result("ATTR_VALUE_STATUS_FAILURE");
        sanitize.DoSanitizeErase(result, c.code);
        EXPECT_TRUE(result);
        ASSERT_EQ(1u, recorder->sent.size());
        const std::vector<uint8_t>& r = recorder->sent[0];
        EXPECT_EQ(0xB4, r[ATACommand::Command]);
        EXPECT_EQ(c.features, r[ATACommand::FeaturesLow] | r[ATACommand::FeaturesHigh] << 8);
        EXPECT_EQ(c.count, r[ATACommand::InCountLow]);
        EXPECT_EQ(0, r[ATACommand::InCountHigh]);
        const std::vector<uint8_t> lba = {r[ATACommand::InLbaBits7To0],   r[ATACommand::InLbaBits15To8],
                                          r[ATACommand::InLbaBits23To16], r[ATACommand::InLbaBits31To24],
                                          r[ATACommand::InLbaBits39To32], r[ATACommand::InLbaBits47To40]};
        EXPECT_EQ(c.lba, lba);
    }
}

TEST(SanitizeStart, ADeviceThatIsNoPhysicalDriveSupportsNothing)
{
    DriveRig rig;
    rig.controllerSays(Family, Stellix);
    rig.tree.rig.controller->clearRequests();
    Sanitize sanitize(rig.tree.controller->getDevicePtr());
    EXPECT_FALSE(sanitize.m_bSanitizeEraseSupported || sanitize.m_bDirectAccess);
    Outputs out;
    sanitize.ReadEraseStatusSupportedController(out.status, out.eraseStatus, out.pattern, out.progress);
    sanitize.ReadEraseStatusSATA(out.status, out.eraseStatus, out.pattern, out.progress);
    sanitize.ReadEraseStatusSAS(out.status, out.eraseStatus, out.pattern, out.progress);
    EXPECT_EQ("", out.status);
    for (unsigned short method : {1, 2, 3}) {
        Core::OperationReturn sas, sata;
        sanitize.DoSanitizeDirectSAS(sas, method, false);
        sanitize.DoSanitizeDirectSATA(sata, method, false);
        EXPECT_EQ("ATTR_VALUE_STATUS_NOT_SUPPORTED", sas.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_VALUE_STATUS_NOT_SUPPORTED", sata.getValueFor("ATTR_NAME_STATUS"));
    }
    Core::OperationReturn erase;
    sanitize.DoSanitizeErase(erase, 0x80);
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_SUPPORTED", erase.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(rig.tree.rig.controller->requests().empty());
    EXPECT_TRUE(rig.driveCommands().empty());
}
