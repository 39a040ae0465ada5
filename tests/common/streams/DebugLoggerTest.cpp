/*
 * Checks the debug log: which streams a message reaches, what text arrives and in how many writes,
 * and that lines from several threads stay whole. The log is one shared object behind static
 * calls, so streams and a pause would carry over from test to test; the fixture clears both before
 * and after each one. Recorder streams put every write into one journal, which the tests compare
 * piece by piece or, through text(), as joined text. The clock is simulated, so the time stamps
 * are known in advance.
 */
#include "common/streams/DebugLogger.h"

#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Common::DebugLogger;

namespace {

// Keeps every piece it is given, tagged with its own name, in one journal
// shared by all recorders so that the order across streams shows.
class Recorder : public Common::OutputStream {
public:
    // Journal and guard are kept by reference and belong to the fixture, so a recorder must not be
    // written to after the fixture is gone.
    Recorder(const std::string& name, std::vector<std::string>& journal, std::mutex& guard)
        : name_(name), journal_(journal), guard_(guard) {}
    void Accept(const char* data, const unsigned long& length) override
    {
        // Protects the vector only for the length of one piece. Pieces of different lines could
        // still interleave here, which is what lets the thread test notice it.
        std::lock_guard<std::mutex> lock(guard_);
        journal_.push_back(name_ + ":" + std::string(data, length));
    }

private:
    std::string name_;
    std::vector<std::string>& journal_;
    std::mutex& guard_;
};

// A fresh log and a simulated clock at 2026-01-01 00:00:00, read as UTC.
class DebugLog : public ::testing::Test {
protected:
    // The zone is set to UTC so that the stamps do not depend on the machine's local time.
    void SetUp() override
    {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        DebugLogger::UnRegisterAllDebugOutputStreams();
        DebugLogger::Resume();
    }
    // Drops the log's hold on the recorders while the journal they refer to still exists.
    void TearDown() override
    {
        DebugLogger::UnRegisterAllDebugOutputStreams();
        DebugLogger::Resume();
    }

    // Registers a recorder for the classes in mask. The result may be ignored, because the log
    // keeps its own share until the streams are unregistered.
    Common::shared_ptr<Common::OutputStream> stream(int mask, const std::string& name)
    {
        Common::shared_ptr<Common::OutputStream> recorder(new Recorder(name, journal, guard));
        DebugLogger::RegisterDebugOutputStream(mask, recorder);
        return recorder;
    }
    // The pieces one stream received, joined.
    std::string text(const std::string& name)
    {
        // The colon is part of the compared prefix, so a stream named "s" does not pick up the
        // pieces of "six". The journal is read without the guard, so call this only when no thread
        // is logging.
        std::string all;
        for (const std::string& piece : journal)
            if (piece.compare(0, name.size() + 1, name + ":") == 0)
                all += piece.substr(name.size() + 1);
        return all;
    }

    Sim::Environment sim;
    std::vector<std::string> journal;
    std::mutex guard;
};

TEST_F(DebugLog, ALineIsTimeTextAndLineFeedInSeparateWrites)
{
    stream(1, "s");
    // The clock counts microseconds: 3723 seconds are 3600 + 120 + 3.
    sim->advanceClock(3723000000ull); // 01:02:03
    DebugLogger::LogCommand("%s %d", "sent", 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:[", "s:2026-01-01 01:02:03", "s:] ", "s:sent 7",
                                                 "s:\n"}));

    journal.clear();
    // LogMessage takes its text as it is, so the percent sign is no format. The first flag asks
    // for the time stamp and the second for the line feed.
    DebugLogger::LogMessage(1, "100% as it stands", false, false);
    DebugLogger::LogMessage(1, "end", false, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:100% as it stands", "s:end", "s:\n"}));
}

