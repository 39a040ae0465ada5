/*
 * Fetches the phy error log of a hard drive with a pass-through command and prints it, and also
 * prints the error counters a controller keeps for its own phys. The two drive requests build
 * different commands and share requestLog, which stores the received bytes in the global
 * phyErrorReadData and then calls the matching printer. The drive printers take their input from
 * that global, so it must be filled before they run. The outcome travels through the global
 * internalRet, which the SAS printer can overwrite. The controller functions read their values
 * from model objects and use none of this state.
 */
#include "frontend/printers/PhyErrorLogPrinters.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/settings/Globals.h"
#include "frontend/printers/PhysicalDevicePrinter.h"
#include "frontend/printers/PrintLines.h"
#include "common/bytes/WireBytes.h"
#include "common/records/LogPageLayouts.h"

#include <cstdio>
#include <string>

using Common::WireBytes;
using Listing::format;
using Listing::write;

// Set by requestLog for each drive and read when its log ends, to decide whether a separator
// follows.
bool allDevices = false;
// Holds the log of the drive requested last; the next successful request replaces it.
Buffer phyErrorReadData;

namespace {

constexpr const char* Separator =
    "--------------------------------------------------------------------------------\n";
namespace Port = StructureLayouts::ProtocolSpecificPortParameterLayout;
namespace PhyLog = StructureLayouts::PhyLogDescriptorLayout;
// A SAS port's protocol identifier has both of these bits.
constexpr uint8_t SasProtocolBits = 0x06;
// Returned both when the drive answers with a SCSI error status and when a SAS parameter carries
// the wrong protocol.
constexpr int InvalidLogCode = -9;
// The size in bytes of the log page, and so the upper bound of the walk over SATA counters.
constexpr std::size_t SataLogPage = 512;

// The texts of the SAS codes below their reserved ranges.
constexpr const char* AttachedDeviceTypes[] = {
    "No device attached", "End device", "Expander device", "Expander device (fanout)",
};
// The position in each of these tables is the code itself, so entries must not be reordered or
// removed; a reserved code in the middle needs a null entry to keep its place.
constexpr const char* AttachedReasons[] = {
    "Unknown",
    "Power ON",
    "Hard reset",
    "SMP PHY control function",
    "Loss of DWORD synchronization",
    "MUX mix up",
    "I_T nexus loss timeout for STP/SATA",
    "Break timeout timer expired",
    "PHY test function stopped",
    "Expander device reduced functionality",
};
// Null where the code is reserved.
constexpr const char* NegotiatedLinkRates[] = {
    "PHY enabled - unknown",
    "PHY disabled",
    "PHY enabled - speed negotiation failed",
    "PHY enabled - SATA spinup hold state",
    "PHY enabled - port selector",
    "PHY enabled - reset in progress",
    "PHY enabled - unsupported PHY attached",
    nullptr,
    "PHY enabled - 1.5 Gbps",
    "PHY enabled - 3 Gbps",
    "PHY enabled - 6 Gbps",
};

// Taking the array by reference lets the compiler supply its length, so the bound follows the
// table when it grows. Codes past the end give null, the same answer as a reserved entry inside
// the table.
template <std::size_t N>
const char* listed(const char* const (&texts)[N], unsigned code)
{
    return code < N ? texts[code] : nullptr;
}

// Fills the caller's buffer, which must have room for CodeTextSize bytes, and returns it so that
// the call can stand as an argument. A null text selects the reserved form, whose single
// placeholder takes the code: link rate 7, null in its table, and 11, past its end, become
// "Reserved [7]" and "Reserved [11]".
char* codeText(const char* text, const char* reservedForm, unsigned code, char* buffer)
{
    if (text != nullptr)
        std::snprintf(buffer, CodeTextSize, "%s", text);
    else
        std::snprintf(buffer, CodeTextSize, reservedForm, code);
    return buffer;
}

struct CounterDescription {
    unsigned short id;
    const char* text;
};
// The ids have gaps, such as 0x00C and 0x00E, so this table is searched by id and not indexed.
constexpr CounterDescription CounterDescriptions[] = {
    {0x001, "Command failed due to ICRC error"},
    {0x002, "R_ERR response for data FIS"},
    {0x003, "R_ERR response for device-to-host data FIS"},
    {0x004, "R_ERR response for host-to-device data FIS"},
    {0x005, "R_ERR response for non-data FIS"},
    {0x006, "R_ERR response for device-to-host non-data FIS"},
    {0x007, "R_ERR response for host-to-device non-data FIS"},
    {0x008, "Device-to-Host non-data FIS retries"},
    {0x009, "Transition from drive PHYRDY to drive PHYRDYn"},
    {0x00A, "Register device to host FISes sent due to a COMRESET"},
    {0x00B, "CRC errors within a host-to-device FIS"},
    {0x00D, "Non-CRC errors within a host-to-device FIS"},
    {0x00F, "R_ERR response for host-to-device data FIS due to CRC errors"},
    {0x010, "R_ERR response for host-to-device data FIS due to non-CRC errors"},
    {0x012, "R_ERR response for host-to-device non-data FIS due to CRC errors"},
    {0x013, "R_ERR response for host-to-device non-data FIS due to non-CRC errors"},
    {0xC00, "(Port Multiplier) host-to-device non-data FIS R_ERR ending status due to collision"},
    {0xC01, "(Port Multiplier) Signature register - device-to-host FISes"},
    {0xC02, "(Port Multiplier) Corrupt CRC propagation of device-to-host FISes"},
};

std::string decimal(long long value) { return format("%lld", value); }

// Sends the drive request and keeps the bytes of the log that arrived.
Ret requestLog(HardDrive* drive, bool allDevicesIN, SCSICommand& command, void (*printer)(HardDrive*))
{
    // Must be set before the printer runs, because the printer's closing lines depend on it.
    allDevices = allDevicesIN;
    internalRet = drive->scsiPassThruCommand(command);
    // A SCSI error status is reported as the log's own error code, whatever the pass-through call
    // returned, and nothing is printed.
    if (command.getScsiStatus() != 0)
        return Ret(InvalidLogCode);
    if (internalRet.ReturnCode == 0) {
        // The bytes must be stored before the printer is called, since it receives the drive
        // alone.
        phyErrorReadData = command.receivedData();
        printer(drive);
    }
    // Read again after printing on purpose: a failure that the SAS printer records in internalRet
    // reaches the caller this way.
    return internalRet;
}

void closeDriveLog()
{
    if (allDevices)
        write(Separator);
}

// Takes one bit per protocol, from bit 3 down to bit 1. The value 0x0A therefore prints SSP 1, STP
// 0, SMP 1.
std::string portFlags(uint8_t flags)
{
    return format("SSP - %d  STP - %d  SMP - %d", (flags >> 3) & 1, (flags >> 2) & 1, (flags >> 1) & 1);
}

std::string sasAddress(const uint8_t (&address)[PhyLog::AddressSize])
{
    std::string text = "0x";
    // Two digits per byte keep leading zeros, so a byte of 5 adds "05" and the text has a fixed
    // length.
    for (uint8_t byte : address)
        text += format("%02x", byte);
    return text;
}

} // namespace

