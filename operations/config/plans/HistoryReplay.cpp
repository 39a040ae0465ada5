#include "operations/config/plans/HistoryReplay.h"

#include "common/text/Conversion.h"
#include "core/devicemodel/DeviceFactory.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "schema/search/DevicesDown.h"
#include "operations/config/module/ComposedOperations.h"

#include <utility>

namespace HistoryReplay {

namespace {

using Schema::devicesDown;

constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* SkipUndo = "ATTR_NAME_SKIP_UNDO";
constexpr const char* SkipUndoTrue = "ATTR_VALUE_SKIP_UNDO_TRUE";

} // namespace

DevicePtr uniqueDevice(const std::string& id)
{
    const Core::DeviceList found = devicesDown(Core::DeviceFactory().pRoot(), {{UniqueId, id.c_str()}});
    return found.size() == 1 ? *found.begin() : DevicePtr();
}

DevicePtr firstBelow(const DevicePtr& controller, const std::string& id)
{
    const Core::DeviceList found = devicesDown(controller, {{UniqueId, id.c_str()}});
    return found.empty() ? DevicePtr() : *found.begin();
}

Core::DeviceList logicalDrivesNumbered(const DevicePtr& controller, uint32_t number)
{
    const std::string drive = std::to_string(number);
    return devicesDown(controller, {{Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
                                    {"ATTR_NAME_DRIVE_NUMBER", drive.c_str()}});
}

bool create(const DevicePtr& array, const Geometry& geometry, uint32_t& number)
{
    if (!array)
        return false;
    const Common::shared_ptr<Core::DeviceOperation> operation =
        array->getOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
    if (!operation)
        return false;
    const std::pair<const char*, const std::string*> arguments[] = {
        {"ATTR_NAME_VOLUME_VISIBLE", &geometry.volumeVisible}, {"ATTR_NAME_RAID", &geometry.raidLevel},
        {"ATTR_NAME_STRIPE_SIZE", &geometry.stripeSize},       {"ATTR_NAME_SECTORS", &geometry.sectors},
        {"ATTR_NAME_USEABLE_BLOCKS", &geometry.useableBlocks}, {"ATTR_NAME_ARRAY_ACCELERATOR", &geometry.arrayAccelerator}};
    for (const auto& argument : arguments)
        if (!argument.second->empty())
            Operations::ComposedOperations::addArgument(*operation, argument.first, *argument.second);
    Operations::ComposedOperations::addArgument(*operation, SkipUndo, SkipUndoTrue);
    const Core::OperationReturn created = array->perform(operation);
    if (!created)
        return false;
    number = Conversion::toNumber<uint32_t>(created.getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    return true;
}

bool remove(const DevicePtr& controller, uint32_t number)
{
    const Core::DeviceList found = logicalDrivesNumbered(controller, number);
    if (found.size() != 1)
        return false;
    const DevicePtr drive = *found.begin();
    const Common::shared_ptr<Core::DeviceOperation> operation =
        drive->getOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
    if (!operation)
        return false;
    Operations::ComposedOperations::addArgument(*operation, SkipUndo, SkipUndoTrue);
    return static_cast<bool>(drive->perform(operation));
}

} // namespace HistoryReplay
