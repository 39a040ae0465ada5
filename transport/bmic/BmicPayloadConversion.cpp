#include "transport/bmic/BmicPayloadConversion.h"

#include "common/text/ByteOrder.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>

using Common::WireBytes;
using Interface::SysMod::Command::EnTransferType;
using Interface::SysMod::Command::TransferIn;

namespace {

template <typename T>
void convertAt(Common::WireBytes& bytes, std::size_t offset, bool toHost)
{
    T value{};
    if (!bytes.copyOut(offset, &value, sizeof value))
        return;
    value = toHost ? ConvertLittleEndianToValue(value) : ConvertValueToLittleEndian(value);
    bytes.copyIn(offset, &value, sizeof value);
}

void convert32(Common::WireBytes& bytes, std::size_t offset) { convertAt<uint32_t>(bytes, offset, true); }
void convert16(Common::WireBytes& bytes, std::size_t offset) { convertAt<uint16_t>(bytes, offset, true); }

// `count` 32-bit words from `first`, each when `length` exceeds its offset
// within the record.
void convertWords(Common::WireBytes& bytes, std::size_t base, std::size_t first, std::size_t count, uint32_t length)
{
    for (std::size_t k = first; k < first + 4 * count; k += 4) {
        if (length > k)
            convert32(bytes, base + k);
    }
}

} // namespace

void convertBmicPayload(const BmicTraitRecord& record, unsigned char* bytes, std::size_t size, EnTransferType transfer)
{
    if (record.conversion != BmicConversion::Fields)
        return;
    // The field this layer knows of every record is its total-length word;
    // the record layouts that decode the rest convert their own fields.
    Common::WireBytes payload(bytes, size);
    if (record.sizeField != NoSizeField)
        convertAt<uint32_t>(payload, record.sizeField, transfer == TransferIn);
}

PowerManagementSampleLayout convertPowerManagementSample(unsigned char* bytes, std::size_t size, bool extended,
                                                         unsigned short deviceRecords, unsigned short otherRecords)
{
    PowerManagementSampleLayout layout;
    Common::WireBytes answer(bytes, size);
    for (std::size_t offset = 0; offset <= 24; offset += 4)
        convert32(answer, offset);
    const uint32_t version = answer.le32(4);
    if (version > 100) {
        convert32(answer, 28);
        convert32(answer, 32);
        layout.deviceConversionLength = 56;
        layout.otherConversionLength = 12;
    }
    if (version > 101) {
        for (std::size_t offset = 36; offset <= 68; offset += 4)
            convert32(answer, offset);
    }
    if (version > 102)
        convert32(answer, 72);
    if (version > 103)
        layout.otherConversionLength = 20;
    if (version > 104) {
        convert16(answer, 76);
        convert16(answer, 78);
        if (extended) {
            convert32(answer, 80);
            convert32(answer, 84);
            layout.firstDeviceOffset = answer.le32(80);
        }
    }
    if (version > 105)
        convert32(answer, 88);
    if (version > 106) {
        layout.deviceConversionLength = 64;
        layout.otherConversionLength = 24;
    }
    if (version > 107) {
        layout.deviceStride = 96;
        layout.deviceConversionLength = 84;
    }
    if (version > 108)
        layout.otherConversionLength = 28;
    if (version > 109) {
        convert32(answer, 92);
        convert32(answer, 96);
        convert16(answer, 100);
        convert16(answer, 102);
        layout.deviceStride = 320;
        layout.deviceConversionLength = 320;
    }
    if (extended && version > 104)
        layout.firstOtherOffset = answer.le32(84);
    else
        layout.firstOtherOffset = static_cast<uint32_t>(
            std::min<uint64_t>(UINT32_MAX, uint64_t(deviceRecords) * layout.deviceStride + layout.firstDeviceOffset));

    for (std::size_t i = 0; i < deviceRecords; ++i) {
        const std::size_t base = layout.firstDeviceOffset + i * layout.deviceStride;
        if (base >= size)
            break;
        const uint32_t length = layout.deviceConversionLength;
        convertWords(answer, base, 0, 22, length); // bytes 0 to 84
        if (length > 96)
            convertWords(answer, base, 96, 12, UINT32_MAX);
        if (length > 144)
            convertWords(answer, base, 144, 12, UINT32_MAX);
        if (length > 192)
            convertWords(answer, base, 192, 16, UINT32_MAX);
        if (length > 256)
            convertWords(answer, base, 256, 16, UINT32_MAX);
    }
    for (std::size_t i = 0; i < otherRecords; ++i) {
        const std::size_t base = std::size_t(layout.firstOtherOffset) + i * 52;
        if (base >= size)
            break;
        convertWords(answer, base, 0, 7, layout.otherConversionLength); // bytes 0 to 24
    }
    return layout;
}
