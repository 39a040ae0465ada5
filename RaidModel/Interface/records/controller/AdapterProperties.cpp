/*
 * Manages the storage behind a controller's property values: it allocates the version buffers,
 * copies a whole object, copies a chosen group of settings and guards access to the expander
 * addresses. Construction allocates five buffers that live as long as the object, and the setters
 * refill them in place. The copy constructor builds a default object first, then overwrites it
 * field by field and ends in assignSettings, so the two lists together make up the full copy. The
 * text reset and the expander accessors work on the object's own fields only.
 */
#include "RaidModel/Interface/records/controller/AdapterProperties.h"

#include <cstring>

// Hands sole ownership of a new buffer to the caller. If the allocation fails, new throws, so a
// null buffer is never returned.
AdapterProperties::VersionText AdapterProperties::newVersionText()
{
    VersionText text(new char[VersionTextSize]);
    // new char[] leaves the bytes undefined. Clearing them makes the text an empty string from the
    // start, so a getter can be used before the first set.
    std::memset(text.get(), 0, VersionTextSize);
    return text;
}

// The target is a bare pointer that carries no size, so the bound is always 32. Pass only buffers
// made by newVersionText, or others with at least 32 bytes.
void AdapterProperties::copyVersionText(char* target, const char* text)
{
    copyBoundedText(target, VersionTextSize, text);
}

// Only the version buffers need code here; all other members take the defaults written beside them
// in the header. The buffers are allocated in the order of their declaration, so
// firmwareBootVersion comes last. If one allocation throws, the buffers already made are released
// by their owners.
AdapterProperties::AdapterProperties() : biosVersion(newVersionText()), firmwareVersion(newVersionText()), driverVersion(newVersionText()), kavuApiVersion(newVersionText()), firmwareBootVersion(newVersionText()) {}

