// The secret words of a command line: found by each command's grammar,
// overwritten in the argument vector before the program sends anything to
// a controller, the command given the private copy, and the copy wiped once
// the command has its own.
#include "frontend/entry/CommandLineSecrets.h"
#include "frontend/settings/Globals.h"
#include "frontend/entry/ProgramEntry.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/drives/SimDisk.h"
#include "platform/Kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

// A command line held as the process holds it: writable words and a
// null-terminated vector of them.
struct Line {
    explicit Line(const std::vector<std::string>& words)
    {
        for (const std::string& word : words)
            storage.emplace_back(word.c_str(), word.c_str() + word.size() + 1);
        for (auto& word : storage)
            argv.push_back(word.data());
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(storage.size()); }
    std::string word(int index) const { return storage[static_cast<size_t>(index)].data(); }

    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
};

TEST(CommandLineSecrets, EachCommandsGrammarFindsItsSecretWord)
{
    struct Case {
        std::vector<std::string> words; // without the program's name
        std::vector<int> secrets;       // indices on the line
    } cases[] = {
        {{"ATAPASSWORD", "1", "SET", "pw", "0", "7"}, {4}},
        {{"TASK", "START", "1", "DEVICE", "0", "4", "secureerase", "pw", "PATTERN", "2"}, {8}},
        {{"task", "start", "1", "device", "0,4", "SecureErase", "pw"}, {7}},
        {{"TASK", "START", "1", "DEVICE", "0", "4", "secureerase", "pw", "3"}, {8}},
        // PATTERN and a number in the password's place: no password.
        {{"TASK", "START", "1", "DEVICE", "0", "4", "secureerase", "PATTERN", "2"}, {}},
        // PATTERN without a number is the password.
        {{"TASK", "START", "1", "DEVICE", "0", "4", "secureerase", "Pattern"}, {8}},
        {{"TASK", "START", "1", "DEVICE", "0", "4", "secureerase"}, {}},
        // Lines of the other tasks hold no word that could be a password.
        {{"TASK", "START", "1", "LOGICALDRIVE", "0", "verify_fix"}, {}},
        {{"TASK", "START", "1", "DEVICE", "all", "initialize"}, {}},
        {{"TASK", "START", "1", "TEMBRA", "coherencycheck", "once"}, {}},
        {{"TASK", "STOP", "1", "DEVICE", "0,4"}, {}},
        {{"GETCONFIG", "1", "AD"}, {}},
        {{}, {}},
        // Lines not in their command's form: from where the password may
        // start (after SET, CLEAR or secureerase, at the first word of no
        // use to the command) every word but the command's own, numbers
        // too: a password may be made of digits.
        {{"ATAPASSWORD", "SET", "Qx9TypoAAA1", "0", "6"}, {3, 4, 5}},
        {{"ATAPASSWORD", "1", "Qx9TypoCCC3", "SET", "0", "6"}, {3, 5, 6}},
        {{"atapassword", "1", "clear", "pw"}, {4}},
        {{"ATAPASSWORD", "1", "SET", "pw", "0", "6", "7"}, {4, 5, 6, 7}},
        {{"ATAPASSWORD", "1", "SET"}, {}},
        {{"ATAPASSWORD", "1", "SETT", "20250104", "0", "6"}, {3, 4, 5, 6}},
        {{"ATAPASSWORD", "1", "SET", "20250101", "0"}, {4, 5}},
        {{"ATAPASSWORD", "1", "SETT", "12,34", "0", "6"}, {3, 4, 5, 6}},
        {{"ATAPASSWORD", "1", "20250102", "0", "6"}, {2, 3, 4, 5}},
        {{"ATAPASSWORD", "1", "SET", "12,34", "0", "6"}, {4}},
        {{"TASK", "START", "1", "DEVICE", "0", "6", "Qx9TypoBBB2", "secureerase"}, {7}},
        {{"TASK", "START", "1", "DEVICE", "0", "secureerase", "Qx9TypoDDD4", "PATTERN", "2"}, {7, 9}},
        {{"TASK", "START", "1", "DEVICE", "0", "6", "secureerase", "pw", "PATTERN", "2", "typo"}, {8, 10, 11}},
        {{"TASK", "STOP", "1", "DEVICE", "0,6", "secureerase", "pw"}, {7}},
        {{"TASK", "START", "1", "DEVICE", "0", "9", "secureerase", "20250103"}, {8}},
        // The erase word mistyped: no word secureerase, yet the password
        // and the misspelt words are taken out.
        {{"TASK", "START", "1", "DEVICE", "0", "6", "secure", "erase", "Qx9TypoEEE5"}, {7, 8, 9}},
        {{"TASK", "START", "1", "DEVICE", "0", "9", "SECURE_ERASE", "20250101"}, {7, 8}},
        {{"TASK", "START", "1", "DEVICE", "0", "9", "SECURE_ERASE", "12,34"}, {7, 8}},
        {{"TASK", "START", "1", "DEVICE", "0", "4", "verify", "pw"}, {8}},
        // The task word left out: a START line naming no task.
        {{"TASK", "START", "1", "DEVICE", "0", "9", "20250105"}, {3, 5, 6, 7}},
        {{"TASK", "START", "1", "DEVICE", "0,9", "12,34"}, {3, 5, 6}},
        // A command word that names no command: every word after it.
        {{"ATAPASWORD", "1", "SET", "Sekr1tPw", "0", "6"}, {2, 3, 4, 5, 6}},
        {{"TAKS", "START", "1", "DEVICE", "0", "9", "SECUREERASE", "PwTau19"}, {2, 3, 4, 5, 6, 7, 8}},
        {{"SETT", "20250104"}, {2}},
        {{"1", "SET", "pw", "0", "6"}, {2, 3, 4, 5}},
        // A command that takes no secret keeps its line.
        {{"SETCACHE", "1", "LOGICALDRIVE", "1", "con"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "veldran");
        Line line(words);
        SCOPED_TRACE(line.argc() > 1 ? line.word(1) + " " + line.word(2) + " ... " + line.word(line.argc() - 1)
                                     : "alone");
        EXPECT_EQ(Frontend::secretWordIndices(line.argc(), line.argv.data()), c.secrets);
    }
    // Only the command's own words count: a trailing option word is no
    // password.
    Line withOption({"veldran", "TASK", "START", "1", "DEVICE", "0", "4", "secureerase", "noprompt"});
    EXPECT_TRUE(Frontend::secretWordIndices(withOption.argc() - 1, withOption.argv.data()).empty());
}

TEST(CommandLineSecrets, TheWordIsOverwrittenTheCopyHandedOnAndWiped)
{
    Line line({"veldran", "ATAPASSWORD", "1", "SET", "Secr3t-pw", "0", "7"});
    Frontend::CommandLineSecrets secrets(line.argc(), line.argv.data(), line.argc());
    EXPECT_EQ(line.word(4), "*********") << "as many stars as characters";
    EXPECT_TRUE(secrets.isSecret(4));
    EXPECT_FALSE(secrets.isSecret(3));
    char** words = secrets.words();
    EXPECT_STREQ(words[4], "Secr3t-pw");
    for (int i = 0; i < line.argc(); ++i)
        if (i != 4) {
            EXPECT_EQ(words[i], line.argv[static_cast<size_t>(i)]) << "the other words are the vector's own";
        }
    EXPECT_EQ(words[line.argc()], nullptr);

    const char* copy = words[4];
    ASSERT_TRUE(secrets.holdsSecret());
    secrets.wipe();
    EXPECT_FALSE(secrets.holdsSecret());
    EXPECT_TRUE(std::all_of(copy, copy + 10, [](char c) { return c == 0; })) << "the copy is zeroed in place";
    EXPECT_EQ(secrets.words()[4], line.argv[4]);
    EXPECT_EQ(line.word(4), "*********");
}

// A mistyped line: each word that may be the password, numbers too, is
// overwritten and copied; the command's own words and the option word
// stay as typed.
TEST(CommandLineSecrets, EveryWordThatMayBeThePasswordOfAMistypedLineIsTakenOut)
{
    Line line({"veldran", "ATAPASSWORD", "Qx9TypoAAA1", "SET", "1", "other", "0", "6", "noprompt"});
    Frontend::CommandLineSecrets secrets(line.argc(), line.argv.data(), line.argc() - 1);
    EXPECT_EQ(line.word(2), "***********");
    EXPECT_EQ(line.word(4), "*");
    EXPECT_EQ(line.word(5), "*****");
    for (int kept : {1, 3, 8})
        EXPECT_FALSE(secrets.isSecret(kept)) << kept;
    EXPECT_TRUE(secrets.isSecret(6) && secrets.isSecret(7));
    EXPECT_STREQ(secrets.words()[4], "1");
    EXPECT_STREQ(secrets.words()[2], "Qx9TypoAAA1");
    EXPECT_STREQ(secrets.words()[5], "other");
    EXPECT_EQ(secrets.words()[3], line.argv[3]);
    const char* copies[] = {secrets.words()[2], secrets.words()[5]};
    secrets.wipe();
    EXPECT_TRUE(std::all_of(copies[0], copies[0] + 12, [](char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(copies[1], copies[1] + 6, [](char c) { return c == 0; }));
    EXPECT_EQ(secrets.words()[5], line.argv[5]);
}

// Through the entry and the back end on the mixed machine: what the
// argument vector and the command's words hold at each request the program
// sends to a controller.
class SecretsOnTheMixedMachine : public MixedMachineRun {
protected:
    struct Seen {
        std::string argvWord;    // the secret's word in the process's vector
        bool commandHasCopy;     // the command's words point at the private copy
        std::string copyBytes;   // the private copy's bytes as first seen
    };

    // Runs `line` through the entry with the back end's library, noting
    // what word `secret` holds at every controller request.
    RunResult runWatched(Line& line, int secret)
    {
        char* const original = line.argv[static_cast<size_t>(secret)];
        const size_t length = std::strlen(original);
        const char* copy = nullptr;
        sim.kernel().watchIoctls([&](const std::string&, unsigned long) {
            if (argv2 == nullptr)
                return;
            if (copy == nullptr && argv2[secret] != original)
                copy = argv2[secret];
            seen.push_back({original, argv2[secret] != original,
                            copy == nullptr ? std::string() : std::string(copy, length)});
        });
        RunResult result;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        result.exitCode = Frontend::runProgram(line.argc(), line.argv.data(),
                                               [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
        result.out = testing::internal::GetCapturedStdout();
        result.err = testing::internal::GetCapturedStderr();
        sim.kernel().watchIoctls({});
        UtilFreeHandleResources();
        return result;
    }

    // How many of the requests saw the word in the process's vector other
    // than `stars`.
    long readableAt(const std::string& stars) const
    {
        return std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.argvWord != stars; });
    }

    std::vector<Seen> seen;
};

TEST_F(SecretsOnTheMixedMachine, TheAtaPasswordIsGoneFromTheVectorBeforeTheFirstRequest)
{
    Sim::SimDisk& disk = *machine.frameworkDrives[0][7];
    const std::string password = "Old-pw-1";
    disk.ataPassword.assign(32, 0);
    std::copy(password.begin(), password.end(), disk.ataPassword.begin());
    disk.ataIdentify[170] |= 0x02; // word 85: security enabled

    Line line({"veldran", "ATAPASSWORD", "1", "CLEAR", password, "0", "7", "noprompt"});
    RunResult result = runWatched(line, 4);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_TRUE(disk.ataPassword.empty()) << "the drive was given the password as typed";
    EXPECT_EQ(0, disk.ataIdentify[170] & 0x02);

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(readableAt("********"), 0) << "overwritten from the first request on; first seen "
                                         << seen.front().argvWord;
    // Reading the configuration: the command's words carry the copy.
    EXPECT_TRUE(seen.front().commandHasCopy);
    EXPECT_EQ(seen.front().copyBytes, password);
    // Sending the password (after the command took its own): the entry's
    // copy is wiped and the words are the vector's again.
    EXPECT_FALSE(seen.back().commandHasCopy);
    EXPECT_EQ(seen.back().copyBytes, std::string(password.size(), '\0'));
    EXPECT_EQ(argv2, line.argv.data()) << "nothing left pointing at the entry's words";
    EXPECT_FALSE(contains(result.out + result.err, password));
}

// TASK's grammar on the firmware-API adapter's hot spare: the password is
// overwritten before the configuration read although the adapter then
// refuses the erase (none of the simulated controllers offers it; the
// password reaching the library is shown over a recording library).
TEST_F(SecretsOnTheMixedMachine, TheSecureErasePasswordIsGoneBeforeTheFirstRequest)
{
    Line line({"veldran", "TASK", "START", "2", "DEVICE", "0", "5", "secureerase", "Erase-pw-3", "noprompt"});
    RunResult result = runWatched(line, 8);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(contains(result.out, "The requested feature is not supported on this controller.\n")) << result.out;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(readableAt("**********"), 0) << "first seen " << seen.front().argvWord;
    EXPECT_TRUE(seen.front().commandHasCopy);
    EXPECT_EQ(seen.front().copyBytes, "Erase-pw-3");
    EXPECT_EQ(line.word(8), "**********");
    EXPECT_FALSE(contains(result.out + result.err, "Erase-pw-3"));
}

} // namespace

namespace {

// Every regular file below `folder` that holds `text`.
std::vector<std::string> filesHolding(const std::string& folder, const std::string& text)
{
    std::vector<std::string> found;
    std::error_code failed;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failed);
         !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed)) {
        if (!it->is_regular_file(failed))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

class MistypedLinesOnTheMixedMachine : public MixedMachineRun {};

// Lines no grammar reads (a mistyped command word, a mistyped task or
// subcommand word, a password made of digits): the password reaches no
// output, no log and no debug file, while the line itself is logged.
TEST_F(MistypedLinesOnTheMixedMachine, NoOutputOrFileHoldsTheirPasswords)
{
    struct Case {
        std::vector<std::string> words;
        std::string password;
    } const cases[] = {
        {{"ATAPASWORD", "1", "SET", "Sekr1tPw", "0", "6", "echo"}, "Sekr1tPw"},
        {{"TAKS", "START", "1", "DEVICE", "0", "9", "SECUREERASE", "PwTau19", "noprompt"}, "PwTau19"},
        {{"TASK", "START", "1", "DEVICE", "0", "9", "SECURE_ERASE", "20250101", "noprompt"}, "20250101"},
        {{"ATAPASSWORD", "1", "SETT", "20250104", "0", "6", "echo"}, "20250104"},
        {{"ATAPASSWORD", "1", "SETT", "12,34", "0", "6"}, "12,34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.password);
        const RunResult result = run(c.words);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_FALSE(contains(result.out + result.err, c.password)) << result.out << result.err;
        EXPECT_EQ(filesHolding(sim.kernel().root(), c.password), std::vector<std::string>());
        EXPECT_FALSE(filesHolding(Platform::path("/var/log"), c.words.front() + " ").empty())
            << "the line is in the event log";
    }
}

} // namespace
