#include "frontend/commands/logical/Create.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/logical/CreateLevels.h"
#include "frontend/printers/PrintLines.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

constexpr const char* Word = "CREATE";
constexpr const char* Unsupported = "The selected RAID level is not supported by this controller or this controller mode.\n";
constexpr const char* OptionRefused = "Specified controller does not support the command option - %s.\n";
constexpr const char* CacheInput = "\nInvalid %s cache mode input.\n";
constexpr const char* MethodInput = "\nInvalid Initialization Method input.\n";
constexpr const char* InvalidValue = "Invalid value %s specified for the command option %s.\n";
constexpr int NameLimit = 16;


int refused(const char* word)
{
    std::fprintf(stdout, OptionRefused, word);
    return 2;
}

int invalidCache(const char* kind)
{
    std::fprintf(stdout, CacheInput, kind);
    return 3;
}

// The index of `word` among `choices` (without case), or -1.
int choice(const char* word, std::initializer_list<const char*> choices)
{
    int index = 0;
    for (const char* candidate : choices) {
        if (word != nullptr && sameWord(word, candidate))
            return index;
        ++index;
    }
    return -1;
}

} // namespace

Create::Create() = default;
Create::~Create() = default;

int Create::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Create::menuEntry()
{
    printMenuLine(Word, "creates a logical device");
}

int Create::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc <= 2)
        return 3;
    int32_t number = ascii2int(argv[2]);
    if (number == INVALID)
        return 3;
    adapterNumber = number - 1;
    if (argc == 3)
        return 3;
    const char* form = argv[3];
    if (sameWord(form, "LOGICALDRIVE"))
        return loadArgumentsLD(argv, argc, library);
    if (sameWord(form, "JBOD"))
        return loadArgumentsJBOD(argv, argc, library);
    if (sameWord(form, "TEMBRA"))
        return loadArgumentsTembra(argv, argc, library);
    return 3;
}

int Create::loadArgumentsLD(char** words, int n, NexlorPlugin* library)
{
    jbodForm = tembraForm = legsGiven = parityGroupsAssigned = convertJbod = false;
    legCount = 2;
    verifyWithOs = true;
    ssdOverProvisioning = noInit = syncWait = false;
    hasName_ = false;
    ldName.clear();
    priorityWord = methodWord = nullptr;
    sizeBlocks = 0;
    readCacheMode = writeCacheMode = 4;
    tembraReadMode = tembraWriteMode = tembraWritePolicy = 0;
    blankName = false;
    sectorsPerTrack = 32;
    dataLdNumber = arrayNumber = 2147483647;
    stripeGiven = false;
    driveCount = 0;

    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    secondFamily = isBrisnelController(controller);
    isTirvoController = controller->isInstanceOf("TirvoAdapter");
    isQorController = controller->isInstanceOf("QorAdapter");
    if (isTirvoController)
        stripeSizeKb = 64;
    else if (isQorController)
        stripeSizeKb = controller->getMaxStripeSize() > 256 || secondFamily ? 256 : 64;

    int i = 4;
    bool afterName = false;
    while (i < n) {
        bool isOption = false;
        const bool nameOption = !afterName && sameWord(words[i], "NAME");
        int result = readOption(words, n, i, controller, afterName, isOption);
        if (result != 0)
            return result;
        if (!isOption)
            break;
        afterName = nameOption;
    }

    if (i >= n)
        return 3;
    const char* sizeWord = words[i];
    if (sameWord(sizeWord, "RVOLUME"))
        return readRaidVolume(words, n, i + 1, library, controller);
    if (sameWord(sizeWord, "MAX")) {
        sizeBlocks = 0;
    } else if (sameWord(sizeWord, "MAXMBR")) {
        sizeBlocks = 2097151ULL * 2048;
    } else {
        int32_t megabytes = ascii2int(sizeWord);
        if (megabytes == INVALID || megabytes == 0)
            return 3;
        sizeBlocks = static_cast<uint64_t>(megabytes) * 2048;
    }
    ++i;
    if (i >= n)
        return 3;
    int result = readLevel(words[i], controller);
    if (result != 0)
        return result;
    ++i;
    if (i >= n)
        return 3;
    spec.reset(new LogicalDriveSpec());
    return readTargets(words, n, i, controller);
}

