// The OS layer's debug file: when lines are written, their form, the
// files it refuses, the settings parsed from arguments, and the case
// conversions.
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "fsaapi/base/FauxStrings.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* DebugFile = "/tmp/dbg.api";

// Level, module set, name and open file outlive a test, so they are put back to a known start:
// closed, level 0, no modules. The name goes in through a writable array, as the setter takes a
// plain char pointer, and must stay equal to DebugFile.
void resetDebugFile()
{
    fauxDbgFileClose();
    FsaUxDbgFileSetLevel(0);
    FsaUxDbgFileClrModule(~0ull);
    char name[] = "/tmp/dbg.api";
    FsaUxDbgFileSetName(name);
}

// The reset runs before and after each test. `sim` is a member, so it exists before the
// constructor's body and until after the destructor's, and a file left open is closed while its
// simulated kernel is still there.
class OsDebugFile : public ::testing::Test {
protected:
    OsDebugFile() { resetDebugFile(); }
    ~OsDebugFile() override { resetDebugFile(); }

    // Both settings are needed, since the reset leaves the level at 0 and the module set empty,
    // and either one alone keeps lines out.
    void turnOn(int level)
    {
        FsaUxDbgFileSetLevel(level);
        FsaUxDbgFileSetAll();
    }
    std::string contents() { return sim->readFile(DebugFile); }

    Sim::Environment sim;
};

// What the debug file would have to be written into.
class TraceSink : public Sim::Device {
public:
    // Reports the whole length as written, so a writer would see success and only the count would
    // give it away.
    ssize_t write(const void*, size_t length, off_t, int&) override
    {
        written += length;
        return static_cast<ssize_t>(length);
    }
    size_t written = 0;
};

TEST_F(OsDebugFile, WritesOnlyLinesWithinTheLevelAndModuleSet)
{
    struct Case {
        int level;
        uint64_t modules;
        uint64_t module;
        int lineLevel;
        bool written;
    };
    const Case cases[] = {
        {0, FAUX_DBG_GROUP_ALL, FAUX_DBG_MUTEX, 1, false}, // off whatever the modules
        {0, FAUX_DBG_GROUP_ALL, FAUX_DBG_MUTEX, 0, false},
        {3, FAUX_DBG_GROUP_ALL, FAUX_DBG_MUTEX, 4, false}, // above the level
        {3, FAUX_DBG_GROUP_ALL, FAUX_DBG_MUTEX, 0, false}, // level 0 lines never
        {3, FAUX_DBG_GROUP_ADAPTER, FAUX_DBG_MUTEX, 1, false},
        {3, FAUX_DBG_GROUP_INFRA, FAUX_DBG_MUTEX, 3, true},
        {5, FAUX_DBG_MUTEX, FAUX_DBG_MUTEX | FAUX_DBG_SEMA, 5, true}, // one bit in the set is enough
    };
    for (const Case& c : cases) {
        // Each case starts without settings and without a file, so the file's existence alone
        // tells whether the line was written.
        resetDebugFile();
        sim->removePath(DebugFile);
        FsaUxDbgFileSetLevel(c.level);
        FsaUxDbgFileSetModule(c.modules);
        FsaUxDbgFilePrintf(c.module, c.lineLevel, "line\n");
        EXPECT_EQ(sim->exists(DebugFile), c.written) << "level " << c.level << " line level " << c.lineLevel;
    }
}

