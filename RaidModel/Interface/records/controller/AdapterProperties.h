// The identity, versions, limits, settings and status values of one
// controller, as the back ends read them from the controller and as the
// configuration XML carries them. Every field has a plain get and set
// accessor named after it, except where the controller operation of that
// name (Adapter) applies a setting to the controller: the back ends then
// store the field directly.
#pragma once

#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdint>
#include <memory>
#include <string>

// A passive store: setters neither check a value nor derive one field from another, so keeping
// related fields consistent is the caller's task. Three kinds of text live side by side: version
// texts in heap buffers of fixed size, short identity texts in arrays inside the object, and
// std::string for the rest. The fields are protected, so a derived class can write those that have
// no setter here. Nothing is locked, so threads sharing an object need their own arrangement.
class AdapterProperties {
public:
    // The size of each of the five version texts, terminating zero included.
    static constexpr size_t VersionTextSize = 32;
    // The starting text of most std::string fields. It is ordinary text and not a null or an empty
    // string, so code that shows or parses such a field has to expect it.
    static constexpr const char* NotApplicableText = "Not Applicable";
    // The starting text of the array and drive counts. Because of it a count cannot be converted
    // to a number without a test first.
    static constexpr const char* NotAvailableText = "NA";
    // The number of on-board expander address slots and their width.
    static constexpr size_t OnBoardExpanderSlots = 2;
    // Eight bytes are the 64 bits of a SAS address. The constant is part of the setter's parameter
    // type, so changing it changes which arrays callers can pass.
    static constexpr size_t ExpanderAddressSize = 8;

    // Allocates the five version buffers, so constructing an object can throw when memory runs
    // out.
    AdapterProperties();
    // Copies every field; the version texts into buffers of its own.
    AdapterProperties(const AdapterProperties& other);
    // There is no whole-object assignment: a derived class that wants to assign takes the chosen
    // group with assignSettings. A move assignment is refused as well, because the overload chosen
    // for it is this deleted one.
    AdapterProperties& operator=(const AdapterProperties&) = delete;
    // Releases the version buffers through their unique_ptr members. It is not virtual, so an
    // object of a derived class must not be deleted through a pointer to this class. Declaring the
    // copy constructor also means that there is no move constructor: constructing from a temporary
    // or a moved object copies it.
    ~AdapterProperties() = default;

