// CREATE: the drive checks, the segment each drive gives for the RAID
// level, the legs of nested levels and their spread over enclosures, and
// the rest of the drive description.
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/logical/Create.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <cstring>

namespace {


// Rounds up, so the parts together never hold less than the whole: 1000 blocks over 3 drives give
// 334 each. A divisor of zero gives 0 instead of a division fault.
uint64_t ceilDiv(uint64_t value, uint64_t by)
{
    return by == 0 ? 0 : (value + by - 1) / by;
}

// Leaves `out` untouched when no row has this drive count, so a caller that drops the result must
// clear `out` beforehand, as cycleFor does. With duplicate counts the last row would win.
bool findRow(const CycleRow* rows, size_t count, unsigned drives, CycleRow& out)
{
    bool found = false;
    for (size_t i = 0; i < count; ++i)
        if (rows[i].count == drives) {
            out = rows[i];
            found = true;
        }
    return found;
}

// The largest stripe in KB a cycle of p + d stripes allows.
int largestStripe(unsigned stripes)
{
    // 8192 is the 8 MB bound in KB, so t is the stripe that would just fill it. The ladder below
    // then rounds down to a power of two: 20 stripes give 409, hence 256.
    const unsigned t = stripes == 0 ? 0 : 8192 / stripes;
    if (t >= 512 && t < 1024)
        return 512;
    if (t >= 256 && t < 512)
        return 256;
    if (t >= 128 && t < 256)
        return 128;
    if (t >= 64 && t < 128)
        return 64;
    return 1;
}

// The cycle row for `drives`, and the check that one cycle stays within
// 8 MB; 0, 1 (no row) or 5 (stripe too large).
int cycleFor(SegmentPlan& plan, int tableLevel, unsigned drives, CycleRow& row)
{
    // The row is cleared first because the table getters write nothing on a miss. The count test
    // below then sees 0 instead of an earlier row.
    row = CycleRow{0, 0, 0};
    if (tableLevel == RAID_5)
        Create::get_raid5_params(row, drives, RAID_5);
    else
        Create::get_raid6_params(row, drives, tableLevel);
    // The getters return nothing, so a count that differs from `drives` is the only sign that the
    // table has no such row. The test for zero data also protects the divisions by row.data in
    // planSegments.
    if (row.count != drives || row.data == 0)
        return 1;
    // One cycle is a stripe for each parity and data part. A 256 KB stripe with 40 of them makes
    // 10485760 bytes, above the bound, and the user is told 128k, as 8192 / 40 is 204. The cast
    // keeps the product in 64 bits.
    const uint64_t cycleBytes = static_cast<uint64_t>(plan.stripeSizeKb) * 1024 * (row.parity + row.data);
    // A Tembra device is exempt from the bound. Its stripe size is set from the controller type by
    // loadArgumentsTembra, not chosen by the user.
    if (cycleBytes > 8388608 && !plan.tembraForm) {
        plan.maximumStripeKb = largestStripe(row.parity + row.data);
        std::fprintf(stdout, "The maximum stripe size allowed for the selected configuration is %dk.\n",
                     plan.maximumStripeKb);
        return 5;
    }
    return 0;
}

} // namespace

// The unnamed last parameter is not used; it gives the method the same shape as get_raid6_params.
// `out` keeps its old content when the table has no row for `count`.
void Create::get_raid5_params(CycleRow& out, unsigned count, int)
{
    size_t rows = 0;
    const CycleRow* table = CreateLevels::raid5Cycles(rows);
    findRow(table, rows, count, out);
}

// Only RAID_6_REED_SOLOMON selects the Reed-Solomon table, and every other level gets the plain
// one. A RAID 60 caller must therefore pass the level of its legs, not its own, as planSegments
// does.
void Create::get_raid6_params(CycleRow& out, unsigned count, int level)
{
    size_t rows = 0;
    const CycleRow* table = level == RAID_6_REED_SOLOMON ? CreateLevels::raid6ReedSolomonCycles(rows)
                                        : CreateLevels::raid6Cycles(rows);
    findRow(table, rows, count, out);
}

