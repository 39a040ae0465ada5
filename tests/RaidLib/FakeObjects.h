// Fake objects of the tree for the plug-in's operations: a controller,
// an array, a logical drive, a hard drive and an SES-2 enclosure device
// (both physical devices),
// each offering the operations the plug-in calls on its kind. Every call
// is kept as text in lastCall (see FakeCallText.h) and answered by the
// object's scripted operation. The out-arguments that a controller fills
// get fixed values: paused true, container list 7 and 9, SMART length 42,
// statistics 'S' in every byte of the buffer.
#pragma once

#include "RaidLib/plugin/AdapterOperations.h"
#include "RaidLib/plugin/ArrayOperations.h"
#include "RaidLib/plugin/DeviceGroupOperations.h"
#include "RaidLib/plugin/HardDriveOperations.h"
#include "RaidLib/plugin/LogicalDriveOperations.h"
#include "RaidLib/plugin/PhysicalDeviceOperations.h"
#include "RaidLib/commands/SATACommand.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/plugin/SES2EnclosureDeviceOperations.h"
#include "tests/RaidLib/FakeBackEnd.h"

#include <cstring>

namespace RaidLibTest {

// Stands in for the tree objects behind the plug-in, so that a test can see which operation
// reached which object and with what arguments. Apart from getPhysicalDevice and getAlarmState,
// the overrides hand their name and arguments to FakeObject::record, getProgress by way of
// recordProgress. record writes lastCall first and then asks operate() for the answer, so the text
// is there even when the scripted answer is a failure. Each object keeps only its latest call.
// Where a method also fills an out-argument, doing so before or after record decides which value
// the text shows.
class FakeAdapter : public FakeObject, public AdapterOperations {
public:
    using FakeObject::FakeObject;

    // The physical devices on the controller's channels, in tree order.
    RaidObjectInterface* getPhysicalDevice(unsigned long index) const override
    {
        // The loop goes exactly two levels down and visits arrays as well as channels, so the
        // class test has to come first: by short-circuit, index is counted down only for physical
        // devices. With an array holding a logical drive, then a channel holding devices 3, 4 and
        // 5, index 1 skips the logical drive, drops to 0 at device 3 and returns device 4.
        // Anything below a device, such as an SES element, is not reached.
        for (const auto& channel : children)
            for (const auto& device : channel->children)
                if (device->isInstanceOf("PhysicalDevice") && index-- == 0)
                    return device.get();
        // Reached when index is equal to or greater than the number of physical devices, and also
        // for a controller without children. A pointer returned above is borrowed: the children
        // lists own the devices through unique_ptr.
        return nullptr;
    }

