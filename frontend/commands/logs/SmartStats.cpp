/*
 * Prints the health data of one SAS or SATA drive by sending it SCSI commands through the
 * controller. execute finds the drive, records in sas which kind it is, prints the identity block
 * and branches. The SATA path wraps ATA SMART commands in SCSI pass-through, while the SAS path
 * first reads the list of supported log pages into the page flags that several of the print
 * methods depend on. Commands to the drive go through send, whose Reply keeps "completed" apart
 * from the data, so callers check both before they trust a number.
 */
#include "frontend/commands/logs/SmartStats.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/logs/SmartDecoding.h"
#include "common/bytes/ByteReader.h"
#include "common/records/AtaCommandCodes.h"
#include "common/records/DefectListHeaderLayouts.h"
#include "common/records/LogPageLayouts.h"
#include "common/records/LogSenseCdbLayout.h"
#include "common/records/NormalisedSense.h"
#include "common/records/ScsiOperationCodes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* Word = "SMARTSTATS";
constexpr int LabelWidth = 65;
constexpr uint32_t SectorSize = 512;
// Used both as the allocation length in the LOG SENSE command and as the size of the receiving
// buffer, so the drive is not asked for more than fits.
constexpr uint32_t LogAllocation = 512;
constexpr const char* NotAvailable = "Not available";

namespace Op = StructureLayouts::ScsiOperation;

// ATA PASS-THROUGH (12) carrying SMART with its signature.
constexpr uint8_t SmartCommand = StructureLayouts::AtaCommand::Smart;
constexpr uint8_t SmartReadData = StructureLayouts::AtaSmartFeature::ReadData;
constexpr uint8_t SmartReturnStatus = StructureLayouts::AtaSmartFeature::ReturnStatus;
// These two values are sent with each SMART command and are also what RETURN STATUS hands back
// while the drive is well, so smartThresholdsHold compares against the same constants.
constexpr uint8_t SmartSignatureMid = 0x4F;
constexpr uint8_t SmartSignatureHigh = 0xC2;
// Protocol (byte 1): non-data, PIO data-in. Byte 2: the check-condition
// bit; or a transfer from the drive counted in blocks of the count field.
constexpr uint8_t NonData = 0x06;
// The protocol number sits one bit up in its byte: PIO data-in is 4, giving 0x08, and non-data is
// 3, giving 0x06.
constexpr uint8_t PioDataIn = 0x08;
constexpr uint8_t CheckConditionBit = 0x20;
// Made of 0x08 for a transfer from the drive, 0x04 for a length in blocks and 0x02 for a length
// taken from the count field.
constexpr uint8_t ReadOneBlock = 0x0E;
constexpr uint32_t SenseLength = 32;
// The pass-through's code for a command that reached the device and did
// not end well.
constexpr int NotDone = -10;
namespace Pages = StructureLayouts::LogPageCodes;
namespace AtaStatus = StructureLayouts::AtaStatusReturnLayout;
namespace LogPage = StructureLayouts::LogPageLayout;
namespace Defects = StructureLayouts::DefectListLayout;
using StructureLayouts::LogParameterLayout::Parameter;
constexpr std::size_t DefectHeader12 = StructureLayouts::DefectListHeader12Layout::RecordSize;
constexpr std::size_t DefectHeader10 = StructureLayouts::DefectListHeader10Layout::RecordSize;
constexpr uint8_t GrownList = Defects::GrownList;
constexpr uint8_t DefectFormat = Defects::PhysicalSectorFormat;

// Matched to the page's parameters by position, not by code, so changing the order here would put
// the wrong label on a number.
constexpr const char* CacheLabels[] = {
    "Blocks sent to initiator",
    "Blocks received from initiator",
    "Blocks read from cache and sent to initiator",
    "Number of read and write commands whose size <= segment size",
    "Number of read and write commands whose size >= segment size",
};

// Returns a std::string so that the text outlives the local buffer, which has one byte beyond the
// width for the terminator.
std::string label(const char* text)
{
    char buffer[LabelWidth + 1];
    return getFormattedString(0, text, LabelWidth, buffer);
}

// Takes the stream as an argument because printDeviceInfo sends some of its lines to CONFIGOUT and
// not to stdout.
void textLine(FILE* out, const char* name, const char* value)
{
    std::fprintf(out, "%s: %s\n", label(name).c_str(), value);
}

