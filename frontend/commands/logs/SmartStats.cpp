#include "frontend/commands/logs/SmartStats.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/physical/HardDrive.h"
#include "frontend/ArgumentHelpers.h"
#include "frontend/ControllerChecks.h"
#include "frontend/Globals.h"
#include "frontend/TreeLookup.h"
#include "frontend/commands/logs/SmartDecoding.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* Word = "SMARTSTATS";
constexpr int LabelWidth = 65;
constexpr int SataInterface = 1;
constexpr int SasInterface = 4;
constexpr uint64_t ReducedRpm = 2;
constexpr uint64_t PoweredOff = 3;
constexpr uint32_t SectorSize = 512;
constexpr uint32_t LogAllocation = 512;
constexpr const char* NotAvailable = "Not available";

// ATA PASS-THROUGH (12) carrying SMART with its signature.
constexpr uint8_t AtaPassThrough12 = 0xA1;
constexpr uint8_t SmartCommand = 0xB0;
constexpr uint8_t SmartReadData = 0xD0;
constexpr uint8_t SmartReturnStatus = 0xDA;
constexpr uint8_t LogSense10 = 0x4D;
constexpr uint8_t CumulativeValues = 0x40;
constexpr uint8_t ReadDefectData10 = 0x37;
constexpr uint8_t ReadDefectData12 = 0xB7;
constexpr uint8_t GrownList = 0x08;
constexpr uint8_t DefectFormat = 0x05;

constexpr uint8_t SupportedPages = 0x00;
constexpr uint8_t WriteErrors = 0x02;
constexpr uint8_t ReadErrors = 0x03;
constexpr uint8_t Temperature = 0x0D;
constexpr uint8_t ProtocolPort = 0x18;
constexpr uint8_t Exceptions = 0x2F;
constexpr uint8_t VendorCache = 0x37;
constexpr uint8_t VendorFactory = 0x3E;
constexpr uint16_t UncorrectedErrors = 0x0006;

constexpr const char* CacheLabels[] = {
    "Blocks sent to initiator",
    "Blocks received from initiator",
    "Blocks read from cache and sent to initiator",
    "Number of read and write commands whose size <= segment size",
    "Number of read and write commands whose size >= segment size",
};

std::string label(const char* text)
{
    char buffer[LabelWidth + 1];
    return getFormattedString(0, text, LabelWidth, buffer);
}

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

bool powerSaving(const HardDrive* drive)
{
    return drive->pmState == ReducedRpm || drive->pmState == PoweredOff;
}

// One pass-through command; the bytes that came back in `data`. False when
// the call or the SCSI status reports an error.
bool send(HardDrive* drive, std::vector<uint8_t> cdb, uint32_t length, std::vector<unsigned char>& data)
{
    Buffer cdbBuffer(static_cast<unsigned long>(cdb.size()), cdb.data());
    SCSICommand command(cdbBuffer, length == 0 ? DIRECTION_NO_TRANSFER : DIRECTION_READ);
    Buffer in(length);
    if (length != 0) {
        in.Clear();
        command.setReadData(in);
    }
    const Ret ret = drive->scsiPassThruCommand(command);
    const Buffer& read = command.getReadData();
    data.assign(read.data, read.data + (read.data == nullptr ? 0 : read.length));
    return ret.GetReturnCode() == 0 && command.getScsiStatus() == 0;
}

bool smartCommand(HardDrive* drive, uint8_t feature, std::vector<unsigned char>& data)
{
    const bool reads = feature == SmartReadData;
    // PIO data-in of one 512-byte block, or non-data.
    const uint8_t protocol = reads ? 0x08 : 0x06;
    const uint8_t transfer = reads ? 0x0E : 0x00;
    return send(drive, {AtaPassThrough12, protocol, transfer, feature, 1, 0, 0x4F, 0xC2, 0, SmartCommand, 0, 0},
                reads ? SectorSize : 0, data);
}