// Nested levels scale with the legs, so RAID 50 with 3 legs needs 9 drives. A negative leg count
// is taken as 0, which makes the nested minimum 0 and leaves it to the level's own checks to
// refuse it. Levels without a case, such as a spanned volume, need 2.
unsigned Create::minimumDriveCount(int level, int legs, bool secondFamily)
{
    const unsigned l = legs < 0 ? 0 : static_cast<unsigned>(legs);
    switch (level) {
    case RAID_0: return secondFamily ? 1 : 2;
    case RAID_1: return 2;
    case RAID_1E:
    case RAID_5: return 3;
    case RAID_5EE:
    case RAID_6:
    case RAID_6_REED_SOLOMON: return 4;
    case RAID_10: return 2 * l;
    case RAID_50: return 3 * l;
    case RAID_60:
    case RAID_60_REED_SOLOMON: return 4 * l;
    case RAID_SIMPLE_VOLUME: return 1;
    case RAID_1E0: return 6;
    default: return 2;
    }
}

// Works on the plan alone and touches no controller, so all its input must be in the plan
// beforehand. It returns 0, 1 for an unfit drive count, leg count or level, 4 for a JBOD that
// cannot be used, or 5 for a stripe that is too large. segmentBlocks is written only on success,
// but legCount and noInit may already have changed when a later check refuses.
int Create::planSegments(SegmentPlan& plan)
{
    const unsigned n = plan.driveCount;
    uint64_t s = plan.sizeBlocks;
    uint64_t g = 0;
    plan.groupsAssigned = false;
    // This uses the leg count as it came in, before RAID 10 replaces it below: with 2 legs, a RAID
    // 10 needs at least 4 drives. It also guarantees that n is not zero in the divisions that
    // follow.
    if (n < minimumDriveCount(plan.level, plan.legCount, plan.secondFamily))
        return 1;
    CycleRow row{0, 0, 0};
    switch (plan.level) {
    case RAID_0:
        g = ceilDiv(s, n);
        plan.noInit = true;
        break;
    case RAID_1: g = s; break;
    // A spanned volume joins its members end to end: they share the size.
    case RAID_SPANNED_VOLUME: g = ceilDiv(s, n); break;
    // Every block is stored twice, so each drive's share is doubled: 3000 blocks on 3 drives need
    // segments of 2000.
    case RAID_1E: g = ceilDiv(s, n) * 2; break;
    case RAID_10:
        if (n % 2 != 0)
            return 1;
        // The incoming leg count is replaced so that each leg is a mirrored pair: 4 drives make 2
        // legs and 8 make 4.
        plan.legCount = n > 5 ? static_cast<int>(n / 2) : 2;
        plan.groupsAssigned = true;
        g = ceilDiv(s, n) * 2;
        break;
    case RAID_5: {
        int code = cycleFor(plan, RAID_5, n, row);
        if (code != 0)
            return code;
        // The size is split over the data parts of a cycle, grown by the parity parts and shared
        // among the drives. With 1 parity and 2 data parts on 3 drives, 2000 blocks give 3 * 1000
        // / 3 = 1000. The divisions round down here, and the alignment further down rounds up.
        g = (row.parity + row.data) * (s / row.data) / n;
        break;
    }
    // Two drives' worth of space holds no data. The minimum of 4 drives checked above keeps n - 2
    // positive.
    case RAID_5EE: g = ceilDiv(s, n - 2); break;
    case RAID_50:
    case RAID_60:
    case RAID_60_REED_SOLOMON: {
        const unsigned legs = static_cast<unsigned>(plan.legCount);
        // The leg test must come first: it stops the evaluation before n % legs could divide by
        // zero.
        if (plan.legCount < 2 || n % legs != 0)
            return 1;
        const unsigned perLeg = n / legs;
        if (perLeg < (plan.level == RAID_50 ? 3u : 4u))
            return 1;
        plan.groupsAssigned = true;
        if (plan.level == RAID_50) {
            // Each leg gives up one drive's worth to parity, so 6 drives in 2 legs share 4000
            // blocks as 1000 each.
            g = ceilDiv(s, n - legs);
        } else {
            // The cycle is that of one leg, so the lookup uses the leg's drive count and the
            // matching RAID 6 level.
            int code = cycleFor(plan, plan.level == RAID_60_REED_SOLOMON ? RAID_6_REED_SOLOMON : RAID_6, perLeg, row);
            if (code != 0)
                return code;
            // Computes the segment as if one leg held everything, then divides by the legs. With 2
            // parity and 2 data parts, 4 drives per leg and 2 legs, 8000 blocks give 4000 * 4 / 4
            // / 2 = 2000.
            g = (s / row.data) * (row.parity + row.data) / perLeg / legs;
        }
        break;
    }
    case RAID_6:
    case RAID_6_REED_SOLOMON: {
        int code = cycleFor(plan, plan.level, n, row);
        if (code != 0)
            return code;
        g = (row.parity + row.data) * (s / row.data) / n;
        break;
    }
    case RAID_SIMPLE_VOLUME:
        // A JBOD that becomes a simple volume is not cut to a requested size: the size is dropped
        // and the segment comes out as 0.
        if (plan.containsJbod)
            s = 0;
        g = s;
        plan.noInit = true;
        break;
    default: return 1;
    }

    // The JBOD rules come after the switch, so an unfit drive count or stripe is reported before a
    // JBOD. Only a simple volume made from exactly one JBOD passes with convertJbod set.
    plan.convertJbod = false;
    if (plan.containsJbod) {
        if (plan.level != RAID_SIMPLE_VOLUME) {
            std::fputs("One or more of the selected disks is a JBOD.\n", stderr);
            return 4;
        }
        if (n > 1) {
            std::fputs("Only one JBOD at a time may be converted to a simple volume.\n", stderr);
            return 4;
        }
        plan.convertJbod = true;
    }
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "size = %u MB, segment size = %u MB, segment size*drives = %u MB\n",
                     static_cast<unsigned>(s / 2048), static_cast<unsigned>(g / 2048),
                     static_cast<unsigned>(g * n / 2048));
    // Size 0 is what the MAX form leaves, so there is no segment to align yet and 0 is handed on.
    if (s == 0) {
        g = 0;
    } else {
        // The unit is one stripe in 512-byte blocks, but at least 128 blocks (64 KB). A 16 KB
        // stripe still aligns to 128, and a 256 KB stripe to 512, which turns a segment of 1000
        // into 1024.
        const uint64_t unit = plan.stripeSizeKb < 64 ? 128 : 2 * static_cast<uint64_t>(plan.stripeSizeKb);
        g = ceilDiv(g, unit) * unit;
        // A firmware-API adapter takes each member of a RAID 6 (or of a
        // RAID 60's leg) in whole units of (p + d) / n megabytes, its cycle
        // over the members: a segment between two of them would make the
        // drive smaller than asked. A whole number of megabytes is a whole
        // number of stripes.
        const bool raid6 = plan.level == RAID_6 || plan.level == RAID_6_REED_SOLOMON || plan.level == RAID_60 ||
                           plan.level == RAID_60_REED_SOLOMON;
        // row.count is nonzero only where cycleFor found a row. This rounding must follow the
        // stripe alignment, because its result has to stand: with a member unit of 3 MB, or 6144
        // blocks, a segment of 10240 grows to 12288.
        if (raid6 && !plan.secondFamily && row.count != 0) {
            const uint64_t cycleUnit = uint64_t{Raid6Cycles::memberUnitMegabytes(row)} * 2048;
            g = ceilDiv(g, cycleUnit) * cycleUnit;
        }
    }
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "aligned segment size = %u MB\n", static_cast<unsigned>(g / 2048));
    plan.segmentBlocks = g;
    return 0;
}

