// GETLOGS over controllers built in code whose log operations answer from
// a script and write down what they were asked: the grammar as one table,
// the logical-drive checks, the clears, and each log type printed as it
// came, as a table or by its printer.
#include "tests/frontend/FrontendWorld.h"

#include "frontend/commands/logs/GetLogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

// The channel between a test and the LogAdapter inside the library: the test sets text and result
// before a run, the adapter appends to calls during it.
struct LogScript {
    std::vector<std::string> calls;
    std::string text;  // the log the controller answers
    // Returned by all three overridden operations, fetches and clears alike; a nonzero value such
    // as -5 plays a failing controller.
    Ret result = Ret(0);
};
// Global because the adapter is created inside the tree builder, where the test holds no pointer
// to it. A test must assign a new LogScript before it checks calls, or it sees those of an earlier
// run.
LogScript script;

class LogAdapter : public TestAdapter {
public:
    // The flag second goes on to TestAdapter; the cases that set it expect the event log clear and
    // the cache log to be refused. Logical drives are numbered from 0, so the default tree has
    // drive 0 and a request for drive 5 finds nothing.
    LogAdapter(bool second, int logicalDrives) : TestAdapter(0, second)
    {
        setTopLevelLimit(16);
        for (int n = 0; n < logicalDrives; ++n)
            addChild(new TestLogicalDrive(this, nullptr, static_cast<unsigned long>(n), 2, 0, 1048576, 0));
    }
    // The call is noted as type, logical drive index, hardware type and local time, so "get 17 0 2
    // local" is log type 17 for hardware type 2. Where the command names no hardware type, the
    // tests expect 255.
    Ret getControllerLog(EnumLogTypeRequest type, char* buffer, unsigned long& length, bool localTime,
                         unsigned int ldIndex, EnumHardwareType hw) override
    {
        script.calls.push_back("get " + std::to_string(type) + " " + std::to_string(ldIndex) + " " +
                               std::to_string(hw) + (localTime ? " local" : ""));
        // On entry length is the room in the buffer, on return the number of bytes copied; a
        // longer text is cut to fit.
        const size_t n = std::min<size_t>(script.text.size(), length);
        std::memcpy(buffer, script.text.data(), n);
        buffer[n] = '\0';
        length = static_cast<unsigned long>(n);
        // The text has been copied even when the result is a failure, which lets a test prove that
        // the command discards what a failed fetch left in the buffer.
        return script.result;
    }
    Ret clearControllerLog(EnumLogTypeRequest type, unsigned int first, unsigned int second,
                           EnumDeviceLogErrorCounter counter) override
    {
        // The cast to int makes an unsigned all-ones argument readable as -1. Both numbers are -1
        // when the command names no drive or says ALL. The counter comes last here, although it
        // precedes the drive on the command line: "clear 6 2 3" is noted as "clear 0 2 3 6".
        script.calls.push_back("clear " + std::to_string(type) + " " + std::to_string(static_cast<int>(first)) + " " +
                               std::to_string(static_cast<int>(second)) + " " + std::to_string(counter));
        return script.result;
    }
    Ret clearPPITable() override
    {
        script.calls.push_back("ppi");
        return script.result;
    }
};

TreeBuilder tree(bool second = false, int logicalDrives = 1)
{
    // Captures by value, since the builder runs after this function has returned. Each call of it
    // makes a new adapter.
    return [=](System& system) { system.addChild(new LogAdapter(second, logicalDrives)); };
}

RunResult run(World& world, std::vector<std::string> words, const TreeBuilder& builder = tree())
{
    words.insert(words.begin(), "veldran");
    return world.run(words, builder);
}