void numberLine(const char* name, unsigned long long value)
{
    std::printf("%s: %llu\n", label(name).c_str(), value);
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

// What one pass-through command brought back: whether the call and the
// SCSI status report no error, the bytes that arrived (never the fill of
// the buffer behind them), and, for a command that asked for it, the sense
// data with the SCSI status it came with.
struct Reply {
    bool completed = false;
    std::vector<unsigned char> data;
    bool checkCondition = false;
    StructureLayouts::Sense::NormalisedSense sense;
};

// Sends one command and gathers its outcome. A length of 0 means that no data is expected; any
// other length makes it a read with a buffer of that size. Sense data is requested and filled in
// only when withSense is set.
Reply send(HardDrive* drive, std::vector<uint8_t> cdb, uint32_t length, bool withSense = false)
{
    Buffer cdbBuffer(static_cast<unsigned long>(cdb.size()), cdb.data());
    // length is tested first, so a read that also wants sense stays DIRECTION_READ and just gets
    // the sense buffer added.
    const EnumDirection direction = length != 0 ? DIRECTION_READ
                                    : withSense ? DIRECTION_NO_TRANSFER_WITH_SENSE
                                                : DIRECTION_NO_TRANSFER;
    SCSICommand command(cdbBuffer, direction);
    if (length != 0) {
        Buffer in(length);
        in.Clear();
        command.setReadData(in);
    }
    if (withSense) {
        Buffer sense(SenseLength);
        sense.Clear();
        command.setSenseData(sense);
    }
    const Ret ret = drive->scsiPassThruCommand(command);
    Reply reply;
    const Buffer received = command.receivedData();
    // When nothing came back, reply.data stays empty, and the size checks of the callers treat
    // that as a missing answer.
    if (received.data != nullptr)
        reply.data.assign(received.data, received.data + received.length);
    // Both layers must report success. A drive that answers with CHECK CONDITION therefore leaves
    // this false, even where that status is the expected answer, as for SMART RETURN STATUS.
    reply.completed = ret.GetReturnCode() == 0 && command.getScsiStatus() == 0;
    // The drive's own CHECK CONDITION: the call reached it, and the pass-
    // through either took the answer or judged the command not done (-10).
    // A call that failed on its way leaves nothing of the drive's.
    reply.checkCondition = (ret.GetReturnCode() == 0 || ret.GetReturnCode() == NotDone) &&
                           command.getScsiStatus() == StructureLayouts::ScsiStatus::CheckCondition;
    if (withSense)
        reply.sense = command.receivedSense();
    return reply;
}

// ATA PASS-THROUGH (12) carrying SMART with its signature in LBA mid and
// high: READ DATA as PIO data-in of one 512-byte block, RETURN STATUS as a
// non-data command.
std::vector<uint8_t> smartCdb(uint8_t feature, uint8_t protocol, uint8_t flags)
{
    // The fifth byte is the block count of 1. It gives the READ DATA transfer its length, because
    // the flags used there point to the count field.
    return {Op::AtaPassThrough12, protocol, flags, feature, 1, 0, SmartSignatureMid, SmartSignatureHigh, 0, SmartCommand, 0, 0};
}

// The drive's verdict of SMART RETURN STATUS, asked with the check-
// condition bit so that the registers come back: LBA mid and high hold the
// signature while every threshold holds, F4h/2Ch once one is exceeded. Any
// other answer, or none, is no verdict that the drive is well.
bool smartThresholdsHold(HardDrive* drive)
{
    const Reply reply = send(drive, smartCdb(SmartReturnStatus, NonData, CheckConditionBit), 0, true);
    // completed would be the wrong test here: the registers travel in the sense data, so the
    // useful answer is the one that comes with CHECK CONDITION.
    if (!reply.checkCondition)
        return false;
    const StructureLayouts::Sense::NormalisedSense& sense = reply.sense;
    const StructureLayouts::Sense::AtaRegisters& registers = sense.ata;
    // The signature counts only if registers really came back and the ATA status shows no error.
    // With leftover or zeroed registers the comparison would say nothing about the drive.
    return sense.ataRegistersReturned() && (registers.status & AtaStatus::StatusErrorBit) == 0 &&
           registers.lbaMid == SmartSignatureMid && registers.lbaHigh == SmartSignatureHigh;
}

// SMART READ DATA: the whole sector, or nothing.
bool readSmartData(HardDrive* drive, std::vector<unsigned char>& data)
{
    Reply reply = send(drive, smartCdb(SmartReadData, PioDataIn, ReadOneBlock), SectorSize);
    // A short sector is refused whole, so no attributes are decoded from part of a table. On
    // failure the caller's vector is left as it was.
    if (!reply.completed || reply.data.size() < SectorSize)
        return false;
    data = std::move(reply.data);
    return true;
}

// A page shorter than the allocation is normal: the reply holds just the bytes that arrived, and
// the parsers are given that size.
Reply logSense(HardDrive* drive, uint8_t page)
{
    const StructureLayouts::LogSenseCdbLayout::Cdb cdb =
        StructureLayouts::LogSenseCdbLayout::cumulative(page, static_cast<uint16_t>(LogAllocation));
    return send(drive, std::vector<uint8_t>(cdb.begin(), cdb.end()), LogAllocation);
}

// A page read that completed and brought its 4-byte header.
bool pageArrived(const Reply& reply)
{
    return reply.completed && LogPage::headerArrived(reply.data.size());
}

} // namespace

