// The vendor group of a SATA drive, the raw-value widths of the makers'
// rules at the values their documentation gives, the remaining-life
// figures, and the attribute-table reader on pages cut short, overlong or
// ending early.
#include "RaidLib/commands/SmartAttributeTable.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorSmartVendorRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the SMART vendor rules and the attribute-table reader as plain functions, without a
// simulated controller. The rule tests walk tables of cases, each row holding the inputs and the
// expected result, and label a failure with the row's inputs. The reader test builds its pages
// from bytes with entry() and page(), then shortens or extends them to find where reading stops.
struct GroupCase {
    bool nonSpinning;
    const char* vendor;
    const char* model;
    const char* firmware;
    SmartVendorGroup group;
};

// Several rows match more than one group and so pin the order of the tests. Vendor INTEL wins over
// a model and firmware that would fit others, and firmware 1ZKG03 wins over the model OCZ-VERTEX,
// which gives Ocz once the firmware is 1.5. Vendor texts are compared exactly, including case and
// trailing spaces, and null texts match no group.
TEST(QorSmartVendorRulesTest, TheFirstGroupWhoseTestTheDrivePasses)
{
    using G = SmartVendorGroup;
    const GroupCase cases[] = {
        {false, "INTEL", "OCZ-VERTEX", "1ZKG", G::None}, // a spinning drive belongs to none
        {true, "INTEL", "OCZ-VERTEX", "1ZKG", G::Intel},
        {true, "INTEL ", "SSDSA2", "", G::None}, // the vendor must equal the text
        {true, "intel", "SSDSA2", "", G::None},
        {true, "ATA", "OCZ-VERTEX", "1ZKG03", G::Zorvik},
        {true, "ATA", "OCZ-VERTEX", "1.5", G::Ocz},
        {true, "ATA", "D2CSTK251", "", G::Ocz},
        {true, "ATA", "D2RSTK251", "", G::Ocz},
        {true, "ATA", "THNSNJ256", "", G::Toshiba},
        {true, "ATA", "THNSFJ256", "", G::Toshiba},
        {true, "ATA", "SKC300S37A", "", G::SandForce},
        {true, "ATA", "SE100-256", "", G::SandForce},
        {true, "ATA", "SE50-128", "", G::SandForce},
        {true, "ATA", "MZ7WD480HAGM", "", G::Samsung},
        {true, "ATA", "MZ7GE240", "", G::Samsung},
        {true, "ATA", "Samsung SSD 850", "", G::Samsung},
        {true, "Samsung", "X", "", G::Samsung},
        {true, "SAMSUNG", "X", "", G::None},
        {true, nullptr, nullptr, nullptr, G::None},
    };
    for (const GroupCase& c : cases) {
        // Null texts are shown as "-", since a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.vendor ? c.vendor : "-") + "/" + (c.model ? c.model : "-") + "/" +
                     (c.firmware ? c.firmware : "-"));
        EXPECT_EQ(c.group, smartVendorGroup(c.nonSpinning, c.vendor, c.model, c.firmware));
    }
}

TEST(QorSmartVendorRulesTest, RawValuesAtTheMakersWidths)
{
    struct Case {
        void (*rule)(unsigned long long&, unsigned char);
        unsigned char id;
        unsigned long long raw;
        unsigned long long kept;
    };
    // The SandForce rule for id 0x01 keeps what lies above the low 32 bits: (5 << 32) + 7 gives 5
    // and the 7 is dropped. The Toshiba rule for 0xA7 keeps the low byte, so 0x1FF gives 255. The
    // generic rule leaves all 48 bits.
    const Case cases[] = {
        {getSamsungSSDRawValue, 0xCA, 0xFF, 24},
        {getSandForceSSDRawValue, 0x01, (5ull << 32) + 7, 5},
        {getSandForceSSDRawValue, 0x0D, 0xFFFFFFFFFFFFull, 0xFFFF}, // 48 bits shifted by 32 leave 16
        {getToshibaSSDRawValue, 0xA7, 0x1FF, 255},
        {getGenericSmartRawValue, 0x99, 0xFFFFFFFFFFFFull, 0xFFFFFFFFFFFFull},
    };
    for (const Case& c : cases) {
        // The rule changes its argument in place, so it works on a copy of the constant case.
        unsigned long long raw = c.raw;
        c.rule(raw, c.id);
        EXPECT_EQ(c.kept, raw) << static_cast<int>(c.id);
    }
}