    // There is no public setter for the type; it is for a derived class to fill in adapterType.
    EnumAdapterType getAdapterType() const { return adapterType; }
    EnumControllerStatus getAdapterStatus() const { return adapterStatus; }
    void setAdapterStatus(EnumControllerStatus value) { adapterStatus = value; }
    // Returns a writable pointer even from a const object, because a const unique_ptr does not
    // make its characters const. A caller who writes through it has 32 bytes including the
    // terminating zero. The address stays the same for the object's life, since the setter refills
    // the same buffer; a caller who needs the old text must copy it before the next set.
    char* getBiosVersion() const { return biosVersion.get(); }
    // Copies the text into the object's buffer, so the caller keeps ownership of its own string
    // and can release it afterwards.
    void setBiosVersion(const char* text) { copyVersionText(biosVersion.get(), text); }
    char* getFirmwareVersion() const { return firmwareVersion.get(); }
    void setFirmwareVersion(const char* text) { copyVersionText(firmwareVersion.get(), text); }
    // Reads the buffer that setDriverVersion fills; the getter and setter names differ, but both
    // use driverVersion.
    char* getDeviceDriverVersion() const { return driverVersion.get(); }
    void setDriverVersion(const char* text) { copyVersionText(driverVersion.get(), text); }
    // Returns a pointer to const, unlike the BIOS, firmware and driver getters, so this text can
    // be changed only through its setter.
    const char* getKavuApiVersion() const { return kavuApiVersion.get(); }
    void setKavuApiVersion(const char* text) { copyVersionText(kavuApiVersion.get(), text); }
    const char* getStagedFwVersion() const { return stagedFwVersion; }
    // Passes the array itself and no size, whereas the version setters hold only a pointer and
    // must state the size. Keep stagedFwVersion an array if this call is to stay as it is.
    void setStagedFwVersion(const char* text) { copyBoundedText(stagedFwVersion, text); }
    // The slot is one of the fields assignSettings copies, although the adapter type and status
    // above are not.
    int getPhysicalSlot() const { return physicalSlot; }
    void setPhysicalSlot(int value) { physicalSlot = value; }
    bool isUnattended() const { return unattended; }
    void setUnattended(bool value) { unattended = value; }
    // The limits from here on start at 0, so a 0 can mean either that nothing was stored yet or
    // that a back end reported 0. The getters do not tell the two apart.
    int getMaxLogicalDrives() const { return maxLogicalDrives; }
    void setMaxLogicalDrives(int value) { maxLogicalDrives = value; }
    int getMaxArrays() const { return maxArrays; }
    void setMaxArrays(int value) { maxArrays = value; }
    int getMaxSpannedArrays() const { return maxSpannedArrays; }
    void setMaxSpannedArrays(int value) { maxSpannedArrays = value; }
    int getMaxChannels() const { return maxChannels; }
    void setMaxChannels(int value) { maxChannels = value; }
    int getMaxID() const { return maxID; }
    void setMaxID(int value) { maxID = value; }
    int getMaxDevicesPerArray() const { return maxDevicesPerArray; }
    void setMaxDevicesPerArray(int value) { maxDevicesPerArray = value; }
    int getMaxControllers() const { return maxControllers; }
    void setMaxControllers(int value) { maxControllers = value; }
    int getMaxTopLevelLogicalDrives() const { return maxTopLevelLogicalDrives; }
    void setMaxTopLevelLogicalDrives(int value) { maxTopLevelLogicalDrives = value; }
    uint32_t getReservedInBeginning() const { return reservedInBeginning; }
    void setReservedInBeginning(uint32_t value) { reservedInBeginning = value; }
    uint32_t getReservedInEnd() const { return reservedInEnd; }
    void setReservedInEnd(uint32_t value) { reservedInEnd = value; }
    int getMaxSnapshots() const { return maxSnapshots; }
    void setMaxSnapshots(int value) { maxSnapshots = value; }
    // The two stripe limits are stored independently, with no check that the minimum is at or
    // below the maximum.
    int getMaxStripeSize() const { return maxStripeSize; }
    void setMaxStripeSize(int value) { maxStripeSize = value; }
    int getMinStripeSize() const { return minStripeSize; }
    void setMinStripeSize(int value) { minStripeSize = value; }
    int getMaxGlobalSpares() const { return maxGlobalSpares; }
    void setMaxGlobalSpares(int value) { maxGlobalSpares = value; }
    // Unlike the limits above, this one is replaced when a derived class calls assignSettings.
    int getMaxJBODs() const { return maxJBODs; }
    void setMaxJBODs(int value) { maxJBODs = value; }
    const char* getDeviceVendor() const { return deviceVendor; }
    void setDeviceVendor(const char* text) { copyBoundedText(deviceVendor, text); }
    const char* getDeviceName() const { return deviceName; }
    void setDeviceName(const char* text) { copyBoundedText(deviceName, text); }
    // The PCI numbers are each held in 32 bits without masking, so a value arrives back exactly as
    // it was stored.
    uint32_t getPciVendorID() const { return pciVendorID; }
    void setPciVendorID(uint32_t value) { pciVendorID = value; }
    uint32_t getPciDevice() const { return pciDevice; }
    void setPciDevice(uint32_t value) { pciDevice = value; }
    uint32_t getPciDeviceID() const { return pciDeviceID; }
    void setPciDeviceID(uint32_t value) { pciDeviceID = value; }
    uint32_t getPciSubVendorID() const { return pciSubVendorID; }
    void setPciSubVendorID(uint32_t value) { pciSubVendorID = value; }
    uint32_t getPciSubDeviceID() const { return pciSubDeviceID; }
    void setPciSubDeviceID(uint32_t value) { pciSubDeviceID = value; }
    // Storing a bus or function number does not update the pciAddress text, which has its own
    // setter; code that changes one has to change the other as well.
    uint32_t getPciBus() const { return pciBus; }
    void setPciBus(uint32_t value) { pciBus = value; }
    uint32_t getPciFunction() const { return pciFunction; }
    void setPciFunction(uint32_t value) { pciFunction = value; }
    bool getIsClustered() const { return isClustered; }
    void setIsClustered(bool value) { isClustered = value; }
    // No setter is offered here, and a new object already answers true.
    bool getAutoFailoverEnabled() const { return autoFailoverEnabled; }
    // The alarm state can be read here but not set; assignSettings carries it over, and until then
    // or a direct store it is ALARM_NOT_AVAILABLE.
    EnumAlarmState getAlarmState() const { return alarmState; }
    // The battery values, the blbu values and the superCap values further down are separate
    // groups, and storing one leaves the others alone. None of them is touched by assignSettings.
    int getBatStatus() const { return batStatus; }
    void setBatStatus(int value) { batStatus = value; }
    bool getBatTempWarning() const { return batTempWarning; }
    void setBatTempWarning(bool value) { batTempWarning = value; }
    bool getBatReconditionRequired() const { return batReconditionRequired; }
    void setBatReconditionRequired(bool value) { batReconditionRequired = value; }
    // The capacities and the current draw are signed 64-bit values, so a negative number is kept
    // as such. The remaining capacity is not compared with the full one.
    int64_t getBatFullCapacity() const { return batFullCapacity; }
    void setBatFullCapacity(int64_t value) { batFullCapacity = value; }
    int64_t getBatRemainingCapacity() const { return batRemainingCapacity; }
    void setBatRemainingCapacity(int64_t value) { batRemainingCapacity = value; }
    int64_t getBatCurrentDraw() const { return batCurrentDraw; }
    void setBatCurrentDraw(int64_t value) { batCurrentDraw = value; }
    // The rate says nothing about whether scrubbing runs at the moment; that is
    // dataScrubbingActive, which is stored separately.
    uint64_t getDataScrubRate() const { return dataScrubRate; }
    bool getBlbuPresent() const { return blbuPresent; }
    void setBlbuPresent(bool value) { blbuPresent = value; }
    int getBlbuStatus() const { return blbuStatus; }
    void setBlbuStatus(int value) { blbuStatus = value; }
    // The build numbers are numeric counterparts kept beside the version texts. Setting a version
    // text does not parse a build number from it, so both have to be stored.
    uint64_t getBuildNum() const { return buildNum; }
    void setBuildNum(uint64_t value) { buildNum = value; }
    uint64_t getFirmwareBuildNum() const { return firmwareBuildNum; }
    void setFirmwareBuildNum(uint64_t value) { firmwareBuildNum = value; }
    uint64_t getBiosBuildNum() const { return biosBuildNum; }
    void setBiosBuildNum(uint64_t value) { biosBuildNum = value; }
    uint64_t getDriverBuildNum() const { return driverBuildNum; }
    void setDriverBuildNum(uint64_t value) { driverBuildNum = value; }
    bool getAsyncRescanActive() const { return asyncRescanActive; }
    void setAsyncRescanActive(bool value) { asyncRescanActive = value; }
    bool getDataScrubbingActive() const { return dataScrubbingActive; }
    void setDataScrubbingActive(bool value) { dataScrubbingActive = value; }
    bool getCopyBackEnabled() const { return copyBackEnabled; }
    void setCopyBackEnabled(bool value) { copyBackEnabled = value; }
    // Belongs to the group that assignSettings copies, in contrast to the activity flags just
    // above it.
    bool getTembraDirty() const { return TembraDirty; }
    void setTembraDirty(bool value) { TembraDirty = value; }
    int getVersionMatchStatus() const { return versionMatchStatus; }
    void setVersionMatchStatus(int value) { versionMatchStatus = value; }
    uint64_t getMaxNumPhy() const { return maxNumPhy; }
    void setMaxNumPhy(uint64_t value) { maxNumPhy = value; }
    uint64_t getMaxSasPorts() const { return maxSasPorts; }
    void setMaxSasPorts(uint64_t value) { maxSasPorts = value; }
    // Serial numbers exist in several independent forms: these two words, longSerialNum and the
    // serialNumber text. Filling one leaves the others at zero or empty, so a reader has to know
    // which form its back end fills.
    uint64_t getSerialNum0() const { return serialNum0; }
    void setSerialNum0(uint64_t value) { serialNum0 = value; }
    uint64_t getSerialNum1() const { return serialNum1; }
    void setSerialNum1(uint64_t value) { serialNum1 = value; }
    // The temperature and its thresholds are signed, so readings below zero can be held. Nothing
    // here compares the temperature with a threshold or keeps the thresholds in order; that is up
    // to the reader of these values.
    int64_t getHeatSensorTemperature() const { return heatSensorTemperature; }
    void setHeatSensorTemperature(int64_t value) { heatSensorTemperature = value; }
    int64_t getHeatSensorThresholdLo() const { return heatSensorThresholdLo; }
    void setHeatSensorThresholdLo(int64_t value) { heatSensorThresholdLo = value; }
    int64_t getHeatSensorThresholdHi() const { return heatSensorThresholdHi; }
    void setHeatSensorThresholdHi(int64_t value) { heatSensorThresholdHi = value; }
    int64_t getHeatSensorThresholdDead() const { return heatSensorThresholdDead; }
    void setHeatSensorThresholdDead(int64_t value) { heatSensorThresholdDead = value; }
    int64_t getHeatSensorThresholdWarning() const { return heatSensorThresholdWarning; }
    void setHeatSensorThresholdWarning(int64_t value) { heatSensorThresholdWarning = value; }
    int64_t getHeatSensorThresholdMaxContinous() const { return heatSensorThresholdMaxContinous; }
    void setHeatSensorThresholdMaxContinous(int64_t value) { heatSensorThresholdMaxContinous = value; }
    uint64_t getLongSerialNum() const { return longSerialNum; }
    void setLongSerialNum(uint64_t value) { longSerialNum = value; }
    const char* getSerialNumber() const { return serialNumber; }
    // Fills an array of 32 bytes inside the object. The pointer from getSerialNumber stays valid
    // as long as the object does, but its text changes with this call.
    void setSerialNumber(const char* text) { copyBoundedText(serialNumber, text); }
    // Like the BIOS getter, this gives write access to a 32-byte buffer owned by the object.
    char* getFirmwareBootVersion() const { return firmwareBootVersion.get(); }
    void setFirmwareBootVersion(const char* text) { copyVersionText(firmwareBootVersion.get(), text); }
    uint64_t getFirmwareBootBuildNum() const { return firmwareBootBuildNum; }
    void setFirmwareBootBuildNum(uint64_t value) { firmwareBootBuildNum = value; }
    // The SAS and SATA modes are independent values, and assignSettings copies both.
    EnumHardDriveCacheMode getSasHDCacheMode() const { return sasHDCacheMode; }
    void setSasHDCacheMode(EnumHardDriveCacheMode value) { sasHDCacheMode = value; }
    EnumHardDriveCacheMode getSataHDCacheMode() const { return sataHDCacheMode; }
    void setSataHDCacheMode(EnumHardDriveCacheMode value) { sataHDCacheMode = value; }
    // This policy does not follow from the SAS and SATA modes above, and it stays unchanged when
    // assignSettings replaces those two.
    int getGlobalPhysicalDevicesWriteCachePolicy() const { return globalPhysicalDevicesWriteCachePolicy; }
    EnumPriorityLevel getDefaultLDTaskPriority() const { return defaultLDTaskPriority; }
    EnumPerformanceMode getPerformanceMode() const { return performanceMode; }
    // Held apart from performanceMode: storing a new set does not check or correct the current
    // mode, so the mode can lie outside the set until it is stored again.
    uint64_t getSupportedPerformanceModes() const { return supportedPerformanceModes; }
    void setSupportedPerformanceModes(uint64_t value) { supportedPerformanceModes = value; }
    EnumFunctionalMode getFunctionalMode() const { return functionalMode; }
    int getDdrCacheState() const { return ddrCacheState; }
    void setDdrCacheState(int value) { ddrCacheState = value; }
    // Whether preservation is enabled and how much is preserved are two fields; the percentage is
    // returned even while the flag is false.
    bool getDdrCachePreservationEnabled() const { return ddrCachePreservationEnabled; }
    void setDdrCachePreservationEnabled(bool value) { ddrCachePreservationEnabled = value; }
    uint32_t getDdrCachePreservedTotalPercentage() const { return ddrCachePreservedTotalPercentage; }
    // Stores the field that getDdrCachePreservedTotalPercentage reads, although the two names
    // order their words differently. The value is not limited to 100.
    void setTotalDDRCachePreservedPercentage(uint32_t value) { ddrCachePreservedTotalPercentage = value; }
    // The start and stop values are stored without comparing them, so a stop below the start is
    // accepted as given.
    uint64_t getPmStayAwakeStart() const { return pmStayAwakeStart; }
    void setPmStayAwakeStart(uint64_t value) { pmStayAwakeStart = value; }
    uint64_t getPmStayAwakeStop() const { return pmStayAwakeStop; }
    void setPmStayAwakeStop(uint64_t value) { pmStayAwakeStop = value; }
    uint64_t getPmSpinupLimitInternal() const { return pmSpinupLimitInternal; }
    void setPmSpinupLimitInternal(uint64_t value) { pmSpinupLimitInternal = value; }
    uint64_t getPmSpinupLimitExternal() const { return pmSpinupLimitExternal; }
    void setPmSpinupLimitExternal(uint64_t value) { pmSpinupLimitExternal = value; }
    // Signed, because local time may lie behind UTC as well as ahead of it.
    int64_t getPmUTCtoLocalTimeDiff() const { return pmUTCtoLocalTimeDiff; }
    void setPmUTCtoLocalTimeDiff(int64_t value) { pmUTCtoLocalTimeDiff = value; }
    // This flag only tells whether the days value applies. getPmStayAwakeDays returns its number
    // regardless, so test the flag before using it.
    bool getPmStayAwakeDaysSupported() const { return pmStayAwakeDaysSupported; }
    void setPmStayAwakeDaysSupported(bool value) { pmStayAwakeDaysSupported = value; }
    bool getPmStayAwakeMainEnabled() const { return pmStayAwakeMainEnabled; }
    void setPmStayAwakeMainEnabled(bool value) { pmStayAwakeMainEnabled = value; }
    uint8_t getPmStayAwakeDays() const { return pmStayAwakeDays; }
    // The parameter is 8 bits wide. A larger number is cut before it gets here: 300 becomes 44,
    // since 300 - 256 = 44.
    void setPmStayAwakeDays(uint8_t value) { pmStayAwakeDays = value; }
    // The number assigned and its maximum are stored independently, and the setter accepts a
    // number above the maximum.
    uint64_t getNumTembraAssignedDrives() const { return numTembraAssignedDrives; }
    void setNumTembraAssignedDrives(uint64_t value) { numTembraAssignedDrives = value; }
    uint64_t getMaxNumTembraAssignedDrives() const { return maxNumTembraAssignedDrives; }
    void setMaxNumTembraAssignedDrives(uint64_t value) { maxNumTembraAssignedDrives = value; }
    // This rate and the threshold below both lack a setter, but they are copied differently:
    // assignSettings takes the rate, and only the copy constructor takes the threshold.
    uint64_t getTembraFlushAndFetchRate() const { return TembraFlushAndFetchRate; }
    uint64_t getDirtyPageThresholdValue() const { return dirtyPageThresholdValue; }
    // Supported and enabled are two flags with no link between them; enabling does not require or
    // set the first.
    bool getSataNCQSupported() const { return sataNCQSupported; }
    void setSataNCQSupported(bool value) { sataNCQSupported = value; }
    bool getSataNCQEnabled() const { return sataNCQEnabled; }
    void setSataNCQEnabled(bool value) { sataNCQEnabled = value; }
    bool getRunTimeBIOSEnabled() const { return runTimeBIOSEnabled; }
    void setRunTimeBIOSEnabled(bool value) { runTimeBIOSEnabled = value; }
    bool getArrayBBSSupportEnabled() const { return arrayBBSSupportEnabled; }
    void setArrayBBSSupportEnabled(bool value) { arrayBBSSupportEnabled = value; }
    bool getPhysicalDrivesDisplayedDuringPOSTEnabled() const { return physicalDrivesDisplayedDuringPOSTEnabled; }
    void setPhysicalDrivesDisplayedDuringPOSTEnabled(bool value) { physicalDrivesDisplayedDuringPOSTEnabled = value; }
    EnumBackplaneMode getBackplaneMode() const { return backplaneMode; }
    void setBackplaneMode(EnumBackplaneMode value) { backplaneMode = value; }
    // A new object returns 2147483647, the largest 32-bit int, so adding to this value without a
    // check can overflow.
    int getBiosHaltOnMissingDriveCount() const { return biosHaltOnMissingDriveCount; }
    void setBiosHaltOnMissingDriveCount(int value) { biosHaltOnMissingDriveCount = value; }
    // A new object reports this as supported; a back end has to store false where that does not
    // hold.
    bool getSmartStatsSupported() const { return smartStatsSupported; }
    void setSmartStatsSupported(bool value) { smartStatsSupported = value; }
    bool getStatisticDataCollectionEnabled() const { return StatisticDataCollectionEnabled; }
    void setStatisticDataCollectionEnabled(bool value) { StatisticDataCollectionEnabled = value; }
    // The two balance factors are stored separately, and changing one does not adjust the other.
    uint64_t getRBalanceFactor() const { return rBalanceFactor; }
    void setRBalanceFactor(uint64_t value) { rBalanceFactor = value; }
    uint64_t getWBalanceFactor() const { return wBalanceFactor; }
    void setWBalanceFactor(uint64_t value) { wBalanceFactor = value; }
    uint64_t getTembraReadCachePoolSize() const { return TembraReadCachePoolSize; }
    void setTembraReadCachePoolSize(uint64_t value) { TembraReadCachePoolSize = value; }
    // Says whether the pool size applies; the size getter does not consult it. The capacity and
    // maxDiskXtasks have the same kind of flag and need the same test by the caller.
    bool getTembraReadCachePoolSizeSupported() const { return TembraReadCachePoolSizeSupported; }
    void setTembraReadCachePoolSizeSupported(bool value) { TembraReadCachePoolSizeSupported = value; }
    bool getTembraBgCheckEnabled() const { return TembraBgCheckEnabled; }
    void setTembraBgCheckEnabled(bool value) { TembraBgCheckEnabled = value; }
    uint64_t getTembraCapacity() const { return TembraCapacity; }
    void setTembraCapacity(uint64_t value) { TembraCapacity = value; }
    bool getTembraCapacitySupported() const { return TembraCapacitySupported; }
    void setTembraCapacitySupported(bool value) { TembraCapacitySupported = value; }
    uint32_t getMaxDiskXtasks() const { return maxDiskXtasks; }
    void setMaxDiskXtasks(uint32_t value) { maxDiskXtasks = value; }
    bool getMaxDiskXtasksSupported() const { return maxDiskXtasksSupported; }
    void setMaxDiskXtasksSupported(bool value) { maxDiskXtasksSupported = value; }
    // The running and the stored version are kept as two raw numbers, for the CPLD here and for
    // the SEEPROM below. Comparing them, for instance to see that they differ, is left to the
    // caller.
    uint32_t getCpldVersionLoaded() const { return cpldVersionLoaded; }
    void setCpldVersionLoaded(uint32_t value) { cpldVersionLoaded = value; }
    uint32_t getCpldVersionInFlash() const { return cpldVersionInFlash; }
    void setCpldVersionInFlash(uint32_t value) { cpldVersionInFlash = value; }
    uint32_t getSeepromVersionLoaded() const { return seepromVersionLoaded; }
    void setSeepromVersionLoaded(uint32_t value) { seepromVersionLoaded = value; }
    uint32_t getSeepromVersionInFlash() const { return seepromVersionInFlash; }
    void setSeepromVersionInFlash(uint32_t value) { seepromVersionInFlash = value; }
    // An int and not a bool despite its name, so comparing it with true would match only the value
    // 1.
    int getIsBackgroundCoherencyCheckStatus() const { return isBackgroundCoherencyCheckStatus; }
    void setIsBackgroundCoherencyCheckStatus(int value) { isBackgroundCoherencyCheckStatus = value; }
    int getSuperCapBUStatus() const { return superCapBUStatus; }
    void setSuperCapBUStatus(int value) { superCapBUStatus = value; }
    int getSuperCapBUStorageStatus() const { return superCapBUStorageStatus; }
    void setSuperCapBUStorageStatus(int value) { superCapBUStorageStatus = value; }
    int getSuperCapBUFuelStatus() const { return superCapBUFuelStatus; }
    void setSuperCapBUFuelStatus(int value) { superCapBUFuelStatus = value; }
    // The current temperature and its threshold are plain ints that are not compared here; the
    // highest lifetime temperature is also stored as given and does not rise by itself when a
    // hotter reading is set.
    int getSuperCapBUFuelCurrentTemp() const { return superCapBUFuelCurrentTemp; }
    void setSuperCapBUFuelCurrentTemp(int value) { superCapBUFuelCurrentTemp = value; }
    int getSuperCapBUFuelTempThreshold() const { return superCapBUFuelTempThreshold; }
    void setSuperCapBUFuelTempThreshold(int value) { superCapBUFuelTempThreshold = value; }
    int getBsuperCapBUFuelLifeTimeMaxTemperature() const { return bsuperCapBUFuelLifeTimeMaxTemperature; }
    void setBsuperCapBUFuelLifeTimeMaxTemperature(int value) { bsuperCapBUFuelLifeTimeMaxTemperature = value; }
    uint16_t getBsuperCapBUFuelVoltage() const { return bsuperCapBUFuelVoltage; }
    // Unsigned and 16 bits wide, so 65535 is the largest voltage value that fits; the lifetime
    // maximum beside it has to be stored separately.
    void setBsuperCapBUFuelVoltage(uint16_t value) { bsuperCapBUFuelVoltage = value; }
    uint16_t getBsuperCapBUFuelLifeTimeMaxVoltage() const { return bsuperCapBUFuelLifeTimeMaxVoltage; }
    void setBsuperCapBUFuelLifeTimeMaxVoltage(uint16_t value) { bsuperCapBUFuelLifeTimeMaxVoltage = value; }
    int16_t getBsuperCapBUFuelCurrentDraw() const { return bsuperCapBUFuelCurrentDraw; }
    // Signed, so a draw in either direction can be held, but limited to -32768 through 32767. This
    // is much narrower than batCurrentDraw, which has 64 bits, so a value taken from there must be
    // checked before it is passed here.
    void setBsuperCapBUFuelCurrentDraw(int16_t value) { bsuperCapBUFuelCurrentDraw = value; }
    uint16_t getBsuperCapBUHealth() const { return bsuperCapBUHealth; }
    void setBsuperCapBUHealth(uint16_t value) { bsuperCapBUHealth = value; }
    uint16_t getBsuperCapBUFuelChargeLevel() const { return bsuperCapBUFuelChargeLevel; }
    void setBsuperCapBUFuelChargeLevel(uint16_t value) { bsuperCapBUFuelChargeLevel = value; }
    int getBsuperCapBUFuelLifeTimeEstimate() const { return bsuperCapBUFuelLifeTimeEstimate; }
    void setBsuperCapBUFuelLifeTimeEstimate(int value) { bsuperCapBUFuelLifeTimeEstimate = value; }
    // Starts at 10 and not at 0, so a test for zero does not detect that nothing was stored.
    uint32_t getSuperCapBULearnStatus() const { return superCapBULearnStatus; }
    void setSuperCapBULearnStatus(uint32_t value) { superCapBULearnStatus = value; }
    uint16_t getSuperCapBUFuelPresentCapacitance() const { return superCapBUFuelPresentCapacitance; }
    void setSuperCapBUFuelPresentCapacitance(uint16_t value) { superCapBUFuelPresentCapacitance = value; }
    uint16_t getSuperCapBUTimeToScheduledLearn() const { return superCapBUTimeToScheduledLearn; }
    void setSuperCapBUTimeToScheduledLearn(uint16_t value) { superCapBUTimeToScheduledLearn = value; }
    const char* getBsuperCapSerialNumber() const { return bsuperCapSerialNumber; }
    // The target has 16 bytes, half of what serialNumber has, which leaves 15 characters and the
    // terminating zero.
    void setBsuperCapSerialNumber(const char* text) { copyBoundedText(bsuperCapSerialNumber, text); }
    // The three host bus values are described by the same controller read and are copied as a
    // group by assignSettings, apart from the PCI numbers, which are not.
    int getHostBusType() const { return hostBusType; }
    void setHostBusType(int value) { hostBusType = value; }
    int getHostBusSpeed() const { return hostBusSpeed; }
    void setHostBusSpeed(int value) { hostBusSpeed = value; }
    int getHostBusLinkWidth() const { return hostBusLinkWidth; }
    void setHostBusLinkWidth(int value) { hostBusLinkWidth = value; }
    const char* getControllerWWN() const { return controllerWWN; }
    // The target has 20 bytes. A 64-bit name written as 16 hex digits takes 17 with its zero, and
    // 19 with a leading 0x, but pairs separated by colons would need 24 and do not fit.
    void setControllerWWN(const char* text) { copyBoundedText(controllerWWN, text); }
    // Like the link rate below, this can be read here but has no setter, and a new object does not
    // start at 0 for either.
    EnumHistoryBufferLogSevLevel getMonitorLogSeverityLevel() const { return monitorLogSeverityLevel; }
    int getGlobalMaxSASPhyLinkRate() const { return globalMaxSASPhyLinkRate; }
    uint32_t getMaxSimpleVolumes() const { return maxSimpleVolumes; }
    void setMaxSimpleVolumes(uint32_t value) { maxSimpleVolumes = value; }
    bool getControllerModeSupportsTembra() const { return controllerModeSupportsTembra; }
    void setControllerModeSupportsTembra(bool value) { controllerModeSupportsTembra = value; }
    EnumErrorTunableProfile getErrorTunableProfile() const { return errorTunableProfile; }
    uint16_t getExtendedLimitVersion() const { return extendedLimitVersion; }
    // The version is stored beside the extended limits that follow and does not control them:
    // their getters answer whatever version is set.
    void setExtendedLimitVersion(uint16_t value) { extendedLimitVersion = value; }
    uint16_t getMaxRaid0PerAdapter() const { return maxRaid0PerAdapter; }
    // The per-level limits are 16 bits wide, narrower than the int limits near the top of the
    // class. An int passed in is cut without an error: 70000 would be stored as 4464, since 70000
    // - 65536 = 4464.
    void setMaxRaid0PerAdapter(uint16_t value) { maxRaid0PerAdapter = value; }
    uint16_t getMaxRaid1PerAdapter() const { return maxRaid1PerAdapter; }
    void setMaxRaid1PerAdapter(uint16_t value) { maxRaid1PerAdapter = value; }
    uint16_t getMaxRaid10PerAdapter() const { return maxRaid10PerAdapter; }
    void setMaxRaid10PerAdapter(uint16_t value) { maxRaid10PerAdapter = value; }
    uint16_t getMaxRaid1EPerAdapter() const { return maxRaid1EPerAdapter; }
    void setMaxRaid1EPerAdapter(uint16_t value) { maxRaid1EPerAdapter = value; }
    uint16_t getMaxRaid5PerAdapter() const { return maxRaid5PerAdapter; }
    void setMaxRaid5PerAdapter(uint16_t value) { maxRaid5PerAdapter = value; }
    uint16_t getMaxRaid50PerAdapter() const { return maxRaid50PerAdapter; }
    void setMaxRaid50PerAdapter(uint16_t value) { maxRaid50PerAdapter = value; }
    uint16_t getMaxRaid6PerAdapter() const { return maxRaid6PerAdapter; }
    void setMaxRaid6PerAdapter(uint16_t value) { maxRaid6PerAdapter = value; }
    uint16_t getMaxRaid60PerAdapter() const { return maxRaid60PerAdapter; }
    void setMaxRaid60PerAdapter(uint16_t value) { maxRaid60PerAdapter = value; }
    uint16_t getMaxRaidCapableDrivesPerAdapter() const { return maxRaidCapableDrivesPerAdapter; }
    void setMaxRaidCapableDrivesPerAdapter(uint16_t value) { maxRaidCapableDrivesPerAdapter = value; }
    // Drives in total, RAID-capable drives and drives per connector type are separate limits; no
    // sum or order among them is enforced.
    uint16_t getMaxDrivesPerAdapter() const { return maxDrivesPerAdapter; }
    void setMaxDrivesPerAdapter(uint16_t value) { maxDrivesPerAdapter = value; }
    uint16_t getMaxRaidConnectorDrives() const { return maxRaidConnectorDrives; }
    void setMaxRaidConnectorDrives(uint16_t value) { maxRaidConnectorDrives = value; }
    uint16_t getMaxHbaConnectorDrives() const { return maxHbaConnectorDrives; }
    void setMaxHbaConnectorDrives(uint16_t value) { maxHbaConnectorDrives = value; }
    uint16_t getMaxExpanders() const { return maxExpanders; }
    void setMaxExpanders(uint16_t value) { maxExpanders = value; }
    // The total, dedicated and pooled spare limits are independent of one another and also of
    // maxGlobalSpares, which is an int among the basic limits.
    uint16_t getMaxSpares() const { return maxSpares; }
    void setMaxSpares(uint16_t value) { maxSpares = value; }
    uint16_t getMaxDedicatedSpares() const { return maxDedicatedSpares; }
    void setMaxDedicatedSpares(uint16_t value) { maxDedicatedSpares = value; }
    uint16_t getMaxPooledSpares() const { return maxPooledSpares; }
    void setMaxPooledSpares(uint16_t value) { maxPooledSpares = value; }
    uint16_t getMaxArraysPerDrive() const { return maxArraysPerDrive; }
    void setMaxArraysPerDrive(uint16_t value) { maxArraysPerDrive = value; }
    // Already holds a usable number in a new object: 262144, which is 256 times 1024.
    uint32_t getMaxPassthroughBufferSize() const { return maxPassthroughBufferSize; }
    void setMaxPassthroughBufferSize(uint32_t value) { maxPassthroughBufferSize = value; }
    // The mode has no setter, although the four byte values that follow do; storing those leaves
    // the mode as it is.
    uint32_t getFairnessMode() const { return fairnessMode; }
    uint8_t getFairnessReadIo256KTo512K() const { return fairnessReadIo256KTo512K; }
    void setFairnessReadIo256KTo512K(uint8_t value) { fairnessReadIo256KTo512K = value; }
    uint8_t getFairnessWriteIo256KTo512K() const { return fairnessWriteIo256KTo512K; }
    void setFairnessWriteIo256KTo512K(uint8_t value) { fairnessWriteIo256KTo512K = value; }
    uint8_t getFairnessReadIoAbove512K() const { return fairnessReadIoAbove512K; }
    void setFairnessReadIoAbove512K(uint8_t value) { fairnessReadIoAbove512K = value; }
    uint8_t getFairnessWriteIoAbove512K() const { return fairnessWriteIoAbove512K; }
    void setFairnessWriteIoAbove512K(uint8_t value) { fairnessWriteIoAbove512K = value; }
    // May return the value -1 cast to the enum, so a switch over the named settings needs a
    // default branch.
    EnumVerifyWriteSetting getVerifyWriteSetting() const { return verifyWriteSetting; }
    void setVerifyWriteSetting(EnumVerifyWriteSetting value) { verifyWriteSetting = value; }
    EnumConsistencyCheckMode getConsistencyCheckMode() const { return consistencyCheckMode; }
    // The std::string getters return references to the fields. They spare a copy but follow every
    // later set, and they end with the object, so a caller who keeps the text must copy it.
    const std::string& getCacheSerialNumber() const { return cacheSerialNumber; }
    // Copies the caller's text. An empty text is stored as such and does not bring back the
    // placeholder.
    void setCacheSerialNumber(const std::string& text) { cacheSerialNumber = text; }
    bool getRaid6QVGStatus() const { return raid6QVGStatus; }
    void setRaid6QVGStatus(bool value) { raid6QVGStatus = value; }
    const std::string& getHardwareRevision() const { return hardwareRevision; }
    void setHardwareRevision(const std::string& text) { hardwareRevision = text; }
    // Both priorities are separate from defaultLDTaskPriority, which assignSettings copies while
    // it leaves these two alone.
    EnumPriorityLevel getRebuildPriority() const { return rebuildPriority; }
    EnumPriorityLevel getExpandPriority() const { return expandPriority; }
    bool getRaid1WriteBuffering() const { return raid1WriteBuffering; }
    void setRaid1WriteBuffering(bool value) { raid1WriteBuffering = value; }
    int getConsistencyCheckDelay() const { return consistencyCheckDelay; }
    void setConsistencyCheckDelay(int value) { consistencyCheckDelay = value; }
    // A switch only; the number of checks is held in parallelConsistencyCheckCount with its own
    // maximum, and neither follows from this flag.
    bool getParallelConsistencyCheck() const { return parallelConsistencyCheck; }
    void setParallelConsistencyCheck(bool value) { parallelConsistencyCheck = value; }
    // Can be -1, the value in a new object, so a caller must test for a negative depth before
    // using it as a size or converting it to an unsigned type.
    int getQueueDepth() const { return queueDepth; }
    int getMonitorAndPerformanceDelay() const { return monitorAndPerformanceDelay; }
    void setMonitorAndPerformanceDelay(int value) { monitorAndPerformanceDelay = value; }
    bool getElevatorSort() const { return elevatorSort; }
    bool getDegradedPerformanceOptimization() const { return degradedPerformanceOptimization; }
    bool getInconsistencyRepairPolicy() const { return inconsistencyRepairPolicy; }
    bool getWaitForCacheRoom() const { return waitForCacheRoom; }
    bool getConsistencyCheckInconsistencyNotification() const { return consistencyCheckInconsistencyNotification; }
    void setConsistencyCheckInconsistencyNotification(bool value) { consistencyCheckInconsistencyNotification = value; }
    int getPostPromptTimeout() const { return postPromptTimeout; }
    void setPostPromptTimeout(int value) { postPromptTimeout = value; }
    // A text that is kept apart from the two percentages below. Storing a percentage does not
    // rebuild it.
    const std::string& getCacheRatio() const { return cacheRatio; }
    int getReadCachePercentage() const { return readCachePercentage; }
    // Neither percentage is limited, and the pair is not forced to add up to 100: storing 75 here
    // and 40 for writes keeps both as given.
    void setReadCachePercentage(int value) { readCachePercentage = value; }
    int getWriteCachePercentage() const { return writeCachePercentage; }
    void setWriteCachePercentage(int value) { writeCachePercentage = value; }
    bool getNoBatteryWriteCache() const { return noBatteryWriteCache; }
    bool getSsdCachingRaid5WriteBackEnabled() const { return ssdCachingRaid5WriteBackEnabled; }
    void setSsdCachingRaid5WriteBackEnabled(bool value) { ssdCachingRaid5WriteBackEnabled = value; }
    const std::string& getSsdCachingVersion() const { return ssdCachingVersion; }
    void setSsdCachingVersion(const std::string& text) { ssdCachingVersion = text; }
    const std::string& getCacheBackupPowerSource() const { return cacheBackupPowerSource; }
    void setCacheBackupPowerSource(const std::string& text) { cacheBackupPowerSource = text; }
    // A text, not a number, so that it can also hold the placeholder. Convert it only after
    // testing for that.
    const std::string& getBatteryOrCapacitorCount() const { return batteryOrCapacitorCount; }
    void setBatteryOrCapacitorCount(const std::string& text) { batteryOrCapacitorCount = text; }
    const std::string& getBatteryOrCapacitorStatus() const { return batteryOrCapacitorStatus; }
    void setBatteryOrCapacitorStatus(const std::string& text) { batteryOrCapacitorStatus = text; }
    const std::string& getCapacitorTemperature() const { return capacitorTemperature; }
    void setCapacitorTemperature(const std::string& text) { capacitorTemperature = text; }
    const std::string& getNumberOfPorts() const { return numberOfPorts; }
    void setNumberOfPorts(const std::string& text) { numberOfPorts = text; }
    // Tells only whether this is the boot controller; the boot volumes below are texts stored on
    // their own.
    bool getBootController() const { return bootController; }
    const std::string& getPrimaryBootVolume() const { return primaryBootVolume; }
    void setPrimaryBootVolume(const std::string& text) { primaryBootVolume = text; }
    const std::string& getSecondaryBootVolume() const { return secondaryBootVolume; }
    void setSecondaryBootVolume(const std::string& text) { secondaryBootVolume = text; }
    const std::string& getEncryption() const { return encryption; }
    void setEncryption(const std::string& text) { encryption = text; }
    const std::string& getDriverName() const { return driverName; }
    void setDriverName(const std::string& text) { driverName = text; }
    bool getDriverSupportsZorvikSSDLintra() const { return driverSupportsZorvikSSDLintra; }
    void setDriverSupportsZorvikSSDLintra(bool value) { driverSupportsZorvikSSDLintra = value; }
    // A formatted text held in addition to the numeric PCI fields. It is not built from them, so
    // it can still be the placeholder when the numbers are known.
    const std::string& getPciAddress() const { return pciAddress; }
    void setPciAddress(const std::string& text) { pciAddress = text; }
    const std::string& getHostSerialNumber() const { return hostSerialNumber; }
    void setHostSerialNumber(const std::string& text) { hostSerialNumber = text; }
    const std::string& getControllerZMRMode() const { return controllerZMRMode; }
    void setControllerZMRMode(const std::string& text) { controllerZMRMode = text; }
    // The counts from here on are independent texts. Storing the data and cache counts does not
    // produce or check the total.
    const std::string& getArrayCount() const { return arrayCount; }
    void setArrayCount(const std::string& text) { arrayCount = text; }
    const std::string& getLogicalDriveCount() const { return logicalDriveCount; }
    void setLogicalDriveCount(const std::string& text) { logicalDriveCount = text; }
    const std::string& getPhysicalDriveCount() const { return physicalDriveCount; }
    void setPhysicalDriveCount(const std::string& text) { physicalDriveCount = text; }
    const std::string& getDataLogicalDriveCount() const { return dataLogicalDriveCount; }
    void setDataLogicalDriveCount(const std::string& text) { dataLogicalDriveCount = text; }
    const std::string& getCacheArrayCount() const { return cacheArrayCount; }
    void setCacheArrayCount(const std::string& text) { cacheArrayCount = text; }
    // Reads true from a new object; there is no setter for it here.
    bool getSpareActivationMode() const { return spareActivationMode; }
    const std::string& getCacheLogicalDriveCount() const { return cacheLogicalDriveCount; }
    void setCacheLogicalDriveCount(const std::string& text) { cacheLogicalDriveCount = text; }
    const std::string& getDataPhysicalDriveCount() const { return dataPhysicalDriveCount; }
    void setDataPhysicalDriveCount(const std::string& text) { dataPhysicalDriveCount = text; }
    const std::string& getCachePhysicalDriveCount() const { return cachePhysicalDriveCount; }
    void setCachePhysicalDriveCount(const std::string& text) { cachePhysicalDriveCount = text; }
    const std::string& getSparePhysicalDriveCount() const { return sparePhysicalDriveCount; }
    void setSparePhysicalDriveCount(const std::string& text) { sparePhysicalDriveCount = text; }
    const std::string& getUnassignedPhysicalDriveCount() const { return unassignedPhysicalDriveCount; }
    void setUnassignedPhysicalDriveCount(const std::string& text) { unassignedPhysicalDriveCount = text; }
    // Counts physical drives, whereas the similarly named field below counts encrypted logical
    // drives; take care not to swap the two.
    const std::string& getEncryptionPhysicalDriveCount() const { return encryptionPhysicalDriveCount; }
    void setEncryptionPhysicalDriveCount(const std::string& text) { encryptionPhysicalDriveCount = text; }
    const std::string& getEncryptedLogicalDriveCount() const { return encryptedLogicalDriveCount; }
    void setEncryptedLogicalDriveCount(const std::string& text) { encryptedLogicalDriveCount = text; }
    const std::string& getWwnPort() const { return wwnPort; }
    void setWwnPort(const std::string& text) { wwnPort = text; }
    const std::string& getInternalPortCount() const { return internalPortCount; }
    void setInternalPortCount(const std::string& text) { internalPortCount = text; }
    const std::string& getExternalPortCount() const { return externalPortCount; }
    void setExternalPortCount(const std::string& text) { externalPortCount = text; }
    // The maximum and the current count are separate ints starting at 0, and storing the count
    // does not test it against the maximum.
    int getMaxParallelConsistencyCheckCount() const { return maxParallelConsistencyCheckCount; }
    void setMaxParallelConsistencyCheckCount(int value) { maxParallelConsistencyCheckCount = value; }
    int getParallelConsistencyCheckCount() const { return parallelConsistencyCheckCount; }
    void setParallelConsistencyCheckCount(int value) { parallelConsistencyCheckCount = value; }
    EnumLatencySetting getLatency() const { return latency; }

