/*
 * Holds the constant tables that turn product ids of enclosures, switches and expanders into
 * display names, and variant ids into the id of their family. The ids in the name and alias tables
 * are padded with blanks to 16 characters, the width of the product id field in the Identify
 * Physical Device answer. A new row must keep that padding, or an exact comparison with a padded
 * id fails. Each table has its row count beside it, taken from the array itself.
 */
#include "operations/discovery/EnclosureProductNames.h"

namespace Operations {

// The text on the left is the padded id, the one on the right is for display. Different ids may
// share a display name, as "VX-SB40" and "VX-SB40C" do.
const ProductNameRow EnclosureModelNames[] = {
    {"VX-D2600        ", "Disk Enclosure D2600"},
    {"VX-D2700        ", "Disk Enclosure D2700"},
    {"VX-D3600        ", "Disk Enclosure D3600"},
    {"VX-D3700        ", "Disk Enclosure D3700"},
    {"VX-D3610        ", "Disk Enclosure D3610"},
    {"VX-D3710        ", "Disk Enclosure D3710"},
    {"VX-D6000        ", "Disk Enclosure D6000"},
    {"VX-D6020        ", "Disk Enclosure D6020"},
    {"VX-D6020 B      ", "Disk Enclosure D6020"},
    {"VX-SB40         ", "Storage Blade SB40"},
    {"VX-SB40C        ", "Storage Blade SB40"},
    {"VX-D2200SB      ", "Storage Blade D2200"},
    {"VX-D2220SB      ", "Storage Blade D2220"},
    {"VX-EXP12        ", "12Gb SAS Expander Card"},
    {"VX-EXP6         ", "6Gb SAS Expander Card"},
    {"VX-EXP12E       ", "12Gb SAS External Expander Card"},
    {"VX-D8000        ", "Disk Enclosure D8000"},
    {"VX-M6710        ", "Disk Enclosure M6710"},
};
// The division follows the table when rows are added or removed: with the 18 rows above it gives
// 18. It has to stand where the array's full size is known.
const std::size_t EnclosureModelNameCount = sizeof(EnclosureModelNames) / sizeof(EnclosureModelNames[0]);

// Some ids, such as that of the 12Gb expander card, are also in the enclosure table with the same
// display name, so a changed text has to be changed in both.
const ProductNameRow SepModelNames[] = {
    {"VX-SW6G         ", "6Gb SAS Switch Module"},
    {"VX-SW12G        ", "12Gb SAS Switch Module"},
    {"VX-EXP12        ", "12Gb SAS Expander Card"},
    {"VX-EXP6         ", "6Gb SAS Expander Card"},
    {"VX-D2600 SEP    ", "Disk Enclosure D2600 SEP"},
    {"VX-D2700 SEP    ", "Disk Enclosure D2700 SEP"},
    {"VX-D3600 SEP    ", "Disk Enclosure D3600 SEP"},
    {"VX-D3700 SEP    ", "Disk Enclosure D3700 SEP"},
    {"VX-D6020 SEP    ", "Disk Enclosure D6020 SEP"},
    {"VX-D6020 SEP B  ", "Disk Enclosure D6020 SEP"},
};
const std::size_t SepModelNameCount = sizeof(SepModelNames) / sizeof(SepModelNames[0]);

// Both ids appear again, blank for blank, as targets in the alias table below, so the two places
// must be changed together.
const char* const InternalExpanderId = "IE VX-EXP12     ";
const char* const ExternalExpanderId = "EE VX-EXP12E    ";

// Left is the variant, right the id that stands for it. No target is itself a variant, so one
// replacement is enough: "VX-D2600 B" gives "VX-D2600", which has no row on the left.
const ProductAliasRow ProductAliases[] = {
    // The internal expander.
    {"IE VX-EXP12 R1  ", "IE VX-EXP12     "},
    {"IE VX-EXP12 R2  ", "IE VX-EXP12     "},
    // The external expander.
    {"EE VX-EXP12E R1 ", "EE VX-EXP12E    "},
    // Five enclosure and switch families.
    {"VX-D2600 A      ", "VX-D2600        "},
    {"VX-D2600 B      ", "VX-D2600        "},
    {"VX-D2600 C      ", "VX-D2600        "},
    {"VX-D2700 A      ", "VX-D2700        "},
    {"VX-D2700 B      ", "VX-D2700        "},
    {"VX-D2700 C      ", "VX-D2700        "},
    {"VX-D3600 A      ", "VX-D3600        "},
    {"VX-D3600 B      ", "VX-D3600        "},
    {"VX-D3610 A      ", "VX-D3600        "},
    {"VX-D3610 B      ", "VX-D3600        "},
    {"VX-D3610 C      ", "VX-D3600        "},
    {"VX-SW6G A       ", "VX-SW6G         "},
    {"VX-SW6G B       ", "VX-SW6G         "},
    {"VX-D6020 A      ", "VX-D6020        "},
    {"VX-D6020 B      ", "VX-D6020        "},
    {"VX-D6020 C      ", "VX-D6020        "},
    {"VX-D6020 D      ", "VX-D6020        "},
};
const std::size_t ProductAliasCount = sizeof(ProductAliases) / sizeof(ProductAliases[0]);

// Unlike the ids above, these family names and the one below carry no padding, so they can match
// the start of a 16-character id but never equal it as a whole.
const char* const VersionBufferFamily[] = {"VX-D2600", "VX-D2700", "VX-D3600"};
const std::size_t VersionBufferFamilyCount = sizeof(VersionBufferFamily) / sizeof(VersionBufferFamily[0]);
const char* const ElementDescriptorFamilyId = "VX-D6020";

} // namespace Operations
