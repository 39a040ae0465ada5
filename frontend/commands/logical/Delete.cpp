/*
 * Parses and runs the deletion of logical drives, JBODs, arrays and the Tembra cache device.
 * loadArguments turns the words into target flags and lists, and execute picks one path by those
 * flags, so a load must come before each run. The paths look their objects up in the controller
 * tree, refuse what is in use or changing, ask the user, and only then call the library. Outcome 5
 * means that the result stands in returnCodes, while 2 mostly means that nothing was deleted.
 */
#include "frontend/commands/logical/Delete.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/checks/JbodUseChecks.h"
#include "frontend/checks/MountChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/printers/PrintLines.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* Word = "DELETE";
constexpr const char* NotSupported = "The requested feature is not supported on this controller.\n";
// Takes the drive number as an int, which is why callers cast their unsigned numbers.
constexpr const char* Missing = "Logical device %d does not exist.\n";


// The states in which a deletion is refused, shared by ordinary logical drives and the Tembra
// device.
bool reconfiguring(int state)
{
    return state == 4 || state == 6 || state == 9;
}

bool volumeMode(Adapter* controller)
{
    const int mode = controller->getFunctionalMode();
    return mode == 4 || mode == 1;
}

int number(const LogicalDrive* drive)
{
    return static_cast<int>(drive->getAddr().getLogicalDriveID());
}

// The numbers of the logical drives ALL deletes: those below the limit of
// an all-drives deletion.
std::vector<unsigned> allNumbers(Adapter* controller)
{
    // The limit is exclusive: with a limit of 64, drives 0 to 63 are taken and number 64 is left
    // alone. The simple volume limit applies only when the controller has that mode and is running
    // in it.
    const uint64_t limit = featureOf(controller, featSimpleVolumeMode) != 0 && volumeMode(controller)
                               ? controller->getMaxSimpleVolumes()
                               : static_cast<uint64_t>(controller->getMaxTopLevelLogicalDrives());
    std::vector<unsigned> numbers;
    for (LogicalDrive* drive : Frontend::logicalDrivesOf(controller))
        if (drive->getAddr().getLogicalDriveID() < limit)
            numbers.push_back(static_cast<unsigned>(drive->getAddr().getLogicalDriveID()));
    return numbers;
}

// Each drive of `numbers` that is mounted or of mounts unknown, refused on
// standard error; true when there was one.
bool anyRefusedAsMounted(Adapter* controller, const std::vector<unsigned>& numbers)
{
    // The loop does not stop at the first hit, so the user sees a message for each drive that
    // stands in the way. Numbers without a drive are passed over.
    bool refused = false;
    for (unsigned n : numbers) {
        LogicalDrive* drive = Frontend::logicalDriveAt(controller, n);
        if (drive != nullptr && refusedAsMounted(*drive, static_cast<int>(n)))
            refused = true;
    }
    return refused;
}

} // namespace

int Delete::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Delete::menuEntry()
{
    printMenuLine(Word, "deletes one or more logical devices");
}

