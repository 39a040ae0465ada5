// The plug-in interface: the operations through which every command acts
// on one object of the current tree, each addressed by an Addr.
//
// Every operation runs in one frame (forward): it finds the addressed
// object in the current tree, checks that the object is of a class the
// operation accepts, calls the object's own operation and returns that
// operation's status unchanged. The frame's own failures:
//   no current tree        -2 (SignedReturnValue 0)
//   no object at the address  -12
//   object of another class   -2 (SignedReturnValue 0)
//   any exception             -13 (other fields as they were)
// each with a line in the family's error file.
#pragma once

#include "RaidLib/types/Addr.h"
#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/Buffer.h"
#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/library/Nexlor.h"
#include "RaidLib/library/RaidObjectInterface.h"
#include "RaidLib/debug/StorDebugTracer.h"

#include <initializer_list>
#include <vector>

class AdapterOperations;
class ArrayOperations;
class GenericRecord;
class ProgressCollection;
class SATACommand;
class SCSICommand;
class StorEventCollection;
class HardDriveOperations;
class LogicalDriveOperations;

// The text of the wrong-class failure.
extern const char* const pInvalidObjectString;

class NexlorPlugin : public Nexlor {
public:
    explicit NexlorPlugin(EnumNexlorType type);
    ~NexlorPlugin() override;

    // Builds a new current tree whose controllers are filed under `proxy`,
    // discovering them through `library`.
    Ret getSystemConfigWithProxy(SystemInterface* proxy, Nexlor* library);

