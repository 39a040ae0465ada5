// The back end's controller object. One instance stands for one RAID
// controller below the QorSystem root. Controllers reached through the
// firmware API are built from one record of the adapter enumeration: the
// object opens the controller (unless the system hands it an open handle
// of an older object for the same controller), reads its general
// information and derives from it the versions, limits, identity texts,
// settings and feature flags. Controllers of the device framework carry
// feature featBrisnelController (329) set to 1; every operation that only
// makes sense for firmware-API controllers answers -1 for them.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/records/controller/AdapterFeatures.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorLogicalDriveType.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/entry/FsaAdapterEnum.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/drivesets/FsaDriveSets.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class AddrCollection;
class QorPhysicalDeviceAttach;
struct FSA_HARDWARE_LOG;
class CSVWriter;
class VStream;
class XMLWriter;
struct FSA_PCI_SERDES_INFO;
class FsaWriteHandleGrabber;
class LogicalDriveSpec;
class LogicalDrive;
struct _tagFSA_CHANNEL_ENUM_INFO;
class Nexlor;
class PhysicalDevice;
class QorLogicalDriveInfo;
class QorDiagnosticsLibrary;
class QorSystem;
class StorEventCollection;
struct tag_FSA_EVENT;
struct ERROR_TUNABLE_PARAM_STRUCT;
struct FairnessParamDetails;
struct PERF_MODE_PARAMS;
namespace Common {
class OutputStream;
}

class QorAdapter : public Adapter {
public:
    // Controller status values this object sets.
    static constexpr int StatusOK = 0;
    static constexpr int StatusInaccessible = 5;
    static constexpr int StatusDriverUpdateRequired = 8;
    // The adapter type of every firmware-API controller.
    static constexpr int FsaAdapterType = 1280;
    // The enumeration's availability of a controller that needs a newer
    // driver and must not be opened.
    static constexpr uint32_t AvailabilityNeedsNewerDriver = 4;

    // A firmware-API controller from its enumeration record. `handle` is an
    // open handle handed on from an older object of the same controller,
    // or null; without one the controller is opened here and `ret` (may be
    // null) receives the result of opening. A failed open leaves a complete
    // object with status "Inaccessible".
    QorAdapter(_tagFSA_ADAPTER_ENUM_INFO* record, QorSystem* system, unsigned long index, void* handle,
               Ret* ret);
    // A copy for a replicated system: the same limits, versions, texts,
    // memory sizes and flags, no handle; a copy never opens or closes one.
    QorAdapter(const QorAdapter& other);
    QorAdapter& operator=(const QorAdapter&) = delete;
    // Closes the saved read-write handle and the controller's handle
    // (unless that was handed on to a newer object).
    ~QorAdapter() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;

    // Limits 8 and 10: global spares; 9: configured drives; 11: dedicated
    // spares per logical drive; every other limit as the base answers it.
    int getLimit(Limit limit) const override;
    uint64_t getCacheMemory() const override;
    uint64_t getInstalledMemory() const override;
    // The 334 flags of this controller; other indices read 0 and are
    // ignored when set.
    void setFeature(FeatureEnum index, int value) override;
    int getFeature(FeatureEnum index) override;
    // True when any RAID level with redundancy is flagged.
    bool isRedundantRaidLevelSupported() override;

    // A logical-drive handle is the drive's number.
    unsigned long GetLDIdFromHandle(unsigned long handle) const { return handle; }
    // Channel from bits 24 to 31, id from bits 0 to 15.
    static void GetChanAndIdFromHandle(unsigned long handle, unsigned* channel, unsigned* id);
    bool isFunctionalModeSupported(EnumFunctionalMode mode) const;
    void setErrorTunableProfileID(EnumErrorTunableProfile profile) { errorTunableProfile = profile; }

    // --- the firmware-API handle ---
    FSA_HANDLE getAdapterHandle() const { return m_hAdapter; }
    // Opens the handle if none is held and reads general information.
    void fsaOpen(Ret* ret);
    // Opens when no handle is held; true when one is held afterwards.
    bool isFsaOpen(Ret* ret);
    // Closes the handle (leaving it open when it was handed on) and marks
    // the controller "Inaccessible".
    void fsaClose();
    // Set by the system when this object's open handle passes to a newer
    // object for the same controller.
    void setKeepHandleOpen(bool keep) { m_bKeepHandleOpen = keep; }
    bool getKeepHandleOpen() const { return m_bKeepHandleOpen; }

    // The read-write handle kept open between calls (pause and resume of
    // controller I/O).
    FSA_HANDLE getSavedWriteHandle() const;
    void openSavedWriteHandle();
    void closeSavedWriteHandle();

    // --- taking over what the firmware reports ---
    void setFsaEnumInfo(const _tagFSA_ADAPTER_ENUM_INFO* record);
    // Applies a freshly read general-information record: values, limits,
    // texts and the feature flags.
    void setFsaGeneralInfo(const FSA_GENERAL_INFO2* info);
    // Re-reads general information and applies its changing part; always 0.
    // The argument is not used.
    virtual Ret updateAdapterDynamicProperties(Nexlor* library);
    // Applies the changing part of a record (m_generalInfo keeps the copy
    // read at open).
    void setAdapterDynamicProperties(const FSA_GENERAL_INFO2* info);

