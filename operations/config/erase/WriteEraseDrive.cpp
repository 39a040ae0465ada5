#include "operations/config/erase/WriteEraseDrive.h"

#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/erase/EraseRequest.h"
#include "operations/config/logical/LogicalDriveHostVisibility.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/info/drives/Sanitize.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/filters/FilterIsNotBackupLogicalDevice.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"
#include "common/bytes/WireBytes.h"
#include "core/filters/FilterRefusal.h"
#include "core/devicemodel/DeviceType.h"
#include "operations/info/policy/PolicyCapability.h"

namespace Operations {

namespace {

using Core::isType;

using Core::refuse;

namespace Status = Interface::KAVUMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

constexpr const char* Type = "ATTR_NAME_TYPE";
constexpr const char* TypePhysicalDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr const char* TypeLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* TypeArray = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* TypeController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
constexpr const char* Pattern = "ATTR_NAME_ERASE_PATTERN";
constexpr const char* CompletionMode = "ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE";
constexpr const char* Restricted = "ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_RESTRICTED";
constexpr const char* Unrestricted = "ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED";
constexpr const char* EraseStatus = "ATTR_NAME_ERASE_STATUS";
constexpr const char* NotErasableFromStatus = "ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS";
constexpr const char* UnsupportedType = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";

struct PatternCode {
    const char* pattern;
    unsigned short code;
    bool sanitize;
};
// Sanitize codes are added to the completion mode's code.
constexpr PatternCode PatternCodes[] = {
    {"ATTR_VALUE_ERASE_PATTERN_1", 0x00, false},
    {"ATTR_VALUE_ERASE_PATTERN_2", 0x20, false},
    {"ATTR_VALUE_ERASE_PATTERN_3", 0x40, false},
    {"ATTR_VALUE_ERASE_PATTERN_4", 0x60, false},
    {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE", 0x00, true},
    {"ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", 0x08, true},
    {"ATTR_VALUE_ERASE_PATTERN_OVERWRITE", 0x10, true},
};
constexpr unsigned short RestrictedCode = 0x80;
constexpr unsigned short UnrestrictedCode = 0xA0;

// The sanitize methods a drive may offer, in the order they are offered.
struct SanitizeMethod {
    const char* pattern;
    const char* supported;
};
constexpr SanitizeMethod SanitizeMethods[] = {
    {"ATTR_VALUE_ERASE_PATTERN_OVERWRITE", "ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED"},
    {"ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", "ATTR_NAME_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED"},
    {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE", "ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED"},
};

// The attribute holds its true value ("..._SUPPORTED" -> "ATTR_VALUE_..._SUPPORTED_TRUE").
bool isTrue(const Core::Device& device, const std::string& name)
{
    return device.hasAttributeAndIs(name, "ATTR_VALUE_" + name.substr(10) + "_TRUE");
}

DevicePtr arrayAbove(const Core::Device& device)
{
    const DevicePtr parent = device.pParent();
    if (!parent)
        return DevicePtr();
    Core::DeviceFinder finder(parent);
    finder.AddAttribute(Core::Attribute(Type, TypeArray));
    return finder.find(Core::DeviceFinder::UP);
}

DevicePtr controllerOf(const DevicePtr& device)
{
    const DevicePtr storage = storageSystemFinder(device);
    if (!storage)
        return DevicePtr();
    if (isType(*storage, TypeController))
        return storage;
    Core::DeviceFinder finder(storage);
    finder.AddAttribute(Core::Attribute(Type, TypeController));
    return finder.find(Core::DeviceFinder::DOWN);
}

// No erase reported, or one that was aborted or failed: the drive may be
// erased (again).
bool eraseMayStart(const Core::Device& drive)
{
    return !drive.hasAttribute(EraseStatus) || drive.hasAttributeAndIs(EraseStatus, "ATTR_VALUE_ERASE_STATUS_ABORTED") ||
           drive.hasAttributeAndIs(EraseStatus, "ATTR_VALUE_ERASE_STATUS_FAILED");
}

class WriteEraseDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterControllerStatus());
        if (!chain.result() || !device)
            return chain.result();
        chain.step([&](Core::FilterReturn& result) { supported(*device, controllerOf(device), result); })
            .step([&](Core::FilterReturn& result) {
                if (isType(*device, TypePhysicalDrive))
                    physicalDrive(*device, result);
            })
            .step([&](Core::FilterReturn& result) {
                if (isType(*device, TypeLogicalDrive))
                    logicalDrive(device, result);
            });
        return chain.result();
    }

private:
    static void supported(const Core::Device& device, const DevicePtr& controller, Core::FilterReturn& result)
    {
        const bool logical = isType(device, TypeLogicalDrive);
        const bool unassigned = device.hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") ||
                                device.hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE");
        if (!logical && !unassigned) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED", "The physical drive is configured");
            return;
        }
        const char* support = logical ? "ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED" : "ATTR_NAME_DRIVE_ERASE_SUPPORTED";
        if (!controller || !isTrue(*controller, support))
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED",
                   "The controller does not support this feature - (pIDControllerBuffer->pbFeaturesSupported[0] & 0x01)");
    }

    static void physicalDrive(const Core::Device& drive, Core::FilterReturn& result)
    {
        if (!eraseMayStart(drive)) {
            refuse(result, NotErasableFromStatus,
                   "The physical drive erase status is bad - ATTR_NAME_ERASE_STATUS != ATTR_VALUE_ERASE_STATUS_ABORTED or "
                   "ATTR_VALUE_ERASE_STATUS_FAILED");
            return;
        }
        const std::string status = drive.getValueFor("ATTR_NAME_STATUS");
        if (!drive.hasAttribute("ATTR_NAME_STATUS") ||
            (status != "ATTR_VALUE_STATUS_OK" && status != "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE" &&
             status != "ATTR_VALUE_STATUS_REBUILDING")) {
            refuse(result, NotErasableFromStatus,
                   "The physical drive status is bad - ATTR_NAME_STATUS != OK or PREDICTIVE_FAILURE or REBUILDING");
            return;
        }
        servedArrays(drive, result);
        if (drive.hasAssociation("ASSOCIATION_ACTIVE_SPARE"))
            refuse(result, UnsupportedType, "The physical drive is not erasable because it's a spare - ASSOCIATION_ACTIVE_SPARE");
        if (result && isTrue(drive, "ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE"))
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                   "The encrypted physical drive is not erasable - ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE = TRUE");
    }

    static void servedArrays(const Core::Device& drive, Core::FilterReturn& result)
    {
        if (!drive.hasAssociation("ASSOCIATION_DATA_DRIVE"))
            return;
        const Common::shared_ptr<Core::DeviceAssociation> arrays = drive.getAssociation("ASSOCIATION_DATA_DRIVE");
        for (auto it = arrays->beginDevice(); result && it != arrays->endDevice(); ++it) {
            if (!*it || !isType(**it, TypeArray))
                continue;
            const Core::Device& array = **it;
            const std::string type = array.getValueFor("ATTR_NAME_ARRAY_TYPE");
            if (type == "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN" ||
                type == "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP" || type == "ATTR_VALUE_ARRAY_TYPE_CACHE")
                refuse(result, UnsupportedType,
                       "The array type is not erasable - ATTR_NAME_ARRAY_TYPE = CACHE or SPLIT_MIRROR_SET_BACKUP_ORPHAN "
                       "or SPLIT_MIRROR_SET_BACKUP or REBUILDING");
            else if (array.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"))
                refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
                       "The array has initializing drives- ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE");
            else if (array.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"))
                refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE",
                       "The array has erasing drives- ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_ERASING_DRIVE");
        }
    }

    static void logicalDrive(const DevicePtr& device, Core::FilterReturn& result)
    {
        result = FilterIsNotCaching().applyImpl(device);
        if (!result)
            return;
        const Core::Device& drive = *device;
        if (!eraseMayStart(drive)) {
            refuse(result, NotErasableFromStatus,
                   "The logical drive erase status is not ATTR_VALUE_ERASE_STATUS_ABORTED or ATTR_VALUE_ERASE_STATUS_FAILED");
            return;
        }
        const auto* logical = dynamic_cast<const Schema::LogicalDrive*>(&drive);
        if (logical != nullptr && logical->isLogicalDriveUseUnknown()) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_MOUNTS_UNKNOWN",
                   "The logical drive's mounts cannot be known (no mount table can be read)");
            return;
        }
        if (logical != nullptr && logical->isLogicalDriveInUse()) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS", "The logical drive is mounted (Linux only)");
            return;
        }
        if (!drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK")) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK",
                   "The array status is not OK - ATTR_NAME_STATUS != OK");
            return;
        }
        const DevicePtr parent = drive.pParent();
        if (parent && isType(*parent, TypeArray) &&
            parent->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE")) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK",
                   "The array status is not OK - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE");
            return;
        }
        result = FilterIsNotBackupLogicalDevice().applyImpl(device);
        if (!result)
            return;
        if (drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE")) {
            refuse(result, UnsupportedType, "Erase is not supported on cache drives - ATTR_NAME_LOGICAL_DRIVE_TYPE = CACHE");
            return;
        }
        const char* last = "ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE";
        const bool lastOne = FilterDeleteableLogicalDrive().applyImpl(device).isAvailable() && parent &&
                             isType(*parent, TypeArray) && parent->hasAttribute(last) &&
                             parent->getValueFor(last) == drive.getValueFor("ATTR_NAME_DRIVE_NUMBER");
        if (!lastOne) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_LOGICAL_DRIVE_IN_ARRAY", nullptr);
            return;
        }
        if (drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"))
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                   "Erase is not supported on encrypted drives - ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION = ON");
    }
};