TEST(GetLogsCommand, GrammarAsOneTable)
{
    struct Case {
        std::vector<std::string> words;
        bool second;
        int exitCode;
        // Compared with the last noted call, so a command that is refused must not have reached
        // the adapter at all.
        const char* call; // "" for none
        // An empty text means that the error output is not checked.
        const char* err;
    };
    // Exit code 3 is a command line that does not parse, 6 a controller number that does not exist
    // (the tree has one adapter, number 1), and 2 a request refused for this controller or logical
    // drive. Words are matched without regard to case. A surplus word is ignored after "dead" but
    // refused after "STATS tabular". The counter number is not always passed on as typed: 1 and 6
    // are, 5 becomes 11, and 7 is an error. For the cache log, "tabular" changes the type that is
    // fetched, from 14 to 15.
    const Case cases[] = {
        {{"GETLOGS", "1"}, false, 3, "", ""},
        {{"GETLOGS", "1", "foo"}, false, 3, "", ""},
        {{"GETLOGS", "x", "dead"}, false, 3, "", ""},
        {{"GETLOGS", "2", "dead"}, false, 6, "", ""},
        {{"GETLOGS", "1", "dead", "anything"}, false, 0, "get 5 0 255 local", ""},
        {{"GETLOGS", "1", "DEVICE", "clear"}, false, 0, "clear 0 -1 -1 0", ""},
        {{"GETLOGS", "1", "DEVICE", "clear", "1", "0", "0"}, false, 0, "clear 0 0 0 1", ""},
        {{"GETLOGS", "1", "DEVICE", "clear", "6", "2", "3"}, false, 0, "clear 0 2 3 6", ""},
        {{"GETLOGS", "1", "DEVICE", "clear", "5", "ALL"}, false, 0, "clear 0 -1 -1 11", ""},
        {{"GETLOGS", "1", "DEVICE", "clear", "7", "ALL"}, false, 3, "", "Invalid error counter specified in the command.\n"},
        {{"GETLOGS", "1", "DEVICE", "clear", "3"}, false, 3, "", ""},
        {{"GETLOGS", "1", "EVENT", "clear"}, false, 0, "clear 6 -1 -1 0", ""},
        {{"GETLOGS", "1", "EVENT", "clear"}, true, 2, "", "The requested feature is not supported on this controller.\n"},
        {{"GETLOGS", "1", "CACHE", "LOGICALDRIVE", "0", "clear"}, false, 2, "",
         "The requested feature is not supported on this controller.\n"},
        {{"GETLOGS", "1", "CACHE", "LOGICALDRIVE", "0"}, true, 2, "",
         "The requested feature is not supported on this controller.\n"},
        {{"GETLOGS", "1", "CACHE", "LOGICALDRIVE", "0"}, false, 0, "get 14 0 255 local", ""},
        {{"GETLOGS", "1", "cache", "logicaldrive", "all", "tabular"}, false, 0, "get 15 0 255 local", ""},
        {{"GETLOGS", "1", "CACHE", "LOGICALDRIVE", "5"}, false, 2, "", "\nLogical device 5 does not exist.\n"},
        {{"GETLOGS", "1", "CACHE", "DRIVE", "0"}, false, 3, "", ""},
        {{"GETLOGS", "1", "PPI"}, false, 3, "", ""},
        {{"GETLOGS", "1", "PPI", "clear"}, false, 0, "ppi", ""},
        {{"GETLOGS", "1", "hardware"}, false, 3, "", ""},
        {{"GETLOGS", "1", "hardware", "2", "tabular"}, false, 0, "get 17 0 2 local", ""},
        {{"GETLOGS", "1", "STATS", "tabular", "extra"}, false, 3, "", ""},
        {{"GETLOGS", "1", "stats"}, false, 0, "get 9 0 255 local", ""},
    };
    for (const Case& c : cases) {
        World world;
        // Clears the calls of the previous case; without this, a refused command would be compared
        // with an old call.
        script = LogScript();
        const RunResult result = run(world, c.words, tree(c.second));
        std::string line;
        for (const std::string& word : c.words)
            line += word + " ";
        EXPECT_EQ(result.exitCode, c.exitCode) << line << result.out << result.err;
        EXPECT_EQ(script.calls.empty() ? "" : script.calls.back(), c.call) << line;
        if (*c.err != '\0') {
            EXPECT_NE(result.err.find(c.err), std::string::npos) << line << result.err;
        }
    }
}

TEST(GetLogsCommand, NoLogicalDrivesForTheAllDrivesCacheLog)
{
    World world;
    script = LogScript();
    // With no logical drives, ALL has nothing to cover. The empty call list below shows that this
    // is checked before the adapter is asked.
    const RunResult result = run(world, {"GETLOGS", "1", "CACHE", "LOGICALDRIVE", "ALL"}, tree(false, 0));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("\nNo logical devices found.\n"), std::string::npos);
    EXPECT_TRUE(script.calls.empty());
}

TEST(GetLogsCommand, LogsArePrintedByTheirType)
{
    World world;
    script = LogScript();
    script.text = "<ControllerLog controllerID=\"0\" type=\"5\">\n</ControllerLog>\n";
    // A dead drive log is passed through unchanged, with one newline added after it.
    RunResult result = run(world, {"GETLOGS", "1", "DEAD"});
    EXPECT_NE(result.out.find(script.text + "\n"), std::string::npos) << result.out;

    script.text = "<ControllerLog><![CDATA[console line 1\nline 2]]></ControllerLog>";
    // The UART log is unwrapped: the text inside the CDATA section is printed and the surrounding
    // element is dropped.
    result = run(world, {"GETLOGS", "1", "UART"});
    EXPECT_NE(result.out.find("console line 1\nline 2\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("ControllerLog"), std::string::npos) << result.out;

    script.text = "<ControllerLog controllerID=\"0\" type=\"8\" filename=\"x\"/>\n";
    // The monitor log's element is not printed as it came: the output carries a time, and the file
    // name "x" is replaced by one ending in the controller's number as typed, 1, while
    // controllerID stays 0.
    result = run(world, {"GETLOGS", "1", "MONITOR"});
    EXPECT_NE(result.out.find("<ControllerLog controllerID=\"0\" type=\"8\" time=\""), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Controller 1 Monitor_log.txt\"/>\n"), std::string::npos) << result.out;

    script.text = "<ControllerLog>\n<statslog>\n<controllerstats  statsVersion=\"3.0\" ldCount=\"0\">\n"
                  "</controllerstats>\n</statslog>\n</ControllerLog>\n";
    // In table form the XML must be gone. The scripted document has no statistics inside its
    // element, and the printer then says that collection is disabled.
    result = run(world, {"GETLOGS", "1", "STATS", "tabular"});
    EXPECT_NE(result.out.find("Statistics data collection is currently DISABLED\n"), std::string::npos);
    EXPECT_EQ(result.out.find("<controllerstats"), std::string::npos) << result.out;

    // A failed fetch is reported, nothing is printed.
    script.result = Ret(-5);
    // Replaced so that a leftover of the earlier documents cannot be mistaken for this log; the
    // adapter does hand this text over along with the failure.
    script.text = "<should-not-print/>";
    result = run(world, {"GETLOGS", "1", "EVENT"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.out.find("should-not-print"), std::string::npos);
}

} // namespace
