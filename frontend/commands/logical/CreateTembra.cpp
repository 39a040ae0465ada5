// CREATE TEMBRA: the controller's SSD-cache logical device, made from SSDs
// (or, on second-family controllers, from the space of an array) with the
// same drive checks, segment sizes and free-space choice as a logical
// drive.
#include "frontend/commands/logical/Create.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/caching/GetTembra.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Word = "CREATE";
// The texts with %s go through fprintf with one argument, while the two without it are written by
// fputs. A placeholder added to those two would be printed as it stands.
constexpr const char* OptionRefused = "Specified controller does not support the command option - %s.\n";
constexpr const char* NotValid = "The %s option is not valid for Tembra container.\n";
constexpr const char* LevelRefused = "This particular RAID level is not supported in Tembra 3.0\n";
constexpr const char* TooLarge = "The size provided is more than the size supported by the controller\n";
constexpr const char* Ignored = "The %s option will be ignored for a logical device of this raid level.\n";

// The levels an SSD-cache device can have, and the feature each needs.
struct TembraLevel {
    const char* word;
    int level;
    FeatureEnum feature;
};
// Both volume words lead to the same level and feature. A level with no row here is refused
// whatever the controller reports.
constexpr TembraLevel TembraLevels[] = {
    {"0", RAID_0, featTB3Raid0},   {"1", RAID_1, featTB3Raid1},
    {"1E", RAID_1E, featTB3Raid1E}, {"5", RAID_5, featTB3Raid5},
    {"volume", RAID_SIMPLE_VOLUME, featTB3RaidSV}, {"Simple_volume", RAID_SIMPLE_VOLUME, featTB3RaidSV},
};

// Gives null for a word outside the table, which the caller treats like a level whose feature is
// absent.
const TembraLevel* findTembraLevel(const char* word)
{
    for (const TembraLevel& row : TembraLevels)
        if (sameWord(word, row.word))
            return &row;
    return nullptr;
}

// Prints the refusal and hands back the outcome, so a caller can refuse in one return statement.
// ARRAY passes 3 in place of the usual 2.
int refused(const char* word, int outcome = 2)
{
    std::fprintf(stdout, OptionRefused, word);
    return outcome;
}

// The keyword is printed in capitals, however the user typed it.
int notValid(const char* keyword)
{
    std::string upper = keyword;
    toUpper(upper);
    std::fprintf(stdout, NotValid, upper.c_str());
    return 2;
}

bool isAnyOf(const char* word, std::initializer_list<const char*> keywords)
{
    for (const char* keyword : keywords)
        if (sameWord(word, keyword))
            return true;
    return false;
}

} // namespace

