// The field-replaceable-unit records of one enclosure model: SES page 1
// (configuration) walked beside page 7 (element descriptors), one type
// header at a time; each element's descriptor holds five texts at fixed
// places. The walk stays inside both pages.
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosure.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "common/bytes/ByteReader.h"
#include "common/bytes/WireText.h"

#include <cstring>
#include <vector>

#include <string>

namespace {

constexpr unsigned long ConfigurationPageLength = 512;
constexpr unsigned long DescriptorPageLength = 2048;
constexpr std::size_t TypeCountByte = 10;
constexpr std::size_t FirstTypeHeader = 48;
constexpr std::size_t FirstDescriptor = 8;
constexpr std::size_t ElementRecordOffset = 4;
constexpr std::size_t ElementRecordLength = 68;
constexpr std::size_t PartNumberAt = 3;
constexpr std::size_t SerialNumberAt = 19;
constexpr std::size_t VendorAt = 35;
constexpr std::size_t DateAt = 47;
constexpr std::size_t FruTypeAt = 59;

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
        if (!config.has(configCursor, 4) || !elements.has(descriptorCursor, 4))
            return;
        EnclosureItem::ITEM_TYPE type = static_cast<EnclosureItem::ITEM_TYPE>(config.u8(configCursor));
        unsigned count = config.u8(configCursor + 1);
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
        configCursor += 4 + config.be16(configCursor + 2);
        descriptorCursor += 4 + elements.be16(descriptorCursor + 2);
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
