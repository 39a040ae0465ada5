// General information: the values, limits and texts of a freshly read
// record, and the refresh of its changing part.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterValueSteps.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorGeneralInfoFields.h"
#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"
#include "fsaapi/adapter/FsaGeneralInformation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t LongSerialBytes = 12;
constexpr size_t VpdTextLength = 8;
constexpr int UnknownSlot = 2147483647;

void revisionText(char (&out)[32], const FSA_REVISION& revision)
{
    std::snprintf(out, sizeof out, "%d.%d-%d", revision.major, revision.minor, revision.dash);
}

void vpdText(char (&out)[32], const char (&field)[8])
{
    std::memset(out, 0, sizeof out);
    SafeAsciiCopy(out, field, static_cast<int>(VpdTextLength));
    out[VpdTextLength] = '\0';
}

} // namespace

std::string QorAdapterValueSteps::hardwareRevisionText(const FSA_REVISION& revision)
{
    const unsigned id = (static_cast<unsigned>(revision.major) << 8) | revision.minor;
    const unsigned letterIndex = revision.type;
    const unsigned step = revision.dash;
    char text[48];
    if ((id & 0x8000u) != 0 && letterIndex <= static_cast<unsigned>('Z' - 'A'))
        std::snprintf(text, sizeof text, "%04X.%u.%u (%c%u)", id, letterIndex, step,
                      static_cast<char>('A' + letterIndex), step);
    else
        std::snprintf(text, sizeof text, "%04X.%u.%u", id, letterIndex, step);
    return text;
}

std::string QorAdapterValueSteps::serialNumberText(const FSA_GENERAL_INFO2& info, bool longSerial)
{
    const QorGeneralInfoFields f(info);
    char text[LongSerialBytes + 1] = {};
    if (!longSerial) {
        std::snprintf(text, sizeof text, "%x", f.SerialNumber0());
        return text;
    }
    // The three serial words in memory order; the text ends at the first
    // zero byte or after the twelve bytes.
    const uint32_t words[3] = {f.SerialNumber0(), f.SerialNumber1(), f.LongSerialNumber()};
    std::memcpy(text, words, LongSerialBytes);
    return std::string(text, strnlen(text, LongSerialBytes));
}

void QorAdapter::setFsaGeneralInfo(const FSA_GENERAL_INFO2* info)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorAdapter::setFsaGeneralInfo(const FSA_GENERAL_INFO2 *pInfoIN)");
    if (info == nullptr)
        return;
    if (info != &m_generalInfo)
        m_generalInfo = *info;
    const FSA_GENERAL_INFO2 record = m_generalInfo;
    const QorGeneralInfoFields f(record);

    physicalSlot = f.PciPhysicalSlotNumber() == 0xFFFF ? UnknownSlot : f.PciPhysicalSlotNumber();

    revisionText(m_fsaApiVersion, f.ApiRevision());
    char text[32];
    revisionText(text, f.FirmwareRevision());
    setFirmwareVersion(text);
    revisionText(text, f.DriverRevision());
    setDriverVersion(text);
    revisionText(text, f.BiosRevision());
    setBiosVersion(text);
    revisionText(text, f.StagedFirmwareRevision());
    setStagedFwVersion(text);
    revisionText(text, f.BootRevision());
    setFirmwareBootVersion(text);

    hardwareRevision = QorAdapterValueSteps::hardwareRevisionText(f.HardwareRevision());

    m_fsaApiBuildNum = f.ApiRevision().BN;
    buildNum = f.FirmwareRevision().BN;
    firmwareBuildNum = f.FirmwareRevision().BN;
    driverBuildNum = f.DriverRevision().BN;
    biosBuildNum = f.BiosRevision().BN;
    m_stagedFwBuildNum = f.StagedFirmwareRevision().BN;
    firmwareBootBuildNum = f.BootRevision().BN;

    m_installedMemory = f.AdapterMemorySizeInBytes();
    m_cacheMemory = static_cast<int>(f.AdapterBufferMemoryInBytes());
    maxArrays = 0;
    maxSpannedArrays = 0;
    maxDevicesPerArray = 0;
    maxLogicalDrives = static_cast<int>(f.MaxContainerNumber() + 1);
    maxControllers = 1;
    // No more logical drives reach the host than the adapter has numbers for.
    maxTopLevelLogicalDrives =
        static_cast<int>(std::min<uint64_t>(f.MaxAccessibleContainers(), uint64_t{f.MaxContainerNumber()} + 1));
    maxJBODs = 128;
    maxSimpleVolumes = f.MaxSimpleVolumes();
    if (f.MaxNumberPorts() != 0) {
        maxChannels = 1;
        maxID = static_cast<int>(f.MaxNumberPorts() - 1);
    } else {
        maxChannels = static_cast<int>(f.NumberOfBuses());
        maxID = static_cast<int>(f.DevicesAvailablePerBus());
    }
    m_maxDedicatedSparesPerLogicalDrive = f.MaxDedicatedSpares();
    m_maxLogicalDriveMembers = static_cast<int>(f.MaxLogicalDriveMembers());
    m_maxRaid0Members = static_cast<int>(f.MaxRaid0Members());
    m_maxRaid5Members = static_cast<int>(f.MaxRaid5Members());
    m_maxRaidVolumeMembers = static_cast<int>(f.MaxRaidVolumeMembers());
    m_maxSpannedVolumeMembers = static_cast<int>(f.MaxRaidVolumeMembers());
    m_maxConfiguredDrives = static_cast<int>(f.MaxContainerNumber() + 1);
    maxGlobalSpares = f.MaxGlobalSpares();
    maxSnapshots = f.NumOfSnapshots();
    minStripeSize = static_cast<int>(f.MinStripeSize() / 1024);
    maxStripeSize = static_cast<int>(f.MaxStripeSize() / 1024);

    setSerialNumber("");
    m_pciBusNumber = f.PciBusId();
    m_pciDeviceNumber = f.PciSlotNumber();
    serialNum0 = f.SerialNumber0();
    serialNum1 = f.SerialNumber1();

    m_features.setAll(0);
    setFeature(featFlashBios, 1);

    hostBusType = f.HostBusType();
    hostBusSpeed = f.HostBusSpeed();
    hostBusLinkWidth = f.HostBusWidth();
    m_processorClock = f.ProcessorClockSpeedInMhz();

    if (qorBit(f.SupportedOptions2(), 25)) {
        setFeature(featLongSerialNumber, 1);
        longSerialNum = f.LongSerialNumber();
    }
    setSerialNumber(QorAdapterValueSteps::serialNumberText(
                        record, getFeature(featLongSerialNumber) != 0)
                        .c_str());

    maxNumPhy = f.MaxNumberPorts();
    maxSasPorts = f.NumSasPorts();

    vpdText(m_vpdAssemblyPn, f.VpdAssemblyPn());
    vpdText(m_vpdFruPn, f.VpdFruPn());
    vpdText(m_vpdBatteryFruPn, f.VpdBatteryFruPn());
    vpdText(m_vpdECVersion, f.VpdECVersion());

    uint8_t wwn[8];
    f.ControllerWwn(wwn);
    char wwnText[17];
    for (unsigned k = 0; k < 8; ++k)
        std::snprintf(wwnText + 2 * k, 3, "%02x", wwn[k]);
    setControllerWWN(wwnText);

    applyFeatureRules(record);
}