TEST(QorSmartVendorRulesTest, RemainingLifeFigures)
{
    struct Case {
        double hours, gib;
        unsigned wear;
        double byHours, byWrites;
    };
    // The figures follow hours * wear / (100 - wear), and the same for GiB, with wear as the
    // percentage left: 1000 * 95 / 5 = 19000. At 100 the divisor would be 0, and the result is 100
    // times the input instead. 200 is treated as 100, so 10 hours give 1000.
    const Case cases[] = {
        {1000, 100, 95, 19000, 1900}, {1000, 100, 100, 100000, 10000}, {1000, 100, 0, 0, 0},
        {1000, 100, 50, 1000, 100},   {10, 4, 200, 1000, 400}, // above 100: as new
    };
    for (const Case& c : cases) {
        const SmartLongevity figures = smartLongevity(c.hours, c.gib, c.wear);
        EXPECT_DOUBLE_EQ(c.byHours, figures.powerOnHoursBased) << c.wear;
        EXPECT_DOUBLE_EQ(c.byWrites, figures.futureWritesBased) << c.wear;
    }
    // 32 units make one GiB, so 3200 give 100.
    EXPECT_DOUBLE_EQ(100.0, smartWrittenGiB(3200));
    // The largest 48-bit count divided by 32 is 2^43 - 1/32; the fraction would be lost in an
    // integer division.
    EXPECT_DOUBLE_EQ(8796093022207.96875, smartWrittenGiB(0xFFFFFFFFFFFFull));
}

// Lays out one 12-byte table entry: id, two further bytes, current, worst, six raw bytes and a
// reserved one.
std::vector<unsigned char> entry(unsigned char id, unsigned char current, unsigned char worst,
                                 unsigned long long raw)
{
    std::vector<unsigned char> bytes{id, 0x0F, 0x00, current, worst};
    // The raw value is stored low byte first: 0x060504030201 becomes 01 02 03 04 05 06, so a wrong
    // byte order shows at once.
    for (int k = 0; k < 6; ++k)
        bytes.push_back(static_cast<unsigned char>(raw >> (8 * k)));
    // Not zero, so that a reader taking seven raw bytes would return a wrong value.
    bytes.push_back(0xAB); // reserved
    return bytes;
}

// Puts two leading bytes before the entries and adds no padding, so two entries make 26 bytes.
std::vector<unsigned char> page(const std::vector<std::vector<unsigned char>>& entries)
{
    std::vector<unsigned char> bytes{0x10, 0x00};
    for (const auto& e : entries)
        bytes.insert(bytes.end(), e.begin(), e.end());
    return bytes;
}

TEST(QorSmartVendorRulesTest, AttributeTableReadWithinTheAnswer)
{
    std::vector<unsigned char> bytes = page({entry(0x09, 98, 97, 0x060504030201ull), entry(0xC2, 40, 30, 7)});
    std::vector<SmartAttributeEntry> read = readSmartAttributes(bytes.data(), bytes.size());
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(0x09, read[0].id);
    EXPECT_EQ(98, read[0].current);
    EXPECT_EQ(97, read[0].worst);
    EXPECT_EQ(0x060504030201ull, read[0].raw);
    EXPECT_EQ(7u, read[1].raw);

    // An entry cut short is not taken, nor is anything of a page without
    // its table or of no page at all.
    bytes.pop_back();
    // 25 bytes remain: the second entry lacks just its reserved byte and is still dropped.
    EXPECT_EQ(1u, readSmartAttributes(bytes.data(), bytes.size()).size());
    // Two leading bytes and 11 of the first entry's 12.
    EXPECT_TRUE(readSmartAttributes(bytes.data(), 13).empty());
    // Shorter than the leading bytes, where subtracting 2 from an unsigned size would wrap round.
    EXPECT_TRUE(readSmartAttributes(bytes.data(), 1).empty());
    EXPECT_TRUE(readSmartAttributes(nullptr, 512).empty());

    // Id 0 ends the table; a page longer than 30 entries is read to the
    // thirtieth.
    bytes = page({entry(0x01, 1, 1, 1), entry(0x00, 2, 2, 2), entry(0x03, 3, 3, 3)});
    // Id 0 stops the reading rather than being skipped: the entry with id 3 behind it is not
    // returned.
    EXPECT_EQ(1u, readSmartAttributes(bytes.data(), bytes.size()).size());
    std::vector<std::vector<unsigned char>> many;
    // 40 entries make 482 bytes, all present, so it is the limit of 30 and not the length that
    // ends the reading.
    for (int k = 1; k <= 40; ++k)
        many.push_back(entry(static_cast<unsigned char>(k), 100, 100, k));
    bytes = page(many);
    read = readSmartAttributes(bytes.data(), bytes.size());
    ASSERT_EQ(30u, read.size());
    EXPECT_EQ(30, read.back().id);
}

} // namespace
