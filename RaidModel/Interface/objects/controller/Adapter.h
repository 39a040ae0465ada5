// The model's controller: one node per RAID controller or host bus adapter,
// directly below the System root. Channels, arrays, logical drives, SAS phys
// and SAS connectors hang below it, drives and enclosures below its
// channels. It keeps typed lists of its descendants, stamps its controller
// ID and family on every node added below it, holds its capability flags,
// and declares every operation a real controller offers; those refuse here
// (return code -1) and the back ends override what a family supports.
#pragma once

#include "RaidLib/plugin/AdapterOperations.h"
#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/Buffer.h"
#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/objects/controller/ProviderRecords.h"
#include "RaidModel/Interface/records/controller/AdapterProperties.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/tree/ModelRecords.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "RaidModel/Interface/tree/RaidObject.h"
#include "RaidModel/Interface/records/controller/RaidSupportInfo.h"
#include "common/containers/SharedPtr.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

class AdapterFeatures;
class Array;
class Channel;
class Chunk;
class Enclosure;
class HardDrive;
class LogicalDrive;
class SASChannel;
class SATAChannel;
class SCSIChannel;
class SASConnector;
class SES2EnclosureDevice;
class SASPhy;
class SimpleXmlParser;
struct WrittenAttribute;
namespace Core {
class Device;
}

// The library's plug-in reaches the controller operations through
// AdapterOperations.
class Adapter : public RaidObject, public AdapterProperties, public AdapterOperations {
public:
    Adapter();
    // The arguments after `controllerID` fill adapterStatus, the four version
    // texts (a null text gives an empty one), physicalSlot, unattended and
    // the seven basic limits from maxLogicalDrives to maxControllers.
    Adapter(int adapterType, unsigned long controllerID, EnumControllerStatus status,
            char* biosVersion, char* firmwareVersion, char* driverVersion, char* kavuApiVersion,
            int physicalSlot, bool unattended, int maxLogicalDrives, int maxArrays,
            int maxSpannedArrays, int maxChannels, int maxID, int maxDevicesPerArray,
            int maxControllers);
    // Reads a "Controller" element and everything inside it; the parser
    // stands on the element's first step.
    explicit Adapter(SimpleXmlParser& parser);
    // A detached copy: no parent, no children, empty typed lists.
    Adapter(const Adapter& other);
    // Copies the identity and a subset of the settings; the tree links and
    // the lists stay.
    Adapter& operator=(const Adapter& other);
    ~Adapter() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    // Stamps the controller's ID and family on `descendant` and files it in
    // the typed lists.
    void descendantAdded(RaidObject* descendant) override;
    // Takes a node that is about to be deleted out of every list that
    // refers to it.
    void descendantRemoved(RaidObject* descendant) override;

    // The element reader behind the XML constructor.
    virtual void build(SimpleXmlParser& parser);
    // Type, controller ID, status, the BIOS, firmware and driver versions
    // and the physical slot all equal.
    virtual bool operator==(const Adapter& other) const;
    bool operator!=(const Adapter& other) const { return !(*this == other); }

