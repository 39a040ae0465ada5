// The controller settings of framework-family controllers: which operation
// each one tests and performs, the argument texts, refusals, withheld
// operations and failed performs.
#include "tests/RaidModel/Implementation/Qor/FrameworkSettingsWorld.h"

#include <functional>

namespace {

using ::testing::HasSubstr;

// These names serve on both sides of a test: as keys into module().answers, where a refusal or a
// failing status is scripted for the operation, and as the argument of onlyCall, which says which
// operation the setting has to have performed.
constexpr const char* Basic = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";
constexpr const char* Advanced = "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS";
constexpr const char* Accelerator = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";

using Setting = std::function<Ret(QorAdapter&)>;

// One setting call with the outcome expected of it. The arguments are compared as a whole, so an
// argument too many or too few fails the row; they are not looked at when performed is null.
struct Row {
    const char* what;
    Setting call;
    const char* performed; // null: nothing is performed
    FrameworkSettingsWorld::Arguments arguments;
    int returnCode;
    // Queue depth and latency hand a refused input back here (3 and 6 in the table), while the
    // refused priorities 3 and 4 leave it 0.
    int signedValue;
};

class QorAdapterSettingsTest : public FrameworkSettingsWorld {};

// One adapter goes through the whole table, so a row also runs on whatever the rows before it left
// behind. A new setting needs only a row: the loop compares the return code, the signed value and
// the arguments of the performed operation.
TEST_F(QorAdapterSettingsTest, EachSettingPerformsItsOperationWithItsTexts)
{
    // Neighbouring rows mark where an accepted range ends. Expand priority 2 is sent as HIGH and 3
    // is refused; rebuild priority still takes 3 and refuses 4; latency takes 5 and refuses 6.
    // Performance mode 5 is different: it is not refused, the operation is performed with an empty
    // profile text and the result is 0. The post prompt value 4294967295 has the 32-bit pattern of
    // -1, which is the text that is sent.
    const Row rows[] = {
        {"post prompt, printed signed", [](QorAdapter& a) { return a.setPostPromptTimeOut(4294967295u); }, Basic,
         {{"ATTR_NAME_POST_PROMPT_TIMEOUT", "-1"}}, 0, 0},
        {"elevator sort", [](QorAdapter& a) { return a.setElevatorSort(true); }, Advanced,
         {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"}}, 0, 0},
        {"repair policy", [](QorAdapter& a) { return a.setInconsistencyRepairPolicy(false); }, Advanced,
         {{"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"}}, 0, 0},
        {"degraded optimization", [](QorAdapter& a) { return a.setDegradedPerformanceOptimization(true); }, Advanced,
         {{"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED"}}, 0,
         0},
        {"inconsistency events", [](QorAdapter& a) { return a.setConsistencyCheckInconsistencyEventNotification(false); },
         Advanced,
         {{"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
           "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE"}},
         0, 0},
        {"raid 1 write buffering", [](QorAdapter& a) { return a.setRAID1WriteBuffering(true); }, Advanced,
         {{"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"}}, 0, 0},
        {"no battery cache", [](QorAdapter& a) { return a.setNoBatteryWriteCache(false); }, Accelerator,
         {{"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED"}}, 0, 0},
        {"wait for cache room", [](QorAdapter& a) { return a.setWaitForCacheRoom(true); }, Accelerator,
         {{"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"}}, 0, 0},
        {"expand high", [](QorAdapter& a) { return a.setExpandPriority(static_cast<EnumPriorityLevel>(2)); }, Basic,
         {{"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_HIGH"}}, 0, 0},
        {"expand 3 refused", [](QorAdapter& a) { return a.setExpandPriority(static_cast<EnumPriorityLevel>(3)); },
         nullptr, {}, -2, 0},
        {"rebuild rapid", [](QorAdapter& a) { return a.setRebuildPriority(static_cast<EnumPriorityLevel>(3)); }, Basic,
         {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH"}}, 0, 0},
        {"rebuild 4 refused", [](QorAdapter& a) { return a.setRebuildPriority(static_cast<EnumPriorityLevel>(4)); },
         nullptr, {}, -2, 0},
        {"mnp delay", [](QorAdapter& a) { return a.setMNPDelay(12); }, Advanced, {{"ATTR_NAME_MNP_DELAY", "12"}}, 0, 0},
        {"surface scans", [](QorAdapter& a) { return a.setParallelSurfaceScanCount(4); }, Basic,
         {{"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "4"}}, 0, 0},
        {"cache ratio sends the read share", [](QorAdapter& a) { return a.setCacheRatio(60, 40); }, Accelerator,
         {{"ATTR_NAME_CACHE_RATIO_READ_PERCENT", "60"}}, 0, 0},
        {"spare mode", [](QorAdapter& a) { return a.setSpareActivationMode(true); }, "OPERATION_WRITE_SET_SPARE_MODE",
         {{"ATTR_NAME_SPARE_MODE", "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD"}}, 0, 0},
        {"boot controller", [](QorAdapter& a) { return a.setBootController(); }, "OPERATION_WRITE_SET_BOOT_CONTROLLER",
         {}, 0, 0},
        {"clear ris", [](QorAdapter& a) { return a.clearRisConfigOnController(); }, "OPERATION_WRITE_CLEAR_RIS", {}, 0,
         0},
        {"defaults", [](QorAdapter& a) { return a.setConfigurationToDefault(); }, "OPERATION_WRITE_CLEAR_CONFIGURATION",
         {}, 0, 0},
        {"queue depth 16", [](QorAdapter& a) { return a.setQueueDepth(static_cast<EnumQueueDepth>(16)); }, Advanced,
         {{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_16"}}, 0, 0},
        {"queue depth 3 refused", [](QorAdapter& a) { return a.setQueueDepth(static_cast<EnumQueueDepth>(3)); },
         nullptr, {}, -2, 3},
        {"latency 5", [](QorAdapter& a) { return a.setLatency(static_cast<EnumLatencySetting>(5)); }, Advanced,
         {{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10"}},
         0, 0},
        {"latency 6 refused", [](QorAdapter& a) { return a.setLatency(static_cast<EnumLatencySetting>(6)); }, nullptr,
         {}, -2, 6},
        {"performance vod", [](QorAdapter& a) { return a.setPerformanceMode(static_cast<EnumPerformanceMode>(21)); },
         Advanced, {{"ATTR_NAME_PERFORMANCE_PROFILE", "ATTR_VALUE_PERFORMANCE_PROFILE_VOD"}}, 0, 0},
        {"performance 5 sends no profile",
         [](QorAdapter& a) { return a.setPerformanceMode(static_cast<EnumPerformanceMode>(5)); }, Advanced,
         {{"ATTR_NAME_PERFORMANCE_PROFILE", ""}}, 0, 0},
        {"statistics reset", [](QorAdapter& a) { return a.resetStatisticsCounters(); }, "OPERATION_READ_PMS_DATA",
         {{"ATTR_NAME_RESET_PMS_COUNTERS", "ATTR_VALUE_RESET_PMS_COUNTERS_TRUE"},
          {"ATTR_NAME_PMS_DATA_TYPE", "ATTR_VALUE_PMS_DATA_TYPE_RAW"}},
         0, 0},
    };
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    // The statistics reset goes out through a read operation, OPERATION_READ_PMS_DATA, so reads
    // have to be recorded too for its row to find its call.
    module().recordReads = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared before each call, so that the record holds what this row performed and nothing
        // from discovery or from an earlier row.
        module().calls.clear();
        Ret ret = row.call(*adapter);
        EXPECT_EQ(row.returnCode, ret.ReturnCode);
        EXPECT_EQ(row.signedValue, ret.SignedReturnValue);
        // A refused input must stop before the operation: the -2 alone would not show that nothing
        // was performed.
        if (row.performed == nullptr)
            EXPECT_TRUE(module().calls.empty());
        else
            EXPECT_EQ(row.arguments, onlyCall(row.performed));
    }
    // A refusal leaves nothing on the shared operation for the next call.
    module().calls.clear();
    // Queue depth and MNP delay both use the advanced operation. Had the refused depth 7 left its
    // argument there, the delay's call would carry two arguments and the exact comparison with the
    // single "3" would fail.
    EXPECT_EQ(-2, adapter->setQueueDepth(static_cast<EnumQueueDepth>(7)).ReturnCode);
    EXPECT_EQ(0, adapter->setMNPDelay(3).ReturnCode);
    EXPECT_EQ(Arguments({{"ATTR_NAME_MNP_DELAY", "3"}}), onlyCall(Advanced));
}

// A withheld operation gives -5, with the reason mapped into APIReturnCode: the ARRAY_HAS_NO_GAPS
// reason becomes 909, and a reason text without a mapping of its own becomes 6.
TEST_F(QorAdapterSettingsTest, WithheldOperationsAnswerTheirReasonAndSendNothing)
{
    struct Case {
        const char* what;
        const char* withheld;
        Setting call;
        // Besides being the expected code, this picks the reason that the loop scripts: 909
        // selects ARRAY_HAS_NO_GAPS, any other value the unmapped reason. A case with a third code
        // would need the choice in the loop extended.
        int apiCode;
    } cases[] = {
        // The priorities are tested and carried by the basic operation.
        {"rebuild, basic withheld", Basic,
         [](QorAdapter& a) { return a.setRebuildPriority(static_cast<EnumPriorityLevel>(1)); }, 909},
        {"expand, basic withheld", Basic,
         [](QorAdapter& a) { return a.setExpandPriority(static_cast<EnumPriorityLevel>(0)); }, 909},
        // The presence test comes before the refusal of the input.
        {"queue depth 3, advanced withheld", Advanced,
         [](QorAdapter& a) { return a.setQueueDepth(static_cast<EnumQueueDepth>(3)); }, 909},
        // The performance mode has no presence test of its own, yet an
        // operation the device does not give is not used.
        {"performance, advanced withheld", Advanced,
         [](QorAdapter& a) { return a.setPerformanceMode(static_cast<EnumPerformanceMode>(0)); }, 909},
        {"unknown reason", Accelerator, [](QorAdapter& a) { return a.setCacheRatio(10, 90); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: reset() first, then the answer, then discover(), so that each case
        // works on an adapter discovered with just its own operation withheld.
        module().reset();
        module().answers[c.withheld].unavailableReason =
            c.apiCode == 909 ? "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS" : "ATTR_VALUE_UNAVAILABLE_REASON_NEW";
        QorAdapter* adapter = discover();
        ASSERT_NE(nullptr, adapter);
        Ret ret = c.call(*adapter);
        // For queue depth 3 this value shows the order of the checks. The same input gives -2 in
        // the settings table, where the operation is offered; here the missing operation is
        // noticed first and gives -5.
        EXPECT_EQ(-5, ret.ReturnCode);
        EXPECT_EQ(c.apiCode, ret.APIReturnCode);
        EXPECT_TRUE(module().calls.empty());
    }
}

// A configured controller with neither VOD nor FLS support is not offered
// the advanced operation; its priorities, in the basic block, are still set.
TEST_F(QorAdapterSettingsTest, PrioritiesNeedNoAdvancedOperation)
{
    // Scripted before discover(), so the adapter is discovered with the advanced operation already
    // withheld.
    module().answers[Advanced].unavailableReason = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    module().recordReads = true;
    // Drops what discovery recorded, so that onlyCall below sees the rebuild priority's call
    // alone.
    module().calls.clear();
    EXPECT_EQ(0, adapter->setRebuildPriority(static_cast<EnumPriorityLevel>(0)).ReturnCode);
    EXPECT_EQ(Arguments({{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_LOW"}}), onlyCall(Basic));
    module().calls.clear();
    EXPECT_EQ(0, adapter->setExpandPriority(static_cast<EnumPriorityLevel>(1)).ReturnCode);
    EXPECT_EQ(Arguments({{"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"}}), onlyCall(Basic));
    // The advanced settings stay refused.
    module().calls.clear();
    // Shows that the advanced operation really is withheld in this test; without it, the two
    // successes above would prove nothing about the priorities being independent of it.
    EXPECT_EQ(-5, adapter->setElevatorSort(true).ReturnCode);
    EXPECT_TRUE(module().calls.empty());
}

// Here the operations are offered and performed, but end in a scripted status. The elevator sort
// runs into the advanced operation's FAILURE and the rebuild priority into the basic operation's
// ARGUMENT_INVALID; both give -5 and differ in the API code, 6 against 7.
TEST_F(QorAdapterSettingsTest, FailedPerformsMapTheirStatus)
{
    module().answers[Advanced].status = "ATTR_VALUE_STATUS_FAILURE";
    module().answers[Basic].status = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    Ret failed = adapter->setElevatorSort(false);
    EXPECT_EQ(-5, failed.ReturnCode);
    // 6 is also the code for an unmapped unavailable reason, so the code alone does not tell a
    // failed operation from a withheld one.
    EXPECT_EQ(6, failed.APIReturnCode);
    Ret invalid = adapter->setRebuildPriority(static_cast<EnumPriorityLevel>(0));
    EXPECT_EQ(-5, invalid.ReturnCode);
    EXPECT_EQ(7, invalid.APIReturnCode);
    // The performance mode reports a general failure without a code.
    Ret performance = adapter->setPerformanceMode(static_cast<EnumPerformanceMode>(29));
    // The same failing advanced operation gave -5 and 6 for the elevator sort, so a caller cannot
    // treat the two settings' failures alike.
    EXPECT_EQ(-9, performance.ReturnCode);
    EXPECT_EQ(0, performance.APIReturnCode);
}

// The adapter is discovered twice, first without the operational attribute and then with it. The
// first call uses mode 1, which is within the range, so its -1 comes from the absent attribute and
// not from the input; a bad mode gives -2.
TEST_F(QorAdapterSettingsTest, PowerModeNeedsTheOperationalAttribute)
{
    QorAdapter* bare = discover();
    ASSERT_NE(nullptr, bare);
    Ret without = bare->setPowerMode(static_cast<EnumPowerMode>(1));
    EXPECT_EQ(-1, without.ReturnCode) << "nothing is sent, so nothing is reported as done";
    EXPECT_TRUE(module().calls.empty());

    // Added before the second discover(), because the setting goes by the attributes the adapter
    // had when it was discovered.
    script().attributes["ATTR_NAME_POWER_MODE_OPERATIONAL"] = "ATTR_VALUE_POWER_MODE_OPERATIONAL_LOW";
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    EXPECT_EQ(0, adapter->setPowerMode(static_cast<EnumPowerMode>(2)).ReturnCode);
    EXPECT_EQ(Arguments({{"ATTR_NAME_POWER_MODE", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED"}}),
              onlyCall("OPERATION_WRITE_SET_POWER_MODE"));
    // Without this the record would still hold the call for mode 2, and the check that the refused
    // mode 4 performed nothing would fail.
    module().calls.clear();
    Ret refused = adapter->setPowerMode(static_cast<EnumPowerMode>(4));
    EXPECT_EQ(-2, refused.ReturnCode);
    EXPECT_EQ(4, refused.SignedReturnValue);
    EXPECT_TRUE(module().calls.empty());
}

// The mode decides what becomes of the delay. Mode 2 sends 1 and 0 whatever delay was passed (17
// here); mode 1 brings 500 down to 300, with 3000 in the extended argument; mode 0 with delay 3
// sends 30 in both. Mode 3 sends zeros, but gives -1 when the aggressive attribute is published.
TEST_F(QorAdapterSettingsTest, ConsistencyCheckModeFollowsThePublishedAttributes)
{
    struct Case {
        // Whether the controller publishes the aggressive attribute. When it does not, the call
        // must leave the aggressive argument out altogether, as the last case expects two
        // arguments instead of three.
        bool aggressive;
        int mode;
        unsigned delay;
        int returnCode;
        Arguments arguments;
    } cases[] = {
        {true, 2, 17, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE"},
          {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "1"},
          {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"}}},
        {true, 1, 500, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"},
          {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "3000"},
          {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "300"}}},
        {true, 0, 3, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"},
          {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "30"},
          {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "30"}}},
        {true, 3, 0, -1, {}},
        {true, 7, 0, -2, {}},
        {false, 3, 0, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "0"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        module().reset();
        auto& attributes = script().attributes;
        attributes["ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED"] = "20";
        attributes["ATTR_NAME_SURFACE_ANALYSIS_DELAY"] = "2";
        // Published as FALSE even for the case that goes on to send TRUE: what the cases turn on
        // is that the attribute is there, not its value.
        if (c.aggressive)
            attributes["ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE"] = "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE";
        QorAdapter* adapter = discover();
        ASSERT_NE(nullptr, adapter);
        Ret ret = adapter->setConsistencyCheckMode(static_cast<EnumConsistencyCheckMode>(c.mode), c.delay);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        if (c.returnCode == 0) {
            EXPECT_EQ(c.arguments, onlyCall(Basic));
        } else {
            EXPECT_TRUE(module().calls.empty());
        }
        // Mode 7 is the only case with -2, which is why the message can be compared with a fixed
        // paramValue=7. A further refused mode would need its own text.
        if (c.returnCode == -2) {
            EXPECT_EQ(c.mode, ret.SignedReturnValue);
            EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: consistency check mode is not valid, paramValue=7 ***"));
        }
    }
}

// The adapter is discovered like the others and only then has its feature cleared, so the refusals
// come from the controller's family and not from a missing operation. They give -1, not the -5 of
// a withheld operation or the -2 of a bad input.
TEST_F(QorAdapterSettingsTest, FirmwareFamilyControllersRefuseTheFrameworkSettings)
{
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    adapter->setFeature(featBrisnelController, 0);
    const Setting calls[] = {
        [](QorAdapter& a) { return a.setPostPromptTimeOut(1); },
        [](QorAdapter& a) { return a.setElevatorSort(true); },
        [](QorAdapter& a) { return a.setRebuildPriority(static_cast<EnumPriorityLevel>(1)); },
        [](QorAdapter& a) { return a.setCacheRatio(50, 50); },
        [](QorAdapter& a) { return a.setBootController(); },
        [](QorAdapter& a) { return a.setConsistencyCheckMode(static_cast<EnumConsistencyCheckMode>(1), 1); },
        [](QorAdapter& a) { return a.setQueueDepth(static_cast<EnumQueueDepth>(2)); },
        [](QorAdapter& a) { return a.setLatency(static_cast<EnumLatencySetting>(0)); },
    };
    for (const Setting& call : calls) {
        Ret ret = call(*adapter);
        EXPECT_EQ(-1, ret.ReturnCode);
        EXPECT_EQ(0, ret.SignedReturnValue);
    }
    Ret power = adapter->setPowerMode(static_cast<EnumPowerMode>(1));
    EXPECT_EQ(-1, power.ReturnCode);
    // Unlike the settings in the list, which leave the signed value 0, the power mode hands its
    // input back along with the -1.
    EXPECT_EQ(1, power.SignedReturnValue);
    // Checked once at the end, so it covers the eight listed settings and the power mode together.
    EXPECT_TRUE(module().calls.empty());
}

} // namespace
