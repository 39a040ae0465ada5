#include "operations/config/logical/WriteAlignLogicalDrives.h"

#include "common/text/Conversion.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/filters/FilterChain.h"

namespace Operations {

Core::FilterReturn WriteAlignLogicalDrivesFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    FilterChain chain(device);
    chain.step([&](Core::FilterReturn& result) { result = LogicalDriveTransformation::wholeArrayChecks(device); })
        .test([&] {
            return device->hasAttributeAndIs("ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES",
                                             "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE");
        },
              "ATTR_VALUE_UNAVAILABLE_REASON_NO_UNALIGNED_LOGICAL_DRIVES")
        .test([&] { return device->hasAttribute("ATTR_NAME_FREE_BLOCKS"); }, "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN")
        .test([&] { return Common::toQWord(device->getValueFor("ATTR_NAME_FREE_BLOCKS")) != 0; },
              "ATTR_VALUE_UNAVAILABLE_REASON_NO_ENOUGH_SPACE_FOR_ALIGNMENT")
        .test([&] { return device->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK", "The array status is not OK - ATTR_NAME_STATUS != OK")
        .apply(FilterArrayLDStatus())
        .apply(FilterArrayLDTransformStatus());
    return chain.result();
}

std::string WriteAlignLogicalDrives::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_ALIGN_LOGICAL_DRIVES;
}

Common::shared_ptr<Core::Filter> WriteAlignLogicalDrives::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteAlignLogicalDrivesFilter>());
}

Core::OperationReturn WriteAlignLogicalDrives::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = LogicalDriveTransformation::freshPlan(factory, array.getDevicePtr());
    plan->AlignLogicalDrives();
    result = plan->save(false);
    factory.dispose(plan);
    return result;
}

} // namespace Operations
