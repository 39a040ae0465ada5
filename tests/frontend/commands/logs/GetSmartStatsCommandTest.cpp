// GETSMARTSTATS: its arguments, and both documents of the "mixed"
// machine's firmware-API adapter as XML and as a table.
#include "frontend/commands/logs/GetSmartStats.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

class GetSmartStatsOnTheMachine : public MixedMachineRun {
protected:
    // Puts the command name in front, so tests pass just the controller number and the options.
    RunResult runCommand(std::vector<std::string> words)
    {
        words.insert(words.begin(), "GETSMARTSTATS");
        return run(words);
    }
};

} // namespace

TEST(GetSmartStats, Arguments)
{
    struct Case {
        std::vector<std::string> words;
        // The return value of loadArguments: 0 accepts the line, 3 rejects its syntax, 6 says that
        // the controller does not exist.
        int outcome;
        // Looked at when the outcome is 0; in the refused rows the false has no meaning.
        bool tabular;
    };
    // TABULAR is recognized in either case. Another word in its place, such as "xyz", is accepted
    // and leaves the output as XML, but a further word after "tabular" is an error. "x" is not a
    // number and gives 3, while "2" is well formed and gives 6, as the library holds one adapter.
    const Case cases[] = {
        {{"1"}, 0, false}, {{"1", "TABULAR"}, 0, true}, {{"1", "xyz"}, 0, false},
        {{"1", "tabular", "extra"}, 3, false}, {{"x"}, 3, false}, {{"2"}, 6, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<NexlorPlugin> library(
            new TestLibrary([](System& system) { system.addChild(new TestAdapter(0)); }));
        // Comes before loadArguments, which is handed this library to check the controller number
        // against.
        library->getSystemConfig();
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), {"veldran", "GETSMARTSTATS"});
        std::vector<char*> argv;
        // The pointers lead into the strings of words, so words must be complete before this loop
        // and must stay unchanged and alive while the command uses argv.
        for (std::string& word : words)
            argv.push_back(&word[0]);
        // The command just parses here; it is not executed, so no document is fetched.
        GetSmartStats command;
        EXPECT_EQ(c.outcome, command.loadArguments(argv.data(), static_cast<int>(argv.size()), library.get()))
            << words.back();
        if (c.outcome == 0) {
            EXPECT_EQ(c.tabular, command.isTabular()) << words.back();
        }
    }
}

namespace {

// A library whose SATA document fails (-5) and whose SAS document comes.
class SataFailsLibrary : public TestLibrary {
public:
    SataFailsLibrary() : TestLibrary([](System& system) { system.addChild(new TestAdapter(0)); }) {}
    // Sets length to 0 and leaves the buffer alone, so the failure comes with no document at all.
    Ret getSmartStats(const Addr&, char*, unsigned long& length) override
    {
        length = 0;
        return Ret(-5);
    }
    Ret getSASSmartStats(const Addr&, char* buffer, unsigned long& length) override
    {
        const std::string document = "<SASSmartStats controllerID=\"0\"></SASSmartStats>\n";
        // Copies the terminating zero as well, but the length reported below does not count it.
        std::memcpy(buffer, document.c_str(), document.size() + 1);
        length = static_cast<unsigned long>(document.size());
        return Ret(0);
    }
};

} // namespace

TEST(GetSmartStats, AFailedSataDocumentStaysTheOutcome)
{
    World world;
    // The entry is called directly because this test supplies its own library. The SAS document
    // must still be printed after the SATA failure, and its success must not replace the earlier
    // error: the exit code stays nonzero and the completion message is missing.
    const RunResult result = runEntry({"veldran", "GETSMARTSTATS", "1"},
                                      [] { return std::unique_ptr<NexlorPlugin>(new SataFailsLibrary()); });
    EXPECT_NE(0, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "<SASSmartStats controllerID=")) << result.out;
    EXPECT_FALSE(contains(result.out, "Command completed successfully.")) << result.out;
}