bool logSense(HardDrive* drive, uint8_t page, std::vector<unsigned char>& data)
{
    return send(drive,
                {LogSense10, 0, static_cast<uint8_t>(CumulativeValues | page), 0, 0, 0, 0,
                 static_cast<uint8_t>(LogAllocation >> 8), static_cast<uint8_t>(LogAllocation & 0xFF), 0},
                LogAllocation, data);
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
    sas = writeErrorsPage = readErrorsPage = temperaturePage = portPage = exceptionsPage = cachePage = false;
    if (argc != 5)
        return 3;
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
    if (!found->isInstanceOf("HardDrive")) {
        std::fputs("The requested feature is not supported on this device.\n", stderr);
        return 2;
    }
    auto* drive = static_cast<HardDrive*>(found);
    const int type = static_cast<int>(drive->getInterfaceType());
    if (type != SasInterface && type != SataInterface) {
        put("Interface type not supported.\n");
        return 2;
    }
    sas = type == SasInterface;
    std::printf("\nController# %d:\n---------------\n", static_cast<int>(adapterNumber) + 1);
    std::printf("%s: %s %s\n", label("Controller Model").c_str(), controller->getDeviceVendor(),
                controller->getDeviceName());
    std::string serial(controller->getSerialNumber() == nullptr ? "" : controller->getSerialNumber());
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
    Frontend::flushAll();
    textLine(CONFIGOUT, "Firmware", drive->getFirmwareLevel() == nullptr ? "" : drive->getFirmwareLevel());
    std::string serial(drive->getSerialNumber() == nullptr ? "" : drive->getSerialNumber());
    trim(serial);
    if (!serial.empty() && !sameWord(serial.c_str(), "none"))
        textLine(CONFIGOUT, "Serial Number", serial.c_str());
    if (drive->getWwn0() != 0 || drive->getWwn1() != 0) {
        char digits[17] = {};
        for (int word = 0; word < 2; ++word) {
            const uint64_t value = word == 0 ? drive->getWwn0() : drive->getWwn1();
            for (int i = 0; i < 4; ++i)
                std::snprintf(digits + word * 8 + i * 2, 3, "%02x", static_cast<unsigned>((value >> (8 * i)) & 0xFF));
        }
        textLine(CONFIGOUT, "World-wide Name", digits);
    }
    std::fflush(CONFIGOUT);
    const unsigned long long bytes = drive->getSize() * 512ull;
    std::printf("%s: %llu bytes [%.2f TB]\n", label("Total Size").c_str(), bytes,
                static_cast<double>(bytes) / 1099511627776.0);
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
    if (powerSaving(drive)) {
        put("The device is either powererd off or in a slow state\n");
        return 2;
    }
    std::vector<unsigned char> data;
    textLine(stdout, "SMARTHealthStatus", smartCommand(drive, SmartReturnStatus, data) ? "Passed" : "Failed/Unknown");
    put("\n");
    if (!smartCommand(drive, SmartReadData, data)) {
        put("The SMART read command failed for SATA drive\n");
        return 1;
    }
    put("ID# ATTRIBUTE_NAME          CURRENT WORST RAW_VALUE\n");
    for (const SmartAttribute& attribute : smartAttributes(data.data(), data.size()))
        std::printf("%3d %-23s %7d %5d %lu\n", attribute.id, smartAttributeName(attribute.id, drive->nonSpinning),
                    attribute.current, attribute.worst, static_cast<unsigned long>(attribute.raw));
    return 0;
}

int SmartStats::sasSmartsStats(HardDrive* drive)
{
    if (powerSaving(drive)) {
        put("The device is either powererd off or in a slow state\n");
        return 2;
    }
    std::vector<unsigned char> list;
    if (!logSense(drive, SupportedPages, list)) {
        put("The supported log pages command failed\n");
        return 2;
    }
    const Common::WireBytes pages(list.data(), list.size());
    const std::size_t end = pages.has(0, 4) ? std::min<std::size_t>(pages.size(), 4u + pages.be16(2)) : 0;
    for (std::size_t at = 4; at < end; ++at) {
        switch (pages.u8(at) & 0x3F) {
        case WriteErrors: writeErrorsPage = true; break;
        case ReadErrors: readErrorsPage = true; break;
        case Temperature: temperaturePage = true; break;
        case ProtocolPort: portPage = true; break;
        case Exceptions: exceptionsPage = true; break;
        case VendorCache: cachePage = true; break;
        default: break;
        }
    }
    printHealth(drive);
    printTemperatures(drive);
    printGrownDefects(drive);
    printErrorCounter(drive, ReadErrors, readErrorsPage, "TotalUncorrectedReadErrors");
    printErrorCounter(drive, WriteErrors, writeErrorsPage, "TotalUncorrectedWriteErrors");
    printCacheInformation(drive);
    printFactoryInformation(drive);
    return 0;
}

