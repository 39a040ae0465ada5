#include "transport/boot/IPLTable.h"

#include "transport/boot/PhysicalMemory.h"
#include "common/bytes/WireBytes.h"

#include <climits>
#include <cstring>
#include <vector>

namespace Core {
namespace SysMod {

namespace {

struct DeviceTypeText {
    unsigned char type;
    const char* text;
};

// Device types of the BIOS boot specification and the texts callers see.
constexpr DeviceTypeText DeviceTypeTexts[] = {
    {0x00, "ATTR_VALUE_BOOT_DEVICE_ORDER_RESERVED"},
    {0x01, "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY"},
    {0x02, "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"},
    {0x03, "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM"},
    {0x04, "ATTR_VALUE_BOOT_DEVICE_ORDER_PCMCIA"},
    {0x05, "ATTR_VALUE_BOOT_DEVICE_ORDER_USB"},
    {0x06, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
    {0x10, "ATTR_VALUE_BOOT_DEVICE_ORDER_BLDQCONTROLLER"},
    {0x80, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
    {0xFF, "ATTR_VALUE_BOOT_DEVICE_ORDER_UNKNOWN_DEVICE"},
};

constexpr char Signature[4] = {'$', 'I', 'P', 'L'};
// The entries must start no later than this many bytes into the image.
constexpr std::size_t LatestEntryStart = 65520;

} // namespace

const char* IPLTable::deviceTypeText(unsigned short deviceType)
{
    const unsigned char low = static_cast<unsigned char>(deviceType & 0xFF);
    for (const DeviceTypeText& row : DeviceTypeTexts) {
        if (row.type == low)
            return row.text;
    }
    return "";
}

void IPLTable::Init()
{
    std::vector<unsigned char> image(ImageSize, 0);
    if (!System::Memory::Read(ImageAddress, image.data(), ImageSize))
        return;
    std::size_t signature = 0;
    bool found = false;
    for (; signature + sizeof Signature <= image.size(); ++signature) {
        if (std::memcmp(image.data() + signature, Signature, sizeof Signature) == 0) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    const std::size_t start = signature + sizeof Signature;
    if (start > LatestEntryStart)
        return;
    const Common::WireBytes bytes(image.data(), image.size());
    for (unsigned long position = 0; position < MaxEntries; ++position) {
        const std::size_t entry = start + position * EntrySize;
        if (!bytes.has(entry, EntrySize))
            break;
        const unsigned short type = bytes.le16(entry);
        if (type == 0)
            break;
        _IPL_TABLE_ENTRY& slot = m_entries[position];
        slot.deviceType = type;
        slot.text = deviceTypeText(type);
    }
}

IPLTable::_IPL_TABLE_ENTRY& IPLTable::operator[](unsigned long position)
{
    auto found = m_entries.find(position);
    if (found != m_entries.end())
        return found->second;
    if (!m_entries.empty()) {
        auto last = m_entries.end();
        --last;
        return last->second;
    }
    return m_entries[ULONG_MAX];
}

} // namespace SysMod
} // namespace Core