// Written out by hand because the version texts are held by unique_ptr, which cannot be copied.
// Delegating first gives this object its own five buffers to copy into. A field added to the class
// needs a line here or in assignSettings; without one the copy compiles but silently keeps the
// default value.
AdapterProperties::AdapterProperties(const AdapterProperties& other) : AdapterProperties()
{
    // Copies characters, not pointers: afterwards a setBiosVersion on either object leaves the
    // other's text unchanged. The target buffer exists already, thanks to the delegated
    // constructor.
    copyVersionText(biosVersion.get(), other.biosVersion.get());
    copyVersionText(firmwareVersion.get(), other.firmwareVersion.get());
    copyVersionText(driverVersion.get(), other.driverVersion.get());
    copyVersionText(kavuApiVersion.get(), other.kavuApiVersion.get());
    copyVersionText(firmwareBootVersion.get(), other.firmwareBootVersion.get());
    // adapterType has no public setter, so a copy gets it only through this line.
    adapterType = other.adapterType;
    adapterStatus = other.adapterStatus;
    // stagedFwVersion is an array inside the object, so sizeof gives its full 32 bytes and the
    // terminating zero comes along. If the member became a pointer, sizeof would shrink to the
    // pointer's size and this line would have to change.
    std::memcpy(stagedFwVersion, other.stagedFwVersion, sizeof stagedFwVersion);
    unattended = other.unattended;
    // The limits from here to maxGlobalSpares are copied here, while maxJBODs, declared right
    // after them, is copied by assignSettings.
    maxLogicalDrives = other.maxLogicalDrives;
    maxArrays = other.maxArrays;
    maxSpannedArrays = other.maxSpannedArrays;
    maxChannels = other.maxChannels;
    maxID = other.maxID;
    maxDevicesPerArray = other.maxDevicesPerArray;
    maxControllers = other.maxControllers;
    maxTopLevelLogicalDrives = other.maxTopLevelLogicalDrives;
    reservedInBeginning = other.reservedInBeginning;
    reservedInEnd = other.reservedInEnd;
    maxSnapshots = other.maxSnapshots;
    maxStripeSize = other.maxStripeSize;
    minStripeSize = other.minStripeSize;
    maxGlobalSpares = other.maxGlobalSpares;
    // Both device texts are copied as whole arrays, whatever the length of the text in them, so
    // the copy is byte for byte the same.
    std::memcpy(deviceVendor, other.deviceVendor, sizeof deviceVendor);
    std::memcpy(deviceName, other.deviceName, sizeof deviceName);
    pciVendorID = other.pciVendorID;
    pciDevice = other.pciDevice;
    pciDeviceID = other.pciDeviceID;
    pciSubVendorID = other.pciSubVendorID;
    pciSubDeviceID = other.pciSubDeviceID;
    pciBus = other.pciBus;
    pciFunction = other.pciFunction;
    isClustered = other.isClustered;
    autoFailoverEnabled = other.autoFailoverEnabled;
    // The defaults are not all zero. Without these lines a copy would report batStatus 1 and
    // batReconditionRequired true, whatever the source held.
    batStatus = other.batStatus;
    batTempWarning = other.batTempWarning;
    batReconditionRequired = other.batReconditionRequired;
    batFullCapacity = other.batFullCapacity;
    batRemainingCapacity = other.batRemainingCapacity;
    batCurrentDraw = other.batCurrentDraw;
    blbuPresent = other.blbuPresent;
    blbuStatus = other.blbuStatus;
    buildNum = other.buildNum;
    firmwareBuildNum = other.firmwareBuildNum;
    biosBuildNum = other.biosBuildNum;
    driverBuildNum = other.driverBuildNum;
    asyncRescanActive = other.asyncRescanActive;
    dataScrubbingActive = other.dataScrubbingActive;
    copyBackEnabled = other.copyBackEnabled;
    // Another field with a default that is not zero: a copy would otherwise show 2 here.
    versionMatchStatus = other.versionMatchStatus;
    maxNumPhy = other.maxNumPhy;
    maxSasPorts = other.maxSasPorts;
    // The two serial number words, longSerialNum and the serialNumber text are separate fields
    // with no derivation between them, so each is copied by itself.
    serialNum0 = other.serialNum0;
    serialNum1 = other.serialNum1;
    heatSensorTemperature = other.heatSensorTemperature;
    heatSensorThresholdLo = other.heatSensorThresholdLo;
    heatSensorThresholdHi = other.heatSensorThresholdHi;
    heatSensorThresholdDead = other.heatSensorThresholdDead;
    heatSensorThresholdWarning = other.heatSensorThresholdWarning;
    heatSensorThresholdMaxContinous = other.heatSensorThresholdMaxContinous;
    longSerialNum = other.longSerialNum;
    std::memcpy(serialNumber, other.serialNumber, sizeof serialNumber);
    firmwareBootBuildNum = other.firmwareBootBuildNum;
    // This policy is copied here, but the SAS and SATA cache modes declared next to it travel with
    // assignSettings.
    globalPhysicalDevicesWriteCachePolicy = other.globalPhysicalDevicesWriteCachePolicy;
    ddrCacheState = other.ddrCacheState;
    ddrCachePreservationEnabled = other.ddrCachePreservationEnabled;
    ddrCachePreservedTotalPercentage = other.ddrCachePreservedTotalPercentage;
    dirtyPageThresholdValue = other.dirtyPageThresholdValue;
    runTimeBIOSEnabled = other.runTimeBIOSEnabled;
    arrayBBSSupportEnabled = other.arrayBBSSupportEnabled;
    physicalDrivesDisplayedDuringPOSTEnabled = other.physicalDrivesDisplayedDuringPOSTEnabled;
    backplaneMode = other.backplaneMode;
    biosHaltOnMissingDriveCount = other.biosHaltOnMissingDriveCount;
    superCapBUStatus = other.superCapBUStatus;
    superCapBUStorageStatus = other.superCapBUStorageStatus;
    superCapBUFuelStatus = other.superCapBUFuelStatus;
    superCapBUFuelCurrentTemp = other.superCapBUFuelCurrentTemp;
    superCapBUFuelTempThreshold = other.superCapBUFuelTempThreshold;
    bsuperCapBUFuelLifeTimeMaxTemperature = other.bsuperCapBUFuelLifeTimeMaxTemperature;
    bsuperCapBUFuelVoltage = other.bsuperCapBUFuelVoltage;
    bsuperCapBUFuelLifeTimeMaxVoltage = other.bsuperCapBUFuelLifeTimeMaxVoltage;
    bsuperCapBUFuelCurrentDraw = other.bsuperCapBUFuelCurrentDraw;
    bsuperCapBUHealth = other.bsuperCapBUHealth;
    bsuperCapBUFuelChargeLevel = other.bsuperCapBUFuelChargeLevel;
    bsuperCapBUFuelLifeTimeEstimate = other.bsuperCapBUFuelLifeTimeEstimate;
    superCapBULearnStatus = other.superCapBULearnStatus;
    superCapBUFuelPresentCapacitance = other.superCapBUFuelPresentCapacitance;
    superCapBUTimeToScheduledLearn = other.superCapBUTimeToScheduledLearn;
    // This text array is 16 bytes and controllerWWN is 20, unlike the 32 of the other text arrays;
    // taking sizeof of each target keeps the lengths right without repeating the numbers.
    std::memcpy(bsuperCapSerialNumber, other.bsuperCapSerialNumber, sizeof bsuperCapSerialNumber);
    std::memcpy(controllerWWN, other.controllerWWN, sizeof controllerWWN);
    monitorLogSeverityLevel = other.monitorLogSeverityLevel;
    globalMaxSASPhyLinkRate = other.globalMaxSASPhyLinkRate;
    maxSimpleVolumes = other.maxSimpleVolumes;
    controllerModeSupportsTembra = other.controllerModeSupportsTembra;
    errorTunableProfile = other.errorTunableProfile;
    extendedLimitVersion = other.extendedLimitVersion;
    maxRaid0PerAdapter = other.maxRaid0PerAdapter;
    maxRaid1PerAdapter = other.maxRaid1PerAdapter;
    maxRaid10PerAdapter = other.maxRaid10PerAdapter;
    maxRaid1EPerAdapter = other.maxRaid1EPerAdapter;
    maxRaid5PerAdapter = other.maxRaid5PerAdapter;
    maxRaid50PerAdapter = other.maxRaid50PerAdapter;
    maxRaid6PerAdapter = other.maxRaid6PerAdapter;
    maxRaid60PerAdapter = other.maxRaid60PerAdapter;
    maxRaidCapableDrivesPerAdapter = other.maxRaidCapableDrivesPerAdapter;
    maxDrivesPerAdapter = other.maxDrivesPerAdapter;
    maxRaidConnectorDrives = other.maxRaidConnectorDrives;
    maxHbaConnectorDrives = other.maxHbaConnectorDrives;
    maxExpanders = other.maxExpanders;
    maxSpares = other.maxSpares;
    maxDedicatedSpares = other.maxDedicatedSpares;
    maxPooledSpares = other.maxPooledSpares;
    maxArraysPerDrive = other.maxArraysPerDrive;
    // Replaces the default of 262144, so a source with another buffer size passes its own on.
    maxPassthroughBufferSize = other.maxPassthroughBufferSize;
    fairnessMode = other.fairnessMode;
    fairnessReadIo256KTo512K = other.fairnessReadIo256KTo512K;
    fairnessWriteIo256KTo512K = other.fairnessWriteIo256KTo512K;
    fairnessReadIoAbove512K = other.fairnessReadIoAbove512K;
    fairnessWriteIoAbove512K = other.fairnessWriteIoAbove512K;
    verifyWriteSetting = other.verifyWriteSetting;
    consistencyCheckMode = other.consistencyCheckMode;
    // String assignment replaces the placeholder that the delegated constructor stored and gives
    // the copy its own characters. A source that still holds a placeholder passes that on
    // unchanged.
    cacheSerialNumber = other.cacheSerialNumber;
    raid6QVGStatus = other.raid6QVGStatus;
    hardwareRevision = other.hardwareRevision;
    rebuildPriority = other.rebuildPriority;
    expandPriority = other.expandPriority;
    raid1WriteBuffering = other.raid1WriteBuffering;
    consistencyCheckDelay = other.consistencyCheckDelay;
    parallelConsistencyCheck = other.parallelConsistencyCheck;
    queueDepth = other.queueDepth;
    monitorAndPerformanceDelay = other.monitorAndPerformanceDelay;
    elevatorSort = other.elevatorSort;
    degradedPerformanceOptimization = other.degradedPerformanceOptimization;
    inconsistencyRepairPolicy = other.inconsistencyRepairPolicy;
    waitForCacheRoom = other.waitForCacheRoom;
    consistencyCheckInconsistencyNotification = other.consistencyCheckInconsistencyNotification;
    postPromptTimeout = other.postPromptTimeout;
    cacheRatio = other.cacheRatio;
    readCachePercentage = other.readCachePercentage;
    writeCachePercentage = other.writeCachePercentage;
    noBatteryWriteCache = other.noBatteryWriteCache;
    ssdCachingRaid5WriteBackEnabled = other.ssdCachingRaid5WriteBackEnabled;
    ssdCachingVersion = other.ssdCachingVersion;
    cacheBackupPowerSource = other.cacheBackupPowerSource;
    batteryOrCapacitorCount = other.batteryOrCapacitorCount;
    batteryOrCapacitorStatus = other.batteryOrCapacitorStatus;
    capacitorTemperature = other.capacitorTemperature;
    numberOfPorts = other.numberOfPorts;
    bootController = other.bootController;
    primaryBootVolume = other.primaryBootVolume;
    secondaryBootVolume = other.secondaryBootVolume;
    encryption = other.encryption;
    driverName = other.driverName;
    driverSupportsZorvikSSDLintra = other.driverSupportsZorvikSSDLintra;
    pciAddress = other.pciAddress;
    hostSerialNumber = other.hostSerialNumber;
    controllerZMRMode = other.controllerZMRMode;
    // The counts are texts, so they are copied without being parsed; "NA" and "12" are treated
    // alike.
    arrayCount = other.arrayCount;
    logicalDriveCount = other.logicalDriveCount;
    physicalDriveCount = other.physicalDriveCount;
    dataLogicalDriveCount = other.dataLogicalDriveCount;
    cacheArrayCount = other.cacheArrayCount;
    spareActivationMode = other.spareActivationMode;
    cacheLogicalDriveCount = other.cacheLogicalDriveCount;
    dataPhysicalDriveCount = other.dataPhysicalDriveCount;
    cachePhysicalDriveCount = other.cachePhysicalDriveCount;
    sparePhysicalDriveCount = other.sparePhysicalDriveCount;
    unassignedPhysicalDriveCount = other.unassignedPhysicalDriveCount;
    encryptionPhysicalDriveCount = other.encryptionPhysicalDriveCount;
    encryptedLogicalDriveCount = other.encryptedLogicalDriveCount;
    wwnPort = other.wwnPort;
    internalPortCount = other.internalPortCount;
    externalPortCount = other.externalPortCount;
    maxParallelConsistencyCheckCount = other.maxParallelConsistencyCheckCount;
    parallelConsistencyCheckCount = other.parallelConsistencyCheckCount;
    latency = other.latency;
    // Copies both slots in one step: 2 rows of 8 bytes are 16 bytes, and a two-dimensional array
    // has no gap between its rows.
    std::memcpy(onBoardExpanders, other.onBoardExpanders, sizeof onBoardExpanders);
    // Completes the copy with the fields that assignSettings owns. Leaving this call out would
    // reset physicalSlot, the power-management values, the host bus and the rest of that group to
    // their defaults.
    assignSettings(other);
}

