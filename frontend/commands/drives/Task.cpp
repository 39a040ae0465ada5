/*
 * Parses and runs the command that starts or stops a task on a logical drive, a physical drive or
 * the Tembra target of one controller. loadArguments has to run first: it resets the option fields
 * and fills them from the command line, and execute then picks a branch by the target flags. The
 * logical drive and device branches look the object up in the tree, check its state against the
 * task and ask the user before destructive or long work. Calls that start or stop a task leave
 * their result in the shared returnCodes field; refusals that print a message return 2, argument
 * errors 3 or 6.
 */
#include "frontend/commands/drives/Task.h"
#include "frontend/commands/drives/TaskSteps.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/checks/MountChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/printers/PhysicalDevicePrinter.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* Word = "TASK";

// Task types as the library knows them.
constexpr int TypeNone = 0;
constexpr int TypeClear = 1;
// Started on a physical drive for verify_fix, while plain verify starts TypeVerify. Logical drives
// use neither value: both words go to synchronizeLogicalDrive there and differ only in its flag.
constexpr int TypeBuildVerify = 4;
constexpr int TypeVerify = 5;
constexpr int TypeReconfiguration = 7;
constexpr int TypeSecureErase = 13;
constexpr int TypeFlush = 16;
// Only compared against, when a stop is asked for; the secureerase task word starts
// TypeSecureErase.
constexpr int TypeAtaSecureErase = 18;
constexpr int StatusInProgress = 2;

// Physical-device states.
constexpr int StateReady = 0;
constexpr int StateOnline = 1;
constexpr int StateRaw = 10;
constexpr int StateHbaConnector = 11;
// Logical-drive states and sub-states.
constexpr int LogicalFailed = 1;
constexpr int LogicalOptimal = 2;
constexpr int SubStateImpacted = 7;
constexpr int SubStateQuickInitialized = 8;
constexpr int SubStateNone = 2147483647;
// A chunk state, not a drive state: hasFailedChunk compares it with each chunk, and it shares its
// value 2 with LogicalOptimal without being related to it.
constexpr int FailedChunk = 2;

constexpr const char* TaskNotSupported = "The specified task type is not supported on this controller.\n";
constexpr const char* NoRunningTask = "There is currently no running task on the specified logical device.\n";

bool isWord(const std::string& word, const char* keyword)
{
    return sameWord(word.c_str(), keyword);
}

// The one gate in front of the library calls that need consent. Callers print what is at stake
// beforehand and treat false as a refusal, returning 2 with nothing started by that step.
bool confirmed()
{
    return userwarning("");
}

void failedLogicalDrive(const char* task)
{
    std::fprintf(stderr, "Logical device is in failed state. %s task cannot be performed on failed logical device.\n",
                 task);
}

// Dereferences the record's device address to pick the task name, so a caller that has no real
// task record must set an address on it first, as executeDevice does.
void alreadyRunning(const Progress& record)
{
    std::printf("Task '%s' is already running on this device.  Aborting \n",
                getTaskType(record.getType(), *record.getDeviceAddr()));
}

// The first record of an object's task list, when the call succeeds and
// the list is not empty.
bool firstTask(NexlorPlugin* library, const Addr& address, Progress& record, Ret* result = nullptr)
{
    ProgressCollection tasks;
    Ret read = library->getTasks(address, tasks);
    // Handed out before the checks below, so a caller can tell a failed read from an empty list,
    // which both come back as false.
    if (result != nullptr)
        *result = read;
    if (read.ReturnCode != 0 || tasks.getProgressCount() == 0)
        return false;
    // Copied out because the collection is local to this function. The record is left untouched on
    // a false return, so callers must look at the result before they read it.
    record = tasks.getCollection().front();
    return true;
}

// Both conditions count: a finished task can still be listed with its type, and a record with
// TypeNone describes no task whatever its status says.
bool runningTask(const Progress& record)
{
    return record.getType() != TypeNone && record.getStatus() == StatusInProgress;
}

// The drive a task record names, by channel and device.
bool namesDrive(const Progress& record, uint64_t channel, uint64_t device)
{
    // The controller number is not compared, so this is only meaningful for records that came from
    // a single controller's list.
    const Addr* address = record.getDeviceAddr();
    return address->getChannelID() == channel && address->getDeviceID() == device;
}