    // The spec appears in the text by its name alone, as in "createLogicalDrive(spec data, true)"
    // for one named data. A test that cares about its other fields cannot find them in lastCall.
    Ret createLogicalDrive(const LogicalDriveSpec& spec, bool skipInitialization) override
    {
        return record("createLogicalDrive", spec, skipInitialization);
    }
    // Only the size of the list is shown: drives 1 and 2 with force 0 and flag true give
    // "deleteMultipleLogicalDrives(2 drives, 0, true)". The list itself is not changed.
    Ret deleteMultipleLogicalDrives(std::vector<unsigned int>& logicalDrives,
                                    EnumDeleteAllLDForceOption force, bool flag) override
    {
        return record("deleteMultipleLogicalDrives", logicalDrives, force, flag);
    }
    // Enumerations are written as their number, not their enumerator name, so renumbering an
    // enumeration changes the expected texts here and in the other setters that take one.
    Ret setLatency(EnumLatencySetting latency) override { return record("setLatency", latency); }
    Ret setPowerMode(EnumPowerMode mode) override { return record("setPowerMode", mode); }
    Ret setQueueDepth(EnumQueueDepth depth) override { return record("setQueueDepth", depth); }
    Ret setConsistencyCheckMode(EnumConsistencyCheckMode mode, unsigned int delay) override
    {
        return record("setConsistencyCheckMode", mode, delay);
    }
    Ret setConfigurationToDefault() override { return record("setConfigurationToDefault"); }
    Ret clearRisConfigOnController() override { return record("clearRisConfigOnController"); }
    Ret setBootController() override { return record("setBootController"); }
    Ret setSpareActivationMode(bool mode) override
    {
        return record("setSpareActivationMode", mode);
    }
    // The two percentages are recorded as given, with no check of their range or sum, so 30 and 30
    // yields "setCacheRatio(30, 30)".
    Ret setCacheRatio(unsigned int readPercent, unsigned int writePercent) override
    {
        return record("setCacheRatio", readPercent, writePercent);
    }
    Ret setParallelSurfaceScanCount(unsigned int count) override
    {
        return record("setParallelSurfaceScanCount", count);
    }
    Ret setMNPDelay(unsigned int delay) override { return record("setMNPDelay", delay); }
    Ret setRebuildPriority(EnumPriorityLevel priority) override
    {
        return record("setRebuildPriority", priority);
    }
    Ret setExpandPriority(EnumPriorityLevel priority) override
    {
        return record("setExpandPriority", priority);
    }
    Ret setWaitForCacheRoom(bool enable) override { return record("setWaitForCacheRoom", enable); }
    Ret setNoBatteryWriteCache(bool enable) override
    {
        return record("setNoBatteryWriteCache", enable);
    }
    Ret setRAID1WriteBuffering(bool enable) override
    {
        return record("setRAID1WriteBuffering", enable);
    }
    Ret setConsistencyCheckInconsistencyEventNotification(bool enable) override
    {
        return record("setConsistencyCheckInconsistencyEventNotification", enable);
    }
    Ret setDegradedPerformanceOptimization(bool enable) override
    {
        return record("setDegradedPerformanceOptimization", enable);
    }
    Ret setInconsistencyRepairPolicy(bool enable) override
    {
        return record("setInconsistencyRepairPolicy", enable);
    }
    Ret setElevatorSort(bool enable) override { return record("setElevatorSort", enable); }
    Ret setPostPromptTimeOut(unsigned int seconds) override
    {
        return record("setPostPromptTimeOut", seconds);
    }
    // The caller's record is shown by its subCommand, so a record with subCommand 5 gives
    // "getPbsiConfiguration(#5)". Although this is a getter, no field is filled in; a script that
    // wants an answer in the record has to write it from its own operation.
    Ret getPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& pbsi) override
    {
        return record("getPbsiConfiguration", pbsi);
    }
    Ret setPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& pbsi) override
    {
        return record("setPbsiConfiguration", pbsi);
    }
    Ret setErrorTunableProfile(EnumErrorTunableProfile profile) override
    {
        return record("setErrorTunableProfile", profile);
    }
    Ret setErrorTunableParam(ERROR_TUNABLE_PARAM_STRUCT* list) override
    {
        return record("setErrorTunableParam", list);
    }
    // The list is shown by the maskLow of the record it points to, or as null for a null pointer.
    // Nothing is written to it, so the caller finds the record as it was.
    Ret getErrorTunableParam(EnumErrorTunableProfile profile,
                             ERROR_TUNABLE_PARAM_STRUCT* list) override
    {
        return record("getErrorTunableParam", profile, list);
    }
    Ret setGlobalMaxSASPhyLinkRate(EnumGlobalMaxSASPhyLinkRate rate) override
    {
        return record("setGlobalMaxSASPhyLinkRate", rate);
    }
    Ret setMonitorLogSeverityLevel(EnumHistoryBufferLogSevLevel level) override
    {
        return record("setMonitorLogSeverityLevel", level);
    }
    Ret setGlobalPhysicalDevicesWriteCachePolicy(
        EnumGlobalPhysicalDevicesWriteCachePolicy policy) override
    {
        return record("setGlobalPhysicalDevicesWriteCachePolicy", policy);
    }
    Ret setDDRCachePreservation(bool enable) override
    {
        return record("setDDRCachePreservation", enable);
    }
    Ret setFunctionalMode(EnumFunctionalMode mode) override
    {
        return record("setFunctionalMode", mode);
    }
    Ret setConnectorFunctionalMode(unsigned int connector, EnumConnFunctionalMode mode) override
    {
        return record("setConnectorFunctionalMode", connector, mode);
    }
    Ret SetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& params) override
    {
        return record("SetPerfModeParameters", mode, params);
    }
    // The record is identified by its tag and left unfilled. The set and get forms differ in the
    // text only by their name, whose capital first letter is part of what a test must expect.
    Ret GetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& params) override
    {
        return record("GetPerfModeParameters", mode, params);
    }
    Ret setPerformanceMode(EnumPerformanceMode mode) override
    {
        return record("setPerformanceMode", mode);
    }
    Ret setDefaultLDTaskPriority(EnumPriorityLevel priority, bool flag) override
    {
        return record("setDefaultLDTaskPriority", priority, flag);
    }
    Ret setPMSpinupLimits(unsigned long internal, unsigned long external) override
    {
        return record("setPMSpinupLimits", internal, external);
    }
    // The flags byte is an integer to show(), so it is printed as a number and not as a character:
    // 65 appears as 65, not as A.
    Ret setPMStayAwakePeriod(unsigned long start, unsigned long end, unsigned long days,
                             unsigned char flags) override
    {
        return record("setPMStayAwakePeriod", start, end, days, flags);
    }
    Ret setPhysicalDriveCache(EnumHardDriveCacheMode first, EnumHardDriveCacheMode second) override
    {
        return record("setPhysicalDriveCache", first, second);
    }
    Ret setAutoFailoverEnabled(bool enable) override
    {
        return record("setAutoFailoverEnabled", enable);
    }
    Ret setDataScrubActive(bool active) override { return record("setDataScrubActive", active); }
    Ret setDataScrubRate(EnumPriorityLevel rate) override
    {
        return record("setDataScrubRate", rate);
    }
    // Both setDataScrubRate overloads record the same name and a plain number, so a priority level
    // of value 2 and a rate of 2 both read "setDataScrubRate(2)". The text alone does not tell
    // which overload was called.
    Ret setDataScrubRate(unsigned long rate) override { return record("setDataScrubRate", rate); }
    Ret setCopyBack(bool enable) override { return record("setCopyBack", enable); }
    Ret setSataNCQ(bool enable) override { return record("setSataNCQ", enable); }
    Ret setStatisticDataCollectionMode(bool enable) override
    {
        return record("setStatisticDataCollectionMode", enable);
    }
    // Only the buffer's length is recorded, as in "getConfiguration(8 bytes)", and its contents
    // are neither read nor filled.
    Ret getConfiguration(Buffer& configuration) override
    {
        return record("getConfiguration", configuration);
    }
    Ret setConfiguration(const Buffer& configuration) override
    {
        return record("setConfiguration", configuration);
    }
    Ret StartTembraCoherencyCheck() override { return record("StartTembraCoherencyCheck"); }
    Ret setTembraBgCheck(bool enable) override { return record("setTembraBgCheck", enable); }
    Ret setTembraWrite(bool enable) override { return record("setTembraWrite", enable); }
    Ret addDriveToTembraPool(AddrCollection& drives) override
    {
        return record("addDriveToTembraPool", drives);
    }
    Ret removeDriveFromTembraPool(AddrCollection& drives) override
    {
        return record("removeDriveFromTembraPool", drives);
    }
    Ret clearTembraPool() override { return record("clearTembraPool"); }
    Ret isTembraHasDirtyData() override { return record("isTembraHasDirtyData"); }
    // Both pointers are written without a null test and must therefore be valid. The values are
    // stored before the scripted answer is known, so they arrive on a failure too. The text shows
    // the pointers' kind and not the numbers: "getTembraContainerList(int*, int*)".
    Ret getTembraContainerList(int* first, int* second) override
    {
        *first = 7;
        *second = 9;
        return record("getTembraContainerList", first, second);
    }
    Ret setTembraFlushAndFetchRate(unsigned long rate) override
    {
        return record("setTembraFlushAndFetchRate", rate);
    }
    Ret setDirtyPageThresholdValue(unsigned long threshold) override
    {
        return record("setDirtyPageThresholdValue", threshold);
    }
    Ret setTembraRWFactor(unsigned long readFactor, unsigned long writeFactor) override
    {
        return record("setTembraRWFactor", readFactor, writeFactor);
    }
    Ret setTembraWriteDisableAll() override { return record("setTembraWriteDisableAll"); }
    Ret resetController() override { return record("resetController"); }
    Ret isPaused(bool& paused) override
    {
        // Set ahead of record, so the text reads "isPaused(true)" whatever the caller's variable
        // held, and the value is set even when the answer is a failure.
        paused = true;
        return record("isPaused", paused);
    }
    // Records the request and keeps no state from it; isPaused goes on reporting true after any
    // request.
    Ret pauseResumeIO(unsigned long request) override { return record("pauseResumeIO", request); }
    Ret clearNvsRam() override { return record("clearNvsRam"); }
    Ret clearPPITable() override { return record("clearPPITable"); }
    Ret startBatteryCalibration() override { return record("startBatteryCalibration"); }
    Ret startControllerDiagnostic(EnumAdapterDiagType type) override
    {
        return record("startControllerDiagnostic", type);
    }
    // The status function is not called here. The text only says "callback" when one was passed
    // and null when not, so one function cannot be told from another.
    Ret runDiagnosticTest(EnumHardwareType hardware, EnumHardwareDiagSubTask task,
                          void (*status)(HARDWARE_DIAG_STATUS_STRUCT*)) override
    {
        return record("runDiagnosticTest", hardware, task, status);
    }
    Ret upgradeControllerFirmware(const char* imageFile, bool first, bool second) override
    {
        return record("upgradeControllerFirmware", imageFile, first, second);
    }
    Ret updateOstquinDeviceProperties() override { return record("updateOstquinDeviceProperties"); }
    Ret resetStatisticsCounters() override { return record("resetStatisticsCounters"); }
    // Fills the whole buffer it is given, and no more.
    Ret getAdapterStats(char* out, unsigned long outLength) override
    {
        // The caller must provide outLength writable bytes; a length of 0 writes nothing. No
        // terminator is added, so the result has to be handled by length and not as a C string.
        std::memset(out, 'S', outLength);
        // The buffer is left out because show(char*) reads up to a terminating zero, which the
        // fill above does not supply. For a 16-byte buffer the text is "getAdapterStats(16)".
        return record("getAdapterStats", outLength);
    }
    Ret getSmartStats(char* buffer, unsigned long& length) override
    {
        // Overwritten before record, so the text carries 42 and the length that the caller passed
        // in is not visible in it.
        length = 42;
        // The buffer is read here as a C string and quoted, so it must be null or zero-terminated
        // on entry. It is not written, which means an empty string gives "getSmartStats("", 42)"
        // and the caller still holds an empty string afterwards.
        return record("getSmartStats", buffer, length);
    }
    Ret getSASSmartStats(char* buffer, unsigned long& length) override
    {
        // Unlike getSmartStats, this leaves length alone, so the text shows the caller's own
        // value. The buffer is again quoted as text and must be null or terminated.
        return record("getSASSmartStats", buffer, length);
    }
    Ret scanForDrives(bool asynchronous) override { return record("scanForDrives", asynchronous); }
    Ret initializeHardDriveSet(AddrCollection& drives, bool quick) override
    {
        return record("initializeHardDriveSet", drives, quick);
    }
    Ret uninitializeHardDriveSet(AddrCollection& drives) override
    {
        return record("uninitializeHardDriveSet", drives);
    }
    Ret protectHardDriveSet(AddrCollection& drives, bool allDrives, bool protect) override
    {
        return record("protectHardDriveSet", drives, allDrives, protect);
    }
    Ret testAllSpares() override { return record("testAllSpares"); }
    Ret seepromUpdate(char* imagePath, bool force) override
    {
        return record("seepromUpdate", imagePath, force);
    }
    Ret abortTask(unsigned long task) override { return record("abortTask", task); }
    Ret setTaskPriority(unsigned long task, EnumPriorityLevel level) override
    {
        return record("setTaskPriority", task, level);
    }
    // recordProgress adds one to the collection's record count only when the return code is 0. The
    // text names the collection by its tag, so tag 5 gives "getProgress(#5)" however many records
    // it already holds.
    Ret getProgress(ProgressCollection& collection) override { return recordProgress(collection); }
    // The events text is eventsText when the answer is a success.
    Ret getEvents(unsigned long fromEvent, std::string& events) override
    {
        // Recorded before the text is filled in, so the size shown is that of the string as it
        // arrived: an empty one with fromEvent 10 gives "getEvents(10, text(0))" even if
        // eventsText is long. After a failure the caller's string keeps its old content.
        Ret answer = record("getEvents", fromEvent, events);
        if (answer.ReturnCode == 0)
            events = eventsText;
        return answer;
    }
    // The three getEvents overloads share one name, and the form of the last argument tells them
    // apart: "text(0)" for a string, "0 records" for a vector and "#0" for a collection with tag
    // 0. This one and the collection form leave their argument unchanged.
    Ret getEvents(unsigned long fromEvent, std::vector<GenericRecord>& events) override
    {
        return record("getEvents", fromEvent, events);
    }
    Ret getEvents(StorEventCollection& events) override { return record("getEvents", events); }
    Ret setAlarmState(EnumAlarmState state) override { return record("setAlarmState", state); }
    // Reads the field directly without going through record, so it leaves lastCall as it was and
    // cannot be scripted to fail.
    EnumAlarmState getAlarmState() const override { return alarmState; }
    Ret clearControllerLog(EnumLogTypeRequest type, unsigned int first, unsigned int second,
                           EnumDeviceLogErrorCounter counter) override
    {
        return record("clearControllerLog", type, first, second, counter);
    }
    // Writes "LOG" into the buffer and sets the length to 3 on success.
    Ret getControllerLog(EnumLogTypeRequest type, char* buffer, unsigned long& length, bool clear,
                         unsigned int flags, EnumHardwareType hardware) override
    {
        // The buffer is kept out of the text, since show() would read it as a string before
        // anything has been put in it. The length is recorded before it is changed, so a test sees
        // the value the caller offered, for example 512 and not 3.
        Ret answer = record("getControllerLog", type, length, clear, flags, hardware);
        // With a null buffer the length stays as it was, even when the answer is a success.
        if (answer.ReturnCode == 0 && buffer != nullptr) {
            // Copies four bytes, the three letters and the terminating zero, while the length set
            // below counts the letters only. The incoming length is not consulted, so a buffer
            // passed here must have room for at least four bytes.
            std::memcpy(buffer, "LOG", 4);
            length = 3;
        }
        return answer;
    }
    Ret getControllerLog(EnumLogTypeRequest type, char* xmlBuffer, unsigned long& xmlLength,
                         char* csvBuffer, unsigned long& csvLength, bool clear,
                         EnumHardwareType hardware) override
    {
        // The two buffers do not appear in the text, so this pair is how a test learns which were
        // passed: {true, false} means an XML buffer without a CSV one. Neither buffer is written
        // and both lengths keep the caller's values.
        lastLogBuffers = {xmlBuffer != nullptr, csvBuffer != nullptr};
        return record("getControllerLog", type, xmlLength, csvLength, clear, hardware);
    }
    // The name is quoted as a C string, so it must be null or terminated on entry; the data is
    // shown only as "bytes" or null and is not read. None of the out-arguments are filled.
    Ret getControllerInternalLogInfo(unsigned int log, int* first, int* second, char* name,
                                     unsigned char* data, unsigned long length) override
    {
        return record("getControllerInternalLogInfo", log, first, second, name, data, length);
    }
    Ret getControllerInternalLogData(unsigned int log, unsigned char* data,
                                     unsigned long length) override
    {
        return record("getControllerInternalLogData", log, data, length);
    }
    // Both char buffers are read as C strings for the text and so must be null or terminated,
    // although they are meant as outputs. The lengths appear only as "ulong*" or null, not by
    // value.
    Ret getDiagnosticDataBuffer(char* first, unsigned long* firstLength, char* second,
                                unsigned long* secondLength) override
    {
        return record("getDiagnosticDataBuffer", first, firstLength, second, secondLength);
    }

    // Assigned by the test before the call. Only the string form of getEvents uses it, and it
    // replaces the caller's text rather than adding to it.
    std::string eventsText;
    // What getAlarmState returns. setAlarmState records its call but does not store the state
    // here, so a test that wants another answer assigns this field itself.
    EnumAlarmState alarmState = static_cast<EnumAlarmState>(4);
    // Which of the two log buffers the last two-form call was given.
    std::pair<bool, bool> lastLogBuffers;

    Ret getDiagnosticData(char* directory, unsigned long length) override
    {
        return record("getDiagnosticData", directory, length);
    }
    Ret getDiagnosticDataInFolder(int folder, const std::string& shown) override
    {
        // Passed as a C string to have it quoted in full, as in "getDiagnosticDataInFolder(2,
        // "logs")". The std::string overload of show() would give only the size, and it takes a
        // non-const reference.
        return record("getDiagnosticDataInFolder", folder, shown.c_str());
    }
};

