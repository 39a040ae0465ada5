// SCSI log pages as LOG SENSE returns them: a 4-byte page header (the page
// code in the low six bits of byte 0, the page length in bytes 2-3 counting
// the bytes after the header), then parameters, each a 4-byte parameter
// header (code, control byte, length) and that many value bytes. Numbers
// are big-endian. The pages the program reads are named here once, with
// the tables of the parameters read by their members: the informational
// exception (2Fh), a temperature (0Dh) and a SAS port with its phy log
// descriptors (18h).
//
// Every reader takes only the bytes delivered: a parameter counts when it
// lies whole within both the page length and those bytes, and the walk
// ends at the first that does not; a member a parameter stops short of
// reads 0.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

// The log pages the program reads, by code.
namespace LogPageCodes {

inline constexpr uint8_t SupportedPages = 0x00;
inline constexpr uint8_t WriteErrorCounter = 0x02;
inline constexpr uint8_t ReadErrorCounter = 0x03;
inline constexpr uint8_t Temperature = 0x0D;
inline constexpr uint8_t SelfTestResults = 0x10;
inline constexpr uint8_t ProtocolSpecificPort = 0x18;
inline constexpr uint8_t InformationalExceptions = 0x2F;
// Vendor pages: cache statistics, and the factory page's power-on time.
inline constexpr uint8_t VendorCacheStatistics = 0x37;
inline constexpr uint8_t VendorFactory = 0x3E;

} // namespace LogPageCodes

namespace LogParameterLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"ParameterCode", 0, 2, "WORD"},
    {"ControlByte", 2, 1, "BYTE"},
    {"ParameterLength", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t ParameterCode = at("ParameterCode");
inline constexpr std::size_t ParameterLength = at("ParameterLength");
static_assert(ParameterCode == 0 && at("ControlByte") == 2 && ParameterLength == 3,
              "code, control byte and length in the parameter's first four bytes");

// One parameter the walk found whole: its code, where its header starts in
// the page, the length of its value, and its bytes (header and value).
struct Parameter {
    uint16_t code = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
    const unsigned char* bytes = nullptr;

    std::size_t valueOffset() const { return offset + RecordSize; }
    // The parameter's header and value: a member past its length reads 0.
    Common::ByteReader reader() const { return Common::ByteReader(bytes, RecordSize + length); }
    // The value read most significant byte first; the last 8 bytes of a
    // longer one, 0 for none.
    uint64_t value() const
    {
        const std::size_t taken = length > 8 ? 8 : length;
        return reader().be(RecordSize + length - taken, taken);
    }
};

} // namespace LogParameterLayout

namespace LogPageLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"PageCode", 0, 1, "BYTE"},
    {"SubpageCode", 1, 1, "BYTE"},
    {"PageLength", 2, 2, "WORD"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t PageLength = at("PageLength");
static_assert(at("PageCode") == 0 && at("SubpageCode") == 1 && PageLength == 2, "the page length is bytes 2-3");

// The page code's bits of byte 0 (and of each entry of the supported list).
inline constexpr uint8_t PageCodeMask = 0x3F;

// Whether the page header arrived whole.
inline bool headerArrived(std::size_t delivered) { return delivered >= RecordSize; }

// Where the parameters end: after the page length, or at the bytes
// delivered when they stop first; 0 when the header did not arrive.
inline std::size_t parametersEnd(const Common::ByteReader& page)
{
    if (!page.has(0, RecordSize))
        return 0;
    const std::size_t stated = RecordSize + page.be16(PageLength);
    return stated < page.size() ? stated : page.size();
}

// Hands each parameter that lies whole within the page to `visit`, in page
// order, until `visit` answers false or the next does not lie whole.
template <class Visit> void walkParameters(const void* data, std::size_t delivered, Visit visit)
{
    using LogParameterLayout::Parameter;
    constexpr std::size_t ParameterHeader = LogParameterLayout::RecordSize;
    const Common::ByteReader page(data, delivered);
    const std::size_t end = parametersEnd(page);
    for (std::size_t at = RecordSize; at + ParameterHeader <= end;) {
        const std::size_t length = page.u8(at + LogParameterLayout::ParameterLength);
        if (length > end - at - ParameterHeader)
            return;
        Parameter parameter;
        parameter.code = page.be16(at + LogParameterLayout::ParameterCode);
        parameter.offset = at;
        parameter.length = length;
        parameter.bytes = static_cast<const unsigned char*>(data) + at;
        if (!visit(static_cast<const Parameter&>(parameter)))
            return;
        at += ParameterHeader + length;
    }
}

// The first whole parameter of that code; false when the page holds none.
inline bool findParameter(const void* data, std::size_t delivered, uint16_t code, LogParameterLayout::Parameter& found)
{
    bool present = false;
    walkParameters(data, delivered, [&](const LogParameterLayout::Parameter& parameter) {
        if (parameter.code != code)
            return true;
        found = parameter;
        present = true;
        return false;
    });
    return present;
}

// The supported-pages list (page 00h): one page code an entry, from the
// entries within the page length and the bytes delivered.
struct SupportedPages {
    bool arrived = false;
    uint64_t listed = 0;

    bool lists(uint8_t code) const { return code <= PageCodeMask && ((listed >> code) & 1u) != 0; }
};

inline SupportedPages supportedPages(const void* data, std::size_t delivered)
{
    const Common::ByteReader page(data, delivered);
    SupportedPages pages;
    pages.arrived = headerArrived(delivered);
    const std::size_t end = parametersEnd(page);
    for (std::size_t at = RecordSize; at < end; ++at)
        pages.listed |= uint64_t(1) << (page.u8(at) & PageCodeMask);
    return pages;
}

} // namespace LogPageLayout

