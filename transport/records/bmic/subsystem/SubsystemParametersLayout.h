// The subsystem parameters answer (BMIC 66h, 2048 bytes, little-endian)
// and its port, cable and connector records, member by member: tables of names,
// offsets, sizes and types, registered whole for decoding by name, from
// which the readers take their offsets by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace SubsystemParametersLayout {

// One 12-byte record per port: its phys and its two-character name.
inline constexpr StructureLayout::Member PhysicalPortInfo[] = {
    {"qwControllerPhyMap", 0, 8, "QWORD"},
    {"sPhysicalPort", 8, 2, "char []"},
    {"reserved", 10, 2, "RESERVED []"},
};
inline constexpr std::size_t PhysicalPortInfoSize = 12;
static_assert(StructureLayout::wellFormed(PhysicalPortInfo, PhysicalPortInfoSize), "the members follow each other and fill the record");

// One 40-byte record per port: the managed cable plugged into it.
inline constexpr StructureLayout::Member ManagedCableInfo[] = {
    {"dwCableState", 0, 4, "DWORD"},
    {"bVendorPartNumber", 4, 16, "BYTE []"},
    {"bVendorRevision", 20, 2, "BYTE []"},
    {"bVendorSerialNumber", 22, 16, "BYTE []"},
    {"wCableLength", 38, 2, "WORD"},
};
inline constexpr std::size_t ManagedCableInfoSize = 40;
static_assert(StructureLayout::wellFormed(ManagedCableInfo, ManagedCableInfoSize), "the members follow each other and fill the record");

// One 8-byte record per port: its connector's long name.
inline constexpr StructureLayout::Member LongConnectorName[] = {
    {"bConnectorName", 0, 8, "BYTE []"},
};
inline constexpr std::size_t LongConnectorNameSize = 8;
static_assert(StructureLayout::wellFormed(LongConnectorName, LongConnectorNameSize), "the members follow each other and fill the record");

// One 32-byte record per port.
inline constexpr StructureLayout::Member AdditionalPortInfo[] = {
    {"bSASAddress", 0, 8, "BYTE []"},
    {"bConnectionNumber", 8, 1, "BYTE"},
    {"bConnectionMode", 9, 1, "BYTE"},
    {"bConnModeSupport", 10, 1, "BYTE"},
    {"reserved", 11, 21, "RESERVED []"},
};
inline constexpr std::size_t AdditionalPortInfoSize = 32;
static_assert(StructureLayout::wellFormed(AdditionalPortInfo, AdditionalPortInfoSize), "the members follow each other and fill the record");

