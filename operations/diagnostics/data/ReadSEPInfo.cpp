/*
 * Looks an enclosure processor up by product id in one static table and publishes its
 * manufacturing figures on the device. The filter and visit both go through that table, so a
 * product the filter accepts is one visit has a branch for. The revision group takes one inquiry,
 * whose descriptor is checked before its revision is used. The NVRAM group takes two segment
 * reads, each decoded from a local buffer in one pass, or in two when an offset item points back
 * inside the segment. The decoders keep no state: the byte view, a position in it, the device and
 * the attribute names are passed down from call to call.
 */
#include "operations/diagnostics/data/ReadSEPInfo.h"

#include "common/text/Conversion.h"
#include "core/attributes/AttributePublisher.h"
#include "core/filters/Filter.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/discovery/enclosures/SepUtils.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <cstdio>
#include <string>

namespace Operations {

namespace {

using Common::EndedFieldText;
using Common::WholeFieldText;
using Common::WireBytes;
using Common::textAt;

// Chooses the branch visit takes: one ASIC revision inquiry, or the two NVRAM segment reads.
enum class ProductGroup { Revision, Nvram };

struct SepProduct {
    const char* productId; // 16 characters, folded, as SepUtils::getProductId gives it
    ProductGroup group;
};

// The expander card whose ASIC revision is read, and the enclosures,
// expander card and server backplanes whose NVRAM segments are read.
constexpr SepProduct SepProducts[] = {
    {"VX-EXP6         ", ProductGroup::Revision},
    {"VX-E2300        ", ProductGroup::Nvram},
    {"VX-E2210        ", ProductGroup::Nvram},
    {"VX-E2310        ", ProductGroup::Nvram},
    {"VX-E3000        ", ProductGroup::Nvram},
    {"VX-EXP12        ", ProductGroup::Nvram},
    {"VX-BP8 SFF      ", ProductGroup::Nvram},
    {"VX-BP12 LFF     ", ProductGroup::Nvram},
    {"VX-BP24 SFF     ", ProductGroup::Nvram},
};

// Answers a pointer into the static table, so it stays valid and is not to be freed. Null means an
// unknown product: the filter reports it as not applicable and visit returns without sending a
// command.
const SepProduct* productOf(const Common::shared_ptr<Core::Device>& device)
{
    const std::string id = SepUtils::getProductId(device);
    // The comparison is exact, trailing blanks included, so a new row must be padded to the full
    // 16 characters or it will not match.
    for (const SepProduct& product : SepProducts)
        if (id == product.productId)
            return &product;
    return nullptr;
}

// Serves as buffer size, read length and, because ReadNVRAMSegment answers the length when it met
// no offset item, as the mark for "no second pass".
constexpr std::size_t SegmentLength = 256;
constexpr uint8_t IoModuleSegment = 0x20;
constexpr uint8_t BackplaneSegment = 0x01;

// The initializers are positional and must follow the field order of SegmentNames. All fields have
// the same type, so two swapped names would compile and publish figures under each other's
// attribute.
const ReadSEPInfo::SegmentNames IoModuleNames = {
    "ATTR_NAME_IO_MODULE_BOARD_SERIAL_NUMBER",         "ATTR_NAME_IO_MODULE_SERIAL_NUMBER",
    "ATTR_NAME_IO_MODULE_PART_NUMBER",                 "ATTR_NAME_IO_MODULE_SPARE_PART_NUMBER",
    "ATTR_NAME_IO_MODULE_SYSTEM_SKU",                  "ATTR_NAME_IO_MODULE_LOG_SERVICE_INFORMATION",
    "ATTR_NAME_IO_MODULE_LOG_POST_INFORMATION",        "ATTR_NAME_IO_MODULE_LOG_RUNTIME_INFORMATION",
    "ATTR_NAME_IO_MODULE_LOG_DIAGNOSTIC_FAILURE_CODE", "ATTR_NAME_IO_MODULE_LOG_DIAGNOSTIC_FAILURE_DESCRIPTION",
};
const ReadSEPInfo::SegmentNames BackplaneNames = {
    "ATTR_NAME_BACKPLANE_1_BOARD_SERIAL_NUMBER",         "ATTR_NAME_BACKPLANE_1_SERIAL_NUMBER",
    "ATTR_NAME_BACKPLANE_1_PART_NUMBER",                 "ATTR_NAME_BACKPLANE_1_SPARE_PART_NUMBER",
    "ATTR_NAME_BACKPLANE_1_SYSTEM_SKU",                  "ATTR_NAME_BACKPLANE_1_LOG_SERVICE_INFORMATION",
    "ATTR_NAME_BACKPLANE_1_LOG_POST_INFORMATION",        "ATTR_NAME_BACKPLANE_1_LOG_RUNTIME_INFORMATION",
    "ATTR_NAME_BACKPLANE_1_LOG_DIAGNOSTIC_FAILURE_CODE", "ATTR_NAME_BACKPLANE_1_LOG_DIAGNOSTIC_FAILURE_DESCRIPTION",
};

// The tagged items of a segment: a large item's tag byte has bit 7 set,
// its name in the low 7 bits, then a 16-bit little-endian data length; a
// small item's name is bits 6 to 3 and its length bits 2 to 0.
constexpr uint8_t LargeItem = 0x80;
// This and EndItem are small item names, compared after shifting the tag. The tags from
// LogRecordTag to SparePartNumberTag are whole bytes with bit 7 set, so large tag 0x84 does not
// clash with small name 4.
constexpr uint8_t OffsetItem = 4;
constexpr uint8_t EndItem = 15;
constexpr uint8_t LogRecordTag = 0x84;
constexpr uint8_t BoardRecordTag = 0x8D;
constexpr uint8_t SerialNumberTag = 0x8E;
constexpr uint8_t PartNumberTag = 0x8F;
constexpr uint8_t SystemSkuTag = 0x90;
constexpr uint8_t SparePartNumberTag = 0x91;
constexpr uint8_t BoardSerialSubRecord = 0x3D; // low six bits of a sub-record's tag

// The log record: fixed fields, then a description of at most 20
// characters ending at its first zero byte; the item's length does not
// bound them.
namespace LogRecord {
// The fields follow each other without gaps: runtime takes bytes 2 to 5, the failure code 6 to 11,
// and the description starts at 12. The offset Description is therefore also the size of the fixed
// part.
constexpr std::size_t Service = 0;
constexpr std::size_t Post = 1;
constexpr std::size_t Runtime = 2;        // 32 bits, little-endian
constexpr std::size_t FailureCode = 6;    // 6 bytes
constexpr std::size_t FailureCodeLength = 6;
constexpr std::size_t Description = 12;
constexpr std::size_t DescriptionLength = 20;
} // namespace LogRecord

void set(Core::Device& device, const char* name, const std::string& value)
{
    Core::AttributePublisher::Publish(device, Core::Attribute(name, value), false);
}

std::string hexByte(uint8_t value)
{
    // Two hex digits and the terminating zero fit; 0x0A gives "0A".
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

void decodeLogRecord(const Common::WireBytes& bytes, std::size_t data, Core::Device& device, const ReadSEPInfo::SegmentNames& names)
{
    // The description is extracted before anything is set, so a record whose fixed part or
    // description cannot be read publishes none of its figures. The check of the first 12 bytes is
    // what permits the unchecked reads below.
    std::string description;
    // The description: up to its length or its first zero byte, whichever
    // comes first, inside the buffer.
    if (!bytes.has(data, LogRecord::Description) ||
        !textAt(bytes, data + LogRecord::Description, LogRecord::DescriptionLength, description, Common::EndedFieldText))
        return;
    set(device, names.logServiceInformation, hexByte(bytes.u8(data + LogRecord::Service)));
    set(device, names.logPostInformation, hexByte(bytes.u8(data + LogRecord::Post)));
    // Eight digits and the terminating zero. The stored bytes 78 56 34 12 are published as
    // "12345678".
    char runtime[12];
    std::snprintf(runtime, sizeof runtime, "%08X", static_cast<unsigned>(bytes.le32(data + LogRecord::Runtime)));
    set(device, names.logRuntimeInformation, runtime);
    // The six bytes are joined in stored order, without separators, into 12 hex digits; no byte
    // order is applied here, unlike the runtime field.
    std::string code;
    for (std::size_t i = 0; i < LogRecord::FailureCodeLength; ++i)
        code += hexByte(bytes.u8(data + LogRecord::FailureCode + i));
    set(device, names.logDiagnosticFailureCode, code);
    set(device, names.logDiagnosticFailureDescription, description);
}

// The sub-records of a board record, each a tag, a 16-bit little-endian
// length and its data, filling the item; a sub-record past the item's end
// ends the walk.
void decodeBoardRecord(const Common::WireBytes& bytes, std::size_t data, std::size_t length, Core::Device& device,
                       const ReadSEPInfo::SegmentNames& names)
{
    // The caller has already checked that the whole item lies in the buffer, so staying below this
    // end is enough to keep the reads in range.
    const std::size_t end = data + length;
    std::size_t position = data;
    // A sub-record needs its three header bytes before its length can be read. Each turn moves on
    // by at least those three, so a sub-record of length 0 cannot stall the walk. With data at 10
    // and a first length of 7, its data is 13 to 19 and the next tag is at 20.
    while (position + 3 <= end) {
        const uint8_t tag = bytes.u8(position);
        const std::size_t subLength = bytes.le16(position + 1);
        const std::size_t subData = position + 3;
        if (subData + subLength > end)
            return;
        std::string serial;
        // The top two bits of the tag are ignored, so 0x3D, 0x7D, 0xBD and 0xFD all count as the
        // board serial number. The walk goes on after a match.
        if ((tag & 0x3F) == BoardSerialSubRecord && textAt(bytes, subData, subLength, serial, Common::WholeFieldText))
            set(device, names.boardSerialNumber, serial);
        position = subData + subLength;
    }
}

// Dispatches on the whole tag byte. An unknown tag sets nothing and the caller still steps over
// the item by its length, so new item kinds do not stop the decoding. The serial number is
// published as textAt gives it, while part number, SKU and spare part number are trimmed first.
void decodeLargeItem(uint8_t tag, const Common::WireBytes& bytes, std::size_t data, std::size_t length, Core::Device& device,
                     const ReadSEPInfo::SegmentNames& names)
{
    std::string text;
    switch (tag) {
    case LogRecordTag:
        // The item length is not handed on: the log record is bounded by its fixed layout and the
        // buffer.
        decodeLogRecord(bytes, data, device, names);
        break;
    case BoardRecordTag:
        decodeBoardRecord(bytes, data, length, device, names);
        break;
    case SerialNumberTag:
        if (textAt(bytes, data, length, text, Common::WholeFieldText))
            set(device, names.serialNumber, text);
        break;
    case PartNumberTag:
        if (textAt(bytes, data, length, text, Common::WholeFieldText))
            set(device, names.partNumber, Common::Trim(text));
        break;
    case SystemSkuTag:
        if (textAt(bytes, data, length, text, Common::WholeFieldText))
            set(device, names.systemSku, Common::Trim(text));
        break;
    case SparePartNumberTag:
        if (textAt(bytes, data, length, text, Common::WholeFieldText))
            set(device, names.sparePartNumber, Common::Trim(text));
        break;
    default:
        break;
    }
}

// Accepts a device exactly when it is present, has a product id attribute and that id is in the
// table.
class ReadSEPInfoFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        // The order matters: the null test must come before the pointer is used, and the attribute
        // test before the product id is looked up.
        if (!device || !device->hasAttribute("ATTR_NAME_PRODUCT_ID") || productOf(device) == nullptr)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return result;
    }
};

} // namespace