TEST_F(DebugLog, StreamsReceiveTheClassesTheirMaskShares)
{
    stream(6, "six");
    stream(1, "one");
    stream(3, "three");
    // A stream receives a message when the two masks have a bit in common: 6 is 4 + 2 and 3 is 2 +
    // 1. In 1004h the high bit belongs to no stream and the 4 still reaches "six". Receivers are
    // listed in order of registration.
    const struct {
        int mask;
        std::vector<std::string> receivers;
    } cases[] = {
        {1, {"one", "three"}},
        {2, {"six", "three"}},
        {4, {"six"}},
        {8, {}},
        {0x1004, {"six"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        DebugLogger::LogMessage(c.mask, "x", false, false);
        std::vector<std::string> expected;
        for (const std::string& name : c.receivers)
            expected.push_back(name + ":x");
        EXPECT_EQ(journal, expected) << "mask " << c.mask;
        // The class is loggable exactly when some stream receives it.
        EXPECT_EQ(!expected.empty(), DebugLogger::QueryIsLoggable(c.mask)) << "mask " << c.mask;
    }
    DebugLogger::Pause();
    EXPECT_FALSE(DebugLogger::QueryIsLoggable(1));
    DebugLogger::Resume();
    DebugLogger::UnRegisterAllDebugOutputStreams();
    EXPECT_FALSE(DebugLogger::QueryIsLoggable(1));
    // Even a mask with all bits set finds nothing once no stream is left.
    EXPECT_FALSE(DebugLogger::QueryIsLoggable(~0));
}

TEST_F(DebugLog, SilentWithoutStreamsOrWhilePaused)
{
    EXPECT_FALSE(DebugLogger::QueryIsLoggable());
    Common::shared_ptr<Common::OutputStream> twice = stream(1, "s");
    // A second registration of the same stream is not merged with the first, so "again" below
    // arrives twice.
    DebugLogger::RegisterDebugOutputStream(1, twice);
    EXPECT_TRUE(DebugLogger::QueryIsLoggable());

    DebugLogger::Pause();
    EXPECT_FALSE(DebugLogger::QueryIsLoggable());
    // What is logged during a pause is dropped, not kept: after Resume the journal holds only the
    // later message.
    DebugLogger::LogCommand("paused");
    DebugLogger::LogMessage(1, "paused", true, true);
    unsigned char byte = 0;
    DebugLogger::LogDataBuffer(1, &byte, 1);
    EXPECT_TRUE(journal.empty());

    DebugLogger::Resume();
    DebugLogger::LogMessage(1, "again", false, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:again", "s:again"}));

    DebugLogger::UnRegisterAllDebugOutputStreams();
    EXPECT_FALSE(DebugLogger::QueryIsLoggable());
    // Only the test's own pointer is left, so unregistering released both registrations.
    EXPECT_EQ(twice.use_count(), 1) << "the log still holds the stream";
    DebugLogger::LogCommand("gone");
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(DebugLog, LongFormattedTextIsCut)
{
    stream(1, "s");
    const std::string long3000(3000, 'a');
    DebugLogger::LogCommand("%s", long3000.c_str());
    // The cut at 2047 characters applies to the formatted text alone; stamp and line feed come
    // through whole.
    EXPECT_EQ(text("s"), "[2026-01-01 00:00:00] " + std::string(2047, 'a') + "\n");
}

TEST_F(DebugLog, DataBufferDump)
{
    stream(2, "s");
    const std::string stamp = "[2026-01-01 00:00:00] ";
    // Each header line has its own stamp. The 64 dashes span 16 cells of three characters and the
    // 16 text characters.
    const std::string header =
        stamp + "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF\n" + stamp +
        "      " + std::string(64, '-') + "\n";

    unsigned char bytes[20];
    for (int i = 0; i < 20; ++i)
        bytes[i] = static_cast<unsigned char>(0x41 + i);
    // A count of zero or less gives the header alone. With 20 bytes the second line starts at
    // offset 010 in hex and holds 4 of them; the 12 empty cells become 36 spaces, so the text
    // column stays aligned.
    const struct {
        int count;
        std::string lines;
    } cases[] = {
        {0, ""},
        {-5, ""},
        {16, stamp + " 000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ABCDEFGHIJKLMNOP\n"},
        {20, stamp + " 000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ABCDEFGHIJKLMNOP\n" +
                 stamp + " 010  51 52 53 54 " + std::string(36, ' ') + "QRST\n"},
    };
    for (const auto& c : cases) {
        journal.clear();
        DebugLogger::LogDataBuffer(2, bytes, c.count);
        EXPECT_EQ(text("s"), header + c.lines) << "count " << c.count;
    }

    journal.clear();
    // Zero, DEL and a value beyond ASCII are all shown as dots. The 13 empty cells give 39 spaces.
    unsigned char unprintable[3] = {0x00, 0x7F, 0xC8};
    DebugLogger::LogDataBuffer(2, unprintable, 3);
    EXPECT_EQ(text("s"), header + stamp + " 000  00 7F C8 " + std::string(39, ' ') + "...\n");

    journal.clear();
    // A null buffer is not read, even with a positive count.
    DebugLogger::LogDataBuffer(2, nullptr, 10);
    EXPECT_EQ(text("s"), header);
}

TEST_F(DebugLog, LinesFromManyThreadsNeverMix)
{
    stream(1, "s");
    const int perThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                DebugLogger::LogCommand("writer %d line %d", t, i);
        });
    for (std::thread& writer : writers)
        writer.join();

    // 4 writers with 200 lines of 5 pieces each make 4000. The assertion must stop the test on any
    // other number, as the loop below reads up to i + 4.
    ASSERT_EQ(journal.size(), 4u * perThread * 5);
    // The order of the writers is free; only the five pieces of a line must be adjacent, so each
    // kind of piece has a fixed place in every group of five.
    for (size_t i = 0; i < journal.size(); i += 5) {
        EXPECT_EQ(journal[i], "s:[");
        EXPECT_EQ(journal[i + 2], "s:] ");
        EXPECT_EQ(journal[i + 3].compare(0, 9, "s:writer "), 0);
        EXPECT_EQ(journal[i + 4], "s:\n");
    }
}

} // namespace