int channelOf(PhysicalDevice* device)
{
    return static_cast<int>(device->getAddr().getChannelID());
}

int deviceOf(PhysicalDevice* device)
{
    return static_cast<int>(device->getAddr().getDeviceID());
}

// Lets initializeOne accept a drive whose own state is neither ready nor raw, as long as one of
// its chunks has failed. Null entries in the chunk list are skipped, and a drive without chunks
// gives false.
bool hasFailedChunk(HardDrive* drive)
{
    for (Chunk* chunk : drive->getChunkVector())
        if (chunk != nullptr && chunk->getChunkState() == FailedChunk)
            return true;
    return false;
}

void invalidTask(Task& command, const std::string& word)
{
    std::printf("'%s' is an invalid task option.\n", word.c_str());
    command.displayHelp();
}

// The counts and failures of a set initialisation.
void reportSet(int attempted, const AddrCollection& failed, bool uninitialize, bool countLine)
{
    // The success count is derived, not measured: 5 attempted with 2 addresses in the failed set
    // prints 3. A single drive passes countLine as false, so it prints only a failure, if there is
    // one.
    if (countLine)
        std::printf(uninitialize ? "%d device(s) uninitialized.\n" : "%d device(s) initialized.\n",
                    attempted - static_cast<int>(failed.getAddrCount()));
    for (size_t i = 0; i < failed.getAddrCount(); ++i) {
        const Addr address = failed.getAddr(i);
        std::printf(uninitialize ? "uninitialization failed Channel %d, Device %d.\n"
                                 : "initialization failed Channel %d, Device %d.\n",
                    static_cast<int>(address.getChannelID()), static_cast<int>(address.getDeviceID()));
    }
}

} // namespace

int Task::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Task::menuEntry()
{
    printMenuLine(Word, "performs a task which is applicable on a physical or logical device");
}

// Addresses the controller alone. Task lists and aborts by task ID go through it, and
// executeLogicalDrive adds a drive number to it to get a logical drive address.
Addr Task::controllerAddress() const
{
    return Addr(static_cast<uint64_t>(adapterNumber));
}

// Valid only once parseDevice has read a channel and device. With ALL both stay 0, so the result
// would name channel 0, device 0 and not the whole set.
Addr Task::deviceAddress() const
{
    Addr address(static_cast<uint64_t>(adapterNumber));
    address.setChannelID(static_cast<uint64_t>(channel));
    address.setDeviceID(static_cast<uint64_t>(device));
    return address;
}

// Returns 0 when the line is accepted, 3 when its shape or a value is wrong and 6 when the
// controller of a logical drive or Tembra target is not found. A device target is not checked for
// its controller here; execute reports that case itself.
int Task::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    // Options go back to their defaults before any parsing, because the code below sets only what
    // the command line mentions. Otherwise a force, password or notReady count from an earlier run
    // of the same object would carry over.
    logicalDrive = 0;
    start = false;
    task.clear();
    logicalDriveTarget = deviceTarget = tembraTarget = all = force = false;
    channel = device = 0;
    password.clear();
    coherency = 2;
    notReady = 0;
    pattern = 1;

    if (argc < 5)
        return 3;
    if (sameWord(argv[2], "START"))
        start = true;
    else if (!sameWord(argv[2], "STOP"))
        return 3;
    const int32_t number = ascii2int(argv[3]);
    if (number == INVALID)
        return 3;
    // Controllers are numbered from 1 on the command line and from 0 inside, so 1 becomes 0.
    // Messages that show the number have to add the 1 back, as startDeviceTask does.
    adapterNumber = number - 1;

    if (sameWord(argv[4], "LOGICALDRIVE")) {
        logicalDriveTarget = true;
        if (argc == 5)
            return 3;
        logicalDrive = ascii2int(argv[5]);
        if (logicalDrive == INVALID)
            return 3;
        if (Frontend::findController(library, adapterNumber) == nullptr)
            return 6;
        if (start) {
            // A start needs exactly one task word after the drive number, giving 7 arguments, and
            // a stop takes none, giving 6. Whether the word names a known task is decided later,
            // in startLogicalDriveTask.
            if (argc != 7)
                return 3;
            task = argv[6];
        } else if (argc != 6) {
            return 3;
        }
    } else if (sameWord(argv[4], "TEMBRA")) {
        tembraTarget = true;
        if (Frontend::findController(library, adapterNumber) == nullptr)
            return 6;
        if (!start) {
            if (argc != 5)
                return 3;
        } else {
            if (argc < 6)
                return 3;
            task = argv[5];
            // COHERENCYCHECK is the only Tembra task with an extra word, hence 7 arguments against
            // 6 for the others. Always stores 1 and Once stores 2, which is also the default.
            if (isWord(task, "COHERENCYCHECK")) {
                if (argc != 7)
                    return 3;
                if (sameWord(argv[6], "Always"))
                    coherency = 1;
                else if (sameWord(argv[6], "Once"))
                    coherency = 2;
                else
                    return 3;
            } else if (argc != 6) {
                return 3;
            }
        }
    } else if (sameWord(argv[4], "DEVICE")) {
        deviceTarget = true;
        const int parsed = parseDevice(argv, argc);
        if (parsed != 0)
            return parsed;
    } else {
        return 3;
    }
    debugArgumentsValid(Word);
    return 0;
}