    // --- what the object holds ---
    QorSystem* getSystem() const { return m_pSystem; }
    const std::string& getAdapterName() const { return m_adapterName; }
    const FSA_GENERAL_INFO2& getGeneralInfo() const { return m_generalInfo; }
    const FSA_PCI_IDS& getPciIds() const { return m_pciIds; }
    const uint32_t (&getContainerOptions() const)[FSA_CONTAINER_OPTIONS_WORDS] { return m_containerOptions; }
    const FSA_RAID6_OPTIONS& getRaid6Options() const { return m_raid6Options; }
    uint32_t getFsaAvailability() const { return m_fsaAvailability; }
    bool hasFilterDriver() const { return m_bHasFilterDriver; }
    bool isFirstEventPoll() const { return m_bFirstEventPoll; }
    void setFirstEventPoll(bool first) { m_bFirstEventPoll = first; }
    int getVersionMatchStatusValue() const { return m_versionMatchStatus; }
    int getMaxConfiguredDrives() const { return m_maxConfiguredDrives; }
    int getMaxDedicatedSparesPerLogicalDrive() const { return m_maxDedicatedSparesPerLogicalDrive; }
    int getMaxLogicalDriveMembers() const { return m_maxLogicalDriveMembers; }
    int getMaxRaid0Members() const { return m_maxRaid0Members; }
    int getMaxRaid1EMembers() const { return m_maxRaid1EMembers; }
    int getMaxRaid5Members() const { return m_maxRaid5Members; }
    int getMaxRaid5EEMembers() const { return m_maxRaid5EEMembers; }
    int getMaxRaid6Members() const { return m_maxRaid6Members; }
    int getMaxRaidVolumeMembers() const { return m_maxRaidVolumeMembers; }
    int getMaxSpannedVolumeMembers() const { return m_maxSpannedVolumeMembers; }
    uint64_t getDataScrubErrCount() const { return m_dataScrubErrCount; }
    uint64_t getDataScrubFixedErrCount() const { return m_dataScrubFixedErrCount; }
    const char* getVpdAssemblyPn() const { return m_vpdAssemblyPn; }
    const char* getVpdFruPn() const { return m_vpdFruPn; }
    const char* getVpdBatteryFruPn() const { return m_vpdBatteryFruPn; }
    const char* getVpdECVersion() const { return m_vpdECVersion; }
    uint64_t getStagedFwBuildNum() const override { return m_stagedFwBuildNum; }
    uint64_t getFsaApiBuildNum() const { return m_fsaApiBuildNum; }
    const char* getFsaApiVersion() const { return m_fsaApiVersion; }
    uint64_t getEnumSerialWord() const { return m_enumSerialWord; }

    // Values of general information the base has no field for.
    uint32_t getProcessorClock() const { return m_processorClock; }
    int32_t getPciDeviceNumber() const { return m_pciDeviceNumber; }
    int32_t getPciBusNumber() const { return m_pciBusNumber; }
    uint16_t getSupportedFunctionalModes() const { return m_supportedFunctionalModes; }
    void setSupportedFunctionalModes(uint16_t modes) { m_supportedFunctionalModes = modes; }
    uint64_t getOptionData(unsigned word) const { return word < 2 ? m_optionData[word] : 0; }
    uint16_t getControllerWord() const { return m_controllerWord; }
    const char* getIdentityText() const { return m_identityText; }
    uint32_t getHbaModeValue() const { return m_hbaModeValue; }
    const uint8_t (&getHbaModeBytes() const)[8] { return m_hbaModeBytes; }
    uint32_t getMaxMonitorLogSeverityLevel() const { return m_maxMonitorLogSeverityLevel; }
    int16_t getSuperCapValue0() const { return m_superCapValue0; }
    const uint16_t (&getSuperCapValues() const)[7] { return m_superCapValues; }
    struct PbsiValues {
        uint32_t value3 = 0;
        bool value1 = false;
        uint8_t value0 = 0;
        uint32_t value2 = 0;
        uint8_t value4 = 0;
        bool value3Set = false;
    };
    const PbsiValues& getPbsiValues() const { return m_pbsi; }

    // The inquiry-failure list, shared by every controller object of the
    // process: devices (known by their wwn0 and wwn1) whose serial-number
    // page could not be read, so that it is not asked for again. A device
    // may be listed more than once; deleting takes the first entry.
    static void addInquiryFailure(const PhysicalDevice* device);
    static bool hadInquiryFailure(const PhysicalDevice* device);
    static bool delInquiryFailure(const PhysicalDevice* device);

    // The connection map read from the controller, owned with the C
    // allocator; the object releases it when destroyed or given another.
    void setConnectorMap(void* map);
    void* getConnectorMap() const { return m_connectorMap; }
    // The cached SMART statistics XML.
    void setCachedSmartStatXml(const char* text, unsigned long length);
    const std::vector<char>& getCachedSmartStatXml() const { return m_cachedSmartStatXml; }
    // Copies the cached report's bytes (no terminator; the length is the
    // vector's size) into `dst` when both exist; returns `dst`.
    char* getCachedSmartStatXml(char* dst) const;

    // --- the cached container descriptions, one per container ---
    // The first description of container `containerNum`, in the order
    // they were added; null when there is none.
    QorLogicalDriveInfo* getLogicalInfoByContainerNum(unsigned long containerNum) const;
    void addLogicalDriveInfo(std::shared_ptr<QorLogicalDriveInfo> info);
    const std::vector<std::shared_ptr<QorLogicalDriveInfo>>& getLogicalDriveInfos() const
    {
        return m_logicalDriveInfos;
    }
    void clearLogicalDriveInfos() { m_logicalDriveInfos.clear(); }

private:
    std::vector<std::shared_ptr<QorLogicalDriveInfo>> m_logicalDriveInfos;

public:

private:
    friend struct QorAdapterFeatureEffects;
    friend struct QorAdapterValueSteps;

