// The operations of a controller of the tree that the plug-in calls: its
// settings and parameters, logical-drive creation and deletion, the SSD
// cache pool (Tembra), maintenance, statistics, diagnostics and firmware.
//
// The object model's Adapter implements this interface, answering each
// operation with Ret(-1) (not supported) and changing nothing; the back
// end's controller classes override what their controller family can do.
// Out-arguments are the object's to fill; a buffer comes with its length
// and is never written past it.
#pragma once

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/Buffer.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/Ret.h"

#include <string>
#include <vector>

class GenericRecord;
class ProgressCollection;
class RaidObjectInterface;
class StorEventCollection;

class AdapterOperations {
public:
    virtual ~AdapterOperations() = default;

    // The physical device at `index` of the controller's list of physical
    // devices; null when `index` is not below the list's size.
    virtual RaidObjectInterface* getPhysicalDevice(unsigned long index) const = 0;

    // Logical drives.
    virtual Ret createLogicalDrive(const LogicalDriveSpec& spec, bool skipInitialization) = 0;
    virtual Ret deleteMultipleLogicalDrives(std::vector<unsigned int>& logicalDrives,
                                            EnumDeleteAllLDForceOption force, bool flag) = 0;

    // Settings and parameters.
    virtual Ret setLatency(EnumLatencySetting latency) = 0;
    virtual Ret setPowerMode(EnumPowerMode mode) = 0;
    virtual Ret setQueueDepth(EnumQueueDepth depth) = 0;
    virtual Ret setConsistencyCheckMode(EnumConsistencyCheckMode mode, unsigned int delay) = 0;
    virtual Ret setConfigurationToDefault() = 0;
    virtual Ret clearRisConfigOnController() = 0;
    virtual Ret setBootController() = 0;
    virtual Ret setSpareActivationMode(bool mode) = 0;
    virtual Ret setCacheRatio(unsigned int readPercent, unsigned int writePercent) = 0;
    virtual Ret setParallelSurfaceScanCount(unsigned int count) = 0;
    virtual Ret setMNPDelay(unsigned int delay) = 0;
    virtual Ret setRebuildPriority(EnumPriorityLevel priority) = 0;
    virtual Ret setExpandPriority(EnumPriorityLevel priority) = 0;
    virtual Ret setWaitForCacheRoom(bool enable) = 0;
    virtual Ret setNoBatteryWriteCache(bool enable) = 0;
    virtual Ret setRAID1WriteBuffering(bool enable) = 0;
    virtual Ret setConsistencyCheckInconsistencyEventNotification(bool enable) = 0;
    virtual Ret setDegradedPerformanceOptimization(bool enable) = 0;
    virtual Ret setInconsistencyRepairPolicy(bool enable) = 0;
    virtual Ret setElevatorSort(bool enable) = 0;
    virtual Ret setPostPromptTimeOut(unsigned int seconds) = 0;
    virtual Ret getPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& pbsi) = 0;
    virtual Ret setPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& pbsi) = 0;
    virtual Ret setErrorTunableProfile(EnumErrorTunableProfile profile) = 0;
    virtual Ret setErrorTunableParam(ERROR_TUNABLE_PARAM_STRUCT* list) = 0;
    virtual Ret getErrorTunableParam(EnumErrorTunableProfile profile,
                                     ERROR_TUNABLE_PARAM_STRUCT* list) = 0;
    virtual Ret setGlobalMaxSASPhyLinkRate(EnumGlobalMaxSASPhyLinkRate rate) = 0;
    virtual Ret setMonitorLogSeverityLevel(EnumHistoryBufferLogSevLevel level) = 0;
    virtual Ret setGlobalPhysicalDevicesWriteCachePolicy(
        EnumGlobalPhysicalDevicesWriteCachePolicy policy) = 0;
    virtual Ret setDDRCachePreservation(bool enable) = 0;
    virtual Ret setFunctionalMode(EnumFunctionalMode mode) = 0;
    virtual Ret setConnectorFunctionalMode(unsigned int connector,
                                           EnumConnFunctionalMode mode) = 0;
    virtual Ret SetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& params) = 0;
    virtual Ret GetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& params) = 0;
    virtual Ret setPerformanceMode(EnumPerformanceMode mode) = 0;
    virtual Ret setDefaultLDTaskPriority(EnumPriorityLevel priority, bool flag) = 0;
    virtual Ret setPMSpinupLimits(unsigned long internal, unsigned long external) = 0;
    virtual Ret setPMStayAwakePeriod(unsigned long start, unsigned long end,
                                     unsigned long days, unsigned char flags) = 0;
    virtual Ret setPhysicalDriveCache(EnumHardDriveCacheMode first,
                                      EnumHardDriveCacheMode second) = 0;
    virtual Ret setAutoFailoverEnabled(bool enable) = 0;
    virtual Ret setDataScrubActive(bool active) = 0;
    virtual Ret setDataScrubRate(EnumPriorityLevel rate) = 0;
    virtual Ret setDataScrubRate(unsigned long rate) = 0;
    virtual Ret setCopyBack(bool enable) = 0;
    virtual Ret setSataNCQ(bool enable) = 0;
    virtual Ret setStatisticDataCollectionMode(bool enable) = 0;
    virtual Ret getConfiguration(Buffer& configuration) = 0;
    virtual Ret setConfiguration(const Buffer& configuration) = 0;

    // The SSD cache pool.
    virtual Ret StartTembraCoherencyCheck() = 0;
    virtual Ret setTembraBgCheck(bool enable) = 0;
    virtual Ret setTembraWrite(bool enable) = 0;
    virtual Ret addDriveToTembraPool(AddrCollection& drives) = 0;
    virtual Ret removeDriveFromTembraPool(AddrCollection& drives) = 0;
    virtual Ret clearTembraPool() = 0;
    virtual Ret isTembraHasDirtyData() = 0;
    virtual Ret getTembraContainerList(int* first, int* second) = 0;
    virtual Ret setTembraFlushAndFetchRate(unsigned long rate) = 0;
    virtual Ret setDirtyPageThresholdValue(unsigned long threshold) = 0;
    virtual Ret setTembraRWFactor(unsigned long readFactor, unsigned long writeFactor) = 0;
    virtual Ret setTembraWriteDisableAll() = 0;

    // Maintenance, statistics, diagnostics and firmware.
    virtual Ret resetController() = 0;
    virtual Ret isPaused(bool& paused) = 0;
    virtual Ret pauseResumeIO(unsigned long request) = 0;
    virtual Ret clearNvsRam() = 0;
    virtual Ret clearPPITable() = 0;
    virtual Ret startBatteryCalibration() = 0;
    virtual Ret startControllerDiagnostic(EnumAdapterDiagType type) = 0;
    virtual Ret runDiagnosticTest(EnumHardwareType hardware, EnumHardwareDiagSubTask task,
                                  void (*status)(HARDWARE_DIAG_STATUS_STRUCT*)) = 0;
    virtual Ret upgradeControllerFirmware(const char* imageFile, bool first, bool second) = 0;
    virtual Ret updateOstquinDeviceProperties() = 0;
    virtual Ret resetStatisticsCounters() = 0;
    // The raw statistics into `out`, at most `outLength` bytes.
    virtual Ret getAdapterStats(char* out, unsigned long outLength) = 0;
    virtual Ret getSmartStats(char* buffer, unsigned long& length) = 0;
    virtual Ret getSASSmartStats(char* buffer, unsigned long& length) = 0;
    // Writes the diagnostic report files into `directory`, a text of at
    // most `length` bytes with its terminating NUL.
    virtual Ret getDiagnosticData(char* directory, unsigned long length) = 0;
    // The same files by name in the folder held open as `folder`, named
    // `shown` in messages.
    virtual Ret getDiagnosticDataInFolder(int folder, const std::string& shown) = 0;

    // Drives and drive sets.
    virtual Ret scanForDrives(bool asynchronous) = 0;
    virtual Ret initializeHardDriveSet(AddrCollection& drives, bool quick) = 0;
    virtual Ret uninitializeHardDriveSet(AddrCollection& drives) = 0;
    // `allDrives` first, then protect (true) or release (false).
    virtual Ret protectHardDriveSet(AddrCollection& drives, bool allDrives, bool protect) = 0;
    virtual Ret testAllSpares() = 0;
    virtual Ret seepromUpdate(char* imagePath, bool force) = 0;

    // Tasks.
    virtual Ret abortTask(unsigned long task) = 0;
    virtual Ret setTaskPriority(unsigned long task, EnumPriorityLevel level) = 0;
    // Appends one record per running task.
    virtual Ret getProgress(ProgressCollection& collection) = 0;

    // Events and the alarm.
    // The events from `fromEvent` on, as XML text.
    virtual Ret getEvents(unsigned long fromEvent, std::string& events) = 0;
    virtual Ret getEvents(unsigned long fromEvent, std::vector<GenericRecord>& events) = 0;
    virtual Ret getEvents(StorEventCollection& events) = 0;
    virtual Ret setAlarmState(EnumAlarmState state) = 0;
    // The alarm state held in the tree since it was built.
    virtual EnumAlarmState getAlarmState() const = 0;

    // Logs.
    virtual Ret clearControllerLog(EnumLogTypeRequest type, unsigned int first,
                                   unsigned int second, EnumDeviceLogErrorCounter counter) = 0;
    // Fills at most `length` bytes of `buffer` and sets `length`.
    virtual Ret getControllerLog(EnumLogTypeRequest type, char* buffer, unsigned long& length,
                                 bool clear, unsigned int flags, EnumHardwareType hardware) = 0;
    // The XML and the CSV form; either buffer may be null.
    virtual Ret getControllerLog(EnumLogTypeRequest type, char* xmlBuffer,
                                 unsigned long& xmlLength, char* csvBuffer,
                                 unsigned long& csvLength, bool clear,
                                 EnumHardwareType hardware) = 0;
    virtual Ret getControllerInternalLogInfo(unsigned int log, int* first, int* second,
                                             char* name, unsigned char* data,
                                             unsigned long length) = 0;
    virtual Ret getControllerInternalLogData(unsigned int log, unsigned char* data,
                                             unsigned long length) = 0;
    virtual Ret getDiagnosticDataBuffer(char* first, unsigned long* firstLength, char* second,
                                        unsigned long* secondLength) = 0;
};
