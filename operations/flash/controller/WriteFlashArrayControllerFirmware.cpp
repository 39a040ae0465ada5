#include "operations/flash/controller/WriteFlashArrayControllerFirmware.h"

#include "common/firmware/FirmwareImageFile.h"
#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::ArrayController;
namespace Ctl = Interface::StorageMod::ArrayController;
namespace Status = Interface::KAVUMod::OperationReturn;
namespace Cap = Interface::KAVUMod::Capability;
using Interface::FlashMod::FlashLogMask;

constexpr uint32_t TofuFlash = 2;
constexpr unsigned FlashTimeoutSeconds = 60;

class WriteFlashArrayControllerFirmwareFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (device && device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_FW_LOCKED,
                                                Ctl::ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE))
            result = Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FW_LOCKED;
        return result;
    }
};

// Bits 0-7 the low byte of the segment number, 8-15 the low byte of the
// count, 16-23 the high byte of the number, 24-31 the high byte of the
// count.
uint32_t segmentParameter(unsigned segment, unsigned count)
{
    return (segment & 0xFFu) | ((count & 0xFFu) << 8) | (((segment >> 8) & 0xFFu) << 16) |
           (((count >> 8) & 0xFFu) << 24);
}

unsigned segmentCount(uint64_t size)
{
    return static_cast<unsigned>((size + WriteFlashArrayControllerFirmware::SegmentSize - 1) /
                                 WriteFlashArrayControllerFirmware::SegmentSize);
}

// Pause, free, every segment, the flash command and the resume. A failed
// segment ends the collection; the resume follows the pause whatever
// happened.
void flashImage(BMICDevice& transport, const unsigned char* image, uint32_t size, uint32_t flashParameter,
                bool logSegments, unsigned flashTimeout, Core::OperationReturn& result)
{
    NoTransferControllerCommand<PauseBackgroundActivityTrait> pause(0);
    pause(transport);
    NoTransferControllerCommand<FreeCollectedBufferTrait> release(0);
    release(transport);
    const unsigned count = segmentCount(size);
    for (unsigned segment = 1; segment <= count && result; ++segment) {
        const uint32_t offset = (segment - 1) * WriteFlashArrayControllerFirmware::SegmentSize;
        const uint32_t length = std::min<uint32_t>(WriteFlashArrayControllerFirmware::SegmentSize, size - offset);
        SetControllerCommand<CollectBufferTrait> collect(image + offset, length, segmentParameter(segment, count));
        DeviceCommandReturn::executeCommand(collect, transport, result);
        if (logSegments)
            Common::DebugLogger::Log(FlashLogMask, "Firmware segment (%u B) %u/%u %s", length, segment, count,
                                     result ? "transferred" : "failed to transfer");
    }
    if (result) {
        NoTransferControllerCommand<FlashControllerFirmwareTrait> flash(flashParameter);
        if (flashTimeout != 0)
            flash.SetTimeout(flashTimeout);
        DeviceCommandReturn::executeCommand(flash, transport, result);
    }
    NoTransferControllerCommand<ResumeBackgroundActivityTrait> resume(0);
    resume(transport);
}

} // namespace

std::string WriteFlashArrayControllerFirmware::nameImpl() const
{
    return Names::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE;
}

Common::shared_ptr<Core::Filter> WriteFlashArrayControllerFirmware::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteFlashArrayControllerFirmwareFilter>());
}

Common::shared_ptr<Core::Capability>
WriteFlashArrayControllerFirmware::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> file(new CapabilityClass(Names::ATTR_NAME_FIRMWARE_FILE_NAME,
                                                                  Cap::ATTR_VALUE_INSTANCE_TYPE_FILE,
                                                                  Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                  Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                                                                  Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    file->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance("", true, false)));
    root->Subscribe(file);
    if (device &&
        device->hasAttributeAndIs(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                  Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX) &&
        device->hasAttributeAndIs(Ctl::ATTR_NAME_IS_TOFU_SUPPORTED, "ATTR_VALUE_IS_TOFU_SUPPORTED_TRUE")) {
        Common::shared_ptr<Core::Capability> tofu(new CapabilityClass(
            Names::ATTR_NAME_TOFU, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
            Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
        tofu->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Names::ATTR_VALUE_TOFU_ENABLE, false, false)));
        tofu->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Names::ATTR_VALUE_TOFU_DISABLE, true, true)));
        root->Subscribe(tofu);
    }
    return root;
}

void WriteFlashArrayControllerFirmware::ReadFileData(const std::string& fileName, uint64_t largest,
                                                     unsigned int& size, unsigned char*& data,
                                                     Core::OperationReturn& result)
{
    errno = 0;
    // A regular file larger than any image is refused by the size of the
    // descriptor it would be read from, before any of it is read.
    FirmwareImageFile file(fileName.c_str(), std::min<uint64_t>(largest, 0xFFFFFFFFu));
    if (file.outcome() == FirmwareImageFile::Outcome::Opened && file.size() >= 1) {
        std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[file.size()]);
        if (bytes && file.readAll(bytes.get())) {
            size = static_cast<unsigned int>(file.size());
            data = bytes.release();
            return;
        }
    }
    if (file.outcome() == FirmwareImageFile::Outcome::TooLarge)
        errno = EFBIG;
    const int error = errno;
    result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                   Interface::FlashMod::OperationReturn::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR));
    result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO, Core::AttributeValue(error)));
}

Core::OperationReturn WriteFlashArrayControllerFirmware::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (hasArgument(Names::ATTR_NAME_BUFFER_ADDRESS) && hasArgument(Names::ATTR_NAME_BUFFER_SIZE))
        return visitOld(controller);
    if (!hasArgument(Names::ATTR_NAME_FIRMWARE_FILE_NAME)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             Names::ATTR_NAME_FIRMWARE_FILE_NAME, result);
        return result;
    }
    unsigned int size = 0;
    unsigned char* data = nullptr;
    ReadFileData(getArgValue(Names::ATTR_NAME_FIRMWARE_FILE_NAME), LargestImage, size, data, result);
    const std::unique_ptr<unsigned char[]> image(data);
    if (!result || size == 0)
        return result;
    if (segmentCount(size) > MaxSegments) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             Names::ATTR_NAME_FIRMWARE_FILE_NAME, result);
        return result;
    }
    const bool tofu = hasArgumentAndIs(Names::ATTR_NAME_TOFU, Names::ATTR_VALUE_TOFU_ENABLE);
    flashImage(controller, image.get(), size, tofu ? TofuFlash : 0, false, 0, result);
    return result;
}

Core::OperationReturn WriteFlashArrayControllerFirmware::visitOld(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    const uint64_t size = Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_BUFFER_SIZE));
    if (size == 0)
        return result;
    const unsigned char* image = FlashImage::heldBytes(*this, Names::ATTR_NAME_BUFFER_ADDRESS, size);
    if (image == nullptr) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             Names::ATTR_NAME_BUFFER_ADDRESS, result);
        return result;
    }
    if (segmentCount(size) > MaxSegments) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             Names::ATTR_NAME_BUFFER_SIZE, result);
        return result;
    }
    const bool tofu = hasArgumentAndIs(Names::ATTR_NAME_TOFU, Names::ATTR_VALUE_TOFU_ENABLE);
    flashImage(controller, image, static_cast<uint32_t>(size), tofu ? TofuFlash : 0, true,
               tofu ? 0 : FlashTimeoutSeconds, result);
    return result;
}

} // namespace Operations
