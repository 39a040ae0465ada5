/*
 * Works out which physical drives suit an array, and by how many data drives the array can shrink
 * or grow. Drive lists come from one filter that searches below the array's controller, then drops
 * drives by status, interface and size. The shrink and expansion calculations merge the demands of
 * the array's logical drives into common steps, then test drive counts against block space or
 * controller memory. Both treat two variants apart: changing the drives per parity group and
 * changing the number of groups. Results go into the returned struct or the caller's references;
 * nothing is kept between calls.
 */
#include "operations/config/plans/DataDriveSelection.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/WriteMoveArray.h"
#include "operations/config/arrays/transformations/WriteShrinkArray.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/search/DevicesDown.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* StripeSize = "ATTR_NAME_STRIPE_SIZE";
constexpr const char* ParityGroups = "ATTR_NAME_PARITY_GROUP_COUNT";
constexpr const char* Interface = "ATTR_NAME_INTERFACE";
constexpr const char* Shingled = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
constexpr const char* SafeStripe = "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE";
constexpr const char* CacheSize = "ATTR_NAME_TRANSFORMATION_CACHE_SIZE";
// The value plus and times settle on when the true result does not fit the type.
constexpr unsigned long long Most = std::numeric_limits<unsigned long long>::max();

// Drive statuses that keep a drive out of every list, in the order tested.
constexpr const char* RefusedStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
};

bool isLevel(const std::string& level, std::initializer_list<const char*> levels)
{
    for (const char* one : levels)
        if (level == one)
            return true;
    return false;
}

// Sums and products of block counts stop at the largest value instead of
// wrapping round to a small one that would fit.
unsigned long long plus(unsigned long long a, unsigned long long b) { return a > Most - b ? Most : a + b; }
unsigned long long times(unsigned long long a, unsigned long long b)
{
    // The test for 0 guards the division, and dividing first finds an overflow without causing
    // one.
    return a != 0 && b > Most / a ? Most : a * b;
}

// A device that is not a Schema::Array counts as having 0 data drives.
uint16_t dataDriveCountOf(const Core::Device& array)
{
    const auto* plain = dynamic_cast<const Schema::Array*>(&array);
    return plain == nullptr ? 0 : static_cast<uint16_t>(plain->dataDriveList().count());
}

unsigned long long arrayUsable(const Core::Device& array)
{
    return Common::toQWord(array.getValueFor("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE")) -
           Common::toDWord(array.getValueFor("ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE"));
}

// Only a missing attribute gives 512. One that is present with the value 0 comes back as 0, which
// gapAllowance has to handle before it divides.
unsigned long long sizeOr512(const Core::Device& device, const char* name)
{
    if (!device.hasAttribute(name))
        return 512;
    return Common::toQWord(device.getValueFor(name));
}

// The blocks one alignment gap can waste on a drive. An alignment below
// the block size wastes nothing; a block size of 0 (a drive the array read
// could not identify) counts as 512.
unsigned long long gapAllowance(const Core::Device& array)
{
    const unsigned long long alignment = sizeOr512(array, "ATTR_NAME_ALIGNMENT_SIZE");
    unsigned long long blockSize = sizeOr512(array, "ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE");
    if (blockSize == 0)
        blockSize = 512;
    // With an alignment of 4096 and blocks of 512 this gives 4096 / 512 - 1 = 7 blocks. The
    // comparison first keeps the quotient at 1 or more, so the subtraction cannot wrap.
    return alignment < blockSize ? 0 : alignment / blockSize - 1;
}

// The running limits of one shrink variant.
struct ShrinkRule {
    uint16_t minimum = 1;
    uint16_t step = 1;
    void atLeast(unsigned long long k)
    {
        // The cap at 0xFFFF keeps a large product from being cut to a small minimum by the cast to
        // 16 bits.
        if (minimum < k)
            minimum = static_cast<uint16_t>(std::min<unsigned long long>(k, 0xFFFF));
    }
    void inSteps(unsigned long long k)
    {
        // The least common multiple keeps the step divisible by what earlier logical drives asked
        // for.
        step = Conversion::LCM<uint16_t>(step, static_cast<uint16_t>(std::min<unsigned long long>(k, 0xFFFF)));
    }
};

