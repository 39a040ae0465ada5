#include "frontend/printers/SmpResponsePrinters.h"

#include "common/bytes/WireText.h"
#include "RaidLib/types/Buffer.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/printers/PrintLines.h"
#include "common/bytes/WireBytes.h"
#include "common/records/SmpResponseLayouts.h"

#include <cstdio>
#include <string>

using Common::WireBytes;
using Listing::format;
using Listing::write;

namespace {

constexpr unsigned long RowLength = 16;
constexpr unsigned long HalfRow = 8;
// A full row's byte part: sixteen "%02x " and the "- " between the halves.
constexpr size_t FullRowWidth = RowLength * 3 + 2;

Common::WireBytes view(const Buffer& frame)
{
    return Common::WireBytes(frame.data, static_cast<std::size_t>(frame.length));
}

std::string dumpHeader()
{
    std::string text = "RAW DATA:\n---------\nByte  ";
    for (unsigned column = 0; column < RowLength; ++column) {
        text += format("%02u ", column);
        if (column == HalfRow - 1)
            text += "- ";
    }
    return text + "\n\n";
}

// The "%02x " groups of the row at `offset`, "- " between the halves unless
// bare (only when a ninth byte follows).
std::string rowBytes(const Common::WireBytes& bytes, std::size_t offset, bool bare)
{
    std::string text;
    for (std::size_t i = offset; i < bytes.size() && i < offset + RowLength; ++i) {
        text += format("%02x ", bytes.u8(i));
        if (!bare && i == offset + HalfRow - 1 && i + 1 < bytes.size())
            text += "- ";
    }
    return text;
}

std::string rowCharacters(const Common::WireBytes& bytes, std::size_t offset)
{
    std::string text;
    for (std::size_t i = offset; i < bytes.size() && i < offset + RowLength; ++i) {
        const uint8_t c = bytes.u8(i);
        text += (c >= 0x21 && c <= 0x7e) ? format("%c ", c) : std::string(". ");
    }
    return text;
}

// A text field of a frame as the listing shows it.
template <std::size_t N>
std::string textOf(const char (&field)[N])
{
    return Common::textAt(Common::ByteReader(field, N), 0, N);
}

// The mapped part's opening: the title with its underline and a blank
// line, then the mapped-data heading.
void mappedHeading(const char* title)
{
    const std::string name(title);
    write("\n" + name + "\n" + std::string(name.size(), '-') + "\n\n" + "MAPPED DATA:\n------------\n");
}

const char* attachedDeviceType(const StructureLayouts::SmpDiscoverLayout::Discover& frame)
{
    const unsigned type = frame.attachedDeviceType;
    const unsigned targets = frame.attachedTargetProtocols & 0xf;
    const bool virtualPhy = frame.virtualPhy;
    const bool initiatorsForVirtual = (frame.attachedInitiatorProtocols & 0x0a) == 0x0a;
    if (type == 1) {
        if (targets != 0x8 && targets != 0x1)
            return nullptr;
        const bool sas = targets == 0x8;
        if (!virtualPhy)
            return sas ? "SAS" : "SATA";
        if (!initiatorsForVirtual)
            return nullptr;
        return sas ? "VIRTUAL SAS PHY" : "VIRTUAL SATA PHY";
    }
    if ((type == 2 || type == 3) && (frame.attachedTargetProtocols & 0x2) != 0)
        return "EXPANDER";
    return nullptr;
}

// The negotiated logical link rate in Gbps, 0 when not known.
int linkRateGbps(const StructureLayouts::SmpDiscoverLayout::Discover& frame)
{
    const unsigned rate = frame.negotiatedLogicalLinkRate;
    auto has = [rate](unsigned bits) { return (rate & bits) == bits; };
    if (has(0xb))
        return 12;
    if (has(0x9))
        return 3;
    if (has(0xa))
        return 6;
    return 0;
}

// The printers' common frame: the mapped fields when `mapping` is on and
// the frame holds them (title, underline, blank line and the mapped-data
// heading first), then the frame's dump.
template <class Fields>
void respond(const Buffer& frame, unsigned long needed, bool mapping, const char* title, bool withCharacters,
             bool bare, Fields fields)
{
    if (mapping && frame.length >= needed) {
        mappedHeading(title);
        fields(view(frame));
    }
    if (withCharacters)
        printSMPRawDataWithAscii(frame);
    else
        printSMPRawData(frame, bare);
}

} // namespace

void printSMPRawData(const Buffer& frame, bool bare)
{
    const Common::WireBytes bytes = view(frame);
    std::string text = bare ? std::string() : dumpHeader();
    for (std::size_t offset = 0; offset < bytes.size(); offset += RowLength) {
        if (!bare)
            text += format("%02zx:   ", offset);
        text += rowBytes(bytes, offset, bare);
        if (!bare)
            text += "\n";
    }
    write(text);
}

void printSMPRawDataWithAscii(const Buffer& frame)
{
    const Common::WireBytes bytes = view(frame);
    std::string text = dumpHeader();
    for (std::size_t offset = 0; offset < bytes.size(); offset += RowLength) {
        std::string row = rowBytes(bytes, offset, false);
        if (row.size() < FullRowWidth)
            row.append(FullRowWidth - row.size(), ' ');
        text += format("%02zx:   ", offset) + row + "   " + rowCharacters(bytes, offset) + "\n";
    }
    write(text);
}