// Copies one group of fields and leaves all others in the target alone, such as adapterType, the
// version texts and the battery values. Everything copied here is a number, a bool or an enum, so
// nothing is allocated, nothing can throw and assigning an object to itself changes nothing. The
// copy constructor depends on this list: removing a field here also removes it from full copies.
void AdapterProperties::assignSettings(const AdapterProperties& other)
{
    physicalSlot = other.physicalSlot;
    maxJBODs = other.maxJBODs;
    alarmState = other.alarmState;
    dataScrubRate = other.dataScrubRate;
    TembraDirty = other.TembraDirty;
    sasHDCacheMode = other.sasHDCacheMode;
    sataHDCacheMode = other.sataHDCacheMode;
    defaultLDTaskPriority = other.defaultLDTaskPriority;
    // The mode and the set of supported modes are copied together, so the target does not end up
    // with one controller's mode beside another's set.
    performanceMode = other.performanceMode;
    supportedPerformanceModes = other.supportedPerformanceModes;
    functionalMode = other.functionalMode;
    pmStayAwakeStart = other.pmStayAwakeStart;
    pmStayAwakeStop = other.pmStayAwakeStop;
    pmSpinupLimitInternal = other.pmSpinupLimitInternal;
    pmSpinupLimitExternal = other.pmSpinupLimitExternal;
    pmUTCtoLocalTimeDiff = other.pmUTCtoLocalTimeDiff;
    // The flag that says whether days are supported goes along with the days themselves, because
    // the value alone does not tell if it applies.
    pmStayAwakeDaysSupported = other.pmStayAwakeDaysSupported;
    pmStayAwakeMainEnabled = other.pmStayAwakeMainEnabled;
    pmStayAwakeDays = other.pmStayAwakeDays;
    numTembraAssignedDrives = other.numTembraAssignedDrives;
    maxNumTembraAssignedDrives = other.maxNumTembraAssignedDrives;
    TembraFlushAndFetchRate = other.TembraFlushAndFetchRate;
    sataNCQSupported = other.sataNCQSupported;
    sataNCQEnabled = other.sataNCQEnabled;
    smartStatsSupported = other.smartStatsSupported;
    StatisticDataCollectionEnabled = other.StatisticDataCollectionEnabled;
    rBalanceFactor = other.rBalanceFactor;
    wBalanceFactor = other.wBalanceFactor;
    // The pool size, and below it the capacity and maxDiskXtasks, each travel with their own
    // Supported flag for the same reason.
    TembraReadCachePoolSize = other.TembraReadCachePoolSize;
    TembraReadCachePoolSizeSupported = other.TembraReadCachePoolSizeSupported;
    TembraBgCheckEnabled = other.TembraBgCheckEnabled;
    TembraCapacity = other.TembraCapacity;
    TembraCapacitySupported = other.TembraCapacitySupported;
    maxDiskXtasks = other.maxDiskXtasks;
    maxDiskXtasksSupported = other.maxDiskXtasksSupported;
    // The loaded and in-flash versions are copied in pairs, so a comparison of the two on the
    // target speaks of one controller.
    cpldVersionLoaded = other.cpldVersionLoaded;
    cpldVersionInFlash = other.cpldVersionInFlash;
    seepromVersionLoaded = other.seepromVersionLoaded;
    seepromVersionInFlash = other.seepromVersionInFlash;
    isBackgroundCoherencyCheckStatus = other.isBackgroundCoherencyCheckStatus;
    hostBusType = other.hostBusType;
    hostBusSpeed = other.hostBusSpeed;
    hostBusLinkWidth = other.hostBusLinkWidth;
}

