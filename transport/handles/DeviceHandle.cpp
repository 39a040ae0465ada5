#include "transport/handles/DeviceHandle.h"

#include "common/text/Conversion.h"
#include "transport/handles/DeviceAddress.h"
#include "transport/handles/StorageAdapterType.h"

#include <cstring>

namespace Core {
namespace SysMod {

namespace {

// The position of the next "\r\n" at or after `from`, or npos. A field
// holds no line break of its own, so a scan for the '\r' finds nearly every
// separator at its first stop.
std::string::size_type nextSeparator(const std::string& handle, std::string::size_type from)
{
    const char* const begin = handle.data();
    const char* const end = begin + handle.size();
    const char* at = begin + from;
    while (at < end) {
        const void* found = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
        if (found == nullptr)
            break;
        const char* carriage = static_cast<const char*>(found);
        if (carriage + 1 < end && carriage[1] == '\n')
            return static_cast<std::string::size_type>(carriage - begin);
        at = carriage + 1;
    }
    return std::string::npos;
}

constexpr std::string::size_type SeparatorLength = 2;
static_assert(HandleSeparator[0] == '\r' && HandleSeparator[1] == '\n' && HandleSeparator[2] == '\0',
              "the scan looks for a carriage return and a line feed");

} // namespace

void toFieldViews(const std::string& handle, std::string_view (&fields)[HandleFieldCount])
{
    // The fields after the last one found stay empty.
    const std::string_view whole(handle);
    std::size_t index = 0;
    std::string::size_type position = 0;
    for (;;) {
        const std::string::size_type next = nextSeparator(handle, position);
        fields[index] = whole.substr(position, next == std::string::npos ? std::string::npos : next - position);
        ++index;
        if (next == std::string::npos || index >= HandleFieldCount)
            break;
        position = next + SeparatorLength;
    }
    for (; index < HandleFieldCount; ++index)
        fields[index] = std::string_view();
}

void toPropertyTable(const std::string& handle, std::string (&table)[HandleFieldCount])
{
    // Each field is copied straight into its place (no substring is made
    // first).
    std::string_view fields[HandleFieldCount];
    toFieldViews(handle, fields);
    for (std::size_t i = 0; i < HandleFieldCount; ++i)
        table[i].assign(fields[i].data(), fields[i].size());
}

std::string toDeviceInfo(const std::string (&table)[HandleFieldCount])
{
    std::size_t length = (HandleFieldCount - 1) * SeparatorLength;
    for (const std::string& field : table)
        length += field.size();
    std::string handle;
    handle.reserve(length);
    for (std::size_t i = 0; i < HandleFieldCount; ++i) {
        if (i != 0)
            handle += HandleSeparator;
        handle += table[i];
    }
    return handle;
}

std::string joinHandleFields(std::initializer_list<HandleFieldText> fields)
{
    std::size_t length = (HandleFieldCount - 1) * SeparatorLength;
    for (const HandleFieldText& field : fields)
        length += field.text.size();
    std::string handle;
    handle.reserve(length);
    // `at` is the field the text written so far ends in; `open` the lowest
    // index a field may still have.
    std::size_t at = 0;
    std::size_t open = 0;
    for (const HandleFieldText& field : fields) {
        if (field.index < open || field.index >= HandleFieldCount)
            continue;
        for (; at < field.index; ++at)
            handle.append(HandleSeparator, SeparatorLength);
        handle.append(field.text.data(), field.text.size());
        open = field.index + 1;
    }
    for (; at + 1 < HandleFieldCount; ++at)
        handle.append(HandleSeparator, SeparatorLength);
    return handle;
}

// The field toPropertyTable would put at `index`, found by skipping the
// separators before it: no other field is read.
std::string_view handleFieldView(const std::string& handle, std::size_t index)
{
    if (index >= HandleFieldCount)
        return std::string_view();
    std::string::size_type position = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::string::size_type next = nextSeparator(handle, position);
        if (next == std::string::npos)
            return std::string_view();
        position = next + SeparatorLength;
    }
    const std::string::size_type next = nextSeparator(handle, position);
    return std::string_view(handle).substr(position, next == std::string::npos ? std::string::npos : next - position);
}

std::string handleField(const std::string& handle, std::size_t index)
{
    return std::string(handleFieldView(handle, index));
}

std::string getDeviceUniqueKey(const std::string& handle)
{
    return handleField(handle, HandleField::UniqueKey);
}

unsigned short getDeviceIndex(const std::string& handle)
{
    return Conversion::toNumber<unsigned short>(handleField(handle, HandleField::DeviceIndex));
}

bool isSameDevice(const std::string& first, const std::string& second)
{
    std::string a[HandleFieldCount];
    std::string b[HandleFieldCount];
    toPropertyTable(first, a);
    toPropertyTable(second, b);
    return a[HandleField::UniqueKey] == b[HandleField::UniqueKey] &&
           a[HandleField::Address] == b[HandleField::Address];
}

unsigned char getDeviceBusIndex(const std::string& handle)
{
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    const std::string& address = table[HandleField::Address];
    if (!addressHasForm(address, "CISS"))
        return 0;
    unsigned char lun[8];
    lunFromCissAddress(address, lun);
    const std::string& type = table[HandleField::DeviceType];
    if (type == "EXTERNAL_LOGICAL_DEVICE" || type == "LOCAL_LOGICAL_DEVICE")
        return lun[2];
    return static_cast<unsigned char>(lun[3] & 0x3F);
}

unsigned short getDeviceType(const std::string& handle)
{
    const std::string type = handleField(handle, HandleField::DeviceType);
    if (type == "SEP")
        return 6;
    if (type == "EXPANDER")
        return 5;
    if (type == "PHYSICAL_DRIVE")
        return 0;
    if (type == "TAPE_DRIVE")
        return 1;
    return 8;
}

namespace {

// The SAS address text of an address field: after the phy's colon for a
// "CSMI:" address; the hex digits of a "CISS:" address when allowed.
std::string sasAddressText(const std::string& address, bool cissToo)
{
    if (addressHasForm(address, "CSMI")) {
        const CsmiAddressParts parts = splitCsmiAddress(address);
        return parts.hasColon ? parts.sasAddress : std::string();
    }
    if (cissToo && addressHasForm(address, "CISS"))
        return addressBody(address);
    return std::string();
}

unsigned char phyOf(const std::string& address)
{
    if (!addressHasForm(address, "CSMI"))
        return 0;
    const CsmiAddressParts parts = splitCsmiAddress(address);
    return parts.hasColon ? Conversion::toNumber<unsigned char>(parts.phy) : 0;
}

} // namespace

std::string getSasAddress(const std::string& handle)
{
    return sasAddressText(handleField(handle, HandleField::Address), true);
}

void getSasAddress(const std::string& handle, unsigned char* out)
{
    Conversion::stringToArray<unsigned char>(getSasAddress(handle), out, 8);
}

std::string getParentSasAddress(const std::string& handle)
{
    return sasAddressText(handleField(handle, HandleField::ParentAddress), false);
}

unsigned char getPhyIdentifier(const std::string& handle)
{
    return phyOf(handleField(handle, HandleField::Address));
}

unsigned char getParentPhyIdentifier(const std::string& handle)
{
    return phyOf(handleField(handle, HandleField::ParentAddress));
}

bool isCellBasedSystem() { return false; }

unsigned short adapterKindOf(const std::string (&table)[HandleFieldCount])
{
    // Read for every command: one to four decimal digits, read in place.
    const std::string& text = table[HandleField::AdapterKind];
    if (text.empty() || text.size() > 4)
        return Interface::SysMod::Discovery::StorageAdapterGeneric;
    unsigned short kind = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return Interface::SysMod::Discovery::StorageAdapterGeneric;
        kind = static_cast<unsigned short>(kind * 10 + (digit - '0'));
    }
    return kind;
}

} // namespace SysMod
} // namespace Core
