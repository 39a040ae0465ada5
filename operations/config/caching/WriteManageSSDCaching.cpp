#include "operations/config/caching/WriteManageSSDCaching.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/controller/ControllerParameterArguments.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/logical/SetSSDCacheChangeParameters.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

#include <cstdint>
#include <vector>

namespace Operations {

namespace {

namespace F = Schema::LogicalDriveConfigField;
namespace Status = Interface::KAVUMod::OperationReturn;

constexpr const char* Association = "ATTR_NAME_CACHING_ASSOCIATION";
constexpr const char* PrimaryRole = "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN";
constexpr const char* CacheRole = "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN";
constexpr const char* CacheLun = "ATTR_NAME_CACHE_LUN";
constexpr const char* PrimaryLun = "ATTR_NAME_PRIMARY_LUN";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr const char* WritePolicy = "ATTR_NAME_CACHE_WRITE_POLICY";
constexpr const char* ReadOnly = "ATTR_VALUE_CACHE_WRITE_POLICY_READONLY";
constexpr const char* WriteThrough = "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH";
constexpr const char* WriteBack = "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK";
constexpr const char* MaxWrites = "ATTR_NAME_MAX_LU_WRITE_COMMANDS";
constexpr const char* MaxReads = "ATTR_NAME_MAX_LU_READ_COMMANDS";
constexpr const char* CachingVersion = "ATTR_NAME_SSD_CACHING_VERSION";
constexpr unsigned long MostCommands = 64;
// The last byte of the configuration's caching algorithm details.
constexpr std::size_t WarmDepthByte = F::LUCacheAlgorithmDetails + 11;

bool firstVersion(const Common::shared_ptr<Core::Device>& controller)
{
    return controller && controller->hasAttributeAndIs(CachingVersion, "1");
}

class WriteManageSSDCachingFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (firstVersion(storageSystemFinder(device))) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
            result.Comment("The SSD Caching version is 1 - cannot change the write policy");
        } else if (!device ||
                   (!device->hasAttributeAndIs(Association, PrimaryRole) && !device->hasAttributeAndIs(Association, CacheRole))) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME";
            result.Comment("The volume is not a primary or cache LUN");
        } else if (!device->hasAttributeAndIs("ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD") &&
                   !device->hasAttributeAndIs("ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_FLUSHING")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK";
            result.Comment("The cache state is not good and is not flushing");
        }
        return result;
    }
};

// The two members of the pair and the logical drive the change goes
// through.
struct Pair {
    uint16_t primary = 0;
    uint16_t cache = 0;
    Schema::LogicalDrive* through = nullptr;
};

// The pair of `drive`; false when the drive is in none, when a primary does
// not name its caching logical drive (the change would otherwise go to
// logical drive 0) or, performed on the caching member, its primary is not
// found below the controller.
bool pairOf(Schema::LogicalDrive& drive, Pair& pair)
{
    if (drive.hasAttributeAndIs(Association, PrimaryRole)) {
        if (!drive.hasAttribute(CacheLun))
            return false;
        pair.primary = drive.logicalDriveNumber();
        pair.cache = Common::toWord(drive.getValueFor(CacheLun));
        pair.through = &drive;
        return true;
    }
    if (!drive.hasAttributeAndIs(Association, CacheRole))
        return false;
    pair.cache = drive.logicalDriveNumber();
    pair.primary = Common::toWord(drive.getValueFor(PrimaryLun));
    Core::DeviceFinder primaries(arrayControllerFinder(drive.getDevicePtr()));
    primaries.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"));
    primaries.AddAttribute(Core::Attribute(DriveNumber, drive.getValueFor(PrimaryLun)));
    const Common::shared_ptr<Core::Device> primary = primaries.find(Core::DeviceFinder::DOWN);
    pair.through = dynamic_cast<Schema::LogicalDrive*>(primary.get());
    return pair.through != nullptr;
}