std::string ReadSEPInfo::nameImpl() const
{
    return Interface::DiagnosticMod::SEP::OPERATION_READ_SEP_INFO;
}

Common::shared_ptr<Core::Filter> ReadSEPInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<ReadSEPInfoFilter>());
}

std::size_t ReadSEPInfo::ReadNVRAMSegment(const unsigned char* buffer, std::size_t length, std::size_t start,
                                          Core::Device& device, const SegmentNames& names)
{
    const Common::WireBytes bytes(const_cast<unsigned char*>(buffer), length);
    // Starting from length makes "no offset item" an offset outside the segment. If several offset
    // items occur, the last one read wins.
    std::size_t remembered = length;
    std::size_t position = start;
    while (position < length) {
        const uint8_t tag = bytes.u8(position);
        if (tag & LargeItem) {
            // The two length bytes must be inside the buffer before they are read; a tag in the
            // last byte or the one before it ends the walk.
            if (!bytes.has(position + 1, 2))
                break;
            const std::size_t itemLength = bytes.le16(position + 1);
            const std::size_t data = position + 3;
            if (!bytes.has(data, itemLength))
                break; // cut by the end of the segment: nothing from it
            decodeLargeItem(tag, bytes, data, itemLength, device, names);
            position = data + itemLength;
            continue;
        }
        // Tag 0x22 is name 4 with 2 data bytes, an offset item; 0x78 is name 15, the end item. A
        // zero byte is name 0 with no data, so the walk passes over zero filling one byte at a
        // time.
        const uint8_t name = (tag >> 3) & 0x0F;
        const std::size_t itemLength = tag & 0x07;
        const std::size_t data = position + 1;
        if (name == EndItem)
            return remembered;
        if (name == OffsetItem) {
            // A little-endian offset of 2 bytes, or of 4 past a length of
            // 2; an offset cut by the end of the segment is not taken.
            const std::size_t width = itemLength > 2 ? 4 : 2;
            if (!bytes.has(data, width))
                break;
            remembered = static_cast<std::size_t>(bytes.le(data, width));
        }
        position = data + itemLength;
    }
    return remembered;
}

