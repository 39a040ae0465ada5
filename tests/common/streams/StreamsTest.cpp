/*
 * Checks the output streams (memory buffer, file, console, debug log) and the input streams (file,
 * memory buffer, console) through the calls a user makes. Output goes in through Accept or the <<
 * operator and is compared with what was collected in memory, read back from disk or captured from
 * standard output. Input is taken by character, line or whole buffer, each read continuing where
 * the last one stopped. The fixture supplies the folder the test files live in, while the debug
 * logger's registrations, the working directory and stdin belong to the whole process, so tests
 * that change them also put them back.
 */
#include "common/streams/DebugLogger.h"
#include "common/streams/Streams.h"

#include "tests/common/FileFixture.h"
#include "tests/support/RefusedNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

namespace {

// The i / 251 term keeps the bytes from simply repeating every 256: at 8192 the product wraps to 0
// but the quotient adds 32, so byte 8192 differs from byte 0. A block that is swapped, repeated or
// skipped therefore shows in a comparison.
std::string pattern(unsigned long length)
{
    std::string bytes(length, '\0');
    for (unsigned long i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

using StreamsTest = FileFixture;

TEST_F(StreamsTest, BufferStoresBlocksAndJoinsThemOnDemand)
{
    Common::OutputStreamToBuffer out;
    EXPECT_TRUE(out.empty());

    const std::string block = pattern(8192);
    out.Accept(block.data(), block.size());
    EXPECT_EQ(out.size(), 8192u);

    const std::string more = pattern(1808);
    out.Accept(more.data(), more.size());
    out << "" << "tail";
    // 8192 + 1808 + 4 for "tail"; the empty string adds nothing.
    EXPECT_EQ(out.size(), 10004u);
    EXPECT_EQ(out.buffer(), block + more + "tail");
    EXPECT_EQ(out.size(), 10004u);

    // Accepting after a collection keeps the order; the zero byte is data.
    const unsigned long three = 3;
    // The length is what carries the zero byte in; taken as a C string this would add one byte
    // instead of three.
    out.Accept("x\0y", three);
    EXPECT_EQ(out.size(), 10007u);
    EXPECT_EQ(std::string(out.c_str(), out.size()), block + more + "tail" + std::string("x\0y", 3));
    EXPECT_EQ(out.c_str()[out.size()], '\0');

    out.Clear();
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(out.buffer(), "");
}

TEST_F(StreamsTest, GetSubStrCopiesAcrossBlocksWithoutCollecting)
{
    Common::OutputStreamToBuffer out;
    const std::string first = pattern(100);
    out.Accept(first.data(), first.size());
    out.Collect(); // 100 bytes in the collected string
    const std::string rest = pattern(20000);
    out.Accept(rest.data(), rest.size()); // two full blocks and part of a third
    const std::string all = first + rest;

    // The 100 collected bytes come first, so with blocks of 8192 bytes the block edges fall at
    // 100, 8292 and 16484. Offset 90 crosses from the string into the first block, 8200 to 16500
    // crosses two edges, and 8292 takes exactly one block. Requests running past 20100 are cut
    // short: 500 bytes from 20000 yield 100.
    struct Case {
        unsigned long offset, length, copied;
    } cases[] = {
        {0, 50, 50},          {90, 20, 20},        {8200, 8300, 8300}, {20000, 500, 100},
        {20100, 10, 0},       {0, 30000, 20100},   {8292, 8192, 8192},
    };
    for (const Case& c : cases) {
        std::string destination(c.length, '#');
        EXPECT_EQ(out.getSubStr(c.offset, &destination[0], c.length), c.copied) << c.offset;
        EXPECT_EQ(destination.substr(0, c.copied), all.substr(c.offset, c.copied)) << c.offset;
        // The '#' filling shows that the part not copied is really overwritten with spaces: 400 of
        // them for the request at 20000.
        EXPECT_EQ(destination.substr(c.copied), std::string(c.length - c.copied, ' ')) << c.offset;
    }

    char beyond[4] = {'#', '#', '#', '#'};
    // One past the end rather than at it: nothing is copied, yet the destination is still blanked,
    // with no terminating zero.
    EXPECT_EQ(out.getSubStr(20101, beyond, sizeof beyond), 0u);
    EXPECT_EQ(std::string(beyond, 4), "    ");
    EXPECT_EQ(out.size(), 20100u);
    EXPECT_EQ(out.buffer(), all);
}

TEST_F(StreamsTest, FileOutputAppendsOrTruncatesAndDropsWhenClosed)
{
    const std::string path = file("out.bin");
    write(path, "old");
    {
        Common::OutputStreamToFile out(path.c_str(), true);
        ASSERT_TRUE(out.isOpen());
        out << "+new";
        // Read while the stream is still open, so closing cannot be what brought the bytes to
        // disk.
        EXPECT_EQ(read(path), "old+new") << "flushed after every write";
    }
    {
        Common::OutputStreamToFile out(path.c_str(), false);
        const unsigned long two = 2;
        // Only 'a' and the zero byte are written; the length stops short of the 'b'.
        out.Accept("a\0b", two);
        out.Close();
        EXPECT_FALSE(out.isOpen());
        out << "ignored";
    }
    EXPECT_EQ(read(path), std::string("a\0", 2));

    // A symbolic link where the file should be is refused, not followed.
    const std::string victim = file("victim.txt");
    write(victim, "keep");
    const std::string planted = file("planted.log");
    ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
    for (const bool append : {true, false}) {
        Common::OutputStreamToFile out(planted.c_str(), append);
        EXPECT_FALSE(out.isOpen());
        out << "overwrite";
    }
    EXPECT_EQ(read(victim), "keep");

    // A link to nothing, a folder, a pipe and a tape's node are refused
    // unopened: nothing is made where the link points, the pipe is neither
    // written nor waited on, the tape is not opened.
    TestSupport::RefusedNames names(sim.kernel(), "/tmp", ".log");
    ASSERT_TRUE(names.made());
    for (const auto& name : names.all())
        for (const bool append : {true, false})
            EXPECT_FALSE(Common::OutputStreamToFile(name.path.c_str(), append).isOpen()) << name.path;
    EXPECT_EQ(names.untouched(), "");

    Common::OutputStreamToFile missing(file("no/such/dir").c_str(), false);
    EXPECT_FALSE(missing.isOpen());
    missing << "dropped";

    // Without a path: the module's log file in the working directory.
    char* saved = getcwd(nullptr, 0);
    // The default log name is relative, so both streams must be made before the directory is
    // changed back.
    ASSERT_EQ(chdir(file("").c_str()), 0);
    {
        Common::OutputStreamToFile first(false);
        first << "one ";
        // The first stream is still open here; its flushed "one " is already in the file, so the
        // appended text lands after it.
        Common::OutputStreamToFile second(true);
        second << "two";
    }
    ASSERT_EQ(chdir(saved), 0);
    std::free(saved);
    EXPECT_EQ(read(file("application.exe.log")), "one two");
}

TEST_F(StreamsTest, ConsoleOutputStopsAtTheFirstZeroByteAndNeverPastTheLength)
{
    Common::OutputStreamToConsole console;
    testing::internal::CaptureStdout();
    const char unterminated[3] = {'a', 'b', 'c'};
    const unsigned long two = 2, four = 4;
    // The array has no terminator, so the length alone ends the output after "ab".
    console.Accept(unterminated, two);
    console.Accept("x\0yz", four);
    console << "!";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "abx!");
}

TEST_F(StreamsTest, LogOutputWritesCommandTraceLinesAsText)
{
    auto trace = new Common::OutputStreamToBuffer;
    Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::CommandMask,
                                                   Common::shared_ptr<Common::OutputStream>(trace));
    // A log stream that is itself registered must not feed on its own lines.
    Common::shared_ptr<Common::OutputStream> log(new Common::OutputStreamToLog);
    Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::CommandMask, log);

