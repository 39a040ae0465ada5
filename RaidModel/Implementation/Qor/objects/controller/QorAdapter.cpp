#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/tree/ClassName.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr int ReservedInBeginning = 128;
constexpr int ReservedInEnd = 2048;

} // namespace

QorAdapter::QorAdapter(_tagFSA_ADAPTER_ENUM_INFO* record, QorSystem* system, unsigned long index, void* handle,
                       Ret* ret)
    : m_pSystem(system), m_hAdapter(handle)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorAdapter::QorAdapter(FSA_ADAPTER_ENUM_INFO *, ...)");
    setAdapterType(static_cast<EnumAdapterType>(FsaAdapterType));
    address.setAdapterID(index);

    std::memset(&m_generalInfo, 0, sizeof m_generalInfo);
    std::memset(&m_pciIds, 0, sizeof m_pciIds);
    std::memset(m_containerOptions, 0, sizeof m_containerOptions);
    std::memset(&m_raid6Options, 0, sizeof m_raid6Options);
    setBiosVersion("");
    setFirmwareVersion("");
    setDriverVersion("");
    setKavuApiVersion("");
    setFirmwareBootVersion("");
    reservedInBeginning = ReservedInBeginning;
    reservedInEnd = ReservedInEnd;
    isClustered = false;
    asyncRescanActive = false;

    if (record != nullptr)
        setFsaEnumInfo(record);
    fsaOpen(ret);
    m_cachedSmartStatXml.clear();
}

QorAdapter::QorAdapter(const QorAdapter& other) : Adapter(other)
{
    std::memset(&m_generalInfo, 0, sizeof m_generalInfo);
    std::memset(&m_pciIds, 0, sizeof m_pciIds);
    std::memset(m_containerOptions, 0, sizeof m_containerOptions);
    std::memset(&m_raid6Options, 0, sizeof m_raid6Options);
    m_bFirstEventPoll = false;
    m_versionMatchStatus = 0;

    m_maxConfiguredDrives = other.m_maxConfiguredDrives;
    m_installedMemory = static_cast<uint32_t>(other.getInstalledMemory());
    m_cacheMemory = static_cast<int>(other.getCacheMemory());
    m_maxDedicatedSparesPerLogicalDrive = other.m_maxDedicatedSparesPerLogicalDrive;
    m_maxLogicalDriveMembers = other.m_maxLogicalDriveMembers;
    m_maxRaid0Members = other.m_maxRaid0Members;
    m_maxRaid1EMembers = other.m_maxRaid1EMembers;
    m_maxRaid5Members = other.m_maxRaid5Members;
    m_maxRaid5EEMembers = other.m_maxRaid5EEMembers;
    m_maxRaid6Members = other.m_maxRaid6Members;
    m_maxRaidVolumeMembers = other.m_maxRaidVolumeMembers;
    m_maxSpannedVolumeMembers = other.m_maxSpannedVolumeMembers;
    m_dataScrubErrCount = other.m_dataScrubErrCount;
    m_dataScrubFixedErrCount = other.m_dataScrubFixedErrCount;
    std::memcpy(m_vpdAssemblyPn, other.m_vpdAssemblyPn, sizeof m_vpdAssemblyPn);
    std::memcpy(m_vpdFruPn, other.m_vpdFruPn, sizeof m_vpdFruPn);
    std::memcpy(m_vpdBatteryFruPn, other.m_vpdBatteryFruPn, sizeof m_vpdBatteryFruPn);
    std::memcpy(m_vpdECVersion, other.m_vpdECVersion, sizeof m_vpdECVersion);
    m_stagedFwBuildNum = other.m_stagedFwBuildNum;
    m_fsaApiBuildNum = other.m_fsaApiBuildNum;
    std::memcpy(m_fsaApiVersion, other.m_fsaApiVersion, sizeof m_fsaApiVersion);
    m_enumSerialWord = other.m_enumSerialWord;

    QorAdapter& source = const_cast<QorAdapter&>(other);
    for (int index = 0; index < featMaxIndex; ++index)
        setFeature(static_cast<FeatureEnum>(index), source.getFeature(static_cast<FeatureEnum>(index)));
}