    // Reads the RAID-6 options into m_raid6Options (a failed read leaves
    // them as they were).
    void readRaid6Options();
    // The copy-back setting, read only when the controller offers it.
    void readCopyBack();
    // The automatic failover; an error goes to `ret` when given.
    void readAutomaticFailover(Ret* ret);
    void readDataScrubbing();
    void applyFeatureRules(const FSA_GENERAL_INFO2& info);
    void clearOwnedBuffers();

    void* m_connectorMap = nullptr;
    QorSystem* m_pSystem = nullptr;
    FSA_HANDLE m_hAdapter = nullptr;
    uint32_t m_hPartner = 0;
    uint32_t m_fsaAvailability = 0;
    std::string m_adapterName;
    FSA_GENERAL_INFO2 m_generalInfo;
    FSA_PCI_IDS m_pciIds;
    uint32_t m_containerOptions[FSA_CONTAINER_OPTIONS_WORDS];
    FSA_RAID6_OPTIONS m_raid6Options;
    bool m_bFirstEventPoll = true;
    bool m_bKeepHandleOpen = false;
    bool m_bHasFilterDriver = false;
    // Releases the saved write handle where its class is complete, so a
    // constructor of either family can destroy the member without it.
    struct SavedWriteHandleRelease {
        void operator()(FsaWriteHandleGrabber* handle) const;
    };
    std::unique_ptr<FsaWriteHandleGrabber, SavedWriteHandleRelease> pSavedWriteHandle;
    int m_versionMatchStatus = 2;
    std::vector<char> m_cachedSmartStatXml;
    AdapterFeatures m_features;
    int m_maxConfiguredDrives = 0;
    uint32_t m_installedMemory = 0;
    int m_cacheMemory = 0;
    int m_maxDedicatedSparesPerLogicalDrive = 0;
    int m_maxLogicalDriveMembers = 0;
    int m_maxRaid0Members = 0;
    int m_maxRaid1EMembers = 0;
    int m_maxRaid5Members = 0;
    int m_maxRaid5EEMembers = 0;
    int m_maxRaid6Members = 0;
    int m_maxRaidVolumeMembers = 0;
    int m_maxSpannedVolumeMembers = 0;
    uint64_t m_dataScrubErrCount = 0;
    uint64_t m_dataScrubFixedErrCount = 0;
    char m_vpdAssemblyPn[32] = {};
    char m_vpdFruPn[32] = {};
    char m_vpdBatteryFruPn[32] = {};
    char m_vpdECVersion[32] = {};
    uint64_t m_stagedFwBuildNum = 0;
    uint64_t m_fsaApiBuildNum = 0;
    char m_fsaApiVersion[32] = {};
    uint64_t m_enumSerialWord = 0;

    uint32_t m_processorClock = 0;
    int32_t m_pciBusNumber = 0;
    int32_t m_pciDeviceNumber = 0;
    uint16_t m_supportedFunctionalModes = 0;
    uint64_t m_optionData[2] = {};
    uint16_t m_controllerWord = 0;
    char m_identityText[17] = {};
    uint32_t m_hbaModeValue = 0;
    uint8_t m_hbaModeBytes[8] = {};
    uint32_t m_maxMonitorLogSeverityLevel = 0;
    int16_t m_superCapValue0 = 0;
    uint16_t m_superCapValues[7] = {};
    PbsiValues m_pbsi;

    // --- the children of a firmware-API controller ---
public:
    // Reads the controller's channels, devices, spares and logical drives
    // into the tree below this object (children of an earlier build are
    // deleted first); `ret` keeps the code of the last failure.
    void buildChildren(Ret& ret);
    // Called by the channel enumeration once per channel; `context` is the
    // controller, which gets one channel object for the record.
    static void fsaEnumChannelCallback(uint32_t count, const _tagFSA_CHANNEL_ENUM_INFO* channel, void* context);

private:
    friend struct QorAdapterChildBuilder;
    // Logical drives of cache-pool containers: linked to their description
    // but in no parent of the tree, so this object owns them.
    std::vector<std::shared_ptr<LogicalDrive>> m_unlinkedLogicalDrives;
    // The hot spares the last build found: the global spares and the
    // dedicated spares of each logical drive.
    unsigned long m_hotSpareCount = 0;

    // --- phys, connectors, battery, alarm, serialisation, SMP, rescans ---
public:
    // The controller's SAS phys as children, in phy order.
    void initSasPhyInfo(Ret& ret);
    // The connectors and their lanes from the connection map, with the
    // per-connector values of `info`; entries the map's size does not hold
    // are refused (-2) and nothing is built.
    void initConnectionMap(FSA_GENERAL_INFO2* info, Ret& ret);
    Ret updateControllerSASPhyErrorLogInfo() override;
    // On return `list` holds the addresses whose counters were not cleared.
    Ret clearControllerSASPhyErrorLogInfo(AddrCollection* list) override;
    void refreshBatteryState();
    void refreshAlarmState();
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    // Written among the back end's own attributes (writeToXML).
    void writeUserFailover(Writer*) const override {}
    // One SMP frame to an expander: by its number on a firmware-API
    // controller, by its place in the expander list of the SES-2 enclosure
    // device `enclosureNumber` and `connector` select on a framework one
    // (0x7FFFFFFF: not given).
    Ret smpPassThrough(unsigned char function, unsigned int expander, SmpCommand& command,
                       unsigned int enclosureNumber, unsigned int connector) override;
    Ret scanForDrives(bool asynchronous) override;
    // Reads from every hot spare; the first failure is the result.
    Ret testAllSpares() override;
    Ret updateOstquinDeviceProperties() override;
    // Appends a fresh description of one logical drive's container.
    Ret updateLogicalDeviceProperties(Addr& logicalDrive);
    // Reads the device at the address's channel and device number (target
    // + LUN x 65536) again: a hard drive in the tree takes the fresh
    // record's identity and device fields and a new attachment that names
    // it, keeps its children and the place the configuration gives it; the
    // global and dedicated spare records at its address are applied again.
    Ret updatePhysicalDeviceProperties(Addr& device);
    // Global spares plus the dedicated spares of each logical drive, as the
    // last build of the children found them.
    unsigned long getHotSpareCount() const { return m_hotSpareCount; }

private:

