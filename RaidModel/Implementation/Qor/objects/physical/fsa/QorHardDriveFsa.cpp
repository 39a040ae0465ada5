// The hard-drive operations that reach the drive through the firmware API
// (write cache, wear-out parameters, initialisation, JBOD, diagnostics) or
// through its own SCSI pass-through (identify firmware, caching page). The
// firmware-API calls name the drive by the storage-device record its
// attachment keeps.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorShortAnswer.h"
#include "fsaapi/spares/FsaFailoverOption.h"
#include "fsaapi/device/info/FsaDeviceCodes.h"
#include "fsaapi/device/jbod/FsaJbod.h"
#include "fsaapi/device/info/FsaPhysicalDeviceInfo.h"
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "transport/records/ata/AtaIdentifyLayout.h"
#include "common/records/ModeParameterLayouts.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* NoAttachment = "Hard drive object had no attachment";
constexpr const char* NoJbodAttachment = "pAttach==NULL";
constexpr uint32_t CacheOperation = 8;
constexpr unsigned long FirmwareRevisionOffset = StructureLayouts::AtaIdentifyLayout::at("FirmwareRevision");
constexpr unsigned long FirmwareRevisionLength = StructureLayouts::AtaIdentifyLayout::field("FirmwareRevision").size;

// Diagnostic codes of the firmware.
constexpr uint32_t DiagnosticAbort = 1;
constexpr uint32_t DiagnosticShort = 2;
constexpr uint32_t DiagnosticExtended = 3;
constexpr uint32_t DiagnosticProgress = 4;
constexpr uint32_t DiagnosticResults = 5;
constexpr uint32_t DiagnosticDefault = 6;

} // namespace

Ret QorHardDrive::setPhysicalDriveCache(EnumHardDriveCacheMode mode)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::setPhysicalDriveCache()");
    return setWriteCacheEnable(static_cast<int>(mode) == 0);
}

Ret QorHardDrive::setWriteCacheEnable(bool enable)
{
    return runFsaCallAnyFamily("QorHardDrive::setWriteCacheEnable()", SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        onAttachedDevice(scope, *this, NoAttachment, __LINE__, "FsaStorageDevice2()",
                         [&](FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device) {
                             FSA_SDO_DATA data;
                             std::memset(&data, 0, sizeof data);
                             data.operation = CacheOperation;
                             data.cachePolicy = enable ? 1 : 0;
                             return FsaStorageDevice2(handle, device, CacheOperation, &data, nullptr);
                         });
    });
}

Ret QorHardDrive::SetWearOutParams(unsigned long first, unsigned long second, unsigned long third)
{
    return runFsaCallAnyFamily("QorHardDrive::SetWearOutParams()", SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        onAttachedDevice(scope, *this, NoAttachment, __LINE__, "FSASetWearOutParams()",
                         [&](FSA_HANDLE handle, const FSA_STORAGE_DEVICE*) {
                             return FSASetWearOutParams(handle, static_cast<uint32_t>(first),
                                                        static_cast<uint32_t>(second), static_cast<uint32_t>(third));
                         });
    });
}

Ret QorHardDrive::initializeHardDrive()
{
    return runFsaCall("QorHardDrive::initializeHardDrive()", SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        onAttachedDevice(scope, *this, NoAttachment, __LINE__, "FsaInitStorageDeviceForFsa()",
                         [&](FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device) {
                             FSA_STORAGE_DEVICE copy = *device;
                             return FsaInitStorageDeviceForFsa(handle, 1, &copy, 1);
                         });
    });
}