// Reads everything after the DEVICE word, with next as the index of the first argument not yet
// used. The line is accepted only if next ends exactly at argc, so a leftover word makes it fail
// with 3.
int Task::parseDevice(char** argv, int argc)
{
    if (argc == 5)
        return 3;
    int next = 0;
    if (sameWord(argv[5], "all")) {
        all = true;
        if (argc < 7)
            return 3;
        // With ALL a stop can never be accepted: at least 7 arguments are required here, next
        // stays at 6 and the final comparison fails. The later code relies on this, as it handles
        // ALL only as a start.
        next = 6;
    } else {
        const int used = getnextdevice(argc - 5, argv + 5, channel, device);
        if (used < 0)
            return 3;
        // getnextdevice reports how many arguments it used. If the address took 2 of them, next
        // becomes 7, and a start then needs at least 8 arguments to leave room for the task word.
        next = 5 + used;
        if (start && argc < next + 1)
            return 3;
    }
    if (start) {
        if (next >= argc)
            return 3;
        task = argv[next++];
        if (next < argc && isWord(task, "secureerase")) {
            // PATTERN and a number right after the task word are the erase
            // pattern, not a password.
            const bool patternFirst = sameWord(argv[next], "Pattern") && next + 1 < argc &&
                                      ascii2int(argv[next + 1]) != INVALID;
            // The first word after secureerase is the password unless it opens a pattern.
            // "secureerase pattern 2" has no password and pattern 2, "secureerase abc pattern 2"
            // has both, and "secureerase pattern pattern 2" takes the first "pattern" as the
            // password because no number follows it directly.
            if (!patternFirst)
                password.take(argv[next++]);
            if (next < argc && sameWord(argv[next], "Pattern"))
                ++next;
            if (next < argc) {
                // The Pattern word before the number is optional once a password is given, so
                // "secureerase abc 3" selects pattern 3. When nothing follows, the default of 1
                // stays.
                pattern = ascii2int(argv[next++]);
                if (pattern < 1 || pattern > 3)
                    return 3;
            }
        }
        const bool initializeTask = isWord(task, "initialize") || isWord(task, "uninitialize");
        // Later code depends on this refusal: with ALL there is no single drive, and the clear
        // branch of startDeviceTask uses its drive pointer without a null check.
        if (all && !initializeTask) {
            std::fputs("The ALL parameter is only valid for an INITIALIZE and UNINITIALIZE task.\n", stdout);
            return 3;
        }
        if (initializeTask && next < argc) {
            if (!sameWord(argv[next], "force"))
                return 3;
            force = true;
            ++next;
        }
    }
    return next == argc ? 0 : 3;
}

