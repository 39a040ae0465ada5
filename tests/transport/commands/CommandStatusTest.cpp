/*
 * Checks how the outcome of a SCSI command is turned into a status text. The lookup goes through a
 * list of entries shared by all outcomes, first as it stands at the start and then with entries
 * added, replaced and removed. Because that list outlives a test, the entries a test adds have to
 * be taken out again before it ends.
 */
#include "transport/commands/SCSIStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An outcome with chosen fields.
struct Outcome : SCSIStatus {
    // Deriving from SCSIStatus gives access to its fields, so an outcome can be set up without
    // sending a command.
    Outcome(bool reached, int lowLevel, unsigned short command, unsigned char scsi, unsigned char key,
            unsigned char asc, unsigned char ascq)
    {
        m_reached = reached;
        m_lowLevelStatus = lowLevel;
        m_commandStatus = command;
        m_scsiStatus = scsi;
        m_senseKey = key;
        m_asc = asc;
        m_ascq = ascq;
    }
};

struct Case {
    const char* what;
    Outcome outcome;
    std::string text;
    // Tells a text found in the list from the general fallback: "invalid command" and
    // "unregistered check condition" both read as a failure, but only the first has an entry.
    bool described;
};

TEST(CommandStatus, InitialEntriesDescribeOutcomes)
{
    const Case cases[] = {
        {"good", {true, 0, 0, 0, 0, 0, 0}, "ATTR_VALUE_STATUS_SUCCESS", true},
        {"underrun whatever the sense", {true, 0, 2, 2, 3, 0x11, 1}, "ATTR_VALUE_STATUS_SUCCESS", true},
        {"overrun", {true, 0, 3, 0, 0, 0, 0}, "ATTR_VALUE_STATUS_SUCCESS", true},
        {"invalid command", {true, 0, 4, 0, 0, 0, 0}, "ATTR_VALUE_STATUS_FAILURE", true},
        {"unregistered check condition", {true, 0, 1, 2, 3, 0x11, 0}, "ATTR_VALUE_STATUS_FAILURE", false},
        {"good status with sense key", {true, 0, 0, 0, 1, 0, 0}, "ATTR_VALUE_STATUS_FAILURE", false},
        {"not delivered, unnamed error", {false, 5, 0, 0, 0, 0, 0}, "ATTR_VALUE_STATUS_COMMUNICATION_ERROR", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.outcome.statusDescription()) << c.what;
        EXPECT_EQ(c.described, c.outcome.hasStatusDescription()) << c.what;
    }
}

TEST(CommandStatus, ModuleEntriesMatchWildcardsAndReplacementMovesToTheEnd)
{
    const unsigned char any = SCSIStatus::Any;
    const Outcome mediumError(true, 0, 1, 2, 3, 0x11, 0);
    // This entry and the next both match the outcome 1, 2, 3, 0x11, 0; the one added earlier wins.
    SCSIStatus::AddStatusDescription(1, 2, 3, any, any, "MEDIUM");
    SCSIStatus::AddStatusDescription(1, 2, any, 0x11, any, "UNRECOVERED");
    EXPECT_STREQ("MEDIUM", mediumError.statusDescription());
    EXPECT_TRUE(mediumError.hasStatusDescription());

    // The same key replaces the old entry but goes to the end of the list, so "UNRECOVERED" now
    // comes first.
    SCSIStatus::AddStatusDescription(1, 2, 3, any, any, "MEDIUM AGAIN");
    EXPECT_STREQ("UNRECOVERED", mediumError.statusDescription());
    EXPECT_STREQ("MEDIUM AGAIN", getStatusDescriptionList().back().text);

    SCSIStatus::RemoveStatusDescription(1, 2, 3, 0x11, 0); // no entry has this exact key
    EXPECT_STREQ("UNRECOVERED", mediumError.statusDescription());
    // Removal needs the key as it was registered, wildcards included.
    SCSIStatus::RemoveStatusDescription(1, 2, any, 0x11, any);
    SCSIStatus::RemoveStatusDescription(1, 2, 3, any, any);
    EXPECT_STREQ("ATTR_VALUE_STATUS_FAILURE", mediumError.statusDescription());

    // An outcome that was not delivered is looked up by its low-level status alone, here 16.
    const Outcome busy(false, 16, 0, 0, 0, 0, 0);
    SCSIStatus::AddStatusDescription(16, "BUSY");
    EXPECT_STREQ("BUSY", busy.statusDescription());
    SCSIStatus::RemoveStatusDescription(16);
    EXPECT_STREQ("ATTR_VALUE_STATUS_COMMUNICATION_ERROR", busy.statusDescription());
}

} // namespace
