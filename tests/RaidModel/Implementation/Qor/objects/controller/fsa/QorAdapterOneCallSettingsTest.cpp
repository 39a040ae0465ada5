// The one-call settings and actions and the SSD-cache settings of a
// firmware-API controller over a simulated adapter: for each, the guard it
// stops at (code, firmware-API code, nothing opened) or the request it
// sends, with the alarm's two requests and the data-scrub values.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/ctrequests/adapter/CtVerifyRequests.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "simulator/aac/services/AacAlarm.h"
#include "simulator/aac/logical/AacSsdCachePool.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

namespace {

using ::testing::HasSubstr;
// Container subcommand that verifyDelays() picks out of the adapter's request log; the delay
// travels as the request's first parameter.
constexpr uint32_t SetVerifyDelay = 205;

// Fixture that builds a QorAdapter over the simulated adapter for each test. Guards are told apart
// from sent requests by what the simulation recorded: nodeOpens() for handles, containerRequests()
// for container commands, and the alarm's own list of sent requests. Tests switch features on the
// controller itself, so a guard can be reached whatever the adapter announced.
class QorAdapterOneCallSettingsTest : public QorTest::QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        // The option bits and the cache pool are put in place before the controller is
        // constructed, so that anything it reads from the adapter while being built already
        // reflects them.
        model().options2 |= (1u << FSA_OPT2_DYN_PROPS) | (1u << FSA_OPT2_VERIFY_DAYS);
        model().options3 |= (1u << FSA_OPT3_SSD_CACHE_POOL) | (1u << FSA_OPT3_DIRTY_DATA_QUERY);
        pool = Sim::AacSsdCachePoolModel::install(*adapter);
        _tagFSA_ADAPTER_ENUM_INFO info = enumerationRecord();
        Ret ret(0);
        // The constructor reports failure through ret, not by a null pointer. The assertion on it
        // is fatal, so a controller that failed to build keeps the test body from running.
        controller.reset(new QorAdapter(&info, nullptr, 0, nullptr, &ret));
        ASSERT_EQ(0, ret.ReturnCode) << errors();
    }
    void TearDown() override
    {
        // Fixture members are normally destroyed after TearDown() has returned. Resetting here
        // ends the controller while the world it works on is still in place.
        controller.reset();
        QorAdapterWorld::TearDown();
    }
    // Lists the delays in the order they were sent, from everything logged so far. It does not
    // empty the log, so a test that wants one later request alone calls clearRequests() first.
    std::vector<uint32_t> verifyDelays()
    {
        std::vector<uint32_t> out;
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            if (request.subcommand == SetVerifyDelay)
                out.push_back(request.parameters[0]);
        return out;
    }

    std::unique_ptr<QorAdapter> controller;
    // Shared with the simulation: a test changes the adapter's cache answers by editing the
    // containers, dirty and cachingContainers lists through this pointer.
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool;
};