int Task::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    // The cast yields null both when no controller is found and when the object found is not an
    // Adapter, so one check covers the two cases.
    auto* controller = dynamic_cast<Adapter*>(Frontend::findController(library, adapterNumber));
    if (controller == nullptr) {
        std::fputs("The device specified does not exist.\n", stdout);
        return 2;
    }
    // Tembra and logical drive tasks are refused outright on a Brisnel controller. Device tasks
    // are not refused here, since startDeviceTask still lets secureerase through on one.
    if (tembraTarget) {
        if (isBrisnelController(controller)) {
            std::fputs(TaskNotSupported, stdout);
            return 2;
        }
        return executeTembra(library, controller);
    }
    if (logicalDriveTarget)
        return executeLogicalDrive(library, controller);
    return executeDevice(library, controller);
}

int Task::executeLogicalDrive(NexlorPlugin* library, Adapter* controller)
{
    if (isBrisnelController(controller)) {
        std::fputs(TaskNotSupported, stdout);
        return 2;
    }
    Addr address = controllerAddress();
    address.setLogicalDriveID(static_cast<uint64_t>(logicalDrive));
    auto* drive = dynamic_cast<LogicalDrive*>(Frontend::currentTree(library)->getObject(address));
    // The drive has to be in the tree and its number below the controller's limit; failing either
    // gives the same message.
    if (drive == nullptr || static_cast<unsigned long>(logicalDrive) >= logicalDriveNumberLimit(controller)) {
        std::printf("Logical device %u does not exist.\n", static_cast<unsigned>(logicalDrive));
        return 2;
    }
    return start ? startLogicalDriveTask(library, drive, address) : stopLogicalDriveTask(library, drive, address);
}

int Task::startLogicalDriveTask(NexlorPlugin* library, LogicalDrive* drive, const Addr& address)
{
    Progress record;
    // Only the first record of the drive's list is looked at. A failed read or an empty list
    // counts as nothing running, and the start goes on.
    if (firstTask(library, address, record) && runningTask(record)) {
        alreadyRunning(record);
        return 2;
    }
    const int state = drive->getState();
    const int subState = drive->getSubState();
    const int level = drive->getRaidLevel();
    // Checked ahead of the task word, so a reconfiguring drive refuses clear and unknown words
    // too, with the same message.
    if (TaskSteps::reconfiguring(state)) {
        std::fputs("Reconfiguring logical devices cannot be verified.\n", stdout);
        return 2;
    }
    if (isWord(task, "verify_fix")) {
        if (state == LogicalFailed) {
            failedLogicalDrive(task.c_str());
            return 2;
        }
        // A failed drive has already been turned away with its own message, so this catches the
        // remaining states. Plain verify has no such check and accepts a drive that is not
        // optimal.
        if (state != LogicalOptimal) {
            std::fputs("Cannot run Verify with fix on non optimal logical device\n", stdout);
            return 2;
        }
        if (subState != SubStateNone && subState != SubStateQuickInitialized && subState != SubStateImpacted)
            return 5;
        if (TaskSteps::withoutRedundancy(level)) {
            std::printf("Cannot perform a %s task on a raid level %s.\n", "Verify with fix", getRAIDLevelString(level));
            return 2;
        }
        TaskSteps::longProcess("Verify with fix", "Logical Device");
        if (!confirmed())
            return 2;
        // The flag is the only difference between the two verify calls: true for verify_fix, false
        // for verify.
        returnCodes = library->synchronizeLogicalDrive(address, true);
        return 5;
    }
    if (isWord(task, "verify")) {
        if (state == LogicalFailed) {
            failedLogicalDrive(task.c_str());
            return 2;
        }
        if (TaskSteps::withoutRedundancy(level)) {
            std::printf("Cannot perform a %s task on a raid level %s.\n", "Verify", getRAIDLevelString(level));
            return 2;
        }
        // Impacted and quick initialized drives are refused here, although verify_fix accepts both
        // sub-states.
        if (subState == SubStateImpacted) {
            std::fputs("Cannot verify an impacted logical device.\n", stdout);
            return 2;
        }
        if (subState == SubStateQuickInitialized) {
            std::fputs("Cannot verify a quick initialized logical device.\nYou must run a verify_fix task.\n", stdout);
            return 2;
        }
        TaskSteps::longProcess("Verify", "Logical Device");
        if (!confirmed())
            return 2;
        returnCodes = library->synchronizeLogicalDrive(address, false);
        return 5;
    }
    if (isWord(task, "clear")) {
        if (state == LogicalFailed) {
            failedLogicalDrive(task.c_str());
            return 2;
        }
        // Has to come before the mount point is compared: when the mounts could not be determined,
        // a value of "none" would not prove that the drive is unmounted.
        if (mountsUnknown(*drive)) {
            std::printf("The selected logical device cannot be altered: %s.\n", MountsUnknownText);
            return 2;
        }
        if (drive->unixmountpoint != "none") {
            std::printf("The selected logical device is mounted on %s and cannot be altered.\n",
                        drive->unixmountpoint.c_str());
            return 2;
        }
        // A possible partition adds one more question and does not block the clear. Such a drive
        // is confirmed twice, here and after the data loss warning, and either refusal ends the
        // command.
        if (drive->getHasPartition() != 0) {
            std::printf("The logical device %d may contain a partition.\n", static_cast<int>(logicalDrive));
            if (!confirmed())
                return 2;
        }
        std::fputs("WARNING: All data on this logical device will be lost during the clear process.\n", stdout);
        if (!confirmed())
            return 2;
        returnCodes = library->initializeLogicalDrive(address, INIT_CLEAR,
                                                      static_cast<EnumPriorityLevel>(1));
        return 5;
    }
    invalidTask(*this, task);
    return 2;
}

