// The redundant-controller parameters: the modes and status of the pair,
// the linked controller's identity and resources, and the ownership of
// logical units between them. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace RedundantControllerParametersLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bSupportedControllerModes", 0, 1, "BYTE"},
    {"bCurrentControllerMode", 1, 1, "BYTE"},
    {"bControllerStatus", 2, 1, "BYTE"},
    {"bRedundantFailureReason", 3, 1, "BYTE"},
    {"dwRedundantWarningCodes", 4, 4, "DWORD"},
    {"bSlotControlFlags", 8, 1, "BYTE"},
    {"bLinkedIRQ", 9, 1, "BYTE"},
    {"wLinked16bitIOAddress", 10, 2, "WORD"},
    {"dwLinkedMemoryAddress", 12, 4, "DWORD"},
    {"sCurrentControllerIdentifier", 16, 32, "char []"},
    {"sLinkedControllerIdentifier", 48, 32, "char []"},
    {"sCommonControllerIdentifier", 80, 32, "char []"},
    {"bCurrentControllerType", 112, 1, "BYTE"},
    {"bLinkedControllerType", 113, 1, "BYTE"},
    {"wMoreSlotControlFlags", 114, 2, "WORD"},
    {"dwLinked32bitIOAddress", 116, 4, "DWORD"},
    {"pbPhysicalSlots", 120, 2, "BYTE []"},
    {"pbControllerOrder", 122, 2, "BYTE []"},
    {"dwCurrentLunOwnership", 124, 4, "DWORD"},
    {"dwPreferedLunOwnership", 128, 4, "DWORD"},
    {"bMinimumPercentProxiedRequests", 132, 1, "BYTE"},
    {"bMinimumRequestsForImplicitPathChange", 133, 1, "BYTE"},
    {"bMinimumPathOwnershipTimeAfterBoot", 134, 1, "BYTE"},
    {"bMinimumPathOwnershipTimeAfterPathChange", 135, 1, "BYTE"},
    {"wOffsetToExtendedCurrentLunOwnership", 136, 2, "WORD"},
    {"wOffsetToExtendedPreferedLunOwnership", 138, 2, "WORD"},
    {"dwTotalStructureLength", 140, 4, "DWORD"},
    {"wMaximumLogicalDevicesSupported", 144, 2, "WORD"},
    {"dwFixedStructureLength", 146, 4, "DWORD"},
    {"reserved1", 150, 362, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace RedundantControllerParametersLayout

} // namespace StructureLayouts
