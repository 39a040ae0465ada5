#include "operations/config/arrays/mirrors/WriteSplitArray.h"


#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/config/plans/MirrorDriveGroups.h"
#include "operations/config/arrays/SplitMirrorRecord.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/filters/SplitMirrorFilters.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <set>
#include <vector>

namespace Operations {

namespace {

namespace Names = Interface::KAVUMod::Capability;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Field = Schema::LogicalDriveConfigField;
namespace Record = SplitMirrorRecord;

constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* Reason = "ATTR_NAME_UNAVAILABLE_REASON";
constexpr const char* Hide = "ATTR_NAME_HIDE_BACKUP_VOLUME";
constexpr const char* HideTrue = "ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE";

bool isThreeWay(const std::string& raid)
{
    return raid == "ATTR_VALUE_RAID_1ZDQ" || raid == "ATTR_VALUE_RAID_10ZDQ";
}

unsigned short maxLogicalUnitsOf(const DevicePtr& controller)
{
    const auto* bmic = dynamic_cast<const BMICDevice*>(controller.get());
    return bmic != nullptr ? bmic->maxLogicalUnits() : 0;
}

// The named drives must be exactly the capability's choice: every drive
// one of a mirror group's drives, and all but one drive of every group
// named, so that each group leaves one drive for the backup.
bool formsOneChoicePerGroup(const Core::Capability& capability, const std::set<std::string>& named)
{
    std::set<std::string> offered;
    std::size_t classes = 0;
    for (auto group = capability.beginChild(); group != capability.endChild(); ++group) {
        if ((*group)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != ATTR_NAME_UNIQUE_ID)
            continue;
        ++classes;
        std::size_t drives = 0;
        std::size_t kept = 0;
        for (auto drive = (*group)->beginChild(); drive != (*group)->endChild(); ++drive) {
            const std::string id = (*drive)->getValueFor(ATTR_NAME_UNIQUE_ID);
            ++drives;
            offered.insert(id);
            if (named.count(id) != 0)
                ++kept;
        }
        if (drives == 0 || kept + 1 != drives)
            return false;
    }
    if (classes == 0)
        return false;
    for (const auto& id : named)
        if (offered.count(id) == 0)
            return false;
    return true;
}

class WriteSplitArrayFilter : public Core::Filter {
public:
    explicit WriteSplitArrayFilter(WriteSplitArray* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    WriteSplitArray* m_operation;
};

Core::FilterReturn WriteSplitArrayFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::DeviceList drives;
    bool twoWay = false;
    bool threeWay = false;
    FilterChain chain(device);
    chain.apply(FilterIsDataLogicalDevice())
        .apply(FilterIsNotCaching())
        .apply(FilterControllerStatus())
        .apply(FilterSplitMirrorSupported())
        .test([] { return Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport; },
              "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED")
        .step([&](Core::FilterReturn& result) { WriteSplitArray::arrayStatusTest(*device, result); })
        .step([&](Core::FilterReturn& result) {
            WriteSplitArray::logicalDriveRoomTest(device, result);
            if (result)
                drives = logicalDriveFinder(device);
        })
        .step([&](Core::FilterReturn& result) {
            for (const auto& drive : drives)
                if (result)
                    WriteSplitArray::mirrorLevelTest(*drive, twoWay, threeWay, result);
        })
        .step([&](Core::FilterReturn& result) {
            for (const auto& drive : drives)
                if (result)
                    WriteSplitArray::volatileKeysTest(*drive, result);
        })
        // Without an operation the mirror layout is left to the caller: the
        // visit checks the named drives against it itself.
        .step([&](Core::FilterReturn& result) {
            if (m_operation != nullptr)
                ArrayDriveArguments::adoptCapabilityReason(m_operation->getCapabilityPtr(device), result);
        });
    return chain.result();
}

} // namespace

std::string WriteSplitArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_SPLIT_ARRAY;
}

Core::FilterReturn WriteSplitArray::guardImpl(const Common::shared_ptr<Core::Device>& device) const
{
    return WriteSplitArrayFilter(nullptr).applyImpl(device);
}

Common::shared_ptr<Core::Filter> WriteSplitArray::pFilterImpl() const
{
    // The filter asks this operation for its capability, which changes
    // nothing of it.
    return Common::shared_ptr<Core::Filter>(new WriteSplitArrayFilter(const_cast<WriteSplitArray*>(this)));
}

