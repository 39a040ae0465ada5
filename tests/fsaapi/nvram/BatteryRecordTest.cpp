// The battery record: the basic answer mapped field by field under its own
// mask (with the next recondition date asked separately), the extended
// answer with its state rules, the level's size, and the requests' method
// value; then the printed battery report of both board kinds.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/nvram/FsaNvram.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacBattery.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Sim::AacBattery;

// Holds one simulated battery whose answers are byte arrays built by basic() and extended(). The
// adapter's method value starts at 1 so that tests can see requests go out with 3 and the value
// return to 1 afterwards.
class BatteryRecordTest : public ::testing::Test {
protected:
    void SetUp() override { adapter->m_scsiMethod = 1; }

    // The basic answer with `mask` and the fields at their offsets.
    void basic(uint16_t mask)
    {
        // Fields are filled whatever the mask says, so a field missing from the record was left
        // out because of its mask bit and not for lack of data. Words are little-endian.
        std::vector<unsigned char>& a = battery.answer(AacBattery::Basic, 24);
        a[0] = 1;
        a[1] = 1;
        a[2] = 1;
        Sim::putLe32(a.data(), 4, 0x20261201);
        Sim::putLe16(a.data(), 8, 2981);
        Sim::putLe16(a.data(), 10, 4100);
        // Stored as the 16-bit pattern 0xFF06, which has to come back sign-extended as -250.
        Sim::putLe16(a.data(), 12, static_cast<uint16_t>(-250));
        Sim::putLe16(a.data(), 14, 1200);
        Sim::putLe16(a.data(), 16, 1100);
        Sim::putLe16(a.data(), 18, 900);
        a[20] = 7;
        a[21] = 8;
        Sim::putLe16(a.data(), 22, mask);
    }
    // The extended answer with `mask` and battery state word `state`.
    void extended(uint32_t mask, uint32_t state)
    {
        // The extended answer is reached through the basic one, whose mask here holds just bit
        // 0x2000, a bit that the tests of the basic answer leave clear.
        basic(0x2000);
        std::vector<unsigned char>& a = battery.answer(AacBattery::Extended, 56);
        Sim::putLe32(a.data(), 0, mask);
        Sim::putLe16(a.data(), 4, 55);
        Sim::putLe16(a.data(), 6, 900);
        Sim::putLe16(a.data(), 8, 1100);
        Sim::putLe16(a.data(), 10, 1200);
        Sim::putLe16(a.data(), 12, 300);
        Sim::putLe32(a.data(), 16, 0x2027);
        Sim::putLe32(a.data(), 20, 0x2026);
        // Temperature, voltage and current differ from the basic answer's 2981, 4100 and -250, so
        // a test can tell which answer a value came from.
        Sim::putLe16(a.data(), 24, 3000);
        Sim::putLe32(a.data(), 28, state);
        a[32] = 1, a[33] = 2, a[34] = 3, a[35] = 4;
        Sim::putLe16(a.data(), 36, 11);
        Sim::putLe16(a.data(), 38, 4200);
        for (int i = 0; i < 4; ++i) {
            Sim::putLe16(a.data(), 40 + 2 * i, static_cast<uint16_t>(20 + i));
            Sim::putLe16(a.data(), 48 + 2 * i, static_cast<uint16_t>(30 + i));
        }
    }
    FSA_STATUS read(uint32_t level)
    {
        // The pattern is renewed before each read, so bytes the library does not write show up as
        // 0xEE and nothing carries over from an earlier read.
        std::memset(&record, 0xEE, sizeof record);
        return FsaBattery(adapter.handle(), level, &record, 0);
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    AacBattery battery{*adapter.adapter};
    FSA_BATTERY_INFO record{};
};

TEST_F(BatteryRecordTest, BasicAnswerFillsOnlyTheFieldsItsMaskNames)
{
    basic(0x1 | 0x4 | 0x20 | 0x40 | 0x200);
    ASSERT_EQ(read(2), FSA_STS_SUCCESS);
    EXPECT_EQ(record.valid, FSA_BATT_VALID_PRESENT | FSA_BATT_VALID_RECONDITION | FSA_BATT_VALID_TEMPERATURE |
                                FSA_BATT_VALID_VOLTAGE | FSA_BATT_VALID_FULL_CHARGE);
    // Bytes 0 and 2 of the answer become flags 0x1 and 0x10. Byte 1 would become 0x8, as the
    // second mask below shows.
    EXPECT_EQ(record.stateFlags, 0x1u | 0x10u); // byte 1 is set but its mask bit is not
    EXPECT_EQ(record.temperature, 2981);
    EXPECT_EQ(record.voltage, 4100);
    EXPECT_EQ(record.fullChargeCapacity, 1100);
    // The answer holds 1200 and -250 for these, but their mask bits are clear. They read 0 and not
    // 0xEE because the record is cleared before it is filled.
    EXPECT_EQ(record.designCapacity, 0);
    EXPECT_EQ(record.current, 0);
    EXPECT_EQ(record.lastRecondition, 0u);
    // A single request went out: with mask bit 0x8 clear, the next recondition date is not asked
    // for.
    EXPECT_EQ(battery->methods, std::vector<uint32_t>{3});
    EXPECT_EQ(adapter->m_scsiMethod, 1u);

    // The rest of the mask, at level 1: no voltage and nothing past 40 bytes.
    basic(0x2 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100 | 0x400 | 0x800 | 0x1000);
    // Little-endian bytes, read back as 0x11223344. The basic answer has no room for this date, so
    // mask bit 0x8 leads to a request of its own.
    battery.answer(AacBattery::NextRecondition, 4) = {0x44, 0x33, 0x22, 0x11};
    ASSERT_EQ(read(1), FSA_STS_SUCCESS);
    EXPECT_EQ(record.valid, FSA_BATT_VALID_DATES | FSA_BATT_VALID_RECONDITION | FSA_BATT_VALID_CURRENT |
                                FSA_BATT_VALID_DESIGN | FSA_BATT_VALID_REMAINING | FSA_BATT_VALID_MARKS);
    EXPECT_EQ(record.stateFlags, 0x8u);
    EXPECT_EQ(record.nextRecondition, 0x11223344u);
    EXPECT_EQ(record.lastRecondition, 0x20261201u);
    EXPECT_EQ(record.current, -250);
    EXPECT_EQ(record.designCapacity, 1200);
    EXPECT_EQ(record.remainingCapacity, 900);
    EXPECT_EQ(record.reconditionMarks[0], 7);
    EXPECT_EQ(record.reconditionMarks[1], 8);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    // Level 1 callers may pass a shorter structure, so writing past byte 40 would overrun their
    // memory. Voltage is dropped at this level although mask bit 0x40 is set.
    for (size_t i = 40; i < sizeof record; ++i)
        EXPECT_EQ(bytes[i], 0xEE) << i;

    // A next-date request that fails leaves the date absent.
    basic(0x8);
    // The failure is not passed on: the read still succeeds, and the validity bit for dates stays
    // clear.
    battery->failures[AacBattery::NextRecondition] = 5;
    ASSERT_EQ(read(1), FSA_STS_SUCCESS);
    EXPECT_EQ(record.valid, 0u);
}

TEST_F(BatteryRecordTest, ExtendedAnswerReplacesTheBasicOne)
{
    extended(0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x80 | 0x100 | 0x200 | 0x800 | 0x1000 | 0x2000 | 0x4000 |
                 0x8000 | 0x10000 | 0x20000,
             0x1 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x200 | 0x400 | 0x30000000);
    ASSERT_EQ(read(2), FSA_STS_SUCCESS);
    EXPECT_EQ(record.valid, 0x8003FFBEu);
    // The state word's bits are carried over except 0x400, which is set in the answer and missing
    // here.
    EXPECT_EQ(record.stateFlags, 0x1u | 0x8u | 0x10u | 0x20u | 0x40u | 0x80u | 0x200u | 0x30000000u);
    EXPECT_EQ(record.extraValue, 55);
    EXPECT_EQ(record.remainingCapacity, 900);
    EXPECT_EQ(record.fullChargeCapacity, 1100);
    EXPECT_EQ(record.designCapacity, 1200);
    EXPECT_EQ(record.current, 300);
    EXPECT_EQ(record.nextRecondition, 0x2027u);
    EXPECT_EQ(record.lastRecondition, 0x2026u);
    EXPECT_EQ(record.temperature, 3000);
    // Answer bytes 32 to 35 form two pairs of marks, so the second pair's last element is byte 35,
    // which holds 4.
    EXPECT_EQ(record.secondMarks[1], 4);
    EXPECT_EQ(record.valueGroupFirst, 11);
    EXPECT_EQ(record.voltage, 4200);
    // The last of four consecutive words, 20 + 3 = 23; the following group starts at 30.
    EXPECT_EQ(record.valueGroup[3], 23);
    EXPECT_EQ(record.furtherValues[0], 30);
}

TEST_F(BatteryRecordTest, UnknownChargeDropsTheCapacities)
{
    const uint32_t mask = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000;
    // State bit 0x80 is missing. With it, the report test below still prints its full charge;
    // without it, the capacities are dropped although their mask bits are set, while the current
    // stays valid.
    extended(mask, 0x20 | 0x40);
    ASSERT_EQ(read(2), FSA_STS_SUCCESS);
    EXPECT_EQ(record.valid, FSA_BATT_VALID_CURRENT | FSA_BATT_VALID_STATE_20 | FSA_BATT_VALID_STATE_40 |
                                FSA_BATT_VALID_CHARGE_KNOWN);
    EXPECT_EQ(record.stateFlags, 0u);
    ASSERT_EQ(read(1), FSA_STS_SUCCESS);
    // The same answer at level 1 loses the 0x40 state bit from the valid mask and keeps the rest.
    EXPECT_EQ(record.valid, FSA_BATT_VALID_CURRENT | FSA_BATT_VALID_STATE_20 | FSA_BATT_VALID_CHARGE_KNOWN);

    // Bit 0x1 governs the whole extended answer. Without it the read succeeds with an empty
    // record, even though the capacities are marked present.
    extended(0x2 | 0x4, 0); // without bit 0x1 nothing is taken
    ASSERT_EQ(read(2), FSA_STS_SUCCESS);
    EXPECT_EQ(record.valid, 0u);
    EXPECT_EQ(record.remainingCapacity, 0);
}

TEST_F(BatteryRecordTest, RefusalsAndFailures)
{
    EXPECT_EQ(read(3), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaBattery(adapter.handle(), 2, nullptr, 0), FSA_STS_BAD_PARAMETER);
    // An unsupported basic request means no battery, whereas a request that fails with 5 is
    // reported as a failed property query. Callers can tell the two apart.
    EXPECT_EQ(read(2), FSA_STS_NO_BATTERY); // the basic request is not supported
    battery->failures[AacBattery::Basic] = 5;
    EXPECT_EQ(read(2), FSA_STS_DYN_PROPS_FAILED);
    // The basic request has to work again, or the extended one set to fail below would not be
    // reached.
    battery->failures.clear();
    extended(0x3, 0);
    battery->failures[AacBattery::Extended] = 22;
    EXPECT_EQ(read(2), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(record.valid, 0u); // the record is cleared, not half filled
    // The method value is put back on the failing paths too.
    EXPECT_EQ(adapter->m_scsiMethod, 1u);
}

// The printer passes text through this callback, and the pieces are joined in order. The user
// pointer must be the address of a std::string.
void collect(const char* text, void* user) { *static_cast<std::string*>(user) += text; }

class BatteryReportTest : public BatteryRecordTest {
protected:
    std::string report()
    {
        std::string text;
        MSC_ShowBattery(adapter.context.get(), collect, &text);
        return text;
    }
};

TEST_F(BatteryReportTest, ReportPrintsValidItemsAndPlaceholders)
{
    // Mask bits 0x2 and 0x8 are left out, so remaining and design capacity print as Unknown
    // although the answer holds 900 and 1200.
    extended(0x1 | 0x4 | 0x10 | 0x20 | 0x800 | 0x4000 | 0x20000, 0x80);
    // Little-endian 0x3039, which is 12345 in decimal.
    battery.answer(AacBattery::Serial, 2) = {0x39, 0x30};
    battery.answer(AacBattery::Specification, 2) = {0x38, 0xFF}; // 0xFF38: 200 mA
    // The comparison is exact, spaces included: the voltage value stands one column further right
    // than the others. Temperature is in tenths of a kelvin, so 3000 prints as 300.0 K. The
    // specification word 0xFF38 is -200 as a signed value and prints without its sign.
    EXPECT_EQ(report(), "\n\nBattery Information"
                        "\n-------------------"
                        "\nBattery Serial Number:     12345"
                        "\nFull Charge Capacity:      1100 mAh"
                        "\nDesign capacity:           Unknown"
                        "\nRemaining Capacity:        Unknown"
                        "\nVoltage:                    4200 mV"
                        "\nCurrent:                   300 mA"
                        "\nSpecification Information: 200 mA"
                        "\nTemperature:               300.0 K"
                        "\nLast recondition date:     0x2026"
                        "\nNext recondition date:     0x2027");
    for (uint32_t method : battery->methods)
        EXPECT_EQ(method, 3u);
    EXPECT_EQ(adapter->m_scsiMethod, 1u);

    // No battery on a motherboard server: every item is Not Available.
    battery->answers.clear();
    adapter->m_generalInfo.adapterType = 13;
    const std::string text = report();
    EXPECT_NE(text.find("\nBattery Serial Number:     Not Available"), std::string::npos);
    EXPECT_NE(text.find("\nNext recondition date:     Not Available"), std::string::npos);
    EXPECT_EQ(text.find("Unknown"), std::string::npos);
}

TEST_F(BatteryReportTest, SelfManagedBoardsPrintTheStatusReport)
{
    adapter->m_generalInfo.adapterType = 18;
    adapter->m_generalInfo.fsaSupportedOptions |= 0x200;
    // The status report keeps temperature, voltage, current and capacities at the offsets of the
    // basic answer, 8 to 18. Here the temperature is in whole degrees Celsius, and the current
    // keeps its minus sign.
    std::vector<unsigned char>& a = battery.answer(AacBattery::StatusReport, 24);
    Sim::putLe16(a.data(), 8, 31);
    Sim::putLe16(a.data(), 10, 4100);
    Sim::putLe16(a.data(), 12, static_cast<uint16_t>(-20));
    Sim::putLe16(a.data(), 14, 1200);
    Sim::putLe16(a.data(), 16, 1100);
    Sim::putLe16(a.data(), 18, 900);
    const std::string expected = "\n\nBattery Information"
                                 "\n-------------------"
                                 "\nBattery Serial Number:     NONE"
                                 "\nFull Charge Capacity:      1100 mAh"
                                 "\nDesign capacity:           1200 mAh"
                                 "\nRemaining Capacity:        900 mAh"
                                 "\nVoltage:                   4100 mV"
                                 "\nCurrent:                   -20 mA"
                                 "\nSpecification Information: NONE"
                                 "\nTemperature:               31 C"
                                 "\nLast recondition date:     NONE"
                                 "\nNext recondition date:     NONE";
    EXPECT_EQ(report(), expected);
    // A failed status report still prints the full layout, with Unknown in place of the values.
    battery->failures[AacBattery::StatusReport] = 5;
    const std::string failed = report();
    EXPECT_NE(failed.find("\nFull Charge Capacity:      Unknown"), std::string::npos);
    EXPECT_NE(failed.find("\nTemperature:               Unknown"), std::string::npos);
}

} // namespace