// The inherited constructor is what lets FakeObject::add create this type, since add passes names,
// address and log in that order. add also casts the stored FakeObject pointer down with
// static_cast, which requires FakeObject to remain a single, non-virtual base here and in the
// sibling classes.
class FakeLogicalDrive : public FakeObject, public LogicalDriveOperations {
public:
    using FakeObject::FakeObject;

    Ret deleteLogicalDrive() override { return record("deleteLogicalDrive"); }
    Ret setName(const char* name) override { return record("setName", name); }
    Ret setCache(EnumLogicalDriveCacheMode read, EnumLogicalDriveCacheMode write) override
    {
        return record("setCache", read, write);
    }
    Ret initializeLogicalDrive(EnumInitMethod method, EnumPriorityLevel priority) override
    {
        return record("initializeLogicalDrive", method, priority);
    }
    Ret synchronize() override { return record("synchronize"); }
    Ret verify() override { return record("verify"); }
    Ret setStripeSize(EnumStripeSize size) override { return record("setStripeSize", size); }
    // The text gives the number of chunks and not their contents, so two chunks at priority 1 read
    // "increaseSize(2 chunks, 1)".
    Ret increaseSize(const std::vector<ChunkSpec>& chunks, EnumPriorityLevel priority) override
    {
        return record("increaseSize", chunks, priority);
    }
    Ret modify(const LogicalDriveSpec& spec) override { return record("modify", spec); }
    Ret setBootable(bool bootable, EnumBootVolumeType type) override
    {
        return record("setBootable", bootable, type);
    }
    Ret setState(EnumLogicalDeviceState state, EnumLogicalDeviceFOCmd command,
                 unsigned long value) override
    {
        return record("setState", state, command, value);
    }
    Ret setPMEnabled(bool enable) override { return record("setPMEnabled", enable); }
    Ret setPMTimers(unsigned long first, unsigned long second, unsigned long third) override
    {
        return record("setPMTimers", first, second, third);
    }
    // An address is shown by its adapter ID alone. Two targets on the same controller therefore
    // produce the same text, such as "createSnapshot(addr 1, false)".
    Ret createSnapshot(const Addr& target, bool flag) override
    {
        return record("createSnapshot", target, flag);
    }
    Ret removeSnapshot() override { return record("removeSnapshot"); }
    Ret containerSwapDrives() override { return record("containerSwapDrives"); }
    Ret setArrayAccelerator(bool enable) override { return record("setArrayAccelerator", enable); }
    Ret reenableLogicalDrive() override { return record("reenableLogicalDrive"); }
    // An address collection is shown by its count, for example "moveLogicalDriveToArray(3 addrs)".
    // Which drives were chosen has to be checked by other means, for instance in the scripted
    // operation.
    Ret moveLogicalDriveToArray(AddrCollection& drives) override
    {
        return record("moveLogicalDriveToArray", drives);
    }
    Ret isTembraHasDirtyData() override { return record("isTembraHasDirtyData"); }
    Ret setTembraPreferredCache(EnumTembraPreferredSetting setting) override
    {
        return record("setTembraPreferredCache", setting);
    }
    Ret setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting setting,
                                     EnumTembraWriteCachePolicySetting policy) override
    {
        return record("setPreferredTembraWriteCache", setting, policy);
    }
    Ret identifyDevice(bool start, unsigned int value) override
    {
        return record("identifyDevice", start, value);
    }
    Ret setTaskPriority(unsigned long task, EnumPriorityLevel level) override
    {
        return record("setTaskPriority", task, level);
    }
    Ret getProgress(ProgressCollection& collection) override { return recordProgress(collection); }
};