// One option at words[i]; `isOption` false when the word is none (the
// options end there). Moves i past the option and its value.
int Create::readOption(char** words, int n, int& i, Adapter* controller, bool afterName, bool& isOption)
{
    const char* word = words[i];
    const char* value = i + 1 < n ? words[i + 1] : nullptr;
    const bool cacheSupport = featureOf(controller, featCacheSupport) == 1;
    isOption = true;
    auto consume = [&]() { i += 2; };

    if (!afterName) {
        if (sameWord(word, "NEWARRAY")) {
            if (secondFamily)
                return refused(word);
            ++i;
            return 0;
        }
        if (sameWord(word, "NOINIT") || sameWord(word, "SYNC")) {
            if (secondFamily)
                return refused(word);
            (sameWord(word, "NOINIT") ? noInit : syncWait) = true;
            ++i;
            return 0;
        }
        if (sameWord(word, "STRIPESIZE")) {
            int32_t size = value == nullptr ? INVALID : ascii2int(value);
            if (!CreateLevels::isStripeSize(size))
                return 3;
            const bool unsupported = secondFamily ? size == 4
                                                  : size < controller->getMinStripeSize() ||
                                                        size > controller->getMaxStripeSize();
            if (unsupported) {
                std::fputs("The selected Stripe Size is not supported by this controller.\n", stdout);
                return 2;
            }
            stripeSizeKb = size;
            stripeGiven = true;
            consume();
            return 0;
        }
        if (sameWord(word, "NAME")) {
            if (value == nullptr)
                return 3;
            int result = readName(value, controller);
            consume();
            return result;
        }
    }
    if (sameWord(word, "INIT_PRIORITY") || sameWord(word, "PRIORITY")) {
        if (secondFamily)
            return refused(word);
        int picked = choice(value, {"HIGH", "MED", "LOW"});
        if (value == nullptr)
            return 3;
        if (picked < 0) {
            std::fputs("\nInvalid Initialization Priority input.\nValid inputs are HIGH, MED, or LOW.\n", stdout);
            return 3;
        }
        static const char* const Priorities[] = {"high", "med", "low"};
        priorityWord = Priorities[picked];
        consume();
        return 0;
    }
    if (sameWord(word, "INIT_METHOD") || sameWord(word, "METHOD")) {
        static const char* const Methods[] = {"build", "clear", "quick", "skip", "default"};
        int picked = choice(value, {"BUILD", "CLEAR", "QUICK", "SKIP", "DEFAULT"});
        const bool allowed = picked >= 0 &&
                             !(picked == 0 && isTirvoController) &&
                             !((picked == 1 || picked == 3) && secondFamily) &&
                             !(picked == 4 && !secondFamily);
        if (!allowed) {
            std::fputs(MethodInput, stdout);
            return 3;
        }
        methodWord = Methods[picked];
        consume();
        return 0;
    }
    if (sameWord(word, "LEGS")) {
        legsGiven = true;
        int32_t legs = value == nullptr ? INVALID : ascii2int(value);
        if (legs == INVALID || legs < 2)
            return 3;
        legCount = legs;
        consume();
        return 0;
    }
    if (sameWord(word, "RCACHE") || sameWord(word, "WCACHE")) {
        const bool read = sameWord(word, "RCACHE");
        if (secondFamily)
            return refused(word);
        if (value == nullptr)
            return invalidCache(read ? "read" : "write");
        if (featureOf(controller, featCacheSupport) < 1) {
            std::fputs("Specified controller does not have logical device cache support.\n", stdout);
            return 2;
        }
        int picked = read ? choice(value, {"ROFF", "RON"}) : choice(value, {"WT", "WB", "WBB"});
        if (picked < 0)
            return invalidCache(read ? "read" : "write");
        (read ? readCacheMode : writeCacheMode) = picked + 1;
        consume();
        return 0;
    }
    if (sameWord(word, "LDCACHE") && (!secondFamily || cacheSupport)) {
        if (!secondFamily)
            return refused(word);
        int picked = choice(value, {"LOFF", "LON"});
        if (picked < 0)
            return invalidCache("logical");
        readCacheMode = picked + 1;
        writeCacheMode = 1;
        std::fprintf(stdout, OptionRefused, value);
        std::fputs("The selected parameter will be ignored.\n", stdout);
        consume();
        return 0;
    }
    if (sameWord(word, "VERIFYWITHOS")) {
        if (secondFamily)
            return refused(word);
        int picked = choice(value, {"True", "False"});
        if (picked < 0) {
            std::fputs("\nInvalid input for Verify with OS.\n", stdout);
            return 3;
        }
        verifyWithOs = picked == 0;
        consume();
        return 0;
    }
    if (sameWord(word, "TEMBRAREADCACHE") || sameWord(word, "TEMBRAWRITECACHE") ||
        sameWord(word, "TEMBRAWRITEPOLICY")) {
        const bool readCache = sameWord(word, "TEMBRAREADCACHE");
        const bool policy = sameWord(word, "TEMBRAWRITEPOLICY");
        const bool supported = readCache ? featureOf(controller, featTembraSupport) >= 1 || featureOf(controller, featTB3Supported) >= 1
                                         : featureOf(controller, featTembraWriteCacheSupport) >= 1 || featureOf(controller, featTB3Supported) >= 1;
        if (!supported || (policy && tembraWriteMode != 2)) {
            std::fprintf(stdout,
                         readCache ? "Controller %d does not support Tembra read and write cache.\n"
                                   : "Controller %d does not support Tembra write cache.\n",
                         adapterNumber + 1);
            return 3;
        }
        int picked = policy ? choice(value, {"WB", "INSTWB", "WT", "WBWITHWT"})
                            : choice(value, {"IOFF", "ION"});
        if (picked < 0)
            return invalidCache("Tembra");
        if (policy)
            tembraWritePolicy = picked + 1;
        else
            (readCache ? tembraReadMode : tembraWriteMode) = picked + 1;
        consume();
        return 0;
    }
    if (sameWord(word, "SECTORS") && (!secondFamily || cacheSupport)) {
        if (!secondFamily)
            return refused(word);
        if (value == nullptr)
            return 3;
        int32_t sectors = ascii2int(value);
        if (sectors != 32 && sectors != 63) {
            std::fprintf(stdout, InvalidValue, value, word);
            return 3;
        }
        sectorsPerTrack = sectors;
        consume();
        return 0;
    }
    if (sameWord(word, "SSDOVERPROVISIONINGOPTIMIZATION")) {
        if (!secondFamily)
            return refused(word);
        int picked = choice(value, {"ENABLE", "DISABLE"});
        if (picked < 0) {
            std::fprintf(stdout, InvalidValue, value == nullptr ? "" : value, word);
            return 3;
        }
        if (picked == 0 && featureOf(controller, featBrisnelRapidParityInitSupport) != 1)
            return refused(value);
        ssdOverProvisioning = picked == 0;
        consume();
        return 0;
    }
    isOption = false;
    return 0;
}

