// The SES pages an SES-2 enclosure device keeps, and their decoding into
// the device's identity, its type descriptor headers and its element
// children. Every walk is bounded by the page's PAGE LENGTH and by the
// buffer; what was decoded before a page ends early is kept.
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"

#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "RaidModel/Interface/records/enclosures/SESOemIdentity.h"
#include "RaidModel/Interface/records/enclosures/SESPageBytes.h"
#include "common/bytes/WireText.h"
#include "common/records/SesDiagnosticPageLayouts.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace {

using SESPage::Bytes;

namespace Header = StructureLayouts::SesPageHeaderLayout;
namespace Enclosure = StructureLayouts::SesEnclosureDescriptorLayout;
namespace TypeHeader = StructureLayouts::SesTypeDescriptorHeaderLayout;
namespace StatusElement = StructureLayouts::SesStatusElementLayout;
namespace Descriptor = StructureLayouts::SesElementDescriptorLayout;
namespace Additional = StructureLayouts::SesAdditionalElementLayout;
namespace AdditionalWithoutIndex = StructureLayouts::SesAdditionalElementWithoutIndexLayout;
namespace Phy = StructureLayouts::SesSasPhyDescriptorLayout;
namespace DownloadStatus = StructureLayouts::SesDownloadStatusDescriptorLayout;
namespace OemStringIn = StructureLayouts::SesOemStringInLayout;

// Turns raw SES pages into the device's state in two stages. The page setters accept a page only
// if its first byte carries the expected page code, then store it and raise a valid flag; the
// configuration page is decoded at once into identity and type headers. initSESData later walks
// the status, element descriptor and additional status pages in step, led by those headers, and
// adds children to the device. So the configuration page has to be set before initSESData, and
// also before the string-in page, whose serial number is taken depending on vendor and model.
constexpr size_t FirstDescriptor = Header::FirstDescriptor;

// makePhy passes this for both hardware link rates, as a PhyRecord carries no rate.
constexpr uint8_t HardwareLinkRate = 9;