int Task::stopLogicalDriveTask(NexlorPlugin* library, LogicalDrive* drive, const Addr& address)
{
    if (drive->getState() == LogicalFailed) {
        failedLogicalDrive("STOP");
        return 2;
    }
    Progress record;
    // The read result goes straight into returnCodes, which makes a failed read distinguishable
    // from an empty list. The user sees the same text for both.
    const bool found = firstTask(library, address, record, &returnCodes);
    if (returnCodes.ReturnCode != 0) {
        std::fputs(NoRunningTask, stdout);
        return 2;
    }
    // An empty list is mapped to TypeNone so that the type checks below never read an unfilled
    // record. Only the type is examined; the status of the task plays no part in a stop.
    const int type = found ? static_cast<int>(record.getType()) : TypeNone;
    if (type == TypeReconfiguration) {
        std::fputs("Cannot stop a reconfiguration task.\n", stdout);
        return 2;
    }
    if (type == TypeFlush) {
        std::fputs("Cannot stop a flush task.\n", stdout);
        return 2;
    }
    if (type == TypeNone) {
        std::fputs(NoRunningTask, stdout);
        return 2;
    }
    // The abort is addressed to the controller and the task ID selects the task, so the drive's
    // own address is not used.
    returnCodes = library->abortTask(controllerAddress(), static_cast<unsigned long>(record.getTaskID()));
    return 5;
}