// JBODs are made one drive after another (a list of drives on one command
// line): they share the controller's kept read-write handle, so the
// controller's configuration is read once, when that handle opens, and each
// creation re-reads only the record of the drive it changed. Without a kept
// handle the call opens one of its own.
Ret QorHardDrive::createJBOD()
{
    return runFsaCall("QorHardDrive::createJBOD()", SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
        if (attachment == nullptr) {
            scope.badParameter(__LINE__, NoJbodAttachment, 0);
            return;
        }
        FSA_HANDLE handle = nullptr;
        if (QorAdapter* adapter = fsaOwningAdapter(this)) {
            if (adapter->getSavedWriteHandle() == nullptr)
                adapter->openSavedWriteHandle();
            handle = adapter->getSavedWriteHandle();
        }
        if (handle == nullptr && (handle = scope.openWriteHandle(__LINE__)) == nullptr)
            return;
        const FSA_STORAGE_DEVICE* device = &attachment->getDevInfo().device;
        if (!scope.check(__LINE__, "FsaCreateJBOD()", FsaCreateJBOD(handle, device)))
            return;
        // The handle's view of the drive, now a JBOD; a drive that cannot be
        // read again leaves the creation done.
        FSA_STORAGE_DEVICE_INFO info;
        std::memset(&info, 0, sizeof info);
        FsaGetPhysicalDeviceInfo(handle, device, &info);
    });
}

Ret QorHardDrive::deleteJBOD()
{
    return runFsaCall("QorHardDrive::deleteJBOD()", SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        onAttachedDevice(scope, *this, NoJbodAttachment, __LINE__, "FsaDeleteJBOD()", FsaDeleteJBOD);
    });
}

namespace {

// One diagnostic request; `state` receives the answer (a scratch record
// when null).
Ret diagnostic(const RaidObject& drive, const char* operation, const char* label, uint32_t code,
               DISK_DIAGNOSTIC_STATE* state)
{
    return runFsaCall(operation, SourceFile, __LINE__, &drive, [&](FsaCallScope& scope) {
        onAttachedDevice(scope, drive, NoAttachment, __LINE__, label,
                         [&](FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device) {
                             DISK_DIAGNOSTIC_STATE scratch;
                             std::memset(&scratch, 0, sizeof scratch);
                             return FsaOnlineDiskDiagnostic(handle, device, code, state != nullptr ? state : &scratch);
                         });
    });
}

} // namespace

Ret QorHardDrive::startDiskDiagnostic(EnumDiskDiagType type)
{
    uint32_t code = DiagnosticDefault;
    if (static_cast<int>(type) == 1)
        code = DiagnosticShort;
    else if (static_cast<int>(type) == 2)
        code = DiagnosticExtended;
    return diagnostic(*this, "QorHardDrive::startDiskDiagnostic()", "FsaOnlineDiskDiagnostic(START)", code, nullptr);
}

Ret QorHardDrive::abortDiskDiagnostic()
{
    return diagnostic(*this, "QorHardDrive::abortDiskDiagnostic()", "FsaOnlineDiskDiagnostic(ABORT)",
                      DiagnosticAbort, nullptr);
}

Ret QorHardDrive::getDiskDiagnosticProgress(DISK_DIAGNOSTIC_STATE& state)
{
    return diagnostic(*this, "QorHardDrive::getDiskDiagnosticProgress()", "FsaOnlineDiskDiagnostic(GET_PROGRESS)",
                      DiagnosticProgress, &state);
}

Ret QorHardDrive::getDiskDiagnosticResults(DISK_DIAGNOSTIC_STATE& state)
{
    return diagnostic(*this, "QorHardDrive::getDiskDiagnosticResults()", "FsaOnlineDiskDiagnostic(GET_PROGRESS)",
                      DiagnosticResults, &state);
}

unsigned int QorHardDrive::getPfaWarn()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::getPfaWarn()");
    QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
    if (attachment == nullptr) {
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                       "HardDrive had no FSA attachment", 0);
        return 0;
    }
    FSA_SMART_DATA* smart = attachment->getSmartInfo();
    return smart != nullptr ? smart->smartValueB : 0;
}

