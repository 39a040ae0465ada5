// SEEPROM, CPLD, UARTLOG, BACKUPUNIT, CLEARNVSRAM, SETPBSICONFIG and
// GETPBSICONFIG over controllers built in code with a recording library:
// each grammar as a table of lines, the refusals by family and feature,
// the controller operations and plug-in calls made with their arguments,
// and the PBSI settings as the record written shows them.
#include "tests/frontend/commands/SwitchRecorder.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace FrontendTest;

namespace {

// Describes the one controller of a test tree. The default value is the first family with all the
// features these commands ask about turned on.
struct Components {
    bool second = false;
    // Pairs of feature number and value, applied after the defaults, so an entry here wins over
    // them.
    std::vector<std::pair<int, int>> features;
};

// Works in two steps because the script belongs to a world that does not exist yet when the
// settings are chosen: the outer function waits for the script, and the builder it returns waits
// for the system. Settings and script are captured by value, so the builder can outlive the
// caller's variables.
std::function<TreeBuilder(std::shared_ptr<SwitchScript>)> tree(Components s)
{
    return [s](std::shared_ptr<SwitchScript> script) {
        return TreeBuilder([s, script](System& system) {
            auto* c = new SwitchAdapter(s.second, script);
            system.addChild(c);
            // Everything is switched on first and the exceptions follow: without(294) sets feature
            // 294 to 1 here and back to 0 in the next loop.
            for (int number : {293, 294, 295, 313, 314})
                c->setFeature(static_cast<FeatureEnum>(number), 1);
            for (const auto& feature : s.features)
                c->setFeature(static_cast<FeatureEnum>(feature.first), feature.second);
            // These two versions are the 17 and 0 expected in the warning of the CPLD flash
            // update.
            c->setCpldVersionLoaded(17);
            c->setCpldVersionInFlash(0);
        });
    };
}

Components second()
{
    Components s;
    s.second = true;
    return s;
}

// Sets the feature to 0 explicitly; merely leaving it out of the list would keep the default of 1.
Components without(int feature)
{
    Components s;
    s.features.push_back({feature, 0});
    return s;
}

void run(const Components& settings, const std::vector<SwitchCase>& cases)
{
    runSwitchCases(cases, tree(settings));
}

} // namespace

TEST(SeepromCommand, BothFamilies)
{
    TestSupport::ScratchDir scratch;
    // Each of the two bad paths breaks a single rule: one file exists but does not end in .bin,
    // the other ends in .bin but does not exist. That way each row reaches the message meant for
    // it.
    const std::string image = scratch.write("seeprom-image.bin", "image");
    const std::string wrongName = scratch.write("seeprom-image.img", "image");
    const std::string missing = scratch.path("no-such-seeprom.bin");
    // In the first family the word after UPDATE has to be present but need not name a file. The
    // second row differs from the first only in its closing -5: the operation is still called, but
    // the exit code becomes 1. Malformed lines give 3, and controller 2, which this tree does not
    // have, gives 6.
    run({}, {
                {{"SEEPROM", "1", "UPDATE", "ignored"}, 0, "invokeCPLDCommand 5 1",
                 "\nYou must restart the system for SEEPROM updates to take effect.\n"},
                {{"SEEPROM", "1", "UPDATE", "ignored"}, 1, "invokeCPLDCommand 5 1", "Command failed.", -5},
                {{"SEEPROM", "1", "UPDATE"}, 3, "", ""},
                {{"SEEPROM", "1", "FLASH", "x"}, 3, "", ""},
                {{"SEEPROM", "2", "UPDATE", "x"}, 6, "", ""},
                {{"SEEPROM", "1", "UPDATE", std::string(512, 'a')}, 3, "", ""},
            });
    // A missing feature ends here in exit code 1 with the general failure text and no call, not in
    // the "not supported" refusal with code 2.
    run(without(294), {{{"SEEPROM", "1", "UPDATE", "x"}, 1, "", "Command failed."}});
    // The second family does read the word as a file name and makes a different call, with address
    // and path. The texts built with c_str() live until the end of this statement, which covers
    // the whole run.
    run(second(), {
                      {{"SEEPROM", "1", "UPDATE"}, 3, "", ""},
                      {{"SEEPROM", "1", "UPDATE", image, "noprompt"}, 0,
                       ("seepromUpdate 0:-:-:- " + image + " 0").c_str(), "You must restart the system"},
                      {{"SEEPROM", "1", "UPDATE", wrongName}, 2, "", ".bin extension not found in the input provided."},
                      {{"SEEPROM", "1", "UPDATE", missing}, 2, "", (missing + " does not exist.\n").c_str()},
                  });
}