    // --- Controller operations; each refuses here with return code -1. ---
    virtual Ret getProgress(Progress& progress);
    virtual Ret getProgress(ProgressCollection& collection) override;
    virtual Ret setDefective();
    virtual Ret setAttendanceMode(bool attended);
    virtual Ret deleteAllArrays();
    virtual Ret resetAdapterRaidConfig();
    virtual Ret scanForDrives(bool asynchronous) override;
    virtual Ret abortTask(unsigned long taskID) override;
    virtual Ret setTaskPriority(unsigned long taskID, EnumPriorityLevel priority) override;
    virtual Ret setBiosMenu(EnumBiosMode mode);
    virtual Ret getEvents(std::string& events);
    virtual Ret getEvents(unsigned long fromEvent, std::string& events) override;
    virtual Ret getEvents(unsigned long fromEvent, std::vector<GenericRecord>& events) override;
    virtual Ret getEvents(StorEventCollection& events) override;
    virtual Ret getEvents(unsigned long fromEvent, StorEventCollection& events);
    // The limit selected by `limit`; 0 for a value that names none.
    virtual int getLimit(Limit limit) const;
    // Stores limits 1 to 7 and 10; ignores every other.
    virtual void setLimit(Limit limit, int value);
    virtual Ret createLogicalDrive(const LogicalDriveSpec& spec, bool quick) override;
    virtual Ret identifyDevice(bool start);
    virtual Ret getConfiguration(Buffer& configuration) override;
    virtual Ret setConfiguration(const Buffer& configuration) override;
    virtual Ret getControllerLog(EnumLogTypeRequest type, char* buffer, unsigned long& length,
                                 bool clear, unsigned int flags, EnumHardwareType hardware) override;
    virtual Ret getControllerLog(EnumLogTypeRequest type, char* xmlBuffer,
                                 unsigned long& xmlLength, char* csvBuffer,
                                 unsigned long& csvLength, bool clear, EnumHardwareType hardware) override;
    virtual Ret clearControllerLog(EnumLogTypeRequest type, unsigned int first,
                                   unsigned int second, EnumDeviceLogErrorCounter counter) override;
    virtual Ret invokeCPLDCommand(EnumCpldCommand command, EnumUARTControlSubCommand sub);
    virtual Ret seepromUpdate(char* imagePath, bool force) override;
    virtual Ret startUARTConsole();
    virtual Ret invokeSetBiosParamsCommand(EnumSetBiosParamsCommand command, bool enable,
                                           int value);
    virtual Ret invokeSetBootDevice(char* device);
    virtual Ret getControllerInternalLogInfo(unsigned int log, int* first, int* second,
                                             char* name, unsigned char* data,
                                             unsigned long length) override;
    virtual Ret getDiagnosticDataBuffer(char* first, unsigned long* firstLength, char* second,
                                        unsigned long* secondLength) override;
    virtual Ret getControllerInternalLogData(unsigned int log, unsigned char* data,
                                             unsigned long length) override;
    // The raw statistics into `buffer`, at most `length` bytes.
    virtual Ret getAdapterStats(char* buffer, unsigned long length) override;
    virtual Ret setDataScrubActive(bool active) override;
    virtual Ret setDataScrubRate(EnumPriorityLevel rate) override;
    virtual Ret setDataScrubRate(unsigned long days) override;
    virtual Ret pauseResumeIO(unsigned long pause) override;
    virtual Ret testAllSpares() override;
    virtual Ret updateOstquinDeviceProperties() override;
    virtual Ret upgradeControllerFirmware(const char* imagePath, bool force, bool activate) override;
    virtual Ret startControllerDiagnostic(EnumAdapterDiagType type) override;
    virtual Ret setCopyBack(bool enable) override;
    virtual Ret setTembraWrite(bool enable) override;
    virtual Ret setTembraBgCheck(bool enable) override;
    virtual Ret startBatteryCalibration() override;
    virtual Ret setAlarmState(EnumAlarmState state) override;
    // The alarm state held in the tree.
    EnumAlarmState getAlarmState() const override { return AdapterProperties::getAlarmState(); }
    virtual Ret isPaused(bool& paused) override;
    virtual Ret clearPPITable() override;
    // The controller's cache and installed memory sizes; 0 here.
    virtual uint64_t getCacheMemory() const;
    virtual uint64_t getInstalledMemory() const;
    // The build number of the firmware staged for the next start (beside
    // the staged version text); 0 when none is staged or the family keeps
    // none.
    virtual uint64_t getStagedFwBuildNum() const;
    // The flags of the controller's feature set; without one every flag
    // reads 0 and setting does nothing.
    virtual void setFeature(FeatureEnum index, int value);
    virtual int getFeature(FeatureEnum index);
    virtual Ret setAutoFailoverEnabled(bool enable) override;
    virtual Ret resetController() override;
    virtual Ret setPhysicalDriveCache(EnumHardDriveCacheMode sasMode,
                                      EnumHardDriveCacheMode sataMode) override;
    virtual Ret getSmartStats(char* buffer, unsigned long& length) override;
    virtual Ret getSASSmartStats(char* buffer, unsigned long& length) override;
    virtual Ret setDefaultLDTaskPriority(EnumPriorityLevel priority, bool applyToAll) override;
    virtual Ret setPerformanceMode(EnumPerformanceMode mode) override;
    virtual Ret setPMStayAwakePeriod(unsigned long start, unsigned long stop, unsigned long enable,
                                     unsigned char days) override;
    virtual Ret setPMSpinupLimits(unsigned long internal, unsigned long external) override;
    virtual Ret setPMUTCToLocalTimeDiff(long difference);
    virtual Ret clearNvsRam() override;
    virtual Ret initializeHardDriveSet(AddrCollection& drives, bool quick) override;
    virtual Ret protectHardDriveSet(AddrCollection& drives, bool allDrives, bool protect) override;
    virtual Ret addDriveToTembraPool(AddrCollection& drives) override;
    virtual Ret removeDriveFromTembraPool(AddrCollection& drives) override;
    virtual Ret clearTembraPool() override;
    virtual Ret setTembraFlushAndFetchRate(unsigned long rate) override;
    virtual Ret setDirtyPageThresholdValue(unsigned long value) override;
    virtual Ret setTembraRWFactor(unsigned long readFactor, unsigned long writeFactor) override;
    virtual Ret setTembraWriteDisableAll() override;
    virtual Ret getTembraContainerList(int* containers, int* count) override;
    virtual Ret getTembraMaxSize(unsigned long long* size);
    virtual Ret setSataNCQ(bool enable) override;
    virtual Ret StartTembraCoherencyCheck() override;
    virtual Ret setStatisticDataCollectionMode(bool enable) override;
    virtual Ret resetStatisticsCounters() override;
    virtual Ret isTembraHasDirtyData() override;
    virtual Ret setFunctionalMode(EnumFunctionalMode mode) override;
    virtual Ret setConnectorFunctionalMode(unsigned int connectorID, EnumConnFunctionalMode mode) override;
    virtual Ret updateControllerSASPhyErrorLogInfo();
    virtual Ret clearControllerSASPhyErrorLogInfo(AddrCollection* phys);
    virtual Ret uninitializeHardDriveSet(AddrCollection& drives) override;
    virtual Ret GetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& parameters) override;
    virtual Ret SetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& parameters) override;
    virtual Ret smpPassThrough(unsigned char phy, unsigned int expander, SmpCommand& command,
                               unsigned int requestLength, unsigned int responseLength);
    virtual Ret getExpanderCount();
    virtual Ret setDDRCachePreservation(bool enable) override;
    virtual Ret setGlobalPhysicalDevicesWriteCachePolicy(
        EnumGlobalPhysicalDevicesWriteCachePolicy policy) override;
    virtual Ret setFairnessMode(EnumFairnessMode mode);
    virtual Ret setFairnessParameters(FairnessParamDetails& parameters);
    virtual Ret setMonitorLogSeverityLevel(EnumHistoryBufferLogSevLevel level) override;
    virtual Ret setGlobalMaxSASPhyLinkRate(EnumGlobalMaxSASPhyLinkRate rate) override;
    virtual Ret getErrorTunableParam(EnumErrorTunableProfile profile,
                                     ERROR_TUNABLE_PARAM_STRUCT* parameters) override;
    virtual Ret setErrorTunableParam(ERROR_TUNABLE_PARAM_STRUCT* parameters) override;
    virtual Ret setErrorTunableProfile(EnumErrorTunableProfile profile) override;
    // True when at least one RAID level with redundancy is supported.
    virtual bool isRedundantRaidLevelSupported();
    virtual Ret deleteMultipleLogicalDrives(std::vector<unsigned int>& logicalDrives,
                                            EnumDeleteAllLDForceOption force, bool wait) override;
    virtual Ret setPostPromptTimeOut(unsigned int seconds) override;
    virtual Ret setElevatorSort(bool enable) override;
    virtual Ret setInconsistencyRepairPolicy(bool enable) override;
    virtual Ret setDegradedPerformanceOptimization(bool enable) override;
    virtual Ret setConsistencyCheckInconsistencyEventNotification(bool enable) override;
    virtual Ret setRAID1WriteBuffering(bool enable) override;
    virtual Ret setNoBatteryWriteCache(bool enable) override;
    virtual Ret setWaitForCacheRoom(bool enable) override;
    virtual Ret setExpandPriority(EnumPriorityLevel priority) override;
    virtual Ret setRebuildPriority(EnumPriorityLevel priority) override;
    virtual Ret setMNPDelay(unsigned int minutes) override;
    virtual Ret setParallelSurfaceScanCount(unsigned int count) override;
    virtual Ret setCacheRatio(unsigned int readPercent, unsigned int writePercent) override;
    virtual Ret setSpareActivationMode(bool enable) override;
    virtual Ret setBootController() override;
    virtual Ret clearRisConfigOnController() override;
    virtual Ret setConfigurationToDefault() override;
    virtual Ret setConsistencyCheckMode(EnumConsistencyCheckMode mode, unsigned int delay) override;
    virtual Ret setQueueDepth(EnumQueueDepth depth) override;
    virtual Ret setPowerMode(EnumPowerMode mode) override;
    virtual Ret setLatency(EnumLatencySetting latency) override;
    // The diagnostic report files into `directory`, a text of at most
    // `length` bytes with its terminating zero.
    virtual Ret getDiagnosticData(char* directory, unsigned long length) override;
    virtual Ret getDiagnosticDataInFolder(int folder, const std::string& shown) override;
    virtual Ret runDiagnosticTest(EnumHardwareType hardware, EnumHardwareDiagSubTask task,
                                  void (*status)(HARDWARE_DIAG_STATUS_STRUCT*)) override;
    virtual Ret getPhyPCIDfeInfo(_DFE_RESP_STRUCT& info, unsigned int phy);
    virtual Ret getPCISerdesInfo(_SERDES_REQ_RESP_STRUCT& info);
    virtual Ret setPCISerdesInfo(_SERDES_REQ_RESP_STRUCT& info);
    virtual Ret setPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& configuration) override;
    virtual Ret getPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& configuration) override;
    virtual Ret executeBackupUnitOperation(EnumBackupUnitCommand command,
                                           EnumBackupUnitSubComamnd sub,
                                           BuOperationResponseStruct& response);
    virtual Ret setVerifyWrite(EnumVerifyWriteSetting setting);

    // --- Identity ---
    // Stores the type and sets the family of the controller's address from it.
    void setAdapterType(EnumAdapterType type);
    void setTotalDDRCachePreservedPercentage(unsigned int percentage)
    {
        ddrCachePreservedTotalPercentage = percentage;
    }
    void setPrimaryBootVolume(const char* text) { primaryBootVolume = text == nullptr ? "" : text; }
    void setSecondaryBootVolume(const char* text)
    {
        secondaryBootVolume = text == nullptr ? "" : text;
    }
    uint32_t getNumberOfExpanders() const { return numberOfExpanders; }
    void setNumberOfExpanders(uint32_t count) { numberOfExpanders = count; }
    const Common::shared_ptr<Core::Device>& getFrameworkDevice() const { return frameworkDevice; }
    void setFrameworkDevice(const Common::shared_ptr<Core::Device>& device)
    {
        frameworkDevice = device;
    }
    AdapterFeatures* getFeatures() const { return features; }
    // The response of the last SMP pass-through.
    Buffer* getSMPResponseBuffer() { return &smpResponseBuffer; }

    // --- Descendants by index, in the order they were filed; null past the end ---
    Channel* getChannel(unsigned long index) const { return listEntry(channels, index); }
    SCSIChannel* getSCSIChannel(unsigned long index) const { return listEntry(scsiChannels, index); }
    SASChannel* getSASChannel(unsigned long index) const { return listEntry(sasChannels, index); }
    SATAChannel* getSATAChannel(unsigned long index) const { return listEntry(sataChannels, index); }
    LogicalDrive* getLogicalDrive(unsigned long index) const
    {
        return listEntry(logicalDrives, index);
    }
    Array* getArray(unsigned long index) const { return listEntry(arrays, index); }
    // The logical drives standing on `array`: those its chunks name or, when
    // it names none (a saved configuration links them so), those that name
    // the array or give its number.
    std::vector<LogicalDrive*> logicalDrivesOn(const Array& array) const;
    HardDrive* getHardDrive(unsigned long index) const { return listEntry(hardDrives, index); }
    Enclosure* getEnclosure(unsigned long index) const { return listEntry(enclosures, index); }
    SES2EnclosureDevice* getSES2EnclosureDevice(unsigned long index) const
    {
        return listEntry(ses2EnclosureDevices, index);
    }
    unsigned long getSES2EnclosureDeviceCount() const
    {
        return static_cast<unsigned long>(ses2EnclosureDevices.size());
    }
    PhysicalDevice* getPhysicalDevice(unsigned long index) const override
    {
        return listEntry(physicalDevices, index);
    }
    PhysicalDevice* getOtherPhysicalDevice(unsigned long index) const
    {
        return listEntry(otherPhysicalDevices, index);
    }
    SASConnector* getSASConnector(unsigned long index) const;
    // Files an array the caller has added below the controller.
    void addArray(Array* array) { arrays.push_back(array); }
    // The controller's own SAS phys, as the back end files them.
    void addSASPhy(SASPhy* phy) { sasPhys.push_back(phy); }
    const std::vector<SASPhy*>& getControllerSASPhys() const { return sasPhys; }
    // Refuses, with the parser's exception, a saved controller read from
    // `parser` whose number, logical drives' levels, sizes or stripes,
    // drives' states, spare types or spares' owners are not given as the
    // writer writes them, a logical drive nested where the writer nests
    // none, a member that is no data record of its drive, a block size
    // other than its members', or a spare its family does not make.
    void refuseSettingsNotAsWritten(const SimpleXmlParser& parser);
    // Refuses, with the parser's exception, a saved controller whose
    // settings the playback sends (alarm, mode, power management, the
    // framework family's parameters, cache ratio), or whose logical
    // drives' data spaces, priorities, cache settings or initialisation
    // methods, are not as the writer writes them, or
    // whose array records are not each claimed by one logical drive.
    void refuseAttributesNotAsWritten(const SimpleXmlParser& parser);
    // The attributes the playback sends or makes something of, each as
    // the writer writes it; the reader reads the controller's through it.
    static const std::vector<WrittenAttribute>& writtenAttributes();
    // The records of the controller's drives at `place`, each with its
    // drive, in the tree's order; looked up by their place, so that
    // reading a logical drive's members takes time linear in the file.
    const std::vector<std::pair<Chunk*, RaidObject*>>& driveRecordsAt(const Addr2& place);
    // The records of the controller's drives (`onHardDrive`) or logical
    // drives at the extent an array's record `wanted` names, each with its
    // drive or logical drive, in the tree's order (ProviderRecords).
    const ProviderRecords::Records& providerRecordsAt(const Chunk& wanted, bool onHardDrive)
    {
        return providerRecords.at(*this, wanted, onHardDrive);
    }
    const std::vector<RaidSupportInfo>& getRaidSupportInfo() const { return raidSupportInfo; }
    void addRaidSupportInfo(const RaidSupportInfo& info) { raidSupportInfo.push_back(info); }

    // --- Connector modes of the first connector with that connector ID;
    // for an ID no connector has: mode 0 and not in transit. ---
    EnumConnFunctionalMode getConnectorFuncMode(unsigned int connectorID) const;
    EnumConnFunctionalMode getConnectorPendingFuncMode(unsigned int connectorID) const;
    bool isConnectorInTransitMode(int connectorID);

