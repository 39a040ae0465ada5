// The unit serial number page (80h) and the device identification page
// (83h) of a SCSI device in its diagnostic data.
#include "operations/diagnostics/module/DiagnosticNodes.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/TypeProxy.h"
#include "transport/scsi/DeviceIdentificationPages.h"
#include "transport/records/scsi/InquiryLayout.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <algorithm>

namespace Operations {

namespace {

using namespace DiagnosticNodes;
namespace Vpd = StructureLayouts::VpdPageHeaderLayout;
namespace SerialPage = StructureLayouts::UnitSerialNumberPageLayout;

} // namespace

void ReadDeviceDiagnosticInfo::GetVPDPage80(SCSIDevice& device, CompositePtr parent)
{
    if (!parent)
        return;
    _VPD_PAGE_80 page{};
    VPDPage80 record(page);
    if (!record(device)) {
        CommandError<VPDPage80>(record, "VPD_PAGE_80", parent, nullptr);
        return;
    }
    const CompositePtr structure = addStructure(parent, "VPD_PAGE_80");
    const Common::WireBytes bytes(page.bytes, sizeof page.bytes);
    // A page length beyond the bytes the buffer holds after the header is
    // cut to them.
    const StructureLayout::Member& number = SerialPage::field("ProductSerialNumber");
    const std::size_t length = std::min<std::size_t>(bytes.u8(Vpd::PageLengthLowByte), number.size);
    const std::string serial = Common::textAt(bytes, number.offset, length, Common::AllBytesText);
    addMember(structure, "char []", Core::AttributeValue(static_cast<unsigned char>(length)),
              Core::AttributeValue("bProductSerialNumber"), serial);
}

void ReadDeviceDiagnosticInfo::GetVPDPage83(SCSIDevice& device, CompositePtr parent)
{
    if (!parent)
        return;
    VPDPage83 record;
    if (!record(device)) {
        CommandError<VPDPage83>(record, "VPD_PAGE_83", parent, nullptr);
        return;
    }
    const CompositePtr structure = addStructure(parent, "VPD_PAGE_83");
    const CompositePtr array = addMemberStructure(structure, "DEVICE_IDENTIFICATION []", "array");
    const Core::AttributeValue one(static_cast<unsigned char>(1));
    for (const IdentificationDescriptor& descriptor : record) {
        const CompositePtr instance = addInstance(array);
        addMember(instance, "BYTE", one, Core::AttributeValue("bCodeSet"),
                  toNumberTypeProxy<unsigned char>(descriptor.codeSet));
        addMember(instance, "BYTE", one, Core::AttributeValue("bIdentifierType"),
                  toNumberTypeProxy<unsigned char>(descriptor.designatorType));
        addMember(instance, "BYTE", one, Core::AttributeValue("bAssociation"),
                  toNumberTypeProxy<unsigned char>(descriptor.association));
        addMember(instance, "BYTE", one, Core::AttributeValue("bIdentifierLength"),
                  toNumberTypeProxy<unsigned char>(descriptor.designatorLength));
        // The identifier as received (the walk keeps only the bytes that
        // lay inside the page buffer).
        const std::string& identifier = descriptor.designator;
        addMember(instance, "BYTE []", Core::AttributeValue(static_cast<unsigned char>(124)),
                  Core::AttributeValue("bIdentifier"),
                  toNumberTypeProxyWithSize<unsigned char>(
                      reinterpret_cast<const unsigned char*>(identifier.data()), identifier.size()));
    }
}

} // namespace Operations
