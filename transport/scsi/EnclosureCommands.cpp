#include "transport/scsi/EnclosureCommands.h"

#include "common/records/ScsiOperationCodes.h"
#include "common/text/Conversion.h"
#include "common/bytes/WireBytes.h"
#include "common/records/SesDiagnosticPageLayouts.h"

#include <algorithm>
#include <string>

using namespace Interface::SysMod::Command;
using Common::WireBytes;

namespace {

namespace SesPage = StructureLayouts::SesPageHeaderLayout;
namespace Enclosure = StructureLayouts::SesEnclosureDescriptorLayout;
namespace TypeHeader = StructureLayouts::SesTypeDescriptorHeaderLayout;
namespace Descriptor = StructureLayouts::SesElementDescriptorLayout;

// Where a type descriptor position keeps its version in its descriptors: 4
// (the first four text bytes) or 0 (none).
constexpr unsigned char VersionOffsetByPosition[ReadEnclosureSubcomponentVersions2::PositionCount] = {
    0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 4, 0, 4, 0, 0, 0, 4, 0, 4, 4, 0, 0};

// Appends "(n) version" to the text, ", " between versions.
void appendVersion(std::string& text, unsigned& counter, const std::string& version)
{
    ++counter;
    if (counter > 1)
        text += ", ";
    text += "(" + std::to_string(counter) + ") " + version;
}

// The four version bytes at `offset` as a version text; empty when they do
// not lie within the page.
std::string versionAt(const Common::WireBytes& page, std::size_t offset)
{
    if (!page.has(offset, 4))
        return std::string();
    return Conversion::hexToVersion(page.data() + offset, 4);
}

// A diagnostic page image within its page length (already in host order)
// and the bytes that arrived.
template <class Image>
Common::WireBytes pageWithin(Image& image, std::size_t received)
{
    constexpr std::size_t PageLength = SesPage::at("PageLength");
    const std::size_t pageEnd = static_cast<std::size_t>(image.reader().le16(PageLength)) + SesPage::LengthCountsFrom;
    return Common::WireBytes(image.bytes, std::min({pageEnd, received, sizeof image.bytes}));
}

} // namespace

bool CISSScan::sendCommand(SCSIDevice& device)
{
    unsigned char message[16] = {0x02};
    return sendCdb(device, message, sizeof message, TransferMessageWrite, nullptr, 0);
}

ReadEnclosureConfigurationDiagnosticPage::ReadEnclosureConfigurationDiagnosticPage(
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& page)
    : FixedImageCommand(FixedScsiCommandId::EnclosureConfigurationPage, page), m_page(page)
{
}

std::string ReadEnclosureConfigurationDiagnosticPage::getSEPRevisionLevel() const
{
    // The primary enclosure descriptor's product revision level.
    constexpr std::size_t Revision = SesPage::FirstDescriptor + Enclosure::at("ProductRevisionLevel");
    return versionAt(Common::WireBytes(m_page.bytes, received()), Revision);
}

ReadEnclosureSubcomponentVersions::ReadEnclosureSubcomponentVersions(
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA& data)
    : FixedImageCommand(FixedScsiCommandId::ManufacturingInquiryParameters, data), m_data(data)
{
}

bool ReadEnclosureSubcomponentVersions::getEnclosureSubcomponentVersions()
{
    const Common::WireBytes data(m_data.bytes, received());
    unsigned counters[TypeCount] = {};
    for (std::size_t entry = 0; entry < 20; ++entry) {
        const std::size_t at = 4 + 8 * entry;
        if (!data.has(at, 8) || data.u8(at) != 0x10)
            break;
        const std::string version = versionAt(data, at + 4);
        const unsigned type = data.u8(at + 2);
        if (version.empty() || type >= TypeCount)
            continue;
        appendVersion(m_versions[type], counters[type], version);
    }
    return true;
}

ReadEnclosureSubcomponentVersions2::ReadEnclosureSubcomponentVersions2(ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE& page)
    : FixedImageCommand(FixedScsiCommandId::ElementDescriptorPage, page), m_page(page)
{
}

bool ReadEnclosureSubcomponentVersions2::getEnclosureSubcomponentVersions(
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& configuration)
{
    // Both walks stay within their pages: a header, descriptor or text that
    // would lie beyond ends the walk.
    // The type headers are taken to follow the primary enclosure
    // descriptor; an element descriptor's length is taken from its low byte.
    constexpr std::size_t Primary = SesPage::FirstDescriptor;
    constexpr std::size_t PrimaryLength = Primary + Enclosure::at("DescriptorLength");
    constexpr std::size_t Possible = TypeHeader::at("PossibleElements");
    constexpr std::size_t TextLength = Descriptor::DescriptorLengthLowByte;
    constexpr std::size_t Text = Descriptor::Text;
    const Common::WireBytes types = pageWithin(configuration, sizeof configuration.bytes);
    const Common::WireBytes elements = pageWithin(m_page, received());
    const std::size_t firstHeader = Primary + Enclosure::LengthCountsFrom + static_cast<std::size_t>(types.u8(PrimaryLength));
    std::size_t overall = SesPage::FirstDescriptor;
    for (unsigned position = 0; position < PositionCount; ++position) {
        const std::size_t header = firstHeader + TypeHeader::RecordSize * position;
        if (!types.has(header, TypeHeader::RecordSize) || !elements.has(overall, Descriptor::RecordSize))
            break;
        const std::size_t count = types.u8(header + Possible);
        const std::size_t overallText = elements.u8(overall + TextLength);
        const std::size_t first = overall + Text + overallText;
        const std::size_t elementText = elements.u8(first + TextLength);
        // A type without elements has no version, not even its overall one.
        if (VersionOffsetByPosition[position] != 0 && count != 0) {
            unsigned counter = 0;
            std::string& text = m_versions[position];
            if (overallText != 0) {
                const std::string version = versionAt(elements, overall + Text);
                if (!version.empty())
                    appendVersion(text, counter, version);
            } else if (elementText >= 1) {
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t at = first + Text + i * (elementText + Text);
                    if (!elements.has(at, 4))
                        break;
                    const std::string version = versionAt(elements, at);
                    if (!version.empty())
                        appendVersion(text, counter, version);
                }
            }
        }
        overall = first + count * (elementText + Text);
    }
    if (m_versions[6].empty())
        m_versions[6] = m_versions[12];
    else if (m_versions[12].empty())
        m_versions[12] = m_versions[6];
    return true;
}

namespace {

// The controller's 10-byte write CDB carrying the mode-setting opcode 10h.
unsigned char writeModeCdb(unsigned char (&cdb)[10], unsigned char mode)
{
    const unsigned char form[10] = {StructureLayouts::ScsiOperation::BmicWrite, 0x00, mode, 0x00, 0x00, 0x00, 0x10,
                                    0x00, 0x00, 0x00};
    std::copy(std::begin(form), std::end(form), cdb);
    return sizeof cdb;
}

} // namespace

bool WriteSEPZoning::sendCommand(SCSIDevice& device)
{
    unsigned char cdb[10];
    return sendCdb(device, cdb, writeModeCdb(cdb, m_mode), TransferOut, nullptr, 0);
}

bool WriteSEPConfigurationMode::sendCommand(SCSIDevice& device)
{
    unsigned char cdb[10];
    return sendCdb(device, cdb, writeModeCdb(cdb, m_mode), TransferOut, nullptr, 0);
}
