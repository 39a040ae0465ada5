#include "operations/config/caching/WriteDeleteSSDCaching.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/logical/SetSSDCacheDestroy.h"

#include <cstdint>

namespace Operations {

namespace {

constexpr const char* CacheLun = "ATTR_NAME_CACHE_LUN";
constexpr const char* DestroyType = "ATTR_NAME_CACHE_DESTROY_TYPE";
constexpr const char* Forced = "ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED";
constexpr const char* Safe = "ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE";

class WriteDeleteSSDCachingFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || !device->hasAttribute(CacheLun))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHED_PRIMARY_VOLUME";
        else if (device->hasAttributeAndIs("ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK") &&
                 !device->hasAttributeAndIs("ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK";
        return result;
    }
};

} // namespace

std::string WriteDeleteSSDCaching::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_SSD_CACHING;
}

Common::shared_ptr<Core::Filter> WriteDeleteSSDCaching::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteDeleteSSDCachingFilter>());
}

Common::shared_ptr<Core::Capability> WriteDeleteSSDCaching::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> type = PolicyCapability::closedStringClass(DestroyType);
    PolicyCapability::addInstance(*type, Forced, false, false);
    PolicyCapability::addInstance(*type, Safe, false, false);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(type);
    return root;
}

Core::OperationReturn WriteDeleteSSDCaching::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    uint32_t mode = SetSSDCacheDestroy::FORCED;
    if (hasArgumentAndIs(DestroyType, Safe)) {
        mode = SetSSDCacheDestroy::SAFE;
    } else if (hasArgument(DestroyType) && !hasArgumentAndIs(DestroyType, Forced)) {
        DeviceCommandReturn::ArgumentProblem(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             DestroyType, result);
        return result;
    }
    SetSSDCacheDestroy destroy(mode, Conversion::toNumber<uint16_t>(drive.getValueFor(CacheLun)));
    BMICDevice& transport = drive;
    DeviceCommandReturn::executeCommand(destroy, transport, result);
    return result;
}

} // namespace Operations