// Reads the options, then a size in megabytes or MAX, then the level, then an array or drives. It
// returns 0 when the request is complete, 3 for a malformed line, 2 for something the controller
// refuses, 6 without a controller and 1 when memory runs out. adapterNumber is read but not set
// here, so it must be valid beforehand.
int Create::loadArgumentsTembra(char** words, int n, NexlorPlugin* library)
{
    // Everything a former command may have left is cleared before the first return, so
    // executeTembra finds no old specification after a failed load.
    jbodForm = legsGiven = parityGroupsAssigned = convertJbod = false;
    tembraForm = true;
    legCount = 2;
    ssdOverProvisioning = noInit = syncWait = false;
    hasName_ = blankName = stripeGiven = maxGiven = false;
    ldName.clear();
    priorityWord = methodWord = nullptr;
    sizeBlocks = freeSpaceTotal = 0;
    readCacheMode = writeCacheMode = 0;
    tembraReadMode = 1;
    tembraWriteMode = tembraWritePolicy = 0;
    dataLdNumber = arrayNumber = 2147483647;
    driveCount = 0;
    spec.reset();

    if (n <= 2)
        return 3;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    // The three family flags steer the option rules below and the later sizing and cache steps, so
    // they are set before any option is read.
    secondFamily = isBrisnelController(controller);
    isTirvoController = controller->isInstanceOf("TirvoAdapter");
    isQorController = controller->isInstanceOf("QorAdapter");
    if (featureOf(controller, featTB3Supported) < 1) {
        std::fputs("The controller does not support Tembra \n", stdout);
        return 2;
    }
    if (featureOf(controller, featSimpleVolumeMode) != 0 && !controller->getControllerModeSupportsTembra()) {
        std::fputs("Current controller mode doesnot support tembra.\n", stdout);
        return 2;
    }
    // The stripe follows the controller type, and the STRIPESIZE option is refused further down.
    // Other controllers keep the value the member already holds.
    if (isTirvoController)
        stripeSizeKb = 64;
    else if (isQorController)
        stripeSizeKb = 1024;
    // The count is tested first so that words[3] is read only when it exists.
    if (n == 3 || !sameWord(words[3], "TEMBRA"))
        return 3;

    // Each option moves i past its own words. The first word that is no option ends the loop with
    // i on it, and that word should be the size.
    int i = 4;
    bool afterName = false;
    for (; i < n; ++i) {
        const char* word = words[i];
        const char* value = i + 1 < n ? words[i + 1] : nullptr;
        // The word right after a name's value skips the first three tests. A NOINIT, SYNC or
        // second NAME there ends the option loop and is then read as the size.
        const bool wasAfterName = afterName;
        afterName = false;
        if (!wasAfterName && isAnyOf(word, {"NEWARRAY", "NOINIT", "SYNC"})) {
            if (secondFamily)
                return refused(word);
            // NEWARRAY is accepted but sets nothing.
            if (sameWord(word, "NOINIT"))
                noInit = true;
            else if (sameWord(word, "SYNC"))
                syncWait = true;
            continue;
        }
        if (!wasAfterName && sameWord(word, "STRIPESIZE"))
            return notValid(word);
        if (!wasAfterName && sameWord(word, "NAME")) {
            if (secondFamily)
                return refused(word);
            if (value == nullptr)
                return 3;
            // Names of up to 16 characters are checked here so that the message speaks of a Tembra
            // container. Longer ones go straight to readName.
            if (std::strlen(value) <= 16 && checkNameRange(value) == INVALID) {
                std::fputs("\nOne or more characters in the Tembra container name is invalid.\n", stdout);
                return 3;
            }
            const int result = readName(value, controller);
            if (result != 0)
                return result;
            ++i;
            afterName = true;
            continue;
        }
        if (isAnyOf(word, {"INIT_PRIORITY", "PRIORITY"})) {
            if (secondFamily)
                return refused(word);
            if (value == nullptr)
                return 3;
            // priorityWord points into this static table, so it outlives the argument list and
            // matches the lower-case comparison in buildLogicalDriveSpec.
            static const char* const Priorities[] = {"high", "med", "low"};
            const char* picked = nullptr;
            for (const char* priority : Priorities)
                if (sameWord(value, priority))
                    picked = priority;
            if (picked == nullptr) {
                std::fputs("\nInvalid Initialization Priority input.\nValid inputs are HIGH, MED, or LOW.\n", stdout);
                return 3;
            }
            priorityWord = picked;
            ++i;
            continue;
        }
        if (isAnyOf(word, {"INIT_METHOD", "METHOD"})) {
            static const char* const Methods[] = {"build", "clear", "quick", "skip", "default"};
            int picked = -1;
            for (int m = 0; m < 5; ++m)
                if (value != nullptr && sameWord(value, Methods[m]))
                    picked = m;
            // The numbers are positions in Methods. Build is refused on Tirvo controllers, clear,
            // quick and skip on the second family, and default everywhere but there. An unknown or
            // absent value leaves -1 and is refused too.
            const bool allowed = picked >= 0 && !(picked == 0 && isTirvoController) &&
                                 !((picked == 1 || picked == 2 || picked == 3) && secondFamily) &&
                                 !(picked == 4 && !secondFamily);
            if (!allowed) {
                std::fputs("\nInvalid Initialization Method input.\n", stdout);
                return 3;
            }
            methodWord = Methods[picked];
            ++i;
            continue;
        }
        if (isAnyOf(word, {"LEGS", "RCACHE", "TEMBRAREADCACHE", "TEMBRAWRITECACHE", "TEMBRAWRITEPOLICY", "SSDLINTRA",
                           "SSDOVERPROVISIONINGOPTIMIZATION"}))
            return notValid(word);
        if (sameWord(word, "WCACHE")) {
            if (!secondFamily)
                return notValid(word);
            if (value != nullptr && (sameWord(value, "WT") || sameWord(value, "WB"))) {
                writeCacheMode = sameWord(value, "WT") ? 1 : 2;
                ++i;
                continue;
            }
            std::fprintf(stdout, "\nInvalid %s cache mode input.\n", "write");
            // WBB gets 2, the outcome of an option that cannot be used here, while an unknown or
            // absent value gets 3 as a malformed line.
            return value != nullptr && sameWord(value, "WBB") ? 2 : 3;
        }
        if (isAnyOf(word, {"SECTORS", "DATALD"})) {
            if (!secondFamily)
                return refused(word);
            const int32_t number = value == nullptr ? INVALID : ascii2int(value);
            if (number == INVALID)
                return 3;
            if (sameWord(word, "SECTORS")) {
                sectorsPerTrack = number;
            } else {
                // The drive named by DATALD must exist now, because only its number is kept for
                // the specification.
                if (Frontend::logicalDriveAt(controller, static_cast<uint64_t>(number)) == nullptr) {
                    std::fprintf(stdout, "Logical device %u does not exist.\n", static_cast<unsigned>(number));
                    return 2;
                }
                dataLdNumber = number;
            }
            ++i;
            continue;
        }
        // MAX takes the place of the size: 0 tells the sizing steps that no size was asked for,
        // and maxGiven makes executeTembra put in the real one. Since the loop ends here, no
        // option can follow it.
        if (sameWord(word, "MAX")) {
            sizeBlocks = 0;
            maxGiven = true;
            ++i;
        }
        break;
    }
    if (i >= n)
        return 3;

    if (!maxGiven) {
        const int32_t megabytes = ascii2int(words[i]);
        if (megabytes == INVALID || megabytes == 0)
            return 3;
        // Widened before the multiplication, as 2097152 MB or more would overflow 32 bits. 100 MB
        // become 204800 blocks.
        sizeBlocks = static_cast<uint64_t>(megabytes) * 2048;
        // The MAX form cannot be held to the capacity here, since its size is not known yet;
        // executeTembra does it.
        if (sizeBlocks > controller->getTembraCapacity()) {
            std::fputs(TooLarge, stdout);
            return 2;
        }
        ++i;
    }
    if (i >= n)
        return 3;
    const TembraLevel* level = findTembraLevel(words[i]);
    // The null test must come first, since the feature is read through the row.
    if (level == nullptr || featureOf(controller, level->feature) == 0) {
        std::fputs(LevelRefused, stdout);
        return 2;
    }
    raidLevel = level->level;
    ++i;
    // This only tells the user; methodWord stays set. For RAID 0, skip brings no notice, because
    // chooseInitMethod can still honour it there.
    if (methodWord != nullptr &&
        ((raidLevel == RAID_0 && std::strcmp(methodWord, "skip") != 0) || raidLevel == RAID_SIMPLE_VOLUME))
        std::fprintf(stdout, Ignored, "METHOD");
    if (priorityWord != nullptr && raidLevel == RAID_SIMPLE_VOLUME)
        std::fprintf(stdout, Ignored, "PRIORITY");

    if (i >= n)
        return 3;
    // The nothrow form gives null when memory runs out, which becomes outcome 1 instead of an
    // exception.
    spec.reset(new (std::nothrow) LogicalDriveSpec());
    if (spec == nullptr)
        return 1;
    if (sameWord(words[i], "ARRAY")) {
        const int32_t number = i + 1 < n ? ascii2int(words[i + 1]) : INVALID;
        if (number == INVALID)
            return 3;
        if (!secondFamily)
            return refused("ARRAY", 3);
        // The array travels as a single chunk that holds only its number. checkDrivesAndSize knows
        // this form by arrayNumber and does not look for drives in it.
        arrayNumber = number;
        ChunkSpec chunk;
        chunk.setArrayID(static_cast<unsigned long>(number));
        spec->chunks.push_back(chunk);
        if (QELM_DEBUG != 0)
            std::fprintf(stderr, "%s: %d\n", "Loaded segment", number);
        debugArgumentsValid(Word);
        return 0;
    }
    return readTargets(words, n, i, controller);
}