class FakeArray : public FakeObject, public ArrayOperations {
public:
    using FakeObject::FakeObject;

    Ret deleteArray() override { return record("deleteArray"); }
    Ret splitMirrorBackup(EnumSplitMirrorAction action) override
    {
        return record("splitMirrorBackup", action);
    }
    Ret setSpareType(EnumSpareType type) override { return record("setSpareType", type); }
    Ret consolidateSpace() override { return record("consolidateSpace"); }
    Ret setSSDLintra(bool enable) override { return record("setSSDLintra", enable); }
    // The flag is the last argument in the text and the drives are only counted: type 2 with four
    // drives gives "modifyArray(2, 4 addrs, true)".
    Ret modifyArray(EnumModifyArrayType type, AddrCollection& drives, bool flag) override
    {
        return record("modifyArray", type, drives, flag);
    }
    Ret identifyDevice(bool start, unsigned int value) override
    {
        return record("identifyDevice", start, value);
    }
};

class FakeChannel : public FakeObject, public ChannelOperations {
public:
    using FakeObject::FakeObject;

    // Takes only the start flag, where arrays, logical drives and physical devices also take a
    // number. A channel's text is thus "identifyDevice(true)", with no second argument.
    Ret identifyDevice(bool start) override { return record("identifyDevice", start); }
};

