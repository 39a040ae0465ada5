// The signal set-up for an interactive front end. Signals that end the
// process are sent in a child process only (a death test); the others are
// raised here with every disposition the tests change put back afterwards.
#include "fsaapi/base/sync/FauxSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> exitCalls{0};
std::atomic<int> resetCalls{0};

void countExit() { ++exitCalls; }
void countReset() { ++resetCalls; }

void announceExit()
{
    static const char text[] = "front end exit\n";
    (void)!::write(2, text, sizeof text - 1);
}

void (*handlerOf(int signal))(int)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// Keeps the dispositions of the table's signals (and SIGUSR1) and puts them
// back, with the front end's functions cleared.
class OsSignal : public ::testing::Test {
protected:
    OsSignal()
    {
        exitCalls = 0;
        resetCalls = 0;
        for (const FAUX_SIGNAL_ENTRY* entry = faux_clsSignals; entry->signal != 0; ++entry)
            signals_.push_back(entry->signal);
        signals_.push_back(SIGUSR1);
        saved_.resize(signals_.size());
        for (size_t i = 0; i < signals_.size(); ++i)
            sigaction(signals_[i], nullptr, &saved_[i]);
    }
    ~OsSignal() override
    {
        FsaUxInitSignal(nullptr, nullptr); // clears the front end's functions
        for (size_t i = 0; i < signals_.size(); ++i)
            sigaction(signals_[i], &saved_[i], nullptr);
    }

    std::vector<int> signals_;
    std::vector<struct sigaction> saved_;
};

TEST_F(OsSignal, TableNamesItsSignals)
{
    EXPECT_STREQ(faux_mbSignalName(1), "SIGHUP");
    EXPECT_STREQ(faux_mbSignalName(16), "SIGSTKFLT");
    EXPECT_STREQ(faux_mbSignalName(30), "SIGPWR");
    EXPECT_EQ(faux_mbSignalName(0), nullptr);
    EXPECT_EQ(faux_mbSignalName(SIGUSR1), nullptr);
}

TEST_F(OsSignal, InstallsTheGeneralHandlerOnlyWhenAsked)
{
    FsaUxInitWindowResizeSignal("resize");
    EXPECT_EQ(handlerOf(SIGWINCH), faux_generalHandler);
    EXPECT_NE(handlerOf(SIGTERM), faux_generalHandler);

    FsaUxInitSignal(countExit, countReset, "front end");
    for (const FAUX_SIGNAL_ENTRY* entry = faux_clsSignals; entry->signal != 0; ++entry)
        EXPECT_EQ(handlerOf(entry->signal), faux_generalHandler) << entry->name;
    EXPECT_NE(handlerOf(SIGUSR1), faux_generalHandler);
}

TEST_F(OsSignal, WindowResizeCallsTheResetFunctionEachTime)
{
    FsaUxInitSignal(countExit, countReset);
    ASSERT_EQ(::raise(SIGWINCH), 0);
    ASSERT_EQ(::raise(SIGWINCH), 0);
    EXPECT_EQ(resetCalls, 2);
    EXPECT_EQ(exitCalls, 0);
    EXPECT_EQ(handlerOf(SIGWINCH), faux_generalHandler);
}

TEST_F(OsSignal, DispositionsAfterTheCallback)
{
    FsaUxInitSignal(countExit, countReset);

    // A signal outside the table does nothing.
    signal(SIGUSR1, SIG_IGN);
    faux_generalHandler(SIGUSR1);
    EXPECT_EQ(handlerOf(SIGUSR1), SIG_IGN);

    // A re-arming entry installs the handler again.
    signal(SIGHUP, SIG_IGN);
    faux_generalHandler(SIGHUP);
    EXPECT_EQ(handlerOf(SIGHUP), faux_generalHandler);

    // An entry without a callback and without change leaves things as they are.
    signal(SIGXCPU, SIG_IGN);
    faux_generalHandler(SIGXCPU);
    EXPECT_EQ(handlerOf(SIGXCPU), SIG_IGN);

    EXPECT_EQ(exitCalls, 0);
    EXPECT_EQ(resetCalls, 0);
}

TEST_F(OsSignal, TerminationCallsTheExitFunctionOnceThenEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FsaUxInitSignal(announceExit, nullptr);
            ::raise(SIGTERM);
            static const char text[] = "still running\n";
            (void)!::write(2, text, sizeof text - 1);
            ::_exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "^front end exit\n$");
}

TEST_F(OsSignal, LeftOverSignalCallsTheExitFunction)
{
    FsaUxInitSignal(countExit, countReset);
    faux_catchLeftOverSignal(SIGUSR1);
    faux_catchLeftOverSignal(SIGPWR);
    EXPECT_EQ(exitCalls, 2);
}

} // namespace
