// A file put in place only once written whole: on a disk that fills up
// (written directly or through its stdio stream) the old file keeps its
// name and bytes and nothing is left beside it; a whole file replaces it,
// no wider than asked.
#include "common/streams/ReplacedFile.h"

#include "simulator/kernel/KernelOverride.h"
#include "tests/common/FileFixture.h"
#include "tests/support/FullDiskKernel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include <functional>
#include <string>

namespace {

class ReplacedFileTest : public FileFixture {};

TEST_F(ReplacedFileTest, AFileCutShortKeepsTheOldOneAndLeavesNothingBeside)
{
    const std::string text(20000, 'x');
    struct Case {
        const char* what;
        size_t room;
        std::function<void(Common::ReplacedFile&)> writeAll;
    } const cases[] = {
        {"written directly", 1000, [&](Common::ReplacedFile& f) { f.write(text); }},
        {"written in pieces, the last one not fitting", 19999,
         [&](Common::ReplacedFile& f) {
             for (size_t at = 0; at < text.size(); at += 5000)
                 f.write(text.substr(at, 5000));
         }},
        {"through the stream, cut inside its buffer", 100,
         [&](Common::ReplacedFile& f) { std::fputs(text.c_str(), f.stream()); }},
        {"through the stream, failing only when flushed", 10,
         [&](Common::ReplacedFile& f) { std::fputs("a short text", f.stream()); }},
        {"no room at all", 0, [&](Common::ReplacedFile& f) { f.write("y", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file("saved.txt");
        write(path, "the previous save\n");
        TestSupport::FullDiskKernel full(sim.kernel(), sim->root() + "/tmp/", c.room);
        Sim::KernelOverride onFullDisk(full);
        Common::ReplacedFile saved(path);
        ASSERT_TRUE(saved.isOpen());
        c.writeAll(saved);
        EXPECT_FALSE(saved.commit());
        EXPECT_EQ(saved.error(), ENOSPC);
        EXPECT_EQ(read(path), "the previous save\n");
        EXPECT_FALSE(sim->exists("/tmp/saved.txt.new"));
    }
}

TEST_F(ReplacedFileTest, AWholeFileTakesTheNameNoWiderThanAsked)
{
    const std::string path = file("saved.txt");
    write(path, "old");
    ::chmod(path.c_str(), 0666);
    write(path + ".new", "left by a run that was killed");
    ::chmod((path + ".new").c_str(), 0666);
    {
        Common::ReplacedFile saved(path, 0600);
        EXPECT_TRUE(saved.write("new "));
        std::fputs("text\n", saved.stream());
        EXPECT_TRUE(saved.commit());
        EXPECT_EQ(saved.error(), 0);
    }
    EXPECT_EQ(read(path), "new text\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(sim->exists("/tmp/saved.txt.new"));

    // A file given up (not committed) leaves the old one alone.
    {
        Common::ReplacedFile abandoned(path);
        abandoned.write("half");
    }
    EXPECT_EQ(read(path), "new text\n");
    EXPECT_FALSE(sim->exists("/tmp/saved.txt.new"));

    // A folder that is not there: nothing opens, commit fails with its errno.
    Common::ReplacedFile nowhere(file("no/such/folder/x"));
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_EQ(nowhere.stream(), nullptr);
    EXPECT_FALSE(nowhere.write("x"));
    EXPECT_FALSE(nowhere.commit());
    EXPECT_EQ(nowhere.error(), ENOENT);
}

} // namespace