    // --- controllers of the device framework ---
public:
    // The kinds of children buildChildrenForBrisnelController builds.
    enum EnumObjectTypeforBrisnel {
        OBJECT_TYPE_ALL = 0,
        OBJECT_TYPE_PORT = 1,
        OBJECT_TYPE_TAPE_DRIVE = 2,
        OBJECT_TYPE_LOGICAL_DRIVE = 3,
        OBJECT_TYPE_PHYSICAL_DRIVE = 4,
        OBJECT_TYPE_ARRAY = 5,
        OBJECT_TYPE_STORAGE_ENCLOSURE = 6,
    };
    // A framework-family controller from its framework device: the flags
    // and limits of the family and the device's attributes translated. It
    // reads attributes only and sends nothing to the controller.
    QorAdapter(Common::shared_ptr<Core::Device> device, QorSystem* system, unsigned long index);
    // Adds the children of `kind` found below `device` (every call also adds
    // a drive channel); `ret` is neither read nor written.
    void buildChildrenForBrisnelController(Common::shared_ptr<Core::Device> device, Ret& ret,
                                           EnumObjectTypeforBrisnel kind);
    // Reads the controller and advanced parameters again from the framework
    // device, as the constructor reads them (the rebuild and expand
    // priorities, queue depth, elevator sort, latency, cache ratio, MNP
    // delay, the consistency-check settings, the POST prompt time-out and
    // the other parameter flags): a creation may have changed them, since a
    // controller's first logical drive starts from the controller's
    // defaults. Nothing is sent to the controller.
    void readControllerParametersAgain();
    // SMART attribute names and SSD model vendors; null until filled.
    const struct QorSmartNameMaps* getSmartNameMaps() const { return m_smartNameMaps.get(); }
    void fillSmartNameMaps();
    // The connectors made by the last build of connectors.
    unsigned long getConnectorCount() const { return m_connectorCount; }
    uint8_t getPcieType() const { return m_pcieType; }
    uint16_t getPcieSpeed() const { return m_pcieSpeed; }
    int32_t getPcieLinkWidth() const { return m_pcieLinkWidth; }
    int16_t getHeatSensorTemperature16() const { return m_heatSensorTemperature16; }

private:
    friend struct QorFrameworkAttributes;
    std::shared_ptr<const QorSmartNameMaps> m_smartNameMaps;
    unsigned long m_connectorCount = 0;
    uint8_t m_pcieType = 0;
    uint16_t m_pcieSpeed = 0;
    int32_t m_pcieLinkWidth = 0;
    int16_t m_heatSensorTemperature16 = 0;
    // --- settings and creation on framework-family controllers ---
public:
    // Each setting performs one write operation on the controller's
    // framework device; a firmware-API controller answers -1, except for
    // the statistics reset and the performance mode, which make one
    // firmware-API call there.
    Ret setPerformanceMode(EnumPerformanceMode mode) override;
    Ret resetStatisticsCounters() override;
    Ret setPostPromptTimeOut(unsigned int seconds) override;
    Ret setElevatorSort(bool enable) override;
    Ret setInconsistencyRepairPolicy(bool enable) override;
    Ret setDegradedPerformanceOptimization(bool enable) override;
    Ret setConsistencyCheckInconsistencyEventNotification(bool enable) override;
    Ret setRAID1WriteBuffering(bool enable) override;
    Ret setNoBatteryWriteCache(bool enable) override;
    Ret setWaitForCacheRoom(bool enable) override;
    Ret setExpandPriority(EnumPriorityLevel priority) override;
    Ret setRebuildPriority(EnumPriorityLevel priority) override;
    Ret setMNPDelay(unsigned int minutes) override;
    Ret setParallelSurfaceScanCount(unsigned int count) override;
    Ret setCacheRatio(unsigned int readPercent, unsigned int writePercent) override;
    Ret setSpareActivationMode(bool enable) override;
    Ret setBootController() override;
    Ret clearRisConfigOnController() override;
    Ret setConfigurationToDefault() override;
    Ret setConsistencyCheckMode(EnumConsistencyCheckMode mode, unsigned int delay) override;
    Ret setQueueDepth(EnumQueueDepth depth) override;
    Ret setPowerMode(EnumPowerMode mode) override;
    Ret setLatency(EnumLatencySetting latency) override;
    // Creates the logical drive `spec` describes on `arrayDevice` (a data
    // drive there, or an SSD caching drive for the data drive it names) and
    // re-enumerates the controller's framework tree after a success.
    virtual Ret createlogicalDriveForBrisnelController(const LogicalDriveSpec& spec,
                                                      Common::shared_ptr<Core::Device> arrayDevice);
    // The largest data logical drive, in blocks, that the creation's
    // capability offers on `arrayDevice` for the level, stripe size and
    // sectors of `spec`; 0 where the description names none.
    uint64_t largestDataLogicalDrive(const LogicalDriveSpec& spec, Common::shared_ptr<Core::Device> arrayDevice);
    // The framework's value of a RAID level its logical drives are made
    // at ("ATTR_VALUE_RAID_5"); null for a level the family does not make.
    static const char* frameworkRaidLevel(int32_t level);
    // Makes an array of the drives at `drives` (a caching array for type 1)
    // and answers its refreshed framework device; empty when no array was
    // made, with the reason in the error file. `text` and `ret` carry
    // nothing.
    virtual Common::shared_ptr<Core::Device> createArray(AddrCollection& drives, EnumLogicalDriveType type,
                                                        std::string text, Ret ret);