int Create::readName(const char* value, Adapter* controller)
{
    if (std::strlen(value) > static_cast<size_t>(NameLimit)) {
        std::fprintf(stdout, "\nLogical device name must be no more than %d characters\n", NameLimit);
        return 3;
    }
    std::string wanted = value;
    if (isTirvoController)
        trim(wanted);
    for (LogicalDrive* drive : Frontend::logicalDrivesOf(controller)) {
        std::string existing = drive->getName() == nullptr ? "" : drive->getName();
        if (isTirvoController)
            trim(existing);
        if (sameWord(existing.c_str(), wanted.c_str())) {
            std::fputs("\nThere exists another logical device with that name.\n", stdout);
            return 2;
        }
    }
    if (checkNameRange(value) == INVALID) {
        std::fputs("\nOne or more characters in the logical device name is invalid.\n", stdout);
        return 3;
    }
    std::string trimmed = value;
    trim(trimmed);
    if (trimmed.empty()) {
        blankName = true;
        hasName_ = false;
        ldName.clear();
    } else {
        hasName_ = true;
        ldName = trimmed;
    }
    return 0;
}

int Create::readLevel(const char* word, Adapter* controller)
{
    const CreateLevels::LevelWord* found = CreateLevels::findLevelWord(word);
    int level = found == nullptr ? RAID_LEVEL_NONE : found->level;
    if (secondFamily && level == RAID_6 && !controller->getRaid6QVGStatus()) {
        std::fputs(Unsupported, stdout);
        return 2;
    }
    if (level == RAID_6 && featureOf(controller, featRaid6RS) == 1)
        level = RAID_6_REED_SOLOMON;
    if (level == RAID_60 && featureOf(controller, featRaid60RS) == 1)
        level = RAID_60_REED_SOLOMON;
    const int needed = CreateLevels::levelFeature(level);
    const bool accepted = needed == CreateLevels::AlwaysAccepted ||
                          (needed >= 0 && featureOf(controller, static_cast<FeatureEnum>(needed)) >= 1);
    if (!accepted) {
        std::fputs(Unsupported, stdout);
        return 2;
    }
    raidLevel = level;
    constexpr const char* Ignored = "The %s option will be ignored for a logical device of this raid level.\n";
    if (stripeGiven && !secondFamily && (level == RAID_1 || level == RAID_SIMPLE_VOLUME))
        std::fprintf(stdout, Ignored, "STRIPESIZE");
    if (methodWord != nullptr && (level == RAID_SIMPLE_VOLUME || (level == RAID_0 && std::strcmp(methodWord, "skip") != 0)))
        std::fprintf(stdout, Ignored, "METHOD");
    if (priorityWord != nullptr && level == RAID_SIMPLE_VOLUME)
        std::fprintf(stdout, Ignored, "PRIORITY");
    if (secondFamily && legsGiven && level != RAID_50 && level != RAID_60 && level != RAID_60_REED_SOLOMON) {
        std::fprintf(stdout, "The %s option is invalid for this raid level. \n", "LEGS");
        return 2;
    }
    return 0;
}

