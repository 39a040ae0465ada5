// The platform firmware's variables: whether the firmware is UEFI, EFI
// variables through the kernel's variable file system, and the ROM
// environment variables. On UEFI systems the one ROM variable supported,
// "ZVHRRAC" (the split-read-cache setting), lives as the EFI variable
// "RaidConfig". On platforms with the legacy ROM variables the boot device
// order "ZVHIPL" is kept by the platform health library; every other ROM
// variable reads and writes as false.
#pragma once

#include "transport/boot/LegacyEVInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The EFI variable descriptor.
struct efi_var {
    const char* name = nullptr;
    struct {
        uint32_t data1;
        uint16_t data2;
        uint16_t data3;
        uint8_t data4[8];
    } guid = {};
    uint32_t dataLength = 0;       // in: room of `data`; out: the value's length
    unsigned char* data = nullptr; // the caller's
    uint32_t attributes = 0;
};

namespace Interface {
namespace SysMod {

class System {
public:
    // UEFI status codes of the variable routines.
    static constexpr uint64_t EFI_SUCCESS = 0;
    static constexpr uint64_t EFI_INVALID_PARAMETER = 0x8000000000000002ull;
    static constexpr uint64_t EFI_NOT_FOUND = 0x800000000000000Eull;
    static constexpr uint64_t EFI_ACCESS_DENIED = 0x800000000000000Full;

    static constexpr std::size_t VariableNameRoom = 4096;

    // "/proc/efi/systab" or "/sys/firmware/efi/systab" exists.
    static bool IsUEFISystemBIOS();
    static bool IsUEFIVarsSupported();
    // False on UEFI systems; else whether the platform health library loads.
    static bool IsLegacyEVSupported();

    // The variable's file name: its name, "-" and its GUID. False when the
    // name is missing or does not fit the room (VariableNameRoom bytes).
    static bool nameFromVar(const efi_var* var, char* out);
    static uint64_t readEFIVar(efi_var* var);
    static uint64_t writeEFIVar(const efi_var* var);
    static uint64_t deleteEFIVar(const efi_var* var);

    // "ZVHRRAC" on a UEFI system: `length` bytes (at most 40) of the value;
    // "ZVHIPL" through the platform health library where it loads.
    static bool ReadLegacyEV(const std::string& name, unsigned char* data, int& length);
    static bool WriteLegacyEV(const std::string& name, unsigned char* data, int& length);

    static LegacyEVInterface _LegacyEVInterface;
};

} // namespace SysMod
} // namespace Interface