int SmartStats::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SmartStats::menuEntry()
{
    printMenuLine(Word, "displays SMARTSTATS for a single drive in SMARTCTL format");
}

void SmartStats::displayHelp()
{
    put(" Usage: SMARTSTATS <Controller#> <Channel# ID#>\n"
        " Example: SMARTSTATS 1 0 0 \n");
    printHelpSeparator();
    put("\n"
        " Channel# ID#   : The Channel and ID of the physical device on which SMARTSTATS\n"
        "                  is required.\n"
        " Some controllers do not support this operation.\n"
        "\n");
}

int SmartStats::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    // Clears the results of an earlier run on the same object, so that a page flag set for one
    // drive cannot steer the output for the next.
    sas = writeErrorsPage = readErrorsPage = temperaturePage = portPage = exceptionsPage = cachePage = false;
    // Exactly five entries are accepted, so an extra word is refused as well as a missing one.
    if (argc != 5)
        return 3;
    // Whatever code the parser gives for a refusal, this command reports 3.
    if (parseControllerNumber(argv[2], adapterNumber) != 0)
        return 3;
    channel = ascii2int(argv[3]);
    device = ascii2int(argv[4]);
    if (channel == INVALID || device == INVALID)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int SmartStats::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    PhysicalDevice* found =
        Frontend::deviceAt(controller, static_cast<uint64_t>(channel), static_cast<uint64_t>(device));
    if (found == nullptr) {
        std::fputs("The device specified does not exist.\n", stderr);
        return 2;
    }
    // This test must come before the static_cast below, which does no check of its own; a device
    // of another class would be used as a HardDrive.
    if (!found->isInstanceOf("HardDrive")) {
        std::fputs("The requested feature is not supported on this device.\n", stderr);
        return 2;
    }
    auto* drive = static_cast<HardDrive*>(found);
    const int type = static_cast<int>(drive->getInterfaceType());
    if (type != CHANNEL_TYPE_SAS && type != CHANNEL_TYPE_SATA) {
        put("Interface type not supported.\n");
        return 2;
    }
    // Has to be set before printDeviceInfo, which reads it to choose the wording, the device type
    // and the section heading.
    sas = type == CHANNEL_TYPE_SAS;
    std::printf("\nController# %d:\n---------------\n", static_cast<int>(adapterNumber) + 1);
    std::printf("%s: %s %s\n", label("Controller Model").c_str(), controller->getDeviceVendor(),
                controller->getDeviceName());
    // A null pointer is replaced by an empty text, because building a std::string from null is
    // undefined.
    std::string serial(controller->getSerialNumber() == nullptr ? "" : controller->getSerialNumber());
    // Keeps at most 32 characters; a shorter or empty serial number passes unchanged, since substr
    // from position 0 is valid for any length.
    serial = serial.substr(0, 32);
    toUpper(serial);
    textLine(stdout, "Controller Serial Number", serial.c_str());
    put("\n");
    printDeviceInfo(drive);
    return sas ? sasSmartsStats(drive) : sataSmartsStats(drive);
}