Ret QorHardDrive::GetSataIdentifyFirmware(char* revision)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::GetSataIdentifyFirmware()");
    Ret ret(0);
    if (isFrameworkFamilyObject(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    if (revision == nullptr) {
        ret.ReturnCode = -2;
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "*word is NULL", 0);
        return ret;
    }
    if (getInterfaceType() != CHANNEL_TYPE_SATA) {
        ret.ReturnCode = -1;
        QorErrorPrintf(SourceFile, __LINE__, "*** Not Supported: %s, value=%d ***", "Hard drive is not SATA", 0);
        return ret;
    }
    SCSICommand command;
    command.initAtaPassthrough12IdentifyDevice();
    ret = scsiPassThruCommand(command);
    if (ret.ReturnCode != 0) {
        ret.APIReturnCode = ret.ReturnCode;
        ret.ReturnCode = -5;
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "doScsiPassThru - failed", -5);
        return ret;
    }
    // The revision's words must be in what the drive answered.
    const Buffer data = command.receivedData();
    if (data.length < FirmwareRevisionOffset + FirmwareRevisionLength)
        return qorShortAnswer(SourceFile, __LINE__, static_cast<unsigned long>(data.length));
    for (unsigned long i = 0; i < FirmwareRevisionLength; ++i) {
        unsigned long position = FirmwareRevisionOffset + i;
        revision[i] = static_cast<char>(data.getByte(position));
        QorTracePrintf("Value of Word %lx = %x", position, static_cast<unsigned>(data.getByte(position)));
    }
    return ret;
}

Ret QorHardDrive::GetWriteCacheSetting()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::GetWriteCacheSetting()");
    Ret ret(0);
    if (isFrameworkFamilyObject(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    if (!getWriteCacheEnableSupported())
        return ret;
    SCSICommand command;
    command.initModeSense(StructureLayouts::CachingPageLayout::PageCode);
    ret = scsiPassThruCommand(command);
    if (ret.ReturnCode != 0)
        return ret;
    QorTracePrintf(" doScsiPassThru- successful");
    // The caching page's flags must be in what the drive answered.
    const Buffer data = command.receivedData();
    const StructureLayouts::CachingPageLayout::Caching caching = StructureLayouts::CachingPageLayout::read(
        StructureLayouts::ModeParameterLayout::firstPage(data.data, data.length, StructureLayouts::ModeParameterLayout::Header::Six));
    if (!caching.valid)
        return qorShortAnswer(SourceFile, __LINE__, static_cast<unsigned long>(data.length));
    writeCacheEnable = static_cast<EnumHardDriveCacheMode>(caching.writeCacheEnabled ? 0 : 1);
    return ret;
}

Ret QorHardDrive::scsiPassThruCommand(SCSICommand& command)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::scsiPassThruCommand()");
    return runOnAttachment(*this, SourceFile, __LINE__, NoAttachment, [&](QorPhysicalDeviceAttach& attachment, Ret& ret) {
        StorDebugTracer inner(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                              "QorHardDrive::scsiPassThruCommand()  calling doScsiPassThru()");
        attachment.doScsiPassThru(command, ret);
    });
}

Ret QorHardDrive::setState(EnumPhysicalDeviceState requested)
{
    // The requested state is not consulted: a failed drive has its used
    // partitions failed, a rebuilding one is verified and replaced.
    (void)requested;
    return runFsaCall("QorHardDrive::setState()", SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        const EnumPhysicalDeviceState current = getState();
        if (current != PD_STATE_FAILED && current != PD_STATE_REBUILDING) {
            scope.badParameter(__LINE__, "invalid (HardDrive) state", static_cast<int>(current));
            return;
        }
        FSA_HANDLE handle = scope.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        if (current == PD_STATE_REBUILDING) {
            QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
            if (attachment == nullptr) {
                scope.badParameter(__LINE__, "HardDrive had no FSA attachment", 0);
                return;
            }
            scope.check(__LINE__, "FsaStorageDevice2(x,x,FSA_SDO_VERIFY_REPLACE,x,x)",
                        FsaStorageDevice2(handle, &attachment->getDevInfo().device, 1, nullptr, nullptr));
            return;
        }
        for (unsigned long i = 0; i < getChildCount(); ++i) {
            RaidObject* child = getChild(static_cast<int>(i));
            if (child == nullptr || !child->isInstanceOf("QorChunk"))
                continue;
            const QorChunk* chunk = static_cast<const QorChunk*>(child);
            if (chunk->getConsumer() == nullptr && chunk->getProviderArray() == nullptr)
                continue;
            if (!scope.check(__LINE__, "FsaFailPartition(x,x,x)",
                             FsaFailPartition(handle, 1, &chunk->getPartitionInfo().partition)))
                return;
        }
    });
}