int Task::executeDevice(NexlorPlugin* library, Adapter* controller)
{
    // The controller's task list: the drive's own task is the record that
    // names the drive, preferably one that is running.
    ProgressCollection tasks;
    // A copy that outlives the search, because own points into it and is still read by
    // stopDeviceTask. The vector must not be changed once the loop has set own.
    std::vector<Progress> records;
    if (library->getTasks(controllerAddress(), tasks).ReturnCode == 0)
        records = tasks.getCollection();
    // The first matching record is taken, and a later one replaces it only if that one is in
    // progress and the current choice is not. With a finished record followed by a running one,
    // the running one wins. With ALL the result is not used.
    const Progress* own = nullptr;
    for (const Progress& record : records)
        if (namesDrive(record, static_cast<uint64_t>(channel), static_cast<uint64_t>(device)) &&
            (own == nullptr || (record.getStatus() == StatusInProgress && own->getStatus() != StatusInProgress)))
            own = &record;

    // A controller that lists no task of the drive: the drive's own list.
    Progress ownRecord;
    if (own == nullptr && !all && firstTask(library, deviceAddress(), ownRecord))
        own = &ownRecord;

    HardDrive* drive = nullptr;
    if (!all) {
        // The checks run from general to specific, so the message tells whether nothing usable is
        // there, the device is not a hard drive, or the drive belongs to a Tembra pool. They apply
        // to starts and stops alike.
        RaidObject* object = Frontend::currentTree(library)->getObject(deviceAddress());
        if (object == nullptr || !object->isInstanceOf("PhysicalDevice")) {
            std::fputs("The device specified does not exist.\n", stdout);
            return 2;
        }
        drive = dynamic_cast<HardDrive*>(object);
        if (drive == nullptr || !object->isInstanceOf("HardDrive")) {
            std::fputs("Device is not a hard drive.  Aborting.\n", stdout);
            return 2;
        }
        if (featureOf(controller, featTembraSupport) != 0 && drive->TembraAssigned) {
            std::fputs("Disk specified cannot be used as it is assigned to Tembra pool\n", stdout);
            return 2;
        }
        // The drive's own flag decides here, not the task list. It can be set while no record was
        // found, and then a blank record is given the device address, which alreadyRunning needs
        // to choose a name.
        if (start && drive->taskInProgress) {
            Progress shown;
            if (own != nullptr)
                shown = *own;
            else
                shown.setDeviceAddr(deviceAddress());
            alreadyRunning(shown);
            return 2;
        }
        if (!start)
            return stopDeviceTask(library, controller, drive, own);
    }
    return startDeviceTask(library, controller, drive);
}

int Task::stopDeviceTask(NexlorPlugin* library, Adapter* controller, HardDrive* drive, const Progress* own)
{
    if (drive->taskInProgress) {
        if (own == nullptr) {
            std::fputs("There exists no task to stop on this device.", stdout);
            return 2;
        }
        // A secure erase on a Brisnel controller is stopped through the drive's address. The other
        // tasks are aborted through the controller with the task ID from own, which is why own
        // must not be null by this point.
        if (isBrisnelController(controller) && own->getType() == TypeSecureErase)
            returnCodes = library->stopEraseDrive(deviceAddress());
        else
            returnCodes = library->abortTask(controllerAddress(), static_cast<unsigned long>(own->getTaskID()));
        return 5;
    }
    // An ATA secure erase can be listed while taskInProgress is false. It gets its own message,
    // because saying that no task exists would mislead.
    if (drive->ataSecuritySupport && own != nullptr && own->getType() == TypeAtaSecureErase)
        std::fputs("This task cannot be stopped as it could cause data inconsistency. \n ", stdout);
    else
        std::fputs("There exists no task to stop on this device.", stdout);
    return 2;
}

