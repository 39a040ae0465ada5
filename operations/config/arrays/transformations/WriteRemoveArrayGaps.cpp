#include "operations/config/arrays/transformations/WriteRemoveArrayGaps.h"

#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/filters/FilterChain.h"

namespace Operations {

namespace {

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* NotContiguous = "ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS";

} // namespace

Core::FilterReturn WriteRemoveGapsFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    FilterChain chain(device);
    chain.step([&](Core::FilterReturn& result) { result = LogicalDriveTransformation::wholeArrayChecks(device); })
        .test([&] { return device->hasAttributeAndIs(Status, StatusOk) || device->hasAttributeAndIs(Status, NotContiguous); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK")
        .test([&] { return device->hasAttributeAndIs(Status, NotContiguous); }, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS")
        .apply(FilterArrayLDStatus())
        .apply(FilterArrayLDTransformStatus());
    return chain.result();
}

std::string WriteRemoveArrayGaps::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_REMOVE_ARRAY_GAPS;
}

Common::shared_ptr<Core::Filter> WriteRemoveArrayGaps::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteRemoveGapsFilter>());
}

Core::OperationReturn WriteRemoveArrayGaps::visit(Schema::Array& array)
{
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = LogicalDriveTransformation::freshPlan(factory, array.getDevicePtr());
    plan->RemoveGaps();
    Core::OperationReturn result = plan->save(false);
    factory.dispose(plan);
    return result;
}

} // namespace Operations
