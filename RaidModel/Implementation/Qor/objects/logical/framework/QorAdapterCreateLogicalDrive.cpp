// Logical-drive creation on framework-family controllers: a data logical
// drive on an array device, or an SSD caching logical drive for an
// existing data logical drive. The drive description becomes the create
// operation's arguments, is checked against the operation's capability description
// (RAID level, then the stripe size for that level, then the largest size
// for the sectors value) and the controller's framework tree is
// re-enumerated after a success. Nothing is set on the shared operation
// before every check has passed.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "operations/config/module/ComposedOperations.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Operations::ComposedOperations::childWith;
using Operations::ComposedOperations::firstChild;
using QorFrameworkWrite::DevicePtr;
using QorFrameworkWrite::Texts;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr const char* AttributeName = "ATTR_NAME_ATTRIBUTE_NAME";
constexpr const char* RaidArgument = "ATTR_NAME_RAID";
constexpr const char* StripeArgument = "ATTR_NAME_STRIPE_SIZE";
constexpr const char* SectorsArgument = "ATTR_NAME_SECTORS";
constexpr const char* UsableBlocksArgument = "ATTR_NAME_USEABLE_BLOCKS";
constexpr const char* PrimaryLunToCache = "ATTR_NAME_PRIMARY_LUN_TO_CACHE";
constexpr int32_t RapidParityInitialization = 5;
constexpr int32_t StripeNotOffered = 1067;
constexpr int32_t RaidLevelNotOffered = 1068;

struct RaidLevelRow {
    EnumRaidLevel level;
    const char* value;
    bool parityGroups;
};

constexpr RaidLevelRow RaidLevels[] = {
    {RAID_0, "ATTR_VALUE_RAID_0", false},         {RAID_1, "ATTR_VALUE_RAID_1", false},
    {RAID_1E, "ATTR_VALUE_RAID_1E", false},       {RAID_4, "ATTR_VALUE_RAID_4", false},
    {RAID_5, "ATTR_VALUE_RAID_5", false},         {RAID_10, "ATTR_VALUE_RAID_10", false},
    {RAID_50, "ATTR_VALUE_RAID_50", true},        {RAID_6, "ATTR_VALUE_RAID_6", false},
    {RAID_60, "ATTR_VALUE_RAID_60", true},        {RAID_1ZDQ, "ATTR_VALUE_RAID_1ZDQ", false},
    {RAID_10ZDQ, "ATTR_VALUE_RAID_10ZDQ", false}, {RAID_51, "ATTR_VALUE_RAID_51", true},
    {RAID_61, "ATTR_VALUE_RAID_61", true},
};

const RaidLevelRow* raidLevelRow(int32_t level)
{
    for (const RaidLevelRow& row : RaidLevels) {
        if (row.level == level)
            return &row;
    }
    return nullptr;
}

bool describes(const CapabilityPtr& node, const char* argument)
{
    return node && node->getValueFor(AttributeName) == argument;
}

std::string unsignedText(uint32_t value) { return std::to_string(value); }

// The arguments of a data logical drive up to the RAID level.
Texts dataArguments(const LogicalDriveSpec& spec, bool parityGroups)
{
    const uint32_t stripeBlocks = static_cast<uint32_t>(spec.stripeSize) * 2;
    Texts texts = {
        {"ATTR_NAME_VOLUME_VISIBLE", "ATTR_VALUE_VOLUME_VISIBLE_TRUE"},
        {SectorsArgument, unsignedText(static_cast<uint32_t>(spec.sectors))},
        {StripeArgument, unsignedText(stripeBlocks)},
        {"ATTR_NAME_LOGICAL_DRIVE_NAME", std::string(spec.name, strnlen(spec.name, LogicalDriveSpec::NameSize))},
        {"ATTR_NAME_PARITY_INITIALIZATION_METHOD", spec.initMethod == RapidParityInitialization
                                                       ? "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID"
                                                       : "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT"},
        {"ATTR_NAME_AUTO_REENUMERATE", "NO"},
        {"ATTR_NAME_VOLUMES_TO_CREATE", "1"},
        {"ATTR_NAME_USEABLE_BLOCKS_MODIFIER", "ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_TOTAL"},
        {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
    };
    if (parityGroups)
        texts.emplace_back("ATTR_NAME_PARITY_GROUP_COUNT", unsignedText(static_cast<uint32_t>(spec.parityGroupCount)));
    return texts;
}

// The capability walk: the level, its stripe size, the sectors value's
// largest size. A level of the description without a node below it ends
// the walk there. 0, or the code of a level (1068) or stripe size (1067)
// the description does not offer; `maximum` is the largest size's text
// where the description names one.
int32_t walkCapability(const CapabilityPtr& capability, const RaidLevelRow& level, const LogicalDriveSpec& spec,
                       std::string& maximum)
{
    CapabilityPtr raidNode = childWith(capability, AttributeName, RaidArgument);
    if (!raidNode)
        return 0;
    CapabilityPtr raidValue = childWith(raidNode, RaidArgument, level.value);
    if (!raidValue)
        return RaidLevelNotOffered;
    CapabilityPtr stripeNode = firstChild(raidValue);
    if (!describes(stripeNode, StripeArgument))
        return 0;
    CapabilityPtr stripeValue =
        childWith(stripeNode, StripeArgument, unsignedText(static_cast<uint32_t>(spec.stripeSize) * 2));
    if (!stripeValue)
        return StripeNotOffered;
    CapabilityPtr sectorsValue =
        childWith(firstChild(stripeValue), SectorsArgument, unsignedText(static_cast<uint32_t>(spec.sectors)));
    CapabilityPtr usableNode = firstChild(sectorsValue);
    if (describes(usableNode, UsableBlocksArgument))
        maximum = usableNode->getValueFor("ATTR_NAME_MAXIMUM_VALUE");
    return 0;
}

} // namespace

