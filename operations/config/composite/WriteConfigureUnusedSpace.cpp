#include "operations/config/composite/WriteConfigureUnusedSpace.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ComposedOperations.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/composite/FilterConfigureUnusedSpace.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/LogicalDriveCreationFilters.h"

namespace Operations {

namespace {

namespace Composed = ComposedOperations;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* CreateLogicalDrive = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;
constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* StripeSize = "ATTR_NAME_STRIPE_SIZE";
constexpr const char* Sectors = "ATTR_NAME_SECTORS";
constexpr const char* UseableBlocks = "ATTR_NAME_USEABLE_BLOCKS";
constexpr const char* Maximum = "ATTR_NAME_MAXIMUM_VALUE";

class FilterWriteConfigureUnusedSpace : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override
    {
        Core::FilterReturn result;
        if (!array)
            return result;
        if (array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";
            return result;
        }
        FilterChain chain(array);
        chain.apply(FilterIsDataLogicalDevice(false)).apply(FilterConfigureUnusedSpace());
        return chain.result();
    }
};

// The RAID class of the creation's capability for the array.
CapabilityPtr raidClass(const CapabilityPtr& creation)
{
    return Composed::childWith(creation, "ATTR_NAME_ATTRIBUTE_NAME", Raid);
}

} // namespace

std::string WriteConfigureUnusedSpace::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE;
}

Common::shared_ptr<Core::Filter> WriteConfigureUnusedSpace::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<FilterWriteConfigureUnusedSpace>());
}

Common::shared_ptr<Core::Capability> WriteConfigureUnusedSpace::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    const Common::shared_ptr<Core::DeviceOperation> creation = device ? device->getOperation(CreateLogicalDrive)
                                                                      : Common::shared_ptr<Core::DeviceOperation>();
    if (!creation)
        return root;
    const CapabilityPtr levels = raidClass(Composed::capabilityOf(*creation, device));
    if (!levels)
        return root;
    CapabilityPtr offered = PolicyCapability::closedStringClass(Raid);
    for (auto level = levels->beginChild(); level != levels->endChild(); ++level)
        PolicyCapability::addInstance(*offered, (*level)->getValueFor(Raid),
                                      (*level)->hasAttributeAndIs("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"),
                                      false);
    root->Subscribe(offered);
    return root;
}

Core::OperationReturn WriteConfigureUnusedSpace::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr self = array.getDevicePtr();
    const std::string requested = getArgValue(Raid);
    while (result && self->hasOperation(CreateLogicalDrive)) {
        const Common::shared_ptr<Core::DeviceOperation> creation = self->getOperation(CreateLogicalDrive);
        const CapabilityPtr levels = raidClass(creation ? Composed::capabilityOf(*creation, self) : CapabilityPtr());
        CapabilityPtr level = Composed::childWith(levels, Raid, requested);
        if (!level)
            level = Composed::defaultChild(levels);
        // A creation that offers no level to take cannot be asked for a
        // drive: the filling ends there.
        if (!creation || !level) {
            result = Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
            break;
        }
        const CapabilityPtr stripe = Composed::defaultChild(Composed::firstChild(level));
        const CapabilityPtr sectors = stripe ? Composed::defaultChild(Composed::firstChild(stripe)) : CapabilityPtr();
        const CapabilityPtr size = sectors ? Composed::firstChild(sectors) : CapabilityPtr();

        creation->setDefaultArguments(self);
        Composed::replaceArgument(*creation, Raid, level->getValueFor(Raid));
        if (stripe && stripe->hasAttribute(StripeSize))
            Composed::replaceArgument(*creation, StripeSize, stripe->getValueFor(StripeSize));
        if (sectors && sectors->hasAttribute(Sectors))
            Composed::replaceArgument(*creation, Sectors, sectors->getValueFor(Sectors));
        if (size && size->hasAttribute(Maximum))
            Composed::replaceArgument(*creation, UseableBlocks, size->getValueFor(Maximum));
        Composed::replaceArgument(*creation, "ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");

        const std::size_t before = logicalDriveFinder(self).size();
        result = self->perform(creation);
        if (result)
            Composed::reenumerate(storageSystemFinder(self), result);
        // A creation reported done that leaves the array with no more
        // logical drives would be asked for again for ever: it ends the
        // filling as the failure it is.
        if (result && logicalDriveFinder(self).size() <= before)
            result = Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    }
    return result;
}

} // namespace Operations
