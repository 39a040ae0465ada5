// The flash of one enclosure processor, on the performing thread.
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "common/synchronization/Sleep.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/controller/ControllerActivity.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/enclosures/ModeEFSEPFlashThreadable.h"
#include "operations/flash/enclosures/SepFlashAvailability.h"
#include "operations/flash/controller/WriteFlashArrayControllerFirmware.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

#include <memory>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::SEP;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::FlashMod::FlashLogMask;

// The wait after the reset of one processor, whatever its row says.
constexpr unsigned SingleResetWaitMs = 135000;

} // namespace

Core::OperationReturn WriteFlashSEPFirmware::visit(Schema::SEP& sep)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (hasArgument(Names::ATTR_NAME_BUFFER_ADDRESS) && hasArgument(Names::ATTR_NAME_BUFFER_SIZE))
        return visitOld(sep);
    if (!hasArgument(Interface::FlashMod::ArrayController::ATTR_NAME_FIRMWARE_FILE_NAME)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             Interface::FlashMod::ArrayController::ATTR_NAME_FIRMWARE_FILE_NAME, result);
        return result;
    }
    return flashOne(sep, true);
}

Core::OperationReturn WriteFlashSEPFirmware::visitOld(Schema::SEP& sep)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    for (const char* argument : {Names::ATTR_NAME_BUFFER_ADDRESS, Names::ATTR_NAME_BUFFER_SIZE})
        if (!hasArgument(argument)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, argument, result);
            return result;
        }
    return flashOne(sep, false);
}

Core::OperationReturn WriteFlashSEPFirmware::flashOne(Schema::SEP& sep, bool fromFile)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::Device> device = sep.getDevicePtr();
    const bool onHba = SepFlashAvailability::isHba(storageSystemFinder(device));
    const bool resetSep =
        !hasArgument(Names::ATTR_NAME_RESET_SEP) || hasArgumentAndIs(Names::ATTR_NAME_RESET_SEP, Names::ATTR_VALUE_RESET_SEP_TRUE);
    const bool disableHotplug = !hasArgument(Names::ATTR_NAME_DISABLE_HOTPLUG_EVENTS) ||
                                hasArgumentAndIs(Names::ATTR_NAME_DISABLE_HOTPLUG_EVENTS,
                                                 Names::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE);

    // An image held in memory is checked before anything is sent.
    uint32_t size = 0;
    unsigned char* image = nullptr;
    if (!fromFile) {
        image = FlashImage::heldImage(*this, size, result);
        if (!result)
            return result;
    }

    BMICDevice& bmic = sep;
    if (!onHba)
        ControllerActivity::pause(bmic, disableHotplug);

    std::unique_ptr<unsigned char[]> fileImage;
    if (fromFile) {
        unsigned char* data = nullptr;
        // Every mode sends the image by WRITE BUFFER, whose length field
        // holds no more than SCSIWriteBuffer::MaxField bytes.
        WriteFlashArrayControllerFirmware::ReadFileData(
            getArgValue(Interface::FlashMod::ArrayController::ATTR_NAME_FIRMWARE_FILE_NAME), SCSIWriteBuffer::MaxField,
            size, data, result);
        fileImage.reset(data);
        image = data;
    }
    if (result && checkIsSEPModelRegisteredForFlashing(device) && checkSEPFWVersion(device)) {
        const std::string productId = getFlashProductID(device);
        FlashProductInfo info;
        lookupFlashInfo(device, info);
        Common::DebugLogger::Log(FlashLogMask, "Flash started");
        std::unique_ptr<SEPFlashThreadable> worker;
        if (info.flashMode == FlashMode::DeferredThenReset) {
            auto modeEF = std::make_unique<ModeEFSEPFlashThreadable>(device, productId, image, size, !onHba);
            modeEF->PauseDeviceActivity();
            modeEF->Flash();
            result = modeEF->result();
            if (resetSep) {
                if (result || isFlashError(result)) {
                    modeEF->Reset();
                    result = modeEF->result();
                }
                if ((!onHba && result) || isFlashError(result)) {
                    Common::DebugLogger::Log(FlashLogMask, "Waiting for the SEP to come back online after reset");
                    Common::Synchronization::Sleep(SingleResetWaitMs);
                    modeEF->Ping();
                    result = modeEF->result();
                }
            }
            modeEF->ResumeDeviceActivity();
        } else if (info.flashMode == FlashMode::WithOffsets || info.flashMode == FlashMode::Deferred) {
            if (info.flashMode == FlashMode::WithOffsets)
                worker = std::make_unique<Mode7SEPFlashThreadable>(device, productId, image, size, !onHba);
            else
                worker = std::make_unique<ModeESEPFlashThreadable>(device, productId, image, size, !onHba,
                                                                   info.transferSize);
            worker->PauseDeviceActivity();
            worker->Flash();
            worker->ResumeDeviceActivity();
            result = worker->result();
        }
    }
    // The controller is never left paused, whatever became of the flash.
    if (!onHba)
        ControllerActivity::resume(bmic);
    return result;
}

} // namespace Operations
