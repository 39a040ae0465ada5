// Playback of a saved controller's settings onto the live controller of
// the same number: each row compares a saved value with the live one and,
// when they differ, calls the live controller's setter with the saved
// value. The first group goes to every matched controller before anything
// is created; the second holds the parameters only framework-family
// controllers have.
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"

namespace {

using Guard = bool (*)(Adapter& saved, Adapter& live);
using Same = bool (*)(const Adapter& saved, const Adapter& live);
using Apply = Ret (*)(Adapter& saved, Adapter& live);

// One setting. A null guard always holds; a null comparison always
// applies. Texts: log and debug of success, failure and equality (a null
// log text writes no line); `blank*` selects the F2 form with a blank
// before the line's end.
struct SettingRow {
    // Asked before anything else in the row. When it answers false the row is passed without a
    // setter call, without a log line and with the playback's result left as it was. Some guards
    // look at the live controller (a feature, NCQ support), others at the saved value: the Data
    // Scrubbing rate is sent only when the saved scrubbing state is active.
    Guard guard;
    // True means the setter is not called. Only the Data Scrubbing rate row has none, so a rate
    // that passes its guard is sent on each playback, even when the live controller already has
    // it.
    Same same;
    // Sends the saved value to the live controller; a ReturnCode of 0 is success. The rows fill
    // these pointers with lambdas that capture nothing, as the conversion to a plain function
    // pointer requires, so a row can work only from the two adapters it is handed.
    Apply apply;
    // Must not be null: applyRows hands it to lineF2 without a test. In the second group it is
    // also the line for an equal value when the row has no "same" text.
    const char* successLog;
    // May be null, as in the Functional Mode row; lineF2 then uses the log text for the debug line
    // too.
    const char* successDebug;
    // Kept apart from the failure's blank because the two can differ in one row: the Data
    // Scrubbing rate has the blank on success and none on failure.
    bool blankSuccess;
    // Must not be null either, since it is written for a failed setter without a test.
    const char* failureLog;
    const char* failureDebug;
    bool blankFailure;
    // When set, it is written for an equal value in both groups, with no blank before the end.
    // When null, an equal value is silent in the first group and gets the success lines in the
    // second.
    const char* sameLog;
    const char* sameDebug;
    // True only in the NCQ row. It raises the system's m_ncqFlag after the setter has succeeded; a
    // live controller whose NCQ state was already equal, or whose setter failed, leaves the flag
    // alone.
    bool setsNcq;
};

// Asked of the live controller, since that is the one the setter is called on; what the saved
// controller supported plays no part in these guards.
bool hasFeature(Adapter& live, FeatureEnum feature)
{
    // The answer is a number, and any value other than 0 counts as having the feature.
    return live.getFeature(feature) != 0;
}

// The values a controller saves for a setting it does not report (the
// model's defaults): sent to one that reports a value, each would be
// refused by the setter. Such a saved value is not sent; equal to the live
// one, it is logged as any equal value is.
constexpr int QueueDepthNotReported = -1;
// Used by the Latency row. With 6 saved and 2 live the guard answers false and the row is passed;
// with 6 on both sides it answers true and the comparison then finds them equal.
constexpr int LatencyNotReported = 6;
// Shared by the ExpandPriority and RebuildPriority rows, which are guarded separately: one may be
// sent while the other is held back.
constexpr int PriorityNotReported = 4;

// Guard for settings that have a "not reported" value. Saved -1 against live 2 gives false, and
// nothing is sent or logged. Saved 2 against live -1 gives true, and 2 is sent. Saved -1 against
// live -1 gives true as well, but the row's comparison stops it before the setter.
bool sendable(int saved, int live, int notReported)
{
    // The second half exists for the log only: without it an equal pair of unreported values would
    // be dropped at the guard and would never reach the step that logs equal values.
    return saved != notReported || saved == live;
}

// clang-format off
const SettingRow FirstGroup[] = {
    {[](Adapter& s, Adapter& l) { return sendable(s.getAlarmState(), l.getAlarmState(), ALARM_NOT_AVAILABLE); },
     [](const Adapter& s, const Adapter& l) { return s.getAlarmState() == l.getAlarmState(); },
     [](Adapter& s, Adapter& l) { return l.setAlarmState(s.getAlarmState()); },
     "alarm state has been applied successfully", "Controller alarm state has been applied successfully", true,
     "alarm state apply action failed", "Controller alarm state apply action failed", true, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getCopyBackEnabled() == l.getCopyBackEnabled(); },
     [](Adapter& s, Adapter& l) { return l.setCopyBack(s.getCopyBackEnabled()); },
     "copy back has been applied successfully", "Controller copy back has been applied successfully", true,
     "copy back apply action failed", "Controller copy back apply action failed", true, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getDataScrubbingActive() == l.getDataScrubbingActive(); },
     [](Adapter& s, Adapter& l) { return l.setDataScrubActive(s.getDataScrubbingActive()); },
     "Data Scrubbing state has been applied successfully", "Controller Data Scrubbing state has been applied successfully", false,
     "Data Scrubbing state apply action failed", "Controller Data Scrubbing state apply action failed", false, nullptr, nullptr, false},
    {[](Adapter& s, Adapter&) { return s.getDataScrubbingActive(); },
     nullptr,
     [](Adapter& s, Adapter& l) { return l.setDataScrubRate(static_cast<unsigned long>(s.getDataScrubRate())); },
     "Data Scrubbing rate has been applied successfully", "Controller Data Scrubbing rate has been applied successfully", true,
     "Data Scrubbing rate apply action failed", "Controller Data Scrubbing rate apply action failed", false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getDefaultLDTaskPriority() == l.getDefaultLDTaskPriority(); },
     [](Adapter& s, Adapter& l) { return l.setDefaultLDTaskPriority(s.getDefaultLDTaskPriority(), true); },
     "Default task priority rate has been applied successfully", "Controller Default task priority rate has been applied successfully", false,
     "Default task priority apply action failed", "Controller Default task priority apply action failed", false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getPerformanceMode() == l.getPerformanceMode(); },
     [](Adapter& s, Adapter& l) { return l.setPerformanceMode(s.getPerformanceMode()); },
     "Performance Mode has been applied successfully", "Controller Performance Mode has been applied successfully", false,
     "Performance Mode apply action failed", "Controller Performance Mode apply action failed", false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getFunctionalMode() == l.getFunctionalMode(); },
     [](Adapter& s, Adapter& l) { return l.setFunctionalMode(s.getFunctionalMode()); },
     "Controller Functional Mode has been applied successfully", nullptr, false,
     "Controller Functional Mode apply action failed", nullptr, false,
     "Controller Functional Mode is same as in the input XML", nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) {
         // The four values are compared together because one setter carries them all. A difference
         // in a single one, such as the days alone, makes the row unequal and sends the whole set
         // from the saved controller.
         return s.getPmStayAwakeStart() == l.getPmStayAwakeStart() && s.getPmStayAwakeStop() == l.getPmStayAwakeStop() &&
                s.getPmStayAwakeDays() == l.getPmStayAwakeDays() &&
                s.getPmStayAwakeMainEnabled() == l.getPmStayAwakeMainEnabled();
     },
     [](Adapter& s, Adapter& l) {
         // The setter takes the enabled flag as a number, so true becomes 1 and false becomes 0.
         // The order is start, stop, enabled, days, which is not the order of the comparison
         // above; the first three are all unsigned long, so the compiler would not notice them
         // swapped.
         return l.setPMStayAwakePeriod(static_cast<unsigned long>(s.getPmStayAwakeStart()),
                                       static_cast<unsigned long>(s.getPmStayAwakeStop()),
                                       s.getPmStayAwakeMainEnabled() ? 1UL : 0UL, s.getPmStayAwakeDays());
     },
     "SetPMStayAwakePeriod has been applied successfully", "Controller SetPMStayAwakePeriod has been applied successfully", false,
     "SetPMStayAwakePeriod action failed", "Controller SetPMStayAwakePeriod action failed", false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) {
         // Both limits must match for the row to be left alone. Saved 4 and 2 against live 4 and 0
         // counts as different, although the internal limit is the same.
         return s.getPmSpinupLimitInternal() == l.getPmSpinupLimitInternal() &&
                s.getPmSpinupLimitExternal() == l.getPmSpinupLimitExternal();
     },
     [](Adapter& s, Adapter& l) {
         // Internal goes first, external second. Both have the same type here, so an exchange
         // would compile and set each limit to the other's value.
         return l.setPMSpinupLimits(static_cast<unsigned long>(s.getPmSpinupLimitInternal()),
                                    static_cast<unsigned long>(s.getPmSpinupLimitExternal()));
     },
     "setPMSpinupLimits has been applied successfully", "Controller setPMSpinupLimits has been applied successfully", false,
     "setPMSpinupLimits action failed", "Controller setPMSpinupLimits action failed", false, nullptr, nullptr, false},
    {[](Adapter&, Adapter& l) { return l.getSataNCQSupported(); },
     [](const Adapter& s, const Adapter& l) { return s.getSataNCQEnabled() == l.getSataNCQEnabled(); },
     [](Adapter& s, Adapter& l) { return l.setSataNCQ(s.getSataNCQEnabled()); },
     "NCQ state has been applied successfully", "Controller NCQ state has been applied successfully", false,
     "NCQ state apply action failed", "Controller NCQ state apply action failed", false,
     "NCQ state is same as in the input XML", "Controller NCQ state is same as in the input XML", true},
    {[](Adapter&, Adapter& l) { return hasFeature(l, featTB3Supported); },
     [](const Adapter& s, const Adapter& l) { return s.getDirtyPageThresholdValue() == l.getDirtyPageThresholdValue(); },
     [](Adapter& s, Adapter& l) { return l.setDirtyPageThresholdValue(static_cast<unsigned long>(s.getDirtyPageThresholdValue())); },
     "Dirty Page Threshold Value has been applied successfully", nullptr, false,
     "Dirty Page Threshold Value apply action failed", nullptr, false,
     "Dirty Page Threshhold Value is same as in the input XML", nullptr, false},
    {[](Adapter&, Adapter& l) {
         // Either feature is enough. A controller with only featTB3Supported takes this row along
         // with the Dirty Page Threshold and TembraBgCheckEnabled rows, which ask for that feature
         // alone.
         return hasFeature(l, featTembraFlushAndFetchRate) || hasFeature(l, featTB3Supported);
     },
     [](const Adapter& s, const Adapter& l) { return s.getTembraFlushAndFetchRate() == l.getTembraFlushAndFetchRate(); },
     [](Adapter& s, Adapter& l) { return l.setTembraFlushAndFetchRate(static_cast<unsigned long>(s.getTembraFlushAndFetchRate())); },
     "Tembra Flush and Fetch Rate has been applied successfully", nullptr, false,
     "Tembra Flush and Fetch Rate apply action failed", nullptr, false,
     "Tembra Flush and Fetch Rate is same as in the input XML", nullptr, false},
    {[](Adapter&, Adapter& l) { return hasFeature(l, featAdapterStatsDataCollectionMode); },
     [](const Adapter& s, const Adapter& l) {
         // Reached only when the live controller has the feature. One without it gets no line at
         // all, not even the line for an equal value.
         return s.getStatisticDataCollectionEnabled() == l.getStatisticDataCollectionEnabled();
     },
     [](Adapter& s, Adapter& l) { return l.setStatisticDataCollectionMode(s.getStatisticDataCollectionEnabled()); },
     "StatisticDataCollectionEnabled Value  has been applied successfully",
     "StatisticDataCollectionEnabled Value has been applied successfully", false,
     "StatisticDataCollectionEnabled Value apply action failed", nullptr, false,
     "StatisticDataCollectionEnabled Value is same as in the input XML", nullptr, false},
    {[](Adapter&, Adapter& l) { return hasFeature(l, featTB3Supported); },
     [](const Adapter& s, const Adapter& l) { return s.getTembraBgCheckEnabled() == l.getTembraBgCheckEnabled(); },
     [](Adapter& s, Adapter& l) { return l.setTembraBgCheck(s.getTembraBgCheckEnabled()); },
     "TembraBgCheckEnabled Value  has been applied successfully", nullptr, false,
     "TembraBgCheckEnabled Value apply action failed", nullptr, false,
     "TembraBgCheckEnabled Value is same as in the input XML", nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getAutoFailoverEnabled() == l.getAutoFailoverEnabled(); },
     [](Adapter& s, Adapter& l) { return l.setAutoFailoverEnabled(s.getAutoFailoverEnabled()); },
     "Automatic failover Value  has been applied successfully", nullptr, false,
     "Automatic failover Value apply action failed", nullptr, false,
     "Automatic failover Value is same as in the input XML", nullptr, false},
    {[](Adapter&, Adapter& l) { return l.getAutoFailoverEnabled(); },
     [](const Adapter& s, const Adapter& l) { return s.getSpareActivationMode() == l.getSpareActivationMode(); },
     [](Adapter& s, Adapter& l) { return l.setSpareActivationMode(s.getSpareActivationMode()); },
     "SpareActivationMode  has been applied successfully", nullptr, false,
     "SpareActivationMode apply action failed", nullptr, false,
     "SpareActivationMode is same as in the input XML", nullptr, false},
    {[](Adapter&, Adapter& l) { return hasFeature(l, featGlobalPhysicalDevicesWriteCachePolicy); },
     [](const Adapter& s, const Adapter& l) {
         // Compared as the getters return it; the enumeration type is needed only for the setter
         // below.
         return s.getGlobalPhysicalDevicesWriteCachePolicy() == l.getGlobalPhysicalDevicesWriteCachePolicy();
     },
     [](Adapter& s, Adapter& l) {
         // The cast changes the type and checks nothing. Whether the controller takes the saved
         // value is learned only from the setter's answer, which applyRows treats like that of any
         // other row.
         return l.setGlobalPhysicalDevicesWriteCachePolicy(
             static_cast<EnumGlobalPhysicalDevicesWriteCachePolicy>(s.getGlobalPhysicalDevicesWriteCachePolicy()));
     },
     "Global Physical Devices Write Cache Policy  has been applied successfully", nullptr, false,
     "Global Physical Devices Write Cache Policy apply action failed", nullptr, false,
     "Global Physical Devices Write Cache Policy is same as in the input XML", nullptr, false},
    {[](Adapter&, Adapter& l) { return hasFeature(l, featGlobalMaxSASPhyLinkRate); },
     [](const Adapter& s, const Adapter& l) { return s.getGlobalMaxSASPhyLinkRate() == l.getGlobalMaxSASPhyLinkRate(); },
     [](Adapter& s, Adapter& l) {
         // As with the write cache policy, the saved number is passed on under the setter's
         // enumeration type without a range check at this point.
         return l.setGlobalMaxSASPhyLinkRate(static_cast<EnumGlobalMaxSASPhyLinkRate>(s.getGlobalMaxSASPhyLinkRate()));
     },
     "Global Max SAS Phy Link Rate has been applied successfully", "Global Max SAS Phy Link Rate  has been applied successfully", false,
     "Global Max SAS Phy Link Rate apply action failed", nullptr, false,
     "Global Max SAS Phy Link Rate is same as in the input XML", nullptr, false},
    {[](Adapter&, Adapter& l) { return hasFeature(l, featDDRCachePreservation); },
     [](const Adapter& s, const Adapter& l) {
         // When the flags are equal the row writes its own "same" line, so a controller with this
         // feature leaves one line in the log whichever way the row ends.
         return s.getDdrCachePreservationEnabled() == l.getDdrCachePreservationEnabled();
     },
     [](Adapter& s, Adapter& l) { return l.setDDRCachePreservation(s.getDdrCachePreservationEnabled()); },
     "ddrCachePreservationEnabled Value  has been applied successfully",
     "ddrCachePreservationEnabled Value has been applied successfully", false,
     "ddrCachePreservationEnabled Value apply action failed", nullptr, false,
     "ddrCachePreservationEnabled Value is same as in the input XML", nullptr, false},
};

