#include "transport/scsi/DeviceIdentificationPages.h"

#include "common/text/Conversion.h"
#include "common/bytes/WireBytes.h"
#include "common/records/InquiryCdbLayout.h"
#include "transport/records/scsi/InquiryLayout.h"

#include <algorithm>
#include <vector>

using namespace Interface::SysMod::Command;
using Common::WireBytes;
namespace Vpd = StructureLayouts::VpdPageHeaderLayout;
namespace Descriptor = StructureLayouts::DesignationDescriptorLayout;

namespace {

constexpr unsigned char PageCode = 0x83;
constexpr unsigned char BinaryCodeSet = 1, AsciiCodeSet = 2;
constexpr unsigned char EuiDesignator = 2, NaaDesignator = 3, ScsiNameDesignator = 8;
// Page 83h association of a designator that names the logical unit itself.
constexpr unsigned char LogicalUnit = 0;
// An NAA 5 (IEEE Registered) designator.
constexpr std::size_t RegisteredLength = 8;

constexpr auto VpdPageLength = Vpd::at("PageLength");

// The page length, bytes 2-3: a page of many designators (a logical unit
// behind several ports) is longer than 255 bytes.
std::size_t pageLength(const Common::WireBytes& page)
{
    return page.be16(VpdPageLength);
}

// The bytes of the page that can be walked: up to the header and its page
// length and never past what arrived.
std::size_t walkEnd(const Common::WireBytes& page)
{
    return std::min<std::size_t>(Vpd::PageData + pageLength(page), page.size());
}

constexpr auto DescriptorDesignatorLength = Descriptor::at("DesignatorLength");

template <class Visit>
void walk(const Common::WireBytes& page, Visit visit)
{
    const std::size_t end = walkEnd(page);
    std::size_t position = Vpd::PageData;
    while (position + Descriptor::RecordSize <= end) {
        const std::size_t length = page.u8(position + DescriptorDesignatorLength);
        if (position + Descriptor::Designator + length > end)
            break; // runs past the page or the answer
        visit(position, length);
        position += Descriptor::Designator + length;
    }
}

} // namespace

constexpr auto VpdPageCode = Vpd::at("PageCode");
constexpr auto DescriptorDesignatorType = Descriptor::at("DesignatorType");
constexpr auto DescriptorCodeSet = Descriptor::at("CodeSet");

Common::list<IdentificationDescriptor> identificationDescriptorsOf(const unsigned char* bytes, std::size_t size)
{
    Common::list<IdentificationDescriptor> descriptors;
    const Common::WireBytes page(const_cast<unsigned char*>(bytes), bytes == nullptr ? 0 : size); // read only
    if ( !page.has(0, Vpd::PageData) || page.u8(VpdPageCode) != PageCode || pageLength(page) <= 7)
        return descriptors;
    walk(page, [&descriptors, &page](std::size_t at, std::size_t length) {
        IdentificationDescriptor descriptor;
        const unsigned char type = page.u8(at + DescriptorDesignatorType);
        descriptor.codeSet = page.u8(at + DescriptorCodeSet) & 0x0F;
        descriptor.designatorType = type & 0x0F;
        descriptor.association = (type >> 4) & 0x03;
        descriptor.designatorLength = static_cast<unsigned char>(length);
        const char* designator = reinterpret_cast<const char*>(page.data() + at + Descriptor::Designator);
        descriptor.designator.assign(designator, length);
        descriptors.push_back(descriptor);
    });
    return descriptors;
}