    // Logical drives.
    virtual Ret deleteLogicalDrive(const Addr& addrIN);
    virtual Ret setLogicalDriveName(const Addr& addrIN, const char* name);
    virtual Ret setLogicalDriveCache(const Addr& addrIN, EnumLogicalDriveCacheMode read,
                                     EnumLogicalDriveCacheMode write);
    virtual Ret initializeLogicalDrive(const Addr& addrIN, EnumInitMethod method,
                                       EnumPriorityLevel priority);
    // true: synchronize, false: verify.
    virtual Ret synchronizeLogicalDrive(const Addr& addrIN, bool synchronize);
    virtual Ret setStripeSize(const Addr& addrIN, EnumStripeSize size);
    virtual Ret increaseLogicalDriveSize(const Addr& addrIN, const std::vector<ChunkSpec>& chunks,
                                         EnumPriorityLevel priority);
    virtual Ret modifyLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& spec);
    virtual Ret setLogicalDriveBootable(const Addr& addrIN, bool bootable,
                                        EnumBootVolumeType type);
    virtual Ret setLogicalDriveState(const Addr& addrIN, EnumLogicalDeviceState state,
                                     EnumLogicalDeviceFOCmd command, unsigned long value);
    virtual Ret setPMLogicalDriveEnabled(const Addr& addrIN, bool enable);
    virtual Ret setPMLogicalDriveTimers(const Addr& addrIN, unsigned long first,
                                        unsigned long second, unsigned long third);
    virtual Ret createSnapshot(const Addr& addrIN, const Addr& target, bool flag);
    virtual Ret removeSnapshot(const Addr& addrIN);
    virtual Ret containerSwapDrives(const Addr& addrIN);
    virtual Ret setArrayAccelerator(const Addr& addrIN, bool enable);
    virtual Ret reenableLogicalDrive(const Addr& addrIN);
    virtual Ret moveLogicalDriveToArray(const Addr& addrIN, AddrCollection& drives);

    // Arrays.
    virtual Ret deleteArray(const Addr& addrIN);
    virtual Ret setSpareType(const Addr& addrIN, EnumSpareType type);
    virtual Ret consolidateSpace(const Addr& addrIN);
    virtual Ret setSSDLintra(const Addr& addrIN, bool enable);
    virtual Ret modifyArray(const Addr& addrIN, EnumModifyArrayType type, AddrCollection& drives,
                            bool flag);
    virtual Ret splitMirrorBackup(const Addr& addrIN, EnumSplitMirrorAction action);

    // Logical drives of a controller, tasks, erase and boot flag of a hard
    // drive, configuration mode of an SES-2 enclosure device.
    virtual Ret createLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& spec,
                                   bool skipInitialization);
    virtual Ret deleteMultipleLogicalDrives(const Addr& addrIN,
                                            std::vector<unsigned int>& logicalDrives,
                                            EnumDeleteAllLDForceOption force, bool flag);
    // On a hard drive: the drive task for the task type. On a logical
    // drive: Clear, Build/Verify and Verify; other types are not supported.
    virtual Ret startTask(const Addr& addrIN, EnumTaskType type, EnumErasePattern pattern,
                          char* data);
    virtual Ret setHardDriveBootable(const Addr& addrIN, EnumBootVolumeType type);
    virtual Ret enableEraseDrive(const Addr& addrIN);
    virtual Ret stopEraseDrive(const Addr& addrIN);
    virtual Ret setConfigurationMode(const Addr& addrIN, unsigned int mode);

    // Physical devices. A hard drive's ATA security password is set (or
    // cleared); it is only passed on, never traced or logged.
    virtual Ret configureATAPassword(const Addr& addrIN, const char* password, bool set);
    // On a physical device: its own; on a controller: every physical device
    // of it, each called, the result the last failure (Ret(0) when none).
    virtual Ret setITNexusLossTime(const Addr& addrIN, unsigned short time);

    // Hard drives.
    virtual Ret createJBOD(const Addr& addrIN);
    virtual Ret deleteJBOD(const Addr& addrIN);
    virtual Ret createGlobalHotSpare(const Addr& addrIN);
    virtual Ret createCandidateHotSpare(const Addr& addrIN);
    virtual Ret createAssignedHotSpare(const Addr& addrIN, const AddrCollection& targets,
                                       EnumSpareType type);
    virtual Ret deleteHotSpare(const Addr& addrIN);
    virtual Ret deleteAssignedHotSpare(const Addr& addrIN, const AddrCollection& targets);
    virtual Ret initializeHardDrive(const Addr& addrIN);
    // Mode 0 switches the drive's write cache on, every other mode off.
    virtual Ret setPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode mode);
    virtual Ret downHardDrive(const Addr& addrIN, bool down);
    virtual Ret startDiskDiagnostic(const Addr& addrIN, EnumDiskDiagType type);
    virtual Ret abortDiskDiagnostic(const Addr& addrIN);
    virtual Ret getDiskDiagnosticProgress(const Addr& addrIN, DISK_DIAGNOSTIC_STATE& state);
    virtual Ret getDiskDiagnosticResults(const Addr& addrIN, DISK_DIAGNOSTIC_STATE& state);
    // The task with erase pattern 1 and no data.
    virtual Ret startHardDriveTask(const Addr& addrIN, EnumHardDriveTask task);
    virtual Ret upgradeSATADriveMicrocode(const Addr& addrIN, const char* imageFile,
                                          unsigned long chunkSize, unsigned char mode);
    // Write-buffer ID 255 (none given).
    virtual Ret upgradeSASDriveMicrocode(const Addr& addrIN, const char* imageFile,
                                         unsigned long length, unsigned char mode);
    // Option 0 starts the blinking of a device, array, logical drive or
    // channel, any other value stops it; a channel is not given the value.
    virtual Ret identifyDevice(const Addr& addrIN, EnumIdentifyOption option, unsigned int value);

    // Other physical devices and enclosures.
    virtual Ret setDeviceState(const Addr& addrIN, EnumPhysicalDeviceState state);
    virtual Ret scsiPassThruCommand(const Addr& addrIN, SCSICommand& command);
    virtual Ret sataPassThruCommand(const Addr& addrIN, SATACommand& command);
    virtual Ret upgradeSES2EnclosureFirmware(const Addr& addrIN, const char* imageFile,
                                             EnumSES2EnclosureUpgradeType type,
                                             unsigned long chunkSize, unsigned char mode);
    // On an SES-2 enclosure device: its enclosure element; on an SES
    // element: that element.
    virtual Ret setSesControlBytes(const Addr& addrIN, unsigned char b0, unsigned char b1,
                                   unsigned char b2, unsigned char b3);

    // Controller operations on drives, and the SEEPROM update.
    virtual Ret asyncRescan(const Addr& addrIN);
    virtual Ret syncRescan(const Addr& addrIN);
    virtual Ret initializeHardDriveSet(const Addr& addrIN, AddrCollection& drives, bool quick);
    virtual Ret uninitializeHardDriveSet(const Addr& addrIN, AddrCollection& drives);
    // `allDrives` first, then protect (true) or release (false).
    virtual Ret protectHardDriveSet(const Addr& addrIN, AddrCollection& drives, bool allDrives,
                                    bool protect);
    virtual Ret testAllSpares(const Addr& addrIN);
    virtual Ret seepromUpdate(const Addr& addrIN, char* imagePath, bool force);

    // Tasks. The text form lists the tasks of a controller, hard drive or
    // logical drive as a progress collection in XML; the caller's previous
    // text is freed and replaced, also when listing fails.
    virtual Ret getTasks(const Addr& addrIN, char** pXmlOUT);
    // Appends the object's running tasks to `collection`.
    virtual Ret getTasks(const Addr& addrIN, ProgressCollection& collection);
    virtual Ret setTaskPriority(const Addr& addrIN, unsigned long task, EnumPriorityLevel level);
    virtual Ret abortTask(const Addr& addrIN, unsigned long task);

    // Events and the alarm. The text form hands out a new buffer (the
    // caller's previous one freed) only when the controller answered.
    virtual Ret getEvents(const Addr& addrIN, unsigned long startEventNumberIN, char** xmlINOUT);
    virtual Ret getEvents(const Addr& addrIN, unsigned long startEventNumberIN,
                          std::vector<GenericRecord>& eventsINOUT);
    virtual Ret getEvents(const Addr& addrIN, StorEventCollection& events);
    // A controller, SAF-TE enclosure or SES-2 enclosure device.
    virtual Ret setAlarmState(const Addr& addrIN, EnumAlarmState state);
    // The controller's alarm state as the tree holds it.
    virtual Ret getAlarmState(const Addr& addrIN, EnumAlarmState& state);

    // Controller logs.
    virtual Ret clearControllerLog(const Addr& addrIN, EnumLogTypeRequest type, unsigned int first,
                                   unsigned int second, EnumDeviceLogErrorCounter counter);
    virtual Ret getControllerLog(const Addr& addrIN, EnumLogTypeRequest type, char* buffer,
                                 unsigned long& length, bool clear, unsigned int flags,
                                 EnumHardwareType hardware);
    virtual Ret getControllerLog(const Addr& addrIN, EnumLogTypeRequest type, char* xmlBuffer,
                                 unsigned long& xmlLength, char* csvBuffer,
                                 unsigned long& csvLength, bool clear);
    // Buffers the plug-in allocates and hands over: the caller's previous
    // buffers are freed; after a failure null and 0 are stored.
    virtual Ret getControllerLog(const Addr& addrIN, EnumLogTypeRequest type, char** pBufferOUT,
                                 unsigned long* buffSizeOUT, bool clear);
    // Either form is left out by passing null for it.
    virtual Ret getControllerLog(const Addr& addrIN, EnumLogTypeRequest type, char** pXmlBufferOUT,
                                 unsigned long* xmlBuffSizeOUT, char** pCsvBufferOUT,
                                 unsigned long* csvBuffSizeOUT, bool clear);
    virtual Ret getControllerInternalLogInfo(const Addr& addrIN, unsigned int log, int* first,
                                             int* second, char* name, unsigned char* data,
                                             unsigned long length);
    virtual Ret getControllerInternalLogData(const Addr& addrIN, unsigned int log,
                                             unsigned char* data, unsigned long length);
    virtual Ret getDiagnosticDataBuffer(const Addr& addrIN, char* first, unsigned long* firstLength,
                                        char* second, unsigned long* secondLength);

    // Controller settings and parameters.
    virtual Ret setLatency(const Addr& addrIN, EnumLatencySetting latency);
    virtual Ret setPowerMode(const Addr& addrIN, EnumPowerMode mode);
    virtual Ret setQueueDepth(const Addr& addrIN, EnumQueueDepth depth);
    virtual Ret setConsistencyCheckMode(const Addr& addrIN, EnumConsistencyCheckMode mode,
                                        unsigned int delay);
    virtual Ret setConfigurationToDefault(const Addr& addrIN);
    virtual Ret clearRisConfigOnController(const Addr& addrIN);
    virtual Ret setBootController(const Addr& addrIN);
    virtual Ret setSpareActivationMode(const Addr& addrIN, bool mode);
    virtual Ret setCacheRatio(const Addr& addrIN, unsigned int readPercent,
                              unsigned int writePercent);
    virtual Ret setParallelSurfaceScanCount(const Addr& addrIN, unsigned int count);
    virtual Ret setMNPDelay(const Addr& addrIN, unsigned int delay);
    virtual Ret setRebuildPriority(const Addr& addrIN, EnumPriorityLevel priority);
    virtual Ret setExpandPriority(const Addr& addrIN, EnumPriorityLevel priority);
    virtual Ret setWaitForCacheRoom(const Addr& addrIN, bool enable);
    virtual Ret setNoBatteryWriteCache(const Addr& addrIN, bool enable);
    virtual Ret setRAID1WriteBuffering(const Addr& addrIN, bool enable);
    virtual Ret setConsistencyCheckInconsistencyEventNotification(const Addr& addrIN, bool enable);
    virtual Ret setDegradedPerformanceOptimization(const Addr& addrIN, bool enable);
    virtual Ret setInconsistencyRepairPolicy(const Addr& addrIN, bool enable);
    virtual Ret setElevatorSort(const Addr& addrIN, bool enable);
    virtual Ret setPostPromptTimeOut(const Addr& addrIN, unsigned int seconds);
    virtual Ret getPbsiConfiguration(const Addr& addrIN, _PBSI_REQ_RESP_STRUCT& pbsi);
    virtual Ret setPbsiConfiguration(const Addr& addrIN, _PBSI_REQ_RESP_STRUCT& pbsi);
    virtual Ret setErrorTunableProfile(const Addr& addrIN, EnumErrorTunableProfile profile);
    virtual Ret setErrorTunableParam(const Addr& addrIN, ERROR_TUNABLE_PARAM_STRUCT* list);
    virtual Ret getErrorTunableParam(const Addr& addrIN, EnumErrorTunableProfile profile,
                                     ERROR_TUNABLE_PARAM_STRUCT* list);
    virtual Ret setGlobalMaxSASPhyLinkRate(const Addr& addrIN, EnumGlobalMaxSASPhyLinkRate rate);
    virtual Ret setMonitorLogSeverityLevel(const Addr& addrIN, EnumHistoryBufferLogSevLevel level);
    virtual Ret setGlobalPhysicalDevicesWriteCachePolicy(
        const Addr& addrIN, EnumGlobalPhysicalDevicesWriteCachePolicy policy);
    virtual Ret setDDRCachePreservation(const Addr& addrIN, bool enable);
    virtual Ret setFunctionalMode(const Addr& addrIN, EnumFunctionalMode mode);
    virtual Ret setConnectorFunctionalMode(const Addr& addrIN, unsigned int connector,
                                           EnumConnFunctionalMode mode);
    virtual Ret SetPerfModeParameters(const Addr& addrIN, EnumPerformanceMode mode,
                                      PERF_MODE_PARAMS& params);
    virtual Ret GetPerfModeParameters(const Addr& addrIN, EnumPerformanceMode mode,
                                      PERF_MODE_PARAMS& params);
    virtual Ret setPerformanceMode(const Addr& addrIN, EnumPerformanceMode mode);
    virtual Ret setDefaultLDTaskPriority(const Addr& addrIN, EnumPriorityLevel priority,
                                         bool flag);
    virtual Ret setPMControllerSpinupLimits(const Addr& addrIN, unsigned long internal,
                                            unsigned long external);
    virtual Ret setPMControllerStayAwakePeriod(const Addr& addrIN, unsigned long start,
                                               unsigned long end, unsigned long days,
                                               unsigned char flags);
    virtual Ret setControllerPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode first,
                                                EnumHardDriveCacheMode second);
    virtual Ret setAutoFailover(const Addr& addrIN, bool enable);
    virtual Ret setDataScrubActive(const Addr& addrIN, bool active);
    virtual Ret setDataScrubRate(const Addr& addrIN, EnumPriorityLevel rate);
    virtual Ret setDataScrubRate(const Addr& addrIN, unsigned long rate);
    virtual Ret setCopyBack(const Addr& addrIN, bool enable);
    virtual Ret setSataNCQ(const Addr& addrIN, bool enable);
    virtual Ret setStatisticDataCollectionMode(const Addr& addrIN, bool enable);
    virtual Ret getControllerConfiguration(const Addr& addrIN, Buffer& configuration);
    // The source is accepted and not passed on.
    virtual Ret setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource source,
                                           const Buffer& configuration);

    // The SSD cache pool.
    virtual Ret startTembraCoherencyCheck(const Addr& addrIN);
    virtual Ret enableTembraCoherencyCheck(const Addr& addrIN, bool enable);
    virtual Ret setTembraWrite(const Addr& addrIN, bool enable);
    virtual Ret addDriveToTembraPool(const Addr& addrIN, AddrCollection& drives);
    virtual Ret removeDriveFromTembraPool(const Addr& addrIN, AddrCollection& drives);
    virtual Ret clearTembraPool(const Addr& addrIN);
    virtual Ret getTembraContainerList(const Addr& addrIN, int* first, int* second);
    virtual Ret setTembraFlushAndFetchRate(const Addr& addrIN, unsigned long rate);
    virtual Ret setDirtyPageThresholdValue(const Addr& addrIN, unsigned long threshold);
    virtual Ret setTembraRWFactor(const Addr& addrIN, unsigned long readFactor,
                                  unsigned long writeFactor);
    virtual Ret setTembraPreferredCache(const Addr& addrIN, EnumTembraPreferredSetting setting);
    // A controller or a logical drive.
    virtual Ret isTembraHasDirtyData(const Addr& addrIN);
    // On a logical drive: both settings. On a controller only "disable"
    // (1), for every logical drive.
    virtual Ret setPreferredTembraWriteCache(const Addr& addrIN,
                                             EnumTembraWriteCachePreferredSetting setting,
                                             EnumTembraWriteCachePolicySetting policy);

    // Controller maintenance, statistics, diagnostics and firmware.
    virtual Ret resetController(const Addr& addrIN);
    virtual Ret isControllerPaused(const Addr& addrIN, bool& paused);
    virtual Ret pauseResumeIO(const Addr& addrIN, unsigned long request);
    virtual Ret clearControllerNvsRam(const Addr& addrIN);
    virtual Ret clearPPITable(const Addr& addrIN);
    virtual Ret startBatteryCalibration(const Addr& addrIN);
    virtual Ret startControllerDiagnostic(const Addr& addrIN, EnumAdapterDiagType type);
    virtual Ret runDiagnosticTest(const Addr& addrIN, EnumHardwareType hardware,
                                  EnumHardwareDiagSubTask task,
                                  void (*status)(HARDWARE_DIAG_STATUS_STRUCT*));
    // The first flag always goes to the controller as false.
    virtual Ret upgradeControllerFirmware(const Addr& addrIN, const char* imageFile, bool first,
                                          bool second);
    virtual Ret updateOstquinDeviceProperties(const Addr& addrIN);
    virtual Ret resetStatisticsCounters(const Addr& addrIN);
    // The raw statistics of a back-end controller ("QorAdapter") into
    // `buffer`, at most `length` bytes; -2 without a buffer.
    virtual Ret getControllerStats(const Addr& addrIN, char* buffer, unsigned long length);
    virtual Ret getSmartStats(const Addr& addrIN, char* buffer, unsigned long& length);
    virtual Ret getSASSmartStats(const Addr& addrIN, char* buffer, unsigned long& length);
    // Writes the diagnostic report files into `directory`, which must hold
    // its terminating NUL within `length` bytes (else -2).
    virtual Ret getDiagnosticData(const Addr& addrIN, char* directory, unsigned long length);
    // Writes them by name into the folder held open as `folder` (a
    // descriptor of it, O_PATH is enough; the caller keeps it), whatever
    // becomes of the names that led there; `shown` names the folder in
    // messages. -2 without a folder.
    virtual Ret getDiagnosticDataInFolder(const Addr& addrIN, int folder, const std::string& shown);