char* getAttachedDeviceTypeString(unsigned code, char* buffer)
{
    return codeText(listed(AttachedDeviceTypes, code), "Reserved [%d]", code, buffer);
}

char* getNegotiatedLinkRateString(unsigned code, char* buffer)
{
    return codeText(listed(NegotiatedLinkRates, code), "Reserved [%d]", code, buffer);
}

// Reserved reasons are shown in hex, unlike the other two code texts: code 10 gives "Reserved
// [0xa]".
char* getAttachedDeviceReasonString(unsigned code, char* buffer)
{
    return codeText(listed(AttachedReasons, code), "Reserved [0x%x]", code, buffer);
}

// Ids without a row yield "Unknown" and never null, so the result can go straight into a format.
const char* getDescFromID(unsigned short id)
{
    for (const CounterDescription& row : CounterDescriptions)
        if (row.id == id)
            return row.text;
    return "Unknown";
}

// The result is an error when the command fails or when the page holds a parameter that is not for
// a SAS port.
Ret getSASPhyErrorLog(HardDrive* drive, bool allDevicesIN)
{
    SCSICommand command;
    command.initLogSenseCommand(StructureLayouts::LogPageCodes::ProtocolSpecificPort);
    return requestLog(drive, allDevicesIN, command, printSASPhyErrorLog);
}