    const unsigned long length = 8;
    log->Accept("50% %s\0xyz", length);
    // Copied before the streams are unregistered, since the logger's shared pointer owns the
    // buffer and trace may dangle afterwards.
    const std::string lines = trace->buffer();
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();

    ASSERT_EQ(lines.front(), '[');
    const std::string::size_type text = lines.find("] ");
    ASSERT_NE(text, std::string::npos);
    // The eight bytes accepted include the zero and the 'x', but the text ends at the zero, and
    // the percent signs come through unformatted. Comparing the whole remainder also proves that a
    // single line was logged.
    EXPECT_EQ(lines.substr(text + 2), "50% %s\n");
}

TEST_F(StreamsTest, FileInputByCharacterLineAndBuffer)
{
    const std::string path = file("in.txt");
    write(path, "ab\r\ncd\n\nlast");
    Common::InputStreamFromFile in(path.c_str());
    ASSERT_TRUE(in.isOpen());

    std::string s;
    in << Common::InputStream::readCharacter >> s;
    EXPECT_EQ(s, "a");
    in << Common::InputStream::readLine >> s;
    EXPECT_EQ(s, "b");
    in >> s;
    // The line mode set above stays in force for the reads that follow.
    EXPECT_EQ(s, "cd");
    in >> s;
    EXPECT_EQ(s, "");
    // An empty line and the end both leave little to see in the string; only this call tells them
    // apart.
    EXPECT_FALSE(in.isEndOfStream());
    in >> s;
    EXPECT_EQ(s, "last");
    EXPECT_TRUE(in.isEndOfStream());
    in >> s;
    EXPECT_EQ(s, "last") << "unchanged at the end";
    in.GetCharacter(s);
    // Unlike a line read, a character read at the end empties the string.
    EXPECT_EQ(s, "");

    const std::string binary = pattern(70000);
    write(path, binary);
    Common::InputStreamFromFile whole(path.c_str());
    std::string first;
    whole.GetCharacter(first);
    // The old contents must be replaced, not appended to, or the sum below would not match.
    std::string rest = "before";
    whole >> rest; // buffer mode after construction
    EXPECT_EQ(first + rest, binary);
    EXPECT_TRUE(whole.isEndOfStream());

    Common::InputStreamFromFile missing(file("missing").c_str());
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.isEndOfStream());
    s = "kept";
    missing >> s;
    missing.GetLine(s);
    EXPECT_EQ(s, "kept");
}