// The second group, framework-family controllers only: equality writes
// the success lines unless the row has "same" texts of its own.
const SettingRow SecondGroup[] = {
    {[](Adapter& s, Adapter& l) { return sendable(s.getQueueDepth(), l.getQueueDepth(), QueueDepthNotReported); },
     [](const Adapter& s, const Adapter& l) { return s.getQueueDepth() == l.getQueueDepth(); },
     [](Adapter& s, Adapter& l) { return l.setQueueDepth(static_cast<EnumQueueDepth>(s.getQueueDepth())); },
     "QueueDepth Value  has been applied successfully", "QueueDepth Value has been applied successfully", false,
     "QueueDepth Value apply action failed", nullptr, false,
     "QueueDepth Value is same as in the input XML", nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getElevatorSort() == l.getElevatorSort(); },
     [](Adapter& s, Adapter& l) { return l.setElevatorSort(s.getElevatorSort()); },
     "ElevatorSort Value  has been applied successfully", "ElevatorSort Value has been applied successfully", false,
     "ElevatorSort Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {[](Adapter& s, Adapter& l) { return sendable(s.getLatency(), l.getLatency(), LatencyNotReported); },
     [](const Adapter& s, const Adapter& l) { return s.getLatency() == l.getLatency(); },
     [](Adapter& s, Adapter& l) { return l.setLatency(s.getLatency()); },
     "Latency Value  has been applied successfully", "Latency Value has been applied successfully", false,
     "Latency Value apply action failed", nullptr, false, nullptr, nullptr, false},
    // A controller that reports no ratio saves 0/0: nothing is sent.
    {[](Adapter& s, Adapter&) { return s.getReadCachePercentage() != 0 || s.getWriteCachePercentage() != 0; },
     // The ratio as the percentages the file saves and the setter takes:
     // the framework back end reads the controller's ratio into those and
     // leaves the ratio's text unfilled (the reader holds them to 0 to 100,
     // adding up to 100).
     [](const Adapter& s, const Adapter& l) {
         // Both halves are compared, so saved 25/75 against live 75/25 is different and is sent.
         // Saved 50/50 against live 50/50 is equal; the row has no "same" text, so the success
         // lines are written although no setter was called.
         return s.getReadCachePercentage() == l.getReadCachePercentage() &&
                s.getWriteCachePercentage() == l.getWriteCachePercentage();
     },
     [](Adapter& s, Adapter& l) {
         // Read percentage first, write percentage second. The guard has already held back 0/0, so
         // at least one of the two is not 0 here.
         return l.setCacheRatio(static_cast<unsigned int>(s.getReadCachePercentage()),
                                static_cast<unsigned int>(s.getWriteCachePercentage()));
     },
     "CacheRatio Value  has been applied successfully", "CacheRatio Value has been applied successfully", false,
     "CacheRatio Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {[](Adapter& s, Adapter& l) { return sendable(s.getExpandPriority(), l.getExpandPriority(), PriorityNotReported); },
     [](const Adapter& s, const Adapter& l) { return s.getExpandPriority() == l.getExpandPriority(); },
     [](Adapter& s, Adapter& l) { return l.setExpandPriority(s.getExpandPriority()); },
     "ExpandPriority Value  has been applied successfully", "ExpandPriority Value has been applied successfully", false,
     "ExpandPriority Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {[](Adapter& s, Adapter& l) { return sendable(s.getRebuildPriority(), l.getRebuildPriority(), PriorityNotReported); },
     [](const Adapter& s, const Adapter& l) { return s.getRebuildPriority() == l.getRebuildPriority(); },
     [](Adapter& s, Adapter& l) { return l.setRebuildPriority(s.getRebuildPriority()); },
     "RebuildPriority Value  has been applied successfully", "RebuildPriority Value has been applied successfully", false,
     "RebuildPriority Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getMonitorAndPerformanceDelay() == l.getMonitorAndPerformanceDelay(); },
     [](Adapter& s, Adapter& l) { return l.setMNPDelay(static_cast<unsigned int>(s.getMonitorAndPerformanceDelay())); },
     "MonitorAndPerformanceDelay Value  has been applied successfully",
     "MonitorAndPerformanceDelay Value has been applied successfully", false,
     "MonitorAndPerformanceDelay Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) {
         // Equality here is logged with the success text, as in the other rows of this group
         // without a "same" text. A line saying the value has been applied therefore shows that
         // the live value agrees with the saved one, not that a command was sent.
         return s.getDegradedPerformanceOptimization() == l.getDegradedPerformanceOptimization();
     },
     [](Adapter& s, Adapter& l) { return l.setDegradedPerformanceOptimization(s.getDegradedPerformanceOptimization()); },
     "DegradedPerformanceOptimization Value  has been applied successfully",
     "DegradedPerformanceOptimization Value has been applied successfully", false,
     "DegradedPerformanceOptimization Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getWaitForCacheRoom() == l.getWaitForCacheRoom(); },
     [](Adapter& s, Adapter& l) { return l.setWaitForCacheRoom(s.getWaitForCacheRoom()); },
     "WaitForCacheRoom Value  has been applied successfully", "WaitForCacheRoom Value has been applied successfully", false,
     "WaitForCacheRoom Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getInconsistencyRepairPolicy() == l.getInconsistencyRepairPolicy(); },
     [](Adapter& s, Adapter& l) { return l.setInconsistencyRepairPolicy(s.getInconsistencyRepairPolicy()); },
     "InconsistencyRepairPolicy Value  has been applied successfully",
     "InconsistencyRepairPolicy Value has been applied successfully", false,
     "InconsistencyRepairPolicy Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getNoBatteryWriteCache() == l.getNoBatteryWriteCache(); },
     [](Adapter& s, Adapter& l) { return l.setNoBatteryWriteCache(s.getNoBatteryWriteCache()); },
     "NoBatteryWriteCache Value  has been applied successfully", "NoBatteryWriteCache Value has been applied successfully", false,
     "NoBatteryWriteCache Value apply action failed", nullptr, false, nullptr, nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getPostPromptTimeout() == l.getPostPromptTimeout(); },
     [](Adapter& s, Adapter& l) { return l.setPostPromptTimeOut(static_cast<unsigned int>(s.getPostPromptTimeout())); },
     "PostPromptTimeout  has been applied successfully", "PostPromptTimeout Value has been applied successfully", false,
     "PostPromptTimeout Value apply action failed", nullptr, false,
     "PostPromptTimeout Value  has been applied successfully", "PostPromptTimeout Value has been applied successfully", false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) {
         // Mode and delay share one setter, so they are one row. If the modes agree and only the
         // delays differ, the mode is sent again with the new delay.
         return s.getConsistencyCheckMode() == l.getConsistencyCheckMode() &&
                s.getConsistencyCheckDelay() == l.getConsistencyCheckDelay();
     },
     [](Adapter& s, Adapter& l) {
         // The mode goes in the type its getter returns; only the delay needs a cast to the
         // setter's unsigned type.
         return l.setConsistencyCheckMode(s.getConsistencyCheckMode(), static_cast<unsigned int>(s.getConsistencyCheckDelay()));
     },
     "ConsistencyCheckMode Value  has been applied successfully", nullptr, false,
     "ConsistencyCheckMode Value apply action failed", nullptr, false,
     "ConsistencyCheckMode Value is same as in the input XML", nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) { return s.getParallelConsistencyCheck() == l.getParallelConsistencyCheck(); },
     [](Adapter& s, Adapter& l) { return l.setParallelSurfaceScanCount(s.getParallelConsistencyCheck() ? 1u : 0u); },
     "ParallelConsistency Value  has been applied successfully", nullptr, false,
     "ParallelConsistency Value apply action failed", nullptr, false,
     "ParallelConsistency Value is same as in the input XML", nullptr, false},
    {nullptr,
     [](const Adapter& s, const Adapter& l) {
         // This row has a "same" text, so an equal flag is logged as equal and not with the
         // success line that many rows of this group fall back on.
         return s.getConsistencyCheckInconsistencyNotification() == l.getConsistencyCheckInconsistencyNotification();
     },
     [](Adapter& s, Adapter& l) {
         // The last setter of the playback's second group. When it fails and the force option does
         // not pass the failure over, the phase still answers false, though no row is left to
         // skip.
         return l.setConsistencyCheckInconsistencyEventNotification(s.getConsistencyCheckInconsistencyNotification());
     },
     "ConsistencyCheckInconsistencyNotification Value  has been applied successfully", nullptr, false,
     "ConsistencyCheckInconsistencyNotification Value apply action failed", nullptr, false,
     "ConsistencyCheckInconsistencyNotification Value is same as in the input XML", nullptr, false},
};
// clang-format on