inline constexpr StructureLayout::Member Members[] = {
    {"bControllerSlotNumber", 0, 1, "BYTE"},
    {"reserved4", 1, 3, "RESERVED []"},
    {"sChassisSerialNumber", 4, 32, "char []"},
    {"bPortName", 36, 8, "BYTE []"},
    {"sControllerSerialNumber", 44, 32, "char []"},
    {"sCacheSerialNumber", 76, 32, "char []"},
    {"bLinkedPortName", 108, 8, "BYTE []"},
    {"sLinkedControllerSerialNumber", 116, 32, "char []"},
    {"sLinkedCacheSerialNumber", 148, 32, "char []"},
    {"sSystemBoardSerialNumber", 180, 32, "char []"},
    {"sPowerBackplaneSerialNumber", 212, 32, "char []"},
    {"sSCSIDriveBackplaneSerialNumber", 244, 32, "char []"},
    {"sFanModuleSerialNumber", 276, 32, "char []"},
    {"sPowerSupply0SerialNumber", 308, 32, "char []"},
    {"sPowerSupply1SerialNumber", 340, 32, "char []"},
    {"sPowerBayFanModuleSerialNumber", 372, 32, "char []"},
    {"sFibreDaughterBoardSerialNumber", 404, 16, "char []"},
    {"bNodeName", 420, 8, "char []"},
    {"sDriveBackplane1SerialNumber", 428, 32, "char []"},
    {"sFanModule1SerialNumber", 460, 32, "char []"},
    {"bInternalPortCount", 492, 1, "BYTE"},
    {"bExternalPortCount", 493, 1, "BYTE"},
    {"reserved3", 494, 2, "RESERVED []"},
    {"internalPortInfo", 496, 96, "PHYSICAL_PORT_INFO []"},
    {"externalPortInfo", 592, 96, "PHYSICAL_PORT_INFO []"},
    {"sProductID", 688, 16, "char []"},
    {"dwTotalStructureLength", 704, 4, "DWORD"},
    {"additionalInternalPortInfo", 708, 256, "ADDITIONAL_PHYSICAL_PORT_INFO []"},
    {"additionalExternalPortInfo", 964, 256, "ADDITIONAL_PHYSICAL_PORT_INFO []"},
    {"bControllerTemperature", 1220, 1, "BYTE"},
    {"bCacheModuleTemperature", 1221, 1, "BYTE"},
    {"bSupercapTemperature", 1222, 1, "BYTE"},
    {"reserved2", 1223, 1, "RESERVED []"},
    {"sHBAFirmwareRev", 1224, 16, "BYTE []"},
    {"sHBAModeOptionROMRev", 1240, 16, "BYTE []"},
    {"wCacheModuleDataWidth", 1256, 2, "WORD"},
    {"wCacheModuleXferRate", 1258, 2, "WORD"},
    {"managedCableInfo", 1260, 320, "MANAGED_CABLE_INFO []"},
    {"dwCurrentControllerPowermW", 1580, 4, "DWORD"},
    {"longConnectorNameInternal", 1584, 64, "LONG_CONNECTOR_NAME []"},
    {"longConnectorNameExternal", 1648, 64, "LONG_CONNECTOR_NAME []"},
    {"bReserved1", 1712, 336, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 2048;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// A member of one of the port records, by its table and name.
template <std::size_t N>
constexpr std::size_t at(const StructureLayout::Member (&record)[N], std::string_view name)
{
    return StructureLayout::member(record, name).offset;
}

// The places the port discovery and the status readers take.
static_assert(at("bInternalPortCount") == 492 && at("bExternalPortCount") == 493 && at("internalPortInfo") == 496 &&
              at("externalPortInfo") == 592 && at("additionalInternalPortInfo") == 708 &&
              at("additionalExternalPortInfo") == 964 && at("sHBAFirmwareRev") == 1224 &&
              field("sHBAFirmwareRev").size == 16 && at("sHBAModeOptionROMRev") == 1240 &&
              field("sHBAModeOptionROMRev").size == 16 && at("managedCableInfo") == 1260 &&
              at("dwCurrentControllerPowermW") == 1580 && at("longConnectorNameInternal") == 1584 &&
              at("longConnectorNameExternal") == 1648);
static_assert(PhysicalPortInfoSize == 12 && at(PhysicalPortInfo, "sPhysicalPort") == 8);
static_assert(AdditionalPortInfoSize == 32 && at(AdditionalPortInfo, "bSASAddress") == 0 &&
              at(AdditionalPortInfo, "bConnectionNumber") == 8 && at(AdditionalPortInfo, "bConnectionMode") == 9 &&
              at(AdditionalPortInfo, "bConnModeSupport") == 10);
static_assert(ManagedCableInfoSize == 40 && at(ManagedCableInfo, "dwCableState") == 0 &&
              at(ManagedCableInfo, "bVendorPartNumber") == 4 && at(ManagedCableInfo, "bVendorRevision") == 20 &&
              at(ManagedCableInfo, "bVendorSerialNumber") == 22 && at(ManagedCableInfo, "wCableLength") == 38);
static_assert(LongConnectorNameSize == 8);
} // namespace SubsystemParametersLayout

} // namespace StructureLayouts