void SmartStats::printHealth(HardDrive* drive)
{
    std::vector<unsigned char> page;
    if (!exceptionsPage) {
        textLine(stdout, "SMARTHealthStatus", NotAvailable);
        return;
    }
    LogParameter parameter;
    if (logSense(drive, Exceptions, page) && findLogParameter(page.data(), page.size(), 0x0000, parameter) &&
        parameter.length >= 2 && page[parameter.offset] != 0) {
        std::printf("%s: %s: %d %s: %d\n", label("SMARTHealthStatus").c_str(), "ASC", page[parameter.offset], "ASCQ",
                    page[parameter.offset + 1]);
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
    std::vector<unsigned char> page;
    const bool read = logSense(drive, Temperature, page);
    const char* const labels[] = {current, "Drive Trip Temperature in Celcius"};
    for (uint16_t code = 0; code < 2; ++code) {
        LogParameter parameter;
        if (read && findLogParameter(page.data(), page.size(), code, parameter) && parameter.length >= 2 &&
            page[parameter.offset + 1] != 255)
            std::printf("%s: %d\n", label(labels[code]).c_str(), page[parameter.offset + 1]);
        else
            textLine(stdout, labels[code], NotAvailable);
    }
}

void SmartStats::printGrownDefects(HardDrive* drive)
{
    const char* const name = "ElementsInGrownDefectList";
    std::vector<unsigned char> header;
    uint64_t elements = 0;
    if (send(drive, {ReadDefectData12, GrownList | DefectFormat, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}, 8, header) &&
        header.size() >= 8) {
        const Common::WireBytes bytes(header.data(), header.size());
        if (defectElements(bytes.u8(1) & 0x07, bytes.be32(4), elements)) {
            numberLine(name, elements);
            return;
        }
    }
    if (send(drive, {ReadDefectData10, 0, GrownList | DefectFormat, 0, 0, 0, 0, 0, 4, 0}, 4, header) &&
        header.size() >= 4) {
        const Common::WireBytes bytes(header.data(), header.size());
        if (defectElements(bytes.u8(1) & 0x07, bytes.be16(2), elements)) {
            numberLine(name, elements);
            return;
        }
    }
    textLine(stdout, name, "Unknown");
}

void SmartStats::printErrorCounter(HardDrive* drive, uint8_t code, bool supported, const char* name)
{
    std::vector<unsigned char> page;
    LogParameter parameter;
    if (supported && logSense(drive, code, page) &&
        findLogParameter(page.data(), page.size(), UncorrectedErrors, parameter) && parameter.length <= 8)
        numberLine(name, logParameterValue(page.data(), page.size(), parameter));
    else
        textLine(stdout, name, NotAvailable);
}

void SmartStats::printCacheInformation(HardDrive* drive)
{
    if (!cachePage)
        return;
    std::vector<unsigned char> page;
    if (!logSense(drive, VendorCache, page)) {
        textLine(stdout, "Seagate Cache Info is not available.", NotAvailable);
        return;
    }
    const std::vector<LogParameter> parameters = logParameters(page.data(), page.size(), 5);
    for (std::size_t i = 0; i < 5; ++i) {
        if (i < parameters.size())
            numberLine(CacheLabels[i], logParameterValue(page.data(), page.size(), parameters[i]));
        else
            textLine(stdout, CacheLabels[i], NotAvailable);
    }
}

void SmartStats::printFactoryInformation(HardDrive* drive)
{
    std::vector<unsigned char> page;
    if (!logSense(drive, VendorFactory, page)) {
        textLine(stdout, "Seagate Factory info is not available.", NotAvailable);
        return;
    }
    const auto valueOf = [&](uint16_t code) -> uint64_t {
        LogParameter parameter;
        return findLogParameter(page.data(), page.size(), code, parameter)
                   ? logParameterValue(page.data(), page.size(), parameter)
                   : 0;
    };
    numberLine("Number of hours powered up", valueOf(0x0000) / 60);
    numberLine("Number of minutes until next internal SMART test", valueOf(0x0008));
}
