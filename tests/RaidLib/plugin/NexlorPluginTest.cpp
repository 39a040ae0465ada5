#include "RaidLib/debug/StorDebugInfo.h"
#include "tests/RaidLib/DebugFilesFixture.h"
#include "tests/RaidLib/FakeBackEnd.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace RaidLibTest {
namespace {

using ::testing::HasSubstr;

constexpr uint64_t U = Addr::Unset;
constexpr uint64_t UC = Addr::UnsetChunk;
const Addr LogicalDrive1(1, U, 1, U, U, UC, U, U);
const Addr Drive3(1, U, U, 0, 3, UC, U, U);

class PluginFrame : public DebugFiles {
protected:
    void SetUp() override
    {
        DebugFiles::SetUp();
        sim->addFile("/var/log/qortrace.txt", "");
    }
    FakeObject& object(const Addr& addr)
    {
        return dynamic_cast<FakeObject&>(*library->current()->getChild(addr, true));
    }
    std::string errors() { return exists("qorerror.txt") ? file("qorerror.txt") : ""; }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::unique_ptr<FakeLibrary> library = std::make_unique<FakeLibrary>(log);
};

TEST_F(PluginFrame, NoCurrentTreeIsABadParameter)
{
    Ret r = library->setLogicalDriveName(LogicalDrive1, "data");
    EXPECT_EQ(r.ReturnCode, -2);
    EXPECT_EQ(r.SignedReturnValue, 0);
    EXPECT_THAT(errors(), HasSubstr("NexlorMethods: Line #: "));
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: curSystem==NULL ***"));
}

TEST_F(PluginFrame, FindsGrandchildrenAndPassesTheirStatusOnWhole)
{
    library->getSystemConfig();
    Ret failure(-5);
    failure.APIReturnCode = 0x1f;
    failure.RetryNumber = 2;
    failure.SenseKey = 3;
    failure.ErrorData1 = -1;
    object(LogicalDrive1).operation = [&] { return failure; };

    EXPECT_EQ(library->setLogicalDriveName(LogicalDrive1, "data"), failure);
    EXPECT_EQ(object(LogicalDrive1).calls, 1);
    EXPECT_EQ(library->frameWithFourClasses(Drive3), Ret(0)) << "a drive under a channel";
    EXPECT_EQ(object(Drive3).calls, 1);
    EXPECT_FALSE(exists("qorerror.txt"));
    EXPECT_THAT(file("qortrace.txt"), HasSubstr("Nexlor::setLogicalDriveName() IN"));
}

TEST_F(PluginFrame, UnknownAddressIsNotFoundWithEveryDigitOfItsIds)
{
    library->getSystemConfig();
    EXPECT_EQ(library->frameWithFourClasses(Addr(9)), Ret(-12));
    EXPECT_THAT(errors(), HasSubstr("*** Object Not Found (adapterID=0x00000009, channelID=0x7fffffff, "
                                    "deviceID=0x7fffffff, logicalDriveID=0x7fffffff, "
                                    "arrayID=0x7fffffff) ***"));

    address record = {-1, 0x7fffffff, 0x7fffffff, 0, 1};
    EXPECT_EQ(library->frameWithFourClasses(Addr(record)), Ret(-12));
    EXPECT_THAT(errors(), HasSubstr("adapterID=0xffffffffffffffff, channelID=0x00000000, "
                                    "deviceID=0x00000001"));
}

TEST_F(PluginFrame, WrongClassIsRefusedBeforeTheObjectIsCalled)
{
    library->getSystemConfig();
    Ret r = library->setLogicalDriveName(Drive3, "data");
    EXPECT_EQ(r.ReturnCode, -2);
    EXPECT_EQ(r.SignedReturnValue, 0);
    EXPECT_EQ(object(Drive3).calls, 0);
    EXPECT_THAT(errors(),
                HasSubstr("*** Bad Parameter: addrIN identified invalid object type, paramValue=0 ***"));
    EXPECT_EQ(library->frameWithFourClasses(Addr(1)).ReturnCode, -2) << "a controller is none of the four";
}

TEST_F(PluginFrame, ExceptionsBecomeMinus13AndTheScopeIsClosed)
{
    library->getSystemConfig();
    object(LogicalDrive1).operation = []() -> Ret { throw std::runtime_error("lost"); };
    EXPECT_EQ(library->setLogicalDriveName(LogicalDrive1, "data"), Ret(-13));
    EXPECT_THAT(errors(), HasSubstr("*** Exception Caught ***"));
    EXPECT_EQ(storDebugInfo[NEXLOR_TYPE_QOR]->traceDepth(), 0u);
    EXPECT_THAT(file("qortrace.txt"), HasSubstr("Nexlor::setLogicalDriveName() OUT"));
}

TEST_F(PluginFrame, ProxyBuildFilesControllersUnderTheProxy)
{
    FakeSystem proxy(99, FakePlan(), log);
    auto other = std::make_unique<FakeLibrary>(log);
    EXPECT_EQ(library->getSystemConfigWithProxy(&proxy, other.get()), Ret(0));
    ASSERT_NE(library->current(), nullptr);
    EXPECT_EQ(library->current()->builtThrough, other.get()) << "discovery through the given library";
    EXPECT_EQ(library->getNumAdapters(), 0u);
    EXPECT_EQ(proxy.getNumAdapters(), 2u);

    library->newSystemFails = true;
    EXPECT_EQ(library->getSystemConfigWithProxy(&proxy, other.get()).ReturnCode, -3);
    EXPECT_THAT(errors(), HasSubstr("NexlorPlugin: Line #: "));
}

} // namespace
} // namespace RaidLibTest