protected:
    // Runs `operation(object)` on the object at `addrIN` when it is an
    // instance of one of `classes`, inside a scope traced as `traceName`.
    template <class Operation>
    Ret forward(const char* traceName, const Addr& addrIN,
                std::initializer_list<const char*> classes, Operation&& operation,
                uint64_t mask = StorDebugTracer::Operation)
    {
        StorDebugTracer tracer(libType, mask, traceName);
        Ret result(0);
        try {
            if (RaidObjectInterface* object = findAddressed(addrIN, classes, result))
                result = operation(*object);
        } catch (...) {
            frameException(result);
        }
        return result;
    }

    // The frame with the class test for `className` and the call on the
    // object's Operations interface; an object that answers to the class
    // name without offering the interface is of the wrong class too.
    template <class Operations, class Call>
    Ret forwardTo(const char* traceName, const Addr& addrIN, const char* className, Call&& call)
    {
        return forward(traceName, addrIN, {className}, [&](RaidObjectInterface& object) {
            return callAs<Operations>(object, call);
        });
    }
    template <class Operations, class Call>
    Ret callAs(RaidObjectInterface& object, Call& call)
    {
        if (Operations* operations = dynamic_cast<Operations*>(&object))
            return call(*operations);
        return pluginBadParameter(pInvalidObjectString);
    }
    template <class Call> Ret onAdapter(const char* traceName, const Addr& addrIN, Call&& call)
    {
        return forwardTo<AdapterOperations>(traceName, addrIN, "Adapter", call);
    }
    template <class Call>
    Ret onLogicalDrive(const char* traceName, const Addr& addrIN, Call&& call)
    {
        return forwardTo<LogicalDriveOperations>(traceName, addrIN, "LogicalDrive", call);
    }
    template <class Call> Ret onArray(const char* traceName, const Addr& addrIN, Call&& call)
    {
        return forwardTo<ArrayOperations>(traceName, addrIN, "Array", call);
    }
    template <class Call> Ret onHardDrive(const char* traceName, const Addr& addrIN, Call&& call)
    {
        return forwardTo<HardDriveOperations>(traceName, addrIN, "HardDrive", call);
    }

    // The frame's look-up: the object at `addrIN` when there is a current
    // tree, the address names an object and the object is an instance of
    // one of `classes`; otherwise null with the failure in `result`.
    RaidObjectInterface* findAddressed(const Addr& addrIN,
                                       std::initializer_list<const char*> classes, Ret& result);
    // The look-up alone, and the class test alone.
    RaidObjectInterface* findObject(const Addr& addrIN, Ret& result);
    RaidObjectInterface* ofClass(RaidObjectInterface* object,
                                 std::initializer_list<const char*> classes, Ret& result);
    // A buffer handed to the caller could not be allocated: -3 and its
    // error line.
    Ret pluginResourceError(const char* what);
    // A parameter check of an operation failed: -2 and its error line.
    Ret pluginBadParameter(const char* what);
    // An operation that the addressed object does not offer for the given
    // value: -1 and its error line.
    Ret pluginNotSupported(const char* what, long value);
    void frameException(Ret& result);
};
