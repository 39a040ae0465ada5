// The two local NVRAM images (no member covers bytes 588 to 843 of either)
// and their error record, each table with its size and a by-name accessor.
// ProfileAndNvramLayouts.cpp registers them for decoding whole buffers by
// name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace LocalNvramErrorLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wTrapAddressHighOrPostResults", 0, 2, "WORD"},
    {"wLockupReasonOrPostError", 2, 2, "WORD"},
    {"dwRISUpdatesOrPostErrorDetail", 4, 4, "DWORD"},
    {"wFirmwareVersion", 8, 2, "WORD"},
    {"wTrapAddressLow", 10, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 12;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace LocalNvramErrorLayout

namespace DravikLocalNvramLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bReserved2", 0, 1, "RESERVED"},
    {"bGPIOFlag", 1, 1, "BYTE"},
    {"dwBoardID", 2, 4, "DWORD"},
    {"dwGlobalConfigurationSignature", 6, 4, "DWORD"},
    {"dwConfigurationSignature", 10, 128, "DWORD []"},
    {"ErrorLog", 138, 192, "LOCAL_NVRAM_ERROR []"},
    {"bMemoryState", 330, 1, "BYTE"},
    {"bBridgeRevision", 331, 1, "BYTE"},
    {"bNVRAMFlags", 332, 1, "BYTE"},
    {"sCurrentHostSerialNumber", 333, 16, "char []"},
    {"wIncarnationNumber", 349, 2, "WORD"},
    {"sPreviousHostSerialNumber1", 351, 16, "char []"},
    {"sPreviousHostSerialNumber2", 367, 16, "char []"},
    {"sPreviousHostSerialNumber3", 383, 16, "char []"},
    {"sAccessID", 399, 16, "char []"},
    {"bLastLockup", 415, 1, "BYTE"},
    {"bPCISlot", 416, 1, "BYTE"},
    {"dwSASPhySettings", 417, 32, "DWORD []"},
    {"bPhySettingsValid", 449, 1, "BYTE"},
    {"bPhyEnable", 450, 1, "BYTE"},
    {"bCLPFlags", 451, 1, "BYTE"},
    {"bWWIDNumber", 452, 8, "BYTE []"},
    {"dwConfigurationSignature2", 460, 128, "DWORD []"},
    {"reserved1", 844, 178, "RESERVED []"},
    {"wChecksum", 1022, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 1024;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DravikLocalNvramLayout

namespace DoznerLocalNvramLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bReserved2", 0, 1, "RESERVED"},
    {"bGPIOFlag", 1, 1, "BYTE"},
    {"dwBoardID", 2, 4, "DWORD"},
    {"dwGlobalConfigurationSignature", 6, 4, "DWORD"},
    {"dwConfigurationSignature1", 10, 128, "DWORD []"},
    {"ErrorLog", 138, 192, "LOCAL_NVRAM_ERROR []"},
    {"bMemoryState", 330, 1, "BYTE"},
    {"bBridgeRevision", 331, 1, "BYTE"},
    {"bNVRAMFlags", 332, 1, "BYTE"},
    {"sCurrentHostSerialNumber", 333, 16, "char []"},
    {"wIncarnationNumber", 349, 2, "WORD"},
    {"sPreviousHostSerialNumber1", 351, 16, "char []"},
    {"sPreviousHostSerialNumber2", 367, 16, "char []"},
    {"sPreviousHostSerialNumber3", 383, 16, "char []"},
    {"sAccessID", 399, 16, "char []"},
    {"bLastLockup", 415, 1, "BYTE"},
    {"bPCISlot", 416, 1, "BYTE"},
    {"dwSASPhySettings", 417, 32, "DWORD []"},
    {"bPhySettingsValid", 449, 1, "BYTE"},
    {"bPhyEnable", 450, 1, "BYTE"},
    {"bCLPFlags", 451, 1, "BYTE"},
    {"bWWIDNumber", 452, 8, "BYTE []"},
    {"dwConfigurationSignature2", 460, 128, "DWORD []"},
    {"reserved2", 844, 178, "RESERVED []"},
    {"wChecksum1", 1022, 2, "WORD"},
    {"reserved1", 1024, 7166, "RESERVED []"},
    {"wChecksum2", 8190, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 8192;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DoznerLocalNvramLayout

} // namespace StructureLayouts