void SmartStats::printDeviceInfo(HardDrive* drive)
{
    put("Physical Device Information:\n----------------------------\n");
    std::printf("%s: %d\n", label("Channel").c_str(), static_cast<int>(drive->getAddr().getChannelID()));
    std::printf("%s: %d\n", label("Device").c_str(), static_cast<int>(drive->getAddr().getDeviceID()));
    textLine(stdout, "Vendor", drive->getVendor() == nullptr ? "" : drive->getVendor());
    textLine(stdout, "Model", drive->getModel() == nullptr ? "" : drive->getModel());
    // Output moves from stdout to CONFIGOUT here. Flushing first keeps the lines in order if both
    // streams end up in the same place, and the fflush after the name lines does the same for the
    // way back.
    Frontend::flushAll();
    textLine(CONFIGOUT, "Firmware", drive->getFirmwareLevel() == nullptr ? "" : drive->getFirmwareLevel());
    std::string serial(drive->getSerialNumber() == nullptr ? "" : drive->getSerialNumber());
    trim(serial);
    // After trimming, an empty serial number and the word "none" both count as absent, and the
    // line is left out.
    if (!serial.empty() && !sameWord(serial.c_str(), "none"))
        textLine(CONFIGOUT, "Serial Number", serial.c_str());
    // The line is dropped only when both words are zero; one non-zero word is enough to print all
    // 16 digits.
    if (drive->getWwn0() != 0 || drive->getWwn1() != 0) {
        // Two words of four bytes at two digits each make 16 characters, plus the terminator.
        char digits[17] = {};
        for (int word = 0; word < 2; ++word) {
            const uint64_t value = word == 0 ? drive->getWwn0() : drive->getWwn1();
            // Bytes are written lowest first, so a word of 0x04030201 appears as 01020304. Each
            // snprintf also writes a terminator, which the next pair overwrites; the last one
            // lands in the 17th byte.
            for (int i = 0; i < 4; ++i)
                std::snprintf(digits + word * 8 + i * 2, 3, "%02x", static_cast<unsigned>((value >> (8 * i)) & 0xFF));
        }
        textLine(CONFIGOUT, "World-wide Name", digits);
    }
    std::fflush(CONFIGOUT);
    // The size is counted in units of 512 bytes whatever the logical block size printed below. A
    // size of 2147483648 gives 1099511627776 bytes, which the divisor of 1024 to the fourth power
    // turns into 1.00 TB.
    const unsigned long long bytes = drive->getSize() * 512ull;
    std::printf("%s: %llu bytes [%.2f TB]\n", label("Total Size").c_str(), bytes,
                static_cast<double>(bytes) / 1099511627776.0);
    // Zero stands for a block size that is not known, so it is printed as a word and not as 0
    // bytes.
    if (drive->blockSize == 0)
        textLine(stdout, "Logical Block Size", "Unknown");
    else
        std::printf(sas ? "%s: %lu bytes\n" : "%s: %lu bytes logical/physical \n", label("Logical Block Size").c_str(),
                    static_cast<unsigned long>(drive->blockSize));
    textLine(stdout, "Device Type", sas ? "SAS" : "SATA");
    put("\n");
    put(sas ? "\nSMART STATS FOR SAS:\n--------------------\n\n" : "\nSMART STATS FOR SATA:\n---------------------\n\n");
}

int SmartStats::sataSmartsStats(HardDrive* drive)
{
    // Checked before any SMART command is sent, so a drive recorded as spun down is left alone and
    // the command ends with 2.
    if (DrivePowerState::spunDown(drive->pmState)) {
        put("The device is either powererd off or in a slow state\n");
        return 2;
    }
    // The verdict and the attribute table come from two separate commands. The verdict is printed
    // first, so it still appears when the table cannot be read.
    textLine(stdout, "SMARTHealthStatus", smartThresholdsHold(drive) ? "Passed" : "Failed/Unknown");
    put("\n");
    std::vector<unsigned char> data;
    if (!readSmartData(drive, data)) {
        put("The SMART read command failed for SATA drive\n");
        return 1;
    }
    put("ID# ATTRIBUTE_NAME          CURRENT WORST RAW_VALUE\n");
    // nonSpinning picks which names are valid for the drive, and the entries are printed in the
    // order in which they were decoded.
    for (const SmartAttribute& attribute : smartAttributes(data.data(), data.size()))
        std::printf("%3d %-23s %7d %5d %lu\n", attribute.id, smartAttributeName(attribute.id, drive->nonSpinning),
                    attribute.current, attribute.worst, static_cast<unsigned long>(attribute.raw));
    return 0;
}

