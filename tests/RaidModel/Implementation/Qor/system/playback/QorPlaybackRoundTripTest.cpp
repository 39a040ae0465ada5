// Configuration playback through the library, as PLAYCONFIG calls it, on
// the firmware-API adapter of the simulated "mixed" machine: a saved
// configuration plays back onto the same adapter without its logical
// drives and reads back the same; failures end as each force option says.
#include "tests/RaidModel/Implementation/Qor/PlaybackMachineWorld.h"

#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Attributes = std::map<std::string, std::string>;

// The attributes of every element `tag` of a configuration text, in order.
std::vector<Attributes> elements(const std::string& xml, const std::string& tag)
{
    static const std::regex attribute(R"re(([A-Za-z0-9_]+)="([^"]*)")re");
    const std::regex element("<" + tag + R"re(((?:\s+[A-Za-z0-9_]+="[^"]*")*)\s*/?>)re");
    std::vector<Attributes> found;
    for (auto e = std::sregex_iterator(xml.begin(), xml.end(), element); e != std::sregex_iterator(); ++e) {
        Attributes attributes;
        const std::string text = (*e)[1].str();
        for (auto a = std::sregex_iterator(text.begin(), text.end(), attribute); a != std::sregex_iterator(); ++a)
            attributes[(*a)[1].str()] = (*a)[2].str();
        found.push_back(attributes);
    }
    return found;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

using PlaybackRoundTrip = PlaybackMachineWorld;

TEST_F(PlaybackRoundTrip, ASavedConfigurationPlaysBackOntoTheBlankAdapterAndReadsBackTheSame)
{
    build(adapterMachine(false));
    const std::string before = saved();
    build(adapterMachine(true));
    ASSERT_TRUE(elements(saved(), "LogicalDrive").empty());

    const Ret ret = play(before);
    EXPECT_EQ(ret.ReturnCode, 0) << log();
    const std::string after = saved();

    // The same logical drives: number, name, level, stripe, members and
    // size: a saved size is read with 10 MB added, and the adapter keeps
    // those 10 MB of each drive for itself, so the drive made is the size
    // saved.
    std::vector<Attributes> wanted = elements(before, "LogicalDrive");
    std::vector<Attributes> made = elements(after, "LogicalDrive");
    ASSERT_EQ(made.size(), 2u);
    ASSERT_EQ(made.size(), wanted.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        for (const char* key : {"logicalDriveID", "name", "raidLevel", "stripeSize", "sizeUnit", "state", "blockSize"})
            EXPECT_EQ(made[i][key], wanted[i][key]) << i << " " << key;
        EXPECT_EQ(std::stoull(made[i]["size"]), std::stoull(wanted[i]["size"])) << i;
    }
    // The members and the dedicated spare, chunk by chunk.
    auto members = [](const std::string& xml) {
        std::vector<std::string> out;
        for (const Attributes& chunk : elements(xml, "Chunk"))
            out.push_back(chunk.at("typeName") + " " + chunk.at("deviceID"));
        return out;
    };
    EXPECT_EQ(members(after), members(before));
    // The drives keep their states and spare roles, the controller its
    // settings.
    std::vector<Attributes> drivesBefore = elements(before, "HardDrive");
    std::vector<Attributes> drivesAfter = elements(after, "HardDrive");
    ASSERT_EQ(drivesAfter.size(), drivesBefore.size());
    for (std::size_t i = 0; i < drivesAfter.size(); ++i)
        for (const char* key : {"deviceID", "state", "spareType", "writeCacheEnable", "jbod"})
            EXPECT_EQ(drivesAfter[i][key], drivesBefore[i][key]) << i << " " << key;
    EXPECT_EQ(elements(after, "Controller"), elements(before, "Controller"));

    // Each line starts with its time stamp (the virtual clock runs on with
    // the adapter's own threads) and three blanks.
    static const std::regex stamp("(^|\n)Thu Jan  1 00:[0-5][0-9]:[0-5][0-9] 2026     ");
    EXPECT_EQ(std::regex_replace(log(), stamp, "$1<stamp>"),
              "<stamp>Controller 0   Controller Functional Mode is same as in the input XML.\n"
              "<stamp>Controller 0   Automatic failover Value is same as in the input XML.\n"
              "<stamp>Controller 0   Logical Drive 0   Logical drive has been applied successfully. \n"
              "<stamp>Controller 0   Logical Drive 1   Logical drive has been applied successfully. \n"
              "<stamp>Controller 0   Physical Drive 5   Dedicated hot spare has been created "
              "successfully.\n");
}

TEST_F(PlaybackRoundTrip, FailuresEndAsTheForceOptionSays)
{
    build(adapterMachine(false));
    const std::string full = saved();
    const std::string firstController = full.substr(full.find("<Controller"), full.find("</Controller>") + 13 - full.find("<Controller"));
    const std::string twoControllers =
        replaced(full, "</Controller>", "</Controller>\n" + replaced(firstController, "controllerID=\"0\"", "controllerID=\"1\""));
    // A level the arithmetic does not build: refused whole before
    // anything is made, under any force option.
    const std::string raid3 = replaced(full, "raidLevel=\"5\"", "raidLevel=\"3\"");
    const std::string alarm = replaced(full, "alarmState=\"0\"", "alarmState=\"2\"");
    // The two logical drives as the second-level drives of a RAID volume.
    const std::size_t first = full.find("<LogicalDrive");
    const std::size_t last = full.rfind("</LogicalDrive>") + 15;
    const std::string volume = full.substr(0, first) +
                               "<LogicalDrive typeName=\"QorBasicLogicalDrive\" nexlorType=\"9\" controllerID=\"0\" "
                               "logicalDriveID=\"2\" raidLevel=\"14\" name=\"Volume\" size=\"1\" sizeUnit=\"MB\" stripeSize=\"1\" blockSize=\"512\">" +
                               full.substr(first, last - first) + "</LogicalDrive>" + full.substr(last);
    // A drive placed at an enclosure and slot the adapter does not have.
    const std::string slotted = replaced(full, "<HardDrive ", "<HardDrive enclosureID=\"2\" slotID=\"5\" ");
    const std::string unknownUnit = replaced(full, "sizeUnit=\"MB\"", "sizeUnit=\"PB\"");
    struct Case {
        const char* name;
        bool blank;        // played onto the adapter without logical drives
        bool driveLess;    // the adapter without its last drive
        bool slot;         // drives matched by enclosure and slot
        const std::string* xml;
        int force;
        int result;
        const char* line;  // in the log
        unsigned created;  // logical drives afterwards
        const char* absent = nullptr; // not in the log
    };
    const Case cases[] = {
        {"logical drives present", false, false, false, &full, 0, -1, "There are one or more logical existing in the Controller 0.", 2},
        {"logical drives present, LOGICALSIZE", false, false, false, &full, 2, -9, "There are one or more logical existing", 2},
        {"logical drives present, ALL", false, false, false, &full, 1, -9, "There are one or more logical existing", 2},
        {"controller count", true, false, false, &twoControllers, 0, -1, "Unequal adapters : The adapters from input XML varies", 0},
        {"controller count, LOGICALSIZE", true, false, false, &twoControllers, 2, -1, "Unequal adapters", 0},
        {"controller count, ALL", true, false, false, &twoControllers, 1, -9, "Unequal adapters", 2},
        // A size in a unit the file is never saved in, a level without a
        // layout: no step is taken, the settings neither.
        {"size unit", true, false, false, &unknownUnit, 0, -13, "     Exception Captured. \n", 0, "Controller 0"},
        {"size unit, LOGICALSIZE", true, false, false, &unknownUnit, 2, -13, "     Exception Captured. \n", 0, "Controller 0"},
        {"size unit, ALL", true, false, false, &unknownUnit, 1, -13, "     Exception Captured. \n", 0, "Controller 0"},
        {"level without a layout", true, false, false, &raid3, 0, -13, "     Exception Captured. \n", 0, "Controller 0"},
        {"level without a layout, LOGICALSIZE", true, false, false, &raid3, 2, -13, "     Exception Captured. \n", 0,
         "Controller 0"},
        {"level without a layout, ALL", true, false, false, &raid3, 1, -13, "     Exception Captured. \n", 0, "Controller 0"},
        // An alarm state on an adapter that reports it has none: refused
        // whole as well, the setter never called.
        {"an alarm state the adapter has none of", true, false, false, &alarm, 0, -13, "     Exception Captured. \n", 0,
         "Controller 0"},
        {"an alarm state the adapter has none of, LOGICALSIZE", true, false, false, &alarm, 2, -13,
         "     Exception Captured. \n", 0, "Controller 0"},
        {"an alarm state the adapter has none of, ALL", true, false, false, &alarm, 1, -13, "     Exception Captured. \n", 0,
         "Controller 0"},
        // The volume's legs differ in level: refused before its legs are
        // made.
        {"a RAID volume of legs of two levels, LOGICALSIZE", true, false, false, &volume, 2, -13,
         "     Exception Captured. \n", 0, "Controller 0"},
        {"slots unset", true, false, true, &full, 0, 0, "Logical Drive 1   Logical drive has been applied successfully", 2},
        {"a slot not present", true, false, true, &slotted, 0, -1,
         "   The EnclosureID/SlotID specified in Input XML is not present in the current system. EnclosureID = 2  SlotID = 5\n", 0},
        {"a slot not present, LOGICALSIZE", true, false, true, &slotted, 2, -9, "EnclosureID = 2  SlotID = 5", 2},
        // Found before the first change: nothing is made.
        {"drive count", true, true, false, &full, 0, -1, "Unequal physical drives in Controller 0    : The physical drives", 0},
        {"drive count, LOGICALSIZE", true, true, false, &full, 2, -1, "Unequal physical drives", 0},
        {"drive count, ALL", true, true, false, &full, 1, -9, "Unequal physical drives", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim::Machines::MachineSpec spec = adapterMachine(c.blank);
        if (c.driveLess)
            spec.controllers[0].drives.pop_back();
        build(spec);
        EXPECT_EQ(play(*c.xml, c.force, c.slot).ReturnCode, c.result) << log();
        EXPECT_THAT(log(), HasSubstr(c.line));
        if (c.absent != nullptr) {
            EXPECT_THAT(log(), Not(HasSubstr(c.absent)));
        }
        EXPECT_EQ(elements(saved(), "LogicalDrive").size(), c.created);
    }
}

// A saved name is made as saved, any bytes the adapter keeps; a longer one
// is cut to the 16 bytes it keeps, before the UTF-8 character the limit
// falls in, never inside it.
TEST_F(PlaybackRoundTrip, ANameIsMadeAsTheAdapterKeepsIt)
{
    build(adapterMachine(false));
    const std::string full = saved();
    // The name is saved as "name" and "logicalName".
    auto renamed = [&full](const std::string& name) {
        return replaced(replaced(full, " name=\"Logical Drive 1\"", " name=\"" + name + "\""),
                        " logicalName=\"Logical Drive 1\"", " logicalName=\"" + name + "\"");
    };
    struct Case {
        const char* saved;
        const char* made;
    } const cases[] = {
        {"Donn\xc3\xa9" "es 1", "Donn\xc3\xa9" "es 1"},
        {"Logical Drive \xc3\xa9", "Logical Drive \xc3\xa9"}, // 16 bytes
        {"Seventeen letters", "Seventeen letter"},
        {"Logical Drive 1\xc3\xa9", "Logical Drive 1"}, // the 16th byte opens a character
        {" x", " x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        build(adapterMachine(true));
        EXPECT_EQ(play(renamed(c.saved)).ReturnCode, 0) << log();
        std::vector<Attributes> made = elements(saved(), "LogicalDrive");
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[0]["name"], c.made);
    }
}

TEST_F(PlaybackRoundTrip, ALogThatCannotBeOpenedTouchesNothing)
{
    build(adapterMachine(false));
    const std::string full = saved();
    build(adapterMachine(true));
    logPath = Platform::path("/var/log/no/such/folder/play.log");
    testing::internal::CaptureStdout();
    EXPECT_EQ(play(full).ReturnCode, -3);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Unable to find log file"));
    EXPECT_TRUE(elements(saved(), "LogicalDrive").empty());
}

} // namespace
} // namespace QorTest