// For text made up of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
// whole string is erased. "AB  " finds index 1 and is cut from index 2.
std::string withoutTrailingSpaces(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// One SAS phy descriptor of an Additional Element Status descriptor.
struct PhyRecord {
    uint8_t identifier = 0;
    std::string sasAddress;
    std::string attachedSASAddress;
    // Read with le64 from the same bytes as sasAddress, so the first byte on the wire is the
    // lowest byte of the number, unlike the order in the text.
    uint64_t rawAddress = 0;
};

// What the Additional Element Status page says of one slot.
struct SlotRecord {
    // Stays false for a missing, cut or non-SAS descriptor, and initSESData then makes a plain
    // slot element.
    bool sas = false;
    SESSlotSASFields fields;
    std::vector<PhyRecord> phys;
};

// The walk of the Element Descriptor page.
class DescriptorWalk {
public:
    // With `valid` false the walk is over from the start and next() gives empty strings, so the
    // caller needs no separate path for a page that was never set.
    DescriptorWalk(const Buffer& page, bool valid) : bytes(SESPage::window(page)), more(valid) {}

    // The next descriptor's text; empty once the page has ended.
    std::string next()
    {
        // One call consumes one descriptor, so next() must be called once for each status element,
        // overall elements included; a missed call would shift the texts of the elements that
        // follow.
        constexpr size_t Length = Descriptor::at("DescriptorLength");
        if (!more || !bytes.has(at, Descriptor::RecordSize)) {
            more = false;
            return std::string();
        }
        const size_t length = bytes.be16(at + Length);
        std::string text = Common::textAt(bytes, at + Descriptor::Text, length);
        // Moves by the length the descriptor declares. If that runs past the page, the check at
        // the next call ends the walk.
        at += Descriptor::Text + length;
        return text;
    }

private:
    Bytes bytes;
    bool more;
    size_t at = FirstDescriptor;
};

// The walk of the Additional Element Status page.
class AdditionalStatusWalk {
public:
    AdditionalStatusWalk(const Buffer& page, bool valid)
        : bytes(SESPage::window(page)), more(valid)
    {
    }

    bool present() const { return more; }

    // At the start of each type a descriptor of length 2 is passed over.
    void startType()
    {
        // A descriptor of another length is left for nextSlot. Without this step the first slot
        // would receive the short descriptor and each later slot its neighbour's.
        constexpr size_t OverallLength = 2;
        if (more && bytes.has(at, Additional::LengthCountsFrom) && bytes.u8(at + Length) == OverallLength)
            at += Additional::LengthCountsFrom + OverallLength;
    }

    // The next slot's descriptor; a descriptor that does not fit the page
    // ends the walk, and the slot keeps no SAS record.
    SlotRecord nextSlot()
    {
        SlotRecord slot;
        if (!more)
            return slot;
        // The length byte does not count the bytes up to and including itself, so they are added.
        // Zero marks a descriptor whose head does not fit.
        const size_t length =
            bytes.has(at, Additional::LengthCountsFrom) ? size_t{bytes.u8(at + Length)} + Additional::LengthCountsFrom : 0;
        if (length == 0 || !bytes.has(at, length)) {
            // Once one descriptor is cut, the start of the next is unknown, so the remaining slots
            // get empty records too.
            more = false;
            return slot;
        }
        // The view covers this descriptor alone, which keeps a phy count that is too large from
        // reading into the next slot's data.
        const Bytes descriptor(bytes.data() + at, length);
        // Moved before decoding, so a descriptor of another protocol is consumed as well and the
        // next slot stays aligned.
        at += length;
        decode(descriptor, slot);
        return slot;
    }

private:
    static constexpr size_t Length = Additional::at("DescriptorLength");

    // Fills `slot` from a single descriptor and leaves it untouched when the protocol is not SAS.
    static void decode(const Bytes& d, SlotRecord& slot)
    {
        constexpr size_t Protocol = Additional::at("ProtocolIdentifier");
        constexpr size_t ElementIndex = Additional::at("ElementIndex");
        constexpr size_t Phys = Additional::at("PhyDescriptors");
        constexpr size_t Type = Additional::at("DescriptorType");
        constexpr size_t Bay = Additional::at("DeviceSlotNumber");
        constexpr size_t PhysWithoutIndex = AdditionalWithoutIndex::at("PhyDescriptors");
        constexpr size_t TypeWithoutIndex = AdditionalWithoutIndex::at("DescriptorType");
        constexpr size_t PhyIdentifier = Phy::at("PhyIdentifier");
        constexpr StructureLayout::Member Address = Phy::field("SasAddress");
        constexpr StructureLayout::Member Attached = Phy::field("AttachedSasAddress");
        const uint8_t byte0 = d.u8(Protocol);
        if ((byte0 & Additional::ProtocolMask) != SESProtocolSAS)
            return;
        slot.sas = true;
        SESSlotSASFields& f = slot.fields;
        f.eip = (byte0 & Additional::ElementIndexPresent) != 0;
        // The two layouts place the phy list differently. Without the element index bit there is
        // no index or bay number to read, so those fields keep their defaults and the phys start
        // at the other offset.
        size_t phyAt = AdditionalWithoutIndex::FirstPhy;
        if (f.eip) {
            f.invalid = (byte0 & Additional::Invalid) != 0;
            f.numberOfPhys = d.u8(Phys);
            f.notAllPhys = (d.u8(Type) & Additional::NotAllPhys) != 0;
            f.descriptorType = d.u8(Type) >> Additional::DescriptorTypeShift;
            f.elementIndex = d.u8(ElementIndex);
            f.bayNumber = d.u8(Bay);
            phyAt = Additional::FirstPhy;
        } else {
            f.numberOfPhys = d.u8(PhysWithoutIndex);
            f.notAllPhys = (d.u8(TypeWithoutIndex) & Additional::NotAllPhys) != 0;
        }
        // The declared count is only an upper bound. If four phys are declared and two fit, `phys`
        // holds two while numberOfPhys still says four.
        for (uint64_t i = 0; i < f.numberOfPhys; ++i) {
            const size_t p = phyAt + static_cast<size_t>(i) * Phy::RecordSize;
            if (!d.has(p, Phy::RecordSize))
                break;
            PhyRecord phy;
            phy.identifier = d.u8(p + PhyIdentifier);
            phy.sasAddress = SESPage::hexText(d, p + Address.offset, Address.size);
            phy.attachedSASAddress = SESPage::hexText(d, p + Attached.offset, Attached.size);
            phy.rawAddress = d.le64(p + Address.offset);
            slot.phys.push_back(phy);
        }
        // A slot with one phy sets only the first address, and a slot with none leaves both at
        // their defaults.
        if (!slot.phys.empty())
            f.sasAddress0 = slot.phys[0].rawAddress;
        if (slot.phys.size() > 1)
            f.sasAddress1 = slot.phys[1].rawAddress;
    }

    Bytes bytes;
    bool more;
    size_t at = FirstDescriptor;
};

// Only the identifier and the two addresses come from the page; apart from the hardware link
// rates, the other arguments are zero, false or empty enum values. The caller must hand the new
// object to a parent.
SASPhy* makePhy(const PhyRecord& record)
{
    return new SASPhy(record.identifier, record.sasAddress.c_str(), 0, 0, 0,
                      record.attachedSASAddress.c_str(), 0, 0, EnumSASDeviceType{},
                      EnumSASNegotiatedLinkRate{}, EnumSASProgrammedLinkRate{},
                      EnumSASProgrammedLinkRate{}, EnumSASHardwareLinkRate{HardwareLinkRate},
                      EnumSASHardwareLinkRate{HardwareLinkRate}, 0, false, 0,
                      EnumSASRoutingType{}, 0, 0, 0, 0, 0);
}

}  // namespace

