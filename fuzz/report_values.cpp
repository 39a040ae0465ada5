// Texts from controller answers as the report shows them: any bytes as a
// member value, a hexadecimal byte list, a structure or member name, a
// device attribute value and a size, through the presenter's lookups,
// shapers and formatters.
#include "diaglib/present/CKWTPresenter.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using KVXSDL_PRIVATE::CKWTPresenter;

constexpr const char* kMembers[] = {"bSASAddress", "bPortName", "wBlockSize", "dwTotalBlocks", "wTimerRemaining",
                                    "dwRISSize", "bPercentReadCache", "wSpinRetries"};
constexpr const char* kAttributes[] = {"ATTR_NAME_VALUE", "ATTR_NAME_NAME", "ATTR_NAME_STATUS", "ATTR_NAME_TYPE"};
constexpr const char* kDeviceAttributes[] = {"ATTR_NAME_FREE_BLOCKS", "ATTR_NAME_TOTAL_BLOCKS", "ATTR_NAME_BUS",
                                             "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED",
                                             "ATTR_NAME_MNP_DELAY"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const char* attribute : kAttributes) {
        CKWTPresenter::displayValue(attribute, text, "");
        CKWTPresenter::displayValue(attribute, text, "ATTR_NAME_STRUCTURE");
    }
    CKWTPresenter::wordBreaker(text);
    CKWTPresenter::sentCase(text, " ");
    CKWTPresenter::guiMetaValue(kMembers[selector % (sizeof(kMembers) / sizeof(kMembers[0]))], text,
                                (selector & 0x80) ? "36" : "98");
    KVXSDL_PRIVATE::GetDisplayValue(
        kDeviceAttributes[selector % (sizeof(kDeviceAttributes) / sizeof(kDeviceAttributes[0]))], text,
        "ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
    CKWTPresenter::stripKavuValuePrefix("ATTR_NAME_STATUS", text);
    KVXSDL_PRIVATE::__toPercent(text, selector % 8);
    return 0;
}