// Returns 0 for a complete command, 3 for a malformed one, and for JBODs also 6 without a
// controller or 2 when the controller does not support it. Flags and lists are cleared first, so
// nothing from an earlier command can be deleted by a later one.
int Delete::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    tembraTarget = all = jbodTarget = arrayTarget = preserveGiven = false;
    preservePartition = 0;
    arrayNumber = 2147483647;
    ldNumbers.clear();
    jbodAddresses.clear();
    if (argc <= 3)
        return 3;
    const int32_t controllerNumber = ascii2int(argv[2]);
    if (controllerNumber == INVALID)
        return 3;
    // Controllers are numbered from 1 on the command line and from 0 in the tree, so the typed 1
    // becomes 0. executeJBOD adds the 1 back for its message.
    adapterNumber = controllerNumber - 1;
    const char* form = argv[3];
    if (sameWord(form, "LOGICALDRIVE")) {
        if (argc == 4)
            return 3;
        int i = 4;
        if (sameWord(argv[4], "All")) {
            all = true;
            i = 5;
        } else {
            // Takes numbers up to the first word that is none, and leaves i on that word for the
            // check below.
            for (; i < argc; ++i) {
                const int32_t value = ascii2int(argv[i]);
                if (value == INVALID)
                    break;
                ldNumbers.push_back(static_cast<unsigned>(value));
            }
        }
        // With a single drive nothing may follow the number. PRESERVEPARTITION is accepted only as
        // the last word after ALL or at least two numbers: "3 4 PRESERVEPARTITION" passes and "3
        // PRESERVEPARTITION" does not. An empty list also ends here, as the word that is no number
        // is still waiting.
        if (!all && ldNumbers.size() < 2) {
            if (i < argc)
                return 3;
        } else if (i < argc) {
            if (i + 1 < argc || !sameWord(argv[i], "PRESERVEPARTITION"))
                return 3;
            preservePartition = 1;
            preserveGiven = true;
        }
    } else if (sameWord(form, "JBOD")) {
        if (argc == 4)
            return 3;
        jbodTarget = true;
        Adapter* controller = Frontend::controllerAt(library, adapterNumber);
        if (controller == nullptr)
            return 6;
        if (isBrisnelController(controller)) {
            std::fputs(NotSupported, stdout);
            return 2;
        }
        if (sameWord(argv[4], "All")) {
            all = true;
        } else {
            for (int i = 4; i < argc;) {
                int32_t channel = 0;
                int32_t device = 0;
                // The result is the number of words used for one channel and device pair. Refusing
                // 0 or less also makes sure that the loop moves on.
                const int used = getnextdevice(argc - i, argv + i, channel, device);
                if (used <= 0)
                    return 3;
                i += used;
                Addr addr(static_cast<uint64_t>(adapterNumber));
                addr.setChannelID(static_cast<uint64_t>(channel));
                addr.setDeviceID(static_cast<uint64_t>(device));
                // A repeated address is refused, so each JBOD is asked about and deleted at most
                // once.
                for (const Addr& earlier : jbodAddresses)
                    if (earlier.IsEqual(addr)) {
                        std::fputs("\nCannot use a drive multiple times in one logical device!\n", stdout);
                        return 3;
                    }
                jbodAddresses.push_back(addr);
                if (QELM_DEBUG != 0)
                    std::fprintf(stderr, "%s: %d,%d\n", "Loaded segment", channel, device);
            }
        }
    } else if (sameWord(form, "TEMBRA")) {
        if (argc > 4)
            return 3;
        tembraTarget = true;
    } else if (sameWord(form, "ARRAY")) {
        // An array deletion takes exactly one word, a number or ALL; several numbers are refused.
        if (argc == 4 || argc > 5)
            return 3;
        arrayTarget = true;
        if (sameWord(argv[4], "All")) {
            all = true;
        } else {
            const int32_t value = ascii2int(argv[4]);
            if (value == INVALID)
                return 3;
            arrayNumber = value;
        }
    } else {
        return 3;
    }
    debugArgumentsValid(Word);
    return 0;
}

// loadArguments sets at most one of the three target flags, so the order of the tests does not
// matter. With none set, the command is about logical drives.
int Delete::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    if (jbodTarget)
        return executeJBOD(library);
    if (tembraTarget)
        return executeTembra(library);
    if (arrayTarget)
        return executeArray(library);
    return executeLD(library);
}