void SES2EnclosureDevice::setSupportedDiagnosticPages(const Buffer& page)
{
    constexpr size_t List = Header::SupportedPageList;
    constexpr size_t Count = Header::at("PageLength");
    // Cleared before the page is checked, so a page that is too short or of another kind leaves an
    // empty list rather than the earlier one.
    supportedDiagnosticPages.clear();
    if (page.length <= List || page.getByte(0) != SES_PAGE_SUPPORTED_DIAGNOSTIC_PAGES)
        return;
    const Bytes bytes(page.data, static_cast<size_t>(page.length));
    const size_t count = bytes.be16(Count);
    // Bounded by the declared count and by the bytes present: a count of 10 with only 6 bytes in
    // the buffer keeps 6 codes.
    for (size_t i = 0; i < count && bytes.has(List + i, 1); ++i)
        supportedDiagnosticPages.push_back(bytes.u8(List + i));
    supportedPagesValid = true;
}

// False as well while no list has been read, since the list is then empty. The search relies on no
// order in the list.
bool SES2EnclosureDevice::supportsDiagnosticPage(int code) const
{
    return std::any_of(supportedDiagnosticPages.begin(), supportedDiagnosticPages.end(),
                       [code](unsigned char page) { return page == code; });
}

void SES2EnclosureDevice::setConfigurationPage(const Buffer& page)
{
    // A refused page changes nothing, so what an earlier configuration page gave stays in force.
    if (page.length == 0 || page.getByte(0) != SES_PAGE_CONFIGURATION)
        return;
    configurationPage = page;
    // A later page replaces what an earlier one listed.
    typeDescriptorHeaders.clear();
    typeDescriptorTexts.clear();
    arrayDeviceSlotCount = 0;

    constexpr StructureLayout::Member Vendor = Enclosure::field("VendorIdentification");
    constexpr StructureLayout::Member Product = Enclosure::field("ProductIdentification");
    constexpr StructureLayout::Member VendorSpecific = Enclosure::field("VendorSpecificInformation");
    constexpr StructureLayout::Member LogicalID = Enclosure::field("LogicalIdentifier");
    constexpr size_t HeaderCount = Enclosure::at("TypeDescriptorHeaders");
    constexpr size_t DescriptorLength = Enclosure::at("DescriptorLength");
    constexpr size_t Secondary = Header::at("SecondarySubenclosures");
    constexpr size_t ElementType = TypeHeader::at("ElementType");
    constexpr size_t PossibleElements = TypeHeader::at("PossibleElements");
    constexpr size_t Subenclosure = TypeHeader::at("SubenclosureIdentifier");
    constexpr size_t TextLength = TypeHeader::at("TextLength");
    const Bytes p = SESPage::window(configurationPage);
    const size_t d = FirstDescriptor;
    // Each identity field is checked by itself, so a page that ends within the descriptor still
    // yields the fields before the cut, and the others keep their values.
    if (p.has(d + Vendor.offset, Vendor.size))
        setVendor(withoutTrailingSpaces(Common::textAt(p, d + Vendor.offset, Vendor.size)).c_str());
    if (p.has(d + Product.offset, Product.size))
        setModel(withoutTrailingSpaces(Common::textAt(p, d + Product.offset, Product.size)).c_str());
    // The vendor-specific information lies inside the descriptor only when
    // its length reaches that far.
    const size_t primaryLength = size_t{p.u8(d + DescriptorLength)} + Enclosure::LengthCountsFrom;
    // Has to come after setVendor and setModel, because the OEM test looks at the values they
    // store.
    if (SESOemIdentity::takesWwnFromConfiguration(vendor, model) && primaryLength >= VendorSpecific.end() &&
        p.has(d + VendorSpecific.offset, VendorSpecific.size)) {
        // The first four bytes make one half and the next four the other, each read with its
        // lowest byte first.
        setWwn0(p.le32(d + VendorSpecific.offset));
        setWwn1(p.le32(d + VendorSpecific.offset + 4));
    }
    if (p.has(d + LogicalID.offset, LogicalID.size))
        enclosureLogicalID = SESPage::hexText(p, d + LogicalID.offset, LogicalID.size);

    // The enclosure descriptors, the primary's first; the type descriptor
    // headers follow the last of them.
    const unsigned descriptors = p.u8(Secondary) + 1u;
    size_t at = d;
    size_t headerCount = 0;
    // If a descriptor head is cut, `at` does not stand at the type descriptor headers, and
    // decoding from there would turn other bytes into types. Headers and texts are then both left
    // out.
    bool complete = true;
    for (unsigned i = 0; i < descriptors; ++i) {
        if (!p.has(at, Enclosure::LengthCountsFrom)) {
            complete = false;
            break;
        }
        // The headers of all subenclosures follow in one run, so the counts are summed:
        // descriptors with 5 and 3 types give 8 headers to read.
        headerCount += p.u8(at + HeaderCount);
        at += size_t{p.u8(at + DescriptorLength)} + Enclosure::LengthCountsFrom;
    }
    if (complete) {
        // `at` moves along with the headers and, once all are read, stands at the first type text,
        // where the next loop picks it up.
        for (size_t i = 0; i < headerCount && p.has(at, TypeHeader::RecordSize); ++i, at += TypeHeader::RecordSize) {
            SesTypeDescriptorHeader header;
            header.elementType = p.u8(at + ElementType);
            header.numberOfPossibleElements = p.u8(at + PossibleElements);
            header.subenclosureIdentifier = p.u8(at + Subenclosure);
            header.typeDescriptorTextLength = p.u8(at + TextLength);
            typeDescriptorHeaders.push_back(header);
            if (header.elementType == SES_ELEMENT_ARRAY_DEVICE_SLOT)
                arrayDeviceSlotCount = header.numberOfPossibleElements;
        }
        for (const SesTypeDescriptorHeader& header : typeDescriptorHeaders) {
            const size_t length = header.typeDescriptorTextLength;
            // A type without text adds no entry, so typeDescriptorTexts can be shorter than
            // typeDescriptorHeaders and must not be indexed by header position.
            if (length == 0)
                continue;
            if (!p.has(at, length))
                break;
            typeDescriptorTexts.push_back(Common::textAt(p, at, length));
            at += length;
        }
    }
    // Set for a page that was cut as well; the flag says a configuration page was taken, not that
    // each header in it was decoded.
    configurationPageValid = true;
}