TEST(CpldCommand, Lines)
{
    // The first number of the call tells the two operations apart, 1 for FLASHUPDATE and 2 for
    // FORCERELOAD. The keyword is accepted in lower case as well.
    run({}, {
                {{"CPLD", "1", "FLASHUPDATE", "noprompt"}, 0, "invokeCPLDCommand 1 1",
                 "WARNING: CPLD firmware will be updated on the controller from version 17 to version 0 !\n"},
                {{"CPLD", "1", "forcereload"}, 1, "invokeCPLDCommand 2 1", "Controller will not be accessible", -5},
                {{"CPLD", "1", "VERSION"}, 3, "", ""},
                {{"CPLD", "1", "FLASHUPDATE", "now"}, 3, "", ""},
                {{"CPLD", "3", "FLASHUPDATE"}, 6, "", ""},
            });
    // The family is refused with code 2 even for VERSION, a word that the first family rejects as
    // bad grammar with code 3.
    run(second(), {{{"CPLD", "1", "VERSION"}, 2, "", "The requested feature is not supported on this controller.\n"}});
    run(without(293), {{{"CPLD", "1", "FORCERELOAD"}, 1, "", "Command failed."}});
}

TEST(UartLogCommand, Lines)
{
    // The first number is 3 for PERM and 4 for TEMP; the second is 1 for ON, 3 for OFF and 2 for
    // ON with a dump. DUMP is accepted after ON but not after OFF, and CONSOLE takes no further
    // word.
    run({}, {
                {{"UARTLOG", "1", "PERM", "ON"}, 0, "invokeCPLDCommand 3 1", ""},
                {{"UARTLOG", "1", "temp", "off"}, 0, "invokeCPLDCommand 4 3", ""},
                {{"UARTLOG", "1", "TEMP", "ON", "dump"}, 0, "invokeCPLDCommand 4 2", ""},
                {{"UARTLOG", "1", "TEMP", "OFF", "DUMP"}, 3, "", ""},
                {{"UARTLOG", "1", "TEMP"}, 3, "", ""},
                {{"UARTLOG", "1", "CONSOLE", "now"}, 3, "", ""},
                {{"UARTLOG", "1", "CONSOLE"}, 2, "", "The requested feature is not supported on this controller.\n"},
                {{"UARTLOG", "1", "PERM", "ON"}, 1, "invokeCPLDCommand 3 1", "Command failed.", -5},
            });
    // The support is the reverse of the first family's: the console starts, and the permanent log
    // is refused before any call is made.
    run(second(), {
                      {{"UARTLOG", "1", "CONSOLE"}, 0, "startUARTConsole ", ""},
                      {{"UARTLOG", "1", "PERM", "ON"}, 2, "", "The requested feature is not supported on this controller.\n"},
                  });
    run(without(295), {{{"UARTLOG", "1", "PERM", "OFF"}, 1, "", "Command failed."}});
}

TEST(BackupUnitAndClearNvsRamCommands, Lines)
{
    // CLEARNVSRAM shows that controller 1 on the command line is adapter 0 in the call. The backup
    // unit call carries only its two numbers and no address.
    run({}, {
                {{"BACKUPUNIT", "1", "RESET"}, 0, "executeBackupUnitOperation 1 0",
                 "\nWARNING: You must restart the system for backup unit changes to take effect.\n"},
                {{"BACKUPUNIT", "1", "RESET"}, 1, "executeBackupUnitOperation 1 0", "Command failed.", -5},
                {{"BACKUPUNIT", "1", "RESET", "x"}, 3, "", ""},
                {{"BACKUPUNIT", "1", "CLEAR"}, 3, "", ""},
                {{"CLEARNVSRAM", "1"}, 0, "clearControllerNvsRam 0:-:-:-", ""},
                {{"CLEARNVSRAM", "1", "x"}, 3, "", ""},
                {{"CLEARNVSRAM", "2"}, 6, "", ""},
            });
    // Here a missing feature does give code 2 and the "not supported" text, unlike features 293 to
    // 295 in the tests above.
    run(without(313), {{{"BACKUPUNIT", "1", "RESET"}, 2, "", "The requested feature is not supported on this controller.\n"}});
}

