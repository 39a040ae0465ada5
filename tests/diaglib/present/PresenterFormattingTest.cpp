// The presenter's value formatting: device attribute values by name and
// device type, structure members by name and offset, meta values, the
// number and size formatters and the report's time stamp.
#include "common/containers/Pair.h"
#include "core/attributes/AttributeValue.h"
#include "diaglib/present/CKWTPresenter.h"
#include "tests/diaglib/AttributeDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;

// Shared by two tables, with a different meaning for "other": the device type in the attribute
// test and the member's offset in the structure test.
struct Case {
    std::string name;
    std::string value;
    std::string other;
    std::string expected;
};

TEST(PresenterFormatting, DeviceAttributeValuesByNameAndType)
{
    // Block counts are multiplied by 512: 2097152 blocks make 1 GiB, a stripe of 512 makes 256
    // KiB, and 3145728 free blocks make 1.5 times 2^30, labelled GB. Below the first unit the bare
    // number stands, 512 for one block. Total blocks are converted for a physical drive but left
    // as they are for a logical one. Bus and slot are shown one higher, and 4294967295 wraps to 0.
    const std::vector<Case> cases = {
        {"ATTR_NAME_SECTORS", "32", "", "32"},
        {"ATTR_NAME_BUS", "0", "", "1"},
        {"ATTR_NAME_IO_SLOT", "4294967295", "", "0"},
        {"ATTR_NAME_USEABLE_BLOCKS", "2097152", "", "1 GiB"},
        {"ATTR_NAME_STRIPE_SIZE", "512", "", "256 KiB"},
        {"ATTR_NAME_STRIPE_SIZE", "1", "", "512"},
        {"ATTR_NAME_FREE_BLOCKS", "3145728", "", "1.5 GB"},
        {"ATTR_NAME_FREE_BLOCKS", "1", "", "512.0"},
        {"ATTR_NAME_TOTAL_BLOCKS", "1172123568", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "600 GB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "1172123568", "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "1172123568"},
        {"ATTR_NAME_MNP_DELAY", "0", "", "Disabled"},
        {"ATTR_NAME_MNP_DELAY", "15", "", "15 min"},
        {"ATTR_NAME_CACHE_SIZE_TOTAL", "2048", "", "1 MiB"},
        {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "45", "", "45%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", "nothing", "", "0%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "99.99", "", "99.99%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "12.5", "", "12.50%"},
        {"ATTR_NAME_SERIAL_NUMBER", "PSIM0A1000", "", "PSIM0A1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetDisplayValue(c.name, c.value, c.other)) << c.name << " " << c.value;
}

TEST(PresenterFormatting, StructureMembersByNameAndOffset)
{
    // Eight bytes of four characters with seven blanks between them, 39 characters in all. Cutting
    // it to 38 loses the last digit, and the shortened address must give no text rather than a
    // partial one.
    const std::string address = "0x50 0x00 0xC5 0x00 0x12 0x34 0x56 0x78";
    // Values arrive in hexadecimal, and units differ by member: 0x800 blocks are 1 MiB, 0x100000
    // KiB are 1 GiB and 0x400 MiB are 1 GiB. Delay 0x64 is 100 tenths, so 10 seconds. The same
    // name can occur at several offsets: wTimerRemaining 0x5 is whole seconds from tenths at 98,
    // hence 0, but 5 minutes at 2, and has no text at 4. bPortName likewise is shown at 36 and not
    // at 12.
    const std::vector<Case> cases = {
        {"wBlockSize", "0x200", "0", "512 Bytes Per Block"},
        {"dwTotalBlocks", "0x45DD2FB0", "4", "600 GB"},
        {"dwRISSize", "0x800", "0", "1 MiB"},
        {"dwExpansionMemorySize", "0x100000", "0", "1 GiB"},
        {"wDaughterboardSizeInMB", "0x400", "0", "1 GiB"},
        {"wSurfaceDelay", "0x64", "0", "10 second(s)"},
        {"wTimerRemaining", "0x5", "98", "0 second(s)"},
        {"wTimerRemaining", "0x5", "2", "5 minute(s)"},
        {"wTimerRemaining", "0x5", "4", ""},
        {"dwMaxCoalesceDelay", "0x1e", "0", "30 microseconds"},
        {"bPercentReadCache", "0x32", "0", "50%"},
        {"dwOffsetToPortInfo", "0x10", "0", "16"},
        {"wSpinRetries", "0x0", "0", "0"},
        {"bSASAddress", address, "0", "5000C50012345678"},
        {"bPortName", address, "36", "5000C50012345678"},
        {"bPortName", address, "12", ""},
        {"bSASAddress", address.substr(0, 38), "0", ""},
        {"bSomethingElse", "0x1", "0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CKWTPresenter::guiMetaValue(c.name, c.value, c.other)) << c.name << " " << c.value;
}

TEST(PresenterFormatting, NumberFormatters)
{
    // The addition is done in 32 unsigned bits, so the largest value wraps to 0.
    EXPECT_EQ("0", __increment("4294967295"));
    EXPECT_EQ("1", __increment(""));
    // Leading blanks and a plus sign are accepted, so this reads as 7.
    EXPECT_EQ("8", __increment(" +7"));
    EXPECT_EQ("30", __toDecimal("0x1e"));
    EXPECT_EQ("0", __toDecimal("no digits"));
    // Needs all 64 bits; a 32-bit conversion on the way would lose the upper half.
    EXPECT_EQ(0xFFFFFFFFFFFFFFFFull, __toDecimalVal("0xFFFFFFFFFFFFFFFF"));
    unsigned int number = 1;
    // A negative text is taken modulo 2^32, which makes -1 the largest value. The variable starts
    // at 1, so the result shows that it was written.
    KVXCOMMON::toNumber(number, "-1");
    EXPECT_EQ(4294967295u, number);

    unsigned int exponent = 9;
    // The exponent goes both ways. A value other than 0 asks for that unit, here 9 for 2^30 bytes,
    // and is left as it was, so one byte comes out as 0.
    EXPECT_EQ("0", KVXCOMMON::ByteToString(1, true, exponent, false, false));
    EXPECT_EQ(9u, exponent);
    exponent = 9;
    EXPECT_EQ("0.0", KVXCOMMON::ByteToString(1, true, exponent, true, false));
    exponent = 0;
    // With exponent 0 the function picks the unit and reports it. 1999999 in decimal units is
    // 1.999999 million, cut off to 1.9 and not rounded to 2.0, with 6 as the exponent.
    EXPECT_EQ("1.9", KVXCOMMON::ByteToString(1999999, false, exponent, false, false));
    EXPECT_EQ(6u, exponent);
    exponent = 0;
    // One short of 1024, so in binary units it stays in bytes and the exponent stays 0.
    EXPECT_EQ("1023", KVXCOMMON::ByteToString(1023, true, exponent, false, false));
    EXPECT_EQ(0u, exponent);
    // Half of 3221225472 is 1610612736, which is 1.5 times 2^30. The last argument makes a binary
    // size carry the decimal label GB; the next call leaves it off and gets GiB.
    EXPECT_EQ("1.5 GB", KVXCOMMON::ByteToStringWithUnit(3221225472ll / 2, true, true, true));
    EXPECT_EQ("1 GiB", KVXCOMMON::ByteToStringWithUnit(1ll << 30, true, false, false));
    EXPECT_EQ("2 PiB", KVXCOMMON::ByteToStringWithUnit(1ll << 51, true, false, false));
    EXPECT_EQ("1.5 KB", KVXCOMMON::ByteToStringWithUnit(1500, false, true, false));
    EXPECT_EQ("0", KVXCOMMON::ByteToStringWithUnit(-5, true, false, false));
}

using NamedValue = Common::pair<std::string, Core::AttributeValue>;

// Builds a map with a single entry under the key used for meta values, so that begin() is the
// iterator the presenter functions expect.
MetaAttributeMap metaOf(const std::string& name, const Core::AttributeValue& value)
{
    MetaAttributeMap map;
    map["ATTR_NAME_META_VALUE"] = Core::AttributeValue(NamedValue(name, value));
    return map;
}

TEST(PresenterFormatting, MetaNamesAndValues)
{
    // The type matters to one row: total blocks become 600 GB only because the device is a
    // physical drive.
    auto drive = DiagLibTest::deviceWith({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}});
    struct MetaCase {
        std::string name;
        std::string value;
        std::string displayName;
        std::string displayValue;
    };
    // A name loses its ATTR_NAME_ prefix and gets capitals word by word. A name without the prefix
    // keeps only its first capital, so "Pending Power Mode" becomes "Pending power mode". Values
    // may gain a unit, be replaced by a fixed text or go through the attribute formatting, which
    // turns bus 2 into 3.
    const std::vector<MetaCase> cases = {
        {"ATTR_NAME_ROTATIONAL_SPEED", "15000", "Rotational Speed", "15000 RPM"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "Status", "Ok"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING", "Status", "Warning"},
        {"ATTR_NAME_META_VALUE", "ATTR_VALUE_INTERFACE_SAS_SSD", "Meta Value", "SAS Solid State"},
        {"Pending Power Mode", "ATTR_VALUE_POWER_MODE_LOW", "Pending power mode", "Min Power"},
        {"ATTR_NAME_TOTAL_BLOCKS", "1172123568", "Total Blocks", "600 GB"},
        {"ATTR_NAME_BUS", "2", "Bus", "3"},
    };
    for (const MetaCase& c : cases) {
        // Kept in a local because the iterators passed below point into it.
        const MetaAttributeMap map = metaOf(c.name, Core::AttributeValue(c.value));
        EXPECT_EQ(c.displayName, CKWTPresenter::kavuMetaName(map.begin())) << c.name;
        EXPECT_EQ(c.displayValue, CKWTPresenter::kavuMetaValue(map.begin(), drive)) << c.name << " " << c.value;
    }
    MetaAttributeMap bare;
    // A plain string in place of the pair has neither name nor value to offer, and both functions
    // have to cope with that.
    bare["ATTR_NAME_META_VALUE"] = Core::AttributeValue(std::string("plain"));
    EXPECT_EQ("", CKWTPresenter::kavuMetaName(bare.begin()));
    EXPECT_EQ("", CKWTPresenter::kavuMetaValue(bare.begin(), drive));

    EXPECT_EQ("STATUS", CKWTPresenter::stripKavuNamePrefix("ATTR_NAME_STATUS"));
    EXPECT_EQ("Pending Power Mode", CKWTPresenter::stripKavuNamePrefix("Pending Power Mode"));
    // The attribute's name tells how much to cut: ATTR_NAME_STATUS stands for the prefix
    // ATTR_VALUE_STATUS, and the underscore after it remains. A value that is nothing but the
    // prefix is returned whole, as the next check shows.
    EXPECT_EQ("_OK", CKWTPresenter::stripKavuValuePrefix("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    EXPECT_EQ("ATTR_VALUE_STATUS", CKWTPresenter::stripKavuValuePrefix("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS"));
}

// Sets TZ for one test and puts back what was there.
class UtcZone {
public:
    UtcZone()
    {
        // A null result means that TZ was not set, which is not the same as set to nothing; m_had
        // keeps the difference for the destructor.
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        // Copied before setenv is called, because that call may invalidate the pointer from
        // getenv.
        if (m_had)
            m_old = old;
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the new zone. The setting holds for the whole process, so it
        // must be undone before other tests run.
        tzset();
    }
    // Runs however the test body is left, and removes TZ again if it was not set before. The
    // second tzset is needed for the restored zone to take effect.
    ~UtcZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

TEST(PresenterFormatting, TimeStampsOnTheTwelveHourClock)
{
    // Must exist before the first time stamp is made and lasts to the end of the test; in another
    // zone the hours below, and perhaps the day, would differ.
    UtcZone utc;
    // 2018-03-07 (a Wednesday).
    const std::time_t midnight = 1520380800;
    // Hour 0 is shown as 12 AM and hour 12 as 12 PM, while 15 becomes 3 without a leading zero.
    // Minutes and seconds keep two digits, so 5 and 9 appear as 05 and 09. The last check, 86399
    // seconds on, is the final second of the same day.
    EXPECT_EQ("Wednesday March 07, 2018 12:05:09AM", CKWTPresenter::timeStamp(midnight + 5 * 60 + 9));
    EXPECT_EQ("Wednesday March 07, 2018 12:00:00PM", CKWTPresenter::timeStamp(midnight + 12 * 3600));
    EXPECT_EQ("Wednesday March 07, 2018 3:04:05PM", CKWTPresenter::timeStamp(midnight + 15 * 3600 + 4 * 60 + 5));
    EXPECT_EQ("Wednesday March 07, 2018 11:59:59PM", CKWTPresenter::timeStamp(midnight + 86399));
}

} // namespace