    // Slot `slot` (0 or 1) of the on-board expander addresses: 8 bytes, all
    // zero for an empty slot; null for a slot that does not exist.
    const uint8_t* getOnBoardExpander(size_t slot) const;
    // Copies the 8 bytes, so the caller's array can be reused at once. To empty a slot again, pass
    // eight zero bytes, as there is no separate clear.
    void setOnBoardExpander(size_t slot, const uint8_t (&address)[ExpanderAddressSize]);

protected:
    using VersionText = std::unique_ptr<char[]>;
    // Used for every version text, which is what gives each of them the size that copyVersionText
    // assumes.
    static VersionText newVersionText();
    // Static, because it needs nothing from the object but the buffer it is given.
    static void copyVersionText(char* target, const char* text);
    // The settings a controller assignment copies: the physical slot, the
    // cache, task, power-management and SSD-cache settings, the CPLD and
    // SEEPROM versions and the host bus.
    void assignSettings(const AdapterProperties& other);
    // Every text field (not the version texts) empty.
    void clearTextFields();

    // Empty braces give an enum the value 0, whether or not an enumerator has that value. The
    // fields below with an explicit cast are the enums for which 0 is not the starting value.
    EnumAdapterType adapterType = EnumAdapterType{};
    EnumControllerStatus adapterStatus = EnumControllerStatus{};
    // The version texts have no default here, because the constructor allocates them. Their
    // pointers must stay non-null for the life of the object: the setters copy straight into them
    // without a test. A derived class should therefore change the text and leave the pointer
    // alone.
    VersionText biosVersion;
    VersionText firmwareVersion;
    VersionText driverVersion;
    VersionText kavuApiVersion;
    // The braces fill the whole array with zeros, so the text is empty and terminated from the
    // start. The same holds for the other character arrays below.
    char stagedFwVersion[32] = {};
    int physicalSlot = 0;
    bool unattended = false;
    int maxLogicalDrives = 0;
    int maxArrays = 0;
    int maxSpannedArrays = 0;
    int maxChannels = 0;
    int maxID = 0;
    int maxDevicesPerArray = 0;
    int maxControllers = 0;
    int maxTopLevelLogicalDrives = 0;
    uint32_t reservedInBeginning = 0;
    uint32_t reservedInEnd = 0;
    int maxSnapshots = 0;
    int maxStripeSize = 0;
    int minStripeSize = 0;
    int maxGlobalSpares = 0;
    int maxJBODs = 0;
    char deviceVendor[32] = {};
    char deviceName[32] = {};
    uint32_t pciVendorID = 0;
    uint32_t pciDevice = 0;
    uint32_t pciDeviceID = 0;
    uint32_t pciSubVendorID = 0;
    uint32_t pciSubDeviceID = 0;
    uint32_t pciBus = 0;
    uint32_t pciFunction = 0;
    bool isClustered = false;
    // The starting value is true, so a controller without failover needs a false stored
    // explicitly.
    bool autoFailoverEnabled = true;
    EnumAlarmState alarmState = ALARM_NOT_AVAILABLE;
    // Starts at 1, so a zero here has been stored by someone and is not just the initial state.
    int batStatus = 1;
    bool batTempWarning = false;
    // A new object reports that reconditioning is required until a back end stores otherwise.
    bool batReconditionRequired = true;
    int64_t batFullCapacity = 0;
    int64_t batRemainingCapacity = 0;
    int64_t batCurrentDraw = 0;
    uint64_t dataScrubRate = 0;
    bool blbuPresent = false;
    int blbuStatus = 0;
    uint64_t buildNum = 0;
    uint64_t firmwareBuildNum = 0;
    uint64_t biosBuildNum = 0;
    uint64_t driverBuildNum = 0;
    bool asyncRescanActive = false;
    bool dataScrubbingActive = false;
    bool copyBackEnabled = false;
    bool TembraDirty = false;
    // Starts at 2, so code that tests for zero will not take a new object for a stored 0.
    int versionMatchStatus = 2;
    uint64_t maxNumPhy = 0;
    uint64_t maxSasPorts = 0;
    uint64_t serialNum0 = 0;
    uint64_t serialNum1 = 0;
    int64_t heatSensorTemperature = 0;
    int64_t heatSensorThresholdLo = 0;
    int64_t heatSensorThresholdHi = 0;
    int64_t heatSensorThresholdDead = 0;
    int64_t heatSensorThresholdWarning = 0;
    int64_t heatSensorThresholdMaxContinous = 0;
    uint64_t longSerialNum = 0;
    char serialNumber[32] = {};
    // Declared apart from the other four version texts, and so built after them, but it follows
    // the same rules.
    VersionText firmwareBootVersion;
    uint64_t firmwareBootBuildNum = 0;
    // The number 3 is cast because the enum does not convert from int by itself. The SAS and SATA
    // modes and the write cache policy all start from this same number.
    EnumHardDriveCacheMode sasHDCacheMode = EnumHardDriveCacheMode(3);
    EnumHardDriveCacheMode sataHDCacheMode = EnumHardDriveCacheMode(3);
    int globalPhysicalDevicesWriteCachePolicy = 3;
    EnumPriorityLevel defaultLDTaskPriority = EnumPriorityLevel{};
    EnumPerformanceMode performanceMode = EnumPerformanceMode{};
    uint64_t supportedPerformanceModes = 0;
    EnumFunctionalMode functionalMode = EnumFunctionalMode{};
    int ddrCacheState = 0;
    bool ddrCachePreservationEnabled = false;
    uint32_t ddrCachePreservedTotalPercentage = 0;
    uint64_t pmStayAwakeStart = 0;
    uint64_t pmStayAwakeStop = 0;
    uint64_t pmSpinupLimitInternal = 0;
    uint64_t pmSpinupLimitExternal = 0;
    int64_t pmUTCtoLocalTimeDiff = 0;
    bool pmStayAwakeDaysSupported = false;
    bool pmStayAwakeMainEnabled = false;
    uint8_t pmStayAwakeDays = 0;
    uint64_t numTembraAssignedDrives = 0;
    uint64_t maxNumTembraAssignedDrives = 0;
    uint64_t TembraFlushAndFetchRate = 0;
    uint64_t dirtyPageThresholdValue = 0;
    bool sataNCQSupported = false;
    bool sataNCQEnabled = false;
    bool runTimeBIOSEnabled = false;
    bool arrayBBSSupportEnabled = false;
    bool physicalDrivesDisplayedDuringPOSTEnabled = false;
    EnumBackplaneMode backplaneMode = EnumBackplaneMode{};
    // The largest 32-bit int stands in the field until a real count is stored, which keeps it
    // apart from a stored 0.
    int biosHaltOnMissingDriveCount = 2147483647;
    bool smartStatsSupported = true;
    bool StatisticDataCollectionEnabled = false;
    uint64_t rBalanceFactor = 0;
    uint64_t wBalanceFactor = 0;
    uint64_t TembraReadCachePoolSize = 0;
    bool TembraReadCachePoolSizeSupported = false;
    bool TembraBgCheckEnabled = false;
    uint64_t TembraCapacity = 0;
    bool TembraCapacitySupported = false;
    uint32_t maxDiskXtasks = 0;
    bool maxDiskXtasksSupported = false;
    uint32_t cpldVersionLoaded = 0;
    uint32_t cpldVersionInFlash = 0;
    uint32_t seepromVersionLoaded = 0;
    uint32_t seepromVersionInFlash = 0;
    int isBackgroundCoherencyCheckStatus = 0;
    int superCapBUStatus = 0;
    int superCapBUStorageStatus = 0;
    int superCapBUFuelStatus = 0;
    int superCapBUFuelCurrentTemp = 0;
    int superCapBUFuelTempThreshold = 0;
    int bsuperCapBUFuelLifeTimeMaxTemperature = 0;
    uint16_t bsuperCapBUFuelVoltage = 0;
    uint16_t bsuperCapBUFuelLifeTimeMaxVoltage = 0;
    int16_t bsuperCapBUFuelCurrentDraw = 0;
    uint16_t bsuperCapBUHealth = 0;
    uint16_t bsuperCapBUFuelChargeLevel = 0;
    int bsuperCapBUFuelLifeTimeEstimate = 0;
    // The one superCap field whose start is not 0; the copy constructor overwrites it like the
    // rest.
    uint32_t superCapBULearnStatus = 10;
    uint16_t superCapBUFuelPresentCapacitance = 0;
    uint16_t superCapBUTimeToScheduledLearn = 0;
    char bsuperCapSerialNumber[16] = {};
    int hostBusType = 0;
    int hostBusSpeed = 0;
    int hostBusLinkWidth = 0;
    char controllerWWN[20] = {};
    // Starts from the number 8, cast to the enum, and is taken over by a full copy but not by
    // assignSettings.
    EnumHistoryBufferLogSevLevel monitorLogSeverityLevel = EnumHistoryBufferLogSevLevel(8);
    int globalMaxSASPhyLinkRate = 13;
    uint32_t maxSimpleVolumes = 0;
    bool controllerModeSupportsTembra = false;
    EnumErrorTunableProfile errorTunableProfile = EnumErrorTunableProfile{};
    uint16_t extendedLimitVersion = 0;
    uint16_t maxRaid0PerAdapter = 0;
    uint16_t maxRaid1PerAdapter = 0;
    uint16_t maxRaid10PerAdapter = 0;
    uint16_t maxRaid1EPerAdapter = 0;
    uint16_t maxRaid5PerAdapter = 0;
    uint16_t maxRaid50PerAdapter = 0;
    uint16_t maxRaid6PerAdapter = 0;
    uint16_t maxRaid60PerAdapter = 0;
    uint16_t maxRaidCapableDrivesPerAdapter = 0;
    uint16_t maxDrivesPerAdapter = 0;
    uint16_t maxRaidConnectorDrives = 0;
    uint16_t maxHbaConnectorDrives = 0;
    uint16_t maxExpanders = 0;
    uint16_t maxSpares = 0;
    uint16_t maxDedicatedSpares = 0;
    uint16_t maxPooledSpares = 0;
    uint16_t maxArraysPerDrive = 0;
    // Not zero, so code that sizes a buffer from this field before a back end has filled it still
    // gets a positive size.
    uint32_t maxPassthroughBufferSize = 262144;
    uint32_t fairnessMode = 0;
    // 255 is the largest value of the type. All four fairness bytes start there, while
    // fairnessMode starts at 0.
    uint8_t fairnessReadIo256KTo512K = 255;
    uint8_t fairnessWriteIo256KTo512K = 255;
    uint8_t fairnessReadIoAbove512K = 255;
    uint8_t fairnessWriteIoAbove512K = 255;
    // -1 differs from 0, so a stored setting of 0 can be told from a new object.
    EnumVerifyWriteSetting verifyWriteSetting = EnumVerifyWriteSetting(-1);
    EnumConsistencyCheckMode consistencyCheckMode = EnumConsistencyCheckMode(3);
    // Each object gets its own string made from the shared constant. clearTextFields later empties
    // it and does not restore this text.
    std::string cacheSerialNumber = NotApplicableText;
    bool raid6QVGStatus = false;
    std::string hardwareRevision = NotApplicableText;
    // The rebuild and expand priorities start from 4, unlike defaultLDTaskPriority, which starts
    // from 0.
    EnumPriorityLevel rebuildPriority = EnumPriorityLevel(4);
    EnumPriorityLevel expandPriority = EnumPriorityLevel(4);
    bool raid1WriteBuffering = false;
    int consistencyCheckDelay = 0;
    bool parallelConsistencyCheck = false;
    // Zero would look like a real depth, whereas -1 cannot be one.
    int queueDepth = -1;
    int monitorAndPerformanceDelay = 0;
    bool elevatorSort = false;
    bool degradedPerformanceOptimization = false;
    bool inconsistencyRepairPolicy = false;
    bool waitForCacheRoom = false;
    bool consistencyCheckInconsistencyNotification = false;
    int postPromptTimeout = 0;
    std::string cacheRatio = NotApplicableText;
    int readCachePercentage = 0;
    int writeCachePercentage = 0;
    bool noBatteryWriteCache = false;
    bool ssdCachingRaid5WriteBackEnabled = false;
    std::string ssdCachingVersion = NotApplicableText;
    std::string cacheBackupPowerSource = NotApplicableText;
    std::string batteryOrCapacitorCount = NotApplicableText;
    std::string batteryOrCapacitorStatus = NotApplicableText;
    std::string capacitorTemperature = NotApplicableText;
    std::string numberOfPorts = NotApplicableText;
    bool bootController = false;
    std::string primaryBootVolume = NotApplicableText;
    std::string secondaryBootVolume = NotApplicableText;
    std::string encryption = NotApplicableText;
    std::string driverName = NotApplicableText;
    bool driverSupportsZorvikSSDLintra = false;
    std::string pciAddress = NotApplicableText;
    std::string hostSerialNumber = NotApplicableText;
    std::string controllerZMRMode = NotApplicableText;
    // Counts start with the shorter placeholder, and the descriptive fields above with the longer
    // one, so a test for a missing value must use the constant that belongs to the field.
    std::string arrayCount = NotAvailableText;
    std::string logicalDriveCount = NotAvailableText;
    std::string physicalDriveCount = NotAvailableText;
    std::string dataLogicalDriveCount = NotAvailableText;
    std::string cacheArrayCount = NotAvailableText;
    bool spareActivationMode = true;
    std::string cacheLogicalDriveCount = NotAvailableText;
    std::string dataPhysicalDriveCount = NotAvailableText;
    std::string cachePhysicalDriveCount = NotAvailableText;
    std::string sparePhysicalDriveCount = NotAvailableText;
    std::string unassignedPhysicalDriveCount = NotAvailableText;
    std::string encryptionPhysicalDriveCount = NotAvailableText;
    std::string encryptedLogicalDriveCount = NotAvailableText;
    std::string wwnPort = "";
    // The two port counts start with the longer placeholder, unlike the array and drive counts
    // above.
    std::string internalPortCount = NotApplicableText;
    std::string externalPortCount = NotApplicableText;
    int maxParallelConsistencyCheckCount = 0;
    int parallelConsistencyCheckCount = 0;
    // The start value is 6 cast to the enum; a full copy replaces it, while assignSettings leaves
    // it as it is.
    EnumLatencySetting latency = EnumLatencySetting(6);
    // The address bytes lie inside the object, slot after slot, so copying needs no allocation.
    // All of them start at zero, the form of an empty slot.
    uint8_t onBoardExpanders[OnBoardExpanderSlots][ExpanderAddressSize] = {};
};