int Task::startDeviceTask(NexlorPlugin* library, Adapter* controller, HardDrive* drive)
{
    // The drive is null only with ALL. StateReady then stands in for a state, and initializeAll
    // reads the real state of each drive.
    const int state = drive != nullptr ? static_cast<int>(drive->getState()) : StateReady;
    const bool initialize = isWord(task, "initialize");
    const bool uninitialize = isWord(task, "uninitialize");
    if (drive != nullptr && state == StateHbaConnector) {
        if (initialize) {
            std::fputs("Initialize task is not allowed on HBA Connector.\n", stdout);
            return 2;
        }
        if (uninitialize) {
            std::fputs("Uninitialize task is not allowed on HBA Connector.\n", stdout);
            return 2;
        }
    }
    // secureerase is the only task let through on a Brisnel controller. The HBA Connector check
    // above comes first, so initialize on such a drive gets that message instead.
    if (isBrisnelController(controller) && !isWord(task, "secureerase")) {
        std::fputs(TaskNotSupported, stdout);
        return 2;
    }
    if (initialize || uninitialize) {
        if (initialize && refusedForHbaMode(controller))
            return 2;
        if (uninitialize && featureOf(controller, featHBAMode) < 1) {
            std::printf("Uninitialize operation is not supported on controller %d.\n", adapterNumber + 1);
            return 2;
        }
        // ALL always leaves through this return, since parseDevice accepts it with these two tasks
        // only. Below this point the drive pointer and the device address are valid.
        return all ? initializeAll(library, controller, uninitialize)
                   : initializeOne(library, controller, drive, uninitialize);
    }

    const Addr address = deviceAddress();
    if (isWord(task, "verify") || isWord(task, "verify_fix")) {
        const bool fix = isWord(task, "verify_fix");
        if (state == StateHbaConnector) {
            std::fputs(fix ? "Verify_fix task is not allowed on HBA Connector" : "Verify task is not allowed on HBA Connector",
                       stdout);
            return 2;
        }
        if (state == StateRaw) {
            std::fputs(fix ? "Verify_fix task is not allowed on RAW Device.\n" : "Verify task is not allowed on RAW Device .\n",
                       stdout);
            return 2;
        }
        TaskSteps::longProcess(fix ? "Verify with fix" : "Verify", "Hard drive");
        if (!confirmed())
            return 2;
        std::printf(fix ? "Verifying with fix Channel %d, Device %d.\n" : "Verifying Channel %d, Device %d.\n",
                    static_cast<int>(channel), static_cast<int>(device));
        // Pattern 1 and a null password are fixed here and in clear; the values parsed from the
        // command line are passed on by secureerase alone.
        returnCodes = library->startTask(address, static_cast<EnumTaskType>(fix ? TypeBuildVerify : TypeVerify),
                                         static_cast<EnumErasePattern>(1), nullptr);
        return 5;
    }
    if (isWord(task, "clear")) {
        if (state == StateHbaConnector) {
            std::fputs("Clear is not allowed on HBA Connector.\n", stdout);
            return 2;
        }
        // Up to three questions can follow: for OS partition information, for a state other than
        // ready, and for the long run time. An online drive with a partition gets all three, and
        // one refusal is enough to stop before the task starts.
        if (drive->getOSPartitionInfo()) {
            std::fputs("WARNING: All data on this logical device will be lost during the clear process.\n", stdout);
            if (!confirmed())
                return 2;
        }
        if (state != StateReady) {
            std::printf("The device is in a %s state.\nAfter this operation, the device state will be %s.\n",
                        getPhysicalState(state), "Ready");
            if (!confirmed())
                return 2;
        }
        TaskSteps::longProcess("Clear", "Hard drive");
        if (!confirmed())
            return 2;
        std::printf("Clearing Channel %d, Device %d.\n", static_cast<int>(channel), static_cast<int>(device));
        returnCodes = library->startTask(address, static_cast<EnumTaskType>(TypeClear),
                                         static_cast<EnumErasePattern>(1), nullptr);
        return 5;
    }
    if (isWord(task, "secureerase")) {
        // Online drives are refused before the feature check, so they get this message even where
        // the controller lacks secure erase.
        if (state == StateOnline) {
            std::fputs("Cannot perform secure erase on a physical device which is part of an array. \n", stdout);
            return 2;
        }
        if (featureOf(controller, featSecureErase) == 0) {
            printNotSupported();
            return 2;
        }
        debugFeatureEnabled();
        if (state == StateHbaConnector) {
            std::fputs("Secure erase task is not allowed on HBA Connector.\n", stdout);
            return 2;
        }
        // Online and HBA Connector drives are already gone, so this covers the other states, raw
        // among them. They need one extra confirmation and are not refused.
        if (state != StateReady) {
            std::fputs("WARNING: The drive appears to be in use.\nErasing the drive will result in loss of data.\n",
                       stdout);
            if (!confirmed())
                return 2;
        }
        TaskSteps::longProcess("Secure erase", "Hard drive");
        std::printf("Warning: Rebooting the machine would stop the %s task.\n", "Secure erase");
        if (!confirmed())
            return 2;
        std::printf("Secure Erasing Channel %d, Device %d.\n", static_cast<int>(channel), static_cast<int>(device));
        returnCodes = library->startTask(address, static_cast<EnumTaskType>(TypeSecureErase),
                                         static_cast<EnumErasePattern>(pattern), password.data());
        return 5;
    }
    invalidTask(*this, task);
    return 2;
}

