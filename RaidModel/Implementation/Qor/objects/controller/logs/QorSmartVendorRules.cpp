/*
 * Matches a drive's texts against an ordered table to pick its maker group, and uses that group to
 * look up one row of reading rules. The row carries a function that trims raw attribute values,
 * and the four such functions share one table-driven helper, differing only in their table and in
 * what they do with an id it lacks. Two arithmetic helpers turn a raw write count into GiB and
 * then, with the power-on hours and wear, into life estimates. Everything here works on constant
 * tables and its arguments, so no call depends on an earlier one.
 */
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorSmartVendorRules.h"

#include <cstddef>
#include <cstring>

namespace {

// --- vendor groups, tested in this order ---

enum class DriveText { Vendor, Model, FirmwareLevel };
enum class Match { Equals, Contains };

struct GroupTest {
    SmartVendorGroup group;
    DriveText text;
    Match match;
    const char* needle;
};

// Row order decides ties, since the first row that passes wins: a drive whose firmware level
// contains "ZKG" is Zorvik even if its vendor text contains "Samsung". A new row must therefore go
// ahead of any broader one that would also match.
constexpr GroupTest GroupTests[] = {
    {SmartVendorGroup::Intel, DriveText::Vendor, Match::Equals, "INTEL"},
    {SmartVendorGroup::Zorvik, DriveText::FirmwareLevel, Match::Contains, "ZKG"},
    {SmartVendorGroup::Ocz, DriveText::Model, Match::Contains, "OCZ"},
    {SmartVendorGroup::Ocz, DriveText::Model, Match::Contains, "D2CSTK"},
    {SmartVendorGroup::Ocz, DriveText::Model, Match::Contains, "D2RSTK"},
    {SmartVendorGroup::Toshiba, DriveText::Model, Match::Contains, "THNSNJ"},
    {SmartVendorGroup::Toshiba, DriveText::Model, Match::Contains, "THNSFJ"},
    {SmartVendorGroup::SandForce, DriveText::Model, Match::Contains, "SKC300"},
    {SmartVendorGroup::SandForce, DriveText::Model, Match::Contains, "SE100"},
    {SmartVendorGroup::SandForce, DriveText::Model, Match::Contains, "SE50"},
    {SmartVendorGroup::Samsung, DriveText::Model, Match::Contains, "MZ7WD"},
    {SmartVendorGroup::Samsung, DriveText::Model, Match::Contains, "MZ7GE"},
    {SmartVendorGroup::Samsung, DriveText::Model, Match::Contains, "Samsung SSD"},
    {SmartVendorGroup::Samsung, DriveText::Vendor, Match::Contains, "Samsung"},
};

bool passes(const GroupTest& test, const char* text)
{
    // A missing text fails its row instead of reaching strcmp or strstr, which need a real string;
    // later rows can still match on another text.
    if (text == nullptr)
        return false;
    // Both comparisons are case-sensitive, and Equals also rejects padding: "INTEL " does not pass
    // the "INTEL" row.
    return test.match == Match::Equals ? std::strcmp(text, test.needle) == 0
                                       : std::strstr(text, test.needle) != nullptr;
}

// --- raw-value widths: (raw >> shift) & mask ---

struct RawCut {
    uint8_t shift;
    unsigned long long mask;
};

constexpr RawCut Low8{0, 0xFFull};
constexpr RawCut Low16{0, 0xFFFFull};
constexpr RawCut Low32{0, 0xFFFFFFFFull};
constexpr RawCut Low48{0, 0xFFFFFFFFFFFFull};
constexpr RawCut Unchanged{0, ~0ull};
// Takes bits 32 to 55 and drops the low half: 0x0000000500000007 gives 5.
constexpr RawCut HighLow24{32, 0xFFFFFFull};
constexpr RawCut Nothing{0, 0};
// The bits stay in place as the shift is 0, so 0x1F gives 0x18, not 3.
constexpr RawCut ModeBits{0, 0x18ull};

struct RawCutRow {
    uint8_t id;
    RawCut cut;
};

constexpr RawCutRow GenericCuts[] = {
    {0x09, Low32}, {0xE9, Low32}, {0xAF, Low16}, {0xBE, Low16}, {0xC2, Low16}, {0xE7, Low16},
};

constexpr RawCutRow ToshibaCuts[] = {
    {0x01, Low16}, {0xA9, Low16}, {0xAD, Low16}, {0xAE, Low16}, {0xC2, Low16}, {0xA7, Low8},
    {0xA8, Low48}, {0xF1, Low48}, {0xF2, Low48}, {0xF3, Low48},
};

constexpr RawCutRow SandForceCuts[] = {
    {0x01, HighLow24}, {0x0D, HighLow24}, {0xBB, Low16}, {0xBD, Low16}, {0xC2, Low16},
    {0xEB, Low16},     {0xE6, Nothing},   {0xE7, Low8},
};

constexpr RawCutRow SamsungCuts[] = {
    {0x09, Low32}, {0x0C, Low32}, {0xB8, Low32}, {0xBB, Low32}, {0xC3, Low32}, {0xC7, Low32},
    {0xEB, Low32}, {0xB1, Low16}, {0xB3, Low16}, {0xB4, Low16}, {0xB5, Low16}, {0xB6, Low16},
    {0xB7, Low16}, {0xBE, Low8},  {0xCA, ModeBits},
};

// The first row with the id applies, and `otherwise` covers ids without a row. The array size is
// deduced, so a table can grow without a change here.
template <std::size_t N>
void cut(unsigned long long& raw, unsigned char id, const RawCutRow (&rows)[N], RawCut otherwise)
{
    RawCut chosen = otherwise;
    for (const RawCutRow& row : rows)
        if (row.id == id) {
            chosen = row.cut;
            break;
        }
    // The mask applies to the already shifted value, so it is written from bit 0 whatever the
    // shift.
    raw = (raw >> chosen.shift) & chosen.mask;
}

// --- what each group reads its attributes by ---

constexpr SmartVendorRules Rules[] = {
    {SmartVendorGroup::None, &QorSmartNameMaps::general, getGenericSmartRawValue, 0, 0, false},
    {SmartVendorGroup::Intel, &QorSmartNameMaps::general, getGenericSmartRawValue, 0xE1, 0xE9, true},
    {SmartVendorGroup::Zorvik, &QorSmartNameMaps::zorvik, getGenericSmartRawValue, 0xAD, 0xAD, true},
    {SmartVendorGroup::Ocz, &QorSmartNameMaps::ocz, getGenericSmartRawValue, 0xE7, 0xE7, false},
    {SmartVendorGroup::Toshiba, &QorSmartNameMaps::toshiba, getToshibaSSDRawValue, 0, 0, false},
    {SmartVendorGroup::SandForce, &QorSmartNameMaps::sandForce, getSandForceSSDRawValue, 0, 0, false},
    {SmartVendorGroup::Samsung, &QorSmartNameMaps::samsung, getSamsungSSDRawValue, 0, 0, false},
};

constexpr double BytesPerUnit = 33554432.0;  // 32 MiB
constexpr double BytesPerGiB = 1073741824.0; // 2^30

} // namespace