std::string unitIdentifierAmong(const Common::list<IdentificationDescriptor>& descriptors)
{
    const auto ofTheUnit = [](const IdentificationDescriptor& descriptor) {
        return descriptor.association == LogicalUnit;
    };
    const auto hexText = [](const std::string& bytes) {
        return Conversion::arrayToString(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "");
    };
    std::string identifier;
    unsigned naaSeen = 0;
    for (const IdentificationDescriptor& descriptor : descriptors) {
        if (ofTheUnit(descriptor) && descriptor.codeSet == BinaryCodeSet && descriptor.designatorType == NaaDesignator) {
            identifier = hexText(descriptor.designator);
            if (++naaSeen == 2)
                break;
        }
    }
    if (naaSeen != 0)
        return identifier;
    for (const IdentificationDescriptor& descriptor : descriptors) {
        if (!ofTheUnit(descriptor))
            continue;
        if (descriptor.codeSet == AsciiCodeSet && descriptor.designatorType == ScsiNameDesignator) {
            const std::string& text = descriptor.designator;
            return text.substr(0, std::min<std::size_t>(text.find('\0'), descriptor.designatorLength));
        }
        if (descriptor.codeSet == BinaryCodeSet && descriptor.designatorType == EuiDesignator)
            return hexText(descriptor.designator);
    }
    return std::string();
}

bool VPDPage83::sendCommand(SCSIDevice& device)
{
    m_descriptors.clear();
    std::vector<unsigned char> buffer(Length, 0);
    StructureLayouts::InquiryCdbLayout::Cdb cdb = StructureLayouts::InquiryCdbLayout::vpdPage(PageCode, Length);
    if (!sendCdb(device, cdb.data(), cdb.size(), TransferIn, buffer.data(), Length))
        return false;
    Request().data = nullptr;
    m_descriptors = identificationDescriptorsOf(buffer.data(), std::min<std::size_t>(bytesMoved(), Length));
    return true;
}

bool VolumeIdentification::sendCommand(SCSIDevice& device)
{
    std::vector<unsigned char> buffer(VPDPage83::Length, 0);
    StructureLayouts::InquiryCdbLayout::Cdb cdb =
        StructureLayouts::InquiryCdbLayout::vpdPage(PageCode, VPDPage83::Length);
    // A page that was not read is no identification, whatever the
    // structure held before.
    if (!sendCdb(device, cdb.data(), cdb.size(), TransferIn, buffer.data(), VPDPage83::Length))
        return false;
    Request().data = nullptr;
    const Common::WireBytes page(buffer.data(), std::min<std::size_t>(bytesMoved(), VPDPage83::Length));
    const auto holdsIdentifier = [this] {
        return std::any_of(std::begin(m_identifier->naa), std::end(m_identifier->naa),
                           [](unsigned char byte) { return byte != 0; });
    };
    unsigned char registered[RegisteredLength] = {};
    bool registeredSeen = false;
    if (page.u8(VpdPageCode) == PageCode) {
        // The extended identifier and the vendor-specific one only from a
        // page that can hold both (more than 27 bytes); an 8-byte NAA 5
        // designator from any page that holds it.
        const bool full = pageLength(page) > 27;
        walk(page, [&](std::size_t at, std::size_t length) {
            const std::size_t designator = at + Descriptor::Designator;
            const unsigned char type = page.u8(at + DescriptorDesignatorType) & 0x0F;
            const unsigned char naa = page.u8(designator) >> 4;
            if (full && type == 3 && length == 16 && naa == 6) {
                page.copyOut(designator, m_identifier->naa, 16);
                m_identifier->naaLength = 16;
            } else if (type == 3 && length == RegisteredLength && naa == 5) {
                page.copyOut(designator, registered, RegisteredLength);
                registeredSeen = true;
            } else if (full && type == 0 && length == 4) {
                page.copyOut(designator, m_identifier->vendorSpecific, 4);
            }
        });
    }
    if (!holdsIdentifier() && registeredSeen) {
        std::copy(std::begin(registered), std::end(registered), m_identifier->naa);
        m_identifier->naaLength = RegisteredLength;
    }
    const bool identified = holdsIdentifier();
    // The page arrived but holds no extended NAA designator: the command was
    // delivered and the answer has nothing this record reads, which is a
    // failed identification, not a command that never left.
    if (!identified)
        markShortResponse();
    return identified;
}

std::string worldWideNameText(const _VolumeIdentifier& identifier)
{
    const std::size_t length = std::min<std::size_t>(identifier.naaLength, sizeof identifier.naa);
    return Conversion::arrayToString<unsigned char>(identifier.naa, length, "");
}