protected:
    const SASConnector* findConnector(unsigned int connectorID) const;
    // Constructs the channel a "Channel" element's "typeName" names; null
    // for a kind the model has no class for.
    RaidObject* readChannel(SimpleXmlParser& parser);
    // Takes the capability flags from the element's attributes. Drives
    // read before them were read as a controller of the other family (its
    // spares serve arrays, or logical drives) when they change the family:
    // each read of the file would read them otherwise, and it is refused.
    void takeFeatures(const SimpleXmlParser& parser);
    // The reader's steps after the element: fields, expanders, RAID levels
    // and the dedicated spares' links to their logical drives.
    void readFields();
    void readWrittenAttributes();
    void readOnBoardExpanders();
    void appendRaidSupportInfo();
    // Throws the parser's exception for a spare assigned to a number that
    // several logical drives carry.
    void linkDedicatedSpares(const SimpleXmlParser& parser);
    // A drive's record at a logical drive's place that names another
    // logical drive, which never took it (the file holds none of that
    // number, or it reads no chunk there), is written without its name, and
    // the text written would give it to the logical drive at its place:
    // the file is refused.
    void refuseUnclaimedNamedRecords(const SimpleXmlParser& parser);
    // Two hard drives at one channel and device number (under two channels
    // of one number, or twice in one) are one drive the file gives twice:
    // which of them a spare record, a logical drive's member or a slot
    // belongs to would change from read to read. The file is refused.
    void refuseDrivesSharingAPlace(const SimpleXmlParser& parser);
    // A member chunk naming a drive or logical drive the file lacks, an
    // array naming a logical drive it lacks, a framework-family logical
    // drive on no array of the file, or a hot spare of an array it lacks:
    // the playback would make the file in part. The file is refused.
    void refuseReferencesTheFileLacks(const SimpleXmlParser& parser);
    // A member chunk that names neither a drive nor a logical drive, one
    // given twice in its logical drive or array, a logical drive or array
    // given twice, or a drive or logical drive placed in two arrays: the
    // playback would pass a member over or make something twice. The file
    // is refused.
    void refuseMembersNotPlacedOnce(const SimpleXmlParser& parser);
    // A member chunk whose drive holds no record of its chunk number, or
    // one on a spare that does not serve its logical drive: the playback
    // would leave it out. The file is refused.
    void refuseMembersNotOnRecords(const SimpleXmlParser& parser);
    // A logical drive whose block size is not its member drives' (the
    // drives of its array on a framework-family controller): it would be
    // made with another stripe than the file gives. The file is refused.
    void refuseBlockSizesNotOfMembers(const SimpleXmlParser& parser);
    // A spare of a type its family does not make (a global spare on a
    // framework-family controller, an auto-replace one on a firmware-API
    // adapter), or, on a framework-family controller, a hot spare of no
    // spare type or of a type other than its arrays' spare mode: the
    // playback would make another spare, or none. The file is refused.
    void refuseSparesNotOfFamily(const SimpleXmlParser& parser);
    // An array's records of logical drives not each taken by the one
    // logical drive they name (an edited record of another logical drive
    // would put it on the array): the file is refused.
    void refuseArrayRecordsNotClaimedOnce(const SimpleXmlParser& parser);
    // Says `what` (with `value`) in the error file and refuses the file
    // with the parser's exception.
    [[noreturn]] void refuseFile(const SimpleXmlParser& parser, const char* what, uint64_t value) const;
    // The text of the "onBoardExpanders" attribute; empty when no slot is
    // in use.
    std::string onBoardExpandersText() const;
    // The run of settings both writers write in the same order, from
    // "degradedPerformanceOptimization" to "parallelConsistencyCheckCount".
    void writeSharedSettings(Writer* writer) const;
    // What a controller read from a saved configuration writes after the
    // attributes of either writer (`fullTree`: of writeTo).
    void writeReadBackTail(Writer* writer, bool fullTree) const;
    // The user configuration's automatic failover flag, which a playback
    // sends: the model's controller writes it last among its own
    // attributes, a back end's controller among its own.
    virtual void writeUserFailover(Writer* writer) const;

    // Typed lists of descendants; the tree owns the nodes.
    std::vector<RaidSupportInfo> raidSupportInfo;
    std::vector<Channel*> channels;
    std::vector<SCSIChannel*> scsiChannels;
    std::vector<SASChannel*> sasChannels;
    std::vector<SATAChannel*> sataChannels;
    std::vector<HardDrive*> hardDrives;
    std::vector<LogicalDrive*> logicalDrives;
    std::vector<Enclosure*> enclosures;
    std::vector<SES2EnclosureDevice*> ses2EnclosureDevices;
    std::vector<PhysicalDevice*> physicalDevices;
    std::vector<PhysicalDevice*> otherPhysicalDevices;
    std::vector<SASConnector*> sasConnectors;
    std::vector<Array*> arrays;

    Common::shared_ptr<Core::Device> frameworkDevice;
    uint32_t numberOfExpanders = 0;
    Buffer smpResponseBuffer;
    std::vector<SASPhy*> sasPhys;
    // Owned; created by the XML reader. A back end may answer getFeature
    // and setFeature from flags of its own instead.
    AdapterFeatures* features = nullptr;
    // The drives' records by their place (driveRecordsAt), made anew once
    // a drive or a drive's record was added or removed.
    std::map<std::array<uint64_t, 9>, std::vector<std::pair<Chunk*, RaidObject*>>> driveRecords;
    bool driveRecordsIndexed = false;
    ProviderRecords providerRecords;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool Adapter::isInstanceOf(const char* name) const
{
    return isClassName(name, "Adapter") || RaidObject::isInstanceOf(name);
}
