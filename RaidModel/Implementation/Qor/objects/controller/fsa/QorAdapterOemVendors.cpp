#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterOemVendors.h"

#include <array>
#include <cstring>

namespace {

// No OEM rows are defined yet; every type text is split at its first blank.
constexpr std::array<QorOemVendorRow, 0> OemVendorRows{};
// No controller is listed yet.
constexpr std::array<QorNoRaid50Row, 0> NoRaid50Rows{};

} // namespace

const QorOemVendorRow* findOemVendorRow(uint32_t oemType)
{
    for (const QorOemVendorRow& row : OemVendorRows)
        if (row.oemType == oemType)
            return &row;
    return nullptr;
}

bool isListedWithoutRaid50(const char* model, const char* vendor)
{
    if (model == nullptr || vendor == nullptr)
        return false;
    for (const QorNoRaid50Row& row : NoRaid50Rows)
        if (std::strcmp(row.model, model) == 0 && std::strcmp(row.vendor, vendor) == 0)
            return true;
    return false;
}