// Whether a grown full stripe stays within `limit`.
bool stripeFits(unsigned long long drives, unsigned long long stripe, unsigned long long divisor,
                unsigned long long limit)
{
    // The divisor must not be 0. It starts at 1 in GetExpansionParams, which takes over a parity
    // group count only after ruling out 0. A product that overflows stays at the largest value
    // instead of wrapping to one that would seem to fit.
    return times(drives, stripe) / divisor <= limit;
}

// The most of `add` drives (in multiples of `step`) whose full stripe fits
// `limit`; sets `possible` false and `limited` true when none does.
void fitToMemory(uint32_t n, uint32_t add, uint32_t step, unsigned long long stripe, unsigned long long divisor,
                 unsigned long long limit, bool& possible, bool& limited, uint32_t& most)
{
    // When the whole of `add` fits, nothing is written: the caller has already set `most` to
    // `add`.
    if (stripeFits(static_cast<unsigned long long>(n) + add, stripe, divisor, limit))
        return;
    // There is no smaller multiple of the step left to try.
    if (add <= step) {
        possible = false;
        limited = true;
        return;
    }
    // Counts down from the largest candidate, so the first fit is the most. With n = 4, add = 6,
    // step = 2, a stripe of 256, divisor 1 and limit 2048, ten drives need 2560, while eight need
    // 2048 and give most = 4. The conditional ends the loop at 0, where a plain unsigned
    // subtraction could wrap.
    for (uint32_t c = add - step; c > 0; c = c > step ? c - step : 0) {
        if (stripeFits(static_cast<unsigned long long>(n) + c, stripe, divisor, limit)) {
            most = c;
            return;
        }
    }
    possible = false;
    limited = true;
}

} // namespace

unsigned long long usableDriveBlocks(const Core::Device& drive)
{
    const unsigned long long total = Common::toQWord(drive.getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
    const unsigned long long reserved = Common::toQWord(drive.getValueFor("ATTR_NAME_RIS_BLOCKS"));
    // A drive whose reserved blocks reach or exceed its total has no usable space. Unsigned
    // subtraction would otherwise turn that into a huge size that passes the size test of
    // compatibleDrives.
    return total > reserved ? total - reserved : 0;
}

unsigned long long minimumDriveSize(Common::shared_ptr<Core::Device> array, bool usedSpaceOnly)
{
    if (!array)
        return 0;
    // The full size is what each drive of the array offers now; the other case leaves the figure
    // to WriteMoveArray.
    if (!usedSpaceOnly)
        return arrayUsable(*array);
    return WriteMoveArray::minimumDriveSize(array);
}

namespace {

// The compatible drives of GetCompatibleDriveList; with `unassignedOnly`
// only the unassigned ones among them, which the controller's search then
// picks out before any drive is looked at.
void compatibleDrives(const DevicePtr& array, Core::DeviceList& drives, bool usedSpaceOnly, bool sameInterface,
                      bool unassignedOnly)
{
    // Clearing comes before the null test, so a null array yields an empty list and not the
    // caller's old entries.
    drives.clear();
    if (!array)
        return;
    const DevicePtr controller = arrayControllerFinder(array);
    // These strings must outlive the searches below, whose criteria hold pointers into them.
    const std::string interface = array->getValueFor(Interface);
    const std::string shingled = array->getValueFor(Shingled);
    // The controller's drives of the wanted kind: a list the searches of a
    // pass share, looked up without a finder being made.
    constexpr const char* DriveType = "ATTR_NAME_DRIVE_TYPE";
    constexpr const char* Unassigned = "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
    constexpr const char* PhysicalDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
    // Without a controller the search result is an empty list, so the loop below needs no case of
    // its own for it.
    Common::shared_ptr<const Core::DeviceList> searched;
    if (!controller)
        searched = Common::shared_ptr<const Core::DeviceList>(new Core::DeviceList());
    else if (sameInterface && unassignedOnly)
        searched = Schema::sharedDevicesDown(controller, {{ATTR_NAME_TYPE, PhysicalDrive},
                                                          {Interface, interface.c_str()},
                                                          {Shingled, shingled.c_str()},
                                                          {DriveType, Unassigned}});
    else if (sameInterface)
        searched = Schema::sharedDevicesDown(
            controller, {{ATTR_NAME_TYPE, PhysicalDrive}, {Interface, interface.c_str()}, {Shingled, shingled.c_str()}});
    else if (unassignedOnly)
        searched = Schema::sharedDevicesDown(controller, {{ATTR_NAME_TYPE, PhysicalDrive}, {DriveType, Unassigned}});
    else
        searched = Schema::sharedDevicesDown(controller, {{ATTR_NAME_TYPE, PhysicalDrive}});
    const Core::DeviceList& found = *searched;
    // Worked out once, as the need depends on the array alone and not on the drive looked at.
    const unsigned long long need = minimumDriveSize(array, usedSpaceOnly);
    // With predictive spare rebuild enabled on the controller, a drive with a predictive failure
    // status is refused as well; otherwise that status does not rule it out.
    const bool predictive = controller && controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD",
                                                                        "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    for (const DevicePtr& drive : found) {
        const std::string status = drive->getValueFor("ATTR_NAME_STATUS");
        bool refused = false;
        for (const char* one : RefusedStatuses)
            refused = refused || status == one;
        if (refused || (predictive && status == "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"))
            continue;
        // With sameInterface false the list holds drives of other interfaces only, not of both
        // kinds. The search was not narrowed by interface or shingled recording in that case, so
        // the array's own interface is dropped here.
        if (!sameInterface && drive->getValueFor(Interface) == interface)
            continue;
        // A drive of exactly the needed size is kept.
        if (usableDriveBlocks(*drive) < need)
            continue;
        drives.push_back(drive);
    }
}

} // namespace

