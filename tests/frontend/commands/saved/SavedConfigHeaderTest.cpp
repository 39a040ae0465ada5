// The comment header of a saved configuration: peers compare saved files,
// so the documented entries keep their layout to the byte.
#include "frontend/commands/saved/SaveConfig.h"

#include <gtest/gtest.h>

#include <string>

TEST(SavedConfigHeader, DocumentsTheEntriesInTheirLayout)
{
    const std::string header = savedConfigHeader();
    const std::string column(40, ' ');
    struct Entry {
        const char* attribute;
        const char* values; // as printed after " = ["
    };
    const Entry entries[] = {
        // 0 and then directly 3: no lines for the modes 1 and 2.
        {"performanceMode", "0 - Dynamic\n                                            3 - OLTP|database]\n"},
        {"tembraFlushAndFetchRate",
         "50\t- Low\n                                            100\t- Medium\n"
         "                                            200\t- High]\n"},
        {"jbod", "true\n                                            false]\n"},
    };
    for (const Entry& entry : entries) {
        std::string name = entry.attribute;
        name.resize(column.size(), ' ');
        EXPECT_NE(header.find("\n" + name + " = [" + entry.values), std::string::npos) << entry.attribute << "\n"
                                                                                        << header;
    }
    const size_t controller = header.find("\nUser configurable Controller settings\n");
    const size_t drive = header.find("\nUser configurable HardDrive settings\n");
    const size_t logical = header.find("\nUser configurable Logical settings\n");
    ASSERT_NE(logical, std::string::npos);
    EXPECT_LT(controller, drive);
    EXPECT_LT(drive, logical);
    EXPECT_EQ(header.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!-- ", 0), 0u);
}