// Shared base of the hard drive and enclosure fakes, which gives them state, pass-through and
// identify operations once. They reach FakeObject only through this class, so each has a single
// lastCall and a single scripted operation.
class FakePhysicalDevice : public FakeObject, public PhysicalDeviceOperations {
public:
    using FakeObject::FakeObject;

    Ret setITNexusLossTime(unsigned short time) override
    {
        return record("setITNexusLossTime", time);
    }
    Ret setState(EnumPhysicalDeviceState state) override { return record("setState", state); }
    // The command records show their CDB length.
    Ret scsiPassThruCommand(SCSICommand& command) override
    {
        // show() has no overload for a whole command, so one number has to stand for it: a 10-byte
        // CDB gives "scsiPassThruCommand(10)". The command is not carried out and no reply data is
        // put in it.
        return record("scsiPassThruCommand", static_cast<int>(command.getCdb().length));
    }
    Ret sataPassThruCommand(SATACommand& command) override
    {
        // A SATA command is represented by its protocol value instead of a length, so commands
        // that differ only in other fields give equal texts.
        return record("sataPassThruCommand", command.getProtocol());
    }
    Ret identifyDevice(bool start, unsigned int value) override
    {
        return record("identifyDevice", start, value);
    }
};

class FakeEnclosure : public FakePhysicalDevice, public EnclosureOperations {
public:
    using FakePhysicalDevice::FakePhysicalDevice;