    // --- hardware-level services: PBSI, PCI SerDes and DFE, hardware
    // diagnostics, backup unit ---
public:
    Ret getPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& pbsi) override;
    Ret setPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& pbsi) override;
    Ret getPCISerdesInfo(_SERDES_REQ_RESP_STRUCT& serdes) override;
    Ret setPCISerdesInfo(_SERDES_REQ_RESP_STRUCT& serdes) override;
    Ret getPhyPCIDfeInfo(_DFE_RESP_STRUCT& dfe, unsigned int lane) override;
    // Starts the backup unit's test `task` and polls its state until it
    // ends or its time budget runs out; `callback` sees every state.
    Ret runDiagnosticTest(EnumHardwareType type, EnumHardwareDiagSubTask task,
                          void (*callback)(HARDWARE_DIAG_STATUS_STRUCT*)) override;
    // Asks for the state of the test `status` names every 5 seconds of
    // the seam's clock while it is in progress and budget is left.
    Ret startHardwareDiagPolling(HARDWARE_DIAG_STATUS_STRUCT& status, void (*callback)(HARDWARE_DIAG_STATUS_STRUCT*));
    Ret executeBackupUnitOperation(EnumBackupUnitCommand op, EnumBackupUnitSubComamnd sub,
                                   BuOperationResponseStruct& response) override;
    // The data bytes of a version-1 SerDes record by its sub-command.
    static void createSetPCISerdesInfoForFSAVersion1(const _SERDES_REQ_RESP_STRUCT& caller,
                                                     FSA_PCI_SERDES_INFO& firmware);
    static void populatePCISerdesInfoFromFsaVersion1(const FSA_PCI_SERDES_INFO& firmware,
                                                     _SERDES_REQ_RESP_STRUCT& caller);

    // --- I/O statistics and the SSD-cache statistics log ---
public:
    // The statistics buffer size: 9904 + 1328 per logical drive + 296 per
    // hard drive of this object.
    unsigned long statsBufferSize() const;
    // The raw buffer, at most `length` bytes of it; nothing is fetched
    // while statistics collection is off.
    Ret getAdapterStats(char* out, unsigned long length) override;
    // One controllerstats element, and three CSV sections, from a buffer
    // `FsaGetControllerStats` filled; the forms without a size take the
    // buffer to be statsBufferSize() bytes. Nothing is read beyond `size`.
    void GetStatsXml(char* stats, XMLWriter* writer, Ret& ret);
    void GetStatsXml(const char* stats, unsigned long size, XMLWriter* writer, Ret& ret);
    void GetStatsCSV(char* stats, CSVWriter* writer, Ret& ret);
    void GetStatsCSV(const char* stats, unsigned long size, CSVWriter* writer, Ret& ret);
    // Log types 14 (the record at `ldIndex`) and 15 (all records summed).
    Ret getAdapterCacheLog(VStream* stream, unsigned long* size, unsigned int ldIndex, EnumLogTypeRequest type);
    void GetCacheXmlSingleLD(char* stats, XMLWriter* writer, unsigned int ldIndex, Ret& ret);
    void GetCacheXmlSingleLD(const char* stats, unsigned long size, XMLWriter* writer, unsigned int ldIndex,
                             Ret& ret);
    void GetCacheXmlAllLD(char* stats, XMLWriter* writer, Ret& ret);
    void GetCacheXmlAllLD(const char* stats, unsigned long size, XMLWriter* writer, Ret& ret);

private:
    // Fills `buffer` (cleared first) with FsaGetControllerStats and sets
    // `delivered` to the bytes the controller answered, the only ones to
    // read; a failure is -5 with its status and the error line.
    bool fetchStatistics(char* buffer, unsigned long size, unsigned long& delivered, Ret& ret);

    // --- events ---
