#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachedDevice.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorDeviceInfoFields.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosure.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosureRecord.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorGeneralInfoFields.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorHardDriveFields.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASPhy.h"
#include "RaidModel/Implementation/Qor/translations/QorSmartNameMaps.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "fsaapi/device/jbod/FsaJbod.h"
#include "fsaapi/smart/FsaSasPhyInfo.h"
#include "common/bytes/ByteReader.h"
#include "common/text/ByteOrder.h"

#include <cstring>
#include <new>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorPhysicalDeviceAttach";
constexpr uint32_t SataOnSasDevice = 2;
constexpr uint64_t EndReservedOffset = 128;

// The text of a fixed-width, blank-padded field of at most 16 bytes
// without its trailing blanks (and zero bytes), ended at its first zero.
struct TrimmedField {
    static constexpr size_t MaxWidth = 16;
    TrimmedField(const uint8_t* bytes, size_t width)
    {
        size_t end = width < MaxWidth ? width : MaxWidth;
        while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
            --end;
        size_t length = 0;
        while (length < end && bytes[length] != '\0') {
            text[length] = static_cast<char>(bytes[length]);
            ++length;
        }
        text[length] = '\0';
    }
    char text[MaxWidth + 1];
};

// One speed class of the channel: the limits that pick the result, in
// rising order, and the interface the device gets.
struct SpeedClass {
    unsigned long classFrom;  // lowest channel speed class of the row
    unsigned long limits[6];  // v <= limits[k] (or v < for `strict`) gives results[k]
    bool strict[6];
    int results[7];
    int count;                // limits in use
    EnumChannelType interface;
};

constexpr SpeedClass SpeedClasses[] = {
    {0, {9, 19, 39, 79, 159, 320}, {false, false, false, false, false, true}, {1, 2, 3, 4, 5, 6, 7}, 6,
     CHANNEL_TYPE_SCSI},
    {100, {65, 99, 133}, {false, false, true}, {100, 101, 102, 103}, 3, CHANNEL_TYPE_IDE},
    {200, {199, 399, 1000}, {false, false, true}, {200, 201, 202, 203}, 3, CHANNEL_TYPE_FIBRE},
    {300, {299, 599, 1200}, {false, false, true}, {300, 301, 302, 303}, 3, CHANNEL_TYPE_SATA},
    {400, {299, 599, 1200}, {false, false, true}, {400, 401, 402, 403}, 3, CHANNEL_TYPE_SAS},
};

const SpeedClass& speedClassOf(unsigned long channelSpeed)
{
    const SpeedClass* found = &SpeedClasses[0];
    for (const SpeedClass& row : SpeedClasses) {
        if (channelSpeed >= row.classFrom)
            found = &row;
    }
    return *found;
}

int speedStep(const SpeedClass& row, unsigned long value)
{
    for (int k = 0; k < row.count; ++k) {
        if (row.strict[k] ? value < row.limits[k] : value <= row.limits[k])
            return row.results[k];
    }
    return row.results[row.count];
}

} // namespace

QorPhysicalDeviceAttach::QorPhysicalDeviceAttach(Channel* channel, PhysicalDevice* device,
                                                 const FSA_STORAGE_DEVICE_INFO* info, const FSA_SMART_DATA* smart)
    : pChannel(channel), pDevice(device)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorPhysicalDeviceAttach::QorPhysicalDeviceAttach(Channel *pChannelIN, ...)");
    if (device == nullptr || channel == nullptr)
        return;
    try {
        device->attach(this);
        if (device->isInstanceOf("HardDrive"))
            pHardDrive = static_cast<HardDrive*>(device);
        if (device->isInstanceOf("TapeDrive"))
            pTapeDrive = static_cast<TapeDrive*>(device);
        Adapter* controller = channel->getAdapter();
        if (controller != nullptr && controller->isInstanceOf("QorAdapter"))
            pQorAdapter = static_cast<QorAdapter*>(controller);
        std::memset(&devInfo, 0, sizeof devInfo);
        sasAddressPhy1 = 0;
        sasAddressPhy2 = 0;
        setFsaInfo(info, smart);
        takeEnclosurePlace();
    } catch (...) {
        QorTracePrintf("Problem in QorPhysicalDeviceAttach()");
    }
}