Ret getSATAPhyErrorLog(HardDrive* drive, bool allDevicesIN)
{
    SCSICommand command;
    command.initATAReadLogExt();
    return requestLog(drive, allDevicesIN, command, printSATAPhyErrorLog);
}

void printSASPhyErrorLog(HardDrive* drive)
{
    printHardDriveInformation(drive);
    write("Protocol Specific port log page for SAS SSP:\n--------------------------------------------\n\n");
    // Each parameter that lies whole within the page and the bytes read.
    StructureLayouts::LogPageLayout::walkParameters(
        phyErrorReadData.data, static_cast<std::size_t>(phyErrorReadData.length),
        [](const StructureLayouts::LogParameterLayout::Parameter& parameter) {
            // An empty parameter has no protocol byte to test and is let through. For others both
            // bits must be set: 0x06 passes, while 0x05 leaves just one of them and is refused.
            if (parameter.length != 0 &&
                (parameter.reader().u8(Port::ProtocolIdentifier) & SasProtocolBits) != SasProtocolBits) {
                write("\nProtocol identifier is invalid\n\n");
                // The callback's return value speaks to the walk alone, so the error is left in
                // the global for requestLog to return.
                internalRet = Ret(InvalidLogCode);
                return false;
            }
            // The view begins at the parameter's header and covers header plus body, because the
            // field offsets used on it count from the header.
            printSasProtocolSpecificData(Common::WireBytes(phyErrorReadData.data + parameter.offset,
                                                           StructureLayouts::LogParameterLayout::RecordSize +
                                                               parameter.length));
            return true;
        });
    // Runs after a refused parameter too, so the next drive's log still starts after a separator.
    closeDriveLog();
}

void printSasProtocolSpecificData(const Common::WireBytes& parameter)
{
    // An empty parameter contributes just the blank line at the end.
    if (parameter.u8(StructureLayouts::LogParameterLayout::ParameterLength) != 0) {
        constexpr int Width = 45;
        const Port::Port port = Port::read(parameter);
        // The values of the first phy descriptor.
        const PhyLog::PhyLog phy = PhyLog::read(parameter, Port::FirstPhyDescriptor);
        // Shared by the four coded fields below. Each line must be written before the next text is
        // made, since that overwrites the buffer; two of these calls in one line would show the
        // same text twice.
        char text[CodeTextSize];
        Listing::line(0, "Relative Target Port ID", decimal(port.relativeTargetPort), Width);
        Listing::line(1, "Generation Code", decimal(port.generationCode), Width);
        Listing::line(1, "Number of PHYs", decimal(port.numberOfPhys), Width);
        Listing::line(1, "PHY Identifier", decimal(phy.phyIdentifier), Width);
        Listing::line(2, "Attached Device Type", getAttachedDeviceTypeString(phy.attachedDeviceType, text), Width);
        Listing::line(2, "Attached Reason", getAttachedDeviceReasonString(phy.attachedReason, text), Width);
        Listing::line(2, "Reason", getAttachedDeviceReasonString(phy.reason, text), Width);
        Listing::line(2, "Negotiated Logical Link Rate", getNegotiatedLinkRateString(phy.negotiatedLogicalLinkRate, text),
                      Width);
        Listing::line(2, "Attached Initiator Port", portFlags(phy.attachedInitiatorProtocols), Width);
        Listing::line(2, "Attached Target Port", portFlags(phy.attachedTargetProtocols), Width);
        Listing::line(2, "SAS Address", sasAddress(phy.sasAddress), Width);
        Listing::line(2, "Attached SAS Address", sasAddress(phy.attachedSasAddress), Width);
        Listing::line(2, "Attached PHY Identifier", decimal(phy.attachedPhyIdentifier), Width);
        Listing::line(2, "Invalid DWORD Count", decimal(phy.invalidDwordCount), Width);
        Listing::line(2, "Running Disparity Error Count", decimal(phy.runningDisparityErrorCount), Width);
        Listing::line(2, "Loss of DWORD Synchronization Count", decimal(phy.lossOfDwordSynchronizationCount), Width);
        Listing::line(2, "PHY Reset Problem Count", decimal(phy.phyResetProblemCount), Width);
    }
    write("\n");
}