public:
    using Adapter::getEvents;
    // Polls until no event is pending and answers every event taken as one
    // "eventlog" text (also after a failure, with the events taken before
    // it). The first call on a new object waits once for events to arrive.
    // The start number is not used.
    Ret getEvents(unsigned long fromEvent, std::string& events) override;
    // The same events read into a collection.
    Ret getEvents(StorEventCollection& events) override;
    // Appends one "event" element for `event`; `ret` becomes -5 for an
    // event type the decoders do not know and is left alone otherwise.
    void GetXmlFromFsaEvent(tag_FSA_EVENT const& event, XMLWriter* writer, Ret& ret);

    // --- drive sets and the SSD cache pool ---
    // One request for the whole set; `drives` comes back holding the drives
    // the firmware did not handle (empty after full success). A framework-
    // family controller initializes drive by drive and leaves the set as it
    // was; uninitializing and protecting are firmware-API only.
    Ret initializeHardDriveSet(AddrCollection& drives, bool allDrives) override;
    Ret uninitializeHardDriveSet(AddrCollection& drives) override;
    Ret protectHardDriveSet(AddrCollection& drives, bool allDrives, bool protect) override;
    // One drive at most; a drive not yet prepared for the firmware is
    // prepared first.
    Ret addDriveToTembraPool(AddrCollection& drives) override;
    Ret removeDriveFromTembraPool(AddrCollection& drives) override;
    Ret clearTembraPool() override;

    // --- settings of both families ---
    Ret setGlobalPhysicalDevicesWriteCachePolicy(EnumGlobalPhysicalDevicesWriteCachePolicy policy) override;
    // The connector id picks the framework connector; the firmware request
    // carries the mode only.
    Ret setConnectorFunctionalMode(unsigned int connectorID, EnumConnFunctionalMode mode) override;
    Ret setStatisticDataCollectionMode(bool enable) override;

    // --- error tunables, performance parameters, fairness, functional mode ---
    Ret setErrorTunableProfile(EnumErrorTunableProfile profile) override;
    Ret getErrorTunableParam(EnumErrorTunableProfile profile, ERROR_TUNABLE_PARAM_STRUCT* list) override;
    Ret setErrorTunableParam(ERROR_TUNABLE_PARAM_STRUCT* list) override;
    Ret GetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& params) override;
    Ret SetPerfModeParameters(EnumPerformanceMode mode, PERF_MODE_PARAMS& params) override;
    Ret setFairnessMode(EnumFairnessMode mode) override;
    // Parameters of 255 take the controller's current value, in `params`
    // too.
    Ret setFairnessParameters(FairnessParamDetails& params) override;
    // Refused with -18 to -22 when the configuration does not allow the
    // mode (see the front end's messages for each).
    Ret setFunctionalMode(EnumFunctionalMode mode) override;
    // --- end of events, drive sets, pool and tuning ---

    // --- controller logs: the dispatchers, the hardware log, the monitor
    // archive, the dump callbacks and the internal logs ---
public:
    // One log by type into `buffer` (at least 512 bytes); `size` holds the
    // capacity on entry and the text length on success.
    Ret getControllerLog(EnumLogTypeRequest type, char* buffer, unsigned long& size, bool localTime,
                         unsigned int ldIndex, EnumHardwareType hw) override;
    Ret getControllerLog(EnumLogTypeRequest type, char* xmlBuffer, unsigned long& xmlSize, char* csvBuffer,
                         unsigned long& csvSize, bool localTime, EnumHardwareType hw) override;
    // Hardware types 1 (backup unit), 2 (cache memory) and 3 (NVSRAM).
    virtual Ret getHardwareLog(VStream& stream, unsigned long& size, EnumHardwareType hw);
    void GetHardwareLogXml(const FSA_HARDWARE_LOG* record, XMLWriter* writer, Ret& ret);
    // The archive goes to the monitor-log text file; the text names it.
    Ret getMonitorArchiveLog(VStream* stream, unsigned long* size);
    static void fsaMonArchDumpCallBack(char const* chunk, void* context);
    // `context` is the caller's stream; chunks that no longer fit are
    // dropped, and every later one with them.
    static void fsaUartDumpCallBack(char const* chunk, void* context);
    Ret getControllerInternalLogInfo(unsigned int log, int* size, int* logType, char* name, unsigned char* buffer,
                                     unsigned long length) override;
    // On success the unsigned return value is the number of the log's bytes
    // that arrived: the only ones to keep.
    Ret getControllerInternalLogData(unsigned int log, unsigned char* data, unsigned long length) override;
    // "<debug directory>Controller <number + 1> <suffix>".
    std::string monitorLogFileName(const char* suffix) const;

private:
    Ret readControllerLog(EnumLogTypeRequest type, VStream& stream, unsigned long& size, bool localTime,
                          unsigned int ldIndex, EnumHardwareType hw);

    // --- the drive error table and the dead-drive log ---
public:
    Ret getDeviceLog(VStream* stream, unsigned long* size);
    // `localTime`: newer entries' times moved to local time.
    Ret getDeadDriveLog(VStream* stream, unsigned long* size, bool localTime);

private:
    // A drive-log address: channel and device number by the controller's
    // address form (bit 21 of its second option word).
    void decodeDeviceAddress(uint32_t address, uint32_t& channel, uint32_t& device) const;
    const QorPhysicalDeviceAttach* placedDriveAttachment(uint32_t channel, uint32_t device, bool needEnclosure) const;

    // --- logical-drive creation ---
public:
    // Creates the logical drive `spec` describes. A firmware-API controller
    // sends one creation request (a RAID 10 request's chunk list is
    // reordered in the caller's spec first); on success the unsigned value
    // is the new container's number. A framework-family controller makes
    // the array when the members are free drives and hands over to
    // createlogicalDriveForBrisnelController. `bVerifyWithOS` presents the
    // new drive to the operating system (firmware API only).
    Ret createLogicalDrive(const LogicalDriveSpec& spec, bool bVerifyWithOS) override;
    // True when the chunk names a solid-state QorHardDrive of this controller.
    bool isSSD(const ChunkSpec& chunk);
    // Orders a RAID 10 chunk list so that each mirrored pair holds a
    // solid-state and a spinning drive where the drives allow, sorted by
    // device id, and renumbers the pairs; an odd count is refused (-2,
    // signed value 1) and leaves the list as it was.
    virtual Ret sortChunkSpecForTandril(std::vector<ChunkSpec>& chunks);