// Deletes the arrays in passes by type, so every array of an earlier pass is tried before any of a
// later one; callers use this to remove cache arrays before data arrays. A failure does not stop
// the rest. It returns 0 when nothing failed, also when no array matched, and 5 with the last
// failure otherwise. The user must have agreed before the call.
int Delete::deleteArraysByType(NexlorPlugin* library, Adapter* controller,
                               const std::vector<std::vector<const char*>>& passes)
{
    // The addresses and types are taken before the first deletion, which
    // may change the tree.
    std::vector<std::pair<Addr, std::string>> arrays;
    for (Array* array : Frontend::arraysOf(controller))
        arrays.emplace_back(array->getAddr(), array->arrayType);
    bool failed = false;
    Ret lastFailure;
    for (const std::vector<const char*>& types : passes)
        for (const auto& array : arrays) {
            const bool ofType = std::any_of(types.begin(), types.end(), [&](const char* type) {
                return sameWord(array.second.c_str(), type);
            });
            if (!ofType)
                continue;
            returnCodes = library->deleteArray(array.first);
            if (returnCodes.GetReturnCode() != 0) {
                failed = true;
                lastFailure = returnCodes;
            }
        }
    if (!failed)
        return 0;
    // Later successes overwrite returnCodes, so the kept failure is put back for the caller to
    // report.
    returnCodes = lastFailure;
    return 5;
}

// Chooses between three ways: one request for many drives where the controller supports it,
// deletion by arrays for ALL on the second family, and one request per drive otherwise. Only the
// last uses the loop below.
int Delete::executeLD(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (featureOf(controller, featDeleteContainerAll) == 1)
        return executeDeleteMultipleLDFeature(library, controller);
    const bool second = isBrisnelController(controller);
    // On this family ALL is carried out by deleting the arrays that hold the drives, which needs a
    // single confirmation. Split mirror sets are not in the passes, so they stay.
    if (all && second) {
        if (Frontend::arraysOf(controller).empty()) {
            std::fputs("Logical device does not exist.\n", stderr);
            return 2;
        }
        std::fputs("\nWARNING: All data on all logical devices will be deleted.\n\n", stdout);
        if (!userwarning("Are you sure to continue and delete all logical devices?\n")) {
            std::fputs("Not deleting logical devices\n", stdout);
            return 2;
        }
        return deleteArraysByType(library, controller, {{"Cache"}, {"Data"}});
    }
    if (all) {
        qelmprintf(QELM_EVENTLOG, "MaxToplevelVolumes : " + std::to_string(controller->getMaxTopLevelLogicalDrives()));
        // ALL only fills the list here. Each drive still goes through its own checks and
        // confirmation below.
        ldNumbers = allNumbers(controller);
    }
    if (ldNumbers.empty()) {
        std::fputs("No logical devices scheduled for deletion.\n", stderr);
        return 2;
    }
    // The second family takes one logical drive per command.
    if (second && ldNumbers.size() > 1) {
        std::fputs(NotSupported, stdout);
        return 2;
    }
    if (QELM_DEBUG != 0)
        for (unsigned n : ldNumbers)
            std::fprintf(stderr, "Logical device %d scheduled for deletion.\n", static_cast<int>(n));
    // A drive that is absent, refused or declined is skipped and the next one tried, but a failed
    // request stops the loop with its code in returnCodes. With 1, 2 and 3 given and 2 failing, 1
    // is gone and 3 is not attempted.
    bool deleted = false;
    for (unsigned n : ldNumbers) {
        std::fputs("\n", stderr);
        LogicalDrive* drive = Frontend::logicalDriveAt(controller, n);
        if (drive == nullptr) {
            std::fprintf(stderr, Missing, static_cast<int>(n));
            continue;
        }
        if (validateLDBeforeDelete(controller, drive) != 0)
            continue;
        returnCodes = library->deleteLogicalDrive(drive->getAddr());
        if (returnCodes.GetReturnCode() != 0)
            return 5;
        deleted = true;
    }
    // 5 as soon as one drive was deleted, even if others were skipped; 2 when none was.
    return deleted ? 5 : 2;
}

