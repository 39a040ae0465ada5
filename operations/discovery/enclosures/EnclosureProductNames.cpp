/*
 * Holds the fixed tables that turn product IDs into model names and revisions into the ID of their
 * family, plus a test for the families listed as keeping versions in a buffer. The name and alias
 * tables use IDs padded with blanks to 16 characters, while the family names are unpadded, so the
 * two forms do not match each other.
 */
#include "operations/discovery/enclosures/EnclosureProductNames.h"

namespace Operations {

// Padding is part of the key, so a new row needs blanks up to 16 characters. Different IDs may
// share a name, as the two E3020 rows do.
const ProductNameRow EnclosureModelNames[] = {
    {"VX-E1200        ", "Disk Enclosure E1200"},
    {"VX-E1300        ", "Disk Enclosure E1300"},
    {"VX-E2200        ", "Disk Enclosure E2200"},
    {"VX-E2300        ", "Disk Enclosure E2300"},
    {"VX-E2210        ", "Disk Enclosure E2210"},
    {"VX-E2310        ", "Disk Enclosure E2310"},
    {"VX-E3000        ", "Disk Enclosure E3000"},
    {"VX-E3020        ", "Disk Enclosure E3020"},
    {"VX-E3020 B      ", "Disk Enclosure E3020"},
    {"VX-SB10         ", "Storage Blade SB10"},
    {"VX-SB10C        ", "Storage Blade SB10"},
    {"VX-E1100SB      ", "Storage Blade E1100"},
    {"VX-E1120SB      ", "Storage Blade E1120"},
    {"VX-EXP12        ", "12Gb SAS Expander Card"},
    {"VX-EXP6         ", "6Gb SAS Expander Card"},
    {"VX-EXP12E       ", "12Gb SAS External Expander Card"},
    {"VX-E4000        ", "Disk Enclosure E4000"},
    {"VX-E5710        ", "Disk Enclosure E5710"},
};
// Derived from the array, so added rows are counted without a further change.
const std::size_t EnclosureModelNameCount = sizeof(EnclosureModelNames) / sizeof(EnclosureModelNames[0]);

const ProductNameRow SepModelNames[] = {
    {"VX-SW6G         ", "6Gb SAS Switch Module"},
    {"VX-SW12G        ", "12Gb SAS Switch Module"},
    {"VX-EXP12        ", "12Gb SAS Expander Card"},
    {"VX-EXP6         ", "6Gb SAS Expander Card"},
    {"VX-E1200 SEP    ", "Disk Enclosure E1200 SEP"},
    {"VX-E1300 SEP    ", "Disk Enclosure E1300 SEP"},
    {"VX-E2200 SEP    ", "Disk Enclosure E2200 SEP"},
    {"VX-E2300 SEP    ", "Disk Enclosure E2300 SEP"},
    {"VX-E3020 SEP    ", "Disk Enclosure E3020 SEP"},
    {"VX-E3020 SEP B  ", "Disk Enclosure E3020 SEP"},
};
const std::size_t SepModelNameCount = sizeof(SepModelNames) / sizeof(SepModelNames[0]);

const char* const InternalExpanderId = "IE VX-EXP12     ";
const char* const ExternalExpanderId = "EE VX-EXP12E    ";

// Each row maps a revision to its family's ID. The E2210 revisions fold onto E2200, whose model
// name differs from that of the plain E2210 row.
const ProductAliasRow ProductAliases[] = {
    // The internal expander.
    {"IE VX-EXP12 R1  ", "IE VX-EXP12     "},
    {"IE VX-EXP12 R2  ", "IE VX-EXP12     "},
    // The external expander.
    {"EE VX-EXP12E R1 ", "EE VX-EXP12E    "},
    // Five enclosure and switch families.
    {"VX-E1200 A      ", "VX-E1200        "},
    {"VX-E1200 B      ", "VX-E1200        "},
    {"VX-E1200 C      ", "VX-E1200        "},
    {"VX-E1300 A      ", "VX-E1300        "},
    {"VX-E1300 B      ", "VX-E1300        "},
    {"VX-E1300 C      ", "VX-E1300        "},
    {"VX-E2200 A      ", "VX-E2200        "},
    {"VX-E2200 B      ", "VX-E2200        "},
    {"VX-E2210 A      ", "VX-E2200        "},
    {"VX-E2210 B      ", "VX-E2200        "},
    {"VX-E2210 C      ", "VX-E2200        "},
    {"VX-SW6G A       ", "VX-SW6G         "},
    {"VX-SW6G B       ", "VX-SW6G         "},
    {"VX-E3020 A      ", "VX-E3020        "},
    {"VX-E3020 B      ", "VX-E3020        "},
    {"VX-E3020 C      ", "VX-E3020        "},
    {"VX-E3020 D      ", "VX-E3020        "},
};
const std::size_t ProductAliasCount = sizeof(ProductAliases) / sizeof(ProductAliases[0]);

const char* const VersionBufferFamily[] = {"VX-E1200", "VX-E1300", "VX-E2200"};
const std::size_t VersionBufferFamilyCount = sizeof(VersionBufferFamily) / sizeof(VersionBufferFamily[0]);
// Kept apart from the list above, so keepsVersionsInBuffer answers false for this family.
const char* const ElementDescriptorFamilyId = "VX-E3020";

// Compares whole strings: "VX-E1200" is found, but the same ID with trailing blanks or a revision
// letter is not, so callers must pass the bare family name. An empty name gives false.
bool keepsVersionsInBuffer(const std::string& family)
{
    for (std::size_t i = 0; i < VersionBufferFamilyCount; ++i)
        if (family == VersionBufferFamily[i])
            return true;
    return false;
}

} // namespace Operations
