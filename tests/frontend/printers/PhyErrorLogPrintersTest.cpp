// The drive PHY error logs over a drive that answers the pass-through from
// a script: the request bytes, a SAS page 18h with its protocol check and
// its bounds, SATA phy event counters with every stop of the walk, the code
// texts, and the controller's own phys.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "frontend/printers/PhyErrorLogPrinters.h"
#include "frontend/settings/Globals.h"
#include "tests/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace FrontendTest;

namespace {

// A drive whose pass-through answers with `answer`, `status` and `result`.
class ScriptedDrive : public HardDrive {
public:
    // Stands in for the device. It records the request, then answers from the fields below, which
    // keep their values between calls, so a test that reuses the drive must reset what it changed.
    Ret scsiPassThruCommand(SCSICommand& command) override
    {
        cdb.assign(command.getCdb().data, command.getCdb().data + command.getCdb().length);
        // Data and transferred count are delivered only when the scripted result is a success. An
        // empty answer is still delivered, as zero bytes transferred.
        if (result.ReturnCode == 0) {
            Buffer data(static_cast<unsigned long>(answer.size()), answer.data());
            command.setReadData(data);
            command.setTransferred(static_cast<uint32_t>(answer.size()));
        }
        // The SCSI status is set whatever the result, so a command can succeed as a call and still
        // report a failure of the device.
        command.setScsiStatus(status);
        return result;
    }
    std::vector<unsigned char> answer;
    uint32_t status = 0;
    Ret result;
    std::vector<unsigned char> cdb;
};

// Closes the output when the second argument of a log function is true; the calls with false
// expect it to be missing.
const std::string Dashes = std::string(80, '-') + "\n";

std::string row(int level, const std::string& label, const std::string& value, int width = 45)
{
    // Three blanks per level, then the label padded to one less than the width, so the colon is
    // the character at that width. "Number of PHYs" at level 1 takes 17 characters and gets 27
    // blanks at width 45.
    std::string text = std::string(3 * level, ' ') + label;
    text.resize(static_cast<std::size_t>(width - 1), ' ');
    return text + ": " + value + "\n";
}

void put(std::vector<unsigned char>& bytes, std::size_t at, std::initializer_list<unsigned char> values)
{
    // Access through at() makes a write past the end throw instead of spoiling memory, so the
    // buffer must already have its full size.
    for (unsigned char v : values)
        bytes.at(at++) = v;
}

// One SAS port parameter (56 bytes) with its first phy descriptor.
std::vector<unsigned char> sasParameter(unsigned char port, unsigned char protocol = 0x06)
{
    std::vector<unsigned char> p(56, 0);
    // The fourth byte counts what follows the first four: 52, which makes 56 in all. Then come the
    // protocol, where 6 is SAS, the generation code 9 and the number of phys, 1.
    put(p, 0, {0x00, port, 0x00, 52, protocol, 0x00, 9, 1});
    // The phy descriptor starts behind the 8 header bytes and takes the remaining 48. The offsets
    // below are relative to it.
    const std::size_t d = 8;
    put(p, d + 1, {2});
    // Two codes share the byte: 1 in the high digit is the device type, 2 in the low digit the
    // attached reason. The next byte is split the same way, with 3 as the reason and 0xa as the
    // link rate.
    put(p, d + 4, {0x12}); // end device, hard reset
    put(p, d + 5, {0x3a}); // reason SMP PHY control function, 6 Gbps
    // Protocol flags of the initiator side: bit 3 is SSP, bit 2 STP and bit 1 SMP. So 0x08 prints
    // SSP alone, and the 0x0c of the target side prints SSP and STP.
    put(p, d + 6, {0x08});
    put(p, d + 7, {0x0c});
    put(p, d + 8, {0x50, 0x00, 0xc5, 0x00, 0x11, 0x22, 0x33, 0x44});
    put(p, d + 16, {0x50, 0x06, 0x05, 0xb0, 0x00, 0x00, 0x00, 0x01});
    put(p, d + 24, {7});
    put(p, d + 32, {0, 0, 0, 4});
    // Counters are big-endian, so these bytes are 256. Read in the wrong byte order they would
    // give 65536.
    put(p, d + 36, {0, 0, 1, 0});
    put(p, d + 40, {0, 0, 0, 2});
    put(p, d + 44, {0, 0, 0, 1});
    return p;
}

std::vector<unsigned char> sasPage(const std::vector<std::vector<unsigned char>>& parameters)
{
    std::vector<unsigned char> page = {0x18, 0x00, 0x00, 0x00};
    for (const auto& p : parameters)
        page.insert(page.end(), p.begin(), p.end());
    // The page length leaves out its own 4-byte header and is stored high byte first. Two
    // parameters give 112, stored as 0x00 0x70.
    const std::size_t length = page.size() - 4;
    page[2] = static_cast<unsigned char>(length >> 8);
    page[3] = static_cast<unsigned char>(length);
    return page;
}

std::string parameterText(const std::string& port)
{
    // The text for exactly the bytes that sasParameter writes; only the port varies. A value
    // changed there must be changed here too.
    return row(0, "Relative Target Port ID", port) + row(1, "Generation Code", "9") + row(1, "Number of PHYs", "1") +
           row(1, "PHY Identifier", "2") + row(2, "Attached Device Type", "End device") +
           row(2, "Attached Reason", "Hard reset") + row(2, "Reason", "SMP PHY control function") +
           row(2, "Negotiated Logical Link Rate", "PHY enabled - 6 Gbps") +
           row(2, "Attached Initiator Port", "SSP - 1  STP - 0  SMP - 0") +
           row(2, "Attached Target Port", "SSP - 1  STP - 1  SMP - 0") + row(2, "SAS Address", "0x5000c50011223344") +
           row(2, "Attached SAS Address", "0x500605b000000001") + row(2, "Attached PHY Identifier", "7") +
           row(2, "Invalid DWORD Count", "4") + row(2, "Running Disparity Error Count", "256") +
           row(2, "Loss of DWORD Synchronization Count", "2") + row(2, "PHY Reset Problem Count", "1") + "\n";
}

// What follows the drive's information block.
std::string afterDriveBlock(const std::string& text, const char* heading)
{
    const std::size_t at = text.find(heading);
    // A missing heading gives a marker instead of an empty text, since some tests expect nothing
    // after the heading and would otherwise pass without one.
    return at == std::string::npos ? "<no heading>" : text.substr(at + std::strlen(heading));
}

constexpr const char* SasHeading = "Protocol Specific port log page for SAS SSP:\n--------------------------------------------\n\n";
constexpr const char* SataHeading = "SATA Phy Event Counters:\n------------------------\n\n";

TEST(SasPhyErrorLog, RequestsPage18hAndPrintsEachPortParameter)
{
    ScriptedDrive drive;
    drive.answer = sasPage({sasParameter(1), sasParameter(2)});
    Ret got;
    const std::string text = listing([&] { got = getSASPhyErrorLog(&drive, true); });
    EXPECT_EQ(got.ReturnCode, 0);
    ASSERT_GE(drive.cdb.size(), 3u);
    // 0x4d is LOG SENSE. In byte 2 the top two bits choose the kind of values and the low six the
    // page, so 0x58 is 0x40 plus 0x18.
    EXPECT_EQ(drive.cdb[0], 0x4d);
    EXPECT_EQ(drive.cdb[2], 0x58); // cumulative values of page 18h
    // rfind with position 0 can match only at the start, so this checks that the drive's
    // information block opens the text.
    EXPECT_EQ(text.rfind("\nPhysical Device Information:", 0), 0u) << text;
    EXPECT_EQ(afterDriveBlock(text, SasHeading), parameterText("1") + parameterText("2") + Dashes);
}

TEST(SasPhyErrorLog, ProtocolCheckEmptyParametersAndBounds)
{
    ScriptedDrive drive;
    // Another protocol: the message, the walk ends, -9.
    drive.answer = sasPage({sasParameter(1), sasParameter(2, 0x02), sasParameter(3)});
    Ret got;
    std::string text = listing([&] { got = getSASPhyErrorLog(&drive, false); });
    EXPECT_EQ(got.ReturnCode, -9);
    // The second parameter prints nothing but the message, and the third is not reached although
    // its protocol is valid.
    EXPECT_EQ(afterDriveBlock(text, SasHeading), parameterText("1") + "\nProtocol identifier is invalid\n\n");

    // A parameter of length 0 is an empty line; the next one follows it.
    std::vector<unsigned char> empty = {0x00, 0x05, 0x00, 0x00};
    // The empty parameter consists of its 4 header bytes, so the next one begins 4 bytes further
    // on.
    drive.answer = sasPage({empty, sasParameter(1)});
    text = listing([&] { got = getSASPhyErrorLog(&drive, false); });
    EXPECT_EQ(got.ReturnCode, 0);
    EXPECT_EQ(afterDriveBlock(text, SasHeading), "\n" + parameterText("1"));

    // Truncated: the second parameter does not arrive whole and is left out;
    // a page length beyond the bytes read stops there too.
    std::vector<unsigned char> page = sasPage({sasParameter(1), sasParameter(2)});
    // The page shrinks from 116 to 106 bytes while its length field still says 112. The second
    // parameter would need the bytes 60 to 115.
    page.resize(page.size() - 10);
    drive.answer = page;
    text = listing([&] { got = getSASPhyErrorLog(&drive, false); });
    EXPECT_EQ(afterDriveBlock(text, SasHeading), parameterText("1"));
    page = sasPage({sasParameter(1)});
    // The length becomes 0xff38, which is 65336, with only 60 bytes delivered.
    page[2] = 0xff;
    drive.answer = page;
    text = listing([&] { got = getSASPhyErrorLog(&drive, false); });
    EXPECT_EQ(afterDriveBlock(text, SasHeading), parameterText("1"));

    // Oversized: bytes past the page length are not parameters.
    page = sasPage({sasParameter(1)});
    const std::vector<unsigned char> extra = sasParameter(2);
    // 116 bytes arrive now, but the length field still says 56, so the walk ends before the second
    // parameter.
    page.insert(page.end(), extra.begin(), extra.end());
    drive.answer = page;
    text = listing([&] { got = getSASPhyErrorLog(&drive, false); });
    EXPECT_EQ(afterDriveBlock(text, SasHeading), parameterText("1"));

    // A header alone, and nothing at all.
    for (const std::vector<unsigned char>& answer : {std::vector<unsigned char>{0x18, 0, 0, 56},
                                                     std::vector<unsigned char>{}}) {
        // The header alone promises 56 bytes that never come. Neither answer counts as an error:
        // the heading is printed and the return code stays 0.
        drive.answer = answer;
        text = listing([&] { got = getSASPhyErrorLog(&drive, false); });
        EXPECT_EQ(got.ReturnCode, 0);
        EXPECT_EQ(afterDriveBlock(text, SasHeading), "");
    }
}

TEST(DrivePhyErrorLogs, AFailedRequestPrintsNothing)
{
    for (bool sata : {false, true}) {
        ScriptedDrive drive;
        // The answer is filled in so that an empty output can come only from the failure, not from
        // a lack of data.
        drive.answer = sasPage({sasParameter(1)});
        drive.status = 2; // CHECK CONDITION
        Ret got;
        std::string text = listing([&] { got = sata ? getSATAPhyErrorLog(&drive, true) : getSASPhyErrorLog(&drive, true); });
        // The call itself returned 0; the SCSI status alone turns the outcome into -9.
        EXPECT_EQ(got.ReturnCode, -9);
        EXPECT_EQ(text, "");
        // With the status back at 0, only the failed result is left as a cause. It is handed back
        // whole, its APIReturnCode included, and not replaced by -9.
        drive.status = 0;
        drive.result = Ret(-5);
        drive.result.APIReturnCode = 23;
        text = listing([&] { got = sata ? getSATAPhyErrorLog(&drive, true) : getSASPhyErrorLog(&drive, true); });
        EXPECT_EQ(got, drive.result);
        EXPECT_EQ(text, "");
    }
}

// A counter: its word (identifier and size in words) and a little-endian
// value of that size.
void counter(std::vector<unsigned char>& page, std::size_t& at, unsigned id, unsigned words, uint64_t value)
{
    // The identifier takes the low 12 bits and the size, in 16-bit words, the top 4. Identifier 1
    // with 2 words is 0x2001, stored as 0x01 0x20.
    const unsigned word = (words << 12) | id;
    page.at(at++) = static_cast<unsigned char>(word);
    page.at(at++) = static_cast<unsigned char>(word >> 8);
    // Low byte first, two bytes per word. More than 4 words would shift a 64-bit value by 64 or
    // more, which C++ leaves undefined.
    for (unsigned i = 0; i < 2 * words; ++i)
        page.at(at++) = static_cast<unsigned char>(value >> (8 * i));
}

std::string counterLine(const char* id, int bytes, const char* value, const char* text)
{
    char line[200];
    // The size is shown in bytes, not words, and the value is right-aligned in 13 characters.
    std::snprintf(line, sizeof line, "%s  %d%13s  %s\n", id, bytes, value, text);
    return line;
}

TEST(SataPhyErrorLog, CountersAndTheStopsOfTheWalk)
{
    const std::string Columns = "ID      Size     Value  Description\n";
    ScriptedDrive drive;
    std::vector<unsigned char> page(512, 0);
    // The counters start behind four reserved bytes. They take 6, 4, 10 and 8 bytes and so end at
    // offset 32, where the zeros of the page read as identifier 0 and end the walk.
    std::size_t at = 4;
    counter(page, at, 0x001, 2, 7);
    counter(page, at, 0x00a, 1, 65535);
    // Only the low 32 bits are shown, and as a signed number: 0x80000000 prints as -2147483648,
    // while the printed size is still 8.
    counter(page, at, 0x0c1, 4, 0x1122334480000000ull); // unknown, negative low word
    counter(page, at, 0xc02, 3, 12);
    drive.answer = page;
    Ret got;
    std::string text = listing([&] { got = getSATAPhyErrorLog(&drive, true); });
    EXPECT_EQ(got.ReturnCode, 0);
    ASSERT_GE(drive.cdb.size(), 10u);
    // 0xa1 is the 12-byte ATA PASS-THROUGH. Byte 5 carries the log address and byte 9 the ATA
    // command.
    EXPECT_EQ(drive.cdb[0], 0xa1);
    EXPECT_EQ(drive.cdb[5], 0x11); // the phy event counters log
    EXPECT_EQ(drive.cdb[9], 0x2f); // READ LOG EXT
    const std::string counters = counterLine("0x0001", 4, "7", "Command failed due to ICRC error") +
                                 counterLine("0x000a", 2, "65535", "Register device to host FISes sent due to a COMRESET") +
                                 counterLine("0x00c1", 8, "-2147483648", "Unknown") +
                                 counterLine("0x0c02", 6, "12", "(Port Multiplier) Corrupt CRC propagation of device-to-host FISes");
    EXPECT_EQ(afterDriveBlock(text, SataHeading), Columns + counters + "\n" + Dashes);

    struct Stop {
        const char* name;
        std::vector<unsigned char> answer;
        std::string expected;
    };
    std::vector<Stop> stops;
    // Builds an empty page with one counter word at offset 4, low byte first: 0x01 and 0x50 mean
    // identifier 1 with a size of 5 words.
    auto withFirst = [](unsigned word0, unsigned word1) {
        std::vector<unsigned char> p(512, 0);
        p[4] = static_cast<unsigned char>(word0);
        p[5] = static_cast<unsigned char>(word1);
        return p;
    };
    // A size of 0 or 5 words ends the walk before a line is printed. The column titles stay, as
    // they are written before the first counter is read.
    stops.push_back({"size 0", withFirst(0x01, 0x00), Columns});
    stops.push_back({"size 5", withFirst(0x01, 0x50), Columns});
    stops.push_back({"identifier 0", withFirst(0x00, 0x20), Columns});
    // Read only up to the second counter: it starts at the end of the data.
    stops.push_back({"short", std::vector<unsigned char>(page.begin(), page.begin() + 10),
                     Columns + counterLine("0x0001", 4, "7", "Command failed due to ICRC error")});
    // A counter whose value would leave the page.
    std::vector<unsigned char> edge(512, 0);
    std::size_t e = 508;
    edge[e] = 0x01;
    edge[e + 1] = 0x20;
    stops.push_back({"page end", edge, Columns});
    // Reserved bytes are shown; more than 512 bytes read are cut to the page.
    std::vector<unsigned char> large(page);
    // Byte 1 is one of the four reserved bytes. The line for them appears because one is not zero;
    // the pages whose four bytes are all zero do without it.
    large[1] = 0xab;
    large.resize(700, 0x55);
    stops.push_back({"reserved and oversized", large,
                     "[Reserved: 0x00 0xab 0x00 0x00]\n\n" + Columns + counters});
    stops.push_back({"empty", {}, Columns});
    for (const Stop& stop : stops) {
        drive.answer = stop.answer;
        text = listing([&] { got = getSATAPhyErrorLog(&drive, false); });
        EXPECT_EQ(got.ReturnCode, 0);
        EXPECT_EQ(afterDriveBlock(text, SataHeading), stop.expected) << stop.name;
    }
}

TEST(PhyErrorLogTexts, CodeTextsAndCounterDescriptions)
{
    // One buffer serves all the calls, so each text is compared before the next call can write
    // over it.
    char buffer[CodeTextSize];
    EXPECT_STREQ(getAttachedDeviceTypeString(0, buffer), "No device attached");
    EXPECT_STREQ(getAttachedDeviceTypeString(3, buffer), "Expander device (fanout)");
    EXPECT_STREQ(getAttachedDeviceTypeString(4, buffer), "Reserved [4]");
    EXPECT_STREQ(getAttachedDeviceReasonString(9, buffer), "Expander device reduced functionality");
    // Reserved reasons are written in hexadecimal, reserved device types and link rates in
    // decimal, as 11 below shows.
    EXPECT_STREQ(getAttachedDeviceReasonString(10, buffer), "Reserved [0xa]");
    EXPECT_STREQ(getAttachedDeviceReasonString(15, buffer), "Reserved [0xf]");
    EXPECT_STREQ(getNegotiatedLinkRateString(6, buffer), "PHY enabled - unsupported PHY attached");
    EXPECT_STREQ(getNegotiatedLinkRateString(7, buffer), "Reserved [7]");
    EXPECT_STREQ(getNegotiatedLinkRateString(8, buffer), "PHY enabled - 1.5 Gbps");
    EXPECT_STREQ(getNegotiatedLinkRateString(11, buffer), "Reserved [11]");
    EXPECT_STREQ(getDescFromID(0x013), "R_ERR response for host-to-device non-data FIS due to non-CRC errors");
    EXPECT_STREQ(getDescFromID(0xc00),
                 "(Port Multiplier) host-to-device non-data FIS R_ERR ending status due to collision");
    EXPECT_STREQ(getDescFromID(0x00c), "Unknown");
    EXPECT_STREQ(getDescFromID(0x014), "Unknown");
}

TEST(ControllerPhyErrorLog, BannerAndOnePhy)
{
    // The adapter is made with ID 1 and printed as controller 2, since the listing counts from
    // one.
    TestAdapter controller(1);
    controller.setDeviceVendor("Morvane");
    controller.setDeviceName("Model 8805");
    // The last four arguments are the error counters in the order they are printed. All four
    // differ, so two of them swapped would change the text.
    SASPhy phy(3, "500605B000000100", 0, 8, 0, "", 0, 0, {}, SAS_LINK_12_GBPS, {}, {}, {}, {}, 0, false, 0, {}, 3,
               11, 22, 33, 44);
    const std::string text = listing([&] {
        displayControllerPHYLogBanner(&controller);
        displayControllerPHYInfo(&phy);
    });
    // The banner rows are 18 wide and the phy rows 47, unlike the 45 of the drive logs, so the
    // width is passed each time.
    EXPECT_EQ(text, "Controller PHY Error Log:\n=========================\n\n" + row(0, "Controller ID", "2", 18) +
                        row(0, "Controller Model", "Morvane Model 8805", 18) + "\n" + row(1, "PHY Identifier", "3", 47) +
                        row(2, "Invalid DWORD Count", "11", 47) + row(2, "Running Disparity Error Count", "22", 47) +
                        row(2, "Loss of DWORD Synchronization Count", "33", 47) +
                        row(2, "PHY Reset Problem Count", "44", 47) + "\n");
}

} // namespace