TEST_F(OsDebugFile, LineCarriesProcessThreadAndModuleAndIsCreatedPrivate)
{
    turnOn(5);
    FsaUxDbgFilePrintf(FAUX_DBG_MUTEX, 5, "-- take %d\n", 7);
    FsaUxDbgFilePrintf(FAUX_DBG_SIGNAL, 1, "-- %s\n", "cut");
    FsaUxDbgFilePrintf(FAUX_DBG_MISSED, 1, "-- %s: %s() is missing\n", "faos", "faos_FillHandleArray");
    // For this module the given format is not used. The two strings go into a fixed text, "--
    // faos: faos_Later() is put off", so a caller has to pass exactly such a pair.
    FsaUxDbgFilePrintf(FAUX_DBG_LATER, 1, "ignored %s %s\n", "faos", "faos_Later");
    faos_OutputDebugString("100%s %n done\n"); // a text, never a format
    const std::string text = contents();
    const std::string pid = std::to_string(::getpid());
    EXPECT_NE(text.find(pid + " "), std::string::npos) << text;
    EXPECT_NE(text.find(" MUTEX -- take 7\n"), std::string::npos) << text;
    // Module names take five characters in a line: SIGNAL is cut to SIGNA, and a shorter name such
    // as TEXT is padded.
    EXPECT_NE(text.find(" SIGNA -- cut\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" MISSE -- faos: faos_FillHandleArray() is missing\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" LATER -- faos: faos_Later() is put off\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ignored"), std::string::npos);
    EXPECT_NE(text.find(" DEBUG 100%s %n done\n"), std::string::npos) << text;

    struct stat info;
    ASSERT_EQ(::stat((sim->root() + DebugFile).c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(OsDebugFile, LongTextIsCutAndAnUnknownModuleNamed)
{
    turnOn(1);
    const std::string longText(3000, 'x');
    FsaUxDbgFilePrintf(FAUX_DBG_TEXT, 1, "%s", longText.c_str());
    const std::string text = contents();
    const size_t start = text.find("TEXT  ");
    ASSERT_NE(start, std::string::npos) << text;
    // The 6 is the length of "TEXT  ", the padded name and its separating space. What follows is
    // 1023 of the 3000 characters.
    EXPECT_EQ(text.size() - start - 6, 1023u);

    EXPECT_STREQ(fauxDbgFileModuleName(FAUX_DBG_THREAD), "THREAD");
    EXPECT_STREQ(fauxDbgFileModuleName(0), "????");
    // A name belongs to a single module bit. A mask of two bits has none, though a line may be
    // written under such a mask.
    EXPECT_STREQ(fauxDbgFileModuleName(FAUX_DBG_MUTEX | FAUX_DBG_SEMA), "????");
}

TEST_F(OsDebugFile, RefusesLinksAndFilesThatAreNotRegular)
{
    turnOn(1);
    auto sink = std::make_shared<TraceSink>();
    // `make` is a plain function pointer, so the lambdas can capture nothing and get the kernel
    // and the sink as arguments.
    struct Setup {
        const char* what;
        void (*make)(Sim::Kernel&, std::shared_ptr<TraceSink>);
    };
    const Setup setups[] = {
        {"link", [](Sim::Kernel& k, std::shared_ptr<TraceSink>) { k.addSymlink(DebugFile, "/tmp/victim"); }},
        {"dangling link", [](Sim::Kernel& k, std::shared_ptr<TraceSink>) { k.addSymlink(DebugFile, "/tmp/new"); }},
        {"device", [](Sim::Kernel& k, std::shared_ptr<TraceSink> s) { k.addNode(DebugFile, s); }},
        {"folder", [](Sim::Kernel& k, std::shared_ptr<TraceSink>) { k.addDirectory(DebugFile); }},
        {"fifo",
         [](Sim::Kernel& k, std::shared_ptr<TraceSink>) { ::mkfifo((k.root() + DebugFile).c_str(), 0600); }},
    };
    for (const Setup& setup : setups) {
        // The object left by the setup before has to go first, and the victim is written afresh so
        // that each case is judged alone.
        sim->removePath(DebugFile);
        sim->addFile("/tmp/victim", "kept\n");
        setup.make(sim.kernel(), sink);
        // With the FIFO in place nobody reads, and a blocking open for writing only would wait
        // here for ever.
        FsaUxDbgFilePrintf(FAUX_DBG_DEBUG, 1, "secret\n");
        EXPECT_EQ(FsaUxDbgFileInUse(), FSA_STS_UX_DBG_FILE_OPEN) << setup.what;
        EXPECT_EQ(FsaUxDbgFileOpenEmptyClose(), FSA_STS_UX_DBG_FILE_OPEN) << setup.what;
        EXPECT_EQ(fauxDbgFileOpen("a+"), -1) << setup.what;
        EXPECT_EQ(sim->readFile("/tmp/victim"), "kept\n") << setup.what;
        // Matters for the dangling link: an open that creates files and follows links would make
        // its target.
        EXPECT_FALSE(sim->exists("/tmp/new")) << setup.what;
        EXPECT_EQ(sink->written, 0u) << setup.what;
        // An object may be recognised as unfit only after it was opened, so each refusal has to
        // give its descriptor back.
        EXPECT_EQ(sim->openDescriptors(), 0u) << setup.what;
    }
}

TEST_F(OsDebugFile, InUseAndEmptyingFollowTheLevelAndTheOpenFile)
{
    EXPECT_EQ(FsaUxDbgFileInUse(), FSA_STS_FAILURE); // level 0
    EXPECT_FALSE(sim->exists(DebugFile));

    turnOn(2);
    sim->addFile(DebugFile, "old lines\n");
    // The check leaves the old lines in the file and the file closed, whereas
    // FsaUxDbgFileOpenEmptyClose below cuts it to nothing.
    EXPECT_EQ(FsaUxDbgFileInUse(), FSA_STS_SUCCESS);
    EXPECT_EQ(contents(), "old lines\n");
    EXPECT_EQ(fauxDbgFileIsClosed(), 1);

    EXPECT_EQ(FsaUxDbgFileOpenEmptyClose(), FSA_STS_SUCCESS);
    EXPECT_EQ(contents(), "");
    EXPECT_EQ(fauxDbgFileIsClosed(), 1);

    // While a caller holds the file open, lines go to it and it stays open.
    const int fd = fauxDbgFileOpen("a");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fauxDbgFileGetHandle(), fd);
    // The level is still 2, so the failure comes from the file being held open.
    EXPECT_EQ(FsaUxDbgFileInUse(), FSA_STS_FAILURE);
    FsaUxDbgFilePrintf(FAUX_DBG_DEBUG, 1, "held\n");
    EXPECT_EQ(fauxDbgFileIsOpened(), 1);
    fauxDbgFileClose();
    EXPECT_NE(contents().find("DEBUG held\n"), std::string::npos);
    EXPECT_EQ(fauxDbgFileOpen("r"), -1); // not a mode the file is opened in
}

TEST_F(OsDebugFile, ParsesCommandLineSettings)
{
    struct Case {
        const char* argument;
        int result;
        int level;        // the level afterwards
        uint64_t modules; // the module set afterwards
    };
    // Letters count in either case, but the rest must match whole: "-L3x" and "-MADAPTERS" are
    // refused. A refused argument leaves level and modules at the 0 set by the reset.
    const Case cases[] = {
        {"-l3", 1, 3, 0},
        {"-L6", 0, 0, 0},
        {"-L-1", 0, 0, 0},
        {"-L3x", 0, 0, 0},
        {"-L", 0, 0, 0},
        {"-madapter", 1, 0, FAUX_DBG_GROUP_ADAPTER},
        {"-MINFRA", 1, 0, FAUX_DBG_GROUP_INFRA},
        {"-Mother", 1, 0, FAUX_DBG_GROUP_OTHER},
        {"-mall", 1, 0, FAUX_DBG_GROUP_ALL},
        {"-MADAPTERS", 0, 0, 0},
        {"-X3", 0, 0, 0},
        {"L33", 0, 0, 0},
    };
    for (const Case& c : cases) {
        resetDebugFile();
        // The parser changes its argument in place, so it gets a writable copy and not the literal
        // from the table.
        char argument[32];
        std::snprintf(argument, sizeof argument, "%s", c.argument);
        EXPECT_EQ(FsaUxParseCmdLineArg(argument), c.result) << c.argument;
        EXPECT_EQ(FsaUxDbgFileGetLevel(), c.level) << c.argument;
        // The module test answers 1 when any bit is shared. Asked with all bits it tells whether
        // anything is set, and asked with the complement below it shows that nothing outside the
        // expected group is.
        EXPECT_EQ(FsaUxDbgFileTstModule(~0ull), c.modules != 0 ? 1 : 0) << c.argument;
        EXPECT_EQ(FsaUxDbgFileTstModule(c.modules), c.modules != 0 ? 1 : 0) << c.argument;
        EXPECT_EQ(FsaUxDbgFileTstModule(~c.modules), 0) << c.argument;
    }

    char name[] = "-f/tmp/Other.API";
    EXPECT_EQ(FsaUxParseCmdLineArg(name), 1);
    EXPECT_STREQ(name, "-F/tmp/other.api"); // upper-cased, then its name lower-cased, in place
    EXPECT_STREQ(FsaUxDbgFileGetName(), "/tmp/other.api");
    turnOn(1);
    FsaUxDbgFilePrintf(FAUX_DBG_DEBUG, 1, "elsewhere\n");
    EXPECT_NE(sim->readFile("/tmp/other.api").find("elsewhere"), std::string::npos);
    EXPECT_FALSE(sim->exists(DebugFile));

    // A name too long for its room is refused whole; the old name stays.
    std::string tooLong = "-F/tmp/" + std::string(251, 'a'); // 256 characters after -F
    EXPECT_EQ(FsaUxParseCmdLineArg(&tooLong[0]), 0);
    std::string direct = "/tmp/" + std::string(251, 'b');
    // The setter keeps the same limit when called directly: "/tmp/" and 251 letters make 256
    // characters, one too many. The old name read back shows the refusal.
    FsaUxDbgFileSetName(&direct[0]);
    EXPECT_STREQ(FsaUxDbgFileGetName(), "/tmp/other.api");
    std::string fits = "-F/tmp/" + std::string(250, 'c'); // 255 characters after -F
    EXPECT_EQ(FsaUxParseCmdLineArg(&fits[0]), 1);
    EXPECT_EQ(std::strlen(FsaUxDbgFileGetName()), 255u);
}

TEST(OsStrings, CaseConversionChangesOnlyLetters)
{
    // The characters next to the letters in ASCII, "`" before a and "{" after z, catch a range
    // that is one too wide. 0x80 lies outside ASCII.
    char lower[] = "`az{\x80";
    EXPECT_STREQ(FA_strupr(lower), "`AZ{\x80");
    // 0xC1 is 'A' with the top bit set, so it would change if that bit were ignored or if the byte
    // were taken as a Latin-1 letter.
    char upper[] = "@AZ[\xC1";
    EXPECT_STREQ(FA_strlwr(upper), "@az[\xC1");
    EXPECT_EQ(FA_strupr(nullptr), nullptr);
}

} // namespace
