#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/fsa/FsaPasswordCallback.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"

#include <gmock/gmock.h>

#include <cstring>
#include <stdexcept>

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
        controller->deleteAllChildren();
        controller.reset();
        EXPECT_EQ(sim->openDescriptors(), 0u);
        QorAdapterWorld::TearDown();
    }

    // A frame method that sends one request with the handle it gets.
    Ret probe(const RaidObject* object, FSA_STATUS answer = FSA_STS_SUCCESS)
    {
        bodyRan = false;
        return runFsaCall("FrameProbe::probe()", Source, __LINE__, object, [&](FsaCallScope& call) {
            bodyRan = true;
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle == nullptr)
                return;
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

TEST_F(FsaCallFrameTest, CredentialsNeverReachATraceOrLog)
{
    sim->addFile("/var/log/qortrace.txt", "");
    sim->addFile("/var/log/fsaapi.txt", "");
    setFsaOpenCredentials("operator", "s3cret-word");
    EXPECT_EQ(probe(controller.get(), 6).ReturnCode, -5);
    controller->fsaClose();
    EXPECT_TRUE(controller->isFsaOpen(nullptr));
    clearFsaOpenCredentials();
    for (const char* file : {"/var/log/qortrace.txt", "/var/log/fsaapi.txt", "/var/log/qorerror.txt"})
        EXPECT_THAT(sim->readFile(file), Not(HasSubstr("s3cret-word"))) << file;
    EXPECT_THAT(sim->readFile("/var/log/qortrace.txt"), HasSubstr("FrameProbe::probe() IN"));
}

TEST(FsaPasswordCallbackTest, AnswersTheSettingWhichIsEmptyByDefault)
{
    char user[FsaCredentialBufferSize];
    char password[FsaCredentialBufferSize];
    std::memset(user, 'x', sizeof user);
    std::memset(password, 'x', sizeof password);
    EXPECT_EQ(fsaPasswordCallback(user, password, nullptr), 1);
    EXPECT_STREQ(user, "");
    EXPECT_STREQ(password, "");

    setFsaOpenCredentials("operator", std::string(400, 'p'));
    EXPECT_EQ(fsaPasswordCallback(user, password, nullptr), 1);
    EXPECT_STREQ(user, "operator");
    EXPECT_EQ(std::strlen(password), FsaCredentialBufferSize - 1); // cut to the buffer
    clearFsaOpenCredentials();
    fsaPasswordCallback(user, password, nullptr);
    EXPECT_STREQ(user, "");
    EXPECT_STREQ(password, "");
}

} // namespace
} // namespace QorTest
