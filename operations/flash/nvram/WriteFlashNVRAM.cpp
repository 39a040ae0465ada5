#include "operations/flash/nvram/WriteFlashNVRAM.h"

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/nvram/NvramDevices.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::NVRAM;
namespace Status = Interface::KAVUMod::OperationReturn;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
using Interface::FlashMod::FlashLogMask;

constexpr std::size_t ComparedBytes = 256;

class WriteFlashNVRAMFilter : public Core::Filter {
public:
    explicit WriteFlashNVRAMFilter(WriteFlashNVRAM* operation) : m_operation(operation) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = FilterControllerStatus().applyImpl(device);
        if (result && (!device || !NvramDevices::familyHasPassThrough(*device)))
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED;
        // Without an operation (the guard) only the checks of the
        // controller: the guard then reads the buses itself, without
        // building the capability.
        if (result && m_operation != nullptr) {
            const Common::shared_ptr<Core::Capability> capability = m_operation->getCapabilityPtr(device);
            if (capability->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"))
                result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND;
        }
        return result;
    }

private:
    WriteFlashNVRAM* m_operation;
};

Common::shared_ptr<Core::Capability> openNumericClass(const char* name)
{
    namespace Cap = Interface::KAVUMod::Capability;
    Common::shared_ptr<Core::Capability> node(new CapabilityClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                                                  Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                  Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                                                                  Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    node->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance("0", false, false)));
    return node;
}

// The I2C ids the update is offered at: the devices found on the buses,
// and the SEEPROM on the family that has one.
std::vector<unsigned> offeredIds(Core::Device& controller)
{
    std::vector<unsigned> ids = NvramDevices::busDevices(controller);
    if (NvramDevices::isSeepromFamily(controller))
        ids.push_back(NvramDevices::ControllerSeepromId);
    return ids;
}

} // namespace

std::string WriteFlashNVRAM::nameImpl() const { return Names::OPERATION_WRITE_FLASH_NVRAM; }

Common::shared_ptr<Core::Filter> WriteFlashNVRAM::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashNVRAMFilter(const_cast<WriteFlashNVRAM*>(this)));
}

Core::FilterReturn WriteFlashNVRAM::guardImpl(const Common::shared_ptr<Core::Device>& device) const
{
    Core::FilterReturn result = WriteFlashNVRAMFilter(nullptr).applyImpl(device);
    if (!result)
        return result;
    // The devices on the bus are read (the two bus probes, nothing
    // written): with none, or with an id asked that is none of them, there
    // is no memory to write, as the filter would find.
    const std::vector<unsigned> ids = offeredIds(*device);
    bool found = !ids.empty();
    if (found && hasArgument(Names::ATTR_NAME_BMIC_I2C_ID)) {
        const unsigned id = Conversion::toNumber<unsigned char>(getArgValue(Names::ATTR_NAME_BMIC_I2C_ID));
        found = std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    if (!found)
        result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND;
    return result;
}

Common::shared_ptr<Core::Capability> WriteFlashNVRAM::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    const std::vector<unsigned> ids = device ? offeredIds(*device) : std::vector<unsigned>();
    return NvramDevices::capabilityOf(
        {openNumericClass(Names::ATTR_NAME_BUFFER_ADDRESS), openNumericClass(Names::ATTR_NAME_BUFFER_SIZE)}, ids);
}

Core::OperationReturn WriteFlashNVRAM::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    for (const char* name : {Names::ATTR_NAME_BUFFER_ADDRESS, Names::ATTR_NAME_BUFFER_SIZE, Names::ATTR_NAME_BMIC_I2C_ID})
        if (!hasArgument(name))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    if (!result)
        return result;

    const uint32_t size = Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_BUFFER_SIZE));
    const unsigned i2cId = Conversion::toNumber<unsigned char>(getArgValue(Names::ATTR_NAME_BMIC_I2C_ID));
    const unsigned char* image = FlashImage::heldBytes(*this, Names::ATTR_NAME_BUFFER_ADDRESS, size);
    if (size == 0 || size > NvramDevices::MaxTransfer || image == nullptr ||
        (i2cId == NvramDevices::ControllerSeepromId && !NvramDevices::isSeepromFamily(controller)))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);

    BMICDevice& transport = controller;
    Common::DebugLogger::Log(FlashLogMask, "Flashing NVRAM with I2C ID of %u", i2cId);
    SetControllerCommand<NVRAMPassThroughTrait> write(image, size, NvramDevices::passThroughParameter(i2cId, true));
    if (!DeviceCommandReturn::executeCommand(write, transport, result)) {
        Common::DebugLogger::Log(FlashLogMask, "Failed to flash NVRAM");
        return result;
    }
    SenseControllerCommand<NVRAMPassThroughTrait> readBack(NvramDevices::passThroughParameter(i2cId, false));
    const std::size_t compared = std::min<std::size_t>(size, ComparedBytes);
    readBack.cdbLength = static_cast<uint32_t>(compared);
    if (!DeviceCommandReturn::executeCommand(readBack, transport, result)) {
        Common::DebugLogger::Log(FlashLogMask, "Failed to verify (read back) NVRAM flash");
        return result;
    }
    // Only the bytes written, and no more than the read-back holds.
    const bool same = readBack.payload.size() >= compared &&
                      std::memcmp(readBack.payload.bytes(), image, compared) == 0;
    Common::DebugLogger::Log(FlashLogMask, same ? "NVRAM Flash verified"
                                                : "NVRAM Flash verification failed (data mismatch)");
    // The device does not hold what was written: that is no update.
    if (!same)
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    return result;
}

} // namespace Operations