// Makes the std::string members empty, which differs from a new object, where most hold "Not
// Applicable" or "NA". Code that tests for those placeholders must also expect an empty text after
// this call. The character arrays such as serialNumber and deviceName are left as they are. A
// string member added to the class needs a line here too.
void AdapterProperties::clearTextFields()
{
    cacheSerialNumber.clear();
    hardwareRevision.clear();
    cacheRatio.clear();
    ssdCachingVersion.clear();
    cacheBackupPowerSource.clear();
    batteryOrCapacitorCount.clear();
    batteryOrCapacitorStatus.clear();
    capacitorTemperature.clear();
    numberOfPorts.clear();
    primaryBootVolume.clear();
    secondaryBootVolume.clear();
    encryption.clear();
    driverName.clear();
    pciAddress.clear();
    hostSerialNumber.clear();
    controllerZMRMode.clear();
    arrayCount.clear();
    logicalDriveCount.clear();
    physicalDriveCount.clear();
    dataLogicalDriveCount.clear();
    cacheArrayCount.clear();
    cacheLogicalDriveCount.clear();
    dataPhysicalDriveCount.clear();
    cachePhysicalDriveCount.clear();
    sparePhysicalDriveCount.clear();
    unassignedPhysicalDriveCount.clear();
    encryptionPhysicalDriveCount.clear();
    encryptedLogicalDriveCount.clear();
    wwnPort.clear();
    internalPortCount.clear();
    externalPortCount.clear();
}

// The slot is unsigned, so one comparison covers both ends: a caller's -1 turns into a huge number
// and yields null. The pointer leads into this object, so it must not outlive it, and it shows
// later changes to the slot.
const uint8_t* AdapterProperties::getOnBoardExpander(size_t slot) const
{
    return slot < OnBoardExpanderSlots ? onBoardExpanders[slot] : nullptr;
}

// The address is taken as a reference to an array of exactly 8 bytes, so an array of another size
// or a plain pointer does not compile, and the copy below cannot read past the source.
void AdapterProperties::setOnBoardExpander(size_t slot,
                                           const uint8_t (&address)[ExpanderAddressSize])
{
    // A slot of 2 or more is ignored without any report; a caller who needs to know must compare
    // with OnBoardExpanderSlots first.
    if (slot < OnBoardExpanderSlots)
        std::memcpy(onBoardExpanders[slot], address, ExpanderAddressSize);
}
