// The ROM environment variables of the platform: the one of them served on
// UEFI systems, "ZVHRRAC" as the EFI variable "RaidConfig", and the boot
// device order on platforms with the legacy variables.
#include "transport/boot/PlatformVariables.h"

#include <algorithm>
#include <cstring>

namespace Interface {
namespace SysMod {

namespace {

constexpr const char* ServedRomVariable = "ZVHRRAC";
constexpr const char* RaidConfigName = "RaidConfig";
constexpr uint32_t RaidConfigAttributes = 7; // non-volatile, boot-service and run-time access
constexpr int RaidConfigLength = 40;

efi_var raidConfig(unsigned char* value)
{
    efi_var var;
    var.name = RaidConfigName;
    var.guid.data1 = 0xe85b6529;
    var.guid.data2 = 0x7f4b;
    var.guid.data3 = 0x4691;
    const uint8_t tail[8] = {0x98, 0x5b, 0x98, 0x0e, 0x87, 0xcd, 0x48, 0xd8};
    std::memcpy(var.guid.data4, tail, sizeof tail);
    var.dataLength = RaidConfigLength;
    var.data = value;
    return var;
}

bool served(const std::string& name) { return name == ServedRomVariable && System::IsUEFISystemBIOS(); }

// The boot device order, which platforms with the legacy ROM variables
// keep in the platform health library's store.
constexpr const char* BootDeviceOrderVariable = "ZVHIPL";

bool servedByLibrary(const std::string& name)
{
    return name == BootDeviceOrderVariable && System::IsLegacyEVSupported();
}

} // namespace

LegacyEVInterface System::_LegacyEVInterface;

bool System::IsLegacyEVSupported()
{
    if (IsUEFISystemBIOS())
        return false;
    return _LegacyEVInterface.isSupported();
}

bool System::ReadLegacyEV(const std::string& name, unsigned char* data, int& length)
{
    if (data != nullptr && length > 0 && servedByLibrary(name)) {
        unsigned char value[LegacyEVInterface::MaxValue] = {};
        int read = length;
        if (!_LegacyEVInterface.ReadEV(name, value, read).first)
            return false;
        length = std::max(0, std::min(length, read));
        std::memcpy(data, value, static_cast<std::size_t>(length));
        return true;
    }
    if (!served(name) || data == nullptr)
        return false;
    unsigned char value[RaidConfigLength] = {};
    efi_var var = raidConfig(value);
    if (readEFIVar(&var) != EFI_SUCCESS)
        return false;
    length = std::max(0, std::min(length, RaidConfigLength));
    std::memcpy(data, value, static_cast<std::size_t>(length));
    return true;
}

bool System::WriteLegacyEV(const std::string& name, unsigned char* data, int& length)
{
    if (data != nullptr && length > 0 && length <= static_cast<int>(LegacyEVInterface::MaxValue) &&
        servedByLibrary(name))
        return _LegacyEVInterface.WriteEVToHardware(name, data, length);
    if (!served(name) || length < 0 || length > RaidConfigLength || (data == nullptr && length > 0))
        return false;
    unsigned char value[RaidConfigLength] = {};
    if (length > 0)
        std::memcpy(value, data, static_cast<std::size_t>(length));
    efi_var var = raidConfig(value);
    var.attributes = RaidConfigAttributes;
    return writeEFIVar(&var) == EFI_SUCCESS;
}

} // namespace SysMod
} // namespace Interface
