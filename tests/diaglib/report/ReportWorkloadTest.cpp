// A drive's workload block: the figures its extra-information read
// publishes, those derived from them, and when nothing is added.
#include "diaglib/report/CReportGenerator.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace DiagLibTest;
using Attributes = std::map<std::string, std::string>;

struct Shown {
    std::string value;
    std::string size;
};

// The workload members made for a drive whose read publishes `published`
// (and answers `status`), by label; empty when no block is made.
std::map<std::string, Shown> workload(const Attributes& published, const Attributes& own = {},
                                      const std::string& status = "ATTR_VALUE_STATUS_SUCCESS")
{
    Sim::ScriptedDiagnosticTree tree;
    Sim::ScriptedDiagnosticRead read;
    read.status = status;
    read.publishes = published;
    // The type is written after the caller's attributes are copied, so the device is a physical
    // drive whatever `own` contains.
    Attributes attributes = own;
    attributes["ATTR_NAME_TYPE"] = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
    // The read is scripted under the operation the workload block depends on; its status and
    // published attributes are the test's only influence on the figures besides the drive's own
    // attributes.
    const auto drive = tree.device(attributes, {{"OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO", read}});
    PropertyPtr target = makeProperty("Device");
    CReportGenerator().AddWorkloadInformation(drive, target);
    std::map<std::string, Shown> members;
    // Without a block the loop does not run and the map stays empty, which is how the last test
    // recognises that nothing was added.
    for (const PropertyPtr& structure : childrenOf(target)) {
        EXPECT_EQ("MetaStructure", structure->name());
        EXPECT_EQ("Workload Information", structure->getAttribute("id"));
        for (const PropertyPtr& member : childrenOf(structure)) {
            EXPECT_EQ("MetaProperty", member->name());
            EXPECT_EQ("char []", member->getAttribute("type"));
            members[member->getAttribute("id")] = {member->getAttribute("value"), member->getAttribute("size")};
        }
    }
    return members;
}

Attributes year(const std::string& rating)
{
    // Chosen to give round results: 8760 hours are 365 * 24, which at 730 hours a month make 12
    // months, and 1953125000 blocks of 512 bytes are exactly 10^12 bytes, one decimal terabyte.
    return {{"ATTR_NAME_WLL_POWER_ON_HOURS", "8760"},
            {"ATTR_NAME_WLL_TOTAL_LBA_READ", "1953125000"},
            {"ATTR_NAME_WLL_TOTAL_LBA_WRITTEN", "0"},
            {"ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR", rating}};
}

TEST(WorkloadInformation, AYearOfOneTerabyteRead)
{
    const auto members = workload(year("550"));
    // Four published figures plus seven derived ones.
    ASSERT_EQ(11u, members.size());
    // Combined bytes are 1 + 0 = 1 TB; over 12 months that is 0.083333 a month, and times 12 it is
    // 1 TB a year again. The drive names no interface, so the SSD line reads "Not Applicable"
    // instead of being left out.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Power-on Hours", "8760"},
        {"Total LBA Read", "1953125000"},
        {"Total LBA Written", "0"},
        {"Workload Rating (TB/Yr)", "550"},
        {"Month(s) of Operation", "12.000000"},
        {"Total Bytes Read (TB)", "1.000000"},
        {"Total Bytes Written (TB)", "0.000000"},
        {"Total Combined Read/Write Bytes (TB)", "1.000000"},
        {"Workload Rate (TB/Month)", "0.083333"},
        {"Projected Rate (TB/Year)", "1.000000"},
        {"SSD Usage Remaining (%)", "Not Applicable"},
    };
    for (const auto& e : expected) {
        ASSERT_EQ(1u, members.count(e.first)) << e.first;
        EXPECT_EQ(e.second, members.at(e.first).value) << e.first;
        EXPECT_EQ(std::to_string(e.second.size()), members.at(e.first).size) << e.first;
    }
    EXPECT_EQ("9", members.at("Month(s) of Operation").size);
}

TEST(WorkloadInformation, RatingUsageAndMissingCounts)
{
    // A rating of "0" is replaced by a text and keeps its line, while a rating that was not
    // published has no line at all, leaving 10 members.
    const auto unrated = workload(year("0"));
    EXPECT_EQ("None Available", unrated.at("Workload Rating (TB/Yr)").value);
    EXPECT_EQ("14", unrated.at("Workload Rating (TB/Yr)").size);

    Attributes noRating = year("");
    noRating.erase("ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR");
    EXPECT_EQ(10u, workload(noRating).size());

    // The same utilization is read for two interfaces. For SAS it is ignored; for a SATA SSD the
    // remainder is 100 - 12.5, printed with two decimals as "87.50".
    Attributes used = year("1");
    used["ATTR_NAME_WLL_SSD_UTILIZATION"] = "12.5";
    EXPECT_EQ("Not Applicable", workload(used, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}})
                                    .at("SSD Usage Remaining (%)").value);
    const auto ssd = workload(used, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}});
    EXPECT_EQ("87.50", ssd.at("SSD Usage Remaining (%)").value);
    EXPECT_EQ("5", ssd.at("SSD Usage Remaining (%)").size);

    // Block counts that were not published keep their lines with an empty value of size 0, and
    // count as zero in the sums.
    const auto missing = workload({{"ATTR_NAME_WLL_POWER_ON_HOURS", "100"}});
    EXPECT_EQ("", missing.at("Total LBA Read").value);
    EXPECT_EQ("0", missing.at("Total LBA Read").size);
    EXPECT_EQ("0.000000", missing.at("Total Combined Read/Write Bytes (TB)").value);
}

TEST(WorkloadInformation, NothingWithoutHoursOrAfterAFailedRead)
{
    // Three ways to get no block: hours of "0", no hours at all, and a read that fails although it
    // publishes complete figures.
    EXPECT_TRUE(workload({{"ATTR_NAME_WLL_POWER_ON_HOURS", "0"}}).empty());
    EXPECT_TRUE(workload({{"ATTR_NAME_WLL_TOTAL_LBA_READ", "10"}}).empty());
    EXPECT_TRUE(workload(year("1"), {}, "ATTR_VALUE_STATUS_FAILURE").empty());
    // Hours of "00" pass the text test and give no months: the rate reads nan.
    const auto zero = workload({{"ATTR_NAME_WLL_POWER_ON_HOURS", "00"}});
    EXPECT_EQ("0.000000", zero.at("Month(s) of Operation").value);
    // Zero terabytes over zero months is 0.0 / 0.0. The text is searched and not compared because
    // a nan may be printed with a sign.
    EXPECT_NE(std::string::npos, zero.at("Workload Rate (TB/Month)").value.find("nan"));
}

} // namespace