// Returns 0 when the drive may be deleted, 1 when a rule forbids it, and 2 when the user declines
// or its array is transforming. It includes the question to the user, so it should run once per
// drive, right before the request.
int Delete::validateLDBeforeDelete(Adapter* controller, LogicalDrive* drive)
{
    const int n = number(drive);
    const uint64_t limit = volumeMode(controller) ? controller->getMaxSimpleVolumes()
                                                  : static_cast<uint64_t>(controller->getMaxTopLevelLogicalDrives());
    // A number at or above the limit is reported as not existing, although the tree has the drive.
    if (static_cast<uint64_t>(n) >= limit) {
        std::fprintf(stderr, Missing, n);
        return 1;
    }
    if (reconfiguring(drive->getState())) {
        std::fprintf(stderr, "Logical device %d is reconfiguring and cannot be deleted.\n", n);
        return 1;
    }
    if (isBrisnelController(controller)) {
        if (drive->getWriteCacheSetting() == 2) {
            std::fprintf(stderr, "Logical device %d has write cache setting as write back and cannot be deleted.\n", n);
            return 1;
        }
        Array* array = drive->getArray();
        // Falls back to the number stored in the drive when the tree gives no array, so the
        // messages below still have one to show.
        const int arrayID = array == nullptr ? static_cast<int>(drive->arrayID)
                                             : static_cast<int>(array->getAddr().getArrayID());
        // Deleting a drive that is not the last one can make the array transform. This is refused
        // while the array's status is not Ok; otherwise the user is only warned and goes on to the
        // question.
        if (!drive->getLastDriveInArray()) {
            if (array != nullptr && array->status != "Ok") {
                std::fprintf(stderr,
                             "Logical device %d cannot be deleted as array %d is transforming. Only last "
                             "logicaldrive of the array is allowed for deletion.\n ",
                             n, arrayID);
                return 2;
            }
            std::fprintf(stderr,
                         "Logical device %d is not the last logical in the array and deletion can result in array "
                         "transformation.\n",
                         n);
            std::fputs("Some operations will not be allowed on the array when transformation is in progress.\n",
                       stderr);
        }
        // Said before the question, because agreeing also gives up the array when this is its only
        // drive.
        if (array != nullptr && array->getLogicalDriveCount() == 1)
            std::fprintf(stdout,
                         "WARNING: Deleting this logical device will automatically delete array %d because it is "
                         "the only logical device present on that array.\n",
                         arrayID);
    }
    const std::string& mount = drive->unixmountpoint;
    const bool partitioned = drive->getHasPartition() != LD_NO_PARTITION;
    bool yes = false;
    // The text "empty" marks mounts that could not be determined. It is tested before
    // refusedAsMounted, so such a drive leads to questions instead of a refusal.
    if (mount == "empty") {
        std::fprintf(stderr,
                     partitioned ? "WARNING: logical device %d may contain a partition or mounted.\n"
                                 : "WARNING: logical device %d may be mounted.\n",
                     n);
        std::fprintf(stderr,
                     "All data in logical device %d will be lost and all application data that is currently live "
                     "will be disrupted.\n",
                     n);
        // Both questions must be answered with yes, and the second is asked only after the first.
        // This is stricter than the single question for a drive whose mounts are known.
        yes = userwarning("Are you sure to delete the logical device?\n") &&
              userwarningYesNo("Are you sure to continue and delete the logical device?\n");
    } else if (refusedAsMounted(*drive, n)) {
        return 1;
    } else {
        if (partitioned && drive->getState() != 1)
            std::fprintf(stderr, "WARNING: logical device %d may contain a partition.\n", n);
        std::fprintf(stderr, "All data in logical device %d will be lost.\n", n);
        yes = userwarning("Delete the logical device?\n");
    }
    // A null pointer must not reach %s, so a drive without a name is shown with an empty one.
    const char* name = drive->getName() == nullptr ? "" : drive->getName();
    if (!yes) {
        std::fprintf(stdout, "Not Deleting: logical device %d (\"%s\")\n", n, name);
        return 2;
    }
    std::fprintf(stdout, "Deleting: logical device %d (\"%s\")\n", n, name);
    return 0;
}

