// The ATA IDENTIFY DEVICE data (256 little-endian words, 512 bytes): the
// members the drive and volume reads take, by name, with their byte
// offsets (word N starts at byte 2N). Text members hold their characters
// in byte-swapped pairs as the drive sends them, unless the record that
// received them swapped them already; the world-wide name is four words,
// most significant word first. The words no reader takes are left out.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace AtaIdentifyLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"SerialNumber", 20, 20, "char []"},            // words 10-19
    {"FirmwareRevision", 46, 8, "char []"},         // words 23-26
    {"ModelNumber", 54, 40, "char []"},             // words 27-46
    {"SanitizeSupport", 118, 2, "WORD"},            // word 59: bits 13-15 crypto scramble, overwrite, block erase
    {"MajorVersionNumber", 160, 2, "WORD"},         // word 80: bit 8 ACS-1 and later
    {"CommandSetsSupported", 164, 2, "WORD"},       // word 82: bit 1 security feature set
    {"CommandSetsEnabled", 170, 2, "WORD"},         // word 85: bit 1 security enabled (a password set)
    {"TotalLba48Sectors", 200, 8, "QWORD"},         // words 100-103
    {"SectorSizes", 212, 2, "WORD"},                // word 106: physical to logical sector size
    {"WorldWideName", 216, 8, "WORD []"},           // words 108-111
    {"LogicalSectorWords", 234, 4, "DWORD"},        // words 117-118: logical sector size in words
    {"CommandSetsEnabledMore", 240, 2, "WORD"},     // word 120: bit 4 DOWNLOAD MICROCODE with offsets
    {"NominalMediaRotationRate", 434, 2, "WORD"},   // word 217: 1 for a device without rotating media
    {"IntegrityWord", 510, 2, "WORD"},              // word 255
};

inline constexpr std::size_t RecordSize = 512;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
// The index of the word a member starts at, for readers that take words.
constexpr std::size_t word(std::string_view name) { return at(name) / 2; }

} // namespace AtaIdentifyLayout

} // namespace StructureLayouts
