// The exchange sort of device lists by a numeric attribute.
#include "schema/search/SortPredicate.h"

#include "common/containers/Algorithms.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each text to a logical drive of its own, sorts the list of drives and reads the attribute
// back, so the result shows the order of the devices. A descending of 0 puts the smallest number
// first, 1 the largest.
std::vector<std::string> sortedNumbers(std::initializer_list<const char*> numbers, unsigned int descending)
{
    Common::list<Common::shared_ptr<Core::Device>> drives;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> keep;
    for (const char* number : numbers) {
        keep.push_back(SchemaTest::logicalDrive(0));
        keep.back()->Receive(Core::Attribute("ATTR_NAME_DRIVE_NUMBER", number));
        drives.push_back(SchemaTest::DevicePtr(keep.back()));
    }
    Common::sort(drives.begin(), drives.end(), Core::SortPredicate<unsigned int>("ATTR_NAME_DRIVE_NUMBER", descending));
    std::vector<std::string> out;
    for (const auto& drive : drives)
        out.push_back(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    return out;
}

TEST(SortPredicate, OrdersByTheNumberNotTheText)
{
    EXPECT_EQ(sortedNumbers({"3", "0", "2"}, 0), (std::vector<std::string>{"0", "2", "3"}));
    EXPECT_EQ(sortedNumbers({"3", "0", "2"}, 1), (std::vector<std::string>{"3", "2", "0"}));
    // Compared as text, "10" would come before "9" because '1' is less than '9'. The single digits
    // above sort alike either way, so this case tells the two apart.
    EXPECT_EQ(sortedNumbers({"10", "9"}, 0), (std::vector<std::string>{"9", "10"}));
    EXPECT_EQ(sortedNumbers({"7"}, 0), (std::vector<std::string>{"7"}));
    EXPECT_TRUE(sortedNumbers({}, 0).empty());
}

} // namespace
