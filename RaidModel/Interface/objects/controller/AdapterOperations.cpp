/*
 * Gives a long run of Adapter operations, from event and log reading to drive, cache, power and
 * diagnostic settings, one shared answer. Each method does nothing but return the result of
 * notSupported(), so no call here reaches a device, changes the Adapter object or depends on an
 * earlier call. Overloads do not forward to one another, so giving one of them a working body
 * leaves its siblings as they are. Callers have to look at the returned Ret before using an output
 * argument, because that argument still holds whatever they put in it.
 */
#include "RaidModel/Interface/objects/controller/Adapter.h"

// What a controller family does not support answers with return code -1,
// touching none of its arguments.
namespace {
// Builds a new Ret on each call. The unnamed namespace keeps the helper local to this source file,
// and a change to the code here changes the answer of all the operations below at once.
Ret notSupported() { return Ret(-1); }
}  // namespace

// The record form stands apart from the collection form at the end of the file: that one returns
// its own -1 without calling this, so a body added here does not by itself make the collection
// form work.
Ret Adapter::getProgress(Progress&) { return notSupported(); }

Ret Adapter::setDefective() { return notSupported(); }

Ret Adapter::setAttendanceMode(bool) { return notSupported(); }

// After -1 from this method or from resetAdapterRaidConfig() the arrays are as they were, so a
// caller must not drop its own picture of them.
Ret Adapter::deleteAllArrays() { return notSupported(); }

Ret Adapter::resetAdapterRaidConfig() { return notSupported(); }

Ret Adapter::scanForDrives(bool) { return notSupported(); }

// The task number is not looked up, so a running task, a finished one and a number that never
// existed all get the same -1.
Ret Adapter::abortTask(unsigned long) { return notSupported(); }

Ret Adapter::setTaskPriority(unsigned long, EnumPriorityLevel) { return notSupported(); }

Ret Adapter::setBiosMenu(EnumBiosMode) { return notSupported(); }

// The five getEvents forms differ in where events go (a string, a vector of records or a
// StorEventCollection) and in whether a number comes first. None of them clears its target, so
// events left from an earlier call are still there after the -1 and must not be taken for new
// ones.
Ret Adapter::getEvents(std::string&) { return notSupported(); }

Ret Adapter::getEvents(unsigned long, std::string&) { return notSupported(); }

Ret Adapter::getEvents(unsigned long, std::vector<GenericRecord>&) { return notSupported(); }

Ret Adapter::getEvents(StorEventCollection&) { return notSupported(); }

Ret Adapter::getEvents(unsigned long, StorEventCollection&) { return notSupported(); }

// The spec is not checked before the answer, so -1 says nothing about whether the requested drive
// would have been valid.
Ret Adapter::createLogicalDrive(const LogicalDriveSpec&, bool) { return notSupported(); }

Ret Adapter::identifyDevice(bool) { return notSupported(); }

// The buffer is not filled, so passing it on to setConfiguration() after this answer would hand
// over the caller's old contents, not the controller's configuration.
Ret Adapter::getConfiguration(Buffer&) { return notSupported(); }

Ret Adapter::setConfiguration(const Buffer&) { return notSupported(); }

// The unsigned long passed by reference is not set to zero. A caller that passes 4096 still sees
// 4096 afterwards, which is its own number and not a count of log bytes received.
Ret Adapter::getControllerLog(EnumLogTypeRequest, char*, unsigned long&, bool, unsigned int,
                              EnumHardwareType) {
    return notSupported();
}

Ret Adapter::getControllerLog(EnumLogTypeRequest, char*, unsigned long&, char*, unsigned long&,
                              bool, EnumHardwareType) {
    return notSupported();
}

Ret Adapter::clearControllerLog(EnumLogTypeRequest, unsigned int, unsigned int,
                                EnumDeviceLogErrorCounter) {
    return notSupported();
}

Ret Adapter::invokeCPLDCommand(EnumCpldCommand, EnumUARTControlSubCommand) {
    return notSupported();
}

Ret Adapter::seepromUpdate(char*, bool) { return notSupported(); }

Ret Adapter::startUARTConsole() { return notSupported(); }

Ret Adapter::invokeSetBiosParamsCommand(EnumSetBiosParamsCommand, bool, int) {
    return notSupported();
}

Ret Adapter::invokeSetBootDevice(char*) { return notSupported(); }

// None of the pointers is dereferenced, so null makes no difference to the answer here.
Ret Adapter::getControllerInternalLogInfo(unsigned int, int*, int*, char*, unsigned char*,
                                          unsigned long) {
    return notSupported();
}

Ret Adapter::getDiagnosticDataBuffer(char*, unsigned long*, char*, unsigned long*) {
    return notSupported();
}

Ret Adapter::getControllerInternalLogData(unsigned int, unsigned char*, unsigned long) {
    return notSupported();
}

Ret Adapter::getAdapterStats(char*, unsigned long) { return notSupported(); }

Ret Adapter::setDataScrubActive(bool) { return notSupported(); }