TEST_F(StreamsTest, BufferInputConsumesWhatItReturns)
{
    Common::InputStreamFromBuffer in("one\n\rtwo\r\nthree");
    EXPECT_TRUE(in.isOpen());
    std::string s;
    in.GetLine(s);
    EXPECT_EQ(s, "one");
    in.GetCharacter(s);
    // The carriage return after the first line feed is already gone, so the next character is the
    // 't'.
    EXPECT_EQ(s, "t");
    in.GetLine(s);
    EXPECT_EQ(s, "wo\r") << "only a carriage return after the line feed is dropped";
    in.GetLine(s);
    EXPECT_EQ(s, "three");
    EXPECT_TRUE(in.isEndOfStream());
    in.GetLine(s);
    in.GetBuffer(s);
    EXPECT_EQ(s, "three");
    in.GetCharacter(s);
    EXPECT_EQ(s, "");

    Common::InputStreamFromBuffer whole(std::string("a\0b", 3));
    whole >> s;
    EXPECT_EQ(s, std::string("a\0b", 3));
    EXPECT_TRUE(whole.isEndOfStream());
}

TEST_F(StreamsTest, ConsoleInputReadsStandardInput)
{
    const std::string path = file("stdin.txt");
    write(path, "x\nrest of\ninput");
    std::FILE* saved = stdin;
    std::FILE* fake = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fake, nullptr);
    stdin = fake;
    Common::InputStreamFromConsole console;
    std::string character, line, rest;
    console.GetCharacter(character);
    console.GetLine(line);
    console.GetBuffer(rest);
    const bool atEnd = console.isEndOfStream();
    // Everything is read, the end state included, before stdin is restored, and it is restored
    // before the file is closed so that it never names a closed stream.
    stdin = saved;
    std::fclose(fake);
    EXPECT_EQ(character, "x");
    // Reading 'x' left its line feed behind, so the line read finds an empty line.
    EXPECT_EQ(line, "");
    EXPECT_EQ(rest, "rest of\ninput");
    EXPECT_TRUE(atEnd);
}

} // namespace
