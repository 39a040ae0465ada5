#include "operations/config/arrays/transformations/WriteReplaceArray.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "operations/config/arrays/transformations/JoinedArray.h"
#include "operations/config/arrays/transformations/KRXRequirementFilter.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"
#include "operations/config/arrays/transformations/WriteMoveArray.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/controllers/PredictiveSpareRebuild.h"
#include "core/operations/OperationFailure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Operations {

namespace {

namespace Names = Interface::KAVUMod::Capability;
namespace Status = Interface::KAVUMod::OperationReturn;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* ReplaceType = "ATTR_NAME_REPLACE_TYPE";
constexpr const char* NewArray = "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY";
constexpr const char* Reason = "ATTR_NAME_UNAVAILABLE_REASON";
constexpr const char* Interface = "ATTR_NAME_INTERFACE";
constexpr const char* Shingled = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
constexpr const char* ShingledNone = "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE";
constexpr const char* ShingledDm = "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM";

// Drive statuses that keep an unassigned drive out of a new array.
constexpr const char* RefusedStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
    "ATTR_VALUE_STATUS_SIZE_NOT_VALID",
};

// The interface groups a new array is offered from, in the order offered,
// with the interface and shingled-recording support that place a drive
// in each (null: any support).
struct InterfaceGroup {
    const char* group;
    const char* interface;
    const char* shingled;
};
constexpr InterfaceGroup Groups[] = {
    {"ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_INTERFACE_SAS_SSD", nullptr},
    {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS", ShingledNone},
    {"ATTR_VALUE_INTERFACE_SAS_SMR_DM", "ATTR_VALUE_INTERFACE_SAS", ShingledDm},
    {"ATTR_VALUE_INTERFACE_SATA_SSD", "ATTR_VALUE_INTERFACE_SATA_SSD", nullptr},
    {"ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_INTERFACE_SATA", ShingledNone},
    {"ATTR_VALUE_INTERFACE_SATA_SMR_DM", "ATTR_VALUE_INTERFACE_SATA", ShingledDm},
};
constexpr std::size_t GroupCount = sizeof(Groups) / sizeof(Groups[0]);

// The group of a drive; GroupCount for none.
std::size_t groupOf(const Core::Device& drive)
{
    const std::string interface = drive.getValueFor(Interface);
    const std::string shingled = drive.getValueFor(Shingled);
    for (std::size_t i = 0; i < GroupCount; ++i)
        if (interface == Groups[i].interface && (Groups[i].shingled == nullptr || shingled == Groups[i].shingled))
            return i;
    return GroupCount;
}

DevicePtr firstDown(const DevicePtr& start, const char* name, const std::string& value)
{
    for (const auto& device : Schema::devicesDown(start, {{name, value.c_str()}}))
        return device;
    return DevicePtr();
}

CapabilityPtr newClass(const char* name, const char* type, const char* cardinality, const char* action)
{
    return CapabilityPtr(new CapabilityClass(name, type, cardinality, action, Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

unsigned long long lessOrZero(unsigned long long total, unsigned long long reserved)
{
    return total > reserved ? total - reserved : 0;
}

void invalidId(Core::OperationReturn& result)
{
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
}

// What the source array's logical drives ask of a target.
struct SourceFigures {
    uint16_t dataDrives = 0;
    unsigned long long totalBlocks = 0;
    unsigned long long blocksPerDrive = 0; // the end of the last logical drive
    bool raid0 = false;
};

SourceFigures figuresOf(const Schema::Array& array, const DevicePtr& device)
{
    SourceFigures figures;
    figures.dataDrives = static_cast<uint16_t>(array.dataDriveList().count());
    for (const auto& drive : Schema::devicesDown(device, {{TypeName, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}})) {
        figures.raid0 = figures.raid0 || drive->hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0");
        figures.totalBlocks += Common::toQWord(drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
    }
    figures.blocksPerDrive = WriteMoveArray::minimumDriveSize(device);
    return figures;
}

// Whether the replace of `source` is offered onto the existing array
// `candidate`: another array of status OK without logical drives, of as many
// data drives, with room for the source's logical drives as aligned on it.
// `alignedBlocksUsed` answers the source's blocks per drive for an
// alignment (from its plan, taken only when asked).
template <class AlignedBlocksUsed>
bool offeredAsTarget(const Core::Device& candidate, const Core::Device& source, const SourceFigures& figures,
                     bool predictive, const AlignedBlocksUsed& alignedBlocksUsed)
{
    const auto* target = dynamic_cast<const Schema::Array*>(&candidate);
    if (target == nullptr || &candidate == &source || target->logicalDriveMap().count() != 0 ||
        target->dataDriveList().count() != figures.dataDrives || !candidate.hasAttributeAndIs(StatusName, StatusOk))
        return false;
    if (figures.raid0 && candidate.hasAttributeAndIs("ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING") &&
        !predictive)
        return false;
    const unsigned long long capacity =
        lessOrZero(Common::toQWord(candidate.getValueFor("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE")),
                   Common::toDWord(candidate.getValueFor("ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE"))) *
        figures.dataDrives;
    const unsigned long long alignment = Common::toQWord(candidate.getValueFor("ATTR_NAME_ALIGNMENT_SIZE"));
    const unsigned long long blockSize = candidate.hasAttribute("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE")
                                             ? Common::toQWord(candidate.getValueFor("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"))
                                             : 512;
    // A block size of 0 measures nothing.
    if (blockSize == 0)
        return false;
    unsigned long long need = figures.totalBlocks;
    if (alignment / blockSize > 1)
        need = figures.dataDrives * alignedBlocksUsed(alignment);
    return need <= capacity;
}

// Whether a new array can be made for the replace: the creation is
// possible, or at the array limit the controller still has logical units
// left.
bool newArrayCreatable(const DevicePtr& storage, const Core::DeviceList& arrays)
{
    const Core::FilterReturn creation = FilterCreateArray().applyImpl(storage);
    if (creation)
        return true;
    const auto* bmic = dynamic_cast<const BMICDevice*>(storage.get());
    const unsigned long long units = bmic != nullptr ? bmic->maxLogicalUnits() : 0;
    const std::size_t logicalDrives =
        Schema::devicesDown(storage, {{TypeName, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}).size();
    return creation.getValueFor(Reason) == "ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED" &&
           logicalDrives <= units && arrays.size() <= units;
}

// The group an unassigned drive is offered in for a new array that takes
// the source's logical drives: a drive with a status outside the refused
// ones, with room for the source's blocks per drive besides its reserved
// blocks, of an interface and recording a group holds. GroupCount where
// it is not offered.
std::size_t newArrayGroupOf(const Core::Device& drive, const SourceFigures& figures, bool predictive)
{
    if (!drive.hasAttribute(StatusName))
        return GroupCount;
    bool refused = predictive && drive.hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
    for (const char* status : RefusedStatuses)
        refused = refused || drive.hasAttributeAndIs(StatusName, status);
    if (refused || lessOrZero(Common::toQWord(drive.getValueFor("ATTR_NAME_TOTAL_BLOCKS")),
                              Common::toQWord(drive.getValueFor("ATTR_NAME_RIS_BLOCKS"))) < figures.blocksPerDrive)
        return GroupCount;
    return groupOf(drive);
}

class WriteReplaceArrayFilter : public Core::Filter {
public:
    explicit WriteReplaceArrayFilter(WriteReplaceArray* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // A data array with logical drives on a controller that can
        // transform it.
        FilterChain chain(device);
        chain.step([&](Core::FilterReturn& result) { result = LogicalDriveTransformation::wholeArrayChecks(device); })
            .test([&] {
                return device->hasAttributeAndIs(StatusName, StatusOk) ||
                       device->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK")
            // Replacing an array is one of the KRX transformations.
            .apply(KRXRequirementFilter())
            .apply(FilterArrayLDStatus())
            .apply(FilterArrayLDTransformStatus())
            // Without an operation (the guard) the targets are left out: the
            // visit checks the target it is given against the same rules.
            .step([&](Core::FilterReturn& result) {
                if (m_operation != nullptr)
                    ArrayDriveArguments::adoptCapabilityReason(m_operation->getCapabilityPtr(device), result);
            });
        return chain.result();
    }

private:
    WriteReplaceArray* m_operation;
};

} // namespace

std::string WriteReplaceArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_REPLACE_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteReplaceArray::pFilterImpl() const
{
    // The filter asks this operation for its capability, which changes
    // nothing of it.
    return Common::shared_ptr<Core::Filter>(new WriteReplaceArrayFilter(const_cast<WriteReplaceArray*>(this)));
}

Core::FilterReturn WriteReplaceArray::guardImpl(const Common::shared_ptr<Core::Device>& device) const
{
    return WriteReplaceArrayFilter(nullptr).applyImpl(device);
}

Common::shared_ptr<Core::Capability> WriteReplaceArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    const auto* source = dynamic_cast<const Schema::Array*>(device.get());
    const DevicePtr storage = storageSystemFinder(device);
    const Core::DeviceList arrays = Schema::devicesDown(storage, {{TypeName, "ATTR_VALUE_TYPE_ARRAY"}});
    const DevicePtr controller = firstDown(storage, TypeName, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    const bool predictive = Schema::predictiveSpareRebuildOn(controller);
    const SourceFigures figures = source != nullptr ? figuresOf(*source, device) : SourceFigures();

    // Existing empty arrays of as many data drives that hold the logical
    // drives. The source's plan is read afresh and let go once measured.
    CapabilityPtr existing = newClass(UniqueId, Names::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                      Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE);
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan;
    bool anyExisting = false;
    const auto alignedBlocksUsed = [&](unsigned long long alignment) {
        if (!plan)
            plan = LogicalDriveTransformation::freshPlan(factory, device);
        return plan->GetAlignedLogicalDriveBlocksUsed(alignment);
    };
    for (const auto& candidate : source != nullptr ? arrays : Core::DeviceList()) {
        if (!offeredAsTarget(*candidate, *device, figures, predictive, alignedBlocksUsed))
            continue;
        existing->Subscribe(CapabilityPtr(new CapabilityInstance(candidate->getValueFor(UniqueId), !anyExisting, false)));
        anyExisting = true;
    }
    if (plan)
        factory.dispose(plan);

    CapabilityPtr interfaces = newClass(Interface, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                        Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_NONE);
    bool anyGroup = false;
    if (source != nullptr && newArrayCreatable(storage, arrays)) {
        std::vector<CapabilityPtr> drives(GroupCount);
        std::vector<uint16_t> counts(GroupCount, 0);
        for (std::size_t i = 0; i < GroupCount; ++i)
            drives[i] = newClass(UniqueId, Names::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                 Names::ATTR_VALUE_CARDINALITY_MULTIPLE, Names::ATTR_VALUE_ACTION_ABSOLUTE);
        for (const auto& drive : Schema::devicesDown(storage, {{TypeName, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                                               {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}})) {
            const std::size_t group = newArrayGroupOf(*drive, figures, predictive);
            if (group == GroupCount)
                continue;
            drives[group]->Subscribe(CapabilityPtr(new CapabilityInstance(drive->getValueFor(UniqueId), false, false)));
            ++counts[group];
        }
        const std::string count = std::to_string(figures.dataDrives);
        for (std::size_t i = 0; i < GroupCount; ++i) {
            if (counts[i] < figures.dataDrives)
                continue;
            drives[i]->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", count));
            drives[i]->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", count));
            CapabilityPtr instance(new CapabilityInstance(Groups[i].group, false, false));
            if (!anyGroup)
                instance->Receive(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"));
            instance->Subscribe(drives[i]);
            interfaces->Subscribe(instance);
            anyGroup = true;
        }
    }

    CapabilityPtr types = newClass(ReplaceType, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                   Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE);
    if (anyExisting) {
        CapabilityPtr instance(new CapabilityInstance("ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY", true, false));
        instance->Subscribe(existing);
        types->Subscribe(instance);
    }
    if (anyGroup) {
        CapabilityPtr instance(new CapabilityInstance(NewArray, !anyExisting, false));
        instance->Subscribe(interfaces);
        types->Subscribe(instance);
    }
    if (anyExisting || anyGroup)
        root->Subscribe(types);
    else
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE"));
    return root;
}

Core::OperationReturn WriteReplaceArray::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    if (!hasArgument(UniqueId))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, UniqueId, result);
    if (!hasArgument(ReplaceType))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ReplaceType, result);
    if (!result)
        return result;

    const DevicePtr self = array.getDevicePtr();
    const DevicePtr controller = storageSystemFinder(self);
    const auto* transport = dynamic_cast<const BMICDevice*>(controller.get());
    if (!controller || transport == nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return result;
    }
    DevicePtr target;
    // The new array and its drives' marks, while the replace onto new
    // drives can still fail before sending.
    std::optional<JoinedArray> joined;
    if (getArgValue(ReplaceType) != NewArray) {
        // The target must be another array of this controller.
        target = firstDown(controller, UniqueId, getArgValue(UniqueId));
        if (dynamic_cast<const Schema::Array*>(target.get()) == nullptr || target.get() == self.get()) {
            invalidId(result);
            return result;
        }
        if (!target->hasAttributeAndIs(StatusName, StatusOk)) {
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK");
            return result;
        }
        // Only an array the capability offers: one of another count of
        // data drives would have the logical drives rewritten over a
        // layout they do not fit.
        VirtualArrayFactory factory;
        Common::shared_ptr<VirtualArray> plan;
        const bool offered =
            offeredAsTarget(*target, *self, figuresOf(array, self),
                            Schema::predictiveSpareRebuildOn(firstDown(controller, TypeName, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")),
                            [&](unsigned long long alignment) {
                if (!plan)
                    plan = LogicalDriveTransformation::freshPlan(factory, self);
                return plan->GetAlignedLogicalDriveBlocksUsed(alignment);
            });
        if (plan)
            factory.dispose(plan);
        if (!offered) {
            invalidId(result);
            return result;
        }
    } else {
        // Only a set of drives the capability offers: no new array where
        // none can be made, and drives of one group, each with room for
        // the source's logical drives.
        const Core::DeviceList arrays = Schema::devicesDown(controller, {{TypeName, "ATTR_VALUE_TYPE_ARRAY"}});
        if (!newArrayCreatable(controller, arrays)) {
            invalidId(result);
            return result;
        }
        const SourceFigures figures = figuresOf(array, self);
        const bool predictive =
            Schema::predictiveSpareRebuildOn(firstDown(controller, TypeName, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
        std::size_t setGroup = GroupCount;
        PhysicalDriveMap drives = Schema::emptyPhysicalDriveMap(array.maxPhysicalUnits());
        std::string interface;
        std::vector<DevicePtr> members;
        ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
            const DevicePtr drive = firstDown(controller, UniqueId, id);
            // Only unassigned physical drives in a usable state: a drive of
            // another array taken in here would destroy that array.
            if (!drive || !WriteCreateArray::offersDrive(*controller, *drive, false)) {
                invalidId(result);
                return true;
            }
            const std::size_t group = newArrayGroupOf(*drive, figures, predictive);
            if (group == GroupCount) {
                invalidId(result);
                return true;
            }
            if (!drive->hasAttribute("ATTR_NAME_DEVICE_NUMBER"))
                return true;
            const std::string own = drive->getValueFor(Interface);
            if (!interface.empty() && own != interface) {
                result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE");
                return true;
            }
            // One interface, and one recording with it.
            if (setGroup != GroupCount && group != setGroup) {
                invalidId(result);
                return true;
            }
            setGroup = group;
            // Drive numbers run to 16 bits; one the map cannot hold would
            // leave the drive out of the array.
            const unsigned long long number = Common::toQWord(drive->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
            if (number > 0xFFFF || number >= drives.size()) {
                invalidId(result);
                return true;
            }
            if (interface.empty())
                interface = own;
            drives.set(number);
            members.push_back(drive);
            return true;
        });
        if (result && drives.count() != array.dataDriveList().count())
            invalidId(result);
        if (!result)
            return result;
        DevicePtr made;
        result = WriteCreateArray::CreateArray(false, drives, interface, controller, *transport, made);
        if (!result)
            return result;
        if (!made) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            return result;
        }
        joined.emplace(controller, made, members);
        const std::string number = result.getValueFor("ATTR_NAME_ARRAY_NUMBER");
        for (const auto& found : Schema::devicesDown(controller, {{TypeName, "ATTR_VALUE_TYPE_ARRAY"},
                                                                  {"ATTR_NAME_ARRAY_NUMBER", number.c_str()}}))
            if (!target)
                target = found;
        if (!target) {
            joined->withdraw();
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            return result;
        }
        target->Reenumerate(Core::Device::ReenumeratePredicate());
    }

    // Nothing has reached the controller yet: a new array is taken back
    // out of the tree with its drives' marks.
    if (!target->hasAttributeAndIs(StatusName, StatusOk)) {
        if (joined)
            joined->withdraw();
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK");
        return result;
    }
    const unsigned long long alignment = target->hasAttribute("ATTR_NAME_ALIGNMENT_SIZE")
                                             ? Common::toDWord(target->getValueFor("ATTR_NAME_ALIGNMENT_SIZE"))
                                             : 512;
    const unsigned long long available =
        lessOrZero(Common::toQWord(target->getValueFor("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE")),
                   Common::toDWord(target->getValueFor("ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE")));

    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> sourcePlan = LogicalDriveTransformation::freshPlan(factory, self);
    // Packed only where aligning would waste room the target lacks.
    const bool align = !(alignment > 512 && sourcePlan->GetAlignedLogicalDriveBlocksUsed(alignment) < available);
    Common::shared_ptr<VirtualArray> targetPlan = LogicalDriveTransformation::freshPlan(factory, target);
    for (auto it = sourcePlan->beginLogicalDrive(); it != sourcePlan->endLogicaldrive(); ++it)
        targetPlan->MoveLogicalDrive(*it, align);
    // A save refused before sending (a plan that does not fit) or whose
    // first write the controller refused leaves no new array there.
    result = targetPlan->save(false);
    if (joined)
        joined->withdrawUnlessTaken(result, targetPlan->committedDrives());
    factory.dispose(targetPlan);
    factory.dispose(sourcePlan);
    if (result)
        array.isDeleted(true);
    return result;
}

} // namespace Operations