// Runs the rows in order; false when a failed setter stops the playback.
// `equalAsSuccess`: equality without "same" texts writes the success lines.
template <size_t N>
bool applyRows(QorPlayback& playback, const SettingRow (&rows)[N], Adapter& saved, Adapter& live, bool equalAsSuccess)
{
    // Taken once from the live controller and used in each log line of the run. The caller has to
    // pass a matched pair, since nothing here compares this number with the saved controller's.
    const uint64_t number = QorPlaybackMembers::controllerNumber(live);
    // The table's order is the order of the commands, and some rows lean on it: the Data Scrubbing
    // state goes before its rate, and automatic failover before SpareActivationMode, whose guard
    // asks the live controller whether failover is enabled. A new row needs a place that respects
    // this. The array reference gives the loop its length, so no count has to be kept.
    for (const SettingRow& row : rows) {
        // The null test has to come first, as a row without a guard holds a null pointer that must
        // not be called.
        if (row.guard != nullptr && !row.guard(saved, live))
            continue;
        // A row with no comparison falls through to the setter. The guard has already held at this
        // point, so an equal value is logged only for a setting that applies to this controller.
        if (row.same != nullptr && row.same(saved, live)) {
            // The row's own text wins over the success text, whatever equalAsSuccess says. With
            // neither, nothing is written.
            if (row.sameLog != nullptr)
                playback.lineF2(number, row.sameLog, false, row.sameDebug);
            else if (equalAsSuccess)
                playback.lineF2(number, row.successLog, row.blankSuccess, row.successDebug);
            // The result is not touched for an equal value, so it still holds the answer of the
            // last setter that was called.
            continue;
        }
        // The only step of the loop that changes the controller. Rows already applied are not
        // undone when a later one stops the playback.
        const Ret answer = row.apply(saved, live);
        // Stored before the answer is judged, so that a stop below leaves the failed setter's
        // answer as the reason the caller finds in the result. If the playback goes on, the next
        // setter's answer replaces it.
        playback.result() = answer;
        // Only 0 is success; a positive code is handled as a failure just as a negative one is.
        if (answer.ReturnCode == 0) {
            playback.lineF2(number, row.successLog, row.blankSuccess, row.successDebug);
            // Placed after the success test so that the flag stands only for an NCQ change the
            // controller accepted. This function raises it and never clears it.
            if (row.setsNcq)
                playback.system().m_ncqFlag = true;
            // The force option is not consulted for a success; the rest of the loop body is for
            // failures alone.
            continue;
        }
        // Written before the force option is asked, so the failure is in the log whether the
        // playback stops here or passes over it.
        playback.lineF2(number, row.failureLog, row.blankFailure, row.failureDebug);
        // The arguments name the options that excuse a settings failure: force-all does, the
        // logical-size option does not. When it is passed over, passOver sets retFlag and the loop
        // goes on with the next row.
        if (!playback.passOver(true, false))
            return false;
    }
    // Means that the playback may go on, not that each setting was applied: rows held back by a
    // guard and failures passed over end here too.
    return true;
}

} // namespace

// Returns false as soon as one setter fails and the force option does not cover it; the rows after
// it are then not tried on this controller.
bool QorPlayback::applyFirstSettings(Adapter& saved, Adapter& live)
{
    // With false, equal values are silent for rows without a "same" text, such as alarm state,
    // copy back and the spin-up limits, while rows with one, such as NCQ, still write it.
    return applyRows(*this, FirstGroup, saved, live, false);
}

// Nothing here or in applyRows asks for the controller's family, and most rows of this group have
// no guard. The caller must therefore call this for framework-family controllers only, or the
// setters would be called on one of the other family.
bool QorPlayback::applySecondSettings(Adapter& saved, Adapter& live)
{
    // With true, an equal value without a "same" text is logged with the success lines. An equal
    // ElevatorSort is reported as applied, while an equal QueueDepth, which has its own text, is
    // reported as the same as in the input.
    return applyRows(*this, SecondGroup, saved, live, true);
}
