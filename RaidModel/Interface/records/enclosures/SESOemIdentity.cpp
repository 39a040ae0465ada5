#include "RaidModel/Interface/records/enclosures/SESOemIdentity.h"

#include <cstring>

namespace {

enum OemRule : unsigned {
    SerialFromStringIn = 1u << 0,
    WwnFromConfiguration = 1u << 1,
};

struct OemProduct {
    const char* product;
    unsigned rules;
};

constexpr const char OemVendor[] = "OEMENCL";

constexpr OemProduct OemProducts[] = {
    {"OEM JBOD 12", SerialFromStringIn | WwnFromConfiguration},
    {"OEM JBOD 24", SerialFromStringIn | WwnFromConfiguration},
    {"OEM JBOD 60", SerialFromStringIn | WwnFromConfiguration},
    {"OEM BACKPLANE 8", SerialFromStringIn},
};

bool same(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool productHasRule(const char* vendor, const char* product, unsigned rule)
{
    if (!same(vendor, OemVendor))
        return false;
    for (const OemProduct& entry : OemProducts)
        if ((entry.rules & rule) != 0 && same(product, entry.product))
            return true;
    return false;
}

}  // namespace

namespace SESOemIdentity {

bool isOemVendor(const char* vendor) { return same(vendor, OemVendor); }

bool takesSerialNumberFromStringIn(const char* vendor, const char* product)
{
    return productHasRule(vendor, product, SerialFromStringIn);
}

bool takesWwnFromConfiguration(const char* vendor, const char* product)
{
    return productHasRule(vendor, product, WwnFromConfiguration);
}

}  // namespace SESOemIdentity