// The argument type picks the overload: an EnumPriorityLevel value comes here, while a plain
// integer such as 50 goes to the unsigned long form below, since integers do not convert to an
// enum implicitly.
Ret Adapter::setDataScrubRate(EnumPriorityLevel) { return notSupported(); }

Ret Adapter::setDataScrubRate(unsigned long) { return notSupported(); }

Ret Adapter::pauseResumeIO(unsigned long) { return notSupported(); }

Ret Adapter::testAllSpares() { return notSupported(); }

Ret Adapter::updateOstquinDeviceProperties() { return notSupported(); }

// The string is not read, so a null or wrong one gets the same answer as a good one, and no
// firmware is written.
Ret Adapter::upgradeControllerFirmware(const char*, bool, bool) { return notSupported(); }

Ret Adapter::startControllerDiagnostic(EnumAdapterDiagType) { return notSupported(); }

Ret Adapter::setCopyBack(bool) { return notSupported(); }

Ret Adapter::setTembraWrite(bool) { return notSupported(); }

Ret Adapter::setTembraBgCheck(bool) { return notSupported(); }

Ret Adapter::startBatteryCalibration() { return notSupported(); }

Ret Adapter::setAlarmState(EnumAlarmState) { return notSupported(); }

// The Ret tells whether the question could be answered, the bool what the answer is. Only the
// first is given here, so a bool that was false before the call stays false without meaning that
// the controller is running.
Ret Adapter::isPaused(bool&) { return notSupported(); }

Ret Adapter::clearPPITable() { return notSupported(); }

Ret Adapter::setAutoFailoverEnabled(bool) { return notSupported(); }

Ret Adapter::resetController() { return notSupported(); }

Ret Adapter::setPhysicalDriveCache(EnumHardDriveCacheMode, EnumHardDriveCacheMode) {
    return notSupported();
}

Ret Adapter::getSmartStats(char*, unsigned long&) { return notSupported(); }

Ret Adapter::getSASSmartStats(char*, unsigned long&) { return notSupported(); }

Ret Adapter::setDefaultLDTaskPriority(EnumPriorityLevel, bool) { return notSupported(); }

Ret Adapter::setPerformanceMode(EnumPerformanceMode) { return notSupported(); }

Ret Adapter::setPMStayAwakePeriod(unsigned long, unsigned long, unsigned long, unsigned char) {
    return notSupported();
}

Ret Adapter::setPMSpinupLimits(unsigned long, unsigned long) { return notSupported(); }

Ret Adapter::setPMUTCToLocalTimeDiff(long) { return notSupported(); }

Ret Adapter::clearNvsRam() { return notSupported(); }

// There is no partial result: the collection keeps its entries, and no drive in it has been
// initialized when -1 comes back.
Ret Adapter::initializeHardDriveSet(AddrCollection&, bool) { return notSupported(); }

Ret Adapter::protectHardDriveSet(AddrCollection&, bool, bool) { return notSupported(); }

Ret Adapter::addDriveToTembraPool(AddrCollection&) { return notSupported(); }

Ret Adapter::removeDriveFromTembraPool(AddrCollection&) { return notSupported(); }

Ret Adapter::clearTembraPool() { return notSupported(); }

Ret Adapter::setTembraFlushAndFetchRate(unsigned long) { return notSupported(); }

Ret Adapter::setDirtyPageThresholdValue(unsigned long) { return notSupported(); }

Ret Adapter::setTembraRWFactor(unsigned long, unsigned long) { return notSupported(); }

Ret Adapter::setTembraWriteDisableAll() { return notSupported(); }

Ret Adapter::getTembraContainerList(int*, int*) { return notSupported(); }

Ret Adapter::getTembraMaxSize(unsigned long long*) { return notSupported(); }

Ret Adapter::setSataNCQ(bool) { return notSupported(); }

Ret Adapter::StartTembraCoherencyCheck() { return notSupported(); }

Ret Adapter::setStatisticDataCollectionMode(bool) { return notSupported(); }

Ret Adapter::resetStatisticsCounters() { return notSupported(); }

// The reply is a Ret and not a bool. The -1 means neither dirty nor clean data, so a caller must
// not read a nonzero code as yes.
Ret Adapter::isTembraHasDirtyData() { return notSupported(); }

Ret Adapter::setFunctionalMode(EnumFunctionalMode) { return notSupported(); }

Ret Adapter::setConnectorFunctionalMode(unsigned int, EnumConnFunctionalMode) {
    return notSupported();
}

Ret Adapter::updateControllerSASPhyErrorLogInfo() { return notSupported(); }

Ret Adapter::clearControllerSASPhyErrorLogInfo(AddrCollection*) { return notSupported(); }

Ret Adapter::uninitializeHardDriveSet(AddrCollection&) { return notSupported(); }

Ret Adapter::GetPerfModeParameters(EnumPerformanceMode, PERF_MODE_PARAMS&) {
    return notSupported();
}

Ret Adapter::SetPerfModeParameters(EnumPerformanceMode, PERF_MODE_PARAMS&) {
    return notSupported();
}

Ret Adapter::smpPassThrough(unsigned char, unsigned int, SmpCommand&, unsigned int, unsigned int) {
    return notSupported();
}