private:
    // The two families' halves of createLogicalDrive.
    Ret createLogicalDriveOnFramework(const LogicalDriveSpec& spec);
    Ret createLogicalDriveOnFirmware(const LogicalDriveSpec& spec, bool bVerifyWithOS);

    // --- deleting several logical drives, firmware upgrade, tasks ---
    // On a firmware-API controller the deletion, the firmware flash and the
    // task stop below check only what each call needs to be made (a list
    // within the limit, an image that builds, a task that is found): none
    // of them refuses a logical drive in use, a controller not OK or a task
    // that must not be stopped. The command line makes those refusals
    // before it calls them; a library caller makes them itself.
public:
    // Deletes the listed logical drives (all of them below the numbering
    // limit with `all`) in one request; the list comes back holding the
    // numbers not deleted. Force option 1 spares reconfiguring, mounted and
    // partitioned drives. A list of more than 256 drives is refused (-2).
    Ret deleteMultipleLogicalDrives(std::vector<unsigned int>& list, EnumDeleteAllLDForceOption force,
                                    bool all) override;
    // Flashes the image file at `path`: the framework's flash operation on
    // a framework-family controller; on a firmware-API controller the image
    // is built and written (`activate` chooses the update mode) and the
    // general information read again. The second argument is not used.
    Ret upgradeControllerFirmware(const char* path, bool force, bool activate) override;
    // One record per running task of a known kind (framework family: the
    // records of the logical and hard drives below the controller).
    Ret getProgress(ProgressCollection& list) override;
    // The first task of the list; -1 on a framework-family controller.
    Ret getProgress(Progress& one) override;
    // Stops the task and the tasks running on the other containers of the
    // same logical drive.
    Ret abortTask(unsigned long taskId) override;
    // The task's container (its parent, or every container of a
    // reconfiguration) takes the delay of `level`: low 100, high 0,
    // otherwise 50.
    Ret setTaskPriority(unsigned long taskId, EnumPriorityLevel level) override;
    Ret isPaused(bool& paused) override;
    // Pauses controller I/O for `seconds` on the saved read-write handle,
    // or with 0 resumes and closes that handle; a resume without an
    // earlier pause of this object is refused (-2).
    Ret pauseResumeIO(unsigned long seconds) override;

    // --- one-call settings and actions ---
    Ret setDataScrubRate(unsigned long days) override;
    // Low, medium or high; any other level is refused (-2).
    Ret setDataScrubRate(EnumPriorityLevel level) override;
    Ret setDataScrubActive(bool on) override;
    Ret setSataNCQ(bool on) override;
    Ret clearNvsRam() override;
    Ret setPMUTCToLocalTimeDiff(long difference) override;
    Ret setPMSpinupLimits(unsigned long first, unsigned long second) override;
    Ret setPMStayAwakePeriod(unsigned long start, unsigned long stop, unsigned long enable,
                             unsigned char days) override;
    Ret setDefaultLDTaskPriority(EnumPriorityLevel level, bool flag) override;
    Ret clearPPITable() override;
    Ret startControllerDiagnostic(EnumAdapterDiagType type) override;
    // `device` points to the 8-byte world-wide name of the boot device.
    Ret invokeSetBootDevice(char* device) override;
    Ret invokeSetBiosParamsCommand(EnumSetBiosParamsCommand command, bool flag, int value) override;
    Ret invokeCPLDCommand(EnumCpldCommand command, EnumUARTControlSubCommand sub) override;
    Ret startBatteryCalibration() override;
    Ret setAlarmState(EnumAlarmState state) override;
    Ret resetController() override;
    Ret setAutoFailoverEnabled(bool on) override;
    Ret setVerifyWrite(EnumVerifyWriteSetting setting) override;
    Ret setCopyBack(bool on) override;
    // The SATA drives' cache mode first, then the SAS drives'.
    Ret setPhysicalDriveCache(EnumHardDriveCacheMode sata, EnumHardDriveCacheMode sas) override;
    Ret setGlobalMaxSASPhyLinkRate(EnumGlobalMaxSASPhyLinkRate rate) override;
    Ret setMonitorLogSeverityLevel(EnumHistoryBufferLogSevLevel level) override;
    Ret setDDRCachePreservation(bool on) override;
    Ret clearControllerLog(EnumLogTypeRequest type, unsigned int channel, unsigned int device,
                           EnumDeviceLogErrorCounter counter) override;
    // Reads the expander count that getNumberOfExpanders answers.
    Ret getExpanderCount() override;

    // --- SSD-cache settings ---
    Ret setDirtyPageThresholdValue(unsigned long value) override;
    Ret setTembraFlushAndFetchRate(unsigned long rate) override;
    // Both factors 1 to 10.
    Ret setTembraRWFactor(unsigned long readFactor, unsigned long writeFactor) override;
    Ret getTembraMaxSize(unsigned long long* size) override;
    Ret getTembraContainerList(int* list, int* count) override;
    Ret setTembraWriteDisableAll() override;
    Ret StartTembraCoherencyCheck() override;
    Ret setTembraBgCheck(bool on) override;
    Ret setTembraWrite(bool on) override;
    // Dirty data answers -5 with 639 and clean data -5 with 640; the
    // answer is also kept in the dirty flag.
    Ret isTembraHasDirtyData() override;
    // The background coherency-check status from the SSD-cache logical
    // drives: 1 when the background check is enabled, 2 when a coherency
    // check runs, else 0. Run after the logical drives are built.
    void setTembraBgCoherencyCheckStatus();

private:
    LogicalDrive* logicalDriveNumbered(unsigned int number);
    uint32_t logicalDriveNumberLimit(bool allFlag);
    bool tembra3Supported(class FsaCallScope& call, const char* text);

    // --- the controller event log ---
