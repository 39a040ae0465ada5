/*
 * Works out how far a logical drive can grow inside its array and carries the growth out. sizesOf
 * is the shared source of the numbers: the filter asks it whether there is anything to gain,
 * getCapabilityPtr turns it into a size class with a minimum and a maximum, and visit reads its
 * upper limit back from that same class. A request therefore meets the limits that were offered.
 * The write itself goes through a fresh array plan that is extended, saved and disposed of in that
 * order, followed by an optional bus rescan.
 */
#include "operations/config/logical/WriteExtendLogicalDrive.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "transport/commands/CommandTransports.h"

namespace Operations {

namespace {

namespace Transform = LogicalDriveTransformation;
using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// This one name serves as the drive's attribute, the capability class and the caller's argument,
// which is why sizeClassOf can find the class by it.
constexpr const char* Useable = "ATTR_NAME_USEABLE_BLOCKS";
constexpr const char* Unavailable = "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE";

// The size class of a capability; empty when it has none.
CapabilityPtr sizeClassOf(const CapabilityPtr& capability)
{
    // An empty capability gives an empty answer before the finder is built on it.
    if (!capability)
        return CapabilityPtr();
    Core::CapabilityFinder finder(capability);
    finder.Add(Core::Attribute("ATTR_NAME_ATTRIBUTE_NAME", Useable));
    return finder.find();
}

// The present size of a logical drive and the largest its array leaves
// room for; the drive can grow when the largest is above the present.
struct Sizes {
    // Set last in sizesOf, so a drive whose inputs are missing reports false from grows() whatever
    // the two sizes hold.
    bool known = false;
    unsigned long long current = 0;
    unsigned long long largest = 0;
    bool grows() const { return known && largest > current; }
};

Sizes sizesOf(const DevicePtr& device)
{
    Sizes sizes;
    const DevicePtr arrayDevice = Transform::arrayOf(device);
    auto* array = dynamic_cast<Schema::Array*>(arrayDevice.get());
    // Without an array, its free blocks or the drive's own size there is nothing to calculate, and
    // the returned Sizes stays unknown.
    if (!device || array == nullptr || !arrayDevice->hasAttribute("ATTR_NAME_FREE_BLOCKS") || !device->hasAttribute(Useable))
        return sizes;
    const auto* controller = dynamic_cast<const Schema::ArrayController*>(arrayControllerFinder(device).get());

    sizes.current = Common::toQWord(device->getValueFor(Useable));
    const unsigned short n = static_cast<unsigned short>(array->dataDriveList().count());
    // Filled in by the drive count check below and handed on to MaxUserSize together with n.
    unsigned short d = 0;
    Schema::LogicalDrive::isDriveCountValidFor(device->getValueFor("ATTR_NAME_RAID"), n,
                                               Conversion::toNumber<unsigned char>(
                                                   device->getValueFor("ATTR_NAME_PARITY_GROUP_COUNT")),
                                               d);
    const unsigned char sectors = Conversion::toNumber<unsigned char>(device->getValueFor("ATTR_NAME_SECTORS"));
    const unsigned short unit = Schema::LogicalDrive::maxStripeAlignment(device, 0);
    // The drive's own blocks count as room too, because it keeps them when it grows. With 4000
    // free blocks and a drive occupying 1000, the layout may use 5000 raw blocks, from which
    // MaxUserSize derives the user size.
    const unsigned long long total = Common::toQWord(arrayDevice->getValueFor("ATTR_NAME_FREE_BLOCKS")) +
                                     Common::toQWord(device->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
    // A controller that was not found counts as one without support for more than 2 TB. The result
    // is written straight into sizes.largest.
    Schema::LogicalDrive::MaxUserSize(controller != nullptr && controller->over2TBSupport(), true, false, total,
                                      sectors, unit, n, d, sizes.largest, false);
    sizes.known = true;
    return sizes;
}

class WriteExtendLogicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // The drive is judged before its array. The null test that follows also protects the
        // dereference of device inside the chain's step.
        Core::FilterReturn result = Transform::driveChecks(device);
        if (!result || !device)
            return result;
        const DevicePtr array = Transform::arrayOf(device);
        // The chain is built on the array, since these conditions concern the array and the drives
        // in it rather than the drive alone.
        FilterChain chain(array);
        chain.apply(FilterArrayTransformationCapable())
            .step([&](Core::FilterReturn& answer) { answer = Transform::arrayChecks(array, *device); })
            .apply(FilterArrayLDTransformStatus());
        result = chain.result();
        if (!result)
            return result;
        // Whether the capability would offer a size, without its nodes.
        if (!FilterCreateLogicalDrive(true, false).applyImpl(array) || !sizesOf(device).grows())
            result = Unavailable;
        return result;
    }
};

} // namespace

