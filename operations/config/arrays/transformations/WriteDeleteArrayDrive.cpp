#include "operations/config/arrays/transformations/WriteDeleteArrayDrive.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/drives/PhysicalDrive.h"

namespace Operations {

namespace {

namespace Args = ArrayDriveArguments;
namespace Status = Interface::KAVUMod::OperationReturn;
using Args::CapabilityPtr;
using Args::DevicePtr;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* DataAssociation = "ASSOCIATION_DATA_DRIVE";

class WriteDeleteArrayDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || Args::associated(*device, DataAssociation).empty()) {
            result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            result.Comment("No physical drives found");
        }
        return result;
    }
};

} // namespace

std::string WriteDeleteArrayDrive::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteDeleteArrayDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteDeleteArrayDriveFilter>());
}

Common::shared_ptr<Core::Capability> WriteDeleteArrayDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    const Core::DeviceList members = device ? Args::associated(*device, DataAssociation) : Core::DeviceList();
    // One data drive must stay.
    const unsigned most = members.empty() ? 0 : static_cast<unsigned>(members.size() - 1);
    const CapabilityPtr drives = Args::driveClass(1, most, 0);
    for (const DevicePtr& drive : members) {
        const bool empty = Common::toQWord(drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS")) == 0;
        drives->Subscribe(Args::instance(drive->getValueFor(ATTR_NAME_UNIQUE_ID), empty, empty));
    }
    root->Subscribe(drives);
    return root;
}

Core::OperationReturn WriteDeleteArrayDrive::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr self = array.getDevicePtr();
    PhysicalDriveMap data = array.dataDriveList();
    const PhysicalDriveMap spares = array.spareDriveList();
    const DevicePtr controller = arrayControllerFinder(self);
    Args::forEachDriveId(*this, [&](const std::string& id) {
        const DevicePtr found = Args::deviceWithId(controller, id);
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        if (drive == nullptr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return false;
        }
        data.reset(drive->physicalDriveNumber());
        return true;
    });
    // The plan would write the logical drives over no drive at all, which
    // deletes them.
    if (result && data.count() == 0)
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
    if (!result)
        return result;
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = LogicalDriveTransformation::freshPlan(factory, self);
    plan->Replace(data, spares, 0);
    result = plan->save(true);
    factory.dispose(plan);
    return result;
}

} // namespace Operations
