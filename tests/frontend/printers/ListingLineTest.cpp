// A listing line is its label placed as the label helper places it, then
// ": ", the value and a line end, whatever the indent, label length and
// width.
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/printers/PrintLines.h"
#include "tests/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase {
    int level;
    const char* label;
    int width;
};

TEST(ListingLine, PlacesTheLabelAsTheLabelHelperDoes)
{
    const std::string longLabel(80, 'x');
    const LineCase cases[] = {
        {1, "Controller Status", 45}, {0, "Model", 45},         {2, "Serial number", 45},
        {1, longLabel.c_str(), 45},   {20, "Beyond the width", 45}, {14, "At the last column", 45},
        {1, "", 45},                  {1, "Narrow", 1},         {1, "No width", 0},
        {3, "Wide", 70},
    };
    for (const LineCase& c : cases) {
        const std::string expected = formattedLabel(c.level, c.label, c.width) + ": value\n";
        // Twice: a second line must not keep anything of the first.
        const std::string printed = FrontendTest::listing([&] {
            Listing::line(c.level, c.label, "value", c.width);
            Listing::line(c.level, c.label, "value", c.width);
        });
        EXPECT_EQ(expected + expected, printed) << "level " << c.level << " width " << c.width << " label " << c.label;
        // A header is the label alone and a line end.
        EXPECT_EQ(formattedLabel(c.level, c.label, c.width) + "\n",
                  FrontendTest::listing([&] { Listing::header(c.level, c.label, c.width); }))
            << "level " << c.level << " width " << c.width << " label " << c.label;
    }
}

TEST(ListingLine, EndsTheLabelAtItsFirstNulAndWritesTheValueWhole)
{
    const std::string label("Cut\0here", 8);
    const std::string value("one\0two", 7);
    const std::string printed = FrontendTest::listing([&] { Listing::line(2, label, value); });
    EXPECT_EQ(formattedLabel(2, "Cut") + ": " + value + "\n", printed);
}

TEST(ListingLine, WritesValuesOfEveryLengthWholeOneAfterAnother)
{
    // Short and long lines in turn: a long one must not leave anything
    // behind for the short one after it, nor be cut.
    const std::string values[] = {"", "v", std::string(273, 'a'), "short", std::string(1000, 'b'), "",
                                  std::string(274, 'c'), std::string(272, 'd')};
    std::string expected;
    for (const std::string& value : values)
        expected += formattedLabel(1, "Label") + ": " + value + "\n";
    const std::string printed = FrontendTest::listing([&] {
        for (const std::string& value : values)
            Listing::line(1, "Label", value);
    });
    EXPECT_EQ(expected, printed);
    // A wide label alone, beyond any line's room.
    EXPECT_EQ(formattedLabel(2, "Wide", 600) + "\n",
              FrontendTest::listing([&] { Listing::header(2, "Wide", 600); }));
}

} // namespace
