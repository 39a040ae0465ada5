#include "operations/config/controller/WriteManageAdvancedControllerParameters.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/controller/AdvancedParameterArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "operations/config/module/ConfigRecords.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Cfg = Interface::ConfigMod::ArrayController;
using namespace AdvancedParameters;

constexpr const char* NotSupported = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;

constexpr const char* ArgumentInvalid = Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID;

bool supportsFls(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(Ctl::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED,
                                        Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE);
}

// Writes the listed value's encoding into the block.
void encode(const AdvancedParameters::Argument& argument, const ValueCode& value, Common::WireBytes& block)
{
    const bool first = &value == &argument.values[0];
    switch (argument.encoding) {
    case Encoding::BitSetForFirst:
    case Encoding::BitClearForFirst: {
        const bool set = first == (argument.encoding == Encoding::BitSetForFirst);
        const uint8_t flags = block.u8(argument.offset);
        block.set8(argument.offset, static_cast<uint8_t>(set ? flags | argument.mask : flags & ~argument.mask));
        break;
    }
    case Encoding::ByteZeroForFirst:
        block.set8(argument.offset, first ? 0 : 1);
        break;
    case Encoding::WordFromTable:
        block.setLe16(argument.offset, value.code);
        break;
    }
}

class WriteManageAdvancedControllerParametersFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        const Common::shared_ptr<Core::Device> controller = storageArrayControllerFinder(device);
        FilterChain chain(device);
        chain.apply(FilterControllerStatus())
            .apply(FilterConfiguredController())
            .test(
                [&] {
                    const bool vod = controller && controller->hasAttributeAndIs(Ctl::ATTR_NAME_VOD_SUPPORTED,
                                                                                 Ctl::ATTR_VALUE_VOD_SUPPORTED_TRUE);
                    return vod || (controller && supportsFls(*controller));
                },
                NotSupported, "VOD and FLS are both not supported");
        return chain.result();
    }
};

} // namespace

std::string WriteManageAdvancedControllerParameters::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS;
}

Common::shared_ptr<Core::Filter> WriteManageAdvancedControllerParameters::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteManageAdvancedControllerParametersFilter>());
}

Core::FilterReturn WriteManageAdvancedControllerParameters::guardImpl(const Common::shared_ptr<Core::Device>& device) const
{
    const Common::shared_ptr<Core::Device> controller = storageArrayControllerFinder(device);
    FilterChain chain(device, pFilter()->applyImpl(device));
    chain.step([&](Core::FilterReturn& result) {
        bool setting = false;
        for (auto argument = beginArgument(); argument != endArgument(); ++argument) {
            const std::string& name = argument->second.first;
            if (name == Cfg::ATTR_NAME_PERFORMANCE_PROFILE)
                continue;
            setting = true;
            if (controller && offeredBy(*controller, name))
                continue;
            result = NotSupported;
            result.Comment(("The controller does not support " + name).c_str());
            return;
        }
        if (!setting && hasArgument(Cfg::ATTR_NAME_PERFORMANCE_PROFILE)) {
            result = NotSupported;
            result.Comment("A performance profile is taken only with the parameters it stands for");
        }
    });
    return chain.result();
}

Core::OperationReturn WriteManageAdvancedControllerParameters::visit(Schema::ArrayController& controller)
{
    BMICDevice& transport = controller;
    return visitBMICDevice(controller.getDevicePtr(), transport);
}

Core::OperationReturn WriteManageAdvancedControllerParameters::visitBMICDevice(Common::shared_ptr<Core::Device> device,
                                                                              BMICDevice& transport)
{
    Core::OperationReturn result;
    const bool fls = device && supportsFls(*device);

    // Every value is judged before the first command: an unknown text
    // never reaches the controller as some other setting.
    for (std::size_t i = 0; i < blockArgumentCount(); ++i) {
        const AdvancedParameters::Argument& argument = blockArguments()[i];
        if (hasArgument(argument.name) && listedValue(argument, getArgValue(argument.name)) == nullptr) {
            DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, argument.name, result);
            return result;
        }
    }
    const AdvancedParameters::Argument& latency = latencyArgument();
    if (hasArgument(latency.name) && listedValue(latency, getArgValue(latency.name)) == nullptr) {
        DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, latency.name, result);
        return result;
    }
    uint16_t mnpDelay = 0;
    const bool setMnp = hasArgument(Ctl::ATTR_NAME_MNP_DELAY);
    if (setMnp && !mnpDelayFrom(getArgValue(Ctl::ATTR_NAME_MNP_DELAY), mnpDelay)) {
        DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, Ctl::ATTR_NAME_MNP_DELAY, result);
        return result;
    }

    SenseControllerCommand<SenseControllerParametersTrait> sense;
    std::vector<unsigned char> working(512, 0);
    if (WholeRecord::sense(sense, transport, result))
        working.assign(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());

    Common::WireBytes block(working.data(), working.size());
    bool changed = false;
    for (std::size_t i = 0; i < blockArgumentCount(); ++i) {
        const AdvancedParameters::Argument& argument = blockArguments()[i];
        if (!hasArgument(argument.name))
            continue;
        encode(argument, *listedValue(argument, getArgValue(argument.name)), block);
        changed = true;
    }
    if (fls && hasArgument(latency.name)) {
        encode(latency, *listedValue(latency, getArgValue(latency.name)), block);
        changed = true;
    }
    if (changed) {
        SetControllerCommand<SetControllerParametersTrait> set(working.data(), working.size());
        DeviceCommandReturn::executeCommand(set, transport, result);
    }
    if (setMnp) {
        Common::copy_ptr<_MNP_DELAY> mnp(MnpDelayBlockSize);
        Common::WireBytes block(mnp.bytes(), mnp.size());
        block.setLe16(MnpDelayField, mnpDelay);
        SetControllerCommand<SetMNPDelayTrait> set(mnp.bytes(), mnp.size());
        DeviceCommandReturn::executeCommand(set, transport, result);
    }
    return result;
}

} // namespace Operations
