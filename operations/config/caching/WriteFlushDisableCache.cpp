#include "operations/config/caching/WriteFlushDisableCache.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/cache/FlushDisableCacheLayout.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;

constexpr const char* CacheFlag = "ATTR_NAME_CACHE_FLAG";
constexpr const char* FlagDisable = "ATTR_VALUE_CACHE_FLAG_DISABLE";
constexpr const char* FlagFlush = "ATTR_VALUE_CACHE_FLAG_FLUSH";

// The _FLUSH_DISABLE_CACHE request: wDisableFlag, then reserved zeros.
constexpr std::size_t RequestSize = StructureLayouts::FlushDisableCacheLayout::RecordSize;
constexpr std::size_t DisableFlagOffset = StructureLayouts::FlushDisableCacheLayout::at("wDisableFlag");

class FlushDisableCacheFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device ||
            !device->hasAttributeAndIs(Ctl::ATTR_NAME_CACHE_BOARD_PRESENT, Ctl::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT";
        return result;
    }
};

} // namespace

std::string WriteFlushDisableCache::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_FLUSH_DISABLE_CACHE;
}

Common::shared_ptr<Core::Filter> WriteFlushDisableCache::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<FlushDisableCacheFilter>());
}

Common::shared_ptr<Core::Capability> WriteFlushDisableCache::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> flag = PolicyCapability::closedStringClass(CacheFlag);
    PolicyCapability::addInstance(*flag, FlagDisable, false, false);
    PolicyCapability::addInstance(*flag, FlagFlush, true, false);
    root->Subscribe(flag);
    return root;
}

Core::OperationReturn WriteFlushDisableCache::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (!hasArgument(CacheFlag)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", CacheFlag, result);
        return result;
    }
    std::vector<unsigned char> request(RequestSize, 0);
    Common::WireBytes(request.data(), request.size())
        .setLe16(DisableFlagOffset, getArgValue(CacheFlag) == FlagDisable ? 1 : 0);
    SetControllerCommand<FlushDisableCacheTrait> command(request.data(), request.size());
    DeviceCommandReturn::executeCommand(command, controller, result);
    return result;
}

} // namespace Operations
