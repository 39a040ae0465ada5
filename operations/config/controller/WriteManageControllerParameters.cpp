#include "operations/config/controller/WriteManageControllerParameters.h"

#include "common/text/Conversion.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ConfigRecords.h"
#include "operations/config/controller/ControllerParameterArguments.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace P = ControllerParameters;
using Common::WireBytes;

constexpr const char* ArgumentInvalid = Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID;
constexpr const char* RightPhysEnabledTrue = "ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE";
constexpr const char* MissingSparesFalse = "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE";
constexpr const char* ParallelScanSupportedTrue = "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE";

bool supportsRightPhys(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED,
                                        Ctl::ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE);
}

// The numeric arguments with the widths of the fields they end in.
struct NumericArgument {
    const char* name;
    unsigned long maximum;
};
constexpr NumericArgument NumericArguments[] = {
    {Ctl::ATTR_NAME_POST_PROMPT_TIMEOUT, std::numeric_limits<uint8_t>::max()},
    {Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, std::numeric_limits<uint16_t>::max()},
    {Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY, std::numeric_limits<uint16_t>::max()},
    {Ctl::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, std::numeric_limits<uint8_t>::max()},
};

// An argument already found to fit its field.
unsigned long numberOf(const Core::DeviceOperation& operation, const char* name)
{
    unsigned long value = 0;
    P::fieldNumber(operation.getArgValue(name), std::numeric_limits<uint16_t>::max(), value);
    return value;
}

class WriteManageControllerParametersFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterControllerStatus());
        // Asked only of a controller without the right-phys switch.
        if (!(device && supportsRightPhys(*device)))
            chain.apply(FilterConfiguredController());
        return chain.result();
    }
};

} // namespace

std::string WriteManageControllerParameters::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
}

Common::shared_ptr<Core::Filter> WriteManageControllerParameters::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteManageControllerParametersFilter>());
}

const char* WriteManageControllerParameters::invalidNumber() const
{
    for (const NumericArgument& argument : NumericArguments) {
        unsigned long value = 0;
        if (hasArgument(argument.name) && !P::fieldNumber(getArgValue(argument.name), argument.maximum, value))
            return argument.name;
    }
    return nullptr;
}

bool WriteManageControllerParameters::applyBlockArguments(const Core::Device& controller, unsigned char* bytes,
                                                          std::size_t size) const
{
    Common::WireBytes block(bytes, size);
    bool changed = false;
    if (hasArgument(Ctl::ATTR_NAME_POST_PROMPT_TIMEOUT)) {
        block.set8(P::Field::POSTPromptTimeout,
                   static_cast<uint8_t>(numberOf(*this, Ctl::ATTR_NAME_POST_PROMPT_TIMEOUT)));
        changed = true;
    }
    if (hasArgument(Ctl::ATTR_NAME_EXPAND_PRIORITY)) {
        block.set8(P::Field::ExpandPriority, P::expandPriorityCode(getArgValue(Ctl::ATTR_NAME_EXPAND_PRIORITY)));
        changed = true;
    }
    if (hasArgument(Ctl::ATTR_NAME_REBUILD_PRIORITY)) {
        const bool rapid =
            controller.hasAttributeAndIs(Ctl::ATTR_NAME_RAPID_REBUILD_SUPPORTED, Ctl::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE);
        block.set8(P::Field::RebuildPriority, P::rebuildPriorityCode(getArgValue(Ctl::ATTR_NAME_REBUILD_PRIORITY), rapid));
        changed = true;
    }
    if (hasArgument(Ctl::ATTR_NAME_DRIVE_WRITE_CACHE)) {
        const uint8_t flags = block.u8(P::Field::DriveConfigurationFlags);
        const bool on = hasArgumentAndIs(Ctl::ATTR_NAME_DRIVE_WRITE_CACHE, Ctl::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED);
        block.set8(P::Field::DriveConfigurationFlags,
                   static_cast<uint8_t>(on ? flags | P::DriveWriteCacheBit : flags & ~P::DriveWriteCacheBit));
        changed = true;
    }
    const auto setNvramBit = [&](uint32_t bit, bool on) {
        const uint32_t flags = block.le32(P::Field::MoreNVRAMFlags);
        block.setLe32(P::Field::MoreNVRAMFlags, on ? flags | bit : flags & ~bit);
        changed = true;
    };
    if (hasArgument(Ctl::ATTR_NAME_RIGHT_PHYS_ENABLED) && supportsRightPhys(controller))
        setNvramBit(P::RightPhysEnabledBit, hasArgumentAndIs(Ctl::ATTR_NAME_RIGHT_PHYS_ENABLED, RightPhysEnabledTrue));
    if (hasArgument(Ctl::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT) &&
        controller.hasAttributeAndIsTrue(Ctl::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED))
        setNvramBit(P::NoSearchForMissingSparesBit,
                    hasArgumentAndIs(Ctl::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT, MissingSparesFalse));
    return changed;
}

void WriteManageControllerParameters::setSurfaceDelay(const Core::Device& controller, BMICDevice& transport,
                                                      Core::OperationReturn& result) const
{
    uint16_t delay = P::FallbackExtendedDelay;
    if (hasArgument(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED))
        delay = static_cast<uint16_t>(
            std::min<unsigned long>(numberOf(*this, Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED), SURFACE_DELAY_MAX_EX));
    else if (hasArgument(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY))
        delay = static_cast<uint16_t>(
            std::min<unsigned long>(numberOf(*this, Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY), SURFACE_DELAY_MAX) * 10);
    else if (controller.hasAttribute(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED))
        delay = Common::toWord(controller.getValueFor(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED));
    else if (controller.hasAttribute(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY))
        delay = static_cast<uint16_t>(Common::toWord(controller.getValueFor(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY)) * 10);

    uint8_t count = 0;
    if (controller.hasAttributeAndIs(Ctl::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, ParallelScanSupportedTrue) &&
        hasArgument(Ctl::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT) &&
        controller.hasAttribute(Ctl::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT)) {
        const uint8_t requested = static_cast<uint8_t>(numberOf(*this, Ctl::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT));
        const uint8_t maximum = Common::toByte(controller.getValueFor(Ctl::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT));
        count = requested > maximum ? maximum : requested == 0 ? 1 : requested;
    }

    Common::copy_ptr<_SURFACE_DELAY> surface(P::SurfaceDelayBlockSize);
    Common::WireBytes block(surface.bytes(), surface.size());
    block.setLe16(P::SurfaceDelayField::Delay, delay);
    block.set8(P::SurfaceDelayField::ParallelScanCount, count);
    SetControllerCommand<SetSurfaceAnalysisDelayTrait> set(surface.bytes(), surface.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
}

Core::OperationReturn WriteManageControllerParameters::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (const char* invalid = invalidNumber()) {
        DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, invalid, result);
        return result;
    }
    BMICDevice& transport = controller;
    const Common::shared_ptr<Core::Device> self = controller.getDevicePtr();
    const Core::Device& attributes = self ? *self : static_cast<const Core::Device&>(controller);

    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!WholeRecord::sense(sense, transport, result))
        return result;
    std::vector<unsigned char> block(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    if (applyBlockArguments(attributes, block.data(), block.size())) {
        SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
        if (!DeviceCommandReturn::executeCommand(set, transport, result))
            return result;
    }
    if (hasArgument(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED) || hasArgument(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY) ||
        hasArgument(Ctl::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT))
        setSurfaceDelay(attributes, transport, result);
    return result;
}

} // namespace Operations