// Checks the targets in spec->chunks against the controller and each other, and returns 0 or the
// code of the first rule broken. It also sets containsJbod and driveBlockSize, and may rescale
// sizeBlocks, so it must run before segmentSize and only once per request: a second run would
// divide the size again.
int Create::checkDrivesAndSize(Adapter* controller)
{
    // 2147483647 in arrayNumber means that no array was named.
    const bool withArray = arrayNumber != 2147483647;
    containsJbod = false;
    driveBlockSize = -1;
    // A second-family request that names an array carries an array number in its chunk, not drive
    // addresses, so there are no drives to look up. driveBlockSize then stays at -1.
    if (!(secondFamily && withArray)) {
        HardDrive* first = nullptr;
        bool uneven = false;
        const int segmentLimit = controller->getLimit(LIMIT_MAX_ARRAYS_PER_DRIVE);
        for (const ChunkSpec& chunk : spec->chunks) {
            HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
            // A drive already assigned to Tembra is accepted only where the controller has the
            // Tembra feature. An address with no drive gets the same code.
            if (drive == nullptr || (drive->TembraAssigned && featureOf(controller, featTB3Supported) < 1))
                return 4;
            // Only chunks that belong to a logical drive count towards the limit, so other kinds
            // of chunk on the drive do not use it up.
            int segments = 0;
            for (Chunk* part : drive->getChunkVector())
                if (part->getChunkType() == CHUNK_TYPE_LOGICAL_MEMBER)
                    ++segments;
            // A controller that reports no segment limit is not held to one.
            if (segmentLimit > 0 && segments >= segmentLimit)
                return 8;
            // The first drive is the reference for block size, interface, media and capacity.
            // Later drives are compared with it, not with their neighbours.
            if (first == nullptr) {
                first = drive;
                driveBlockSize = static_cast<int64_t>(drive->blockSize);
            }
            // With 4K support any block size will do as long as all drives share it. Without it, a
            // single drive of 4096-byte blocks is refused.
            if (featureOf(controller, feat4KSupport) == 1) {
                if (drive->blockSize != first->blockSize)
                    return 10;
            } else if (drive->blockSize == 4096) {
                return 11;
            }
            // The second family never mixes interface types, even when the feature is reported.
            const bool mixingAllowed = featureOf(controller, featMixedArrays) != 0 && !secondFamily;
            if (!mixingAllowed && drive->getInterfaceType() != first->getInterfaceType())
                return 6;
            if (secondFamily) {
                if (drive->nonSpinning != first->nonSpinning)
                    return 12;
                if (!first->nonSpinning && ssdOverProvisioning)
                    return 16;
                const int state = drive->getState();
                if (state != 0 && state != 2 && state != 10) {
                    std::fputs("Task is running on one or more device(s), cannot create array with the "
                               "specified device(s). \n",
                               stdout);
                    return 18;
                }
                // Different capacities do not refuse the request. They are noted here and reported
                // once after the loop, when every drive has passed.
                if (drive->getSize() != first->getSize())
                    uneven = true;
            }
            if (drive->jbod)
                containsJbod = true;
        }
        if (secondFamily) {
            if (!withArray && raidLevel == RAID_1 && driveCount != 2)
                return 1;
        }
        if (uneven)
            std::fputs("Space will be wasted as devices specified are of different sizes.\n", stdout);
    }
    if (secondFamily && withArray) {
        Array* array = Frontend::arrayAt(controller, static_cast<uint64_t>(arrayNumber));
        if (array == nullptr)
            return 4;
        // A size of 0, the MAX form, passes this test whatever space the array has left.
        if (sizeBlocks > array->unUsedSpace)
            return 2;
        if (raidLevel == RAID_1 && array->getDataHardDriveCount() != 2)
            return 1;
    }
    // Sizes arrive in 512-byte blocks, and eight of them make one block of 4096 bytes: 2048000
    // becomes 256000.
    if (driveBlockSize == 4096)
        sizeBlocks /= 8;
    // Size 0 is exempt because it stands for the largest size, not an empty drive. In 512-byte
    // blocks, 20 MB is 40960 and passes while 19 MB is refused; on the second family 16 MB, or
    // 32768, passes and 15 MB does not.
    const uint64_t smallest = secondFamily ? 32639 : 40959;
    if (sizeBlocks != 0 && sizeBlocks <= smallest)
        return 3;
    return 0;
}