// A command count of the argument `name` into `field`: plain decimal up to
// 64, so that a larger number is refused instead of wrapping into range.
void applyCount(const Core::DeviceOperation& operation, const char* name, std::size_t field,
                Common::WireBytes& block, Core::OperationReturn& result)
{
    if (!operation.hasArgument(name))
        return;
    unsigned long count = 0;
    if (ControllerParameters::fieldNumber(operation.getArgValue(name), MostCommands, count))
        block.set8(field, static_cast<uint8_t>(count));
    else
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, result);
}

} // namespace

std::string WriteManageSSDCaching::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS;
}

Common::shared_ptr<Core::Filter> WriteManageSSDCaching::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteManageSSDCachingFilter>());
}

Common::shared_ptr<Core::Capability> WriteManageSSDCaching::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    const std::string policy = device ? device->getValueFor(WritePolicy) : std::string();
    Common::shared_ptr<Core::Capability> policies = PolicyCapability::closedStringClass(WritePolicy);
    if (!firstVersion(arrayControllerFinder(device)))
        PolicyCapability::addInstance(*policies, WriteBack, false, policy == WriteBack);
    PolicyCapability::addInstance(*policies, WriteThrough, true, policy == WriteThrough);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(policies);
    return root;
}

Core::OperationReturn WriteManageSSDCaching::visit(Schema::LogicalDrive& drive)
{
    const Core::OperationReturn failed("ATTR_VALUE_STATUS_FAILED");
    Core::OperationReturn result;
    BMICDevice& transport = drive;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(drive.logicalDriveNumber());
    Pair pair;
    if (!DeviceCommandReturn::executeCommand(sense, transport, result) || sense.payload.size() < F::RecordBytes ||
        !pairOf(drive, pair))
        return failed;
    const Core::FilterReturn allowed = WriteManageSSDCachingFilter().applyImpl(drive.getDevicePtr());
    if (!allowed) {
        result = failed;
        result.Receive(allowed);
        return result;
    }

    const Common::WireBytes configuration(sense.payload.bytes(), sense.payload.size());
    std::vector<uint8_t> record(StructureLayouts::LuCacheCreateLayout::RecordBytes, 0);
    Common::WireBytes block(record.data(), record.size());
    block.set8(StructureLayouts::LuCacheCreateLayout::CachingAlgorithm, configuration.u8(F::LUCacheCachingAlgorithm));
    block.set8(StructureLayouts::LuCacheCreateLayout::WritePolicy, configuration.u8(F::LUCacheWritePolicy));
    block.setLe16(StructureLayouts::LuCacheCreateLayout::PrimaryLun, pair.primary);
    block.setLe32(StructureLayouts::LuCacheCreateLayout::CacheLineSizeBlocks, configuration.le32(F::CacheLineSizeBlocks));
    block.set8(StructureLayouts::LuCacheCreateLayout::WarmDepth, configuration.u8(WarmDepthByte));

    if (hasArgument(WritePolicy)) {
        if (hasArgumentAndIs(WritePolicy, ReadOnly))
            block.set8(StructureLayouts::LuCacheCreateLayout::WritePolicy, 1);
        else if (hasArgumentAndIs(WritePolicy, WriteThrough))
            block.set8(StructureLayouts::LuCacheCreateLayout::WritePolicy, 2);
        else if (hasArgumentAndIs(WritePolicy, WriteBack))
            block.set8(StructureLayouts::LuCacheCreateLayout::WritePolicy, 3);
        else
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, WritePolicy, result);
    }
    applyCount(*this, MaxWrites, StructureLayouts::LuCacheCreateLayout::MaxWriteCommands, block, result);
    applyCount(*this, MaxReads, StructureLayouts::LuCacheCreateLayout::MaxReadCommands, block, result);

    SetSSDCacheChangeParameters change(pair.cache, record.data());
    BMICDevice& primary = *pair.through;
    DeviceCommandReturn::executeCommand(change, primary, result);
    return result;
}

} // namespace Operations
