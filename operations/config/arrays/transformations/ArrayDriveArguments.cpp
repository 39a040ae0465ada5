/*
 * Shared helpers for operations that take drives as arguments: they find the drives named, build
 * the capability classes that offer drives, and turn checks and plan edits into results. On the
 * offering side, driveClass and instance make the pieces, offerTypeWithDrives joins them under one
 * type, and offerTypes hangs the finished types on the root. No state is kept between calls.
 */
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/drives/PhysicalDrive.h"

#include <cstdio>

namespace Operations {
namespace ArrayDriveArguments {

namespace Names = Interface::KAVUMod::Capability;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

DevicePtr deviceWithId(const DevicePtr& controller, const std::string& id)
{
    // The result is an empty pointer both for a null controller and for an id that matches
    // nothing, so callers must test it before use. If several devices matched, the first would be
    // taken.
    if (!controller)
        return DevicePtr();
    const Core::DeviceList found = Schema::devicesDown(controller, {{ATTR_NAME_UNIQUE_ID, id.c_str()}});
    return found.empty() ? DevicePtr() : found.front();
}

void forEachDriveId(const Core::DeviceOperation& operation, const std::function<bool(const std::string&)>& each)
{
    for (auto it = operation.beginArgument(); it != operation.endArgument(); ++it) {
        // Arguments given with another action or under another name are passed over without ending
        // the walk. Only the callback can end it early, by returning false; repeated ids are not
        // removed here.
        if (it->first != Core::DeviceOperation::ACTION_ABSOLUTE || it->second.first != ATTR_NAME_UNIQUE_ID)
            continue;
        if (!each(it->second.second.text()))
            return;
    }
}

bool usableBlocks(const Core::Device& drive, unsigned long long& size)
{
    const unsigned long long total = Common::toQWord(drive.getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
    const unsigned long long reserved = Common::toQWord(drive.getValueFor("ATTR_NAME_RIS_BLOCKS"));
    // Guards the unsigned subtraction, which would wrap to a huge size. With 1000 total and 32
    // reserved blocks the size is 968; with 1200 reserved the answer is false and size keeps its
    // old value. Equal counts give true and a size of 0.
    if (reserved > total)
        return false;
    size = total - reserved;
    return true;
}

CapabilityPtr driveClass(unsigned minimum, unsigned maximum, unsigned increment)
{
    CapabilityPtr drives(new CapabilityClass(ATTR_NAME_UNIQUE_ID, Names::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                             Names::ATTR_VALUE_CARDINALITY_MULTIPLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    // Large enough for any 32-bit count: 4294967295 takes ten digits and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u", minimum);
    drives->Receive(Core::Attribute(Names::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, text));
    std::snprintf(text, sizeof text, "%u", maximum);
    drives->Receive(Core::Attribute(Names::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, text));
    // An increment of 0 means no step is published, leaving only the minimum and maximum as
    // bounds.
    if (increment != 0) {
        std::snprintf(text, sizeof text, "%u", increment);
        drives->Receive(Core::Attribute(Names::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT, text));
    }
    return drives;
}

CapabilityPtr instance(const std::string& value, bool isDefault, bool isCurrent)
{
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, isCurrent));
}

// An empty drive list still offers the type, with a class that holds no drives, so the caller
// decides beforehand whether the type is worth offering.
void offerTypeWithDrives(const CapabilityPtr& types, const CapabilityPtr& typeInstance, unsigned minimum,
                         unsigned maximum, unsigned increment, const Core::DeviceList& drives)
{
    const CapabilityPtr driveList = driveClass(minimum, maximum, increment);
    for (const DevicePtr& drive : drives)
        driveList->Subscribe(instance(drive->getValueFor(ATTR_NAME_UNIQUE_ID), false));
    typeInstance->Subscribe(driveList);
    types->Subscribe(typeInstance);
}

unsigned short driveNumberOf(const Core::Device& drive)
{
    const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(&drive);
    // 0xFFFF marks a device that is not a physical drive; callers must not use it as a drive
    // number.
    return physical != nullptr ? physical->physicalDriveNumber() : 0xFFFF;
}

Core::FilterReturn transformationChecks(const DevicePtr& array)
{
    Core::FilterReturn result = LogicalDriveTransformation::wholeArrayChecks(array);
    // The array is dereferenced only after the whole-array checks have passed, and their reason
    // takes precedence over the status one.
    if (result && !array->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"))
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
    return result;
}

void adoptCapabilityReason(const CapabilityPtr& capability, Core::FilterReturn& result)
{
    // A capability that is null or carries no reason leaves the result as it was; otherwise its
    // reason replaces whatever the result held.
    if (capability && capability->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"))
        result = capability->getValueFor("ATTR_NAME_UNAVAILABLE_REASON").c_str();
}

void offerTypes(const CapabilityPtr& root, const CapabilityPtr& types, bool anyType)
{
    if (!anyType)
        return;
    // The reason has to go once there is something to offer, because adoptCapabilityReason would
    // still read it as a refusal. With no type to offer, the root keeps its reason.
    root->Clear("ATTR_NAME_UNAVAILABLE_REASON");
    root->Subscribe(types);
}

Core::OperationReturn requireArgument(const Core::DeviceOperation& operation, const char* argument)
{
    Core::OperationReturn result;
    if (!operation.hasArgument(argument))
        DeviceCommandReturn::ArgumentProblem(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             argument, result);
    return result;
}

bool succeeded(const Core::OperationReturn& result)
{
    // Only an explicit success status counts; a result without a status is not a success.
    return result.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS");
}

Core::OperationReturn commitPlan(const DevicePtr& array, const std::function<void(VirtualArray&)>& edit,
                                 bool drivesReplaced)
{
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array);
    // The edit changes the plan in place and must be complete when it returns, as the save follows
    // at once. The plan is disposed of only after the save's result is held, whether or not it
    // succeeded.
    edit(*plan);
    Core::OperationReturn result = plan->save(drivesReplaced);
    factory.dispose(plan);
    return result;
}

} // namespace ArrayDriveArguments
} // namespace Operations