int SmartStats::sasSmartsStats(HardDrive* drive)
{
    if (DrivePowerState::spunDown(drive->pmState)) {
        put("The device is either powererd off or in a slow state\n");
        return 2;
    }
    // A list whose header did not arrive is no list.
    const Reply list = logSense(drive, Pages::SupportedPages);
    const LogPage::SupportedPages pages = LogPage::supportedPages(list.data.data(), list.data.size());
    // Both parts are needed: the command must have succeeded and the header must have arrived.
    // Without the list no flag can be set, so the SAS report stops here.
    if (!list.completed || !pages.arrived) {
        put("The supported log pages command failed\n");
        return 2;
    }
    // The flags must be filled before the print calls below, which use them to decide whether to
    // ask for a page at all. Grown defects and factory information do not depend on them.
    writeErrorsPage = pages.lists(Pages::WriteErrorCounter);
    readErrorsPage = pages.lists(Pages::ReadErrorCounter);
    temperaturePage = pages.lists(Pages::Temperature);
    portPage = pages.lists(Pages::ProtocolSpecificPort);
    exceptionsPage = pages.lists(Pages::InformationalExceptions);
    cachePage = pages.lists(Pages::VendorCacheStatistics);
    printHealth(drive);
    printTemperatures(drive);
    printGrownDefects(drive);
    printErrorCounter(drive, Pages::ReadErrorCounter, readErrorsPage, "TotalUncorrectedReadErrors");
    printErrorCounter(drive, Pages::WriteErrorCounter, writeErrorsPage, "TotalUncorrectedWriteErrors");
    printCacheInformation(drive);
    printFactoryInformation(drive);
    return 0;
}

void SmartStats::printHealth(HardDrive* drive)
{
    // An unlisted page is not requested, and its line still appears as not available.
    if (!exceptionsPage) {
        textLine(stdout, "SMARTHealthStatus", NotAvailable);
        return;
    }
    // "Passed" only from a page that brought its first parameter whole: a
    // page that could not be read, or arrived without it, says nothing.
    const Reply page = logSense(drive, Pages::InformationalExceptions);
    const StructureLayouts::InformationalExceptionsParameterLayout::InformationalException exception =
        StructureLayouts::InformationalExceptionsParameterLayout::read(page.data.data(), page.data.size());
    if (!page.completed || !exception.hasSense) {
        textLine(stdout, "SMARTHealthStatus", NotAvailable);
        return;
    }
    // A non-zero ASC means that the drive has something to report, so the codes replace the
    // verdict. They are printed in decimal: a hexadecimal 5D shows as 93.
    if (exception.asc != 0) {
        std::printf("%s: %s: %d %s: %d\n", label("SMARTHealthStatus").c_str(), "ASC", exception.asc, "ASCQ",
                    exception.ascq);
        return;
    }
    textLine(stdout, "SMARTHealthStatus", "Passed");
}

void SmartStats::printTemperatures(HardDrive* drive)
{
    const char* const current = "Current Drive Temperature in Celcius";
    if (!temperaturePage) {
        textLine(stdout, current, NotAvailable);
        return;
    }
    namespace Reading = StructureLayouts::TemperatureParameterLayout;
    const Reply page = logSense(drive, Pages::Temperature);
    // One read of the page serves both lines, and each reading is then looked up by its parameter
    // code.
    const struct {
        uint16_t code;
        const char* label;
    } readings[] = {{Reading::Current, current}, {Reading::Reference, "Drive Trip Temperature in Celcius"}};
    for (const auto& reading : readings) {
        Parameter parameter;
        uint8_t celsius = 0;
        // The order of the tests matters: parameter is filled by findParameter and celsius by
        // reading, so neither is used before it is set. A failed test affects only its own line,
        // and the loop goes on to the other reading.
        if (page.completed && LogPage::findParameter(page.data.data(), page.data.size(), reading.code, parameter) &&
            Reading::reading(parameter, celsius) && celsius != Reading::NoReading)
            std::printf("%s: %d\n", label(reading.label).c_str(), celsius);
        else
            textLine(stdout, reading.label, NotAvailable);
    }
}