int Task::initializeAll(NexlorPlugin* library, Adapter* controller, bool uninitialize)
{
    const bool multiInit = featureOf(controller, featMultiInit) > 0;
    const bool useSet = uninitialize || multiInit;
    AddrCollection set;
    int attempted = 0;
    for (HardDrive* drive : Listing::below<HardDrive>(controller, "HardDrive", false)) {
        // Busy drives are passed over silently and do not count as attempted. If every drive is
        // busy, the command ends with the READY or RAW message below.
        if (drive->taskInProgress)
            continue;
        const int state = drive->getState();
        // force accepts a drive in any state. Without it a raw drive counts only if
        // isDriveInTransistMode is false for it, a condition that initializeOne does not apply.
        const bool eligible = state == StateReady || force ||
                              (state == StateRaw && !isDriveInTransistMode(controller, drive));
        if (!eligible) {
            // The question is asked for the first unsuitable drive only; the count makes later
            // ones skip without asking. Saying no returns before a collected set is sent to the
            // library.
            if (notReady++ == 0) {
                std::fputs("One or more device(s) are not in READY or RAW state.\n"
                           "Initialize task can only be performed on a READY or RAW device(s).\n",
                           stdout);
                if (!confirmed())
                    return 2;
            }
            continue;
        }
        std::printf(uninitialize ? "Uninitializing Channel %d, Device %d.\n" : "Initializing Channel %d, Device %d.\n",
                    channelOf(drive), deviceOf(drive));
        ++attempted;
        if (useSet)
            set.addAddr(drive->getAddr());
        else
            returnCodes = library->initializeHardDrive(drive->getAddr());
    }
    if (attempted == 0) {
        std::fputs(uninitialize ? "Uninitialize task can only be performed on a READY or RAW device.\n"
                                : "Initialize task can only be performed on a READY or RAW device.\n",
                   stdout);
        return 2;
    }
    // The set goes in holding the drives to process, and reportSet then reads the same object as
    // the list of failures. The printed count therefore depends on the call leaving only failed
    // addresses in it.
    if (multiInit)
        returnCodes = uninitialize ? library->uninitializeHardDriveSet(controllerAddress(), set)
                                   : library->initializeHardDriveSet(controllerAddress(), set, false);
    reportSet(attempted, set, uninitialize, true);
    return 5;
}

int Task::initializeOne(NexlorPlugin* library, Adapter* controller, HardDrive* drive, bool uninitialize)
{
    const int state = drive->getState();
    // A single drive is also accepted with a failed chunk, which initializeAll does not look at.
    // Raw drives are accepted whatever mode they are in.
    const bool eligible = state == StateReady || force || hasFailedChunk(drive) || state == StateRaw;
    if (!eligible) {
        std::fputs(uninitialize ? "Uninitialize task can only be performed on a READY or RAW device.\n"
                                : "Initialize task can only be performed on a READY or RAW device.\n",
                   stdout);
        return 2;
    }
    const int c = static_cast<int>(channel);
    const int d = static_cast<int>(device);
    // uninitialize is tested before the raw state, so a raw drive that is uninitialized gets the
    // erase warning and not the remark about missing metadata.
    if (uninitialize)
        std::printf("Uninitializing Channel %d, Device %d will erase metadata, any logical drive section and OS partions\n",
                    c, d);
    else if (state == StateRaw)
        std::printf("Channel %d, Device %d is RAW, it does not contain any metadata\n", c, d);
    else
        std::printf("Initializing Channel %d, Device %d will erase its metadata, the section\n"
                    "where all the logical device definition data is stored\n",
                    c, d);
    if (!confirmed())
        return 2;
    std::printf(uninitialize ? "Uninitializing Channel %d, Device %d.\n" : "Initializing Channel %d, Device %d.\n", c,
                d);
    if (featureOf(controller, featMultiInit) > 0) {
        AddrCollection set;
        set.addAddr(deviceAddress());
        returnCodes = uninitialize ? library->uninitializeHardDriveSet(controllerAddress(), set)
                                   : library->initializeHardDriveSet(controllerAddress(), set, false);
        // The count line is left out because the progress line above already named the drive;
        // output appears only if its address is still in the set after the call.
        reportSet(1, set, uninitialize, false);
    } else if (!uninitialize) {
        returnCodes = library->initializeHardDrive(deviceAddress());
    }
    return 5;
}