// Fills the legs one after another in the order the drives were given: 6 drives in 2 legs get
// groups 0 0 0 1 1 1. planSegments has already checked that the legs divide the drives evenly.
// This is the starting layout, and also the one spreadOverEnclosures falls back to.
void Create::writeGroupsInOrder()
{
    const unsigned perLeg = legCount > 0 ? driveCount / static_cast<unsigned>(legCount) : 0;
    size_t index = 0;
    for (int leg = 0; leg < legCount; ++leg)
        for (unsigned k = 0; k < perLeg && index < spec->chunks.size(); ++k)
            spec->chunks[index++].group = static_cast<uint64_t>(leg);
    parityGroupsAssigned = true;
}

// Carries the members into a SegmentPlan and the results back, so that planSegments stays free of
// this object's state. The controller argument is not used.
int Create::segmentSize(Adapter*)
{
    SegmentPlan plan;
    plan.level = raidLevel;
    plan.sizeBlocks = sizeBlocks;
    plan.driveCount = driveCount;
    plan.stripeSizeKb = stripeSizeKb;
    plan.secondFamily = secondFamily;
    plan.containsJbod = containsJbod;
    plan.tembraForm = tembraForm;
    plan.legCount = legCount;
    plan.noInit = noInit;
    int code = planSegments(plan);
    // These two are copied back before the code is examined, so they can change even when the plan
    // is refused. The rest changes only on success.
    legCount = plan.legCount;
    noInit = plan.noInit;
    if (code != 0)
        return code;
    convertJbod = plan.convertJbod;
    if (plan.groupsAssigned)
        writeGroupsInOrder();
    segmentBlocks = plan.segmentBlocks;
    return 0;
}