QorPhysicalDeviceAttach::QorPhysicalDeviceAttach(const QorPhysicalDeviceAttach& fresh, PhysicalDevice* device,
                                                 const QorPhysicalDeviceAttach* place)
    : pQorAdapter(fresh.pQorAdapter), pChannel(fresh.pChannel), pDevice(device), devInfo(fresh.devInfo)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorPhysicalDeviceAttach::QorPhysicalDeviceAttach(Channel *pChannelIN, ...)");
    if (fresh.pSmartData)
        pSmartData.reset(new FSA_SMART_DATA(*fresh.pSmartData));
    sasAddressPhy1 = fresh.sasAddressPhy1;
    sasAddressPhy2 = fresh.sasAddressPhy2;
    if (place != nullptr) {
        fsaEnclosureId = place->fsaEnclosureId;
        fsaSafteSlotNum = place->fsaSafteSlotNum;
        fsaSlotNum = place->fsaSlotNum;
        pSesElement = place->pSesElement;
    }
    if (device == nullptr)
        return;
    if (device->isInstanceOf("HardDrive"))
        pHardDrive = static_cast<HardDrive*>(device);
    if (device->isInstanceOf("TapeDrive"))
        pTapeDrive = static_cast<TapeDrive*>(device);
    // Last: the device's earlier attachment (possibly `place`) goes now.
    device->attach(this);
}

QorPhysicalDeviceAttach::~QorPhysicalDeviceAttach()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorPhysicalDeviceAttach::~QorPhysicalDeviceAttach()");
    pSmartData.reset();
}

bool QorPhysicalDeviceAttach::isInstanceOf(const char* name) const
{
    if (isClassName(name, "QorPhysicalDeviceAttach"))
        return true;
    return isClassName(name, "Serializable");
}

const char* QorPhysicalDeviceAttach::typeName() const { return "QorPhysicalDeviceAttach"; }

const char* QorPhysicalDeviceAttach::serializedName() const { return "QorPhysicalDeviceAttach"; }

bool QorPhysicalDeviceAttach::frameworkFamily() const
{
    Adapter* controller = pChannel != nullptr ? pChannel->getAdapter() : nullptr;
    if (controller == nullptr && pDevice != nullptr)
        controller = pDevice->getAdapter();
    return isBrisnelController(controller);
}

void QorPhysicalDeviceAttach::setSmartInfo(const FSA_SMART_DATA* smart)
{
    if (smart == nullptr || pHardDrive == nullptr)
        return;
    if (!pSmartData) {
        pSmartData.reset(new (std::nothrow) FSA_SMART_DATA);
        if (!pSmartData) {
            QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: new FSA_SMART_DATA");
            return;
        }
    }
    std::memcpy(pSmartData.get(), smart, sizeof(FSA_SMART_DATA));
    // Enabled is the record's first word, the error count its eighth.
    QorHardDriveFields::setPfa(*pHardDrive, true, smart->smartValid != 0, smart->smartValueB != 0);
}

EnumSpeed QorPhysicalDeviceAttach::GetEnumSpeedFromFsaSpeed(unsigned long speed)
{
    const unsigned long channelSpeed =
        pChannel != nullptr ? static_cast<unsigned long>(static_cast<uint32_t>(pChannel->getTransferSpeed())) : 0;
    const SpeedClass& row = speedClassOf(channelSpeed);
    int result = speedStep(row, speed);
    EnumChannelType interface = row.interface;
    if (row.interface == CHANNEL_TYPE_SAS && QorDeviceInfoFields(devInfo).StorageDeviceType() == SataOnSasDevice) {
        result -= 100;
        interface = CHANNEL_TYPE_SATA;
    }
    if (pDevice != nullptr)
        pDevice->setInterfaceType(interface);
    return static_cast<EnumSpeed>(result);
}