void WriteSplitArray::arrayStatusTest(const Core::Device& array, Core::FilterReturn& result)
{
    if (!array.hasAttributeAndIs(StatusName, StatusOk) &&
        !array.hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
        result.Comment("The array status is not OK - ATTR_NAME_STATUS != OK or "
                       "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL");
    }
    if (array.hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
        result.Comment("The array status is Initializing - ATTR_NAME_STATUS = "
                       "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE");
    }
}

void WriteSplitArray::logicalDriveRoomTest(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result)
{
    const DevicePtr controller = arrayControllerFinder(array);
    const unsigned long long max = maxLogicalUnitsOf(controller);
    const unsigned long long present = controller && controller->hasAttribute("ATTR_NAME_LOGICAL_DRIVE_COUNT")
                                           ? Common::toQWord(controller->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT"))
                                           : max + 1;
    const std::size_t drives = logicalDriveFinder(array).size();
    if (present + drives > max) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED";
        result.Comment("The maximum number or logical drives for this controller has been reached");
    }
    if (drives == 0) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED";
        result.Comment("The array logical drive count is 0");
    }
}

void WriteSplitArray::mirrorLevelTest(const Core::Device& drive, bool& twoWay, bool& threeWay,
                                      Core::FilterReturn& result)
{
    logicalDriveStatusTest(drive, result);
    if (result)
        raidLevelTest(drive, twoWay, threeWay, result);
}

void WriteSplitArray::logicalDriveStatusTest(const Core::Device& drive, Core::FilterReturn& result)
{
    if (!drive.hasAttributeAndIs(StatusName, StatusOk)) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK";
        result.Comment("The array status is not OK - ATTR_NAME_STATUS != OK");
    }
}

void WriteSplitArray::raidLevelTest(const Core::Device& drive, bool& twoWay, bool& threeWay,
                                    Core::FilterReturn& result)
{
    if (!drive.hasAttribute(Raid))
        return;
    const std::string raid = drive.getValueFor(Raid);
    if (raid == "ATTR_VALUE_RAID_1" || raid == "ATTR_VALUE_RAID_10") {
        twoWay = true;
    } else if (isThreeWay(raid)) {
        threeWay = true;
    } else {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10";
        result.Comment("The logical drive in this array is not RAID1 or RAID10");
        return;
    }
    if (twoWay && threeWay) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS";
        result.Comment("The array contains both RAID10 and RAID10ZDQ volumes");
    }
}

void WriteSplitArray::volatileKeysTest(const Core::Device& drive, Core::FilterReturn& result)
{
    if (drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_VOLUMES_ARE_VOLATILE";
        result.Comment("Cannot split an array if it has logical volumes with volatile keys enabled");
    } else if (drive.hasAttribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS") &&
               !drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                                        "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING";
        result.Comment("Volatile key operations are in progress");
    }
}

std::string WriteSplitArray::GetUniqueIDForPhysicalDrive(Common::shared_ptr<Core::Device> start, unsigned short number)
{
    return MirrorDriveGroups::uniqueIdOf(start, number);
}

bool WriteSplitArray::addMirrorChoices(const DevicePtr& device, const CapabilityPtr& root)
{
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    const Core::DeviceList drives = logicalDriveFinder(device);
    // An array without logical drives has no mirror layout to offer.
    if (array == nullptr || array->dataDriveList().byteCount() == 0 || drives.empty())
        return false;
    const DevicePtr controller = arrayControllerFinder(device);
    const PhysicalDriveMap dataDrives = array->dataDriveList();
    return isThreeWay((*drives.begin())->getValueFor(Raid))
               ? MirrorDriveGroups::DoRaidNWay(dataDrives, drives, controller, root)
               : MirrorDriveGroups::DoRaid1or10(dataDrives, drives, controller, root);
}