// Sends one request for the whole list instead of one per drive. A single drive gets the full
// check of validateLDBeforeDelete, while several drives or ALL get the mount check and one common
// question. ldNumbers goes in as the drives to delete and is read afterwards as those that were
// not deleted.
int Delete::executeDeleteMultipleLDFeature(NexlorPlugin* library, Adapter* controller)
{
    if (controller == nullptr)
        return 6;
    if (all) {
        // For ALL the `all` argument carries the meaning, so the list goes in empty and what it
        // holds afterwards can only be failures.
        ldNumbers.clear();
    } else if (ldNumbers.empty()) {
        std::fputs("No logical devices scheduled for deletion.\n", stderr);
        return 2;
    }
    if (!all && ldNumbers.size() == 1) {
        LogicalDrive* drive = Frontend::logicalDriveAt(controller, ldNumbers.front());
        if (drive == nullptr) {
            std::fprintf(stderr, Missing, static_cast<int>(ldNumbers.front()));
            return 1;
        }
        const int answer = validateLDBeforeDelete(controller, drive);
        if (answer != 0)
            return answer;
        // Partitions are not spared for a single drive, matching loadArguments, which accepts
        // PRESERVEPARTITION only for several drives.
        preservePartition = 0;
    } else {
        // One request deletes them all: under force option 0, which would
        // spare none, a mounted drive refuses the whole of it before
        // anything is sent; force option 1 spares such drives and deletes
        // the rest.
        if (anyRefusedAsMounted(controller, all ? allNumbers(controller) : ldNumbers) && preservePartition == 0)
            return 2;
        std::fputs(preserveGiven ? "\nWARNING: All data on the logical devices will be deleted.\n\n"
                                 : "\nWARNING: All data and partitions on the logical devices will be deleted.\n\n",
                   stdout);
        if (!userwarning(""))
            return 2;
    }
    returnCodes = library->deleteMultipleLogicalDrives(Frontend::controllerAddressOf(controller), ldNumbers,
                                                        static_cast<EnumDeleteAllLDForceOption>(preservePartition),
                                                        all);
    // Sorted so that the failures are listed in ascending order, whatever order the user or the
    // library used.
    std::sort(ldNumbers.begin(), ldNumbers.end());
    for (unsigned n : ldNumbers)
        std::fprintf(stdout, "Could not delete logical device %d.\n", static_cast<int>(n));
    return returnCodes.GetReturnCode() != 0 ? 5 : 0;
}

// Arrays can be deleted only on the second family. A single array always ends in 5 with the
// library's answer in returnCodes, while ALL gives 0 when every deletion succeeded.
int Delete::executeArray(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (!isBrisnelController(controller)) {
        std::fputs("Command not supported for this controller\n", stdout);
        return 2;
    }
    if (all) {
        if (Frontend::arraysOf(controller).empty()) {
            std::fputs("   No arrays configured\n", stdout);
            return 2;
        }
        std::fputs("\nWARNING: All data and logical devices on the all arrays will be deleted.\n\n", stdout);
        if (!userwarning("Are you sure to continue and delete all arrays?\n")) {
            std::fputs("Not deleting arrays\n", stdout);
            return 2;
        }
        // Cache arrays go first, then data arrays, and both halves of split mirror sets last,
        // within the same pass.
        return deleteArraysByType(library, controller,
                                  {{"Cache"}, {"Data"}, {"Split Mirror Set Primary", "Split Mirror Set Backup"}});
    }
    Array* array = Frontend::arrayAt(controller, static_cast<uint64_t>(arrayNumber));
    if (array == nullptr) {
        std::fputs("The array ID specified does not exist.\n", stdout);
        return 2;
    }
    std::fputs("\nWARNING: All data and logical devices on the array will be deleted.\n\n", stdout);
    if (!userwarning("Are you sure to continue and delete the array?\n")) {
        std::fputs("Not deleting the array\n", stdout);
        return 2;
    }
    returnCodes = library->deleteArray(array->getAddr());
    return 5;
}