// Checks what depends on the current configuration, builds the specification, asks the user and
// sends the request. Outcome 5 means that the request was sent and returnCodes tells how it went;
// 2 and 3 mean that nothing was sent.
int Create::executeTembra(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr || spec == nullptr)
        return 2;
    if (featureOf(controller, featOstquinSupport) == 1) {
        printNotEnabled(stderr);
        return 2;
    }
    // A controller holds one Tembra container, so any nonzero answer here ends the command.
    if (TembraWBCValidation(controller) != 0) {
        std::fputs("Tembra container already exists.A duplicate container cannot be created.\n", stdout);
        return 2;
    }
    if (raidLevel == RAID_SIMPLE_VOLUME && driveCount > 1) {
        std::fputs("Spanned volume Tembra is not allowed.\n", stdout);
        return 2;
    }
    if (arrayNumber == 2147483647) {
        for (const ChunkSpec& chunk : spec->chunks) {
            const HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
            // An address with no drive passes this loop and is refused later, by
            // checkDrivesAndSize with code 4.
            if (drive != nullptr && !drive->nonSpinning) {
                std::fputs("The selected drive(s) are not SSDs\n", stdout);
                spec.reset();
                return 3;
            }
        }
        // The per-level drive limits hold for an SSD cache on every
        // controller.
        const bool wasSecond = secondFamily;
        // The family flags are changed only around the limit check and put back before its result
        // is examined. buildLogicalDriveSpec reads the same flags, so a return between these lines
        // would leave it with the wrong family.
        const bool wasQor = isQorController;
        secondFamily = false;
        isQorController = true;
        const int limited = checkMemberLimit(controller);
        secondFamily = wasSecond;
        isQorController = wasQor;
        if (limited != 0)
            return 2;
    }
    const int code = buildLogicalDriveSpec(controller);
    if (code != 0) {
        printSpecResult(code);
        return 2;
    }
    // Set after the build, which writes its own driveKind on the second family and would overwrite
    // this one.
    spec->driveKind = 1;
    // For MAX the free space is read only after the build. usableBlocks was filled from a size of
    // 0 there, so it is written again, and the capacity test the loader had to pass over is made
    // now.
    if (maxGiven) {
        sizeBlocks = freeSpaceTotal;
        if (secondFamily)
            spec->usableBlocks = sizeBlocks;
        if (sizeBlocks > controller->getTembraCapacity()) {
            std::fputs(TooLarge, stdout);
            return 2;
        }
    }
    std::fputs("\n", stdout);
    if (!userwarning("Do you want to add a logical device to the configuration?\n"))
        return 2;
    std::fputs("Creating Tembra \n", stdout);
    spec->ssdCacheDrive = true;
    returnCodes = library->createLogicalDrive(Frontend::controllerAddressOf(controller), *spec, true);
    // The specification serves one request only. Without a new load, a second call ends at the
    // null test at the top.
    spec.reset();
    if (syncWait && returnCodes.GetReturnCode() == 0) {
        // The wait may replace returnCodes, so the result of the creation is kept aside and put
        // back as the one to report. A failed creation has nothing to wait for.
        const Ret created = returnCodes;
        waitForTasks(library);
        returnCodes = created;
    }
    return 5;
}