void SES2EnclosureDevice::setStatusPage(const Buffer& page)
{
    if (page.length == 0 || page.getByte(0) != SES_PAGE_ENCLOSURE_STATUS_CONTROL)
        return;
    // Stored undecoded; its elements become children only when initSESData runs.
    statusPage = page;
    statusPageValid = true;
}

void SES2EnclosureDevice::setStatusPage2(const Buffer& page)
{
    if (page.length == 0 || page.getByte(0) != SES_PAGE_STRING_IN_OUT)
        return;
    statusPage2 = page;
    const Bytes p = SESPage::window(statusPage2);
    // One byte of the field within the page is enough for the serial number to be taken, so a page
    // ending inside the field still supplies it.
    constexpr StructureLayout::Member Serial = OemStringIn::field("SerialNumber");
    // A page too short to hold the serial number leaves it as it was.
    if (SESOemIdentity::takesSerialNumberFromStringIn(vendor, model) && p.has(Serial.offset, 1))
        setSerialNumber(Common::textAt(p, Serial.offset, Serial.size).c_str());
    stringInPageValid = true;
}

void SES2EnclosureDevice::setElementDescriptorPage(const Buffer& page)
{
    if (page.length == 0 || page.getByte(0) != SES_PAGE_ELEMENT_DESCRIPTOR)
        return;
    // Optional for initSESData: without this page the elements are made with empty descriptor
    // texts.
    elementDescriptorPage = page;
    elementDescriptorPageValid = true;
}