// Looks for the Tembra device among the logical drives and deletes it once no drive relies on it
// for write caching, it holds no unflushed data and it is not reconfiguring.
int Delete::executeTembra(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (featureOf(controller, featTB3Supported) < 1) {
        std::fputs("The controller does not support Tembra \n", stdout);
        return 2;
    }
    LogicalDrive* cache = nullptr;
    // Goes through the whole list, because any ordinary drive with the preferred write cache
    // setting 2 blocks the deletion, whether it comes before or after the Tembra device.
    for (LogicalDrive* drive : Frontend::logicalDrivesOf(controller)) {
        if (drive->isTembra) {
            cache = drive;
        } else if (drive->TembraWriteCachePreferredSetting == 2) {
            std::fputs("WBC is enabled for the Tembra.Please disable it and try again\n", stdout);
            return 2;
        }
    }
    // A Tembra device with the number 0 is treated like none at all.
    if (cache == nullptr || number(cache) == 0) {
        std::fputs("Tembra volume not found\n", stdout);
        return 2;
    }
    // Dirty data has not reached the drives yet, so deleting the cache now would lose it. The user
    // has to wait until it is flushed.
    if (controller->getTembraDirty()) {
        std::fputs("Tembra status is dirty.Please wait for the flushing to complete.\n", stdout);
        return 2;
    }
    if (reconfiguring(cache->getState())) {
        std::fputs("Tembra Volume is reconfiguring and cannot be deleted.\n", stderr);
        return 2;
    }
    if (!userwarning("Are you sure to continue and delete the Tembra?\n")) {
        std::fputs("Not deleting Tembra\n", stdout);
        return 2;
    }
    returnCodes = library->deleteLogicalDrive(cache->getAddr());
    return 5;
}

// Handles each JBOD by itself, with its own checks and its own question, also for ALL. As with
// logical drives, a skipped one does not stop the others, but a failed request does.
int Delete::executeJBOD(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (featureOf(controller, featHBAMode) > 0) {
        std::fprintf(stdout, "JBOD deletion is not supported on the controller %d.\n", adapterNumber + 1);
        return 2;
    }
    // This adds to the list, which loadArguments left empty because ALL and single addresses
    // exclude each other.
    if (all)
        for (HardDrive* drive : Frontend::hardDrivesOf(controller))
            if (drive->jbod)
                jbodAddresses.push_back(drive->getAddr());
    if (jbodAddresses.empty()) {
        std::fputs("No JBODs scheduled for deletion.\n", stderr);
        return 2;
    }
    if (QELM_DEBUG != 0)
        for (const Addr& addr : jbodAddresses)
            std::fprintf(stderr, "JBOD %d,%d scheduled for deletion.\n", static_cast<int>(addr.getChannelID()),
                         static_cast<int>(addr.getDeviceID()));
    bool deleted = false;
    for (const Addr& addr : jbodAddresses) {
        const int channel = static_cast<int>(addr.getChannelID());
        const int device = static_cast<int>(addr.getDeviceID());
        std::fputs("\n", stderr);
        // The address may come from the command line, so the drive is looked up again and must
        // turn out to be a JBOD. Anything else is skipped with a message.
        HardDrive* drive = Frontend::hardDriveAt(controller, addr.getChannelID(), addr.getDeviceID());
        if (drive == nullptr) {
            std::fprintf(stderr, "JBOD %d,%d does not exist.\n", channel, device);
            continue;
        }
        if (!drive->jbod) {
            std::fprintf(stderr, "Device %d,%d is not a JBOD.\n", channel, device);
            continue;
        }
        // A JBOD in use is skipped before the question, so the user cannot agree to delete it.
        if (refusedAsUsedJbod(*drive))
            continue;
        std::fprintf(stderr, "All data in JBOD %d,%d will be lost.\n", channel, device);
        if (!userwarning("Delete the JBOD?\n")) {
            std::fprintf(stdout, "Not Deleting: JBOD %d,%d\n", channel, device);
            continue;
        }
        std::fprintf(stdout, "Deleting: JBOD %d,%d\n", channel, device);
        returnCodes = library->deleteJBOD(drive->getAddr());
        if (returnCodes.GetReturnCode() != 0)
            return 5;
        deleted = true;
    }
    // 5 when at least one JBOD was deleted, and 2 when each one was skipped or declined.
    return deleted ? 5 : 2;
}
