// Any bytes as a drive's SMART READ DATA answer: the attribute table read
// from them, every raw value cut by every maker's rule, and the
// remaining-life figures from what was read. The first byte chooses the
// vendor group whose rules run first.
#include "RaidLib/commands/SmartAttributeTable.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorSmartVendorRules.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr SmartVendorGroup Groups[] = {SmartVendorGroup::None,    SmartVendorGroup::Intel,
                                       SmartVendorGroup::Zorvik,  SmartVendorGroup::Ocz,
                                       SmartVendorGroup::Toshiba, SmartVendorGroup::SandForce,
                                       SmartVendorGroup::Samsung};
constexpr size_t GroupCount = sizeof Groups / sizeof Groups[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t first = data[0] % GroupCount;
    double hours = 0;
    double written = 0;
    unsigned wear = 0;
    for (const SmartAttributeEntry& entry : readSmartAttributes(data + 1, size - 1)) {
        for (size_t k = 0; k < GroupCount; ++k) {
            const SmartVendorRules& rules = smartVendorRules(Groups[(first + k) % GroupCount]);
            unsigned long long raw = entry.raw;
            rules.cutRawValue(raw, entry.id);
            if (entry.id == SmartPowerOnHoursId)
                hours = static_cast<double>(raw);
            if (rules.writtenId == entry.id)
                written = smartWrittenGiB(entry.raw);
            if (rules.wearId == entry.id)
                wear = entry.current;
        }
    }
    const SmartLongevity figures = smartLongevity(hours, written, wear);
    (void)figures;
    return 0;
}
