// SMARTSTATS: the SMART attribute table and SCSI log pages as decoded, each
// page also cut short, whole reports of a SATA and a SAS drive whose
// pass-through answers from scripted pages, and both reports through the
// back end from the simulated mixed machine's drives.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/commands/logs/SmartDecoding.h"
#include "common/records/DefectListHeaderLayouts.h"
#include "common/records/LogPageLayouts.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "tests/frontend/commands/logs/ScriptedPassThroughDrive.h"

#include <gtest/gtest.h>

#include <map>

using FrontendTest::contains;

using namespace FrontendTest;

// Feeds a hand-made sector to the decoder, then checks the name lookup on its own.
TEST(SmartDecoding, AttributeTableNamesAndRawValues)
{
    // An entry is id, two flag bytes, current, worst, six raw bytes with the lowest first, and one
    // closing byte. The first two entries carry extra non-zero bytes high in the raw field, which
    // must not leak into the decoded number. The entry with id 0 ends the table.
    const std::vector<unsigned char> sector = attributeSector({
        {194, 0x22, 0, 100, 90, 0x24, 0x00, 0x12, 0x00, 0x2D, 0x00, 0},
        {9, 0x32, 0, 99, 99, 0x10, 0x27, 0x00, 0x00, 0x05, 0x00, 0},
        {5, 0x33, 0, 100, 100, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, // after the end
    });
    const std::vector<SmartAttribute> attributes = smartAttributes(sector.data(), sector.size());
    ASSERT_EQ(3u, attributes.size());
    // Raw bytes 24 00 12 00 2D 00 decode to 0x24 = 36: for the temperature the higher bytes are
    // left out.
    EXPECT_EQ(36u, attributes[0].raw);
    EXPECT_EQ(100, attributes[0].current);
    EXPECT_EQ(90, attributes[0].worst);
    // 10 27 is 0x2710 = 10000; the 05 further up is ignored for the hours too.
    EXPECT_EQ(10000u, attributes[1].raw);
    // Here the full six bytes count, which shows that the narrowing above depends on the attribute
    // id.
    EXPECT_EQ(0x060504030201ull, attributes[2].raw);
    // A sector cut inside the second entry keeps the first only.
    EXPECT_EQ(1u, smartAttributes(sector.data(), 2 + 12 + 11).size());

    struct Name {
        uint8_t id;
        bool ssd;
        const char* name;
    };
    // The same id can be known for one kind of drive and unknown for the other: 7 is named for
    // spinning disks, 177 for SSDs. An unknown name may carry the drive kind (177) or not (100).
    const Name names[] = {
        {1, false, "Raw_Read_Error_Rate"},   {7, true, "Unknown_SSD_Attribute"}, {7, false, "Seek_Error_Rate"},
        {177, false, "Unknown_HDD_Attribute"}, {177, true, "Wear_Leveling_Count"}, {231, true, "Temperature_Celsius"},
        {100, false, "Unknown_Attribute"},
    };
    // The id is cast to int because a uint8_t would be streamed as a character.
    for (const Name& n : names)
        EXPECT_STREQ(n.name, smartAttributeName(n.id, n.ssd)) << int(n.id);
}

TEST(SmartDecoding, LogParametersStayInsideTheBytesReturned)
{
    namespace LogPage = StructureLayouts::LogPageLayout;
    namespace Defects = StructureLayouts::DefectListLayout;
    using StructureLayouts::LogParameterLayout::Parameter;
    // Offsets used below: the header takes 4 bytes, parameter 0 takes 4 + 2 = 6, parameter 6 takes
    // 4 + 3 = 7 and parameter 7 takes 4 + 10 = 14, which makes 31 bytes in total.
    const std::vector<unsigned char> page =
        logPage(0x03, {{0x0000, {1, 2}}, {0x0006, {0x01, 0x00, 0x00}}, {0x0007, std::vector<unsigned char>(10, 0x11)}});
    Parameter parameter;
    ASSERT_TRUE(LogPage::findParameter(page.data(), page.size(), 0x0006, parameter));
    // Values are read with the highest byte first: 01 00 00 is 0x010000.
    EXPECT_EQ(0x010000u, parameter.value());
    ASSERT_TRUE(LogPage::findParameter(page.data(), page.size(), 0x0007, parameter));
    // The length stays the true 10, while value() yields no more than the eight bytes that fit a
    // 64-bit number.
    EXPECT_EQ(10u, parameter.length);
    EXPECT_EQ(0x1111111111111111ull, parameter.value());
    EXPECT_FALSE(LogPage::findParameter(page.data(), page.size(), 0x0009, parameter));
    // Cut anywhere inside a parameter: that parameter and the ones after it
    // are not there, whatever the page length says.
    const std::size_t thirdStart = 4 + 6 + 7;
    // Runs over sizes 0 to 30, each short of the full 31, so parameter 7 is never found. Parameter
    // 6 ends at byte 17 and is found from that size on.
    for (std::size_t size = 0; size < page.size(); ++size) {
        const bool whole = size >= thirdStart + 4 + 10;
        EXPECT_EQ(whole, LogPage::findParameter(page.data(), size, 0x0007, parameter)) << size;
        EXPECT_EQ(size >= 4 + 6 + 7, LogPage::findParameter(page.data(), size, 0x0006, parameter)) << size;
    }
    // Counts the parameters visited. The callback returns true to go on, so the walk stops at the
    // `count`th parameter, or earlier when the page runs out.
    const auto walked = [](const std::vector<unsigned char>& bytes, std::size_t count) {
        std::size_t seen = 0;
        LogPage::walkParameters(bytes.data(), bytes.size(), [&](const Parameter&) { return ++seen < count; });
        return seen;
    };
    // A page length beyond the bytes and a parameter length beyond the page.
    std::vector<unsigned char> lying = logPage(0x02, {{0x0006, {5}}});
    // The page really has 9 bytes. Byte 3 now claims 240 after the header, and byte 7, the
    // parameter's length, claims 200 where one value byte exists. The walker must trust neither
    // claim and visit nothing.
    lying[3] = 0xF0;
    lying[7] = 200;
    EXPECT_FALSE(LogPage::findParameter(lying.data(), lying.size(), 0x0006, parameter));
    EXPECT_EQ(0u, walked(lying, 5));
    // Three parameters are present, so stopping at two proves that the callback's false ends the
    // walk.
    EXPECT_EQ(2u, walked(page, 2));

    // Each list is 64 bytes long. Format 5 has 8-byte descriptors, giving 64 / 8 = 8 elements;
    // format 0 has 4-byte ones, giving 16. For format 6 no count is made, and `counted` says so.
    const struct {
        uint8_t format;
        bool counted;
        uint64_t elements;
    } headers[] = {{5, true, 8}, {0, true, 16}, {6, false, 0}};
    for (const auto& h : headers) {
        // The two header forms hold the length in different places: bytes 4 to 7 of an 8-byte
        // header here, bytes 2 and 3 of a 4-byte header below. Reading one with the other's form
        // would give a wrong length.
        const std::vector<unsigned char> twelve = {0, h.format, 0, 0, 0, 0, 0, 64};
        const std::vector<unsigned char> ten = {0, h.format, 0, 64};
        for (const auto& [bytes, form] : {std::make_pair(twelve, Defects::Header::Twelve),
                                          std::make_pair(ten, Defects::Header::Ten)}) {
            // Both headers are complete, so `arrived` holds even for the format that cannot be
            // counted.
            const Defects::DefectListHeader list = Defects::readHeader(bytes.data(), bytes.size(), form);
            EXPECT_TRUE(list.arrived) << int(h.format);
            EXPECT_EQ(h.counted, list.counted) << int(h.format);
            EXPECT_EQ(h.elements, list.counted ? list.elements : 0) << int(h.format);
        }
    }
}

// Runs the command against a SATA drive that answers, then against one that refuses everything.
TEST(SmartStatsReport, SataAttributeTable)
{
    World world;
    // Feature 0xDA returns the health verdict in registers and 0xD0 the attribute sector. LBA mid
    // and high of 4Fh and C2h mean that no threshold was exceeded, hence Passed below.
    const auto answers = ScriptedAnswers{
        {{0xA1, 0xDA}, smartVerdict(0x4F, 0xC2)},
        {{0xA1, 0xD0}, attributeSector({{194, 0x22, 0, 100, 90, 0x24, 0x00, 0x12, 0x00, 0x2D, 0x00, 0},
                                        {7, 0x0F, 0, 80, 60, 5, 0, 0, 0, 0, 0, 0}})},
    };
    // Interface type 1 is handled as SATA. The `true` marks the drive as an SSD, which is why
    // attribute 7 is listed as unknown rather than as a seek error rate.
    RunResult result = world.run({"veldran", "SMARTSTATS", "1", "0", "2"}, oneScriptedDrive(1, answers, true));
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "\nController# 1:\n---------------\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "Controller Model                                                : Sim RAID 8i\n"))
        << result.out;
    // The drive is built with blanks on both sides of its serial number; the report shows it
    // trimmed.
    EXPECT_TRUE(contains(result.out, "Serial Number                                                   : ZX12\n"));
    EXPECT_TRUE(contains(result.out, "World-wide Name                                                 : 1122334455667788\n"))
        << result.out;
    EXPECT_TRUE(contains(result.out, "Logical Block Size                                              : 512 bytes logical/physical \n"));
    EXPECT_TRUE(contains(result.out, "SMARTHealthStatus                                               : Passed\n"));
    // The heading and both rows form one search string, so their order, adjacency and column
    // widths are checked together.
    EXPECT_TRUE(contains(result.out, "ID# ATTRIBUTE_NAME          CURRENT WORST RAW_VALUE\n"
                                     "194 Temperature_Celsius         100    90 36\n"
                                     "  7 Unknown_SSD_Attribute        80    60 5\n"))
        << result.out;

    // With an empty script each command ends in CHECK CONDITION without data. The health line is
    // still printed, as Failed/Unknown, and the failed attribute read then gives exit code 1.
    RunResult failed = world.run({"veldran", "SMARTSTATS", "1", "0", "2"}, oneScriptedDrive(1, {}));
    EXPECT_EQ(1, failed.exitCode);
    EXPECT_TRUE(contains(failed.out, "SMARTHealthStatus                                               : Failed/Unknown\n"));
    EXPECT_TRUE(contains(failed.out, "The SMART read command failed for SATA drive\n")) << failed.out;
}

// Three scripts in turn: full pages, an empty list of supported pages, and no answer even for that
// list.
TEST(SmartStatsReport, SasLogPages)
{
    World world;
    // The low three bits of 0x0D are format 5, with 8-byte descriptors, so a list of 64 bytes
    // reports 8 grown defects.
    std::vector<unsigned char> defects = {0, 0x0D, 0, 0, 0, 0, 0, 64};
    // Page 00h lists the supported pages but not 3Eh, which is scripted all the same and whose
    // values the report still shows. The 0xB7 command is neither LOG SENSE nor ATA pass-through,
    // so its key is 0. The pages mix usable values with ones that must come out as not available:
    // a trip temperature of 255, a write-error counter of nine bytes and a missing third parameter
    // on page 37h.
    const auto answers = ScriptedAnswers{
        {{0x4D, 0x00}, {0x00, 0, 0, 6, 0x00, 0x02, 0x03, 0x0D, 0x2F, 0x37}},
        {{0x4D, 0x2F}, logPage(0x2F, {{0x0000, {0x5D, 0x10, 40}}})},
        {{0x4D, 0x0D}, logPage(0x0D, {{0x0000, {0, 38}}, {0x0001, {0, 255}}})},
        {{0x4D, 0x03}, logPage(0x03, {{0x0006, {0, 0, 0x01, 0x00}}})},
        {{0x4D, 0x02}, logPage(0x02, {{0x0006, std::vector<unsigned char>(9, 1)}})}, // longer than 8 bytes
        {{0x4D, 0x37}, logPage(0x37, {{0, {7}}, {1, {8}}})},
        {{0x4D, 0x3E}, logPage(0x3E, {{0x0000, {0x0E, 0x10}}, {0x0008, {0, 45}}})},
        {{0xB7, 0}, defects},
    };
    // Interface type 4 takes the SAS path, which reads log pages instead of an attribute sector.
    RunResult result = world.run({"veldran", "SMARTSTATS", "1", "0", "2"}, oneScriptedDrive(4, answers));
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    // Pads the name to the report's 64-column label. resize would also cut a longer name, so names
    // must stay within 64 characters.
    const auto line = [](const std::string& name, const std::string& value) {
        std::string padded = name;
        padded.resize(64, ' ');
        return padded + ": " + value + "\n";
    };
    // How the numbers arise: 5D 10 on page 2Fh prints in decimal as 93 and 16; the temperature is
    // 38 from page 0Dh, not the 40 on page 2Fh; 01 00 is 256 read errors; 0E 10 is 3600 minutes,
    // or 60 hours.
    for (const std::string& expected :
         {line("SMARTHealthStatus", "ASC: 93 ASCQ: 16"), line("Current Drive Temperature in Celcius", "38"),
          line("Drive Trip Temperature in Celcius", "Not available"), line("ElementsInGrownDefectList", "8"),
          line("TotalUncorrectedReadErrors", "256"), line("TotalUncorrectedWriteErrors", "Not available"),
          line("Blocks sent to initiator", "7"), line("Blocks received from initiator", "8"),
          line("Blocks read from cache and sent to initiator", "Not available"),
          line("Number of hours powered up", "60"), line("Number of minutes until next internal SMART test", "45"),
          line("Logical Block Size", "512 bytes")})
        EXPECT_TRUE(contains(result.out, expected)) << expected << result.out;

    // Only the supported pages list: every other value not available.
    RunResult bare = world.run({"veldran", "SMARTSTATS", "1", "0", "2"},
                               oneScriptedDrive(4, {{{0x4D, 0x00}, {0x00, 0, 0, 0}}}));
    // Missing pages are not an error: the command still succeeds and fills in placeholders.
    EXPECT_EQ(0, bare.exitCode) << bare.out << bare.err;
    for (const std::string& expected :
         {line("SMARTHealthStatus", "Not available"), line("Current Drive Temperature in Celcius", "Not available"),
          line("ElementsInGrownDefectList", "Unknown"), line("TotalUncorrectedReadErrors", "Not available"),
          line("Seagate Factory info is not available.", "Not available")})
        EXPECT_TRUE(contains(bare.out, expected)) << expected << bare.out;
    // Without page 37h the block counters are not listed one by one; the single line about factory
    // information stands in for them.
    EXPECT_FALSE(contains(bare.out, "Blocks sent to initiator"));

    // Here the request for page 00h itself fails, so the report cannot go on and ends with 2,
    // unlike the empty but valid list above.
    RunResult none = world.run({"veldran", "SMARTSTATS", "1", "0", "2"}, oneScriptedDrive(4, {}));
    EXPECT_EQ(2, none.exitCode);
    EXPECT_TRUE(contains(none.out, "The supported log pages command failed\n")) << none.out;
}

TEST(SmartStatsReport, ADriveSavingPowerIsNotWokenUp)
{
    // Reduced RPM (2) and powered off (3), a SATA and a SAS drive: the
    // device block, then the refusal before any SMART or log request.
    for (const auto& c : {std::make_pair(1, 2u), std::make_pair(4, 3u)}) {
        World world;
        // The script is empty, so a request that did go out would fail and leave its own trace: an
        // awake SATA drive would print a health line and end with 1. An awake SAS drive also ends
        // with 2, so for that one the message is what tells the refusal apart.
        RunResult result = world.run({"veldran", "SMARTSTATS", "1", "0", "2"}, oneScriptedDrive(c.first, {}, false, c.second));
        EXPECT_EQ(2, result.exitCode) << c.first;
        EXPECT_TRUE(contains(result.out, "Physical Device Information:\n")) << result.out;
        EXPECT_TRUE(contains(result.out, "The device is either powererd off or in a slow state\n")) << result.out;
        EXPECT_FALSE(contains(result.out, "SMARTHealthStatus")) << result.out;
    }
}

// Three ways to be turned down before any drive data is read, told apart by exit code and by the
// stream that carries the message.
TEST(SmartStatsReport, ArgumentsAndDevices)
{
    World world;
    // The device number is left out, which is a usage error with its own code, 3.
    RunResult two = world.run({"veldran", "SMARTSTATS", "1", "0"}, oneScriptedDrive(4, {}));
    EXPECT_EQ(3, two.exitCode);
    // The arguments are well formed but name no drive; the message goes to standard error.
    RunResult missing = world.run({"veldran", "SMARTSTATS", "1", "0", "99"}, oneScriptedDrive(4, {}));
    EXPECT_EQ(2, missing.exitCode);
    EXPECT_TRUE(contains(missing.err, "The device specified does not exist.\n")) << missing.err;
    // The drive exists, but interface type 6 is neither the SATA nor the SAS case; this message
    // goes to standard output.
    RunResult ssd = world.run({"veldran", "SMARTSTATS", "1", "0", "2"}, oneScriptedDrive(6, {}));
    EXPECT_EQ(2, ssd.exitCode);
    EXPECT_TRUE(contains(ssd.out, "Interface type not supported.\n")) << ssd.out;
}

// The mixed machine's firmware-API adapters: controller 2 with SAS drives,
// controller 3 (HBA mode) with a SATA drive at channel 0, device 2.
class SmartStatsOnTheMachine : public MixedMachineRun {};

// Runs the decoding above through the back end: log pages from controller 2, attributes from
// controller 3.
TEST_F(SmartStatsOnTheMachine, ASasDrivesLogPagesAndASataDrivesAttributes)
{
    RunResult sas = run({"SMARTSTATS", "2", "0", "1"});
    EXPECT_EQ(0, sas.exitCode) << sas.out << sas.err;
    EXPECT_TRUE(contains(sas.out, "\nController# 2:\n---------------\n")) << sas.out;
    EXPECT_TRUE(contains(sas.out, "Serial Number                                                   : SIM010001Z\n"))
        << sas.out;
    // One joined string, so the six lines must follow each other in this order with nothing
    // between them.
    EXPECT_TRUE(contains(sas.out, "SMARTHealthStatus                                               : Passed\n"
                                  "Current Drive Temperature in Celcius                            : 31\n"
                                  "Drive Trip Temperature in Celcius                               : 60\n"
                                  "ElementsInGrownDefectList                                       : 0\n"
                                  "TotalUncorrectedReadErrors                                      : 0\n"
                                  "TotalUncorrectedWriteErrors                                     : 0\n"))
        << sas.out;
    // The drive keeps no vendor factory page.
    EXPECT_TRUE(contains(sas.out, "Seagate Factory info is not available.                          : Not available\n"))
        << sas.out;

    RunResult sata = run({"SMARTSTATS", "3", "0", "2"});
    EXPECT_EQ(0, sata.exitCode) << sata.out << sata.err;
    EXPECT_TRUE(contains(sata.out, "Device Type                                                     : SATA\n"))
        << sata.out;
    // The rows are expected in ascending id order, without gaps between them. Current and worst
    // may differ, as for id 194 with 69 and 62.
    EXPECT_TRUE(contains(sata.out, "ID# ATTRIBUTE_NAME          CURRENT WORST RAW_VALUE\n"
                                   "  1 Raw_Read_Error_Rate         100   100 0\n"
                                   "  5 Reallocated_Sector_Ct       100   100 0\n"
                                   "  9 Power_On_Hours               98    98 12000\n"
                                   " 12 Power_Cycle_Count           100   100 41\n"
                                   "194 Temperature_Celsius          69    62 31\n"))
        << sata.out;

    // The adapter's enclosure-less drive list holds no device 9.
    RunResult missing = run({"SMARTSTATS", "2", "0", "9"});
    EXPECT_EQ(2, missing.exitCode);
    EXPECT_TRUE(contains(missing.err, "The device specified does not exist.\n")) << missing.err;
}

// The array controller (controller 1): its SATA drive 7 and SAS drive 0
// through the framework's pass-through.
TEST_F(SmartStatsOnTheMachine, TheArrayControllersDrives)
{
    // The expected hours row is the same as for the SATA drive on controller 3, so the result must
    // not depend on which adapter family carries the command.
    RunResult sata = run({"SMARTSTATS", "1", "0", "7"});
    EXPECT_EQ(0, sata.exitCode) << sata.out << sata.err;
    EXPECT_TRUE(contains(sata.out, "  9 Power_On_Hours               98    98 12000\n")) << sata.out;
    RunResult sas = run({"SMARTSTATS", "1", "0", "0"});
    EXPECT_EQ(0, sas.exitCode) << sas.out << sas.err;
    EXPECT_TRUE(contains(sas.out, "Drive Trip Temperature in Celcius                               : 60\n")) << sas.out;
}

// A healthy SATA drive's verdict comes back as the CHECK CONDITION its
// command asks for: through either family's pass-through it is the answer,
// and nothing of it reaches the error log.
TEST_F(SmartStatsOnTheMachine, AHealthySataDrivesVerdictIsNoLoggedError)
{
    // Controller 1 has its SATA drive at device 7 and controller 3 at device 2.
    for (const char* controller : {"1", "3"}) {
        SCOPED_TRACE(std::string("controller ") + controller);
        // Wrapped in std::string so that the text is compared, not the pointers.
        const char* device = std::string(controller) == "1" ? "7" : "2";
        RunResult sata = run({"SMARTSTATS", controller, "0", device});
        EXPECT_EQ(0, sata.exitCode) << sata.out << sata.err;
        // Checked first, because a log without errors would prove nothing if the verdict had not
        // been read.
        EXPECT_TRUE(contains(sata.out, "SMARTHealthStatus                                               : Passed\n"))
            << sata.out;
        // The log may not exist when nothing was written to it; that counts as an empty log.
        const std::string log = sim->exists("/var/log/qorerror.txt") ? sim->readFile("/var/log/qorerror.txt") : "";
        EXPECT_FALSE(contains(log, "Scsi Status")) << log;
        // These are the first CDB bytes of the verdict request: A1h is the operation code, 06h the
        // non-data protocol, 20h the check-condition bit and DAh the feature.
        EXPECT_FALSE(contains(log, "a1 06 20 da")) << log;
    }
}
