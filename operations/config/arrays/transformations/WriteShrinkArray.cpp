/*
 * Works out how far an array's data drives can be cut while its logical drives still fit, offers
 * the possible cuts, and carries out the chosen one. The free functions give each logical drive's
 * minimum count, step and block need. getCapabilityPtr combines them over all logical drives and
 * searches upward for the smallest count that fits. The filter runs its status checks and then
 * takes its last reason from that same capability. The visit works out minimum and step again for
 * the drives it is given, and only then hands the plan the drives to remove.
 */
#include "operations/config/arrays/transformations/WriteShrinkArray.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/config/arrays/transformations/KRXRequirementFilter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/logical/ParityGroupLevels.h"
#include "operations/info/policy/PolicyCapability.h"

#include <limits>
#include <string>

namespace Operations {

namespace {

namespace Args = ArrayDriveArguments;
using Args::CapabilityPtr;
using Args::DevicePtr;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* ShrinkType = "ATTR_NAME_SHRINK_TYPE";
constexpr const char* Original = "ATTR_VALUE_SHRINK_TYPE_ORIGINAL";
constexpr const char* RemoveParityGroups = "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS";
constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* Reason = "ATTR_NAME_UNAVAILABLE_REASON";
constexpr const char* TotalBlocks = "ATTR_NAME_TOTAL_BLOCKS";
constexpr const char* PerDrive = "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE";
constexpr const char* RisPerDrive = "ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE";
constexpr const char* DataAssociation = "ASSOCIATION_DATA_DRIVE";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
// As a minimum this is never below the rounded drive count, so the search loop in getCapabilityPtr
// does not run once and an array holding a level of unknown arithmetic gets no shrink offered.
constexpr unsigned short Unreachable = 65535;

// A parity group count of 0 (or none) counts as one group, and fewer
// drives than groups as one drive a group, so nothing divides by 0.
unsigned short groupsOf(const Core::Device& drive)
{
    const unsigned short g = Common::toWord(drive.getValueFor("ATTR_NAME_PARITY_GROUP_COUNT"));
    return g == 0 ? 1 : g;
}

// Drives in one parity group at the array's present size: 12 drives in 3 groups give 4.
unsigned short perGroup(unsigned short current, unsigned short groups)
{
    const unsigned short width = static_cast<unsigned short>(current / groups);
    return width == 0 ? 1 : width;
}

// Rounds up without adding to a first, so a large a cannot overflow: 1000 over 3 gives 333 and a
// remainder, hence 334.
unsigned long long ceilDiv(unsigned long long a, unsigned long long b)
{
    return b == 0 ? a : a / b + (a % b != 0 ? 1 : 0);
}

unsigned short driveNumber(const Core::Device& drive) { return Args::driveNumberOf(drive); }

// Refuses the shrink for an array whose logical drives are unaligned or in an unsuitable status.
// The last step runs the operation's own capability search, so availability and the offered drive
// counts rest on one calculation.
class WriteShrinkArrayFilter : public Core::Filter {
public:
    explicit WriteShrinkArrayFilter(WriteShrinkArray* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        FilterChain chain(device);
        chain.step([&](Core::FilterReturn& result) { result = Args::transformationChecks(device); })
            .apply(KRXRequirementFilter())
            .test([&] {
                return !device->hasAttributeAndIs("ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES",
                                                  "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES")
            .apply(FilterArrayLDStatus())
            .apply(FilterArrayLDTransformStatus())
            .step([&](Core::FilterReturn& result) {
                Args::adoptCapabilityReason(m_operation->getCapabilityPtr(device), result);
            });
        return chain.result();
    }

private:
    // Not owned: the operation that made the filter must outlive it.
    WriteShrinkArray* m_operation;
};

} // namespace

// With whole groups leaving, the width of a group stays and at least two groups must remain;
// otherwise the groups stay and each shrinks to its own minimum. RAID 60 on 15 drives in 3 groups:
// 2 * 5 = 10 drives in the first mode, 4 * 3 = 12 in the second.
unsigned short minimumDriveCount(Common::shared_ptr<Core::Device> logicalDrive, unsigned short& current,
                                 bool& parityGroupMode)
{
    const std::string level = logicalDrive->getValueFor(Raid);
    if (level == "ATTR_VALUE_RAID_0")
        return 1;
    if (level == "ATTR_VALUE_RAID_1" || level == "ATTR_VALUE_RAID_10")
        return 2;
    if (level == "ATTR_VALUE_RAID_1ZDQ" || level == "ATTR_VALUE_RAID_10ZDQ")
        return 3;
    if (level == "ATTR_VALUE_RAID_5")
        return 3;
    if (level == "ATTR_VALUE_RAID_6")
        return 4;
    if (Schema::isParityGroupLevel(level)) {
        const unsigned short g = groupsOf(*logicalDrive);
        if (parityGroupMode)
            return static_cast<unsigned short>(2 * perGroup(current, g));
        return static_cast<unsigned short>((level == "ATTR_VALUE_RAID_50" ? 3 : 4) * g);
    }
    return Unreachable;
}

// Mirrored levels change by whole pairs or triples. Parity group levels change by a whole group's
// width, or by one drive from each group: 15 drives in 3 groups step by 5 or by 3. Callers join
// the steps of several logical drives by their least common multiple.
unsigned short moduloDriveCount(Common::shared_ptr<Core::Device> logicalDrive, unsigned short& current,
                                bool& parityGroupMode)
{
    const std::string level = logicalDrive->getValueFor(Raid);
    if (level == "ATTR_VALUE_RAID_1" || level == "ATTR_VALUE_RAID_10")
        return 2;
    if (level == "ATTR_VALUE_RAID_1ZDQ" || level == "ATTR_VALUE_RAID_10ZDQ")
        return 3;
    if (Schema::isParityGroupLevel(level)) {
        const unsigned short g = groupsOf(*logicalDrive);
        return parityGroupMode ? perGroup(current, g) : g;
    }
    return 1;
}

// Levels 0, 1 and 10 and the ZDQ levels need the same total on any count. The parity levels spread
// the useable blocks over the data drives, round up, and charge that share to every drive: RAID 5
// with 1000 blocks on 4 drives takes 334 * 4 = 1336.
unsigned long long totalBlocksForDriveCount(Common::shared_ptr<Core::Device> array, unsigned short current,
                                            unsigned short count, bool& parityGroupMode)
{
    unsigned long long sum = 0;
    const unsigned long long m = count;
    for (const DevicePtr& drive : logicalDriveFinder(array)) {
        const unsigned long long u = Common::toQWord(drive->getValueFor("ATTR_NAME_USEABLE_BLOCKS"));
        const std::string level = drive->getValueFor(Raid);
        unsigned long long parity = 0;
        if (level == "ATTR_VALUE_RAID_0") {
            sum += u;
            continue;
        }
        if (level == "ATTR_VALUE_RAID_1" || level == "ATTR_VALUE_RAID_10") {
            sum += 2 * u;
            continue;
        }
        if (level == "ATTR_VALUE_RAID_1ZDQ" || level == "ATTR_VALUE_RAID_10ZDQ") {
            sum += 3 * u;
            continue;
        }
        if (level == "ATTR_VALUE_RAID_5")
            parity = 1;
        else if (level == "ATTR_VALUE_RAID_6")
            parity = 2;
        else if (Schema::isParityGroupLevel(level)) {
            const unsigned short g = groupsOf(*drive);
            // Group count after the change. When whole groups leave, the old width divides the new
            // count: from 12 drives in 3 groups to 8 drives leaves 8 / 4 = 2 groups, and so fewer
            // parity drives.
            const unsigned long long h =
                parityGroupMode ? static_cast<unsigned short>(count / perGroup(current, g)) : g;
            parity = level == "ATTR_VALUE_RAID_50" ? h : 2 * h;
        } else {
            // A level of unknown arithmetic adds nothing to the sum; minimumDriveCount is what
            // keeps it from being offered.
            continue;
        }
        // Below the level's minimum the sum has no meaning; a count that
        // leaves no data drive takes everything it could.
        if (m <= parity)
            return std::numeric_limits<unsigned long long>::max();
        sum += ceilDiv(u, m - parity) * m;
    }
    return sum;
}

// The drives that leave do not count towards the smallest size, so a removal can make a spare too
// small. With data drives of 1000 and 1200 blocks a spare of 1100 passes; once the 1000 drive
// leaves, the floor is 1200 and it fails.
bool isSpareDriveSizeOK(const Schema::Array& array, Common::shared_ptr<Core::Device> controller,
                        const PhysicalDriveMap& leaving)
{
    unsigned long long floor = std::numeric_limits<unsigned long long>::max();
    for (const DevicePtr& drive : Schema::devicesDown(controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                                                   {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}})) {
        const unsigned short number = driveNumber(*drive);
        if (leaving.isSet(number) || !array.dataDriveList().isSet(number) || !drive->hasAttribute(TotalBlocks))
            continue;
        floor = std::min(floor, Common::toQWord(drive->getValueFor(TotalBlocks)));
    }
    for (const DevicePtr& spare : Schema::devicesDown(controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                                                   {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}})) {
        if (!array.spareDriveList().isSet(driveNumber(*spare)) || !spare->hasAttribute(TotalBlocks))
            continue;
        if (Common::toQWord(spare->getValueFor(TotalBlocks)) < floor)
            return false;
    }
    return true;
}

std::string WriteShrinkArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_SHRINK_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteShrinkArray::pFilterImpl() const
{
    // The filter asks this operation for its capability, which changes
    // nothing of it.
    return Common::shared_ptr<Core::Filter>(new WriteShrinkArrayFilter(const_cast<WriteShrinkArray*>(this)));
}

Common::shared_ptr<Core::Capability> WriteShrinkArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    auto* array = dynamic_cast<Schema::Array*>(device.get());
    const DevicePtr controller = storageSystemFinder(device);
    const Core::DeviceList logicalDrives =
        array == nullptr ? Core::DeviceList() : Schema::devicesDown(device, {{ATTR_NAME_TYPE, LogicalDriveType}});
    // Without logical drives there is nothing to lay out on fewer drives;
    // and a block size of 0 gives no gap allowance to work out.
    const unsigned long long alignment =
        device && device->hasAttribute("ATTR_NAME_ALIGNMENT_SIZE") ? Common::toQWord(device->getValueFor("ATTR_NAME_ALIGNMENT_SIZE")) : 512;
    const unsigned long long blockSize =
        device && device->hasAttribute("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE")
            ? Common::toQWord(device->getValueFor("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"))
            : 512;
    // This check must stand before the arithmetic below: it keeps the division by blockSize from a
    // zero and logicalDrives.size() - 1 from wrapping round.
    if (array == nullptr || logicalDrives.empty() || blockSize == 0) {
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED"));
        return root;
    }
    const DevicePtr arrayController =
        controller ? (controller->hasAttributeAndIs(ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")
                          ? controller
                          : arrayControllerFinder(device))
                   : DevicePtr();
    const bool mpg = arrayController &&
                     arrayController->hasAttributeAndIs("ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE");
    // Neither n nor mode is const because the minimum and step functions take them by plain
    // reference, though they do not write to them.
    unsigned short n = static_cast<unsigned short>(array->dataDriveList().count());
    bool anyGrouped = false;
    for (const DevicePtr& drive : logicalDrives)
        anyGrouped = anyGrouped || Schema::isParityGroupLevel(drive->getValueFor(Raid));
    // The most blocks alignment can waste on a drive between two logical drives: an alignment of
    // 4096 with blocks of 512 gives 8 - 1 = 7. The search adds this once per drive for each of the
    // gaps.
    const unsigned long long gap = alignment / blockSize > 0 ? alignment / blockSize - 1 : 0;
    const unsigned long long gaps = logicalDrives.size() - 1;
    const unsigned long long usable =
        Common::toQWord(device->getValueFor(PerDrive)) - Conversion::toNumber<unsigned int>(device->getValueFor(RisPerDrive));
    const Core::DeviceList members = Args::associated(*device, DataAssociation);

    CapabilityPtr types = PolicyCapability::closedStringClass(ShrinkType);
    bool anyType = false;
    for (const char* type : {Original, RemoveParityGroups}) {
        // Comparing pointers is enough here, since the loop runs over these very constants.
        bool mode = type == RemoveParityGroups;
        if (mode && !(mpg && anyGrouped))
            continue;
        unsigned short q = 1, s = 1;
        for (const DevicePtr& drive : logicalDrives) {
            q = std::max(q, minimumDriveCount(drive, n, mode));
            s = Conversion::LCM<unsigned short>(s, moduloDriveCount(drive, n, mode));
        }
        const unsigned short top = static_cast<unsigned short>(n / s * s);
        bool found = false;
        // Example: one RAID 5 drive of 1200 blocks, 6 data drives, 500 usable blocks each. Count 3
        // needs 1800 and has 1500; count 4 needs 1600 and has 2000, so q ends at 4 and up to 2
        // drives may go.
        while (q < top) {
            const unsigned long long need = totalBlocksForDriveCount(device, n, q, mode) + q * gap * gaps;
            if (static_cast<unsigned long long>(q) * usable >= need) {
                found = true;
                break;
            }
            q = static_cast<unsigned short>(q + s);
        }
        // The minimum need not be a multiple of the step, so a count that fits can still lie less
        // than one step below n. With n 6, s 2 and q 5, taking out 2 drives would leave 4, below
        // q.
        if (!found || q + s > n) {
            root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED"));
            continue;
        }
        // The flag is set for exactly one offered type: the original type where it is possible,
        // else the removal of parity groups.
        CapabilityPtr typeInstance = Args::instance(type, !mode || !anyType);
        // The largest removal is rounded down to whole steps: n 6, q 3 and s 2 allow 2 drives, not
        // 3.
        Args::offerTypeWithDrives(types, typeInstance, s, (n - q) / s * s, s, members);
        anyType = true;
    }
    Args::offerTypes(root, types, anyType);
    return root;
}

Core::OperationReturn WriteShrinkArray::visit(Schema::Array& array)
{
    namespace Status = Interface::KAVUMod::OperationReturn;
    Core::OperationReturn result = Args::requireArgument(*this, ShrinkType);
    const DevicePtr arrayPtr = array.getDevicePtr();
    const DevicePtr controller = storageSystemFinder(arrayPtr);
    // A map rather than a count, so an id given twice marks the same drive and counts once in r.
    PhysicalDriveMap removal = Schema::emptyPhysicalDriveMap(array.maxPhysicalUnits());
    Args::forEachDriveId(*this, [&](const std::string& id) {
        const DevicePtr found = Args::deviceWithId(controller, id);
        // Only a physical drive can leave the array: a unique id of any
        // other device is refused as one naming none.
        if (dynamic_cast<const Schema::PhysicalDrive*>(found.get()) == nullptr)
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
        else
            removal.set(driveNumber(*found));
        return true;
    });
    // The least common multiple of 512 and the native block sizes of the drives that stay: one
    // staying drive of 4096 raises it to 4096, while one that leaves has no say.
    unsigned int multiple = 512;
    for (const DevicePtr& member : Args::associated(array, DataAssociation))
        if (!removal.isSet(driveNumber(*member)))
            multiple = Conversion::LCM<unsigned int>(
                Conversion::toNumber<unsigned int>(member->getValueFor("ATTR_NAME_NATIVE_BLOCK_SIZE")), multiple);
    bool mode = getArgValue(ShrinkType) == RemoveParityGroups;
    unsigned short n = static_cast<unsigned short>(array.dataDriveList().count());
    const unsigned short r = static_cast<unsigned short>(removal.count());
    unsigned short minimum = 1, step = 1;
    unsigned long long used = 0;
    for (const DevicePtr& drive : Schema::devicesDown(arrayPtr, {{ATTR_NAME_TYPE, LogicalDriveType}})) {
        minimum = std::max(minimum, minimumDriveCount(drive, n, mode));
        step = Conversion::LCM<unsigned short>(step, moduloDriveCount(drive, n, mode));
        used += Common::toQWord(drive->getValueFor(TotalBlocks));
    }
    // Signed, so that more removals than data drives give a negative number that falls below the
    // minimum instead of wrapping to a large count. The space check below runs only after this one
    // has passed, so its cast sees a positive number.
    const int remaining = static_cast<int>(n) - static_cast<int>(r);
    if (Args::succeeded(result) && (remaining < static_cast<int>(minimum) || r % step != 0))
        result = Args::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS");
    const unsigned long long usable = Common::toQWord(array.getValueFor(PerDrive)) -
                                      Conversion::toNumber<unsigned int>(array.getValueFor(RisPerDrive));
    if (Args::succeeded(result) && used > usable * static_cast<unsigned long long>(remaining))
        result = Args::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ENOUGH_SPACE_ON_PHYSICAL_DRIVE");
    // A single spare below the smallest staying data drive costs the array its whole spare list,
    // not just that spare.
    if (array.spareDriveList().count() != 0 && !isSpareDriveSizeOK(array, controller, removal)) {
        PhysicalDriveMap none = array.spareDriveList();
        none.clearAll();
        array.SpareDriveListIs(none);
    }
    // Argument and count problems gathered above end here, before any plan is committed.
    if (!Args::succeeded(result))
        return result;
    return Args::commitPlan(arrayPtr, [&](VirtualArray& plan) { plan.Shrink(removal, mode, multiple); }, false);
}

} // namespace Operations
