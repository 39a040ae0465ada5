#include "fsaapi/adapter/FsaAdapterType.h"

#include "fsaapi/base/fib/FsaBytes.h"

#include <cstring>

namespace {

// A platform code, the OEM code that selects `type` (any when -1), and
// the type otherwise.
struct PlatformRow {
    uint32_t platform;
    int32_t oemCode;
    FSA_ADAPTER_TYPE type;
    FSA_ADAPTER_TYPE otherwise;
};

constexpr PlatformRow PlatformTypes[] = {
    {1, -1, 1, 1},   {5, -1, 4, 4},   {6, -1, 4, 4},   {7, -1, 3, 3},   {8, -1, 6, 6},
    {9, -1, 5, 5},   {10, -1, 7, 7},  {12, -1, 8, 8},  {13, 2, 9, 0},   {14, 2, 14, 0},
    {15, 1, 15, 0},  {16, 1, 16, 0},  {17, 1, 17, 0},  {18, 2, 13, 0},  {20, 1, 18, 0},
    {21, 7, 21, 19}, {22, -1, 20, 20},
};

struct TypeText {
    FSA_ADAPTER_TYPE type;
    const char* text;
};

// Model texts of types 0 to 2 and 5 to 21; the OEM partner of type 9
// names two models its own way.
constexpr TypeText TypeTexts[] = {
    {0, "No Info"},
    {1, "SW Simulator"},
    {2, "Hardware"},
    {5, "RAID Adapter T05"},
    {6, "RAID Adapter T06"},
    {7, "RAID Adapter T07"},
    {8, "RAID Adapter T08"},
    {9, "RAID Adapter T09"},
    {10, "RAID Adapter T10"},
    {11, "RAID Adapter T11"},
    {12, "RAID Adapter T12"},
    {13, "RAID Adapter T13"},
    {14, "RAID Adapter T14"},
    {15, "RAID Adapter T15"},
    {16, "RAID Adapter T16"},
    {17, "RAID Adapter T17"},
    {18, "RAID Adapter T18"},
    {19, "RAID Adapter T19"},
    {20, "RAID Adapter T20"},
    {21, "RAID Adapter T21"},
};
constexpr TypeText PartnerTypeTexts[] = {
    {19, "Partner RAID P19"},
    {21, "Partner RAID P21"},
};
constexpr uint32_t PartnerOemType = 9;

} // namespace

FSA_ADAPTER_TYPE TranslatePLATtoAT(uint32_t platform, uint32_t oemCode)
{
    if (platform == 19)
        return oemCode == 2 ? 10 : oemCode == 3 ? 11 : 12;
    for (const PlatformRow& row : PlatformTypes)
        if (row.platform == platform)
            return row.oemCode < 0 || static_cast<uint32_t>(row.oemCode) == oemCode ? row.type : row.otherwise;
    return 0;
}

const char* TranslateAdapterTypeToText(FSA_ADAPTER_TYPE type, uint32_t oemType)
{
    if (oemType == PartnerOemType)
        for (const TypeText& row : PartnerTypeTexts)
            if (row.type == type)
                return row.text;
    for (const TypeText& row : TypeTexts)
        if (row.type == type)
            return row.text;
    return "Unknown";
}

uint32_t FsaOemKindFromCode(uint32_t oemCode)
{
    switch (oemCode) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
    case 5:
        return 1;
    default:
        return 2;
    }
}

uint32_t FsaProcessorTypeFromCodes(uint32_t processor, uint32_t subCode)
{
    switch (processor) {
    case 1:
        return 0;
    case 2:
        return subCode >= 1 && subCode <= 4 ? subCode : 8;
    case 3:
        return 5;
    case 5:
        return 7;
    case 9:
        return 9;
    case 10:
        return 10;
    default:
        return 6;
    }
}

FSA_ADAPTER_TYPE FsaDeriveAdapterType(const FsaByteReader& adapter, const FsaByteReader* supplement, uint32_t oemType,
                                      char (&text)[21])
{
    std::memset(text, 0, sizeof text);
    FSA_ADAPTER_TYPE type = TranslatePLATtoAT(adapter.u32(0), adapter.u32(84));
    if (supplement != nullptr) {
        if (type == 0)
            type = FSA_AT_SUPPLEMENT_ONLY;
        supplement->copy(0, text, 19);
    }
    if (text[0] == '\0')
        std::strncpy(text, TranslateAdapterTypeToText(type, oemType), 20);
    return type;
}