    Ret setAlarmState(EnumAlarmState state) override { return record("setAlarmState", state); }
};

class FakeSESElement : public FakeObject, public SESElementOperations {
public:
    using FakeObject::FakeObject;

    Ret setControlBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                        unsigned char b3) override
    {
        // Each byte is written as a decimal number in the order given, so 0x80, 0, 0, 1 becomes
        // "setControlBytes(128, 0, 0, 1)".
        return record("setControlBytes", b0, b1, b2, b3);
    }
};

// Offers the SAS firmware operation through an interface of its own beside the general drive
// operations. Calls made through either interface, or through the physical device one, end up in
// the same lastCall.
class FakeHardDrive : public FakePhysicalDevice,
                      public HardDriveOperations,
                      public SASDriveFirmwareOperations {
public:
    using FakePhysicalDevice::FakePhysicalDevice;

    Ret createJBOD() override { return record("createJBOD"); }
    Ret deleteJBOD() override { return record("deleteJBOD"); }
    Ret createGlobalHotSpare() override { return record("createGlobalHotSpare"); }
    Ret createCandidateHotSpare() override { return record("createCandidateHotSpare"); }
    // The targets are reduced to their count, so two arrays with spare type 1 read
    // "createAssignedHotSpare(2 addrs, 1)".
    Ret createAssignedHotSpare(const AddrCollection& targets, EnumSpareType type) override
    {
        return record("createAssignedHotSpare", targets, type);
    }
    Ret deleteHotSpare() override { return record("deleteHotSpare"); }
    Ret deleteAssignedHotSpare(const AddrCollection& targets) override
    {
        return record("deleteAssignedHotSpare", targets);
    }
    Ret initializeHardDrive() override { return record("initializeHardDrive"); }
    Ret setWriteCacheEnable(bool enable) override { return record("setWriteCacheEnable", enable); }
    Ret downHardDrive(bool down) override { return record("downHardDrive", down); }
    Ret startDiskDiagnostic(EnumDiskDiagType type) override
    {
        return record("startDiskDiagnostic", type);
    }
    Ret abortDiskDiagnostic() override { return record("abortDiskDiagnostic"); }
    // The state record is named by its tag and not filled in, and the same holds for the results
    // call below. A test needing progress figures has to set them itself.
    Ret getDiskDiagnosticProgress(DISK_DIAGNOSTIC_STATE& state) override
    {
        return record("getDiskDiagnosticProgress", state);
    }
    Ret getDiskDiagnosticResults(DISK_DIAGNOSTIC_STATE& state) override
    {
        return record("getDiskDiagnosticResults", state);
    }
    Ret upgradeSATADriveFirmware(const char* imageFile, unsigned long chunkSize,
                                 unsigned char mode) override
    {
        // The chunk size and the mode byte both appear as numbers, and the image file as quoted
        // text. The file is not opened, so its path need not exist.
        return record("upgradeSATADriveFirmware", imageFile, chunkSize, mode);
    }
    Ret upgradeSASDriveFirmware(const char* imageFile, unsigned long length, unsigned char mode,
                                unsigned char bufferID) override
    {
        return record("upgradeSASDriveFirmware", imageFile, length, mode, bufferID);
    }
    Ret getProgress(ProgressCollection& collection) override { return recordProgress(collection); }

    // The data pointer is quoted as a C string, so it must be null or terminated; null gives, for
    // example, "startTask(1, 0, null)".
    Ret startTask(EnumHardDriveTask task, EnumErasePattern pattern, char* data) override
    {
        return record("startTask", task, pattern, data);
    }
    Ret setBootable(EnumBootVolumeType type) override { return record("setBootable", type); }
    Ret enableEraseDrive() override { return record("enableEraseDrive"); }
    Ret stopEraseDrive() override { return record("stopEraseDrive"); }
    // The password is quoted in full in lastCall, and a null pointer appears as null without
    // quotes, so an empty password and a missing one can be told apart.
    Ret setATASecurePassword(const char* password) override
    {
        return record("setATASecurePassword", password);
    }
    Ret clearATASecurePassword(const char* password) override
    {
        return record("clearATASecurePassword", password);
    }
};

// Derives from FakePhysicalDevice and not from FakeEnclosure, so it declares its own
// setAlarmState. That call and setControlBytes give the same texts as on FakeEnclosure and
// FakeSESElement, so a test tells the receivers apart by whose lastCall changed.
class FakeSES2Device : public FakePhysicalDevice, public SES2EnclosureDeviceOperations {
public:
    using FakePhysicalDevice::FakePhysicalDevice;

    Ret setConfigurationMode(unsigned int mode) override
    {
        return record("setConfigurationMode", mode);
    }
    Ret upgradeSES2EnclosureFirmware(const char* imageFile, EnumSES2EnclosureUpgradeType type,
                                     unsigned long chunkSize, unsigned char mode) override
    {
        return record("upgradeSES2EnclosureFirmware", imageFile, type, chunkSize, mode);
    }
    Ret setAlarmState(EnumAlarmState state) override { return record("setAlarmState", state); }
    Ret setControlBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                        unsigned char b3) override
    {
        return record("setControlBytes", b0, b1, b2, b3);
    }
};

} // namespace RaidLibTest
