// MODIFY FROM … TO: the grammar of a migration or expansion of one logical
// drive (options, size, RAID level, drives) and the test that the request
// changes something.
#include "frontend/commands/logical/Modify.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/logical/CreateLevels.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <new>

namespace {

constexpr const char* OptionRefused = "Specified controller does not support the command option - %s.\n";

struct PriorityWord {
    const char* word;
    int priority;
};

constexpr PriorityWord Priorities[] = {{"high", 2}, {"med", 1}, {"low", 0}};

} // namespace

void Modify::loadSourceChunks()
{
    sourceChunks.reset();
    if (sourceLd == nullptr)
        return;
    sourceChunks.reset(new FilterCollection(sourceLd));
    sourceChunks->apply("Chunk", false);
}

int Modify::readMigrateOption(char** argv, int argc, int i, int& taken, bool& last)
{
    taken = 0;
    last = false;
    const bool second = isBrisnelController(adapterObj);
    const char* word = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (sameWord(word, "STRIPESIZE")) {
        stripeGiven = true;
        if (value == nullptr)
            return 3;
        const int32_t size = ascii2int(value);
        if (!CreateLevels::isStripeSize(size))
            return 3;
        if (second && size == 4) {
            std::fputs("The selected Stripe Size is not supported by this controller.\n", stdout);
            return 2;
        }
        if (!second) {
            const char* bound = nullptr;
            int limit = 0;
            if (size < adapterObj->getMinStripeSize()) {
                bound = "minimum";
                limit = adapterObj->getMinStripeSize();
            } else if (size > adapterObj->getMaxStripeSize()) {
                bound = "maximum";
                limit = adapterObj->getMaxStripeSize();
            }
            if (bound != nullptr) {
                std::fprintf(stdout, "This controller supports a %s stripe size of %d\n", bound, limit);
                return 3;
            }
        }
        targetStripeKb = size;
        taken = 2;
        return 0;
    }
    if (sameWord(word, "LEGS")) {
        if (second) {
            std::fprintf(stdout, OptionRefused, "LEGS");
            return 2;
        }
        const int32_t legs = value == nullptr ? INVALID : ascii2int(value);
        if (legs == INVALID || legs < 2)
            return 3;
        targetLegs = static_cast<unsigned>(legs);
        taken = 2;
        return 0;
    }
    if (sameWord(word, "INIT_PRIORITY")) {
        if (second) {
            std::fprintf(stdout, OptionRefused, "INIT_PRIORITY");
            return 2;
        }
        if (value == nullptr)
            return 3;
        for (const PriorityWord& row : Priorities)
            if (sameWord(value, row.word)) {
                initPriority = row.priority;
                taken = 2;
                last = true;
                return 0;
            }
        std::fputs("\nInvalid Initialization Priority input.\nValid inputs are HIGH, MED, or LOW.\n", stdout);
        return 3;
    }
    return 0;
}

bool Modify::definesNoChange(char** argv, int argc, int first) const
{
    const bool second = isBrisnelController(adapterObj);
    if (!second && static_cast<int>(sourceLd->getTaskPriority()) != initPriority)
        return false;
    if (stripeGiven && sourceLevel != RAID_1 && static_cast<int>(sourceLd->getStripeSize()) != targetStripeKb)
        return false;
    uint64_t unchanged = sourceLd->getDataSpace64();
    if (!second && ldBlockSize != 4096)
        unchanged += 20480;
    if (targetSizeBlocks != unchanged)
        return false;
    const size_t pairs = static_cast<size_t>(argc - first) / 2;
    const std::vector<Chunk*> chunks = sourceDriveChunks();
    const size_t chunkCount = chunks.size();
    const size_t members = second ? sourceLd->getHardDriveVector().size() : chunkCount;
    if (pairs != members || chunkCount > pairs)
        return false;
    for (size_t k = 0; k < chunkCount; ++k) {
        const Chunk* chunk = chunks[k];
        const int32_t channel = ascii2int(argv[first + 2 * k]);
        const int32_t device = ascii2int(argv[first + 2 * k + 1]);
        if (channel == INVALID || device == INVALID || chunk->getAddr().getChannelID() != static_cast<uint64_t>(channel) ||
            chunk->getAddr().getDeviceID() != static_cast<uint64_t>(device))
            return false;
    }
    return true;
}