// Read and write error counter pages (02h, 03h).
namespace ErrorCounterPageLayout {

inline constexpr uint16_t TotalUncorrectedErrors = 0x0006;

} // namespace ErrorCounterPageLayout

// The vendor factory page (3Eh): minutes powered up, and the minutes until
// the drive's next internal SMART test.
namespace VendorFactoryPageLayout {

inline constexpr uint16_t PowerOnMinutes = 0x0000;
inline constexpr uint16_t MinutesUntilSmartTest = 0x0008;

} // namespace VendorFactoryPageLayout

// Page 2Fh's parameter 0000h, from its header on: the ASC and ASCQ of the
// failure the drive predicts (0 and 0 for none) and its latest
// temperature in degrees Celsius.
namespace InformationalExceptionsParameterLayout {

inline constexpr StructureLayout::Member Members[] = {
    LogParameterLayout::Members[0],
    LogParameterLayout::Members[1],
    LogParameterLayout::Members[2],
    {"AdditionalSenseCode", 4, 1, "BYTE"},
    {"AdditionalSenseCodeQualifier", 5, 1, "BYTE"},
    {"MostRecentTemperatureReading", 6, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 7;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 7 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr uint16_t Code = 0x0000;
inline constexpr std::size_t AdditionalSenseCode = at("AdditionalSenseCode");
inline constexpr std::size_t AdditionalSenseCodeQualifier = at("AdditionalSenseCodeQualifier");
inline constexpr std::size_t MostRecentTemperatureReading = at("MostRecentTemperatureReading");
static_assert(AdditionalSenseCode == 4 && AdditionalSenseCodeQualifier == 5 && MostRecentTemperatureReading == 6,
              "the value bytes follow the parameter header");

// The parameter as the page holds it: `hasSense` when both sense bytes are
// within its length, `hasTemperature` when the reading is.
struct InformationalException {
    bool found = false;
    bool hasSense = false;
    bool hasTemperature = false;
    uint8_t asc = 0;
    uint8_t ascq = 0;
    uint8_t temperature = 0;
};

// The parameter's members from `record`, which starts at its header.
inline InformationalException decode(const Common::ByteReader& record)
{
    InformationalException exception;
    exception.found = true;
    exception.hasSense = record.has(AdditionalSenseCode, 2);
    exception.hasTemperature = record.has(MostRecentTemperatureReading, 1);
    exception.asc = record.u8(AdditionalSenseCode);
    exception.ascq = record.u8(AdditionalSenseCodeQualifier);
    exception.temperature = record.u8(MostRecentTemperatureReading);
    return exception;
}

// The parameter found by the walk: its members within its length.
inline InformationalException read(const void* page, std::size_t delivered)
{
    LogParameterLayout::Parameter parameter;
    if (!LogPageLayout::findParameter(page, delivered, Code, parameter))
        return InformationalException();
    return decode(parameter.reader());
}

// The parameter of an answer to LOG SENSE asked to start at it (parameter
// pointer 0000h, an allocation that holds only its record): the record
// right after the page header, its members read from the bytes delivered,
// whatever length the headers state. Not found when its code did not
// arrive or names another parameter.
inline InformationalException readAtPointer(const void* page, std::size_t delivered)
{
    constexpr std::size_t First = LogPageLayout::RecordSize;
    const Common::ByteReader bytes(page, delivered);
    if (!bytes.has(First + LogParameterLayout::ParameterCode, 2) ||
        bytes.be16(First + LogParameterLayout::ParameterCode) != Code)
        return InformationalException();
    return decode(Common::ByteReader(static_cast<const unsigned char*>(page) + First, delivered - First));
}

} // namespace InformationalExceptionsParameterLayout

// A parameter of the temperature page (0Dh), from its header on: 0000h
// the current temperature, 0001h the reference (trip) temperature, in
// degrees Celsius; FFh is no reading.
namespace TemperatureParameterLayout {

inline constexpr StructureLayout::Member Members[] = {
    LogParameterLayout::Members[0],
    LogParameterLayout::Members[1],
    LogParameterLayout::Members[2],
    {"Reserved4", 4, 1, "RESERVED"},
    {"Temperature", 5, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 6;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 6 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr uint16_t Current = 0x0000;
inline constexpr uint16_t Reference = 0x0001;
inline constexpr uint8_t NoReading = 0xFF;
inline constexpr std::size_t Temperature = at("Temperature");
static_assert(Temperature == 5, "the temperature is the second value byte");

// The reading of a parameter; false when its length stops short of it.
inline bool reading(const LogParameterLayout::Parameter& parameter, uint8_t& celsius)
{
    const Common::ByteReader bytes = parameter.reader();
    if (!bytes.has(Temperature, 1))
        return false;
    celsius = bytes.u8(Temperature);
    return true;
}

} // namespace TemperatureParameterLayout

// A parameter of the SAS protocol-specific port page (18h), from its
// header on: the parameter code is the relative target port; the phy log
// descriptors follow these bytes.
namespace ProtocolSpecificPortParameterLayout {

inline constexpr StructureLayout::Member Members[] = {
    StructureLayout::renamed("RelativeTargetPortIdentifier", LogParameterLayout::Members[0]),
    LogParameterLayout::Members[1],
    LogParameterLayout::Members[2],
    {"ProtocolIdentifier", 4, 1, "BYTE"},
    {"Reserved5", 5, 1, "RESERVED"},
    {"GenerationCode", 6, 1, "BYTE"},
    {"NumberOfPhys", 7, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 8;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 8 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t RelativeTargetPort = at("RelativeTargetPortIdentifier");
inline constexpr std::size_t ProtocolIdentifier = at("ProtocolIdentifier");
inline constexpr std::size_t GenerationCode = at("GenerationCode");
inline constexpr std::size_t NumberOfPhys = at("NumberOfPhys");
inline constexpr std::size_t FirstPhyDescriptor = RecordSize;
static_assert(ProtocolIdentifier == 4 && GenerationCode == 6 && NumberOfPhys == 7,
              "the port's bytes follow the parameter header");

struct Port {
    uint16_t relativeTargetPort = 0;
    uint8_t protocolIdentifier = 0;
    uint8_t generationCode = 0;
    uint8_t numberOfPhys = 0;
};

inline Port read(const Common::ByteReader& parameter)
{
    Port port;
    port.relativeTargetPort = parameter.be16(RelativeTargetPort);
    port.protocolIdentifier = parameter.u8(ProtocolIdentifier);
    port.generationCode = parameter.u8(GenerationCode);
    port.numberOfPhys = parameter.u8(NumberOfPhys);
    return port;
}

} // namespace ProtocolSpecificPortParameterLayout

// A SAS phy log descriptor of page 18h, through its four error counters
// (later descriptors carry phy event descriptors after them).
namespace PhyLogDescriptorLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"Reserved0", 0, 1, "RESERVED"},
    {"PhyIdentifier", 1, 1, "BYTE"},
    {"Reserved2", 2, 1, "RESERVED"},
    {"PhyLogDescriptorLength", 3, 1, "BYTE"},
    {"AttachedDeviceTypeAndReason", 4, 1, "BYTE"},
    {"ReasonAndNegotiatedLogicalLinkRate", 5, 1, "BYTE"},
    {"AttachedInitiatorPortProtocols", 6, 1, "BYTE"},
    {"AttachedTargetPortProtocols", 7, 1, "BYTE"},
    {"SasAddress", 8, 8, "BYTE []"},
    {"AttachedSasAddress", 16, 8, "BYTE []"},
    {"AttachedPhyIdentifier", 24, 1, "BYTE"},
    {"Reserved25", 25, 7, "RESERVED []"},
    {"InvalidDwordCount", 32, 4, "DWORD"},
    {"RunningDisparityErrorCount", 36, 4, "DWORD"},
    {"LossOfDwordSynchronizationCount", 40, 4, "DWORD"},
    {"PhyResetProblemCount", 44, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 48;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 48 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t PhyIdentifier = at("PhyIdentifier");
inline constexpr std::size_t AttachedDeviceTypeAndReason = at("AttachedDeviceTypeAndReason");
inline constexpr std::size_t ReasonAndLinkRate = at("ReasonAndNegotiatedLogicalLinkRate");
inline constexpr std::size_t AttachedInitiatorPortProtocols = at("AttachedInitiatorPortProtocols");
inline constexpr std::size_t AttachedTargetPortProtocols = at("AttachedTargetPortProtocols");
inline constexpr std::size_t SasAddress = at("SasAddress");
inline constexpr std::size_t AttachedSasAddress = at("AttachedSasAddress");
inline constexpr std::size_t AttachedPhyIdentifier = at("AttachedPhyIdentifier");
inline constexpr std::size_t InvalidDwordCount = at("InvalidDwordCount");
inline constexpr std::size_t RunningDisparityErrorCount = at("RunningDisparityErrorCount");
inline constexpr std::size_t LossOfDwordSynchronizationCount = at("LossOfDwordSynchronizationCount");
inline constexpr std::size_t PhyResetProblemCount = at("PhyResetProblemCount");
inline constexpr std::size_t AddressSize = field("SasAddress").size;
static_assert(PhyIdentifier == 1 && AttachedDeviceTypeAndReason == 4 && SasAddress == 8 && AttachedSasAddress == 16 &&
                  AttachedPhyIdentifier == 24 && InvalidDwordCount == 32 && PhyResetProblemCount == 44 &&
                  AddressSize == 8 && field("AttachedSasAddress").size == AddressSize,
              "the phy log descriptor's members at their wire offsets");

// The descriptor's fields, the packed codes split: a member the bytes stop
// short of reads 0, an address byte by byte.
struct PhyLog {
    uint8_t phyIdentifier = 0;
    uint8_t attachedDeviceType = 0;        // bits 6-4 of byte 4
    uint8_t attachedReason = 0;            // bits 3-0 of byte 4
    uint8_t reason = 0;                    // bits 7-4 of byte 5
    uint8_t negotiatedLogicalLinkRate = 0; // bits 3-0 of byte 5
    uint8_t attachedInitiatorProtocols = 0;
    uint8_t attachedTargetProtocols = 0;
    uint8_t sasAddress[AddressSize] = {};
    uint8_t attachedSasAddress[AddressSize] = {};
    uint8_t attachedPhyIdentifier = 0;
    uint32_t invalidDwordCount = 0;
    uint32_t runningDisparityErrorCount = 0;
    uint32_t lossOfDwordSynchronizationCount = 0;
    uint32_t phyResetProblemCount = 0;
};

// The descriptor that starts at `descriptor` within `bytes`.
inline PhyLog read(const Common::ByteReader& bytes, std::size_t descriptor)
{
    const auto byte = [&](std::size_t offset) { return bytes.u8(descriptor + offset); };
    PhyLog phy;
    phy.phyIdentifier = byte(PhyIdentifier);
    phy.attachedDeviceType = static_cast<uint8_t>((byte(AttachedDeviceTypeAndReason) >> 4) & 0x07);
    phy.attachedReason = static_cast<uint8_t>(byte(AttachedDeviceTypeAndReason) & 0x0F);
    phy.reason = static_cast<uint8_t>((byte(ReasonAndLinkRate) >> 4) & 0x0F);
    phy.negotiatedLogicalLinkRate = static_cast<uint8_t>(byte(ReasonAndLinkRate) & 0x0F);
    phy.attachedInitiatorProtocols = byte(AttachedInitiatorPortProtocols);
    phy.attachedTargetProtocols = byte(AttachedTargetPortProtocols);
    for (std::size_t i = 0; i < AddressSize; ++i) {
        phy.sasAddress[i] = byte(SasAddress + i);
        phy.attachedSasAddress[i] = byte(AttachedSasAddress + i);
    }
    phy.attachedPhyIdentifier = byte(AttachedPhyIdentifier);
    phy.invalidDwordCount = bytes.be32(descriptor + InvalidDwordCount);
    phy.runningDisparityErrorCount = bytes.be32(descriptor + RunningDisparityErrorCount);
    phy.lossOfDwordSynchronizationCount = bytes.be32(descriptor + LossOfDwordSynchronizationCount);
    phy.phyResetProblemCount = bytes.be32(descriptor + PhyResetProblemCount);
    return phy;
}

} // namespace PhyLogDescriptorLayout

} // namespace StructureLayouts
