// Every writer of a name a user gives, by one rule: a link that names
// nothing is refused and nothing is made where it points; a link to a file
// is written through and stays a link; a tape's node, a pipe and a folder
// are refused before anything opens them for writing, with their reason
// (a folder, which no plain open writes either, unsaid by the writers that
// say only the rule's own refusals).
// The writers: SAVECONFIG's and PLAYCONFIG's logs, BACKUP's image, a
// parameter file and the listing stream. The default names of
// SAVECONFIG's file and of both logs are the program's own: a link there
// is refused.
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "frontend/files/ParameterFile.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/settings/Globals.h"
#include "platform/Kernel.h"
#include "tests/frontend/commands/ConfigCommandWorld.h"
#include "tests/support/RefusedNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace FrontendTest;

struct Writer {
    const char* what;
    // Writes to `path`; everything it printed.
    std::function<std::string(ConfigWorld&, const std::string& path)> write;
    // Whether a file written through a link to a file that held "before\n"
    // took what the writer writes (kept or replaced as it should be).
    std::function<bool(const std::string& content)> wrote;
    // Whether it falls back to its default file unsaid where a plain open
    // fails alike (a folder): only the refusals of the rule are said.
    bool folderUnsaid = false;
};

bool appended(const std::string& content)
{
    return content.size() > 7 && content.compare(0, 7, "before\n") == 0;
}

std::string printed(const RunResult& run)
{
    return run.out + run.err;
}

std::string listed(const std::string& path)
{
    FILE* listing = setFilePointer(path.c_str());
    if (listing == nullptr) {
        const int error = errno;
        CONFIGOUT = stdout;
        return Common::unopenedFileText(path, error);
    }
    std::fputs("listed\n", listing);
    std::fclose(listing);
    CONFIGOUT = stdout;
    return "";
}

std::string parameters(const std::string& path)
{
    int error = 0;
    testing::internal::CaptureStdout();
    config_write_whole(path, config_line("Profile", "Normal", '#', true) + config_line("A", "1", '#', false), error);
    return testing::internal::GetCapturedStdout();
}

const Writer Writers[] = {
    {"the SAVECONFIG log",
     [](ConfigWorld& world, const std::string& path) {
         return printed(world.World::run({"veldran", "SAVECONFIG", Platform::path("/var/log/saved.xml"), path}));
     },
     appended, true},
    {"the PLAYCONFIG log",
     [](ConfigWorld& world, const std::string& path) {
         return printed(world.World::run({"veldran", "PLAYCONFIG", Platform::path("/var/log/none.xml"), path}));
     },
     [](const std::string& content) {
         return appended(content) && content.find("Cannot read input XML file") != std::string::npos;
     },
     true},
    {"the BACKUP image",
     [](ConfigWorld& world, const std::string& path) {
         ConfigTree healthy;
         healthy.failedDrive = false;
         return printed(world.run(commandLine("BACKUP", {"1", path.c_str()}), configTree(healthy)));
     },
     [](const std::string& content) { return content.size() == 131072u; }},
    {"a parameter file", [](ConfigWorld&, const std::string& path) { return parameters(path); },
     [](const std::string& content) { return content.find("before") == std::string::npos && content.find("A ") != std::string::npos; },
     true},
    {"the listing stream", [](ConfigWorld&, const std::string& path) { return listed(path); },
     [](const std::string& content) { return content == "listed\n"; }},
};

TEST(NamedFileWriters, ALinkToAFileIsWrittenThroughAndKept)
{
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.what);
        ConfigWorld world;
        const std::string real = Platform::path("/var/log/real.log");
        const std::string link = Platform::path("/var/log/link.log");
        std::ofstream(real) << "before\n";
        ASSERT_EQ(::symlink("real.log", link.c_str()), 0);
        const std::string out = writer.write(world, link);
        EXPECT_TRUE(writer.wrote(fileContent(real))) << out << "\n" << fileContent(real);
        struct stat info {};
        ASSERT_EQ(::lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    }
}

TEST(NamedFileWriters, ANameForNoRegularFileIsRefusedUnopened)
{
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.what);
        ConfigWorld world;
        TestSupport::RefusedNames names(world.kernel(), "/var/log", ".log");
        ASSERT_TRUE(names.made());
        for (const auto& name : names.all()) {
            SCOPED_TRACE(name.path);
            const std::string out = writer.write(world, name.path);
            const bool said = out.find(name.path + " could not be opened for writing: " +
                                       Common::writtenFileErrorText(name.error)) != std::string::npos;
            EXPECT_EQ(said, !(writer.folderUnsaid && name.error == EISDIR)) << out;
        }
        EXPECT_EQ(names.untouched(), "");
    }
}

// No word names the file: the program chose the name in /var/log, and a
// link at it (to a private file in another folder) is refused, the file
// behind it left as it was and the link as it stands.
TEST(NamedFileWriters, ALinkAtADefaultNameIsRefused)
{
    const struct {
        std::vector<std::string> words;
        const char* name; // the default name, in /var/log
    } cases[] = {
        {{"veldran", "SAVECONFIG"}, "saveconfig.xml"},
        {{"veldran", "SAVECONFIG"}, "saveconfig.log"},
        {{"veldran", "SAVECONFIG", "/var/log/saved.xml"}, "saveconfig.log"},
        {{"veldran", "PLAYCONFIG", "/var/log/none.xml"}, "playconfig.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigWorld world;
        std::vector<std::string> words = c.words;
        for (std::string& word : words)
            if (word.rfind("/var/log/", 0) == 0)
                word = Platform::path(word);
        const std::string target = Platform::path("/root/private/passwd");
        world.kernel().addFile("/root/private/passwd", "root:x:0:0\n");
        const std::string link = Platform::path(std::string("/var/log/") + c.name);
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        const std::string out = printed(world.World::run(words));
        EXPECT_EQ(fileContent(target), "root:x:0:0\n") << out;
        struct stat info {};
        ASSERT_EQ(::lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
        EXPECT_NE(out.find(link + " could not be opened for writing: "), std::string::npos) << out;
    }
}

} // namespace
