// The controller console through the library's console calls, over a
// simulated framework controller with its serial console: the three
// commands on the wire, the command-line lengths, console text delivered
// whole and in order (other event classes never), a waiting send and its
// time-out, the six lines of a refused command line, the one monitor the
// library keeps, the stops, and a send without a monitor.
#include "diaglib/DeviceClasses.h"
#include "diaglib/SDLCalls.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/console/ConsoleMonitor.h"
#include "diaglib/console/SDLConsoleCalls.h"
#include "tests/diaglib/LibraryMachine.h"
#include "simulator/bmic/ControllerConsole.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace DiagLibTest;
using KVXSDL_PRIVATE::SDLGlobals;
using Bytes = std::vector<uint8_t>;
using Sim::ControllerConsole;

// What reached a console callback, piece by piece.
struct Collected {
    // The pieces may be added by the monitor's thread while the test reads them, so both sides
    // take this lock.
    std::mutex mutex;
    std::vector<std::string> pieces;

    // Static, so that it can be passed as a plain function pointer; the context pointer brings
    // back the object, which must outlive the monitor.
    static void callback(void* context, const char* text, unsigned long length)
    {
        auto* self = static_cast<Collected*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->pieces.emplace_back(text, length);
        // The length leaves out a terminating NUL, which must still be there.
        EXPECT_EQ('\0', text[length]);
    }
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy made under the lock, so the caller can look at it while more text
        // arrives.
        return pieces;
    }
    std::string joined()
    {
        // Takes no lock of its own: all() does, and locking the same std::mutex twice on one
        // thread is undefined behaviour.
        std::string text;
        for (const std::string& piece : all())
            text += piece;
        return text;
    }
};

// Each test starts with one simulated controller, already enumerated and selected, and with no
// monitor running.
class ConsoleCalls : public LibraryMachine {
protected:
    void SetUp() override
    {
        LibraryMachine::SetUp();
        // A reply's time-out counted on the virtual clock still leaves the
        // monitor thread real time.
        sim->paceSleeps(1000);
        build({frameworkController("Stellix A1", "PSIM0A1000")});
        ASSERT_TRUE(KVXSDL::SDLInitialize(false, false, true, "2.20.3.5"));
        Common::vector<std::string> ids = KVXSDL::SDLEnumerateDiagDevices(KVXSDL::SDLClassAllDevices);
        // Fatal, as the next line takes the first element. The single device is also what the
        // selection tests below build on.
        ASSERT_EQ(1u, ids.size());
        id = ids[0];
        ASSERT_TRUE(KVXSDL::SDLSelectDiagDevice(id));
        console = machine.frameworkConsoles[0];
    }
    void TearDown() override
    {
        // Many tests leave their monitor running. It has to stop before the simulated machine goes
        // away, and while its context, a member of this fixture, still exists.
        KVXSDL::SDLStopControllerConsoleMonitor();
        LibraryMachine::TearDown();
    }

    // Keeps the order in which the controller received the requests, so index 0 is the first one
    // sent.
    std::vector<Bytes> cdbsOf(uint8_t opcode) const
    {
        std::vector<Bytes> cdbs;
        for (const auto& request : machine.frameworkControllers[0]->requests())
            if (request.opcode == opcode)
                cdbs.push_back(request.cdb);
        return cdbs;
    }

    std::string id;
    std::shared_ptr<ControllerConsole> console;
    Collected out;
};