Common::shared_ptr<Core::Capability> WriteSplitArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    if (!addMirrorChoices(device, root)) {
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH"));
        return root;
    }
    // Hiding is the default where the split can only run offline.
    const bool offline = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport;
    CapabilityPtr hide(new CapabilityClass(Hide, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                           Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                           Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    hide->Subscribe(CapabilityPtr(new CapabilityInstance("ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE", offline, false)));
    hide->Subscribe(CapabilityPtr(new CapabilityInstance(HideTrue, !offline, false)));
    root->Subscribe(hide);
    return root;
}

Core::OperationReturn WriteSplitArray::visit(Schema::Array& array)
{
    return splitArray(array, hasArgumentAndIs(Hide, HideTrue), hasArgumentAndIs(Hide, HideTrue));
}

bool WriteSplitArray::markBackup(Common::WireBytes&, unsigned short) const
{
    return true;
}

Core::OperationReturn WriteSplitArray::splitArray(Schema::Array& array, bool hide, bool rewriteBackup)
{
    Core::OperationReturn result;
    const DevicePtr arrayPtr = array.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(arrayPtr);
    const unsigned short units = array.maxPhysicalUnits();

    LogicalDriveMap inUse = Schema::emptyLogicalDriveMap(array.maxLogicalUnits());
    for (const auto& device : logicalDriveFinder(controller))
        if (const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get()))
            if (drive->logicalDriveNumber() < inUse.size())
                inUse.set(drive->logicalDriveNumber());

    PhysicalDriveMap named = Schema::emptyPhysicalDriveMap(units);
    std::set<std::string> namedIds;
    ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
        const DevicePtr found = ArrayDriveArguments::deviceWithId(controller, id);
        if (found && found->hasAttribute("ATTR_NAME_DEVICE_NUMBER")) {
            const unsigned long long number = Common::toQWord(found->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
            if (number <= 0xFFFF && number < named.size())
                named.set(number);
            namedIds.insert(id);
        } else {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID,
                                                 result);
        }
        return true;
    });
    if (!result)
        return result;
    if (namedIds.empty()) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ATTR_NAME_UNIQUE_ID, result);
        return result;
    }

    // The backup of each logical drive takes the lowest number free; with
    // too few free numbers nothing is split.
    const LogicalDriveMap& sources = array.logicalDriveMap();
    std::vector<std::pair<unsigned short, unsigned short>> splits;
    for (uint64_t number = 0; number < sources.size(); ++number) {
        if (!sources.isSet(number))
            continue;
        uint64_t other = 0;
        while (other < inUse.size() && inUse.isSet(other))
            ++other;
        if (other >= inUse.size() || other > 0xFFFF) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            return result;
        }
        inUse.set(other);
        splits.emplace_back(static_cast<unsigned short>(number), static_cast<unsigned short>(other));
    }

    // The named drives must be data drives of this array that leave one
    // drive of each mirror group for the backup.
    const CapabilityPtr choices = getCapabilityPtr(arrayPtr);
    if (choices->hasAttribute(Reason) || !formsOneChoicePerGroup(*choices, namedIds)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
        return result;
    }

    const PhysicalDriveMap noSpares = Schema::emptyPhysicalDriveMap(units);
    BMICDevice& transport = array;
    for (const auto& split : splits) {
        const unsigned short source = split.first;
        const unsigned short other = split.second;
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(source);
        if (!WholeRecord::sense(sense, transport, result))
            break;
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> request(sense.payload.bytes(), sense.payload.size());
        Common::WireBytes fields(request.bytes(), request.size());
        // A record whose extended maps lie outside it cannot be edited.
        if (!dataDriveMapField().fitsIn(fields, units) || !spareDriveMapField().fitsIn(fields, units) ||
            !fields.has(Record::OtherVolumeDriveNumber, 2)) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            break;
        }
        fields.setLe16(Record::OtherVolumeDriveNumber, other);
        if (hide)
            fields.set8(Field::BIOSDisableFlag,
                        static_cast<uint8_t>(fields.u8(Field::BIOSDisableFlag) | Record::Hidden));
        fields.setLe16(Field::FaultToleranceMode, fields.le16(Field::FaultToleranceMode) == Record::NWayMirror
                                                      ? Record::Mirror
                                                      : Record::NoFaultTolerance);
        fields.setLe16(Field::AssignedDrives, static_cast<uint16_t>(named.count()));
        dataDriveMapField().store(fields, units, named);
        spareDriveMapField().store(fields, units, noSpares);
        fields.set8(Record::BreakUpFlags, Record::Split);
        fields.setLe32(Field::OtherVolumeSignature, Schema::LogicalDrive::GenerateSignature(other));
        SetLogicalDriveCommand<JoinSplitLogicalDriveTrait> command(source, request.bytes(), request.size());
        if (!DeviceCommandReturn::executeCommand(command, transport, result) || !result)
            break;
        if (!rewriteBackup)
            continue;

        // The backup did not exist before the split: read it past any
        // cached answer.
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> backupSense(other);
        backupSense.NoCache(true);
        if (!WholeRecord::sense(backupSense, transport, result))
            break;
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> backup(backupSense.payload.bytes(), backupSense.payload.size());
        Common::WireBytes backupFields(backup.bytes(), backup.size());
        if (!markBackup(backupFields, units) || !Schema::LogicalDrive::Stamp(controller, transport, backup)) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            break;
        }
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(other, backup.bytes(), backup.size());
        if (!DeviceCommandReturn::executeCommand(set, transport, result))
            break;
    }
    return result;
}

} // namespace Operations