void printSATAPhyErrorLog(HardDrive* drive)
{
    // At most the one 512-byte page, and of it only the bytes that arrived:
    // a counter whose value did not arrive ends the walk.
    const std::size_t read = phyErrorReadData.length < SataLogPage ? static_cast<std::size_t>(phyErrorReadData.length)
                                                                  : SataLogPage;
    // The reader is limited to the bytes that arrived, so the bounds tests of the walk stop at
    // short data rather than at the nominal page size.
    const Common::ByteReader page(phyErrorReadData.data, read);
    printHardDriveInformation(drive);
    write("SATA Phy Event Counters:\n------------------------\n\n");
    // The four bytes before the first counter are reserved; they are shown just when one of them
    // is not zero.
    if (page.le32(0) != 0)
        write(format("[Reserved: 0x%02x 0x%02x 0x%02x 0x%02x]\n\n", page.u8(0), page.u8(1), page.u8(2), page.u8(3)));
    write("ID      Size     Value  Description\n");
    // Each record is a 2-byte head followed by its value, and the first one starts after the
    // reserved bytes. The step is taken at the end of the body, because it depends on the size
    // read there.
    for (std::size_t at = 4; page.has(at, 2);) {
        const uint16_t word = page.le16(at);
        const unsigned id = word & 0xfff;
        // Bits 12 to 14 give the value's size in 16-bit words and the low 12 bits the id. A head
        // of 0x2001 is counter 0x001 with a 4-byte value.
        const std::size_t bytes = 2u * ((word >> 12) & 0x7);
        // Id 0 ends the list. A size of 0, or above 8 bytes, cannot be a counter, and its length
        // could not be relied on to find the next record, so the walk ends there too.
        if (bytes < 2 || bytes > 8 || id == 0 || !page.has(at + 2, bytes))
            break;
        // A 2-byte value must not be read as four bytes, or the head of the next record would be
        // mixed into it.
        const uint32_t low = bytes == 2 ? page.le16(at + 2) : page.le32(at + 2);
        write(format("0x%04x  %d%13d  %s\n", id, static_cast<int>(bytes), static_cast<int32_t>(low),
                     getDescFromID(static_cast<unsigned short>(id))));
        // Moves past head and value: a 4-byte counter at offset 4 puts the next head at 10.
        at += 2 + bytes;
    }
    if (allDevices)
        write(std::string("\n") + Separator);
}

void displayControllerPHYLogBanner(Adapter* controller)
{
    constexpr int Width = 18;
    write("Controller PHY Error Log:\n=========================\n\n");
    // Adapter ids count from 0 and the listing from 1, so adapter 0 is shown as controller 1.
    Listing::line(0, "Controller ID", decimal(static_cast<long long>(controller->getAddr().getAdapterID()) + 1),
                  Width);
    // Vendor and name share one line, so it is formatted here with the same label width to keep
    // the columns aligned.
    write(format("%s: %s %s\n", formattedLabel(0, "Controller Model", Width).c_str(), controller->getDeviceVendor(),
                 controller->getDeviceName()));
    write("\n");
}

// Prints one phy per call, with the closing blank line separating it from the next. The phy is
// read without a null test, so the caller must pass a real object.
void displayControllerPHYInfo(SASPhy* phy)
{
    constexpr int Width = 47;
    Listing::line(1, "PHY Identifier", decimal(phy->getPhyIdentifier()), Width);
    Listing::line(2, "Invalid DWORD Count", decimal(phy->getInvalidDwordCount()), Width);
    Listing::line(2, "Running Disparity Error Count", decimal(phy->getRunningDisparityErrorCount()), Width);
    Listing::line(2, "Loss of DWORD Synchronization Count", decimal(phy->getLossOfDwordSyncCount()), Width);
    Listing::line(2, "PHY Reset Problem Count", decimal(phy->getPhyResetProblemCount()), Width);
    write("\n");
}