TEST_F(ConsoleCalls, TheThreeCommandsOnTheWire)
{
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    // An empty line is still sent, and gives the shortest length on the wire.
    ASSERT_TRUE(KVXSDL::SDLSendContollerConsoleCommand(""));
    const std::string longest(252, 'x');
    ASSERT_TRUE(KVXSDL::SDLSendContollerConsoleCommand(longest));
    KVXSDL::SDLStopControllerConsoleMonitor();

    const std::vector<Bytes> notify = cdbsOf(0xD0);
    ASSERT_FALSE(notify.empty());
    EXPECT_EQ((Bytes{0x26, 0, 0, 0x01, 0x80, 0, 0xD0, 0x02, 0, 0}), notify[0]);
    const std::vector<Bytes> lines = cdbsOf(0x6A);
    ASSERT_EQ(2u, lines.size());
    // Byte 7 counts the line plus CR, LF and NUL: 0 + 3 gives 0x03, and 252 + 3 gives 0xFF, the
    // largest value one byte holds.
    EXPECT_EQ((Bytes{0x27, 0, 0, 0, 0, 0, 0x6A, 0x03, 0x00, 0}), lines[0]);
    EXPECT_EQ((Bytes{0x27, 0, 0, 0, 0, 0, 0x6A, 0xFF, 0x00, 0}), lines[1]);
    const std::vector<Bytes> cancels = cdbsOf(0xD1);
    ASSERT_FALSE(cancels.empty());
    EXPECT_EQ((Bytes{0x27, 0, 0, 0, 0, 0, 0xD1, 0, 0, 0}), cancels[0]);

    // The whole 512-byte buffer goes out: the line, CR, LF, NUL, zeros.
    for (const auto& request : machine.frameworkControllers[0]->requests()) {
        // Picks out the longest line by its length byte, leaving the empty one aside.
        if (request.opcode != 0x6A || request.cdb[7] != 0xFF)
            continue;
        ASSERT_EQ(512u, request.dataOut.size());
        EXPECT_EQ(longest, std::string(request.dataOut.begin(), request.dataOut.begin() + 252));
        EXPECT_EQ((Bytes{'\r', '\n', 0, 0}), Bytes(request.dataOut.begin() + 252, request.dataOut.begin() + 256));
    }
    EXPECT_EQ((std::vector<std::string>{"", longest}), console->lines());
}

TEST_F(ConsoleCalls, ALineOver252CharactersIsRefusedUnsent)
{
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    // One character over the limit: 253 + 3 is 256, which no longer fits the single length byte.
    EXPECT_FALSE(KVXSDL::SDLSendContollerConsoleCommand(std::string(253, 'y')));
    EXPECT_EQ((std::vector<std::string>{
                  "Command is too long. A maximum command length of 253 characters is supported.\n"}),
              out.all());
    // Checked twice, at the console and in the controller's request log, because a line could be
    // sent without being accepted.
    EXPECT_TRUE(console->lines().empty());
    EXPECT_TRUE(cdbsOf(0x6A).empty());
}

TEST_F(ConsoleCalls, ConsoleTextArrivesWholeAndInOrderBeforeTheSendReturns)
{
    const std::string full(80, 'F');
    // Queued before the monitor exists, so the test also covers text that was waiting when it
    // started. The two other event classes lie before and between the texts and must not split or
    // reorder them.
    console->queueEvent(0x0005, "not console text");
    console->queueText("boot ");
    console->queueText(full);
    console->queueEvent(0x000C, "nor this");
    console->setResponder([](const std::string& line) { return "you said " + line + "\r\n=> "; });
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    ASSERT_TRUE(KVXSDL::SDLSendContollerConsoleCommand("show"));
    // Read straight after the send with no wait, so the answer must already have been delivered.
    // Comparing pieces rather than joined text shows that none was cut or merged.
    EXPECT_EQ((std::vector<std::string>{"boot ", full, "you said show\r\n=> "}), out.all());
}

