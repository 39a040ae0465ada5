// The SAS expander's SMP response frames the program reads: REPORT GENERAL
// (00h), REPORT MANUFACTURER INFORMATION (01h), DISCOVER (10h) and REPORT
// PHY ERROR LOG (11h), one table each with one reader. Every frame starts with the frame type
// (41h), the function, the function result and the response length in
// dwords; multi-byte numbers are big-endian and the frame ends in its CRC.
// A reader takes only the bytes delivered: the response length in the
// frame bounds nothing, and a member the frame stops short of reads 0.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

// The four bytes every response frame starts with; each frame's table
// begins with them.
namespace SmpResponseHeaderLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"FrameType", 0, 1, "BYTE"},
    {"Function", 1, 1, "BYTE"},
    {"FunctionResult", 2, 1, "BYTE"},
    {"ResponseLength", 3, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 4;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t FunctionResult = at("FunctionResult");
// The function result of a frame the expander carried out.
inline constexpr uint8_t FunctionAccepted = 0x00;

} // namespace SmpResponseHeaderLayout

namespace SmpReportGeneralLayout {

inline constexpr StructureLayout::Member Members[] = {
    SmpResponseHeaderLayout::Members[0],
    SmpResponseHeaderLayout::Members[1],
    SmpResponseHeaderLayout::Members[2],
    SmpResponseHeaderLayout::Members[3],
    {"ExpanderChangeCount", 4, 2, "WORD"},
    {"ExpanderRouteIndexes", 6, 2, "WORD"},
    {"LongResponse", 8, 1, "BYTE"},
    {"NumberOfPhys", 9, 1, "BYTE"},
    {"RouteFlags", 10, 1, "BYTE"},
    {"Reserved11", 11, 1, "RESERVED"},
    {"EnclosureLogicalIdentifier", 12, 8, "BYTE []"},
    {"Reserved20", 20, 8, "RESERVED []"},
    {"Crc", 28, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 32;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 32 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The bytes a frame needs for everything the reader takes.
inline constexpr std::size_t ReadBytes = field("NumberOfPhys").end();

struct ReportGeneral {
    bool hasPhyCount = false;
    uint8_t phyCount = 0;
};

inline ReportGeneral read(const void* frame, std::size_t delivered)
{
    constexpr std::size_t PhyCount = at("NumberOfPhys");
    const Common::ByteReader bytes(frame, delivered);
    ReportGeneral general;
    general.hasPhyCount = bytes.has(PhyCount, 1);
    general.phyCount = bytes.u8(PhyCount);
    return general;
}

} // namespace SmpReportGeneralLayout

namespace SmpReportManufacturerLayout {

inline constexpr StructureLayout::Member Members[] = {
    SmpResponseHeaderLayout::Members[0],
    SmpResponseHeaderLayout::Members[1],
    SmpResponseHeaderLayout::Members[2],
    SmpResponseHeaderLayout::Members[3],
    {"ExpanderChangeCount", 4, 2, "WORD"},
    {"Reserved6", 6, 2, "RESERVED []"},
    {"Format", 8, 1, "BYTE"},
    {"Reserved9", 9, 3, "RESERVED []"},
    {"VendorIdentification", 12, 8, "char []"},
    {"ProductIdentification", 20, 16, "char []"},
    {"ProductRevisionLevel", 36, 4, "char []"},
    {"ComponentVendorIdentification", 40, 8, "char []"},
    {"ComponentIdentifier", 48, 2, "WORD"},
    {"ComponentRevisionLevel", 50, 1, "BYTE"},
    {"Reserved51", 51, 1, "RESERVED"},
    {"VendorSpecific", 52, 8, "BYTE []"},
    {"Crc", 60, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 64;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 64 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t ReadBytes = field("ComponentRevisionLevel").end();

// The texts as the frame holds them (space-padded, not closed); a text
// the frame does not hold whole stays all zeros, a number it does not
// hold reads 0.
struct ReportManufacturer {
    char vendor[8] = {};
    char product[16] = {};
    char revision[4] = {};
    char componentVendor[8] = {};
    uint16_t componentIdentifier = 0;
    uint8_t componentRevision = 0;
};

inline ReportManufacturer read(const void* frame, std::size_t delivered)
{
    constexpr std::size_t Vendor = at("VendorIdentification");
    constexpr std::size_t Product = at("ProductIdentification");
    constexpr std::size_t Revision = at("ProductRevisionLevel");
    constexpr std::size_t ComponentVendor = at("ComponentVendorIdentification");
    constexpr std::size_t Component = at("ComponentIdentifier");
    constexpr std::size_t ComponentRevision = at("ComponentRevisionLevel");
    const Common::ByteReader bytes(frame, delivered);
    ReportManufacturer answer;
    bytes.copyOut(Vendor, answer.vendor, sizeof answer.vendor);
    bytes.copyOut(Product, answer.product, sizeof answer.product);
    bytes.copyOut(Revision, answer.revision, sizeof answer.revision);
    bytes.copyOut(ComponentVendor, answer.componentVendor, sizeof answer.componentVendor);
    answer.componentIdentifier = bytes.be16(Component);
    answer.componentRevision = bytes.u8(ComponentRevision);
    return answer;
}

} // namespace SmpReportManufacturerLayout

namespace SmpDiscoverLayout {

inline constexpr StructureLayout::Member Members[] = {
    SmpResponseHeaderLayout::Members[0],
    SmpResponseHeaderLayout::Members[1],
    SmpResponseHeaderLayout::Members[2],
    SmpResponseHeaderLayout::Members[3],
    {"ExpanderChangeCount", 4, 2, "WORD"},
    {"Reserved6", 6, 3, "RESERVED []"},
    {"PhyIdentifier", 9, 1, "BYTE"},
    {"Reserved10", 10, 2, "RESERVED []"},
    {"AttachedDeviceType", 12, 1, "BYTE"},
    {"NegotiatedLogicalLinkRate", 13, 1, "BYTE"},
    {"AttachedInitiatorProtocols", 14, 1, "BYTE"},
    {"AttachedTargetProtocols", 15, 1, "BYTE"},
    {"SasAddress", 16, 8, "BYTE []"},
    {"AttachedSasAddress", 24, 8, "BYTE []"},
    {"AttachedPhyIdentifier", 32, 1, "BYTE"},
    {"Reserved33", 33, 7, "RESERVED []"},
    {"MinimumLinkRates", 40, 1, "BYTE"},
    {"MaximumLinkRates", 41, 1, "BYTE"},
    {"PhyChangeCount", 42, 1, "BYTE"},
    {"VirtualPhy", 43, 1, "BYTE"},
    {"RoutingAttribute", 44, 1, "BYTE"},
    {"ConnectorType", 45, 1, "BYTE"},
    {"ConnectorElementIndex", 46, 1, "BYTE"},
    {"ConnectorPhysicalLink", 47, 1, "BYTE"},
    {"Reserved48", 48, 4, "RESERVED []"},
    {"Crc", 52, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 56;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 56 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t ReadBytes = field("VirtualPhy").end();

// The attached device type codes (bits 4-6 of its byte).
inline constexpr uint8_t NoDeviceAttached = 0;
inline constexpr uint8_t EndDevice = 1;

struct Discover {
    uint8_t phyIdentifier = 0;
    // Bits 4-6 of the attached device type byte, shifted down.
    uint8_t attachedDeviceType = 0;
    // The low four bits of the negotiated logical link rate byte.
    uint8_t negotiatedLogicalLinkRate = 0;
    uint8_t attachedInitiatorProtocols = 0;
    uint8_t attachedTargetProtocols = 0;
    // The addresses as the frame holds them, all zeros when not whole.
    unsigned char sasAddress[8] = {};
    unsigned char attachedSasAddress[8] = {};
    bool virtualPhy = false;

    uint64_t attachedSasAddressValue() const
    {
        return Common::ByteReader(attachedSasAddress, sizeof attachedSasAddress).be64(0);
    }
};

inline Discover read(const void* frame, std::size_t delivered)
{
    constexpr std::size_t Phy = at("PhyIdentifier");
    constexpr std::size_t DeviceType = at("AttachedDeviceType");
    constexpr std::size_t LinkRate = at("NegotiatedLogicalLinkRate");
    constexpr std::size_t Initiators = at("AttachedInitiatorProtocols");
    constexpr std::size_t Targets = at("AttachedTargetProtocols");
    constexpr std::size_t Address = at("SasAddress");
    constexpr std::size_t Attached = at("AttachedSasAddress");
    constexpr std::size_t Virtual = at("VirtualPhy");
    const Common::ByteReader bytes(frame, delivered);
    Discover answer;
    answer.phyIdentifier = bytes.u8(Phy);
    answer.attachedDeviceType = static_cast<uint8_t>((bytes.u8(DeviceType) >> 4) & 0x07);
    answer.negotiatedLogicalLinkRate = static_cast<uint8_t>(bytes.u8(LinkRate) & 0x0F);
    answer.attachedInitiatorProtocols = bytes.u8(Initiators);
    answer.attachedTargetProtocols = bytes.u8(Targets);
    bytes.copyOut(Address, answer.sasAddress, sizeof answer.sasAddress);
    bytes.copyOut(Attached, answer.attachedSasAddress, sizeof answer.attachedSasAddress);
    answer.virtualPhy = (bytes.u8(Virtual) & 0x80) != 0;
    return answer;
}

} // namespace SmpDiscoverLayout

namespace SmpReportPhyErrorLogLayout {

inline constexpr StructureLayout::Member Members[] = {
    SmpResponseHeaderLayout::Members[0],
    SmpResponseHeaderLayout::Members[1],
    SmpResponseHeaderLayout::Members[2],
    SmpResponseHeaderLayout::Members[3],
    {"ExpanderChangeCount", 4, 2, "WORD"},
    {"Reserved6", 6, 3, "RESERVED []"},
    {"PhyIdentifier", 9, 1, "BYTE"},
    {"Reserved10", 10, 2, "RESERVED []"},
    {"InvalidDwordCount", 12, 4, "DWORD"},
    {"RunningDisparityErrorCount", 16, 4, "DWORD"},
    {"LossOfDwordSynchronizationCount", 20, 4, "DWORD"},
    {"PhyResetProblemCount", 24, 4, "DWORD"},
    {"Crc", 28, 4, "DWORD"},
};

inline constexpr std::size_t RecordSize = 32;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 32 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t ReadBytes = field("PhyResetProblemCount").end();

// A counter the frame does not hold whole reads 0.
struct PhyErrorLog {
    uint8_t phyIdentifier = 0;
    uint32_t invalidDwordCount = 0;
    uint32_t runningDisparityErrorCount = 0;
    uint32_t lossOfDwordSynchronizationCount = 0;
    uint32_t phyResetProblemCount = 0;
};

inline PhyErrorLog read(const void* frame, std::size_t delivered)
{
    constexpr std::size_t Phy = at("PhyIdentifier");
    constexpr std::size_t InvalidDwords = at("InvalidDwordCount");
    constexpr std::size_t RunningDisparity = at("RunningDisparityErrorCount");
    constexpr std::size_t LossOfSync = at("LossOfDwordSynchronizationCount");
    constexpr std::size_t ResetProblems = at("PhyResetProblemCount");
    const Common::ByteReader bytes(frame, delivered);
    PhyErrorLog log;
    log.phyIdentifier = bytes.u8(Phy);
    log.invalidDwordCount = bytes.be32(InvalidDwords);
    log.runningDisparityErrorCount = bytes.be32(RunningDisparity);
    log.lossOfDwordSynchronizationCount = bytes.be32(LossOfSync);
    log.phyResetProblemCount = bytes.be32(ResetProblems);
    return log;
}

} // namespace SmpReportPhyErrorLogLayout

} // namespace StructureLayouts