void QorPhysicalDeviceAttach::setFsaInfo(const FSA_STORAGE_DEVICE_INFO* info, const FSA_SMART_DATA* smart)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorPhysicalDeviceAttach::setFsaInfo()");
    if (pDevice != nullptr && frameworkFamily())
        return;
    setSmartInfo(smart);
    if (info == nullptr)
        return;
    std::memcpy(&devInfo, info, sizeof devInfo);
    if (pDevice == nullptr)
        return;
    takeIdentity();
    if (pHardDrive != nullptr) {
        readSerialNumber();
        takeDriveFields();
    }
    buildSasPhys(info);
}

void QorPhysicalDeviceAttach::takeIdentity()
{
    const QorDeviceInfoFields f(devInfo);
    pDevice->setDeviceType(static_cast<EnumPhysicalDeviceType>(GetDeviceTypeFromFsa(f.StdDevType())));
    if (pDevice->getVendor()[0] == '\0')
        pDevice->setVendor(TrimmedField(f.VendorId(), 8).text);
    if (pDevice->getModel()[0] == '\0')
        pDevice->setModel(TrimmedField(f.ProductId(), 16).text);
    if (pDevice->getModel()[0] != '\0' && pDevice->getVendor()[0] == '\0' &&
        pDevice->getDeviceType() == DEVICE_TYPE_HARD_DRIVE && pQorAdapter != nullptr) {
        if (pQorAdapter->getSmartNameMaps() == nullptr)
            pQorAdapter->fillSmartNameMaps();
        const QorSmartNameMaps* maps = pQorAdapter->getSmartNameMaps();
        if (maps != nullptr) {
            auto hit = maps->models.find(pDevice->getModel());
            if (hit != maps->models.end() && hit->second != nullptr)
                pDevice->setVendor(hit->second);
        }
    }
    uint8_t revision[8];
    std::memcpy(revision, f.ProductRevision(), 4);
    std::memcpy(revision + 4, f.RevisionExtension(), 4);
    pDevice->setFirmwareLevel(TrimmedField(revision, sizeof revision).text);

    const EnumSpeed negotiated = GetEnumSpeedFromFsaSpeed(f.NegotiatedSpeedInMbps());
    pDevice->setNegotiatedSpeed(negotiated);
    pDevice->setMaxSpeed(negotiated);
    if (pQorAdapter != nullptr && pQorAdapter->getFeature(featPhysicalDriveMaxSpeed) == 1)
        pDevice->setProgrammedMaxSpeed(GetEnumSpeedFromFsaSpeed(f.ProgrammedMaxSpeed()));
    else
        pDevice->setProgrammedMaxSpeed(SPEED_UNSET);

    if (f.StorageDeviceUsage() == 3)
        pDevice->setStateProperty(PD_STATE_FAILED);
    else if (f.StorageDeviceUsage() == 2)
        pDevice->setStateProperty(PD_STATE_PARTITIONED);

    if (pDevice->getWwn0() == 0 && pDevice->getWwn1() == 0) {
        const uint64_t fingerprint = f.Fingerprint();
        pDevice->setWwn0(ChangeOrder(static_cast<uint32_t>(fingerprint >> 32)));
        pDevice->setWwn1(ChangeOrder(static_cast<uint32_t>(fingerprint)));
    }
    if (f.UnsupportedDeviceReason() != 0) {
        pDevice->setUnsupportedDeviceReason(f.UnsupportedDeviceReason());
        if (f.UnsupportedDeviceReason() & 0x2u)
            pDevice->setStateProperty(PD_STATE_UNSUPPORTED);
    }
}

