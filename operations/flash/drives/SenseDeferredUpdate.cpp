#include "operations/flash/drives/SenseDeferredUpdate.h"

#include "common/text/Conversion.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/drives/DeferredUpdateAvailability.h"
#include "operations/flash/module/FlashBufferArguments.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstring>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::PhysicalDrive;
namespace Status = Interface::KAVUMod::OperationReturn;

class SenseDeferredUpdateFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        return deferredUpdateAvailability(device);
    }
};

// The caller's buffer: a held byte buffer of exactly the block's size.
unsigned char* heldBlock(const Core::DeviceOperation& operation)
{
    const Core::AttributeValue value = operation.getArgAnyValue(Names::ATTR_NAME_BUFFER_ADDRESS);
    if (!value.holds<FlashImage::Bytes>())
        return nullptr;
    const FlashImage::Bytes bytes = value.get<FlashImage::Bytes>();
    return bytes && bytes->size() == SenseDeferredUpdate::BlockSize ? bytes->data() : nullptr;
}

} // namespace

std::string SenseDeferredUpdate::nameImpl() const { return Names::OPERATION_SENSE_DEFERRED_UPDATE_STATUS; }

Common::shared_ptr<Core::Filter> SenseDeferredUpdate::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<SenseDeferredUpdateFilter>());
}

Common::shared_ptr<Core::Capability> SenseDeferredUpdate::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return FlashBuffer::bufferCapability();
}

Core::OperationReturn SenseDeferredUpdate::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    if (!FlashBuffer::present(*this, result))
        return result;
    const uint16_t driveNumber = Conversion::toNumber<unsigned short>(drive.getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    const uint32_t size = Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_BUFFER_SIZE));
    unsigned char* buffer = heldBlock(*this);
    if (size != BlockSize) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_BUFFER_SIZE,
                                             result);
        return result;
    }
    // A bare address, or a holder of another size, is never written to.
    if (buffer == nullptr) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             Names::ATTR_NAME_BUFFER_ADDRESS, result);
        return result;
    }

    SensePhysicalDriveCommand<SenseDeferredUpdateStatusTrait> sense(driveNumber);
    BMICDevice& transport = drive;
    if (!DeviceCommandReturn::executeCommand(sense, transport, result))
        return result;
    // The answer the controller moved may be shorter than the block: the
    // rest of the zero-filled payload stands in for it, never more.
    if (sense.payload.size() < BlockSize) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return result;
    }
    std::memcpy(buffer, sense.payload.bytes(), BlockSize);
    return result;
}

} // namespace Operations
