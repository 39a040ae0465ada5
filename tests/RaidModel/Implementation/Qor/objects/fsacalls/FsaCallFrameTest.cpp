/*
 * Runs small probe bodies through runFsaCall on a simulated adapter and checks how each outcome
 * becomes a Ret: 0 for success, -1 for a framework-family controller, -2 for a bad parameter, -5
 * for a failed call, -6 when no handle was obtained and -13 for an exception. The frame gives the
 * body a call scope; the body asks it for a write handle and reports statuses to it, and the frame
 * closes the handle when the body ends. Descriptor and open counts of the simulator confirm that.
 * The password callback is tested apart from the frame.
 */
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/fsa/FsaPasswordCallback.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"

#include <gmock/gmock.h>

#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* Source = "RaidModel/Implementation/Qor/FrameProbe";
constexpr const char* BusyLine = "*** Busy: Failed to obtain FSA API adapter write handle ***";

class FsaCallFrameTest : public QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        _tagFSA_ADAPTER_ENUM_INFO record = enumerationRecord();
        controller = std::make_unique<QorAdapter>(&record, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(controller->getAdapterHandle(), nullptr);
    }
    void TearDown() override
    {
        // The order matters: children go before their controller, and the descriptor count can
        // reach zero only after the controller has given up its own handle.
        controller->deleteAllChildren();
        controller.reset();
        EXPECT_EQ(sim->openDescriptors(), 0u);
        QorAdapterWorld::TearDown();
    }

    // A frame method that sends one request with the handle it gets.
    Ret probe(const RaidObject* object, FSA_STATUS answer = FSA_STS_SUCCESS)
    {
        // Cleared on each probe, so a body that never runs is not hidden by an earlier one that
        // did.
        bodyRan = false;
        return runFsaCall("FrameProbe::probe()", Source, __LINE__, object, [&](FsaCallScope& call) {
            bodyRan = true;
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            // The failed open has already settled the result; going on would use a null handle.
            if (handle == nullptr)
                return;
            // Read while the handle is open, because the frame closes it before probe() returns.
            accessSeen = UtilGetContextFromHandle(handle)->m_generalInfo.accessMode;
            call.check(__LINE__, "FsaProbe(x,FSA_PROBE_ONE)", answer);
        });
    }

    std::unique_ptr<QorAdapter> controller;
    bool bodyRan = false;
    FSA_ACCESS accessSeen = FSA_ACC_UNKNOWN;
};

TEST_F(FsaCallFrameTest, CallRunsOnAReadWriteHandleThatIsClosedAfterwards)
{
    // Not zero: the controller keeps a handle of its own open, so the test compares counts.
    const size_t before = sim->openDescriptors();
    Ret ret = probe(controller.get());
    EXPECT_EQ(ret, Ret(0));
    EXPECT_EQ(accessSeen, FSA_ACC_READ_WRITE);
    EXPECT_EQ(sim->openDescriptors(), before);
}

TEST_F(FsaCallFrameTest, FailedCallGivesMinusFiveWithTheCallText)
{
    Ret ret = probe(controller.get(), 145);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 145);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: FsaProbe(x,FSA_PROBE_ONE) fsaStatus=145 ***"));
}

TEST_F(FsaCallFrameTest, ObjectOfAnotherClassGetsNoHandle)
{
    // The chunk hangs below a working controller, but a write handle is not given for its class.
    // The result is -6 with API status 0 because no open was tried, unlike a failed open, which
    // carries its status.
    Chunk* chunk = new Chunk();
    controller->addChild(chunk);
    sim->clearCalls();
    Ret ret = probe(chunk);
    EXPECT_EQ(ret.ReturnCode, -6);
    EXPECT_EQ(ret.APIReturnCode, 0);
    EXPECT_EQ(nodeOpens(), 0u);
    EXPECT_THAT(errors(), HasSubstr(BusyLine));
    EXPECT_THAT(errors(), Not(HasSubstr("FsaOpenAdapter2A")));
}