void GetCompatibleDriveList(Common::shared_ptr<Core::Device> array, Core::DeviceList& drives, bool usedSpaceOnly,
                            bool sameInterface)
{
    compatibleDrives(array, drives, usedSpaceOnly, sameInterface, false);
}

uint32_t GetUnassignedDriveList(Common::shared_ptr<Core::Device> array, Core::DeviceList& drives, bool usedSpaceOnly,
                                bool sameInterface)
{
    // compatibleDrives clears the list it is given, so a local one is filled and then appended.
    // What the caller already had in `drives` stays, and the returned count covers only the drives
    // added here.
    Core::DeviceList unassigned;
    compatibleDrives(array, unassigned, usedSpaceOnly, sameInterface, true);
    for (const DevicePtr& drive : unassigned)
        drives.push_back(drive);
    return static_cast<uint32_t>(unassigned.size());
}

ShrinkParams GetShrinkParams(Common::shared_ptr<Core::Device> array, uint16_t& dataDriveCount)
{
    ShrinkParams params;
    // Set before the null test so that the caller reads 0, not an old value, for a null array.
    dataDriveCount = 0;
    if (!array)
        return params;
    const uint16_t n = dataDriveCountOf(*array);
    dataDriveCount = n;
    const Core::DeviceList logicalDrives = logicalDriveFinder(array);
    // One rule for each variant: `drives` keeps the group count and takes drives out of the
    // groups, `groups` takes out whole groups.
    ShrinkRule drives, groups;
    // A RAID 50 or 60 logical drive without a parity group has no drives
    // per group to count: neither variant can be worked out for its array.
    bool groupless = false;
    for (const DevicePtr& drive : logicalDrives) {
        const std::string level = drive->getValueFor(Raid);
        if (isLevel(level, {"ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10"})) {
            drives.atLeast(2), drives.inSteps(2), groups.atLeast(2), groups.inSteps(2);
        } else if (isLevel(level, {"ATTR_VALUE_RAID_1ZDQ", "ATTR_VALUE_RAID_10ZDQ"})) {
            drives.atLeast(3), drives.inSteps(3), groups.atLeast(3), groups.inSteps(3);
        } else if (level == "ATTR_VALUE_RAID_5") {
            drives.atLeast(3), groups.atLeast(3);
        } else if (level == "ATTR_VALUE_RAID_6") {
            drives.atLeast(4), groups.atLeast(4);
        } else if (isLevel(level, {"ATTR_VALUE_RAID_50", "ATTR_VALUE_RAID_60"})) {
            // Set before the count is tested, so the array is reported as having parity groups
            // even when the count is 0.
            params.bHasParityGroups = true;
            const uint16_t g = Common::toWord(drive->getValueFor(ParityGroups));
            if (g == 0) {
                groupless = true;
                continue;
            }
            // Every group must keep 3 drives for RAID 50 or 4 for RAID 60, and loses drives
            // evenly. Twelve RAID 50 drives in 3 groups give a minimum of 9 and a step of 3.
            drives.atLeast(static_cast<unsigned long long>(level == "ATTR_VALUE_RAID_50" ? 3 : 4) * g);
            drives.inSteps(g);
            // At least two whole groups must remain. Twelve drives in 3 groups make 4 per group,
            // hence a minimum of 8 and a step of 4.
            groups.atLeast(2ULL * (n / g));
            groups.inSteps(n / g);
        }
    }

    const unsigned long long usable = arrayUsable(*array);
    // There is one gap between neighbouring logical drives; the test for an empty list keeps 0 - 1
    // from wrapping.
    const unsigned long long gaps = logicalDrives.empty() ? 0 : logicalDrives.size() - 1;
    const unsigned long long gap = gapAllowance(*array);

    // Stays at the present count unless a smaller one proves to have room.
    params.dwDrivesMinCount = n;
    params.dwDrivesStep = drives.step;
    const int signedN = n;
    // The subtraction is done in signed int: a step larger than n gives a negative number, which
    // fails the comparison before the cast below could wrap it.
    if (!groupless && drives.minimum <= signedN - drives.step && drives.minimum < n) {
        uint16_t m = static_cast<uint16_t>(n - drives.step);
        // Tries ever smaller counts and keeps the last that fits. RAID 5 on 6 drives tries 5, 4
        // and 3, and the first count without enough room ends the search.
        for (;;) {
            bool mode = false;
            const unsigned long long available = times(m, usable);
            const unsigned long long needed =
                plus(totalBlocksForDriveCount(array, n, m, mode), times(times(gaps, m), gap));
            if (available < needed)
                break;
            params.bDrivesPossible = true;
            params.dwDrivesMinCount = m;
            // Tested before m is lowered, since this int difference may be negative while m may
            // not.
            if (m - drives.step < drives.minimum)
                break;
            m = static_cast<uint16_t>(m - drives.step);
        }
    }

    // Unlike the drives variant, this starts at the rule's minimum, so it says nothing about room
    // until bGroupsPossible is true.
    params.dwGroupsMinCount = groups.minimum;
    params.dwGroupsStep = groups.step;
    params.bGroupsPossible = false;
    if (!groupless && params.bHasParityGroups && groups.minimum <= signedN - groups.step) {
        uint16_t m = static_cast<uint16_t>(n - groups.step);
        for (;;) {
            bool mode = true;
            if (times(m, usable) < totalBlocksForDriveCount(array, n, m, mode))
                break;
            params.dwGroupsMinCount = m;
            // This variant counts as possible only when the walk reaches the minimum exactly.
            // Running out of room on the way leaves the flag false, even though dwGroupsMinCount
            // then holds a larger count that did fit.
            if (m == groups.minimum) {
                params.bGroupsPossible = true;
                break;
            }
            if (m - groups.step < groups.minimum)
                break;
            m = static_cast<uint16_t>(m - groups.step);
        }
    }
    return params;
}