// Guards and notices: each ends before a handle is opened.
TEST_F(QorAdapterOneCallSettingsTest, GuardsAndNoticesOpenNothing)
{
    QorAdapter& c = *controller;
    using Q = QorAdapter;
    struct Case {
        const char* what;
        // May be null, for a row that needs no feature or state prepared.
        std::function<void(Q&)> setUp;
        std::function<Ret(Q&)> call;
        int code;
        uint32_t api;
        // Text expected somewhere in errors(); null where only the codes are compared.
        const char* line;
    };
    // Captures by copy, because the returned function runs in the loop below, long after the
    // arguments of flag are gone.
    auto flag = [](FeatureEnum f, int v) { return [=](Q& a) { a.setFeature(f, v); }; };
    // All rows run on one controller in this order, so a feature set by one row stays set for the
    // next. A row whose guard depends on a feature therefore sets it itself; keep to that when
    // adding or moving rows.
    const Case cases[] = {
        {"verify write without the feature", flag(featVerifyWriteSupport, 0),
         [](Q& a) { return a.setVerifyWrite(static_cast<EnumVerifyWriteSetting>(1)); }, -5, 746,
         "Verify Write Feature not supported on the controller"},
        {"verify write setting 2", flag(featVerifyWriteSupport, 1),
         [](Q& a) { return a.setVerifyWrite(static_cast<EnumVerifyWriteSetting>(2)); }, -5, 747,
         "Invalid verify write setting requested"},
        {"verify write already set",
         [](Q& a) {
             a.setFeature(featVerifyWriteSupport, 1);
             // Recording setting 1 first makes the call a repeat. Here a repeat is an error, -5
             // with 748, while an unchanged link rate, severity or DDR preservation answers 0 and
             // carries its notice in the firmware-API code.
             a.setVerifyWriteSetting(static_cast<EnumVerifyWriteSetting>(1));
         },
         [](Q& a) { return a.setVerifyWrite(static_cast<EnumVerifyWriteSetting>(1)); }, -5, 748,
         "Verify Write is already in the requested setting"},
        {"copy-back without the feature", flag(featCopyBack, 0), [](Q& a) { return a.setCopyBack(true); }, -1, 0,
         "!getFeature(FeatCopyBack)"},
        {"link rate unchanged", flag(featGlobalMaxSASPhyLinkRate, 1),
         [](Q& a) { return a.setGlobalMaxSASPhyLinkRate(static_cast<EnumGlobalMaxSASPhyLinkRate>(a.getGlobalMaxSASPhyLinkRate())); },
         0, 687, nullptr},
        {"severity unchanged", flag(featSmartHistoryLog, 1),
         [](Q& a) { return a.setMonitorLogSeverityLevel(a.getMonitorLogSeverityLevel()); }, 0, 685, nullptr},
        {"severity above the highest", flag(featSmartHistoryLog, 1),
         [](Q& a) {
             // One above the maximum the controller reports, so the row holds whatever that
             // maximum is. The answer is a notice: return code 0 with 686.
             return a.setMonitorLogSeverityLevel(
                 static_cast<EnumHistoryBufferLogSevLevel>(a.getMaxMonitorLogSeverityLevel() + 1));
         },
         0, 686, nullptr},
        {"DDR preservation unchanged", flag(featDDRCachePreservation, 1),
         [](Q& a) { return a.setDDRCachePreservation(a.getDdrCachePreservationEnabled()); }, 0, 675, nullptr},
        {"DDR preservation without the feature", flag(featDDRCachePreservation, 0),
         [](Q& a) { return a.setDDRCachePreservation(true); }, -1, 0, "Controller DDR cache preservation is not supported"},
        {"CPLD command 6", flag(featCpldUpdate, 1),
         [](Q& a) { return a.invokeCPLDCommand(static_cast<EnumCpldCommand>(6), static_cast<EnumUARTControlSubCommand>(1)); },
         -5, 7, "Invalid command specified"},
        {"CPLD update without the feature", flag(featCpldUpdate, 0),
         [](Q& a) { return a.invokeCPLDCommand(static_cast<EnumCpldCommand>(1), static_cast<EnumUARTControlSubCommand>(1)); },
         -5, 31, "The given CPLD command is not supported on this controller"},
        {"SEEPROM without the feature", flag(featSeepromUpdateFeature, 0),
         [](Q& a) { return a.invokeCPLDCommand(static_cast<EnumCpldCommand>(5), static_cast<EnumUARTControlSubCommand>(1)); },
         -5, 31, "Seeprom update is not supported on this controller"},
        {"log type 3", nullptr,
         [](Q& a) {
             // The log type is checked before the handle is opened, unlike the error counter,
             // which the next test shows being refused afterwards.
             return a.clearControllerLog(static_cast<EnumLogTypeRequest>(3), 0, 0, static_cast<EnumDeviceLogErrorCounter>(0));
         },
         -2, 0, "Invalid log type, paramValue=3"},
        {"drive cache modes 1 and 2", nullptr,
         [](Q& a) {
             return a.setPhysicalDriveCache(static_cast<EnumHardDriveCacheMode>(1), static_cast<EnumHardDriveCacheMode>(2));
         },
         -1, 0, nullptr},
        {"data scrub priority MediumHigh", nullptr,
         [](Q& a) { return a.setDataScrubRate(static_cast<EnumPriorityLevel>(3)); }, -2, 0, "paramValue=3"},
        {"read-write factor 0", nullptr, [](Q& a) { return a.setTembraRWFactor(0, 5); }, -2, 0,
         "The read, write balance factor should be in the range of 1 to 10"},
        {"read-write factor 11", nullptr, [](Q& a) { return a.setTembraRWFactor(5, 11); }, -2, 0, nullptr},
        {"SSD-cache 3.0 query without the feature", flag(featTB3Supported, 0),
         [](Q& a) {
             unsigned long long size = 0;
             return a.getTembraMaxSize(&size);
         },
         -1, 0, "Tembra 3.0 is not supported by this controller"},
        {"background check with the old cache only",
         [](Q& a) {
             a.setFeature(featTB3Supported, 0);
             a.setFeature(featTembraSupport, 1);
         },
         [](Q& a) { return a.setTembraBgCheck(true); }, -1, 0, "!getFeature(FeatTB3Supported)"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        // A std::function made from nullptr is empty, and calling it would throw
        // std::bad_function_call.
        if (cs.setUp)
            cs.setUp(c);
        // Counted after the row's preparation, so the comparison below covers the tested call
        // alone.
        const size_t opens = nodeOpens();
        Ret ret = cs.call(c);
        EXPECT_EQ(ret.ReturnCode, cs.code);
        EXPECT_EQ(ret.APIReturnCode, cs.api);
        if (cs.line != nullptr) {
            EXPECT_THAT(errors(), HasSubstr(cs.line));
        }
        EXPECT_EQ(nodeOpens(), opens) << "no read-write handle";
    }
}

TEST_F(QorAdapterOneCallSettingsTest, ARefusalAfterTheHandleStillOpensIt)
{
    // The error counter is checked once the handle is open; the alarm state
    // after the handle, so that without a handle it is -6.
    const size_t opens = nodeOpens();
    // Log type 0 passes the guard that stops type 3, which lets the call get as far as the counter
    // check.
    Ret counter = controller->clearControllerLog(static_cast<EnumLogTypeRequest>(0), 2147483647, 2147483647,
                                                 static_cast<EnumDeviceLogErrorCounter>(13));
    EXPECT_EQ(counter.ReturnCode, -2);
    // The refused argument comes back with the error: counter 13 gives SignedReturnValue 13.
    EXPECT_EQ(counter.SignedReturnValue, 13);
    EXPECT_GT(nodeOpens(), opens);

    // With the ioctl failing there is no handle, and the call ends with -6 before state 7 is
    // judged.
    adapter->failIoctl(0, EIO);
    Ret alarm = controller->setAlarmState(static_cast<EnumAlarmState>(7));
    // Lifts the failure. The same state 7 now gets its handle, reaches the state check and is
    // refused with -2, which proves the order of the two checks.
    adapter->failIoctl(0, 0, 0);
    EXPECT_EQ(alarm.ReturnCode, -6);
    EXPECT_EQ(controller->setAlarmState(static_cast<EnumAlarmState>(7)).ReturnCode, -2);
}

TEST_F(QorAdapterOneCallSettingsTest, SilencingADisabledAlarmEnablesItFirst)
{
    Sim::AacAlarm alarm(*adapter);
    alarm.setRecord(0, 0); // disabled
    // The controller answers getAlarmState() from what it last read, so each change to the
    // simulated record needs a refresh before the next request. The record (0, 0) reads as state
    // 2.
    controller->refreshAlarmState();
    ASSERT_EQ(static_cast<int>(controller->getAlarmState()), 2);
    ASSERT_EQ(controller->setAlarmState(static_cast<EnumAlarmState>(3)).ReturnCode, 0) << errors();
    std::vector<Sim::AacAlarm::Sent> sent = alarm.sent();
    // Fatal, because the two indexed reads below need both entries. Their order matters too: the
    // enabling request has to precede the silencing one.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].subcommand, Sim::AacAlarm::SetState);
    EXPECT_EQ(sent[1].subcommand, Sim::AacAlarm::OnOff);

    alarm.setRecord(2, 0); // enabled
    controller->refreshAlarmState();
    ASSERT_EQ(controller->setAlarmState(static_cast<EnumAlarmState>(3)).ReturnCode, 0) << errors();
    // The list keeps growing across the test: two requests from the disabled case plus one now
    // makes 3.
    EXPECT_EQ(alarm.sent().size(), 3u) << "only the silence request";
}

TEST_F(QorAdapterOneCallSettingsTest, DataScrubValues)
{
    // Stops at 2 because level 3 is refused with -2, as the guard table shows.
    for (int level = 0; level <= 2; ++level)
        ASSERT_EQ(controller->setDataScrubRate(static_cast<EnumPriorityLevel>(level)).ReturnCode, 0) << errors();
    // Each level is sent as level + 1, so levels 0, 1 and 2 give delays 1, 2 and 3.
    EXPECT_EQ(verifyDelays(), (std::vector<uint32_t>{1, 2, 3}));
    adapter->clearRequests();
    // The unsigned long argument selects the overload that takes a delay instead of a level: 30 is
    // sent unchanged, not mapped.
    ASSERT_EQ(controller->setDataScrubRate(30ul).ReturnCode, 0) << errors();
    EXPECT_EQ(verifyDelays(), std::vector<uint32_t>{30});
}

TEST_F(QorAdapterOneCallSettingsTest, FrameworkOnlyMembersAnswerMinusOneOnTheFramework)
{
    controller->setFeature(featBrisnelController, 1);
    EXPECT_EQ(controller->getExpanderCount().ReturnCode, -1);
    EXPECT_EQ(controller->resetController().ReturnCode, -1);
    EXPECT_EQ(controller->setTembraWrite(true).ReturnCode, -1);
    // Switched off again so that TearDown() destroys the controller with the feature off.
    controller->setFeature(featBrisnelController, 0);
}

TEST_F(QorAdapterOneCallSettingsTest, DirtyDataAnswersSetTheDirtyFlag)
{
    // Unwritten cache data is -5 with the firmware's code, and the flag set.
    pool->containers = {0, 2};
    // Container 2 is one of the pool's two containers, 0 and 2, so one dirty member is enough for
    // the whole answer to be dirty.
    pool->dirty = {2};
    Ret dirty = controller->isTembraHasDirtyData();
    EXPECT_EQ(dirty.ReturnCode, -5);
    EXPECT_NE(dirty.APIReturnCode, 1u);
    EXPECT_TRUE(controller->getTembraDirty());
    // The flag follows the latest answer: once the pool has no dirty container, the next query
    // returns 0 and clears it.
    pool->dirty.clear();
    EXPECT_EQ(controller->isTembraHasDirtyData().ReturnCode, 0) << errors();
    EXPECT_FALSE(controller->getTembraDirty());

}

// An adapter with the SSD cache's newer interface, whose list of cache
// logical drives ends at its first zero or fills the caller's room.
class QorAdapterSsdCacheListTest : public QorAdapterOneCallSettingsTest {
protected:
    void SetUp() override
    {
        // This bit has to precede the base SetUp(), which constructs the controller; the feature
        // below has to follow it, since there is no controller to set it on before.
        model().options3 |= 1u << FSA_OPT3_TEMBRA_NEWER;
        QorAdapterOneCallSettingsTest::SetUp();
        controller->setFeature(featTB3Supported, 1);
    }
};

TEST_F(QorAdapterSsdCacheListTest, AnEndedListIsASuccessAndAFullOneTheOverflow)
{
    // Each answer meets a room of four entries. {5, 7, 0} stops at the zero and counts 2. {5, 7,
    // 9, 11} has no zero within the room, so it is reported as an overflow with count 4.
    const struct {
        std::vector<uint32_t> answered;
        int returnCode;
        int32_t apiCode;
        int count;
    } cases[] = {
        {{5, 7, 0}, 0, 0, 2},
        {{}, 0, 0, 0},             // 642: no cache logical drive
        {{5, 7, 9, 11}, -5, 643, 4}, // 643: the list fills the room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answered.size());
        pool->cachingContainers = c.answered;
        int list[4] = {};
        // Carries the room in and the number of entries out, so it must be set to 4 again on each
        // pass.
        int count = 4;
        Ret ret = controller->getTembraContainerList(list, &count);
        EXPECT_EQ(ret.ReturnCode, c.returnCode) << errors();
        EXPECT_EQ(ret.APIReturnCode, c.apiCode);
        EXPECT_EQ(count, c.count);
        // Both rows with entries hold 7 in second place, so this also shows that an overflow still
        // hands over the entries that fitted.
        if (c.count != 0) {
            EXPECT_EQ(list[1], 7);
        }
    }
    EXPECT_THAT(errors(), HasSubstr("FsaGetTembraIndexList():FSA_TEMBRA_LIST_OVERFLOW fsaStatus=643"));
}

} // namespace