CapabilityPtr instance(const char* value, bool isDefault)
{
    return CapabilityPtr(new CapabilityInstance(value, isDefault, false));
}

// The logical drive's configuration hidden from the host and without
// spares, written before its erase; a rescan of the controller's bus
// follows when rescans are allowed, whatever the write gave.
void hideForErase(Core::Device& device, Core::OperationReturn& result)
{
    auto* drive = dynamic_cast<Schema::LogicalDrive*>(&device);
    if (drive == nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    const DevicePtr array = arrayAbove(device);
    auto* arrayTransport = dynamic_cast<BMICDevice*>(array.get());
    const unsigned short units = arrayTransport != nullptr ? arrayTransport->maxPhysicalUnits() : 0;
    const DevicePtr controller = arrayControllerFinder(device.getDevicePtr());
    BMICDevice& transport = *drive;
    // A block too short for its spare map is not written.
    const auto withoutSpares = [&](Common::WireBytes& fields, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& record) {
        if (arrayTransport == nullptr || !spareDriveMapField().fitsIn(fields, units))
            return false;
        Schema::LogicalDrive::Stamp(controller, transport, record);
        spareDriveMapField().store(fields, units, PhysicalDriveMap(LogicalDriveMapField::length(units)));
        return true;
    };
    if (LogicalDriveHostVisibility::setHidden(*drive, true, result, withoutSpares))
        LogicalDriveHostVisibility::rescanWhenAllowed(device);
}

} // namespace