int Modify::readTargetDevices(char** argv, int argc, int first)
{
    targetSpec.reset(new (std::nothrow) LogicalDriveSpec());
    if (targetSpec == nullptr)
        return 1;
    deviceCount = 0;
    return readDevices(argv, argc, first, [this](uint32_t channel, uint32_t device) {
        if (isTargetDevice(channel, device)) {
            std::fputs("\nCannot use a drive multiple times in one logical device!\n", stdout);
            return 3;
        }
        ChunkSpec chunk;
        chunk.setHardDriveID(channel, device);
        targetSpec->chunks.push_back(chunk);
        ++deviceCount;
        if (QELM_DEBUG != 0)
            std::fprintf(stderr, "%s: %d,%d\n", "Loaded segment", static_cast<int>(channel), static_cast<int>(device));
        return 0;
    });
}

int Modify::loadArgumentsLDMigrateExpand(char** argv, int argc, NexlorPlugin* library)
{
    stripeGiven = false;
    targetStripeKb = 256;
    initPriority = 2;
    targetLegs = 2;
    cleanUp();
    modifyForm = 1;
    sourceLd = nullptr;
    fixedMembers = false;
    deviceCount = 0;
    if (argc < 10)
        return 3;
    if (const int outcome = findController(argv, library))
        return outcome;
    if (featureOf(adapterObj, featDefaultLDTaskPriority) == 1)
        initPriority = static_cast<int>(adapterObj->getDefaultLDTaskPriority());

    const int32_t number = ascii2int(argv[4]);
    if (number == INVALID)
        return 3;
    ldNumber = static_cast<uint64_t>(number);
    sourceLd = Frontend::logicalDriveAt(adapterObj, ldNumber);
    if (sourceLd == nullptr || number >= adapterObj->getMaxTopLevelLogicalDrives()) {
        sourceLd = nullptr;
        std::fputs("Logical device does not exist.\n", stdout);
        return 2;
    }
    sourceLevel = static_cast<int>(sourceLd->getRaidLevel());
    ldBlockSize = sourceLd->blockSize == 4096 ? 4096 : 512;
    loadSourceChunks();
    if (!sameWord(argv[5], "to"))
        return 3;

    int i = 6;
    while (i < argc) {
        int taken = 0;
        bool last = false;
        const int result = readMigrateOption(argv, argc, i, taken, last);
        if (result != 0)
            return result;
        if (taken == 0)
            break;
        i += taken;
        if (i >= argc)
            return 3;
        if (last)
            break;
    }

    if (sameWord(argv[i], "MAX")) {
        targetSizeBlocks = 0;
    } else {
        const int32_t megabytes = ascii2int(argv[i]);
        if (megabytes == INVALID || megabytes == 0)
            return 3;
        targetSizeBlocks = static_cast<uint64_t>(megabytes) * 2048;
        if (ldBlockSize == 4096)
            targetSizeBlocks /= 8;
    }
    if (++i >= argc)
        return 3;
    const CreateLevels::LevelWord* levelWord = CreateLevels::findLevelWord(argv[i]);
    const int levelRead = levelWord != nullptr ? levelWord->level : RAID_LEVEL_NONE;
    const int first = i + 1;

    if (levelRead == sourceLevel && definesNoChange(argv, argc, first)) {
        std::fputs("The requested reconfiguration does not define any changes.\n", stdout);
        return 2;
    }
    targetLevel = levelRead;
    if (targetLevel == RAID_6 && featureOf(adapterObj, featRaid6RS) == 1)
        targetLevel = RAID_6_REED_SOLOMON;
    else if (targetLevel == RAID_60 && featureOf(adapterObj, featRaid60RS) == 1)
        targetLevel = RAID_60_REED_SOLOMON;

    const int support = CreateLevels::levelFeature(targetLevel);
    const bool supported =
        support == CreateLevels::AlwaysAccepted ||
        (support != CreateLevels::NoFeature && featureOf(adapterObj, static_cast<FeatureEnum>(support)) >= 1);
    if (!supported) {
        std::fprintf(stdout, "The requested %s RAID Level is not a supported reconfiguration %s.\n", "target",
                     "target");
        return 2;
    }
    if (stripeGiven && targetLevel != sourceLevel) {
        targetStripeKb = 256;
        std::fputs("The requested reconfiguration does not support stripe size changes, option ignored.\n", stdout);
    }
    if (first >= argc)
        return 3;
    return readTargetDevices(argv, argc, first);
}