void ReadSEPInfo::PublishNVRAMData(Schema::SEP& sep, uint8_t segment, const SegmentNames& names)
{
    // The buffer belongs to this call alone; the decoders publish strings built from it.
    unsigned char buffer[SegmentLength] = {};
    ReadSEPSubComponentNVRAM read(segment, buffer, SegmentLength);
    read.NoCache(true);
    if (!read(static_cast<SCSIDevice&>(sep)))
        return;
    // The first pass starts at 0. The offset answered by the second pass is dropped, so decoding
    // stops after two passes and a chain of offset items is not followed.
    const std::size_t offset = ReadNVRAMSegment(buffer, SegmentLength, 0, sep, names);
    if (offset < SegmentLength)
        ReadNVRAMSegment(buffer, SegmentLength, offset, sep, names);
}

Core::OperationReturn ReadSEPInfo::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    // An unknown product gives the untouched result: no command is sent and nothing is set.
    const SepProduct* product = productOf(sep.getDevicePtr());
    if (product == nullptr)
        return result;
    if (product->group == ProductGroup::Nvram) {
        // The two segments are independent: a refused read of the first does not keep the second
        // from being read.
        PublishNVRAMData(sep, IoModuleSegment, IoModuleNames);
        PublishNVRAMData(sep, BackplaneSegment, BackplaneNames);
        return result;
    }
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID inquiry = {};
    ReadExpanderAsicRevision read(inquiry);
    if (!DeviceCommandReturn::executeCommand(read, static_cast<SCSIDevice&>(sep), result))
        return result;
    const Common::WireBytes reply(inquiry.bytes, sizeof inquiry.bytes);
    // Byte offsets into the reply. The descriptor id must be 0x11 before the revision is taken.
    // The revision counts from the letter A: 0 is published as "Rev A" and 2 as "Rev C".
    constexpr std::size_t DescriptorId = 12, Revision = 20;
    if (reply.u8(DescriptorId) != 0x11) {
        result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON",
                                       "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID"));
        return result;
    }
    // The record has turned the big-endian revision to host order in place.
    const uint32_t revision = reply.le32(Revision);
    set(sep, "ATTR_NAME_ASIC_REVISION", std::string("Rev ") + static_cast<char>(static_cast<uint8_t>(revision + 0x41)));
    return result;
}

} // namespace Operations