SmartVendorGroup smartVendorGroup(bool nonSpinning, const char* vendor, const char* model, const char* firmwareLevel)
{
    if (!nonSpinning)
        return SmartVendorGroup::None;
    for (const GroupTest& test : GroupTests) {
        const char* text =
            test.text == DriveText::Vendor ? vendor : test.text == DriveText::Model ? model : firmwareLevel;
        if (passes(test, text))
            return test.group;
    }
    return SmartVendorGroup::None;
}

void getGenericSmartRawValue(unsigned long long& raw, unsigned char id) { cut(raw, id, GenericCuts, Unchanged); }
// Ids without a row are cut to 32 bits here and for SandForce, while the generic and Samsung
// functions leave them whole: 0x100000005 becomes 5 here but stays as it is there.
void getToshibaSSDRawValue(unsigned long long& raw, unsigned char id) { cut(raw, id, ToshibaCuts, Low32); }
void getSandForceSSDRawValue(unsigned long long& raw, unsigned char id) { cut(raw, id, SandForceCuts, Low32); }
void getSamsungSSDRawValue(unsigned long long& raw, unsigned char id) { cut(raw, id, SamsungCuts, Unchanged); }

const SmartVendorRules& smartVendorRules(SmartVendorGroup group)
{
    for (const SmartVendorRules& rules : Rules)
        if (rules.group == group)
            return rules;
    // A group without a row gets the first one, so the None row must stay at the head of the
    // table.
    return Rules[0];
}

SmartLongevity smartLongevity(double powerOnHours, double writtenGiB, unsigned wear)
{
    // A wear value of 100 or more reads as a new drive; below it the figures
    // grow as the remaining share of life over the used share.
    const double w = static_cast<double>(wear);
    SmartLongevity figures;
    if (wear >= 100) {
        figures.powerOnHoursBased = powerOnHours * 100.0;
        figures.futureWritesBased = writtenGiB * 100.0;
    } else {
        // Wear is at most 99 here, so the divisor is at least 1. With 9000 hours and wear 90 the
        // estimate is 9000 * 90 / 10 = 81000 hours; wear 0 gives 0.
        figures.powerOnHoursBased = powerOnHours * w / (100.0 - w);
        figures.futureWritesBased = writtenGiB * w / (100.0 - w);
    }
    return figures;
}

// The count becomes a double before the multiplication, so a large one cannot wrap in 64 bits. The
// result is raw / 32: 100 units give 3.125 GiB.
double smartWrittenGiB(unsigned long long raw) { return static_cast<double>(raw) * BytesPerUnit / BytesPerGiB; }