void QorPhysicalDeviceAttach::addMetadataChunks()
{
    const QorDeviceInfoFields f(devInfo);
    if (f.BeginMDBlockCount() != 0) {
        Chunk* chunk = new (std::nothrow) Chunk(pHardDrive, nullptr, 0, f.BeginMDBlockCount(), CHUNK_TYPE_RESERVED, 0,
                                                CHUNK_STATE_PRESENT, Unset, Unset);
        if (chunk == nullptr)
            QorErrorPrintf(SourceFile, __LINE__,
                           "*** Resource Error: new Chunk(pHardDrive, NULL, 0, devInfo.beginMDBlockCount, "
                           "CHUNK_TYPE_METADATA) - reserved at beginning");
        else
            pHardDrive->addChild(chunk);
    }
    const bool raw = (f.DeviceFlags() & 0x1u) != 0 && f.StorageDeviceUsage() == 0;
    // The end area lies behind the usable blocks and 128 blocks more; a
    // record that leaves no room for it gets no end chunk.
    const uint64_t endStart = f.NumUsableBlocks() + EndReservedOffset;
    if (!raw && endStart >= f.NumUsableBlocks() && f.NumBlocks() > endStart) {
        const uint64_t endCount = f.NumBlocks() - endStart;
        Chunk* chunk = new (std::nothrow) Chunk(pHardDrive, nullptr, endStart, endCount, CHUNK_TYPE_RESERVED, 0,
                                                CHUNK_STATE_PRESENT, Unset, Unset);
        if (chunk == nullptr)
            QorErrorPrintf(SourceFile, __LINE__,
                           "*** Resource Error: new Chunk(pHardDrive, NULL, reservedEndStartBlock, "
                           "reservedEndNumBlocks, CHUNK_TYPE_METADATA)) - reserved at end");
        else
            pHardDrive->addChild(chunk);
    }
}

void QorPhysicalDeviceAttach::takeDriveFields()
{
    const QorDeviceInfoFields f(devInfo);
    addMetadataChunks();
    HardDrive& drive = *pHardDrive;
    QorHardDriveFields::setSelfTestAndPartition(drive, false, false);
    drive.setSize(f.NumBlocks());
    drive.blockSize = f.LogicalBlockSize();
    drive.taskInProgress = f.TaskInProgress();

    const int32_t usage = f.StorageDeviceUsage();
    if (f.DeviceFlags() & 0x1u) {
        if (usage == 0) {
            drive.rawDevice = true;
            drive.setStateProperty(PD_STATE_RAW_PASS_THROUGH);
        } else if (usage != 3) {
            drive.jbod = true;
            drive.setStateProperty(PD_STATE_ONLINE);
        }
    }
    if (pQorAdapter != nullptr) {
        const QorGeneralInfoFields general(pQorAdapter->getGeneralInfo());
        if ((general.SupportedOptions() & (1u << 25)) && usage != 3 && !f.RawStateExclusion())
            drive.setStateProperty(f.RawModeFlagA() && f.RawModeFlagB() ? PD_STATE_RAW_HBA
                                                                         : PD_STATE_RAW_PASS_THROUGH);
    }
    for (unsigned connector = 0; connector < 8; ++connector) {
        if (f.ConnectorPresent(connector))
            drive.setConnectorIDVec(static_cast<int>(connector));
    }
    if (usage != 3 && f.CopyingBack())
        drive.setStateProperty(PD_STATE_COPYING_BACK);

    switch (f.DiskCacheSetting()) {
    case 1: QorHardDriveFields::setWriteCache(drive, 2, false); break;
    case 2: QorHardDriveFields::setWriteCache(drive, 3, false); break;
    case 3: QorHardDriveFields::setWriteCache(drive, 0, true); break;
    case 4: QorHardDriveFields::setWriteCache(drive, 1, true); break;
    default: QorHardDriveFields::setWriteCache(drive, 4, false); break;
    }

    drive.maxUsableBlocks = f.MaxUsableBlocks();
    drive.numOfUsableBlocks = f.NumUsableBlocks();
    drive.isCandidateSpare = f.IsCandidateSpare();
    drive.nonSpinning = f.NonSpinning();
    drive.pmState = f.PowerManagementState();
    drive.pmSupportedState = f.SupportedPowerManagementStates();
    if (pQorAdapter != nullptr) {
        const QorGeneralInfoFields general(pQorAdapter->getGeneralInfo());
        if (general.SupportedOptions4() & ((1u << 6) | (1u << 17))) {
            drive.TembraAssigned = f.SsdCacheAssigned();
            drive.TembraCapable = f.SsdCacheCapable();
        }
    }
    drive.ataSecuritySupport = f.AtaSecuritySupported();
    drive.sataNCQEnabled = f.SataNcqEnabled();
    drive.isOSPartitionPresent = f.OsPartitionPresent();
    drive.temperatureIsSupported = f.TemperatureSupported() != 0;
    drive.recentTemperature = f.RecentTemperature();
    drive.senseKey4Count = f.ErrorCounter(0);
    drive.mediumErrorCount = f.ErrorCounter(1);
    drive.parityErrorCount = f.ErrorCounter(2);
    drive.linkFailureCount = f.ErrorCounter(3);
    drive.abortedCmdCount = f.ErrorCounter(4);
    drive.smartWarningCount = f.ErrorCounter(5);
    if (pDevice->isInstanceOf("QorHardDrive"))
        static_cast<QorHardDrive*>(pDevice)->setScsiAddress(f.Target(), f.Lun(), f.StdDevType());
    // The host reaches a JBOD as a disk of its own: its node is the name
    // the drive is known by there (empty when the host presents none).
    if (drive.jbod && pQorAdapter != nullptr)
        FsaGetJBODDiskName(pQorAdapter->getAdapterHandle(), &devInfo.device, drive.getHardDriveAccessName(),
                           HardDrive::AccessNameSize);
}