int Create::readTargets(char** words, int n, int i, Adapter* controller)
{
    if (sameWord(words[i], "ARRAY")) {
        if (!secondFamily) {
            std::fprintf(stdout, OptionRefused, "ARRAY");
            return 3;
        }
        int32_t number = i + 1 < n ? ascii2int(words[i + 1]) : INVALID;
        if (number == INVALID)
            return 3;
        if (Frontend::arrayAt(controller, static_cast<uint64_t>(number)) == nullptr) {
            std::fputs("The array specified does not exist.\n", stdout);
            return 3;
        }
        arrayNumber = number;
        ChunkSpec chunk;
        chunk.setArrayID(static_cast<unsigned long>(number));
        spec->chunks.push_back(chunk);
        if (QELM_DEBUG != 0)
            std::fprintf(stderr, "%s: %d\n", "Loaded segment", number);
        debugArgumentsValid(Word);
        return 0;
    }
    std::set<std::pair<int32_t, int32_t>> seen;
    while (i < n) {
        int32_t channel = 0;
        int32_t device = 0;
        int used = getnextdevice(n - i, words + i, channel, device);
        if (used <= 0)
            return 3;
        i += used;
        if (!seen.insert({channel, device}).second) {
            std::fputs("\nCannot use a drive multiple times in one logical device!\n", stdout);
            return 3;
        }
        ChunkSpec chunk;
        chunk.setHardDriveID(static_cast<unsigned long>(channel), static_cast<unsigned long>(device));
        spec->chunks.push_back(chunk);
        ++driveCount;
        if (QELM_DEBUG != 0)
            std::fprintf(stderr, "%s: %d,%d\n", "Loaded segment", channel, device);
    }
    debugArgumentsValid(Word);
    return 0;
}

