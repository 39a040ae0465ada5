// The field-replaceable-unit records of one enclosure model: SES page 1
// (configuration) walked beside page 7 (element descriptors), one type
// header at a time; each element's descriptor holds five texts at fixed
// places. The walk stays inside both pages.
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosure.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "common/bytes/ByteReader.h"
#include "common/bytes/WireText.h"
#include "common/records/SesDiagnosticPageLayouts.h"

#include <cstring>
#include <vector>

#include <string>

namespace {

namespace Header = StructureLayouts::SesPageHeaderLayout;
namespace Enclosure = StructureLayouts::SesEnclosureDescriptorLayout;
namespace TypeHeader = StructureLayouts::SesTypeDescriptorHeaderLayout;
namespace Descriptor = StructureLayouts::SesElementDescriptorLayout;
namespace Fru = StructureLayouts::SesFruElementRecordLayout;

constexpr unsigned long ConfigurationPageLength = 512;
constexpr unsigned long DescriptorPageLength = 2048;
// The number of type headers of the primary enclosure descriptor.
constexpr std::size_t TypeCountByte = Header::FirstDescriptor + Enclosure::at("TypeDescriptorHeaders");
// The walk takes the model's primary enclosure descriptor to carry no
// vendor-specific information: the type headers start where that would.
constexpr std::size_t FirstTypeHeader = Header::FirstDescriptor + Enclosure::at("VendorSpecificInformation");
constexpr std::size_t FirstDescriptor = Header::FirstDescriptor;
constexpr std::size_t ElementRecordOffset = Descriptor::Text;
constexpr std::size_t ElementRecordLength = Fru::RecordSize;
constexpr std::size_t PartNumberAt = Fru::at("PartNumber");
constexpr std::size_t SerialNumberAt = Fru::at("SerialNumber");
constexpr std::size_t VendorAt = Fru::at("Vendor");
constexpr std::size_t DateAt = Fru::at("DateOfManufacture");
constexpr std::size_t FruTypeAt = Fru::at("FruType");
constexpr std::size_t ElementTypeAt = TypeHeader::at("ElementType");
constexpr std::size_t ElementCountAt = TypeHeader::at("PossibleElements");
// The walk takes bytes 2-3 under either cursor as one big-endian length,
// as an element descriptor's header holds it; in a type header they are
// the subenclosure identifier and the text length.
constexpr std::size_t StepLengthAt = Descriptor::at("DescriptorLength");
constexpr std::size_t StepHeader = Descriptor::RecordSize;
static_assert(StepLengthAt == TypeHeader::at("SubenclosureIdentifier") && StepHeader == TypeHeader::RecordSize,
              "a type header and a descriptor header are both 4 bytes with bytes 2-3 last");

static_assert(TypeCountByte == 10 && FirstTypeHeader == 48 && ElementRecordOffset == 4,
              "the model's configuration page lists its type count at byte 10 and its headers from byte 48");

// The text at `offset` up to its first zero byte within the page (a field
// not ended there runs on into the next), trailing white space dropped.
std::string trimmedText(const Common::ByteReader& page, std::size_t offset)
{
    return Common::textAt(page, offset, page.size(), Common::TrailingTrimmedText);
}

} // namespace

void QorEnclosure::applyFruPages(const unsigned char* configuration, std::size_t configurationLength,
                                 const unsigned char* descriptors, std::size_t descriptorLength)
{
    const Common::ByteReader config(configuration, configurationLength);
    const Common::ByteReader elements(descriptors, descriptorLength);
    unsigned types = config.u8(TypeCountByte);
    std::size_t configCursor = FirstTypeHeader;
    std::size_t descriptorCursor = FirstDescriptor;
    unsigned long created = 0;
    for (unsigned t = 0; t < types; ++t) {
        if (!config.has(configCursor, StepHeader) || !elements.has(descriptorCursor, StepHeader))
            return;
        EnclosureItem::ITEM_TYPE type = static_cast<EnclosureItem::ITEM_TYPE>(config.u8(configCursor + ElementTypeAt));
        unsigned count = config.u8(configCursor + ElementCountAt);
        for (unsigned i = 0; i < count; ++i) {
            std::size_t record = descriptorCursor + ElementRecordOffset + ElementRecordLength * i;
            if (!elements.has(record, ElementRecordLength))
                return;
            std::string fruType = trimmedText(elements, record + FruTypeAt);
            if (fruType.empty())
                continue;
            ZevonFruInfo* info = new ZevonFruInfo();
            info->fruType = fruType;
            info->fruPartNum = trimmedText(elements, record + PartNumberAt);
            info->fruSerialNum = trimmedText(elements, record + SerialNumberAt);
            info->fruVendor = trimmedText(elements, record + VendorAt);
            info->fruDateOfMfr = trimmedText(elements, record + DateAt);
            EnclosureItem* item = getItem(type, i);
            if (item == nullptr)
                item = new EnclosureItem(this, type, created++);
            item->setFruInfo(info);
        }
        configCursor += StepHeader + config.be16(configCursor + StepLengthAt);
        descriptorCursor += StepHeader + elements.be16(descriptorCursor + StepLengthAt);
    }
}

void QorEnclosure::buildEnclosureFruItems()
{
    if (std::strncmp(getVendor(), FruVendor, std::strlen(FruVendor)) != 0 ||
        std::strncmp(getModel(), FruProduct, std::strlen(FruProduct)) != 0)
        return;
    QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
    if (attachment == nullptr)
        return;
    // Reads one page; the bytes that came back, and only those.
    auto readPage = [&](uint8_t page, unsigned long length, std::vector<unsigned char>& bytes) {
        SCSICommand command;
        command.initReadSES(page, length);
        Ret ret(0);
        attachment->doScsiPassThru(command, ret);
        if (ret.ReturnCode != 0)
            return false;
        const Buffer data = command.receivedData();
        bytes.assign(data.data, data.data + data.length);
        return true;
    };
    std::vector<unsigned char> configuration;
    std::vector<unsigned char> descriptors;
    if (!readPage(1, ConfigurationPageLength, configuration) || !readPage(7, DescriptorPageLength, descriptors))
        return;
    if (configuration.size() <= TypeCountByte || configuration[TypeCountByte] == 0)
        return;
    applyFruPages(configuration.data(), configuration.size(), descriptors.data(), descriptors.size());
}
