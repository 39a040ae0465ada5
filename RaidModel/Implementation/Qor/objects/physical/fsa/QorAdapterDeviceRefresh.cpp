// Reading one physical device of a firmware-API controller again: its
// record, a hard drive's identity and device fields, its attachment, and
// the spare records that name it.
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "fsaapi/device/info/FsaPhysicalDeviceInfo.h"
#include "fsaapi/smart/FsaSmartInfo.h"

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* NoDrive = "updatePhysicalDeviceProperties():hardDrive object is NULL";

// States a drive has by its place in the configuration rather than by its
// own record: a member, a spare, a member being rebuilt.
bool configurationState(EnumPhysicalDeviceState state)
{
    return state == PD_STATE_ONLINE || state == PD_STATE_HOT_SPARE || state == PD_STATE_REBUILDING;
}

// The drive in the tree takes what the fresh drive read from its record:
// its identity and settings (HardDrive's assignment) and the device
// fields the assignment leaves. Its spare type, its enclosure and slot and,
// while the fresh record reports no condition of its own, the state its
// place in the configuration gave it stay as they were: the refresh reads
// the device, not the configuration around it.
void takeRefreshedFields(QorHardDrive& drive, const QorHardDrive& fresh)
{
    const EnumSpareType spare = drive.getSpareType();
    const EnumPhysicalDeviceState placed = drive.getState();
    const uint64_t enclosure = drive.getEnclosureID();
    const uint64_t slot = drive.getSlotID();
    static_cast<HardDrive&>(drive) = fresh;
    drive.setSpareTypeProperty(spare);
    drive.setEnclosureID(static_cast<unsigned long>(enclosure));
    drive.setSlotID(static_cast<unsigned long>(slot));
    if (fresh.getState() == PD_STATE_READY && configurationState(placed))
        drive.setStateProperty(placed);

    drive.maxUsableBlocks = fresh.maxUsableBlocks;
    drive.numOfUsableBlocks = fresh.numOfUsableBlocks;
    drive.taskInProgress = fresh.taskInProgress;
    drive.isCandidateSpare = fresh.isCandidateSpare;
    drive.nonSpinning = fresh.nonSpinning;
    drive.pmState = fresh.pmState;
    drive.pmSupportedState = fresh.pmSupportedState;
    drive.TembraAssigned = fresh.TembraAssigned;
    drive.TembraCapable = fresh.TembraCapable;
    drive.ataSecuritySupport = fresh.ataSecuritySupport;
    drive.sataNCQEnabled = fresh.sataNCQEnabled;
    drive.isOSPartitionPresent = fresh.isOSPartitionPresent;
    drive.temperatureIsSupported = fresh.temperatureIsSupported;
    drive.recentTemperature = fresh.recentTemperature;
    drive.senseKey4Count = fresh.senseKey4Count;
    drive.mediumErrorCount = fresh.mediumErrorCount;
    drive.parityErrorCount = fresh.parityErrorCount;
    drive.linkFailureCount = fresh.linkFailureCount;
    drive.abortedCmdCount = fresh.abortedCmdCount;
    drive.smartWarningCount = fresh.smartWarningCount;
    drive.setNegotiatedSpeed(fresh.getNegotiatedSpeed());
    drive.setMaxSpeed(fresh.getMaxSpeed());
    drive.setProgrammedMaxSpeed(fresh.getProgrammedMaxSpeed());
    drive.setUnsupportedDeviceReason(fresh.getUnsupportedDeviceReason());
    drive.setScsiAddress(fresh.getScsiID(), fresh.getScsiLUN(), fresh.getScsiDeviceType());
}

} // namespace

Ret QorAdapter::updatePhysicalDeviceProperties(Addr& address)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorAdapter::updatePhysicalDeviceProperties()");
    // Firmware-API controllers only.
    if (isBrisnelController(this))
        return Ret(-1);
    Ret ret(0);
    QorAdapterChildBuilder build(*this, ret);
    try {
        RaidObjectList channels;
        getChildren(channels, "Channel", false, true);

        // The device number carries the LUN above the target.
        FSA_STORAGE_DEVICE device{};
        device.bus = static_cast<uint32_t>(address.getChannelID());
        device.target = static_cast<uint32_t>(address.getDeviceID() % 65536);
        device.lun = static_cast<uint32_t>(address.getDeviceID() / 65536);
        FSA_STORAGE_DEVICE_INFO info{};
        const FSA_STATUS status = FsaGetPhysicalDeviceInfo(m_hAdapter, &device, &info);
        if (status != FSA_STS_SUCCESS) {
            // No record came back: nothing is taken from it.
            build.apiError(__LINE__, "FsaGetPhysicalDeviceInfo()", status);
            return ret;
        }
        Channel* channel = nullptr;
        for (RaidObject* object : channels)
            if (static_cast<Channel*>(object)->getChannelID() == info.device.bus)
                channel = static_cast<Channel*>(object);

        const bool removable = (info.ejectableMedia & 0xFF) != 0;
        if ((info.peripheralType & 0x1F) != 0 || removable || channel == nullptr) {
            QorTracePrintf("%s", NoDrive);
        } else {
            const unsigned long deviceID = qorFsaDeviceId(info.device.target, info.device.lun);
            const uint64_t size = (static_cast<uint64_t>(info.blockCountHigh) << 32) | info.blockCountLow;
            // The fresh drive lives for this refresh only; it takes the
            // record first (with the chunks and phys a record gives, which
            // go with it), so the drive in the tree keeps its own.
            std::unique_ptr<QorHardDrive> fresh(new QorHardDrive(this, channel, deviceID, size));
            FSA_SMART_DATA smart{};
            const bool smartRead = FsaGetSmartDeviceInfo(m_hAdapter, 0, &info.device, &smart) == FSA_STS_SUCCESS;
            QorPhysicalDeviceAttach* record = nullptr;
            try {
                record = new QorPhysicalDeviceAttach(channel, fresh.get(), &info, smartRead ? &smart : nullptr);
            } catch (const std::bad_alloc&) {
                build.resourceError(__LINE__, "new QorPhysicalDeviceAttach()");
            }
            HardDrive* found = getHardDriveFromFsa(this, info.device);
            if (record == nullptr) {
                fresh->deleteAllChildren();
                return ret;
            }
            if (found == nullptr || !found->isInstanceOf("QorHardDrive")) {
                QorTracePrintf("%s", NoDrive);
            } else {
                auto* drive = static_cast<QorHardDrive*>(found);
                takeRefreshedFields(*drive, *fresh);
                try {
                    new QorPhysicalDeviceAttach(*record, drive, qorAttachmentOf(*drive));
                } catch (const std::bad_alloc&) {
                    build.resourceError(__LINE__, "new QorPhysicalDeviceAttach()");
                }
            }
            fresh->deleteAllChildren();
        }

        build.readGlobalSpares(&info.device);
        RaidObjectList logical;
        getChildren(logical, "QorBasicLogicalDrive", true, true);
        std::vector<QorBasicLogicalDrive*> drives;
        for (RaidObject* object : logical)
            drives.push_back(static_cast<QorBasicLogicalDrive*>(object));
        build.readDedicatedSpares(drives, &info.device);
    } catch (...) {
        ret.ReturnCode = -13;
        QorErrorPrintf(QorAdapterChildBuilder::SourceFile, __LINE__, "*** Exception Caught ***");
    }
    return ret;
}