int Create::readRaidVolume(char** words, int n, int i, NexlorPlugin* library, Adapter* controller)
{
    if (featureOf(controller, featRaidVolume) < 1) {
        std::fputs("\nThe selected controller does not support raid volume creation.\n", stdout);
        return 2;
    }
    raidLevel = RAID_RAID_VOLUME;
    rvolumeMembers.clear();
    for (; i < n; ++i) {
        int32_t member = ascii2int(words[i]);
        if (member == INVALID)
            return 3;
        for (int earlier : rvolumeMembers)
            if (earlier == member) {
                std::fputs("\nLogical device members of a raid volume must be distinct\n", stdout);
                return 2;
            }
        rvolumeMembers.push_back(member);
    }
    int result = searchRaidVolumeLogicalDrives(library);
    if (result == 0)
        debugArgumentsValid(Word);
    return result == -1 ? 1 : result;
}

int Create::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    const int mode = controller->getFunctionalMode();
    if (featureOf(controller, featHBAMode) == 1 && mode == 2) {
        std::fputs("The operation is not allowed as the controller mode is set to HBA.\n", stdout);
        return 2;
    }
    const bool preservation = featureOf(controller, featDDRCachePreservation) == 1;
    if (preservation && controller->getDdrCacheState() == 1) {
        std::fputs("Create operation is not allowed because the controller is in the preserved state.\n", stdout);
        return 2;
    }
    if (featureOf(controller, featSimpleVolumeMode) == 1 && mode == 1) {
        std::fputs("Create operation is not allowed because the controller is in Auto Volume mode. \n", stdout);
        return 2;
    }
    if (preservation && controller->getDdrCachePreservationEnabled() && tembraForm) {
        std::fputs("Tembra creation is not allowed because controller cache preservation feature in enabled.\n",
                   stdout);
        return 2;
    }
    if (spec != nullptr && !spec->chunks.empty() && spec->chunks.front().arrayID == Addr::Unset &&
        spec->chunks.front().logicalID == Addr::Unset) {
        const ChunkSpec& first = spec->chunks.front();
        PhysicalDevice* device = Frontend::deviceAt(controller, first.channelID, first.deviceID);
        if (device == nullptr) {
            std::fputs("A selected device is not available for use.\n", stdout);
            return 2;
        }
        if (device->getDeviceType() != 0) {
            std::fputs("Cant create logical drives on devices other than physical drives\n", stdout);
            return 2;
        }
    }
    if (jbodForm)
        return executeJBOD(library);
    if (tembraForm)
        return executeTembra(library);
    return executeLD(library);
}

std::string Create::buildLogicalDriveName(Adapter* controller)
{
    std::set<std::string> names;
    std::set<uint64_t> numbers;
    for (LogicalDrive* drive : Frontend::logicalDrivesOf(controller)) {
        names.insert(drive->getName() == nullptr ? "" : drive->getName());
        numbers.insert(drive->getAddr().getLogicalDriveID());
    }
    uint64_t number = 0;
    while (numbers.count(number) != 0)
        ++number;
    for (;;) {
        std::string name = "LogicalDrv " + std::to_string(number++);
        if (names.count(name) == 0 || name.size() > 15)
            return name;
    }
}
