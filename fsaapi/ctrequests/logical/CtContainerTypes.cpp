#include "fsaapi/ctrequests/logical/CtContainerTypes.h"

namespace {

struct CtTypeCode {
    uint32_t code;
    uint32_t fromQorIo; // the logical-device type of the configuration snapshot
    uint32_t fromRaid;  // the older RAID type code
};

constexpr uint32_t CT_TYPE_UNKNOWN = 22;

constexpr CtTypeCode CtTypeCodes[] = {
    {0, 3, 0},    {1, 3, 3},    {2, 2, 1},    {3, 1, 2},    {4, 13, 4},   {5, 40, 22},
    {7, 4, 22},   {8, 26, 21},  {9, 34, 22},  {10, 35, 22}, {11, 45, 22}, {12, 50, 22},
    {13, 45, 22}, {14, 50, 22}, {15, 55, 34}, {17, 22, 40}, {18, 22, 45},
};

const CtTypeCode* findTypeCode(uint32_t code)
{
    for (const CtTypeCode& entry : CtTypeCodes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

} // namespace

uint32_t CT_ConvertQorIoLogDevType(uint32_t code)
{
    const CtTypeCode* entry = findTypeCode(code);
    return entry != nullptr ? entry->fromQorIo : CT_TYPE_UNKNOWN;
}

uint32_t CT_GetFsaCtrType(uint32_t code)
{
    const CtTypeCode* entry = findTypeCode(code);
    return entry != nullptr ? entry->fromRaid : CT_TYPE_UNKNOWN;
}