TEST_F(GetSmartStatsOnTheMachine, BothDocumentsAsXmlAndAsATable)
{
    RunResult xml = runCommand({"2"});
    EXPECT_EQ(0, xml.exitCode) << xml.out << xml.err;
    // The positions of the two headings split the output, so that each document can be checked in
    // its own section.
    const std::size_t sata = xml.out.find("\nSMART STATS FOR SATA:\n---------------------\n\n");
    const std::size_t sas = xml.out.find("\nSMART STATS FOR SAS:\n--------------------\n\n");
    // These must be ASSERT checks: with a heading missing, the substr calls below would start at
    // npos and throw instead of reporting the output.
    ASSERT_NE(std::string::npos, sata) << xml.out;
    ASSERT_NE(std::string::npos, sas) << xml.out;
    EXPECT_LT(sata, sas);
    // The opening bracket matters in the pattern: "<SmartStats" does not match inside
    // "<SASSmartStats", so the SAS document cannot pass for the SATA one.
    EXPECT_TRUE(contains(xml.out.substr(sata, sas - sata), "<SmartStats controllerID=")) << xml.out;
    EXPECT_TRUE(contains(xml.out.substr(sas), "<SASSmartStats controllerID=")) << xml.out;
    EXPECT_TRUE(contains(xml.out.substr(sas), "</SASSmartStats>\n")) << xml.out;

    RunResult table = runCommand({"2", "tabular"});
    EXPECT_EQ(0, table.exitCode) << table.out << table.err;
    EXPECT_TRUE(contains(table.out, "\nSMART STATS FOR SAS:\n--------------------\n\n")) << table.out;
    // The table shows element names without brackets and indents attributes below them, each with
    // a row of dots before its value.
    EXPECT_TRUE(contains(table.out, "   SASSmartStats ")) << table.out;
    EXPECT_TRUE(contains(table.out, "       deviceName ......")) << table.out;
    EXPECT_FALSE(contains(table.out, "<SASSmartStats")) << table.out;
}

// The HBA-mode adapter's drives: the SATA drive's attribute table and the
// SAS drives' log-page values, as SMARTSTATS reads them from the drives.
TEST_F(GetSmartStatsOnTheMachine, TheDrivesReadingsInBothDocuments)
{
    RunResult xml = runCommand({"3"});
    EXPECT_EQ(0, xml.exitCode) << xml.out << xml.err;
    const std::size_t sas = xml.out.find("\nSMART STATS FOR SAS:\n");
    ASSERT_NE(std::string::npos, sas) << xml.out;
    // Everything before the SAS heading, so a SATA reading printed in the wrong section fails the
    // checks.
    const std::string sata = xml.out.substr(0, sas);
    EXPECT_TRUE(contains(sata, "<PhysicalDriveSmartStats channel=\"0\" id=\"2\" nonSpinning=\"false\"")) << sata;
    // Attribute 9 appears with its id in hexadecimal, both normalized values at 98 and the raw
    // value as the decimal number 12000.
    EXPECT_TRUE(contains(sata, "<Attribute id=\"0x09\" name=\"Power-On Hours\" normalizedCurrent=\"98\" "
                               "normalizedWorst=\"98\" rawValue=\"12000\" />\n"))
        << sata;
    EXPECT_TRUE(contains(xml.out.substr(sas), "<Attribute name=\"Drive Trip Temperature in Celcius\" Value=\"60\" />\n"))
        << xml.out;

    // The array controller's documents name its two SATA and six SAS drives.
    RunResult framework = runCommand({"1"});
    EXPECT_EQ(0, framework.exitCode) << framework.out << framework.err;
    const std::size_t frameworkSas = framework.out.find("\nSMART STATS FOR SAS:\n");
    ASSERT_NE(std::string::npos, frameworkSas) << framework.out;
    EXPECT_TRUE(contains(framework.out.substr(0, frameworkSas), "<PhysicalDriveSmartStats channel=\"0\" id=\"7\""))
        << framework.out;
    EXPECT_TRUE(contains(framework.out.substr(frameworkSas), "<PhysicalDriveSmartStats channel=\"0\" id=\"5\" >"))
        << framework.out;

    // The same reading as a table: what was the name attribute in the XML becomes a line of its
    // own, directly followed by the normalized value 98, so the pattern also fixes their order.
    RunResult table = runCommand({"3", "tabular"});
    EXPECT_EQ(0, table.exitCode) << table.out << table.err;
    EXPECT_TRUE(contains(table.out, "             name ........................................... Power-On Hours\n"
                                    "             normalizedCurrent .............................. 98\n"))
        << table.out;
}
