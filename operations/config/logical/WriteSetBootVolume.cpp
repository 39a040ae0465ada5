#include "operations/config/logical/WriteSetBootVolume.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "schema/search/DevicesDown.h"
#include "core/filters/Filter.h"
#include "operations/config/controller/BootSelectionVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/logical/LogicalDriveRecords.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>

namespace Operations {

namespace {

using namespace Interface::ConfigMod::BootSelection;
namespace Field = Schema::ControllerParametersField;

constexpr const char* ControllerType = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";

// The devices of one type in the subtree of `start`, in the finder's order.
Core::DeviceList devicesOfType(const Common::shared_ptr<Core::Device>& start, const char* type)
{
    return Schema::devicesDown(start, {{"ATTR_NAME_TYPE", type}});
}

bool mixedModeSupported(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE);
}

bool exposedToHost(const Core::Device& device)
{
    return device.hasAttributeAndIs(ATTR_NAME_DRIVE_EXPOSED_TO_OS, ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE);
}

// Exactly 32 hexadecimal digits: anything shorter would leave part of the
// 16-byte field to whatever the block held.
bool wellFormedIdentifier(const std::string& text)
{
    return text.size() == 2 * Field::BootLUNBytes &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

constexpr const char* FailedLikeStatuses[] = {
    "ATTR_VALUE_STATUS_FAILED",
    "ATTR_VALUE_STATUS_NOT_CONFIGURED",
    "ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED",
    "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED",
    "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE",
    "ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT",
    "ATTR_VALUE_STATUS_EJECTED",
    "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
};

// Drive states that keep a host-exposed drive from booting.
constexpr const char* UnbootableDriveStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
    "ATTR_VALUE_STATUS_SIZE_NOT_VALID",  "ATTR_VALUE_STATUS_FAILED",
};

constexpr const char* UnbootableLogicalDriveTypes[] = {
    "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE",
    "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP",
    "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN",
};

template <std::size_t N>
bool listed(const std::string& value, const char* const (&list)[N])
{
    return std::find_if(std::begin(list), std::end(list), [&](const char* entry) { return value == entry; }) !=
           std::end(list);
}

bool usableArray(const Core::Device& array)
{
    const std::string type = array.getValueFor("ATTR_NAME_ARRAY_TYPE");
    return type != "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP" &&
           type != "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN" && array.hasAttribute("ATTR_NAME_STATUS") &&
           array.getValueFor("ATTR_NAME_STATUS") != "ATTR_VALUE_STATUS_FAILED";
}

class WriteSetBootVolumeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || device->getValueFor("ATTR_NAME_TYPE") != ControllerType) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            result.Comment("Not an array controller");
            return result;
        }
        result = FilterControllerStatus().applyImpl(device);
        if (!result)
            return result;
        if (!device->hasAttributeAndIs(ATTR_NAME_BOOT_VOLUME_SUPPORTED, ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE)) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            result.Comment("Boot volume is not supported by the controller- ATTR_NAME_BOOT_VOLUME_SUPPORTED");
            return result;
        }
        if (!devicesOfType(device, "ATTR_VALUE_TYPE_REMOTE_VOLUME").empty())
            return result;
        const unsigned short logicalDrives =
            Conversion::toNumber<unsigned short>(device->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT"));
        const Core::DeviceList arrays = devicesOfType(device, "ATTR_VALUE_TYPE_ARRAY");
        Core::DeviceList drives;
        if (mixedModeSupported(*device) &&
            device->getValueFor("ATTR_NAME_CONTROLLER_MODE") != "ATTR_VALUE_CONTROLLER_MODE_BRISNEL")
            drives = devicesOfType(device, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
        if ((!arrays.empty() && logicalDrives != 0) || !drives.empty()) {
            if (mixedModeSupported(*device))
                return result;
            if (std::none_of(arrays.begin(), arrays.end(), [](const auto& array) { return usableArray(*array); })) {
                result = ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
                result.Comment("All arrays have bad status or are split mirror set backups");
            }
            return result;
        }
        // Nothing could boot: still offered while a stale boot volume is set,
        // so that it can be cleared.
        if (device->getValueFor(ATTR_NAME_BOOT_VOLUME_PRIMARY) == NoBootVolume &&
            device->getValueFor(ATTR_NAME_BOOT_VOLUME_SECONDARY) == NoBootVolume)
            result = ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
        return result;
    }
};

