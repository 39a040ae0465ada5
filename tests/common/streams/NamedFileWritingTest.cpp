// A user's name opened for writing in pieces: a free name gets a new file,
// a file named through links is written where it is and the links stay,
// appending keeps what was there and writing from the start empties it;
// a link to nothing, a folder, a pipe and a device node are refused with
// their reason before anything is made or opened for writing.
#include "common/streams/NamedFileWriting.h"

#include "common/streams/NamedFile.h"
#include "tests/common/FileFixture.h"
#include "tests/support/RefusedNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class NamedFileWritingTest : public FileFixture {};

// Writes `text` through the stream opened for `name` and closes it.
bool writeThrough(const std::string& path, Common::Writing writing, const std::string& text, int& error)
{
    std::FILE* stream = Common::openNamedStreamForWriting(path, writing, error);
    if (stream == nullptr)
        return false;
    const bool put = std::fputs(text.c_str(), stream) >= 0;
    // fclose comes first in the condition so that the stream is closed even when the text could
    // not be put. Its result matters too, since buffered text may reach the file only at this
    // point.
    return std::fclose(stream) == 0 && put;
}

TEST_F(NamedFileWritingTest, AFileIsWrittenWhereTheNameLeadsAndTheLinksStay)
{
    ASSERT_EQ(::mkdir(file("kept").c_str(), 0755), 0);
    // The target is relative, so it is resolved from the folder that holds the link.
    ASSERT_EQ(::symlink("kept", file("folder-link").c_str()), 0);
    const struct {
        const char* what;
        std::string name; // the name written
        std::string real; // the file that takes the text
        Common::Writing writing;
        std::string expected;
    } cases[] = {
        {"a free name, appended", "new.log", "new.log", Common::Writing::Appended, "line\n"},
        {"a free name, from the start", "new.txt", "new.txt", Common::Writing::FromStart, "line\n"},
        {"a file, appended", "old.log", "old.log", Common::Writing::Appended, "before\nline\n"},
        {"a file, from the start", "old.txt", "old.txt", Common::Writing::FromStart, "line\n"},
        {"a link, appended", "link.log", "real.log", Common::Writing::Appended, "before\nline\n"},
        {"a link, from the start", "link.txt", "real.txt", Common::Writing::FromStart, "line\n"},
        {"through a linked folder", "folder-link/in.log", "kept/in.log", Common::Writing::Appended,
         "before\nline\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the file earlier content wherever the case needs one: for the "old" names and for
        // those that lead elsewhere. The "new" names stay free, so opening must create the file.
        if (c.name != c.real || c.name.rfind("old", 0) == 0)
            write(file(c.real), "before\n");
        // "folder-link/in.log" gets no link of its own; it passes through the folder link made
        // above.
        if (c.name.rfind("link", 0) == 0) {
            ASSERT_EQ(::symlink(c.real.c_str(), file(c.name).c_str()), 0);
        }
        // Starts at a value that is not success, so the check for 0 proves that the call set it.
        int error = -1;
        EXPECT_TRUE(writeThrough(file(c.name), c.writing, "line\n", error));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(read(file(c.real)), c.expected);
        struct stat info {};
        // lstat looks at the name itself and not at its target, so a link replaced by a plain file
        // would show here.
        ASSERT_EQ(::lstat(file(c.name).c_str(), &info), 0);
        EXPECT_EQ(S_ISLNK(info.st_mode), c.name.rfind("link", 0) == 0) << "a link stays a link";
    }
}

TEST_F(NamedFileWritingTest, ADescriptorSaysWhetherItMadeTheFileAndReadsBack)
{
    bool made = false;
    int error = 0;
    // The name is free, so this call creates the file, and the mode 0600 leaves nothing for group
    // and others.
    int fd = Common::openNamedFileForWriting(file("made.txt"), Common::Writing::Appended, error, 0600, &made);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(made);
    ::close(fd);
    struct stat info {};
    ASSERT_EQ(::stat(file("made.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u) << "no wider than asked";
    // The same call now finds the file. The flag still holds true from before, so it must be
    // cleared and not merely left alone.
    fd = Common::openNamedFileForWriting(file("made.txt"), Common::Writing::Appended, error, 0600, &made);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(made);
    ::close(fd);

    // Written from the start and read back, as a listing is.
    write(file("listing.txt"), "an old listing that is longer\n");
    // The old listing is longer than the new one, so the last check would find its tail if the
    // file had not been emptied.
    std::FILE* stream = Common::openNamedStreamForWriting(file("listing.txt"), Common::Writing::FromStartReadBack, error);
    ASSERT_NE(stream, nullptr);
    std::fputs("listed\n", stream);
    // A stream open for both directions needs a repositioning between writing and reading; this
    // one also goes back to the start of the text.
    std::rewind(stream);
    char back[32] = {};
    ASSERT_NE(std::fgets(back, sizeof back, stream), nullptr);
    EXPECT_STREQ(back, "listed\n");
    std::fclose(stream);
    EXPECT_EQ(read(file("listing.txt")), "listed\n");
}

TEST_F(NamedFileWritingTest, ANameForNoRegularFileIsRefusedUnopened)
{
    TestSupport::RefusedNames names(sim.kernel(), "/tmp", ".log");
    ASSERT_TRUE(names.made());
    std::vector<TestSupport::RefusedNames::Name> cases = names.all();
    // A link to a folder is followed and refused like the folder itself, with EISDIR.
    ASSERT_EQ(::symlink("folder.log", file("folder-link").c_str()), 0);
    cases.push_back({file("folder-link"), EISDIR});
    // A missing folder on the way is not created; the name is refused with ENOENT.
    cases.push_back({file("no/such/folder.log"), ENOENT});
    // Appending harms less than emptying, but the refusals must be the same in all three ways of
    // writing.
    for (const Common::Writing writing :
         {Common::Writing::Appended, Common::Writing::FromStart, Common::Writing::FromStartReadBack})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            int error = 0;
            // Set to true beforehand so that a refusal has to reset it.
            bool made = true;
            EXPECT_EQ(Common::openNamedFileForWriting(c.path, writing, error, 0644, &made), -1);
            EXPECT_EQ(error, c.error);
            EXPECT_FALSE(made);
            // Cleared so that the reason checked next comes from the stream call and not from the
            // descriptor call before it.
            error = 0;
            EXPECT_EQ(Common::openNamedStreamForWriting(c.path, writing, error), nullptr);
            EXPECT_EQ(error, c.error);
        }
    int error = 0;
    // An empty name leads to no file, so it is refused with the reason of a missing one. The mode
    // and the flag are left out here, as both are optional.
    EXPECT_EQ(Common::openNamedFileForWriting("", Common::Writing::Appended, error), -1);
    EXPECT_EQ(error, ENOENT);
    ASSERT_EQ(::unlink(file("folder-link").c_str()), 0);
    EXPECT_EQ(names.untouched(), "");
    // ENOLINK stands for a link to nothing, which sets it apart from the ENOENT of a missing
    // folder and gives the user a sentence of its own.
    EXPECT_EQ(Common::unopenedFileText(file("dangling.log"), ENOLINK),
              "The file " + file("dangling.log") +
                  " could not be opened for writing: it is a symbolic link to a file that does not exist.");
}

} // namespace
