/*
 * Drives a fake library through building, reading, serialising and releasing its device tree,
 * where a plan decides how each build ends. A test sets the plan, makes its calls and then judges
 * the returned status, the current tree, the shared log of what the fake systems did, and the text
 * of the error file. Two tests stand apart: one counts the handles on a system, the other checks
 * that the debugging globals live as long as the outer guard object.
 */
#include "RaidLib/library/NexlorInit.h"
#include "RaidLib/locks/OsThreadLocker.h"
#include "RaidLib/debug/StorDebugInfo.h"
#include "tests/RaidLib/DebugFilesFixture.h"
#include "tests/RaidLib/FakeBackEnd.h"

#include <gmock/gmock.h>

#include <cstring>

namespace RaidLibTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LibraryObject : public DebugFiles {
protected:
    // The log must be declared before the library: members are initialised in order, and the
    // library takes this pointer when it is made.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::unique_ptr<FakeLibrary> library = std::make_unique<FakeLibrary>(log);

    // Gives empty text while no error file exists, so a test can look for a message without first
    // checking that anything was reported.
    std::string errors() { return exists("qorerror.txt") ? file("qorerror.txt") : ""; }
};

TEST_F(LibraryObject, ControllerCountNeedsACurrentTree)
{
    // 77 is a marker that the plan does not use. Finding it again after the call proves that a
    // refused call leaves the out-argument unwritten.
    unsigned long count = 77;
    Ret r = library->getControllerCount(count);
    EXPECT_EQ(r.ReturnCode, -2);
    EXPECT_EQ(r.SignedReturnValue, 0);
    EXPECT_EQ(count, 77u);
    EXPECT_THAT(errors(), HasSubstr("Nexlor: Line #: "));
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: curSystem==NULL, paramValue=0 ***"));

    library->plan.controllerCount = 3;
    // Count 3 and status 9 differ, so the checks below can tell the number written to the
    // out-argument from the status that is returned.
    library->plan.countStatus.UnsignedReturnValue = 9;
    EXPECT_EQ(library->getSystemConfig(), Ret(0));
    r = library->getControllerCount(count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(r.UnsignedReturnValue, 9u) << "the back end's status is passed on";
}

TEST_F(LibraryObject, EveryBuildReplacesTheCurrentTreeEvenWhenItFails)
{
    library->plan.buildStatus = Ret(-5);
    library->plan.buildStatus.APIReturnCode = 0x22;
    Ret r = library->getSystemConfig();
    EXPECT_EQ(r, library->plan.buildStatus);
    ASSERT_NE(library->current(), nullptr) << "a failed build is still made current";
    EXPECT_EQ(library->current()->builtThrough, library.get());
    // Two adapters make indexes 0 and 1 valid. Index 2 is the first one past the end and must give
    // null.
    EXPECT_EQ(library->getNumAdapters(), 2u);
    EXPECT_NE(library->getAdapter(1), nullptr);
    EXPECT_EQ(library->getAdapter(2), nullptr);

    library->plan.buildStatus = Ret(0);
    EXPECT_EQ(library->getSystemConfigForSingleAdapter(4), Ret(0));
    EXPECT_EQ(library->getNumAdapters(), 1u);
    // The order matters: System 2 is created and fully built before System 1 is deleted, so the
    // old tree goes only once its replacement is ready.
    EXPECT_THAT(*log, ElementsAre("System 1 buildChildren", "System 2 buildChildrenForSingleAdapter 4",
                                  "deleted System 1"));
    // The log can still be read after this because the fixture holds its own share of it.
    library.reset();
    EXPECT_EQ(log->back(), "deleted System 2") << "the library releases its tree";
}

TEST_F(LibraryObject, MissingOrThrowingNewSystemIsAResourceError)
{
    library->newSystemFails = true;
    EXPECT_EQ(library->getSystemConfig().ReturnCode, -3);
    // The first fault is switched off before the second is switched on, so each of the two calls
    // meets one fault only: a null result, then an exception.
    library->newSystemFails = false;
    library->newSystemThrows = true;
    EXPECT_EQ(library->getSystemConfigForSingleAdapter(0).ReturnCode, -3);
    // No tree was ever made current here, and asking for the number of adapters must then give 0.
    EXPECT_EQ(library->getNumAdapters(), 0u);
    EXPECT_THAT(errors(), HasSubstr("*** Resource Error: pNewSystem = newSystem() ***"));
}

TEST_F(LibraryObject, ThrowingDiscoveryIsCaught)
{
    // The exception starts inside the build, after the system was made. It must end as status -13
    // and a line in the error file, not leave the call.
    library->plan.buildThrows = true;
    EXPECT_EQ(library->getSystemConfig().ReturnCode, -13);
    EXPECT_THAT(errors(), HasSubstr("*** Exception Caught ***"));
}

TEST_F(LibraryObject, XmlIsHandedOutInANewArrayAndCopiedToTheConfigurationFile)
{
    char* text = new char[4]{'o', 'l', 'd', '\0'}; // freed by the library
    EXPECT_EQ(library->getSystemConfig(&text), Ret(0));
    ASSERT_NE(text, nullptr);
    const std::string xml = "<System><Controller controllerID=\"0\"/><Controller controllerID=\"1\"/></System>";
    EXPECT_STREQ(text, xml.c_str());
    EXPECT_THAT(file("qorconfig.xml"), HasSubstr(xml + "\n"));

    // The array from the previous call goes in again, so this also replaces a text that the
    // library itself allocated.
    EXPECT_EQ(library->getUserConfig(&text), Ret(0));
    EXPECT_THAT(text, HasSubstr("<System user=\"1\">"));
    EXPECT_EQ(library->systemsMade, 2) << "both build a new tree";

    // After this the pointer is stale and is not read again. A null pointer is accepted as well
    // and reports success.
    EXPECT_EQ(library->freeBuffer(text), Ret(0));
    EXPECT_EQ(library->freeBuffer(nullptr), Ret(0));

    Ret r = library->getSystemConfig(nullptr);
    EXPECT_EQ(r.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: pXmlOUT==NULL, paramValue=0 ***"));
    EXPECT_EQ(library->systemsMade, 2) << "nothing is built for a bad parameter";
}

TEST_F(LibraryObject, FailedNewSystemLeavesTheCallersTextAlone)
{
    // A good tree is made current first. Without it, the null text below would not show that the
    // old tree is kept from being written in place of the new one.
    library->getSystemConfig();
    library->newSystemFails = true;
    char* text = nullptr;
    EXPECT_EQ(library->getSystemConfig(&text).ReturnCode, -3);
    EXPECT_EQ(text, nullptr) << "the old tree is not written when the new one could not be made";
}

TEST_F(LibraryObject, CachedConfigurationBuildsOnlyWhenNeeded)
{
    char* text = nullptr;
    library->getCachedSystemConfig(&text);
    // The first cached read finds no tree and builds one; the second finds that tree and reuses
    // it, so the count stays at 1.
    library->getCachedSystemConfig(&text);
    EXPECT_EQ(library->systemsMade, 1);
    EXPECT_FALSE(exists("qorconfig.xml")) << "the cached read does not write the configuration file";

    library->plan.controllers.clear();
    // This is build number 2 and yields a tree without controllers. The cached read that follows
    // does not settle for it and makes number 3.
    library->getSystemConfig();
    library->getCachedSystemConfig(&text);
    EXPECT_EQ(library->systemsMade, 3) << "a tree without controllers is built again";
    delete[] text;
}

TEST_F(LibraryObject, XmlConfigWritesOnlyAnExistingTree)
{
    char* text = nullptr;
    // This call never builds: without a current tree it reports -3, and the caller's pointer stays
    // null.
    Ret r = library->getXmlConfig(&text);
    EXPECT_EQ(r.ReturnCode, -3);
    EXPECT_EQ(text, nullptr);
    EXPECT_THAT(errors(), HasSubstr("*** Resource Error: curSystem == NULL ***"));

    library->getSystemConfig();
    EXPECT_EQ(library->getXmlConfig(&text), Ret(0));
    EXPECT_THAT(text, HasSubstr("controllerID=\"1\""));
    EXPECT_EQ(library->systemsMade, 1);
    delete[] text;
}

TEST_F(LibraryObject, DisablingDebugLogsAsksAThrowAwaySystem)
{
    library->plan.disableStatus = Ret(-5);
    library->plan.disableStatus.APIReturnCode = 7;
    EXPECT_EQ(library->disableDebugLogs(), library->plan.disableStatus);
    EXPECT_TRUE(disableDebugLog);
    EXPECT_THAT(*log, ElementsAre("System 1 disableDebugLogging", "deleted System 1"));
    EXPECT_EQ(library->current(), nullptr);

    library->newSystemFails = true;
    // With no system to ask, the call still reports 0, unlike the builds, which give -3 in the
    // same case.
    EXPECT_EQ(library->disableDebugLogs(), Ret(0));
}

TEST(RefSystem, CountsHandlesAndDeletesWithTheLast)
{
    auto log = std::make_shared<Log>();
    FakeSystem* system = new FakeSystem(1, FakePlan(), log);
    {
        // The handle counts itself on the raw pointer, so the handles own the system from here on
        // and the test must not delete it.
        RefSystem first(system);
        {
            RefSystem second(first);
            EXPECT_EQ(system->refCount, 2u);
            second.Set(system);
            EXPECT_EQ(system->refCount, 2u) << "setting the System already held changes nothing";
            // Going through a reference makes the next line a self-assignment. The count has to
            // come out at 2, neither 1 nor 3.
            const auto& itself = second;
            second = itself;
            EXPECT_EQ(system->refCount, 2u);
        }
        EXPECT_EQ(system->refCount, 1u);
        EXPECT_TRUE(log->empty());
        // This takes the count from 1 to 0 and deletes the system. The raw pointer is stale
        // afterwards, so only the log is read from here on.
        first.Set(nullptr);
        EXPECT_FALSE(first);
        EXPECT_THAT(*log, ElementsAre("deleted System 1"));
    }
    // The handle was already empty when its scope ended, so its destructor must not add a second
    // deletion.
    EXPECT_EQ(log->size(), 1u);
}

TEST_F(DebugFiles, NexlorInitRunsOnce)
{
    ASSERT_FALSE(NexlorInit::isInstance);
    {
        NexlorInit first;
        EXPECT_NE(pNexlorGlobalThreadLocker, nullptr);
        {
            NexlorInit second;
        }
        EXPECT_NE(pNexlorGlobalThreadLocker, nullptr) << "a second guard does not tear down";
        EXPECT_NE(storDebugInfo[NEXLOR_TYPE_QOR], nullptr);
    }
    EXPECT_EQ(pNexlorGlobalThreadLocker, nullptr);
    EXPECT_EQ(storDebugInfo[NEXLOR_TYPE_QOR], nullptr);
    // The flag is shared by the whole process, and the assertion at the top needs it false, so it
    // is put back for a repeated run.
    NexlorInit::isInstance = false;
}

} // namespace
} // namespace RaidLibTest