// The -1 is a return code and not a number of expanders, so it must not be added up or used as a
// loop bound.
Ret Adapter::getExpanderCount() { return notSupported(); }

Ret Adapter::setDDRCachePreservation(bool) { return notSupported(); }

Ret Adapter::setGlobalPhysicalDevicesWriteCachePolicy(EnumGlobalPhysicalDevicesWriteCachePolicy) {
    return notSupported();
}

Ret Adapter::setFairnessMode(EnumFairnessMode) { return notSupported(); }

Ret Adapter::setFairnessParameters(FairnessParamDetails&) { return notSupported(); }

Ret Adapter::setMonitorLogSeverityLevel(EnumHistoryBufferLogSevLevel) { return notSupported(); }

Ret Adapter::setGlobalMaxSASPhyLinkRate(EnumGlobalMaxSASPhyLinkRate) { return notSupported(); }

Ret Adapter::getErrorTunableParam(EnumErrorTunableProfile, ERROR_TUNABLE_PARAM_STRUCT*) {
    return notSupported();
}

Ret Adapter::setErrorTunableParam(ERROR_TUNABLE_PARAM_STRUCT*) { return notSupported(); }

Ret Adapter::setErrorTunableProfile(EnumErrorTunableProfile) { return notSupported(); }

// The vector is taken by non-const reference but loses no entry, so it still names all the drives
// the caller asked to delete.
Ret Adapter::deleteMultipleLogicalDrives(std::vector<unsigned int>&, EnumDeleteAllLDForceOption,
                                         bool) {
    return notSupported();
}

Ret Adapter::setPostPromptTimeOut(unsigned int) { return notSupported(); }

Ret Adapter::setElevatorSort(bool) { return notSupported(); }

Ret Adapter::setInconsistencyRepairPolicy(bool) { return notSupported(); }

Ret Adapter::setDegradedPerformanceOptimization(bool) { return notSupported(); }

Ret Adapter::setConsistencyCheckInconsistencyEventNotification(bool) { return notSupported(); }

Ret Adapter::setRAID1WriteBuffering(bool) { return notSupported(); }

Ret Adapter::setNoBatteryWriteCache(bool) { return notSupported(); }

Ret Adapter::setWaitForCacheRoom(bool) { return notSupported(); }

Ret Adapter::setExpandPriority(EnumPriorityLevel) { return notSupported(); }

Ret Adapter::setRebuildPriority(EnumPriorityLevel) { return notSupported(); }

Ret Adapter::setMNPDelay(unsigned int) { return notSupported(); }

Ret Adapter::setParallelSurfaceScanCount(unsigned int) { return notSupported(); }

Ret Adapter::setCacheRatio(unsigned int, unsigned int) { return notSupported(); }

Ret Adapter::setSpareActivationMode(bool) { return notSupported(); }

Ret Adapter::setBootController() { return notSupported(); }

Ret Adapter::clearRisConfigOnController() { return notSupported(); }

Ret Adapter::setConfigurationToDefault() { return notSupported(); }

Ret Adapter::setConsistencyCheckMode(EnumConsistencyCheckMode, unsigned int) {
    return notSupported();
}

Ret Adapter::setQueueDepth(EnumQueueDepth) { return notSupported(); }

Ret Adapter::setPowerMode(EnumPowerMode) { return notSupported(); }

Ret Adapter::setLatency(EnumLatencySetting) { return notSupported(); }

Ret Adapter::getDiagnosticData(char*, unsigned long) { return notSupported(); }
Ret Adapter::getDiagnosticDataInFolder(int, const std::string&) { return notSupported(); }

// The callback is never called, not even to report the failure. Code that waits for a status
// record must look at the Ret first, or it waits for a call that does not come.
Ret Adapter::runDiagnosticTest(EnumHardwareType, EnumHardwareDiagSubTask,
                               void (*)(HARDWARE_DIAG_STATUS_STRUCT*)) {
    return notSupported();
}

Ret Adapter::getPhyPCIDfeInfo(_DFE_RESP_STRUCT&, unsigned int) { return notSupported(); }

Ret Adapter::getPCISerdesInfo(_SERDES_REQ_RESP_STRUCT&) { return notSupported(); }

Ret Adapter::setPCISerdesInfo(_SERDES_REQ_RESP_STRUCT&) { return notSupported(); }

Ret Adapter::setPbsiConfiguration(_PBSI_REQ_RESP_STRUCT&) { return notSupported(); }

Ret Adapter::getPbsiConfiguration(_PBSI_REQ_RESP_STRUCT&) { return notSupported(); }

Ret Adapter::executeBackupUnitOperation(EnumBackupUnitCommand, EnumBackupUnitSubComamnd,
                                        BuOperationResponseStruct&) {
    return notSupported();
}

Ret Adapter::setVerifyWrite(EnumVerifyWriteSetting) { return notSupported(); }

// The collection form files one copy of the record that getProgress(Progress&)
// fills, when that succeeds. The task-progress record is not part of the
// library yet, so this form cannot ask for one and answers like the
// record form of a plain controller.
Ret Adapter::getProgress(ProgressCollection&) { return notSupported(); }