TEST_F(ConsoleCalls, AWaitingSendReturnsOnlyAfterTheEndOfTheAnswer)
{
    // The responder contributes no text, so the answer comes only from the thread below.
    console->setResponder([](const std::string&) { return std::string(); });
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    // The controller answers late: a "nothing to report" answer before any
    // text ends nothing; the text, then another one, ends the answer.
    std::thread controller([this] {
        // Waits until the line has arrived, so the early event cannot be taken before the command.
        while (console->lines().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        console->queueEvent(ControllerConsole::NothingToReport);
        // Lets the first event be consumed on its own before the text is queued.
        console->waitUntilIdle(std::chrono::seconds(10));
        console->queueText("late answer\r\n");
        console->waitUntilIdle(std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        console->queueEvent(ControllerConsole::NothingToReport);
    });
    const bool answered = KVXSDL::SDLSendContollerConsoleCommand("show");
    // Copied before the join, so text delivered after the send returned would be missing here and
    // fail the test.
    const std::vector<std::string> seen = out.all();
    controller.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ((std::vector<std::string>{"late answer\r\n"}), seen);
}

TEST_F(ConsoleCalls, AWaitingSendGivesUpAfterThirtySecondsWithoutAnAnswer)
{
    console->setResponder([](const std::string&) { return std::string(); });
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    // Measured on the simulator's clock, so thirty seconds need not pass in real time.
    const uint64_t before = sim->monotonicMicroseconds();
    EXPECT_FALSE(KVXSDL::SDLSendContollerConsoleCommand("hang"));
    const uint64_t waited = sim->monotonicMicroseconds() - before;
    // In microseconds: at least 30 seconds and less than 31.
    EXPECT_GE(waited, 30000000u);
    EXPECT_LT(waited, 31000000u);
    // A single entry shows that the line was not sent again after the time-out.
    EXPECT_EQ((std::vector<std::string>{"hang"}), console->lines());
    // The monitor still runs and answers the next line.
    console->setResponder(&ControllerConsole::defaultAnswer);
    EXPECT_TRUE(KVXSDL::SDLSendContollerConsoleCommand(""));
}

TEST_F(ConsoleCalls, ARefusedLineGivesItsSixStatusLines)
{
    Sim::BmicController::Fault refusal;
    refusal.commandStatus = 4;
    // The last argument limits the fault to one request, which lets the second send below succeed.
    machine.frameworkControllers[0]->injectFaultFor(0x6A, refusal, 1);
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    EXPECT_FALSE(KVXSDL::SDLSendContollerConsoleCommand("show"));
    // Six separate callbacks, not one text with six lines. The status 4 set above shows up as
    // 0x0004, and the other fields are zero.
    EXPECT_EQ((std::vector<std::string>{"Error Sending BMIC command.Command Status: 0x0004\n",
                                        "      Low-level Status: 0x00000000\n", "      SCSI Status: 0x00\n",
                                        "      Sense Key: 0x00\n", "      ASC: 0x00\n", "      ASCQ: 0x00\n"}),
              out.all());
    // The monitor keeps running.
    EXPECT_TRUE(KVXSDL::SDLSendContollerConsoleCommand(""));
}

TEST_F(ConsoleCalls, OneMonitorAtATimeAndStopsThatEndItsThread)
{
    // A stop with no monitor must not send a cancel to the controller.
    KVXSDL::SDLStopControllerConsoleMonitor();
    EXPECT_EQ(0u, console->cancels());

    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    // This extra reference keeps the monitor object alive after the library drops its own, so its
    // thread flag can still be read after the stop.
    const KVXCOMMON::shared_ptr<KVXSDL_PRIVATE::ConsoleMonitor> first = SDLGlobals.m_consoleMonitor;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->m_threadRunning);
    Collected second;
    // The second start neither replaces the monitor nor redirects the text: the answer to "help"
    // goes to the first collector only.
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &second);
    EXPECT_EQ(first.get(), SDLGlobals.m_consoleMonitor.get());
    ASSERT_TRUE(KVXSDL::SDLSendContollerConsoleCommand("help"));
    EXPECT_NE(std::string::npos, out.joined().find("Commands:"));
    EXPECT_TRUE(second.all().empty());

    // Stopped right after a start: the thread has ended when the stop
    // returns, and a second stop does nothing.
    KVXSDL::SDLStopControllerConsoleMonitor();
    EXPECT_FALSE(SDLGlobals.m_consoleMonitor);
    EXPECT_FALSE(first->m_threadRunning);
    // Taken as a baseline, since only a minimum of one cancel is required; the second stop must
    // leave the number unchanged.
    const unsigned cancels = console->cancels();
    EXPECT_GE(cancels, 1u);
    KVXSDL::SDLStopControllerConsoleMonitor();
    EXPECT_EQ(cancels, console->cancels());
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    KVXSDL::SDLStopControllerConsoleMonitor();
    EXPECT_FALSE(first->m_threadRunning);
    // No notify request may be left pending at the controller once the monitor is gone.
    EXPECT_EQ(0u, console->notifiesWaiting());
}

