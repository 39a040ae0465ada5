#include "RaidLib/debug/DebugTraceStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DebugTraceStack, PushesPopsAndGrowsPastItsFirstStorage)
{
    DebugTraceStack stack;
    std::vector<const char*> names{"stale"};
    EXPECT_EQ(stack.copy(names), 0u);
    EXPECT_TRUE(names.empty());
    stack.pop();
    EXPECT_EQ(stack.depth(), 0u) << "a pop of an empty stack does nothing";

    std::vector<std::string> texts;
    for (int level = 0; level < 200; ++level)
        texts.push_back("Scope" + std::to_string(level) + "()");
    for (const std::string& text : texts)
        ASSERT_TRUE(stack.push(text.c_str()));
    ASSERT_EQ(stack.copy(names), texts.size());
    for (size_t level = 0; level < texts.size(); ++level)
        EXPECT_EQ(names[level], texts[level].c_str()) << "the tracer's own text, not a copy";
    for (int popped = 0; popped < 150; ++popped)
        stack.pop();
    ASSERT_EQ(stack.copy(names), 50u);
    EXPECT_STREQ(names.back(), "Scope49()");
}

// One thread changes the stack while another copies it: every copy is the
// stack as it stood at one moment, all of one round's names.
TEST(DebugTraceStack, AReaderCopiesTheStackAsItStoodAtOneMoment)
{
    static const char* const rounds[2][3] = {{"A0", "A1", "A2"}, {"B0", "B1", "B2"}};
    DebugTraceStack stack;
    std::atomic<bool> done{false};
    // The changer starts once the reader has made its first copy, so that
    // the two overlap however the threads are scheduled.
    std::atomic<bool> reading{false};
    std::thread changer([&] {
        while (!reading)
            std::this_thread::yield();
        for (int round = 0; round < 100000; ++round) {
            const char* const* names = rounds[round % 2];
            // Every eighth round goes deep enough to make the storage grow.
            const int depth = round % 8 == 0 ? 40 : 3;
            for (int level = 0; level < depth; ++level)
                stack.push(names[level < 3 ? level : 2]);
            for (int level = 0; level < depth; ++level)
                stack.pop();
        }
        done = true;
    });
    std::vector<const char*> names;
    size_t torn = 0, copies = 0;
    do {
        const size_t depth = stack.copy(names);
        ++copies;
        reading = true;
        for (size_t level = 1; level < depth; ++level)
            if (names[level][0] != names[0][0] || (level < 3 && names[level][1] != '0' + static_cast<int>(level)))
                ++torn;
    } while (!done);
    changer.join();
    EXPECT_GT(copies, 0u);
    EXPECT_EQ(torn, 0u);
}

} // namespace
