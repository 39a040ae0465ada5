#include "operations/flash/drives/WriteFlashDriveTovler.h"

#include "common/text/Conversion.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/controller/ControllerFlashDownload.h"
#include "operations/flash/drives/DriveController.h"
#include "operations/flash/module/FlashBufferArguments.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::PhysicalDrive;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;

// Whether the drive's array controller takes drive downloads.
Core::FilterReturn controllerAnswer(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    const Common::shared_ptr<Core::Device> controller = driveArrayController(device);
    if (!controller || !ControllerFlash::familyTakesDownloads(*controller)) {
        result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED;
        result.Comment("The operation is only supported for FW families MERCAN and STRENK");
    }
    return result;
}

class WriteFlashDriveTovlerFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // A drive's array controller is the first one at or below its
        // storage system: the drives of one storage system share that
        // answer while a search memo keeps it.
        static const char kind = 0;
        Core::FilterReturn result =
            Core::rememberedAnswer(storageSystemFinder(device), &kind, [&] { return controllerAnswer(device); });
        if (result && !device->hasAttributeAndIs("ATTR_NAME_CARRIER_AUTHENTICATION_STATUS",
                                                 "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK";
            result.Comment("The carrier authentication status is not OK - pPhysicalDriveStatus->bDriveAuthenticati");
        }
        return result;
    }
};

} // namespace

std::string WriteFlashDriveTovler::nameImpl() const { return Names::OPERATION_WRITE_FLASH_DRIVE_TOVLER; }

Common::shared_ptr<Core::Filter> WriteFlashDriveTovler::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteFlashDriveTovlerFilter>());
}

Common::shared_ptr<Core::Capability> WriteFlashDriveTovler::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return FlashBuffer::firmwareFileCapability();
}

Core::OperationReturn WriteFlashDriveTovler::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    uint32_t size = 0;
    const unsigned char* image = ControllerFlash::image(*this, size, result);
    if (image == nullptr)
        return result;
    const Common::shared_ptr<Core::Device> device = drive.getDevicePtr();
    auto* controller = dynamic_cast<Schema::ArrayController*>(driveArrayController(device).get());
    // With no array controller the download has nowhere to go.
    if (controller == nullptr)
        return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    const uint16_t number = Conversion::toNumber<unsigned short>(drive.getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    ControllerFlash::download<FlashDriveTovlerTrait>(
        *controller, image, size,
        ControllerFlash::parameterFor(ControllerFlash::DriveCarrier, static_cast<uint8_t>(number & 0xFF)),
        static_cast<uint8_t>(number >> 8), result);
    return result;
}

} // namespace Operations