TEST_F(ConsoleCalls, ASendWithoutMonitorGoesOutOnceAndSilently)
{
    // Succeeds without waiting for an answer, and the check for 0xD0 shows that no notify request
    // was made.
    EXPECT_TRUE(KVXSDL::SDLSendContollerConsoleCommand("show"));
    EXPECT_EQ((std::vector<std::string>{"show"}), console->lines());
    EXPECT_TRUE(cdbsOf(0xD0).empty());
    Sim::BmicController::Fault refusal;
    refusal.commandStatus = 4;
    machine.frameworkControllers[0]->injectFaultFor(0x6A, refusal, 1);
    EXPECT_FALSE(KVXSDL::SDLSendContollerConsoleCommand("show"));
    // The length limit applies without a monitor too, though there is no callback to report it to.
    EXPECT_FALSE(KVXSDL::SDLSendContollerConsoleCommand(std::string(253, 'z')));
    EXPECT_FALSE(SDLGlobals.m_consoleMonitor);
}

TEST_F(ConsoleCalls, NoMonitorWithoutOneSelectedBmicDevice)
{
    struct Case {
        const char* name;
        std::vector<std::string> selection;
    };
    // The root is a recorded device, so this case gets past the lookup and must be turned down for
    // its missing transport.
    SDLGlobals.m_diagDevices["ROOT-ID"] = SDLGlobals.m_pRoot; // recorded, but no BMIC transport
    const Case cases[] = {
        {"none", {}},
        {"two", {id, id}},
        {"unrecorded", {"NOT-RECORDED"}},
        {"not a BMIC device", {"ROOT-ID"}},
    };
    for (const Case& c : cases) {
        SDLGlobals.m_selectedDevices.clear();
        for (const std::string& selected : c.selection)
            SDLGlobals.m_selectedDevices.push_back(selected);
        KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
        EXPECT_FALSE(SDLGlobals.m_consoleMonitor) << c.name;
        EXPECT_FALSE(KVXSDL::SDLSendContollerConsoleCommand("show")) << c.name;
        // Run in each case, so that a monitor started by mistake could not carry over into the
        // next.
        KVXSDL::SDLStopControllerConsoleMonitor();
    }
    // Looking up an unknown id must not create an entry for it, as a map's operator[] would.
    EXPECT_EQ(0u, SDLGlobals.m_diagDevices.count("NOT-RECORDED"));
    EXPECT_TRUE(console->lines().empty());
    EXPECT_TRUE(out.all().empty());
}

TEST_F(ConsoleCalls, AMonitorWithoutItsThreadNeitherWaitsNorHangs)
{
    // No thread can start: the monitor stays without one.
    sim->failThreadStart(EAGAIN);
    KVXSDL::SDLStartControllerConsoleMonitor(&Collected::callback, &out);
    // Reset at once, so that only the monitor's own thread start fails.
    sim->failThreadStart(0);
    ASSERT_TRUE(SDLGlobals.m_consoleMonitor);
    EXPECT_FALSE(SDLGlobals.m_consoleMonitor->m_threadRunning);
    const uint64_t before = sim->monotonicMicroseconds();
    EXPECT_FALSE(KVXSDL::SDLSendContollerConsoleCommand("show"));
    // Under one simulated second, so the send did not sit out the thirty-second time-out.
    EXPECT_LT(sim->monotonicMicroseconds() - before, 1000000u);
    // The line went out all the same; the false result means that no answer could be awaited, not
    // that nothing was sent.
    EXPECT_EQ((std::vector<std::string>{"show"}), console->lines());
    KVXSDL::SDLStopControllerConsoleMonitor();
    EXPECT_FALSE(SDLGlobals.m_consoleMonitor);
    // Without a thread there is no waiting notify request to cancel.
    EXPECT_EQ(0u, console->cancels());
}

} // namespace
