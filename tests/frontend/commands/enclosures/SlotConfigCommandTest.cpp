// SLOTCONFIG over a controller of either family with SES-2 enclosures and
// drives stamped with their enclosure and slot numbers.
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/frontend/commands/enclosures/ExpanderCommandWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using FrontendTest::contains;
using FrontendTest::occurrences;

using namespace FrontendTest;

namespace {

// A Configuration page whose one type descriptor header declares `slots`
// array device slots.
Buffer configurationPage(unsigned char slots)
{
    // The 52 bytes are an 8-byte page header, a 40-byte enclosure descriptor and one 4-byte type
    // descriptor header. The length in byte 3 leaves out the first four bytes, hence 48; the
    // descriptor's 36 leaves out its own first four, so the type descriptor header starts at 8 + 4
    // + 36 = 48.
    std::vector<unsigned char> page(52, 0);
    page[0] = 0x01;
    page[3] = 48;
    page[8 + 2] = 1;  // one type descriptor header
    page[8 + 3] = 36; // enclosure descriptor length
    const char vendor[] = "VENDR   ";
    const char product[] = "Cage 12         ";
    // Both text fields have a fixed width and are padded with blanks. The copies end at 8 and 16
    // characters, which leaves out the terminating null of the literals; the listing is expected
    // to show the names without the padding.
    std::copy(vendor, vendor + 8, page.begin() + 8 + 12);
    std::copy(product, product + 16, page.begin() + 8 + 20);
    page[48] = 0x17; // array device slot
    page[49] = slots;
    return Buffer(static_cast<unsigned long>(page.size()), page.data());
}

// The only enclosure is numbered 2, on connector 0, with twelve slots;
// drives 0 to 2 sit in its slots 4, 7 and 0, drive 3 in another
// enclosure.
TreeBuilder cage(bool second, bool withDrives = true)
{
    return [second, withDrives](System& system) {
        EnclosurePlan plan;
        plan.enclosureId = 2;
        plan.expanders = {0};
        ExpanderAdapter* controller = addExpanderController(system, second, withDrives ? 4 : 0, {plan});
        enclosureOf(controller, 0)->setConfigurationPage(configurationPage(12));
        const unsigned long slots[] = {4, 7, 0, 1};
        // With no drives on the controller there is nothing to stamp, so the flag also stops the
        // loop.
        for (unsigned long d = 0; d < 4 && withDrives; ++d) {
            HardDrive* drive = controller->getHardDrive(d);
            drive->setConnectorID(0);
            // Drive 3 has slot number 1 but enclosure number 5. It shows that a drive is matched
            // by enclosure as well as by slot: slot 1 of enclosure 2 has to read as empty.
            drive->setEnclosureID(d == 3 ? 5 : 2);
            drive->setSlotID(slots[d]);
        }
    };
}

class SlotConfigTest : public testing::Test {
protected:
    // The script is reached through a static accessor and shared between tests, while the
    // fixture's world is new for each test, so calls and answers left by an earlier test are
    // dropped here.
    void SetUp() override { ExpanderScript::current().clear(); }
    World world;
};

} // namespace

// The enclosure is looked up by its number, not by the count of
// enclosures: enclosure 2 of a controller with one enclosure is found.
TEST_F(SlotConfigTest, OneSlotOfAnEnclosureNumberedAboveTheCount)
{
    RunResult result = world.run({"veldran", "SLOTCONFIG", "1", "2", "7"}, cage(false));
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "\n SLOT CONFIGURATION #2:\n =======================\n\n"
                                     "   Enclosure ID                   : 2\n"
                                     "   Expander ID                    : "))
        << result.out;
    EXPECT_TRUE(contains(result.out, "   Vendor                         : VENDR\n"
                                     "   Model                          : Cage 12\n"
                                     "   Firmware                       : 0100\n"))
        << result.out;
    EXPECT_TRUE(contains(result.out, "SN0001")) << result.out; // drive 1 sits in slot 7
    EXPECT_FALSE(contains(result.out, "SN0000")) << result.out;

    // An empty slot is an answer and not a failure, so the exit code stays 0. Asking for the same
    // slot 5 on a controller without drives gives a different text, about the whole enclosure.
    RunResult empty = world.run({"veldran", "SLOTCONFIG", "1", "2", "5"}, cage(false));
    EXPECT_EQ(0, empty.exitCode);
    EXPECT_TRUE(contains(empty.out, " SLOT CONFIGURATION #2:")) << empty.out;
    EXPECT_TRUE(contains(empty.out, "\nThere is no device in slot# 5 of enclosure# 2.\n")) << empty.out;

    RunResult noDrives = world.run({"veldran", "SLOTCONFIG", "1", "2", "5"}, cage(false, false));
    EXPECT_EQ(0, noDrives.exitCode);
    EXPECT_TRUE(contains(noDrives.out, "\nThere are no devices attached to enclosure# 2.\n")) << noDrives.out;
}