// Regroups the drives so that each leg takes one drive from every enclosure in use, and the loss
// of an enclosure then costs a leg only one member. It needs the in-order groups from segmentSize
// in place, because each early return simply leaves them as they are.
void Create::spreadOverEnclosures(Adapter* controller)
{
    constexpr unsigned Enclosures = 32;
    unsigned perEnclosure[Enclosures] = {};
    for (const ChunkSpec& chunk : spec->chunks) {
        HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
        if (drive == nullptr)
            continue;
        // An enclosure number that does not fit the table ends the attempt before anything has
        // been changed.
        if (drive->getEnclosureID() >= Enclosures)
            return;
        ++perEnclosure[drive->getEnclosureID()];
    }
    unsigned holding = 0;
    unsigned each = 0;
    for (unsigned count : perEnclosure) {
        if (count == 0)
            continue;
        // Each enclosure in use must hold the same number of drives, otherwise some leg would need
        // two from the same one.
        if (each != 0 && count != each)
            return;
        each = count;
        ++holding;
    }
    if (holding == 0)
        return;
    // With even counts this equals the drives per enclosure: 8 drives in 2 enclosures make 4 legs
    // of 2. A leg count the user gave is never overridden; if it differs, the in-order layout
    // stays.
    const int legs = static_cast<int>(driveCount / holding);
    if (legsGiven && legs != legCount)
        return;
    // The number of enclosures becomes the number of drives per leg, so it must suit the leg's
    // level: exactly 2 for a mirror, at least 3 for RAID 5 and at least 4 for RAID 6.
    const bool allowed = (raidLevel == RAID_10 && holding == 2) || (raidLevel == RAID_50 && holding >= 3) ||
                         ((raidLevel == RAID_60 || raidLevel == RAID_60_REED_SOLOMON) && holding >= 4);
    if (!allowed)
        return;
    legCount = legs;
    if (QELM_DEBUG != 0) {
        for (unsigned e = 0; e < Enclosures; ++e)
            std::fprintf(stderr, "Enclosure %d, drives %d\n", static_cast<int>(e), static_cast<int>(perEnclosure[e]));
        std::fputs("Enclosure Level Redundancy enabled.\n", stderr);
    }
    for (ChunkSpec& chunk : spec->chunks) {
        HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
        const uint64_t enclosure = drive == nullptr ? Addr::Unset : drive->getEnclosureID();
        // A drive that cannot be placed undoes the partial regrouping, with RAID 10 going back to
        // its usual pairs first. The zero test also keeps the decrement below from wrapping
        // around.
        if (enclosure >= Enclosures || perEnclosure[enclosure] == 0) {
            if (raidLevel == RAID_10)
                legCount = driveCount > 5 ? static_cast<int>(driveCount / 2) : 2;
            writeGroupsInOrder();
            return;
        }
        // The count left in the enclosure doubles as the group number. An enclosure of 4 drives
        // hands out 3, 2, 1, 0, and as each enclosure does the same, every leg gets one drive from
        // each.
        chunk.group = --perEnclosure[enclosure];
    }
}

