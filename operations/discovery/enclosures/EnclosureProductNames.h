// Product data of the enclosures, enclosure processors and expanders this
// system knows by the 16-character product identification they report
// (space padded): their display model names, the aliases of each product
// family, and which families keep their subcomponent versions where.
#pragma once

#include <cstddef>
#include <string>

namespace Operations {

struct ProductNameRow {
    const char* productId; // 16 characters, as reported
    const char* modelName;
};

// Drive enclosures, storage blades and expander cards.
extern const ProductNameRow EnclosureModelNames[];
extern const std::size_t EnclosureModelNameCount;

// Switch modules, expander cards and enclosure processors.
extern const ProductNameRow SepModelNames[];
extern const std::size_t SepModelNameCount;

struct ProductAliasRow {
    const char* alias;    // 16 characters, as reported
    const char* familyId; // the family's own identification
};

extern const ProductAliasRow ProductAliases[];
extern const std::size_t ProductAliasCount;

// The two expander identifications whose first three characters mark an
// expander.
extern const char* const InternalExpanderId;
extern const char* const ExternalExpanderId;

// Folded and trimmed product identifications: the enclosures that keep
// their subcomponent versions in the manufacturing buffer, and the one that
// keeps them in its element descriptors.
extern const char* const VersionBufferFamily[];
extern const std::size_t VersionBufferFamilyCount;
extern const char* const ElementDescriptorFamilyId;
// Whether a folded and trimmed identification names a family that keeps
// its versions in the manufacturing buffer (exact, case-sensitive).
bool keepsVersionsInBuffer(const std::string& family);

} // namespace Operations