void printSMPResponse(uint8_t function, const Buffer& frame, bool withCharacters, bool rawOnly)
{
    switch (function) {
    case 0x00: printSMPReportGeneralResponse(frame, withCharacters, rawOnly); break;
    case 0x01: printSMPReportManufacturerResponse(frame, withCharacters); break;
    case 0x10: printSMPDiscoverFunctionResponse(frame, withCharacters, rawOnly); break;
    case 0x11: printSMPPhyErrorLogResponse(frame, withCharacters, rawOnly); break;
    default: printSMPRawData(frame, rawOnly); break;
    }
}

void printSMPReportGeneralResponse(const Buffer& frame, bool withCharacters, bool rawOnly)
{
    respond(frame, ReportGeneralMappedBytes, !rawOnly, "SMP REPORT GENERAL RESPONSE:", withCharacters, rawOnly,
            [](const Common::WireBytes& bytes) {
                const StructureLayouts::SmpReportGeneralLayout::ReportGeneral general =
                    StructureLayouts::SmpReportGeneralLayout::read(bytes.data(), bytes.size());
                Listing::line(0, "Number of PHYs", format("%d", general.phyCount), 20);
                write("\n");
            });
}

void printSMPReportManufacturerResponse(const Buffer& frame, bool withCharacters)
{
    respond(frame, ReportManufacturerMappedBytes, true, "SMP REPORT MANUFACTURERS RESPONSE:", withCharacters, false,
            [](const Common::WireBytes& bytes) {
                constexpr int Width = 30;
                const StructureLayouts::SmpReportManufacturerLayout::ReportManufacturer answer =
                    StructureLayouts::SmpReportManufacturerLayout::read(bytes.data(), bytes.size());
                Listing::line(0, "Vendor ID", textOf(answer.vendor), Width);
                Listing::line(0, "Product ID", textOf(answer.product), Width);
                Listing::line(0, "Product Revision Level", textOf(answer.revision), Width);
                Listing::line(0, "Component Vendor ID", textOf(answer.componentVendor), Width);
                Listing::line(0, "Component ID", format("%04x", answer.componentIdentifier), Width);
                write(format("%s: %02x", formattedLabel(0, "Component Rev Level", Width).c_str(),
                             answer.componentRevision));
                write("\n\n");
            });
}

void printSMPDiscoverFunctionResponse(const Buffer& frame, bool withCharacters, bool rawOnly)
{
    respond(frame, DiscoverMappedBytes, !rawOnly, "SMP DISCOVER FUNCTION RESPONSE:", withCharacters, rawOnly,
            [](const Common::WireBytes& bytes) {
                constexpr int Width = 35;
                const StructureLayouts::SmpDiscoverLayout::Discover answer = StructureLayouts::SmpDiscoverLayout::read(bytes.data(), bytes.size());
                Listing::line(0, "PHY Identifier", format("%d", answer.phyIdentifier), Width);
                Listing::line(0, "Attached SAS Address",
                              format("%016llX", static_cast<unsigned long long>(answer.attachedSasAddressValue())),
                              Width);
                if (const int rate = linkRateGbps(answer))
                    Listing::line(0, "Negotiated Logical Link Rate", format("%d Gbps", rate), Width);
                if (const char* type = attachedDeviceType(answer))
                    Listing::line(0, "Attached Device Type", type, Width);
                write("\n");
            });
}

void printSMPPhyErrorLogResponse(const Buffer& frame, bool withCharacters, bool rawOnly)
{
    respond(frame, PhyErrorLogMappedBytes, !rawOnly, "SMP REPORT PHY ERROR LOG RESPONSE:", withCharacters, rawOnly,
            [](const Common::WireBytes& bytes) {
                constexpr int Width = 45;
                const StructureLayouts::SmpReportPhyErrorLogLayout::PhyErrorLog log =
                    StructureLayouts::SmpReportPhyErrorLogLayout::read(bytes.data(), bytes.size());
                Listing::line(0, "PHY Identifier", format("%d", log.phyIdentifier), Width);
                Listing::line(0, "Invalid DWORD Count", format("%u", log.invalidDwordCount), Width);
                Listing::line(0, "Running Disparity Error Count", format("%u", log.runningDisparityErrorCount), Width);
                Listing::line(0, "Loss of DWORD Synchronization Count",
                              format("%u", log.lossOfDwordSynchronizationCount), Width);
                Listing::line(0, "PHY Reset Problem Count", format("%u", log.phyResetProblemCount), Width);
                write("\n");
            });
}

bool validateSMPResponse(const Buffer& frame)
{
    const Common::WireBytes bytes = view(frame);
    const char* reason = "\nThe SMP Command Failed\n";
    constexpr std::size_t FunctionResult = StructureLayouts::SmpResponseHeaderLayout::FunctionResult;
    if (bytes.has(FunctionResult, 1)) {
        switch (bytes.u8(FunctionResult)) {
        case StructureLayouts::SmpResponseHeaderLayout::FunctionAccepted: return true;
        case 0x03: reason = "\nInvalid Request Frame Length\n"; break;
        case 0x10: reason = "\nThe PHY Identifier does not exist\n"; break;
        case 0x16: reason = "\nThis PHY is Vacant\n"; break;
        default: break;
        }
    }
    std::fputs(reason, stdout);
    return false;
}