void QorPhysicalDeviceAttach::buildSasPhys(const FSA_STORAGE_DEVICE_INFO* info)
{
    if (pChannel == nullptr || !pChannel->isInstanceOf("SASChannel") || pChannel->getAdapter() == nullptr ||
        pDevice->isInstanceOf("SES2EnclosureDevice") || pQorAdapter == nullptr)
        return;
    FSA_SAS_PHY_DESCRIPTOR first{};
    FSA_SAS_PHY_DESCRIPTOR second{};
    const FSA_STATUS status = FsaGetDiskSasPhyInfo(pQorAdapter->getAdapterHandle(), info, &first, &second);
    if (status != FSA_STS_SUCCESS) {
        QorErrorPrintf(SourceFile, __LINE__, "FsaGetDiskSasPhyInfo() == %d (fsaStatus)", static_cast<int>(status));
        return;
    }
    // The SAS address of a phy descriptor, most significant byte first.
    sasAddressPhy1 = Common::ByteReader(first.bytes, sizeof first.bytes).be64(FSA_SAS_PHY_DESCRIPTOR::SasAddress);
    sasAddressPhy2 = Common::ByteReader(second.bytes, sizeof second.bytes).be64(FSA_SAS_PHY_DESCRIPTOR::SasAddress);
    QorSASPhy* phy = new (std::nothrow) QorSASPhy(&first);
    if (phy == nullptr)
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: new QorSASPhy(&fsaSasPhy1Info) #1");
    else
        pDevice->addChild(phy);
    if (sasAddressPhy2 == 0)
        return;
    phy = new (std::nothrow) QorSASPhy(&second);
    if (phy == nullptr)
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: new QorSASPhy(&fsaSasPhy2Info) #2");
    else
        pDevice->addChild(phy);
}

void QorPhysicalDeviceAttach::takeEnclosurePlace()
{
    const bool framework = frameworkFamily();
    if (pDevice->isInstanceOf("QorSES2EnclosureDevice")) {
        if (const QorAttachedDevice* enclosure = dynamic_cast<const QorAttachedDevice*>(pDevice))
            enclosure->attachmentEnclosureNumber(fsaEnclosureId);
        if (framework)
            return;
        const QorDeviceInfoFields f(devInfo);
        for (unsigned connector = 0; connector < 8; ++connector) {
            if (!f.ConnectorPresent(connector))
                continue;
            pDevice->setDeviceConnectorIdVector(connector);
            for (unsigned phy = 0; phy < 4; ++phy) {
                if (f.PhyMask() & (1u << (4 * connector + phy)))
                    pDevice->setDeviceControllerPhyIdVector(4 * connector + phy);
            }
        }
        return;
    }
    if (pDevice->isInstanceOf("QorEnclosure")) {
        QorEnclosure* enclosure = static_cast<QorEnclosure*>(pDevice);
        if (enclosure->getRecord() != nullptr)
            fsaEnclosureId = enclosure->getRecord()->enclosureId();
        if (!framework)
            enclosure->build();
    }
}