unsigned short WriteEraseDrive::eraseCode(const std::string& pattern, bool unrestricted, bool& sanitize)
{
    for (const PatternCode& row : PatternCodes) {
        if (pattern != row.pattern)
            continue;
        sanitize = row.sanitize;
        return static_cast<unsigned short>(row.code + (sanitize ? (unrestricted ? UnrestrictedCode : RestrictedCode) : 0));
    }
    sanitize = false;
    return UnknownPatternCode;
}

std::string WriteEraseDrive::nameImpl() const { return Interface::ConfigMod::PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE; }

Common::shared_ptr<Core::Filter> WriteEraseDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteEraseDriveFilter>());
}

Common::shared_ptr<Core::Capability> WriteEraseDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr patterns = PolicyCapability::closedStringClass(Pattern);
    if (device && isType(*device, TypePhysicalDrive) && isTrue(*device, "ATTR_NAME_SANITIZE_ERASE_SUPPORTED")) {
        CapabilityPtr modes = PolicyCapability::closedStringClass(CompletionMode);
        modes->Subscribe(instance(Restricted, true));
        if (isTrue(*device, "ATTR_NAME_SANITIZE_UNRESTRICTED_SUPPORTED"))
            modes->Subscribe(instance(Unrestricted, false));
        for (const SanitizeMethod& method : SanitizeMethods) {
            if (!isTrue(*device, method.supported))
                continue;
            CapabilityPtr offered = instance(method.pattern, false);
            offered->Subscribe(modes);
            patterns->Subscribe(offered);
        }
    }
    patterns->Subscribe(instance("ATTR_VALUE_ERASE_PATTERN_4", true));
    patterns->Subscribe(instance("ATTR_VALUE_ERASE_PATTERN_3", false));
    patterns->Subscribe(instance("ATTR_VALUE_ERASE_PATTERN_2", false));
    root->Subscribe(patterns);
    return root;
}

Core::OperationReturn WriteEraseDrive::visit(Schema::LogicalDrive& drive) { return visit(drive, drive); }

Core::OperationReturn WriteEraseDrive::visit(Schema::PhysicalDrive& drive) { return visit(drive, drive); }

Core::OperationReturn WriteEraseDrive::visit(Core::Device& device, BMICDevice& transport)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(Pattern)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Pattern, result);
        return result;
    }
    const bool unrestricted = hasArgument(CompletionMode) && getArgValue(CompletionMode) == Unrestricted;
    bool sanitize = false;
    const unsigned short code = eraseCode(getArgValue(Pattern), unrestricted, sanitize);
    // A pattern outside the table is refused, never erased as another.
    if (code == UnknownPatternCode) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Pattern, result);
        return result;
    }
    const bool physical = isType(device, TypePhysicalDrive);
    const DevicePtr controller = arrayControllerFinder(device.getDevicePtr());
    if (sanitize && physical && !(controller && isTrue(*controller, "ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED")))
        return visitDirectErase(device, transport, code);
    if (!physical)
        hideForErase(device, result);
    uint16_t word = static_cast<uint16_t>(code + EraseRequest::Start);
    if (!physical)
        word = static_cast<uint16_t>(word + EraseRequest::LogicalDrive);
    EraseRequest::sendFor(device, transport, word, result);
    return result;
}

Core::OperationReturn WriteEraseDrive::visitDirectErase(Core::Device& device, BMICDevice&, unsigned short code)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Sanitize sanitize(device.getDevicePtr());
    sanitize.DoSanitizeErase(result, code);
    return result;
}

} // namespace Operations