void SES2EnclosureDevice::setDeviceElementStatusPage(const Buffer& page)
{
    if (page.length == 0 || page.getByte(0) != SES_PAGE_ADDITIONAL_ELEMENT_STATUS)
        return;
    // Also optional: without it no slot gets a SAS record or phys, and the slots become plain
    // elements.
    deviceElementStatusPage = page;
    additionalStatusPageValid = true;
}

void SES2EnclosureDevice::setDeviceDownloadMicrocodeStatus(const Buffer& page)
{
    if (page.length == 0 || page.getByte(0) != SES_PAGE_DOWNLOAD_MICROCODE)
        return;
    // getDownloadMicrocodeStatus decodes the buffer it requests itself, not this member.
    page0E = page;
    downloadStatusPageValid = true;
}

// Nothing here removes children added by an earlier call, so a caller that wants a fresh set has
// to clear them first.
void SES2EnclosureDevice::initSESData()
{
    // Without a status page there are no elements to make, and sesDataValid keeps its value.
    if (!statusPageValid)
        return;
    try {
        const Bytes status = SESPage::window(statusPage);
        DescriptorWalk descriptors(elementDescriptorPage, elementDescriptorPageValid);
        AdditionalStatusWalk additional(deviceElementStatusPage, additionalStatusPageValid);
        size_t statusAt = FirstDescriptor;
        // A type with 2 possible elements takes 3 status elements and 3 descriptor texts, the
        // first of each being the overall one. The header order fixes which bytes belong to which
        // type, so the list must match the stored pages.
        for (const SesTypeDescriptorHeader& header : typeDescriptorHeaders) {
            // The type's overall status element and overall descriptor.
            statusAt += StatusElement::RecordSize;
            // The overall text is dropped, but it must be read to bring the walk to the first
            // element's text.
            descriptors.next();
            additional.startType();
            const int32_t type = header.elementType;
            const bool slot = type == SES_ELEMENT_DEVICE_SLOT || type == SES_ELEMENT_ARRAY_DEVICE_SLOT;
            for (unsigned e = 0; e < header.numberOfPossibleElements; ++e) {
                // The elements past the end of the status page are not
                // reported; those before it stay.
                if (!status.has(statusAt, StatusElement::RecordSize)) {
                    // A status page that ends early still counts as valid data, unlike running out
                    // of memory, which leaves the flag as it was.
                    sesDataValid = true;
                    return;
                }
                // Read with the lowest byte first, so byte 0 of the status element is in the low
                // eight bits of the word.
                const uint64_t word = status.le32(statusAt);
                statusAt += StatusElement::RecordSize;
                // The status, text and slot record are consumed before the type is looked at, so
                // that the elements skipped below do not put the walks out of step.
                const std::string text = descriptors.next();
                const SlotRecord sas = slot ? additional.nextSlot() : SlotRecord();
                if (type == SES_ELEMENT_VENDOR_131)
                    continue;
                // Only slot types can get here, because other types receive a default SlotRecord
                // with `sas` false. That is why the choice below needs to tell just two classes
                // apart.
                if (sas.sas) {
                    SESElement* element =
                        type == SES_ELEMENT_DEVICE_SLOT
                            ? static_cast<SESElement*>(
                                  new SESDeviceSAS(word, text.c_str(), sas.fields))
                            : new SESArrayDeviceSAS(word, text.c_str(), sas.fields);
                    // Attached to the device before its phys are made, so an allocation failure in
                    // makePhy leaves the element in the tree with the phys added up to then.
                    addChild(element);
                    for (const PhyRecord& record : sas.phys)
                        element->addChild(makePhy(record));
                    continue;
                }
                // Slots without a SAS record keep their slot class; the remaining types share the
                // general element class, which is given the type code.
                if (type == SES_ELEMENT_DEVICE_SLOT)
                    addChild(new SESDevice(word, text.c_str()));
                else if (type == SES_ELEMENT_ARRAY_DEVICE_SLOT)
                    addChild(new SESArrayDevice(word, text.c_str()));
                else
                    addChild(new SESElement(word, text.c_str(), type));
            }
        }
        sesDataValid = true;
    } catch (const std::bad_alloc&) {
        // The children made so far stay; the data is not complete.
    }
}