namespace {

// Runs a PBSI command line over a controller whose current PBSI record
// holds `configuration` and `slave`; the calls it made.
struct PbsiRun {
    RunResult result;
    std::vector<std::string> calls;
};

// Makes a new world for each line, so the returned calls belong to that line alone. The record has
// to be in the script before the run, since the command reads it to decide what to write.
PbsiRun pbsiRun(std::vector<std::string> words, uint8_t configuration, uint8_t slave, Components settings = {})
{
    SwitchWorld world;
    world.script->pbsi.configuration = configuration;
    world.script->pbsi.slaveAddress = slave;
    // The callers give only the command words; the program name has to come first, as in a real
    // argv.
    words.insert(words.begin(), "veldran");
    PbsiRun run;
    run.result = world.run(words, tree(settings)(world.script));
    run.calls = world.script->calls;
    return run;
}

} // namespace

TEST(SetPbsiConfigCommand, SettingsAndRefusals)
{
    // Expected first in every row, including the refused ones: the current record is read before
    // the new value is compared with it.
    const std::string read = "getPbsiConfiguration 0:-:-:- 0";
    struct Case {
        std::vector<std::string> words;
        uint8_t configuration;
        int exitCode;
        const char* written; // the record written, or "" for none
        const char* printed;
    };
    // The rows show how the configuration value is put together. 0x0A is 8 + 2, with 2 as the
    // frequency and 8 as the clock stretch: frequency 3 gives 8 + 3 = 11, and disabling the
    // stretch leaves 2. Disabling the interface writes 0, and enabling it from 0x08 gives 11. A
    // new slave address leaves the 10 alone and changes only the last number.
    const std::vector<Case> cases = {
        {{"SETPBSICONFIG", "1", "FREQUENCY", "3"}, 0x0A, 0, "setPbsiConfiguration 0:-:-:- 1 11 32",
         "\nYou must restart the system for the PBSI config changes to take effect.\n"},
        {{"SETPBSICONFIG", "1", "FREQUENCY", "2"}, 0x0A, 2, "", "PBSI Frequency is same as already set. \n"},
        {{"SETPBSICONFIG", "1", "CLOCKSTRETCH", "disable"}, 0x0A, 0, "setPbsiConfiguration 0:-:-:- 1 2 32", ""},
        {{"SETPBSICONFIG", "1", "CLOCKSTRETCH", "ENABLE"}, 0x0A, 2, "", "PBSI Clock Stretch is same as already set. \n"},
        {{"SETPBSICONFIG", "1", "SLAVEADDRESS", "80"}, 0x0A, 0, "setPbsiConfiguration 0:-:-:- 1 10 80", ""},
        {{"SETPBSICONFIG", "1", "SLAVEADDRESS", "32"}, 0x0A, 2, "", "PBSI Slave Address is same as already set. \n"},
        {{"SETPBSICONFIG", "1", "PBSI", "DISABLE"}, 0x0A, 0, "setPbsiConfiguration 0:-:-:- 1 0 32", ""},
        {{"SETPBSICONFIG", "1", "PBSI", "enable"}, 0x08, 0, "setPbsiConfiguration 0:-:-:- 1 11 32", ""},
        {{"SETPBSICONFIG", "1", "PBSI", "enable"}, 0x0B, 2, "", "PBSI Feature Support is same as already set. \n"},
        // Every setting but the interface itself needs the interface on.
        {{"SETPBSICONFIG", "1", "SLAVEADDRESS", "80"}, 0x08, 2, "", "The requested feature is not enabled on this controller.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[2] + " " + c.words[3]);
        PbsiRun run = pbsiRun(c.words, c.configuration, 32);
        EXPECT_EQ(run.result.exitCode, c.exitCode) << run.result.out;
        // An empty text is found in any output, so rows without a message check only the exit code
        // and the calls.
        EXPECT_NE(run.result.out.find(c.printed), std::string::npos) << run.result.out;
        std::vector<std::string> expected{read};
        if (*c.written != '\0')
            expected.push_back(c.written);
        // Compares the whole list, so an extra call, a missing write or a changed order fails the
        // row.
        EXPECT_EQ(run.calls, expected);
    }

    // Values refused while parsing. A slave address beyond one byte is
    // refused like 255, not cut to its low eight bits (300 would be 44).
    for (const char* address : {"255", "300", "x"}) {
        PbsiRun run = pbsiRun({"SETPBSICONFIG", "1", "SLAVEADDRESS", address}, 0x0A, 32);
        EXPECT_EQ(run.result.exitCode, 3) << address;
        EXPECT_NE(run.result.out.find("Invalid option specified\n"), std::string::npos) << address;
        // The line is refused before the controller is asked, so not even the read appears.
        EXPECT_TRUE(run.calls.empty()) << address;
    }
    // The setting is known but its value is not: code 3 together with the message about the
    // option.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"SETPBSICONFIG", "1", "FREQUENCY", "1"}, {"SETPBSICONFIG", "1", "PBSI", "on"}}) {
        PbsiRun run = pbsiRun(words, 0x0A, 32);
        EXPECT_EQ(run.result.exitCode, 3);
        EXPECT_NE(run.result.out.find("Invalid option specified\n"), std::string::npos);
    }
    // Too few words, too many words or an unknown setting also give code 3, but without the
    // message about the option.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"SETPBSICONFIG", "1", "FREQUENCY"}, {"SETPBSICONFIG", "1", "FREQUENCY", "2", "3"}, {"SETPBSICONFIG", "1", "SPEED", "2"}}) {
        PbsiRun run = pbsiRun(words, 0x0A, 32);
        EXPECT_EQ(run.result.exitCode, 3);
        EXPECT_EQ(run.result.out.find("Invalid option specified"), std::string::npos);
    }
    // The same line and record lead to a write in the table above, so feature 314 alone causes
    // this refusal, and it comes before the record is read.
    PbsiRun unsupported = pbsiRun({"SETPBSICONFIG", "1", "PBSI", "enable"}, 0x08, 32, without(314));
    EXPECT_EQ(unsupported.result.exitCode, 2);
    EXPECT_NE(unsupported.result.out.find("The requested feature is not supported on this controller.\n"), std::string::npos);
    EXPECT_TRUE(unsupported.calls.empty());
}