// Gets the number of defects without the list itself: the allocation length covers just the
// header, from which readHeader works out the element count. The (12) command is tried first and
// the (10) command only if that gave no count.
void SmartStats::printGrownDefects(HardDrive* drive)
{
    const char* const name = "ElementsInGrownDefectList";
    // Each header counts only when it arrived whole; a cut (12) header
    // falls back to the (10) form.
    const Reply header12 = send(drive, {Op::ReadDefectData12, GrownList | DefectFormat, 0, 0, 0, 0, 0, 0, 0,
                                        static_cast<uint8_t>(DefectHeader12), 0, 0},
                                DefectHeader12);
    const Defects::DefectListHeader list12 =
        Defects::readHeader(header12.data.data(), header12.data.size(), Defects::Header::Twelve);
    if (header12.completed && list12.counted) {
        numberLine(name, list12.elements);
        return;
    }
    // The shorter command has another layout: the list and format bits move from byte 1 to byte 2,
    // and the allocation length ends in byte 8 and not in byte 9.
    const Reply header10 = send(
        drive, {Op::ReadDefectData10, 0, GrownList | DefectFormat, 0, 0, 0, 0, 0, static_cast<uint8_t>(DefectHeader10), 0},
        DefectHeader10);
    const Defects::DefectListHeader list10 =
        Defects::readHeader(header10.data.data(), header10.data.size(), Defects::Header::Ten);
    if (header10.completed && list10.counted) {
        numberLine(name, list10.elements);
        return;
    }
    // Reached only when neither form gave a count, so a failed query cannot be mistaken for a
    // drive with 0 defects.
    textLine(stdout, name, "Unknown");
}

// Serves both the read and the write counters, which share a page layout; the caller passes the
// page code, the matching flag and the label.
void SmartStats::printErrorCounter(HardDrive* drive, uint8_t code, bool supported, const char* name)
{
    if (!supported) {
        textLine(stdout, name, NotAvailable);
        return;
    }
    const Reply page = logSense(drive, code);
    Parameter parameter;
    // The counter is printed from a 64-bit number, so a parameter longer than 8 bytes is shown as
    // not available and not cut down.
    if (page.completed &&
        LogPage::findParameter(page.data.data(), page.data.size(),
                               StructureLayouts::ErrorCounterPageLayout::TotalUncorrectedErrors, parameter) &&
        parameter.length <= 8)
        numberLine(name, parameter.value());
    else
        textLine(stdout, name, NotAvailable);
}

void SmartStats::printCacheInformation(HardDrive* drive)
{
    // Unlike the other sections, this one prints nothing at all when the page is not listed.
    if (!cachePage)
        return;
    const Reply page = logSense(drive, Pages::VendorCacheStatistics);
    if (!pageArrived(page)) {
        textLine(stdout, "Seagate Cache Info is not available.", NotAvailable);
        return;
    }
    // Derived from the label array, so it is 5 now and follows any change to the labels.
    constexpr std::size_t Shown = sizeof CacheLabels / sizeof CacheLabels[0];
    std::size_t shown = 0;
    // Each parameter takes the next label. Returning false after the fifth ends the walk, which
    // keeps the index inside the label array when the page holds more parameters.
    LogPage::walkParameters(page.data.data(), page.data.size(), [&](const Parameter& parameter) {
        numberLine(CacheLabels[shown++], parameter.value());
        return shown < Shown;
    });
    // Fills up after a short page: if it brought three parameters, the last two labels are printed
    // as not available.
    for (; shown < Shown; ++shown)
        textLine(stdout, CacheLabels[shown], NotAvailable);
}

// The page is asked for without consulting the supported list; a drive that refuses it ends in the
// not available line below.
void SmartStats::printFactoryInformation(HardDrive* drive)
{
    namespace Factory = StructureLayouts::VendorFactoryPageLayout;
    const Reply page = logSense(drive, Pages::VendorFactory);
    if (!pageArrived(page)) {
        textLine(stdout, "Seagate Factory info is not available.", NotAvailable);
        return;
    }
    // Looks a parameter up by code in the page already read. One that is absent gives 0, which is
    // then printed as an ordinary number.
    const auto valueOf = [&](uint16_t code) -> uint64_t {
        Parameter parameter;
        return LogPage::findParameter(page.data.data(), page.data.size(), code, parameter) ? parameter.value() : 0;
    };
    // The parameter counts minutes, and the integer division drops the rest: 125 minutes are
    // printed as 2 hours.
    numberLine("Number of hours powered up", valueOf(Factory::PowerOnMinutes) / 60);
    numberLine("Number of minutes until next internal SMART test", valueOf(Factory::MinutesUntilSmartTest));
}
