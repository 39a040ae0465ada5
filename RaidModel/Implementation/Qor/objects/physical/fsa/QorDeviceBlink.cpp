// Identifying an attached device by blinking: the firmware API's blink of
// a drive outside any known enclosure, the identify request of the SES-2
// element that shows the device's slot, or the identify indication of its
// SAF-TE slot.
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorPhysicalDeviceAttach";
constexpr int32_t BlinkSeconds = 3600;
constexpr uint32_t SafteSlotCommand = 3;
constexpr uint32_t SafteIdentifyOn = 1026;
constexpr uint32_t SafteIdentifyOff = 1027;

void caughtException(Ret& ret)
{
    ret.ReturnCode = -13;
    QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
}

} // namespace

void QorPhysicalDeviceAttach::identifyDevice(bool on, Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorPhysicalDeviceAttach::identifyDevice()");
    if (fsaEnclosureId == Unset)
        doBruteForceBlink(on, ret);
    else if (pSesElement != nullptr)
        doSesBlink(on, ret);
    else
        doSafteBlink(on, ret);
}

void QorPhysicalDeviceAttach::doBruteForceBlink(bool on, Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorPhysicalDeviceAttach::doBruteForceBlink()");
    if (pQorAdapter == nullptr) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "pQorAdapter==NULL");
        return;
    }
    FSA_SDO_DATA parameters{};
    parameters.operation = FSA_SDO_BLINK_DRIVE;
    parameters.blinkSeconds = on ? BlinkSeconds : 0;
    const FSA_STATUS status =
        FsaStorageDevice2(pQorAdapter->getAdapterHandle(), &devInfo.device, FSA_SDO_BLINK_DRIVE, &parameters, nullptr);
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, "FsaStorageDevice2(x,x,FSA_SDO_BLINK_DRIVE,x,x)", status);
    }
}

void QorPhysicalDeviceAttach::doSesBlink(bool on, Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorPhysicalDeviceAttach::doSesBlink()");
    try {
        RaidObject* parent = pSesElement != nullptr ? pSesElement->getParent() : nullptr;
        if (parent == nullptr || !parent->isInstanceOf("SES2EnclosureDevice")) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "pSesElement parent");
            return;
        }
        ret = static_cast<SES2EnclosureDevice*>(parent)->blinkElement(on, *pSesElement);
    } catch (...) {
        caughtException(ret);
    }
}

void QorPhysicalDeviceAttach::doSafteBlink(bool on, Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorPhysicalDeviceAttach::doSafteBlink()");
    try {
        FsaWriteHandleGrabber grabber(pDevice, &ret);
        if (grabber.getHandle() == nullptr) {
            ret.ReturnCode = -6;
            QorErrorPrintf(SourceFile, __LINE__, "*** Busy: Failed to obtain FSA API adapter write handle ***");
            return;
        }
        std::unique_ptr<FSA_ENCLOSURE_MGT> request(new (std::nothrow) FSA_ENCLOSURE_MGT);
        if (!request) {
            ret.ReturnCode = -3;
            QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "new FSA_ENCLOSURE_MGT");
            return;
        }
        std::memset(request.get(), 0, sizeof(FSA_ENCLOSURE_MGT));
        request->command = SafteSlotCommand;
        request->subcommand = on ? SafteIdentifyOn : SafteIdentifyOff;
        request->parameter[0] = static_cast<uint32_t>(fsaEnclosureId);
        request->parameter[1] = static_cast<uint32_t>(fsaSafteSlotNum);
        const FSA_STATUS status = FsaEnclosureMgt(grabber.getHandle(), request.get());
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaEnclosureMgt()", status);
        }
    } catch (...) {
        caughtException(ret);
    }
}