void QorPhysicalDeviceAttach::writeTo(Writer* w) const
{
    Serializable::writeTo(w);
    const QorDeviceInfoFields f(devInfo);
    w->writeUInt("fsaStdDevType", f.StdDevType());
    w->writeInt("fsaDevSubType", f.DevSubType());
    w->writeU64("fsaNumBlocks", f.NumBlocks());
    w->writeUInt("fsaBytesPerBlock", f.BytesPerBlock());
    w->writeU64("fsaMaxUsableBlocks", f.MaxUsableBlocks());
    w->writeU64("fsaNumUsableBlocks", f.NumUsableBlocks());
    w->writeUInt("fsaNegotiatedSpeedInMbps", f.NegotiatedSpeedInMbps());
    w->writeInt("fsaNegotiatedBusType", f.NegotiatedBusType());
    w->writeInt("fsaDiskCacheSetting", f.DiskCacheSetting());
    w->writeU64("fsaFingerprint", f.Fingerprint());
    w->writeBool("fsaIsBlinking", f.IsBlinking());
    w->writeBool("fsaRemovableMedia", f.RemovableMedia());
    w->writeUInt("fsaFailoverSpaceUsage", f.FailoverSpaceUsage());
    w->writeInt("fsaStorageDeviceClass", f.StorageDeviceClass());
    w->writeInt("fsaStorageDeviceUsage", f.StorageDeviceUsage());
    w->writeUInt("fsaUnsupportedDeviceReason", f.UnsupportedDeviceReason());
    w->writeUInt("fsaRawSlotNumber", f.RawSlotNumber());
    w->writeUInt("fsaEnclNvsramIndex", f.EnclNvsramIndex());
    w->writeInt("fsaStorageDeviceType", static_cast<int>(f.StorageDeviceType()));
    w->writeBool("fsaIsCandidateSpare", f.IsCandidateSpare());
    w->writeBool("fsaTaskInProgress", f.TaskInProgress());
    w->writeBool("fsaSharedBus", f.SharedBus());
    w->writeBool("fsaAdapterManaged", f.AdapterManaged());
    if (pSmartData) {
        const FSA_SMART_DATA& s = *pSmartData;
        // Enabled, MRIE, disable exception, log error, performance, report
        // count, error count, interval timer, test error: the record's
        // fields after the drive address in this order.
        w->writeUInt("fsaSmartMRIE", s.smartStatus);
        w->writeBool("fsaSmartEnabled", s.smartValid != 0);
        w->writeBool("fsaSmartPerf", s.smartBit7 != 0);
        w->writeBool("fsaSmartTestError", s.smartBit2 != 0);
        w->writeBool("fsaSmartDisableException", s.smartBit3 != 0);
        w->writeBool("fsaSmartLogError", s.smartBit0 != 0);
        w->writeUInt("fsaSmartErrorCount", s.smartValueB);
        w->writeUInt("fsaSmartIntervalTimer", s.smartValueC);
        w->writeUInt("fsaSmartRCount", s.smartValueA);
    }
    w->writeULong("fsaEnclosureId", static_cast<unsigned long>(fsaEnclosureId));
    w->writeULong("fsaSafteSlotNum", static_cast<unsigned long>(fsaSafteSlotNum));
    w->writeULong("fsaSlotNum", static_cast<unsigned long>(fsaSlotNum));
    w->writeString("pSesElement", pSesElement != nullptr ? "valid" : "null");
}

void QorPhysicalDeviceAttach::writeToXML(Writer* writer) const { (void)writer; }
