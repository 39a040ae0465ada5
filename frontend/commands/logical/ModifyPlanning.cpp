// MODIFY FROM … TO: the planning of the reshaped logical drive. Every
// listed drive gives a segment of one size, set by the target level, the
// drive count, the legs and the stripe; CREATE's free-space choice then
// places it, through MODIFY's chunk searches.
#include "frontend/commands/logical/Modify.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/logical/PlanningCodeTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* CountRefused = "Invalid number of drives for the requested target RAID level\n";
constexpr uint64_t LargestCycleBytes = 8388608;

uint64_t ceilDiv(uint64_t value, uint64_t by)
{
    return by == 0 ? 0 : (value + by - 1) / by;
}

// The largest stripe in KB a cycle of `stripes` stripes keeps within 8 MB.
int largestStripeFor(unsigned stripes)
{
    const unsigned quotient = stripes == 0 ? 0 : 8192 / stripes;
    if (quotient < 64 || quotient >= 1024)
        return 1;
    for (int stripe : {512, 256, 128, 64})
        if (static_cast<unsigned>(stripe) <= quotient)
            return stripe;
    return 1;
}

unsigned blocksToMegabytes(uint64_t blocks)
{
    return static_cast<unsigned>(blocks / 2048);
}

} // namespace

int Modify::cycleSegment(int tableLevel, unsigned devices, uint64_t size, uint64_t& segment)
{
    CycleRow row{0, 0, 0};
    if (tableLevel == 5)
        get_raid5_params(row, devices, 5);
    else
        get_raid6_params(row, devices, tableLevel);
    if (row.count != devices || row.data == 0)
        return 1;
    const unsigned stripes = row.parity + row.data;
    const uint64_t cycle = static_cast<uint64_t>(targetStripeKb) * 1024 * stripes;
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "cycle size=%d,table row=%d,%d,%d\n", static_cast<int>(cycle),
                     static_cast<int>(devices), static_cast<int>(row.parity), static_cast<int>(row.data));
    if (cycle > LargestCycleBytes) {
        std::fprintf(stdout, "The maximum stripe size allowed for the selected configuration is %dk.\n",
                     largestStripeFor(stripes));
        return 5;
    }
    segment = (size / row.data) * stripes / devices;
    return 0;
}

int Modify::planSegmentSize(uint64_t& segment)
{
    const unsigned n = deviceCount;
    const uint64_t s = targetSizeBlocks;
    const unsigned legs = targetLegs;
    const auto countRefused = [this]() {
        std::fputs(CountRefused, stdout);
        planMessagePrinted = true;
        return 2;
    };
    bool grouped = false;
    switch (targetLevel) {
    case 0: segment = ceilDiv(s, n); break;
    case 1:
        if (n != 2)
            return countRefused();
        segment = s;
        break;
    case 2: segment = 2 * ceilDiv(s, n); break;
    case 5:
        if (const int code = cycleSegment(5, n, s, segment))
            return code;
        break;
    case 7:
        if (n <= 2)
            return countRefused();
        segment = ceilDiv(s, n - 2);
        break;
    case 9:
        if (n % 2 != 0)
            return countRefused();
        segment = 2 * ceilDiv(s, n);
        break;
    case 11:
        if (legs < 2 || n % legs != 0 || n / legs < 3)
            return countRefused();
        segment = ceilDiv(s, n - legs);
        grouped = true;
        break;
    case 17:
    case 19:
        if (legs < 2 || n % legs != 0 || n / legs < 4)
            return countRefused();
        if (const int code = cycleSegment(targetLevel == 19 ? 18 : 16, n / legs, s, segment))
            return code;
        segment /= legs;
        grouped = true;
        break;
    case 15:
        if (n != 1)
            return countRefused();
        segment = s;
        break;
    case 13: segment = s; break;
    case 16:
    case 18:
        if (const int code = cycleSegment(targetLevel, n, s, segment))
            return code;
        break;
    default: return 1;
    }
    if (grouped) {
        const unsigned perLeg = n / legs;
        for (size_t i = 0; i < targetSpec->chunks.size(); ++i)
            targetSpec->chunks[i].group = i / perLeg;
    }
    return 0;
}

int Modify::placeFixedMembers(uint64_t segment)
{
    if (targetLevel != 1)
        return 0;
    if (initHDFreeSpace(adapterObj, *targetSpec) != 0)
        return 4;
    const std::vector<Chunk*> source = sourceDriveChunks();
    const bool tembra = featureOf(adapterObj, featTembraSupport) != 0 ||
                        featureOf(adapterObj, featTB3Supported) != 0;
    for (ChunkSpec& chunk : targetSpec->chunks) {
        if (!source.empty() && source.front()->getAddr().getChannelID() == chunk.channelID &&
            source.front()->getAddr().getDeviceID() == chunk.deviceID)
            continue;
        HardDrive* drive = Frontend::hardDriveAt(adapterObj, chunk.channelID, chunk.deviceID);
        if (drive == nullptr || (tembra && drive->TembraAssigned))
            return 4;
        if (findChunk(drive, chunk, segment) / 128 * 128 < segment)
            return 2;
    }
    for (ChunkSpec& chunk : targetSpec->chunks)
        chunk.size = segment;
    return 0;
}

int Modify::buildLogicalDriveChunkSpec()
{
    planMessagePrinted = false;
    const auto failed = [this](int code) {
        if (!planMessagePrinted)
            Frontend::printPlanningCodeText(code);
        return code;
    };
    const unsigned least = getMinChunksAllowed();
    if (deviceCount < least) {
        std::fputs(CountRefused, stdout);
        std::fprintf(stdout, "specified (%u): required (%u)\n", deviceCount, least);
        planMessagePrinted = true;
        return 2;
    }
    const int segmentLimit = adapterObj->getLimit(LIMIT_MAX_ARRAYS_PER_DRIVE);
    for (const ChunkSpec& chunk : targetSpec->chunks) {
        HardDrive* drive = Frontend::hardDriveAt(adapterObj, chunk.channelID, chunk.deviceID);
        if (drive == nullptr)
            return failed(4);
        int segments = 0;
        for (const Chunk* part : drive->getChunkVector())
            if (part->getChunkType() == CHUNK_TYPE_LOGICAL_MEMBER)
                ++segments;
        // A controller that reports no segment limit is not held to one.
        if (segmentLimit > 0 && segments >= segmentLimit)
            return failed(8);
    }
    uint64_t segment = 0;
    if (const int code = planSegmentSize(segment))
        return failed(code);
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "size = %u MB, segment size = %u MB, segment size*drives = %u MB\n",
                     blocksToMegabytes(targetSizeBlocks), blocksToMegabytes(segment),
                     blocksToMegabytes(segment * deviceCount));
    if (targetSizeBlocks == 0) {
        segment = 0;
    } else {
        const uint64_t unit = 2 * static_cast<uint64_t>(targetStripeKb);
        segment = ceilDiv(segment, unit) * unit;
    }
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "aligned segment size = %u MB\n", blocksToMegabytes(segment));
    if (fixedMembers) {
        if (const int code = placeFixedMembers(segment))
            return failed(code);
        return 0;
    }
    if (const int code = findChunkSpace(adapterObj, *targetSpec, segment, targetLevel, deviceCount))
        return failed(code);
    return 0;
}