TEST_F(SlotConfigTest, AMapListsEverySlotWithTheEmptyOnesMarked)
{
    RunResult result = world.run({"veldran", "SLOTCONFIG", "1", "2", "MAP"}, cage(false));
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_EQ(12u, occurrences(result.out, "      Slot ")) << result.out;
    // Twelve slots less the three taken by drives 0 to 2 (slots 4, 7 and 0) leave nine empty ones.
    EXPECT_EQ(9u, occurrences(result.out, ": EMPTY\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "      Slot 0                      : 0,2 (Channel:Device), S/N:SN0002, State:"))
        << result.out;
    EXPECT_TRUE(contains(result.out, "      Slot 1                      : EMPTY\n")) << result.out; // drive 3 is elsewhere
    // Slots in ascending order.
    EXPECT_LT(result.out.find("Slot 4 "), result.out.find("Slot 7 "));
    // Slot 11 tells numeric order from text order, in which it would come before slot 7.
    EXPECT_LT(result.out.find("Slot 7 "), result.out.find("Slot 11 "));

    RunResult second = world.run({"veldran", "SLOTCONFIG", "1", "0", "2", "MAP"}, cage(true));
    EXPECT_EQ(0, second.exitCode) << second.out << second.err;
    EXPECT_TRUE(contains(second.out, ", Connector:0\n")) << second.out;
    EXPECT_TRUE(contains(second.out, "   Connector Location             : Connector 0\n")) << second.out;
    EXPECT_TRUE(contains(second.out, "   Expander SAS Address           : 500C0DE000000000\n")) << second.out;
}

TEST_F(SlotConfigTest, RefusalsAndArguments)
{
    // Exit code 2 stands for a well-formed request that the configuration cannot satisfy, 3 for
    // words that do not fit the family's form, 6 for a controller number that does not exist.
    // Connector 1 exists but has no enclosure, while connector 9 does not exist, so the two get
    // different texts.
    expectRefusals(world, "SLOTCONFIG",
                   {
                       {false, {"1", "3", "MAP"}, 2, "\nThere is no enclosure with id 3.\n"},
                       {false, {"1", "1", "0"}, 2, "\nThere is no enclosure with id 1.\n"},
                       {true, {"1", "1", "2", "MAP"}, 2,
                        "The connector ID specified does not have an enclosure device connected to it.\n\n"},
                       {true, {"1", "9", "2", "MAP"}, 2, "Invalid connector ID (9) specified in the command.\n\n"},
                       {true, {"1", "2", "MAP"}, 3, ""},
                       {false, {"1", "2", "x"}, 3, ""},
                       {false, {"1", "2", "MAP", "extra"}, 3, ""},
                       {false, {"2", "2", "MAP"}, 6, ""},
                   },
                   [](bool second) { return cage(second); });
    RunResult none = world.run({"veldran", "SLOTCONFIG", "1", "2", "MAP"},
                               [](System& system) { addExpanderController(system, false, 2, {}); });
    EXPECT_EQ(2, none.exitCode);
    EXPECT_TRUE(contains(none.out, "\nThere are no enclosures attached to controller# 1\n")) << none.out;

    // No slot count from the enclosure's pages.
    RunResult unknown = world.run({"veldran", "SLOTCONFIG", "1", "1", "MAP"}, [](System& system) {
        // A default plan gives enclosure 1 without a Configuration page being set, so the lookup
        // succeeds and the command stops at the slot count.
        addExpanderController(system, false, 2, {EnclosurePlan()});
    });
    EXPECT_EQ(2, unknown.exitCode);
    EXPECT_TRUE(contains(unknown.out,
                         "\nVeldran could not determine the maximum number of slots from specified enclosure.\n"))
        << unknown.out;
}