std::string WriteExtendLogicalDrive::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteExtendLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteExtendLogicalDriveFilter>());
}

Common::shared_ptr<Core::Capability> WriteExtendLogicalDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr capability(new Core::Capability());
    const Sizes sizes = sizesOf(device);
    // A growing result also proves that device is not null, because sizesOf sets known after
    // testing it; the reads below depend on that. The caller gets an empty root, not a null
    // pointer, when there is no room.
    if (!sizes.grows())
        return capability;
    const std::string currentText = device->getValueFor(Useable);
    CapabilityPtr size(new CapabilityClass(Useable, "ATTR_VALUE_INSTANCE_TYPE_BLOCK", "ATTR_VALUE_CARDINALITY_SINGLE",
                                           "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
    size->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", std::to_string(sizes.largest)));
    // The present size is the lower bound, so the class offers no shrinking. A drive of 1000
    // blocks that can reach 5000 yields the range 1000 to 5000, with 1000 marked current and 5000
    // marked default.
    size->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", std::to_string(sizes.current)));
    size->Subscribe(CapabilityPtr(new CapabilityInstance(currentText, false, true)));
    size->Subscribe(CapabilityPtr(new CapabilityInstance(std::to_string(sizes.largest), true, false)));
    capability->Subscribe(size);
    return capability;
}

Core::OperationReturn WriteExtendLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    namespace Status = Interface::KAVUMod::OperationReturn;
    Core::OperationReturn result;
    const DevicePtr self = drive.getDevicePtr();
    const DevicePtr arrayDevice = Transform::arrayOf(self);
    if (!arrayDevice) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return result;
    }
    // Looked up before the plan changes anything and kept for the rescan at the end.
    const DevicePtr controller = storageSystemFinder(arrayDevice);
    const unsigned long long requested = Common::toQWord(getArgValue(Useable));
    const unsigned short number = drive.logicalDriveNumber();

    // The size must lie between the present one, whose data it keeps, and
    // the largest the array leaves room for; a drive that cannot grow
    // takes none.
    const CapabilityPtr room = sizeClassOf(getCapabilityPtr(self));
    // Without a size class the limit becomes 0; the test for room below then refuses the request
    // whatever size comes out here.
    const unsigned long long largest = room ? Common::toQWord(room->getValueFor("ATTR_NAME_MAXIMUM_VALUE")) : 0;
    // Both numbers are compared by whole steps of 2048 blocks. With a largest of 10000, any
    // request from 8192 to 10239 falls in step 4 and becomes 10000, while 8191 falls in step 3 and
    // stays as given.
    const unsigned long long size = requested / SnapToLargest == largest / SnapToLargest ? largest : requested;
    if (!room || size < Common::toQWord(drive.getValueFor(Useable)) || size > largest) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Useable, result);
        return result;
    }

    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = Transform::freshPlan(factory, arrayDevice);
    plan->Extend(number, size);
    // The outcome is taken from the plan before the plan is handed back to the factory that made
    // it.
    result = plan->save(false);
    factory.dispose(plan);

    // The rescan comes after the save so that the system looks at the bus once the new
    // configuration has been written. A controller that is not a SCSI device is passed over, and
    // the result of the save is returned unchanged.
    if (BusRescanSwitches::isBusScanAllowed())
        if (const auto* scsi = dynamic_cast<const SCSIDevice*>(controller.get()))
            scsi->rescanScsiBus();
    return result;
}

} // namespace Operations