TEST_F(FsaCallFrameTest, FailedOpenGivesMinusSixWithTheOpenStatus)
{
    model().paused = true; // the open answers 301; the frame does not retry
    Ret ret = probe(controller.get());
    EXPECT_EQ(ret.ReturnCode, -6);
    EXPECT_EQ(ret.APIReturnCode, 301);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: FsaOpenAdapter2A(FSA_ACC_READ_WRITE) fsaStatus=301 ***"));
    EXPECT_THAT(errors(), HasSubstr(BusyLine));
}

TEST_F(FsaCallFrameTest, FrameworkFamilyControllerAnswersMinusOneWithoutOpening)
{
    // Set after construction, so the controller was opened as usual and only the later calls see
    // the other family.
    controller->setFeature(featBrisnelController, 1);
    sim->clearCalls();
    Ret ret = probe(controller.get());
    EXPECT_EQ(ret.ReturnCode, -1);
    EXPECT_FALSE(bodyRan);
    EXPECT_EQ(nodeOpens(), 0u);
    EXPECT_EQ(errors(), "");

    Chunk* chunk = new Chunk(); // objects below it too
    controller->addChild(chunk);
    EXPECT_EQ(probe(chunk).ReturnCode, -1);
}

TEST_F(FsaCallFrameTest, BadParameterAndExceptionKeepTheirFields)
{
    Ret bad = runFsaCall("FrameProbe::bad()", Source, __LINE__, controller.get(), [](FsaCallScope& call) {
        call.badParameter(__LINE__, "too many chunks specified", 257);
    });
    EXPECT_EQ(bad.ReturnCode, -2);
    EXPECT_EQ(bad.SignedReturnValue, 257);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: too many chunks specified, paramValue=257 ***"));

    const size_t before = sim->openDescriptors();
    // The exception replaces the -5 of the failed check with -13, but the API status 6 recorded
    // before it survives.
    Ret thrown = runFsaCall("FrameProbe::thrown()", Source, __LINE__, controller.get(), [](FsaCallScope& call) {
        ASSERT_NE(call.openWriteHandle(__LINE__), nullptr);
        call.check(__LINE__, "FsaProbe(x)", 6);
        throw std::runtime_error("out of room");
    });
    EXPECT_EQ(thrown.ReturnCode, -13);
    EXPECT_EQ(thrown.APIReturnCode, 6);
    EXPECT_THAT(errors(), HasSubstr("*** Exception Caught ***"));
    EXPECT_EQ(sim->openDescriptors(), before); // the handle closed on the way out
}

// The answer the firmware API gets when an open asks for credentials: an
// empty user and password, handed on through the open's own wrapper, and 1.
TEST_F(FsaCallFrameTest, PasswordCallbackAnswersAnEmptyUserAndPassword)
{
    // Filled with x first, so the terminators found afterwards must have been written by the
    // callback.
    char user[256], password[256];
    std::memset(user, 'x', sizeof user);
    std::memset(password, 'x', sizeof password);
    EXPECT_EQ(fsaPasswordCallback(user, password, controller.get()), 1);
    EXPECT_EQ(user[0], '\0');
    EXPECT_EQ(password[0], '\0');
    // Null buffers and a null object are tolerated and give the same answer.
    EXPECT_EQ(fsaPasswordCallback(nullptr, nullptr, nullptr), 1);

    FSA_PASSWORD_WRAPPER wrapper{fsaPasswordCallback, controller.get()};
    wchar_t wideUser[257], widePassword[257];
    std::wmemset(wideUser, L'x', 257);
    std::wmemset(widePassword, L'x', 257);
    EXPECT_EQ(PasswdCallbackWrapper(wideUser, widePassword, &wrapper), 1);
    EXPECT_EQ(std::wstring(wideUser), L"");
    EXPECT_EQ(std::wstring(widePassword), L"");
}

} // namespace
} // namespace QorTest