Ret QorAdapter::updateAdapterDynamicProperties(Nexlor* library)
{
    (void)library;
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorAdapter::updateAdapterDynamicProperties()");
    if (m_hAdapter == nullptr)
        return Ret(0);
    FSA_GENERAL_INFO2 info;
    std::memset(&info, 0, sizeof info);
    if (FsaGetGeneralInformation2Ex(m_hAdapter, 0, &info, 1) == FSA_STS_SUCCESS) {
        adapterStatus = static_cast<EnumControllerStatus>(StatusOK);
        setAdapterDynamicProperties(&info);
        return Ret(0);
    }
    // The handle is closed before it is dropped; the next operation's
    // isFsaOpen opens the controller again.
    const EnumControllerStatus status = adapterStatus;
    fsaClose();
    adapterStatus = status;
    return Ret(0);
}

void QorAdapter::setAdapterDynamicProperties(const FSA_GENERAL_INFO2* info)
{
    if (info == nullptr)
        return;
    const QorGeneralInfoFields f(*info);
    defaultLDTaskPriority = static_cast<EnumPriorityLevel>(f.DefaultTaskPriority());
    performanceMode = static_cast<EnumPerformanceMode>(f.PerformanceMode());
    functionalMode = static_cast<EnumFunctionalMode>(f.FunctionalMode());

    if (qorBit(f.SuperCapFlags(), 0)) {
        setFeature(featSuperCapManager, 1);
        QorAdapterValueSteps::superCapValues(*this, f);
    }
    if (qorBit(f.SupportedOptions4(), 2) && qorBit(f.PowerManagementFlags(), 0) &&
        qorBit(f.PowerManagementFlags(), 1)) {
        pmStayAwakeStart = f.PmStayAwakeStart();
        pmStayAwakeStop = f.PmStayAwakeStop();
        pmSpinupLimitInternal = f.PmSpinupLimitInternal();
        pmSpinupLimitExternal = f.PmSpinupLimitExternal();
        QorAdapterValueSteps::stayAwakeFlags(*this, f);
    }
    if (qorBit(f.SupportedOptions4(), 15)) {
        numTembraAssignedDrives = f.NumTembraAssignedDrives();
        maxNumTembraAssignedDrives = f.MaxNumTembraAssignedDrives();
        dirtyPageThresholdValue = f.DirtyPageThreshold();
    }
    if (qorBit(f.SupportedOptions4(), 7))
        TembraFlushAndFetchRate = f.TembraFlushAndFetchRate();
    if (qorBit(f.SupportedOptions(), 26))
        StatisticDataCollectionEnabled = f.StatisticsCollection() != 0;
    if (qorBit(f.SupportedOptions4(), 9)) {
        setFeature(featTembraRWFactor, 1);
        QorAdapterValueSteps::balanceFactors(*this, f);
    }
    if (qorBit(f.SupportedOptions4(), 17)) {
        setFeature(featTB3Supported, 1);
        TembraBgCheckEnabled = qorBit(f.TembraFlags(), 3);
        TembraFlushAndFetchRate = f.TembraFlushAndFetchRate();
        QorAdapterValueSteps::balanceFactors(*this, f);
    }
    if (qorBit(f.SataNcqFlags(), 7)) {
        sataNCQSupported = true;
        sataNCQEnabled = f.SataNcqEnabled() != 0;
    }
    if (qorBit(f.SupportedOptions4(), 26))
        globalPhysicalDevicesWriteCachePolicy = static_cast<int>(f.DeviceCachePolicy());
    if (qorBit(f.SupportedOptions4(), 27))
        globalMaxSASPhyLinkRate = f.GlobalMaxSasPhyLinkRate();

    readCopyBack();
    readAutomaticFailover(nullptr);
    readDataScrubbing();
}