public:
    // Both families; log type 6.
    Ret getEventLog(VStream* stream, unsigned long* size);

private:
    void readFrameworkEventLog(VStream& stream, unsigned long* size, Ret& ret);

    // --- the SMART history (monitor) log ---
public:
    // Log type 8 on controllers with the SMART history: the text and CSV
    // monitor-log files written, the text naming them.
    Ret getSmartHistoryLog(VStream* stream, unsigned long* size);
    // Fills the process-wide dictionary of message templates for `kind`.
    Ret getQORHistoryLogDictionary(unsigned int kind);
    // Each writes its monitor-log file whole, or fails with -3 and the
    // errno (the file then left as it was).
    Ret printSmartHistoryDataText(VStream* stream, unsigned int kind, char* buffer, unsigned int length);
    Ret printSmartHistoryDataCSV(VStream* stream, unsigned int kind, char* buffer, unsigned int length);

    // --- the controller statistics log (log type 9), both families ---
public:
    // Format 0 writes XML into `xml`, 1 CSV into `csv`, 2 both; each text
    // ends with a NUL and its length goes to the matching size. A wanted
    // stream that is null is refused (-2); any other format writes nothing.
    Ret getAdapterStatsLog(VStream* xml, VStream* csv, int format, unsigned long* xmlSize, unsigned long* csvSize);

private:
    std::string statsLogXmlHeader(std::time_t now) const;
    std::string statsLogCsvHeader(std::time_t now, bool blankAfterTitle) const;
    void frameworkStatsLog(VStream* xml, VStream* csv, unsigned long* xmlSize, unsigned long* csvSize,
                           std::time_t now, Ret& ret);
    void firmwareStatsLog(char* buffer, unsigned long size, int format, VStream* xml, VStream* csv,
                          unsigned long* xmlSize, unsigned long* csvSize, std::time_t now, Ret& ret);

    // --- the controller console and the UART log (log type 7) ---
public:
    // Framework family: an interactive console on standard input and
    // output, every piece of output appended to consoleLogPath(); ends on
    // the line "exit" or at the end of input. -1 on a firmware-API
    // controller.
    Ret startUARTConsole() override;
    Ret startUARTConsole(std::FILE* input, std::FILE* screen);
    // Framework family: the console run for one empty command, then the
    // whole log file. Firmware-API family: the controller's text dump in a
    // ControllerLog element of type 7, cut so that its closing fits.
    Ret getUARTLog(VStream* stream, unsigned long* size);
    // "/var/log/Controller_<number + 1>_log.txt" under the seam's root.
    std::string consoleLogPath() const;

private:
    // The banner that opens each run's part of the console log.
    void writeConsoleBanner(Common::OutputStream& log) const;
    // The controller's identity towards the diagnostics library.
    std::string diagnosticUniqueId() const;
    void frameworkUartLog(VStream& stream, unsigned long* size, Ret& ret);
    void firmwareUartLog(VStream& stream, unsigned long* size, Ret& ret);

    // --- the diagnostic and SSD report archives (framework family) ---
public:
    // "<directory>/KWTReport_Controller_<number + 1>.zip" and the SSD
    // report beside it, each replaced when present; 0 (nothing done on a
    // firmware-API controller, or where the library does not select the
    // controller), -2 for a directory not terminated within `length`.
    Ret getDiagnosticData(char* directory, unsigned long length) override;
    // The same in the folder held open as `folder` (the caller's), by
    // name; `shown` names the folder in messages. -2 without a folder.
    Ret getDiagnosticDataInFolder(int folder, const std::string& shown) override;
    // Both archives into the caller's buffers, whose sizes hold the
    // capacities on entry and the archive lengths on return; an archive
    // longer than its capacity is not copied (-14, its size the length
    // needed). -1 on a firmware-API controller, and where the library does
    // not select the controller, with buffers and sizes untouched.
    Ret getDiagnosticDataBuffer(char* first, unsigned long* firstLength, char* second,
                                unsigned long* secondLength) override;

private:
    // "<kind>Report_Controller_<number + 1>.zip".
    std::string reportFileName(const char* kind) const;
    // True when the library listed the controller and selected it.
    bool selectInLibrary() const;
    // The library when it is there and selects the controller; null
    // (traced as `call`) otherwise.
    std::shared_ptr<QorDiagnosticsLibrary> reportingLibrary(const char* call) const;
    // Both archives the library makes, each by name in `folder` (named
    // `shown`), replaced whole or not at all; a failure goes into `ret`.
    void writeReports(QorDiagnosticsLibrary& library, int folder, const std::string& shown, Ret& ret) const;

    // --- the SEEPROM update (framework family) ---
public:
    // Writes the NVRAM image at `path` with the framework's NVRAM flash
    // operation; with `force` the controller's manufacturing data is
    // saved before and restored after.
    Ret seepromUpdate(char* path, bool force) override;

    // --- the SAS drives' health report from their log pages ---
public:
    // The "SASSmartStats" XML of every reportable SAS drive into `out`;
    // `size` is the capacity on entry and the text length on return.
    Ret getSASSmartStats(char* out, unsigned long& size) override;

private:
    void writeSasDriveSmartStats(HardDrive& drive, VStream& stream, Ret& ret);

    // --- the SATA drives' SMART report ---
public:
    // The "SmartStats" XML of every SATA drive into `out` (`size` the
    // capacity on entry and the text length on return); a report that fits
    // becomes the cached copy.
    Ret getSmartStats(char* out, unsigned long& size) override;

private:
    void writeSataDriveSmartStats(HardDrive& drive, VStream& stream, Ret& ret);
};