Common::shared_ptr<Core::Capability> stringClass(const char* name, const char* action)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        name, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE", action,
        "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

} // namespace

std::string WriteSetBootVolume::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_BOOT_VOLUME;
}

bool WriteSetBootVolume::checkStatusGood(const Core::Device& device)
{
    return !device.hasAttribute("ATTR_NAME_STATUS") || !listed(device.getValueFor("ATTR_NAME_STATUS"), FailedLikeStatuses);
}

Common::shared_ptr<Core::Filter> WriteSetBootVolume::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetBootVolumeFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetBootVolume::buildTree(Common::shared_ptr<Core::Device> device,
                                                                   const std::string& current) const
{
    using PolicyCapability::addInstance;
    Common::shared_ptr<Core::Capability> location = stringClass(ATTR_NAME_VOLUME_LOCATION, "ATTR_VALUE_ACTION_NONE");
    Common::shared_ptr<Core::Capability> local(new CapabilityInstance(ATTR_VALUE_VOLUME_LOCATION_LOCAL, true, false));
    Common::shared_ptr<Core::Capability> remote(new CapabilityInstance(ATTR_VALUE_VOLUME_LOCATION_REMOTE, false, false));
    location->Subscribe(local);
    location->Subscribe(remote);
    Common::shared_ptr<Core::Capability> localIds = stringClass("ATTR_NAME_UNIQUE_ID", "ATTR_VALUE_ACTION_ABSOLUTE");
    Common::shared_ptr<Core::Capability> remoteIds = stringClass("ATTR_NAME_UNIQUE_ID", "ATTR_VALUE_ACTION_ABSOLUTE");
    local->Subscribe(localIds);
    remote->Subscribe(remoteIds);
    if (!device || device->getValueFor("ATTR_NAME_TYPE") != ControllerType)
        return location;

    const Core::DeviceList logicalDrives = devicesOfType(device, "ATTR_VALUE_TYPE_LOGICAL_DRIVE");
    for (const auto& drive : logicalDrives) {
        if (listed(drive->getValueFor("ATTR_NAME_LOGICAL_DRIVE_TYPE"), UnbootableLogicalDriveTypes) ||
            !checkStatusGood(*drive))
            continue;
        const std::string id = drive->getValueFor(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
        addInstance(*localIds, id, false, id == current);
    }
    const Core::DeviceList remoteVolumes = devicesOfType(device, "ATTR_VALUE_TYPE_REMOTE_VOLUME");
    for (const auto& volume : remoteVolumes) {
        if (!checkStatusGood(*volume))
            continue;
        const std::string id = volume->getValueFor(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
        addInstance(*remoteIds, id, false, id == current);
    }
    const Core::DeviceList drives = devicesOfType(device, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
    if (mixedModeSupported(*device))
        for (const auto& drive : drives) {
            const std::string id = drive->getValueFor(ATTR_NAME_DRIVE_UNIQUE_ID);
            if (!exposedToHost(*drive) || listed(drive->getValueFor("ATTR_NAME_STATUS"), UnbootableDriveStatuses) ||
                id == NoBootVolume)
                continue;
            addInstance(*localIds, id, false, id == current);
        }
    if (logicalDrives.empty() && remoteVolumes.empty() && drives.empty()) {
        addInstance(*localIds, NoBootVolume, true, current == NoBootVolume);
        return localIds;
    }
    return location;
}

Common::shared_ptr<Core::Capability> WriteSetBootVolume::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    std::string primary;
    std::string secondary;
    if (const Common::shared_ptr<Core::Device> controller = device ? arrayControllerFinder(device) : nullptr) {
        primary = controller->getValueFor(ATTR_NAME_BOOT_VOLUME_PRIMARY);
        secondary = controller->getValueFor(ATTR_NAME_BOOT_VOLUME_SECONDARY);
    }
    Common::shared_ptr<Core::Capability> precedence =
        stringClass(ATTR_NAME_BOOT_VOLUME_PRECEDENCE, "ATTR_VALUE_ACTION_ABSOLUTE");
    Common::shared_ptr<Core::Capability> first(
        new CapabilityInstance(ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY, true, false));
    Common::shared_ptr<Core::Capability> second(
        new CapabilityInstance(ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY, false, false));
    first->Subscribe(buildTree(device, primary));
    second->Subscribe(buildTree(device, secondary));
    precedence->Subscribe(first);
    precedence->Subscribe(second);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(precedence);
    return root;
}

Core::OperationReturn WriteSetBootVolume::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    const bool byCapability = hasArgument("ATTR_NAME_UNIQUE_ID");
    std::string primary;
    std::string secondary;
    bool setPrimary = false;
    bool setSecondary = false;
    if (byCapability) {
        const std::string id = getArgAnyValue("ATTR_NAME_UNIQUE_ID").text();
        const bool asSecondary = hasArgument(ATTR_NAME_BOOT_VOLUME_PRECEDENCE) &&
                                 getArgAnyValue(ATTR_NAME_BOOT_VOLUME_PRECEDENCE).text() ==
                                     ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY;
        (asSecondary ? secondary : primary) = id;
        (asSecondary ? setSecondary : setPrimary) = true;
    } else {
        if ((setPrimary = hasArgument(ATTR_NAME_BOOT_VOLUME_PRIMARY)))
            primary = getArgAnyValue(ATTR_NAME_BOOT_VOLUME_PRIMARY).text();
        if ((setSecondary = hasArgument(ATTR_NAME_BOOT_VOLUME_SECONDARY)))
            secondary = getArgAnyValue(ATTR_NAME_BOOT_VOLUME_SECONDARY).text();
    }
    const char* const primaryArgument = byCapability ? "ATTR_NAME_UNIQUE_ID" : ATTR_NAME_BOOT_VOLUME_PRIMARY;
    const char* const secondaryArgument = byCapability ? "ATTR_NAME_UNIQUE_ID" : ATTR_NAME_BOOT_VOLUME_SECONDARY;
    if (setPrimary && !wellFormedIdentifier(primary)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", primaryArgument, result);
        return result;
    }
    if (setSecondary && !wellFormedIdentifier(secondary)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", secondaryArgument, result);
        return result;
    }

    BMICDevice& transport = controller;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!WholeRecord::sense(sense, transport, result))
        return result;
    std::vector<unsigned char> block(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());

    if (byCapability) {
        const std::string& id = setPrimary ? primary : secondary;
        Core::DeviceFinder finder(controller.getDevicePtr());
        finder.AddAttribute(Core::Attribute("ATTR_NAME_UNIQUE_ID", id));
        const Common::shared_ptr<Core::Device> named = finder.find(Core::DeviceFinder::DOWN);
        if (named && !exposedToHost(*named)) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILED");
            result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON",
                                           ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_NOT_VISIBLE_TO_THE_OS));
            return result;
        }
    }
    if (block.size() < Field::SecondaryBootLUN + Field::BootLUNBytes) {
        result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        return result;
    }
    if (setPrimary)
        Conversion::stringToArray(primary, block.data() + Field::PrimaryBootLUN, Field::BootLUNBytes);
    if (setSecondary)
        Conversion::stringToArray(secondary, block.data() + Field::SecondaryBootLUN, Field::BootLUNBytes);
    SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
    return result;
}

} // namespace Operations
