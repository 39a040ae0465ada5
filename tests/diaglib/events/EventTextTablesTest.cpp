// The controller event text tables: their rows after repeated filling, the
// keys of sampled rows, and that every detail row's class and subclass are
// named too.
#include "diaglib/events/EventTextTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace KVXSDL_PRIVATE;

// Looks up with find, which never inserts, and turns a missing key into a visible marker. An
// absent row then shows up as a failed comparison instead of a dereferenced end iterator.
template <typename Table, typename Key>
std::string textOf(const Table& table, Key key)
{
    const auto found = table.find(key);
    return found == table.end() ? std::string("<absent>") : found->second;
}

class EventTextTables : public ::testing::Test {
protected:
    // Filling twice puts every test on refilled tables, so a row added again by the second run
    // would upset the counts below.
    void SetUp() override
    {
        _InitializeMaps();
        _InitializeMaps();
    }
};

TEST_F(EventTextTables, RepeatedFillingKeepsEveryRowOnce)
{
    EXPECT_EQ(eventClassStrings.size(), 13u);
    EXPECT_EQ(eventSubClassStrings.size(), 46u);
    EXPECT_EQ(eventDetailStrings.size(), 127u);

    // A copy, not a reference, so that the third filling has something to be compared with. It
    // catches changed keys or texts that an equal row count would hide.
    const EventDetailTable before = eventDetailStrings;
    _InitializeMaps();
    EXPECT_TRUE(before == eventDetailStrings);
}

// A detail key is class << 24, subclass << 16 and detail: 0x08000051 is class 8, subclass 0,
// detail 0x51. A subclass key is class << 16 and subclass, so 0x00020009 is subclass 9 of class 2.
TEST_F(EventTextTables, SampledKeys)
{
    EXPECT_EQ(textOf(eventClassStrings, 0), "Event Notifier");
    EXPECT_EQ(textOf(eventSubClassStrings, 0u), "Status");
    EXPECT_EQ(textOf(eventDetailStrings, 0ull), "No events.");

    EXPECT_EQ(textOf(eventDetailStrings, 0x01000000ull), "Removed.");
    EXPECT_EQ(textOf(eventDetailStrings, 0x02040000ull), "Disabled.");
    EXPECT_EQ(textOf(eventDetailStrings, 0x08000000ull), "Path active.");
    EXPECT_EQ(textOf(eventDetailStrings, 0x08000001ull), "Path standby.");
    EXPECT_EQ(textOf(eventDetailStrings, 0x08000050ull), "Path preferred active.");
    EXPECT_EQ(textOf(eventDetailStrings, 0x08000051ull), "Path preferred standby.");
    EXPECT_EQ(textOf(eventDetailStrings, 0x0D000000ull), "Firmware Flashed");
    EXPECT_EQ(textOf(eventClassStrings, 0x0D), "Controller Firmware");
    EXPECT_EQ(textOf(eventSubClassStrings, 0x00020009u), "SCSI Enclosure Processor (SEP) Events");

    // Class 9 is named but has no subclass or detail rows; Cables has no
    // detail rows.
    EXPECT_EQ(textOf(eventClassStrings, 0x09), "LLPI");
    EXPECT_EQ(textOf(eventSubClassStrings, 0x00020000u), "Cables");
    for (const auto& row : eventSubClassStrings)
        EXPECT_NE(row.first >> 16, 0x09u) << std::hex << row.first;
    for (const auto& row : eventDetailStrings) {
        EXPECT_NE(row.first >> 24, 0x09u) << std::hex << row.first;
        EXPECT_NE(row.first >> 16, 0x0200u) << std::hex << row.first;
    }
    EXPECT_EQ(textOf(eventClassStrings, 0x0A), "<absent>");
}

TEST_F(EventTextTables, EveryDetailRowHasItsClassAndSubclassNamed)
{
    for (const auto& row : eventDetailStrings) {
        // Keys are wider than 32 bits, so stray high bits are ruled out before the shifts below
        // take the class from what remains.
        EXPECT_EQ(row.first >> 32, 0u) << std::hex << row.first;
        const unsigned short eventClass = static_cast<unsigned short>(row.first >> 24);
        // Rebuilds the subclass key from the detail key: 0x0206000B gives class 2 and subclass 6,
        // hence 0x00020006.
        const unsigned int subclassKey = (static_cast<unsigned int>(eventClass) << 16) | ((row.first >> 16) & 0xFF);
        EXPECT_NE(textOf(eventClassStrings, eventClass), "<absent>") << std::hex << row.first;
        EXPECT_NE(textOf(eventSubClassStrings, subclassKey), "<absent>") << std::hex << row.first;
    }
    for (const auto& row : eventSubClassStrings)
        EXPECT_NE(textOf(eventClassStrings, static_cast<unsigned short>(row.first >> 16)), "<absent>")
            << std::hex << row.first;
}

} // namespace