const char* QorAdapter::frameworkRaidLevel(int32_t level)
{
    const RaidLevelRow* row = raidLevelRow(level);
    return row == nullptr ? nullptr : row->value;
}

uint64_t QorAdapter::largestDataLogicalDrive(const LogicalDriveSpec& spec, Common::shared_ptr<Core::Device> arrayDevice)
{
    const RaidLevelRow* level = raidLevelRow(spec.raidLevel);
    if (!arrayDevice || level == nullptr || !arrayDevice->hasOperation("OPERATION_WRITE_CREATE_LOGICAL_DRIVE"))
        return 0;
    QorFrameworkWrite::OperationPtr operation = arrayDevice->getOperation("OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
    if (!operation)
        return 0;
    std::string maximum;
    if (walkCapability(operation->getCapabilityPtr(arrayDevice), *level, spec, maximum) != 0)
        return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(maximum.c_str(), &end, 10);
    return !maximum.empty() && end != nullptr && *end == '\0' ? value : 0;
}

Ret QorAdapter::createlogicalDriveForBrisnelController(const LogicalDriveSpec& spec, Common::shared_ptr<Core::Device> arrayDevice)
{
    Ret ret(0);
    const bool data = spec.driveKind == LOGICAL_DRIVE_TYPE_DATA || spec.driveKind == LOGICAL_DRIVE_TYPE_DATA_SECOND;
    const bool caching = spec.driveKind == LOGICAL_DRIVE_TYPE_SSD_CACHING;
    const char* name = data      ? "OPERATION_WRITE_CREATE_LOGICAL_DRIVE"
                       : caching ? "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"
                                 : "";
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(arrayDevice, name, ret);
    if (!operation)
        return ret;

    const RaidLevelRow* level = raidLevelRow(spec.raidLevel);
    Texts texts;
    if (data) {
        if (spec.sectors == 0)
            return QorOperationChecks::badParameter(SourceFile, __LINE__, "Invalid value for sectors field in the spec",
                                                    0);
        texts = dataArguments(spec, level != nullptr && level->parityGroups);
    }
    if (level == nullptr)
        return QorOperationChecks::badParameter(SourceFile, __LINE__, "the value for raidlevel is invalid",
                                                spec.raidLevel);

    // The caching drive is made by performing on the data drive's device,
    // which the caching operation must offer for caching.
    DevicePtr target = arrayDevice;
    if (caching) {
        RaidObject* object = getObject(getAddr().getAdapterID(), Addr::Unset,
                                       static_cast<unsigned long>(static_cast<uint32_t>(spec.dataLogicalDriveID)),
                                       Addr::Unset, Addr::Unset);
        if (object != nullptr && object->isInstanceOf("QorBasicLogicalDrive"))
            target = static_cast<QorBasicLogicalDrive*>(object)->getFrameworkDevice();
        else
            target = DevicePtr();
        if (!target)
            return QorOperationChecks::badParameter(
                SourceFile, __LINE__, "no valid ld present for the data ld id for logical drive type cache",
                spec.dataLogicalDriveID);
        const std::string uniqueId = target->getValueFor("ATTR_NAME_UNIQUE_ID");
        CapabilityPtr capability = operation->getCapabilityPtr(arrayDevice);
        CapabilityPtr cacheable = childWith(capability, AttributeName, PrimaryLunToCache);
        if (!childWith(cacheable, PrimaryLunToCache, uniqueId))
            return QorOperationChecks::badParameter(SourceFile, __LINE__,
                                                    "Data ld value provided doesn't support cached ld for it",
                                                    spec.dataLogicalDriveID);
    }
    texts.emplace_back(RaidArgument, level->value);

    std::string maximum;
    switch (walkCapability(operation->getCapabilityPtr(arrayDevice), *level, spec, maximum)) {
    case RaidLevelNotOffered:
        return fsaApiError(SourceFile, __LINE__, "The raid level specified is not supported on this array",
                           RaidLevelNotOffered);
    case StripeNotOffered:
        return fsaApiError(SourceFile, __LINE__, "The stripe size specified is not supported ", StripeNotOffered);
    default:
        break;
    }
    texts.emplace_back(UsableBlocksArgument, spec.usableBlocks != 0 ? std::to_string(spec.usableBlocks) : maximum);

    QorFrameworkWrite::set(*operation, texts);
    QorFrameworkWrite::perform(target, operation, ret);
    if (ret.ReturnCode == 0 && getFrameworkDevice())
        getFrameworkDevice()->Reenumerate(Core::Device::ReenumeratePredicate());
    return ret;
}