// Tirvo controllers get at most a write cache setting, Qor controllers get the full set, and for
// others the target keeps what it has. The Qor path also changes the members, not just the target.
void Create::applyCaches(Adapter* controller, LogicalDriveSpec& target)
{
    if (isTirvoController) {
        if (featureOf(controller, featEnableHDDCache) != 0)
            target.writeCache = 2;
        return;
    }
    if (!isQorController)
        return;
    // This reset must come before the defaults below. The two Tembra modes are then filled in
    // again, so a controller with neither feature ends with read mode 2, write mode 1 and policy
    // 0.
    if (!(featureOf(controller, featCacheSupport) >= 1 || featureOf(controller, featTB3Supported) >= 1))
        readCacheMode = writeCacheMode = tembraReadMode = tembraWriteMode = 0;
    if (readCacheMode == 4)
        readCacheMode = 2;
    if (writeCacheMode == 4)
        writeCacheMode = 2;
    if (tembraReadMode == 0)
        tembraReadMode = 2;
    if (tembraWriteMode == 0) {
        tembraWriteMode = 1;
        tembraWritePolicy = 0;
    }
    target.readCache = readCacheMode;
    target.writeCache = writeCacheMode;
    target.ssdReadCache = tembraReadMode;
    target.ssdWriteCache = tembraWriteMode;
    target.ssdWritePolicy = tembraWritePolicy;
}