TEST(GetPbsiConfigCommand, Printout)
{
    // 0x1B is 16 + 8 + 3. Compared with the zero record below, frequency, protocol and clock
    // stretch all print differently, and the slave address is printed in hexadecimal.
    PbsiRun run = pbsiRun({"GETPBSICONFIG", "1"}, 0x1B, 0x42);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.out;
    EXPECT_NE(run.result.out.find("PBSI Frequency is 400KHZ.\nPBSI Slave Address is 0x42.\nPBSI Supported Protocol is "
                                  "MCTP.\nPBSI Clock Stretch is Enabled.\n"),
              std::string::npos)
        << run.result.out;
    EXPECT_EQ(run.result.out.find("not enabled"), std::string::npos);

    // With a zero configuration the settings are still printed, the slave address among them, and
    // the notice that the feature is off follows them.
    run = pbsiRun({"GETPBSICONFIG", "1"}, 0x00, 0x10);
    EXPECT_NE(run.result.out.find("PBSI Frequency is NA.\nPBSI Slave Address is 0x10.\nPBSI Supported Protocol is "
                                  "PBSI_SUPPORTED.\nPBSI Clock Stretch is Disabled.\n\nPBSI feature is not enabled.Please "
                                  "enable PBSI feature to use it.\n"),
              std::string::npos)
        << run.result.out;

    run = pbsiRun({"GETPBSICONFIG", "1", "x"}, 0, 0);
    EXPECT_EQ(run.result.exitCode, 3);
    run = pbsiRun({"GETPBSICONFIG", "1"}, 0, 0, without(314));
    EXPECT_EQ(run.result.exitCode, 2);
    EXPECT_TRUE(run.calls.empty());
}