Ret SES2EnclosureDevice::getDownloadMicrocodeStatus(int subenclosureID, unsigned char& status,
                                                    unsigned char& additionalStatus)
{
    // Set before the request, so a failure cannot leave a status that reads as idle: 0x00 would
    // mean no download in progress, while 0xff is neither an error code nor a finished one in the
    // firmware code.
    status = 0xff;
    additionalStatus = 0xff;
    Buffer page(1);
    Ret result = getDownloadMicrocodeStatusPage(page);
    if (result.ReturnCode != 0)
        return result;
    // A page of another kind gives -2, the same code as a page without a descriptor for the
    // subenclosure; a failed request is passed on with its own code.
    if (page.getByte(0) != SES_PAGE_DOWNLOAD_MICROCODE)
        return Ret(-2);
    constexpr size_t Secondary = Header::at("SecondarySubenclosures");
    constexpr size_t Subenclosure = DownloadStatus::at("SubenclosureIdentifier");
    constexpr size_t Status = DownloadStatus::at("Status");
    constexpr size_t AdditionalStatus = DownloadStatus::at("AdditionalStatus");
    // The bytes up to the additional status are what a descriptor must hold.
    constexpr size_t StatusBytes = DownloadStatus::field("AdditionalStatus").end();
    const Bytes p = SESPage::window(page);
    const unsigned secondary = p.u8(Secondary);
    size_t found = 0;
    bool haveDescriptor = false;
    // The bound is included because the primary has a descriptor too: with one secondary, i takes
    // the values 0 and 1.
    for (unsigned i = 0; i <= secondary; ++i) {
        const size_t at = FirstDescriptor + i * DownloadStatus::RecordSize;
        // Only the bytes up to the additional status have to be present, so a last descriptor cut
        // after them is still usable.
        if (!p.has(at, StatusBytes))
            break;
        // With no secondaries the single descriptor is taken whatever identifier it carries;
        // otherwise the first one that matches wins.
        if (secondary == 0 || p.u8(at + Subenclosure) == subenclosureID) {
            found = at;
            haveDescriptor = true;
            break;
        }
    }
    if (!haveDescriptor)
        return Ret(-2);
    status = p.u8(found + Status);
    additionalStatus = p.u8(found + AdditionalStatus);
    std::fprintf(stderr, "Download microcode status %02x, additional status %02x\n", status,
                 additionalStatus);
    return Ret(0);
}