// First picks a default from the level and controller, then lets the user's METHOD word replace it
// where it applies. A word that is refused only prints a notice and leaves the default. It reads
// noInit, which planSegments sets for RAID 0 and simple volumes, so segmentSize has to run first.
void Create::chooseInitMethod(Adapter* controller)
{
    int method = 0;
    if (noInit) {
        if (isTirvoController && raidLevel != RAID_0 && raidLevel != RAID_SIMPLE_VOLUME)
            method = 2;
        else
            method = tembraForm ? 2 : 3;
    } else if (isTirvoController) {
        method = 1;
    } else if (tembraForm) {
        method = 0;
    } else if ((raidLevel == RAID_1 || raidLevel == RAID_1E || raidLevel == RAID_10) && featureOf(controller, featFastInit) != 0) {
        method = 2;
    }
    constexpr const char* Ignored = "\nInvalid Initialization Method, option ignored.\n";
    // The words are compared exactly in lower case, which works because the loader stores its own
    // table entry and not what the user typed.
    if (methodWord != nullptr) {
        const std::string word = methodWord;
        if (secondFamily) {
            const bool parity = raidLevel == RAID_5 || raidLevel == RAID_50 || raidLevel == RAID_6 || raidLevel == RAID_60;
            if (!parity)
                std::fputs(Ignored, stdout);
            else if (word == "build")
                method = featureOf(controller, featBrisnelRapidParityInitSupport) == 1 ? 5 : 6;
            else if (word == "default")
                method = 6;
        } else if (word == "skip") {
            std::fputs("You have chosen not to initialize this logical device.\nThis option is provided as a last "
                       "resort for recovering failed logical devices.\nYou should verify the integrity of the data "
                       "on any logical devices created with this option.\n",
                       stdout);
            if (featureOf(controller, featNoBuild) != 0)
                method = 4;
            else
                std::fputs(Ignored, stdout);
        } else if (raidLevel != RAID_0) {
            if (word == "build")
                method = 0;
            else if (word == "clear")
                method = 1;
            else if (word == "quick") {
                if (featureOf(controller, featQuickInit) != 0)
                    method = 2;
                else
                    std::fputs(Ignored, stdout);
            }
        }
    }
    spec->initMethod = method;
}

// Fills the specification in an order the steps depend on: checks, segments, caches and init
// method, legs, then space on the drives. A nonzero code from a step ends it, with the name and
// priority already written. The caller must have created spec.
int Create::buildLogicalDriveSpec(Adapter* controller)
{
    if (hasName_)
        spec->setName(ldName.c_str());
    else if (tembraForm)
        spec->setName("Tembra 0");
    else
        spec->setName(buildLogicalDriveName(controller).c_str());

    if (priorityWord != nullptr) {
        const std::string word = priorityWord;
        spec->taskPriority = static_cast<EnumPriorityLevel>(word == "high" ? 2 : word == "med" ? 1 : 0);
    } else if (featureOf(controller, featDefaultLDTaskPriority) == 1) {
        spec->taskPriority = controller->getDefaultLDTaskPriority();
    }

    int code = checkDrivesAndSize(controller);
    if (code != 0)
        return code;
    // Space taken from an array has no per-drive segments to plan, so legCount and noInit keep the
    // values the loader gave them.
    if (!(secondFamily && arrayNumber != 2147483647)) {
        code = segmentSize(controller);
        if (code != 0)
            return code;
    }
    spec->raidLevel = static_cast<EnumRaidLevel>(raidLevel);
    spec->stripeSize = static_cast<EnumStripeSize>(stripeSizeKb);
    spec->blockSize = static_cast<int32_t>(driveBlockSize);
    applyCaches(controller, *spec);
    chooseInitMethod(controller);
    // This must stay between segmentSize, which assigns the first groups, and the copy of legCount
    // below, because the spread may change the number of legs.
    if (parityGroupsAssigned)
        spreadOverEnclosures(controller);
    if (secondFamily) {
        spec->sectors = sectorsPerTrack;
        spec->overProvisioning = ssdOverProvisioning;
        spec->driveKind = arrayNumber == 2147483647 && raidLevel == RAID_0 && driveCount == 1 ? 2 : 0;
        spec->dataLogicalDriveID = dataLdNumber;
        spec->parityGroupCount = legCount;
        // For the MAX form this is still 0, and executeTembra writes it again once the free space
        // is known.
        spec->usableBlocks = sizeBlocks;
    }
    // Without an array the segments still need a place on each drive, so the result of that search
    // becomes the result of the whole method.
    if (arrayNumber == 2147483647)
        return findChunkSpace(controller, *spec, segmentBlocks, raidLevel, driveCount);
    return 0;
}