QorAdapter::~QorAdapter()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorAdapter::~QorAdapter()");
    setConnectorMap(nullptr);
    closeSavedWriteHandle();
    fsaClose();
    m_cachedSmartStatXml.clear();
}

bool QorAdapter::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorAdapter") || Adapter::isInstanceOf(name);
}

const char* QorAdapter::typeName() const { return "QorAdapter"; }

int QorAdapter::getLimit(Limit limit) const
{
    switch (static_cast<int>(limit)) {
    case 8:
    case 10:
        return maxGlobalSpares;
    case 9:
        return m_maxConfiguredDrives;
    case 11:
        return m_maxDedicatedSparesPerLogicalDrive;
    default:
        return Adapter::getLimit(limit);
    }
}

uint64_t QorAdapter::getCacheMemory() const { return static_cast<uint64_t>(static_cast<int64_t>(m_cacheMemory)); }

uint64_t QorAdapter::getInstalledMemory() const { return m_installedMemory; }

void QorAdapter::setFeature(FeatureEnum index, int value) { m_features.setFeature(index, value); }

int QorAdapter::getFeature(FeatureEnum index) { return m_features.getFeature(index); }

bool QorAdapter::isRedundantRaidLevelSupported()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::isRedundantRaidLevelSupported()");
    static constexpr FeatureEnum redundant[] = {featRaid1,  featRaid4, featRaid5,   featRaid10,  featRaid50, featRaid5EE,
                                                featRaid1E, featRaid6, featRaid60, featRaid6RS, featRaid60RS};
    for (FeatureEnum flag : redundant)
        if (getFeature(flag) != 0)
            return true;
    return false;
}

void QorAdapter::GetChanAndIdFromHandle(unsigned long handle, unsigned* channel, unsigned* id)
{
    if (channel != nullptr)
        *channel = static_cast<unsigned>((handle >> 24) & 0xFFu);
    if (id != nullptr)
        *id = static_cast<unsigned>(handle & 0xFFFFu);
}

bool QorAdapter::isFunctionalModeSupported(EnumFunctionalMode mode) const
{
    static constexpr int bitOfMode[] = {2, 3, 1, 0, 4};
    const int index = static_cast<int>(mode);
    if (index < 0 || index >= static_cast<int>(sizeof bitOfMode / sizeof bitOfMode[0]))
        return false;
    return ((m_supportedFunctionalModes >> bitOfMode[index]) & 1u) != 0;
}

FSA_HANDLE QorAdapter::getSavedWriteHandle() const
{
    return pSavedWriteHandle != nullptr ? pSavedWriteHandle->getHandle() : nullptr;
}

void QorAdapter::openSavedWriteHandle()
{
    pSavedWriteHandle.reset();
    try {
        pSavedWriteHandle.reset(new FsaWriteHandleGrabber(this, nullptr));
    } catch (const std::bad_alloc&) {
        pSavedWriteHandle.reset();
        QorErrorPrintf(SourceFile, __LINE__,
                       "*** Resource Error: QorAdapter::openSavedWriteHandle(), pSavedWriteHandle==NULL ***");
    }
}

void QorAdapter::closeSavedWriteHandle() { pSavedWriteHandle.reset(); }

void QorAdapter::SavedWriteHandleRelease::operator()(FsaWriteHandleGrabber* handle) const { delete handle; }

void QorAdapter::setConnectorMap(void* map)
{
    if (m_connectorMap != nullptr)
        std::free(m_connectorMap);
    m_connectorMap = map;
}

void QorAdapter::setCachedSmartStatXml(const char* text, unsigned long length)
{
    m_cachedSmartStatXml.assign(text, text + (text != nullptr ? length : 0));
}