ExpansionParams GetExpansionParams(Common::shared_ptr<Core::Device> array, Common::shared_ptr<Core::Device> controller,
                                   uint16_t maxDrivesPerArray)
{
    ExpansionParams params;
    Core::DeviceList candidates;
    const uint32_t unassigned = GetUnassignedDriveList(array, candidates, false, true);
    // A null array also ends here, because its list is empty; the dereference below relies on
    // that.
    if (unassigned == 0)
        return params;
    const uint32_t n = dataDriveCountOf(*array);
    const uint32_t room = std::min<uint32_t>(unassigned, static_cast<uint32_t>(maxDrivesPerArray) - n);
    // `unassigned` is not 0 at this point, so no room means that the array already has
    // maxDrivesPerArray data drives.
    if (room == 0) {
        params.bArrayFull = true;
        return params;
    }
    const Core::DeviceList logicalDrives = logicalDriveFinder(array);
    params.dwDrivesStep = 1;
    params.dwGroupsStep = 1;
    // The drives variant is assumed possible for an array with logical drives until a later test
    // rules it out. The groups variant needs a logical drive with a parity group count.
    params.bDrivesPossible = !logicalDrives.empty();
    unsigned long long reference = 0, divisor = 1, plainParity = 0;
    bool paritySeen = false;
    // A parity group count of 0 has no drives per group: neither variant
    // can be worked out for the array.
    bool groupless = false;
    for (const DevicePtr& drive : logicalDrives) {
        const std::string level = drive->getValueFor(Raid);
        const unsigned long long stripe = Common::toWord(drive->getValueFor(StripeSize));
        if (isLevel(level, {"ATTR_VALUE_RAID_0", "ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10", "ATTR_VALUE_RAID_1E"})) {
            reference = stripe;
            continue;
        }
        if (isLevel(level, {"ATTR_VALUE_RAID_1ZDQ", "ATTR_VALUE_RAID_10ZDQ"})) {
            params.dwDrivesStep = Conversion::LCM<uint32_t>(params.dwDrivesStep, 3);
            params.dwGroupsStep = Conversion::LCM<uint32_t>(params.dwGroupsStep, 3);
            reference = stripe;
            continue;
        }
        unsigned long long g = 1;
        if (drive->hasAttribute(ParityGroups)) {
            params.bHasParityGroups = true;
            params.bGroupsPossible = true;
            g = Common::toWord(drive->getValueFor(ParityGroups));
            if (g == 0) {
                groupless = true;
                continue;
            }
            // Growing the groups takes one drive for each of them, adding a group takes as many
            // drives as one holds now. With n = 12 and g = 3 the steps are 3 and 4.
            params.dwDrivesStep = Conversion::LCM<uint32_t>(params.dwDrivesStep, static_cast<uint32_t>(g));
            params.dwGroupsStep = Conversion::LCM<uint32_t>(params.dwGroupsStep, static_cast<uint32_t>(n / g));
        } else {
            // Kept apart for the groups variant, whose memory test looks only at the largest
            // stripe among these ungrouped logical drives.
            plainParity = std::max(plainParity, stripe);
        }
        paritySeen = true;
        // Compares the stripe per parity group, in whole numbers: 512 over 2 groups counts as 256
        // and does not displace an ungrouped 256.
        if (stripe / g > reference / divisor) {
            reference = stripe;
            divisor = g;
        }
    }
    // Tested after the loop, so a later logical drive cannot turn a variant back on.
    if (groupless) {
        params.bDrivesPossible = false;
        params.bGroupsPossible = false;
        return params;
    }
    // Without a controller both limits are 0, but safeKnown is then false and they are not used.
    const bool safeKnown = controller && controller->hasAttribute(SafeStripe);
    const unsigned long long safe = controller ? Common::toQWord(controller->getValueFor(SafeStripe)) : 0;
    const unsigned long long cache = controller ? Common::toQWord(controller->getValueFor(CacheSize)) : 0;

    if (params.bDrivesPossible) {
        // Rounds the room down to whole steps: 7 free places with a step of 3 give 6, while 2 give
        // 0 and rule the variant out.
        const uint32_t add = room / params.dwDrivesStep * params.dwDrivesStep;
        if (add < params.dwDrivesStep) {
            params.bDrivesPossible = false;
            params.bDrivesMemoryLimited = false;
        } else {
            params.dwDrivesMax = add;
            // The memory test runs only if the controller reports a safe stripe size. That size
            // counts as a limit once a parity level was seen; otherwise the cache size alone
            // decides.
            if (safeKnown)
                fitToMemory(n, add, params.dwDrivesStep, reference, divisor,
                            paritySeen ? std::min(cache, safe) : cache, params.bDrivesPossible,
                            params.bDrivesMemoryLimited, params.dwDrivesMax);
        }
    }
    if (params.bGroupsPossible) {
        const uint32_t add = room / params.dwGroupsStep * params.dwGroupsStep;
        if (add < params.dwGroupsStep) {
            params.bGroupsPossible = false;
            params.bGroupsMemoryLimited = false;
        } else {
            params.dwGroupsMax = add;
            // Without an ungrouped parity stripe there is nothing to test, and the full `add`
            // stands.
            if (safeKnown && plainParity != 0)
                fitToMemory(n, add, params.dwGroupsStep, plainParity, 1, std::min(safe, cache),
                            params.bGroupsPossible, params.bGroupsMemoryLimited, params.dwGroupsMax);
        }
    }
    return params;
}

} // namespace Operations
