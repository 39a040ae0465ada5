// The frame every device class of the back end hands its pass-through and
// identify requests to its attachment record in: result 0, -2 with the
// class's "had no attachment" line when the device has none, -13 for an
// exception.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/tree/RaidObject.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <cstdint>

// The three SCSI address fields the tape and other devices write after
// their base attributes.
inline void writeScsiAddressFields(Writer* writer, uint64_t id, uint64_t lun, uint64_t type)
{
    writer->writeULong("scsiID", static_cast<unsigned long>(id));
    writer->writeULong("scsiLUN", static_cast<unsigned long>(lun));
    writer->writeULong("scsiDeviceType", static_cast<unsigned long>(type));
}

// The device's attachment record, or null.
inline QorPhysicalDeviceAttach* qorAttachmentOf(const RaidObject& device)
{
    Serializable* attachment = device.getAttachment();
    if (attachment == nullptr || !attachment->isInstanceOf("QorPhysicalDeviceAttach"))
        return nullptr;
    return static_cast<QorPhysicalDeviceAttach*>(attachment);
}

// The first steps of a firmware-API request about one device: its
// attachment record, then the call's read-write handle. Null when the
// device has none (-2 with `missing`'s "Bad Parameter" line at `line`) or
// no handle opens (-6).
inline QorPhysicalDeviceAttach* attachmentForWrite(FsaCallScope& scope, const RaidObject& device,
                                                   const char* missing, int line, FSA_HANDLE& handle)
{
    QorPhysicalDeviceAttach* attachment = qorAttachmentOf(device);
    if (attachment == nullptr) {
        scope.badParameter(line, missing, 0);
        return nullptr;
    }
    handle = scope.openWriteHandle(line);
    return handle == nullptr ? nullptr : attachment;
}

// The attachment and the write handle, then `call(handle, device)`'s
// status checked under `label`.
template <class Call>
void onAttachedDevice(FsaCallScope& scope, const RaidObject& device, const char* missing, int line,
                      const char* label, Call&& call)
{
    FSA_HANDLE handle = nullptr;
    if (QorPhysicalDeviceAttach* attachment = attachmentForWrite(scope, device, missing, line, handle))
        scope.check(line, label, call(handle, &attachment->getDevInfo().device));
}

template <class Call>
Ret runOnAttachment(const RaidObject& device, const char* source, int line, const char* missingText, Call&& call)
{
    Ret ret(0);
    try {
        QorPhysicalDeviceAttach* attachment = qorAttachmentOf(device);
        if (attachment == nullptr)
            QorOperationChecks::badParameter(source, line, ret, missingText, 0);
        else
            call(*attachment, ret);
    } catch (...) {
        fsaCallCaughtException(source, line, ret);
    }
    return ret;
}
