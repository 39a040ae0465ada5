#include "operations/flash/nvram/ReadNVRAM.h"

#include "common/streams/ReplacedFile.h"
#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/nvram/NvramDevices.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::NVRAM;
namespace Status = Interface::KAVUMod::OperationReturn;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
namespace Ctl = Interface::StorageMod::ArrayController;

constexpr float MinimumFirmwareVersion = 0.02f;

class ReadNVRAMFilter : public Core::Filter {
public:
    explicit ReadNVRAMFilter(ReadNVRAM* operation) : m_operation(operation) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = FilterControllerStatus().applyImpl(device);
        if (result && (!device || !NvramDevices::familyHasPassThrough(*device)))
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED;
        if (result && device->hasAttribute(Ctl::ATTR_NAME_FIRMWARE_VERSION) &&
            Conversion::toNumber<float>(device->getValueFor(Ctl::ATTR_NAME_FIRMWARE_VERSION)) < MinimumFirmwareVersion)
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
        if (result && m_operation->getCapabilityPtr(device)->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"))
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND;
        return result;
    }

private:
    ReadNVRAM* m_operation;
};

// Writes the dump whole, in place of the file the name stands for only
// once all of it is on the disk; false with errno set otherwise (a dump
// before is then kept as it was).
bool writeDump(const std::string& path, const unsigned char* bytes, std::size_t size)
{
    Common::ReplacedFile file(path, 0666);
    if (file.isOpen() && file.write(bytes, size) && file.commit())
        return true;
    errno = file.error() != 0 ? file.error() : EIO;
    return false;
}

} // namespace

std::string ReadNVRAM::nameImpl() const { return Names::OPERATION_READ_NVRAM; }

Common::shared_ptr<Core::Filter> ReadNVRAM::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadNVRAMFilter(const_cast<ReadNVRAM*>(this)));
}

Common::shared_ptr<Core::Capability> ReadNVRAM::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    namespace Cap = Interface::KAVUMod::Capability;
    Common::shared_ptr<Core::Capability> file(new CapabilityClass(Names::ATTR_NAME_OUTPUT_FILE_NAME,
                                                                  Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                                  Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                  Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                                                                  Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    file->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance("", true, false)));
    return NvramDevices::capabilityOf({file}, device ? NvramDevices::busDevices(*device) : std::vector<unsigned>());
}

Core::OperationReturn ReadNVRAM::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    for (const char* name : {Names::ATTR_NAME_OUTPUT_FILE_NAME, Names::ATTR_NAME_BMIC_I2C_ID})
        if (!hasArgument(name))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    if (!result)
        return result;
    const unsigned i2cId = Conversion::toNumber<unsigned char>(getArgValue(Names::ATTR_NAME_BMIC_I2C_ID));
    SenseControllerCommand<NVRAMPassThroughTrait> read(NvramDevices::passThroughParameter(i2cId, false));
    read.cdbLength = DumpSize;
    BMICDevice& transport = controller;
    if (!DeviceCommandReturn::executeCommand(read, transport, result))
        return result;
    // A payload shorter than the dump is no dump: nothing is written.
    if (read.payload.size() < DumpSize)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    const std::string path = getArgValue(Names::ATTR_NAME_OUTPUT_FILE_NAME);
    if (!path.empty() && !writeDump(path, read.payload.bytes(), DumpSize)) {
        const int error = errno;
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO, Core::AttributeValue(error)));
    }
    return result;
}

} // namespace Operations
