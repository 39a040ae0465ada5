#include "frontend/entry/ProgramEntry.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "common/streams/UnansweredDeviceList.h"
#include "diaglib/FrameworkDiagnosticsLibrary.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/entry/CommandLineSecrets.h"
#include "frontend/entry/CommandTable.h"
#include "frontend/settings/Globals.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/output/StandardOutputCheck.h"
#include "frontend/messages/ResultMessages.h"
#include "frontend/entry/OutcomeReport.h"
#include "frontend/tree/TreeLookup.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Frontend {

namespace {

constexpr const char* MaskedWord = "********";

void readHiddenModes(const char* programName)
{
    std::string name = programName == nullptr ? "" : programName;
    if (name.find("-quorn") != std::string::npos) {
        QELM_DEVELOPER_MODE = 1;
        QELM_DEBUG = 0;
    } else if (name.find("-trimb7") != std::string::npos ||
               name.find("-trimb4") != std::string::npos) {
        QELM_DEVELOPER_MODE = 1;
        QELM_DEBUG = 1;
    }
}

// The echo of the line as typed, with the secret word masked.
void buildEcho(int argc, char** words, const CommandLineSecrets& secrets)
{
    cliEchoStr.clear();
    for (int i = 0; i < argc; ++i) {
        const char* word = secrets.isSecret(i) ? MaskedWord : words[i];
        size_t length = std::strlen(word);
        if (cliEchoStr.size() + length + 2 > EchoLimit - 1)
            break;
        cliEchoStr += word;
        cliEchoStr += ' ';
    }
}

enum class TrailingOption { NoPrompt, Echo, LogWord, EventLogFile, ErrorLogFile, NoLogs };

// Walks the option words at the end of the line from the last back, hands
// each to `seen` (with the file name for the two log files) and returns the
// number of words before them.
template <typename Seen>
int walkTrailingOptions(int argc, char** words, Seen seen)
{
    int count = argc;
    while (count >= 2) {
        const char* last = words[count - 1];
        const char* before = count >= 3 ? words[count - 2] : nullptr;
        if (sameWord(last, "noprompt")) {
            --count;
            seen(TrailingOption::NoPrompt, last);
        } else if (sameWord(last, "echo")) {
            --count;
            seen(TrailingOption::Echo, last);
        } else if (sameWord(last, "eventlog") || sameWord(last, "errorlog")) {
            --count;
            seen(TrailingOption::LogWord, last);
        } else if (sameWord(before, "eventlog")) {
            count -= 2;
            seen(TrailingOption::EventLogFile, last);
        } else if (sameWord(before, "errorlog")) {
            count -= 2;
            seen(TrailingOption::ErrorLogFile, last);
        } else {
            if (sameWord(last, "nologs")) {
                --count;
                seen(TrailingOption::NoLogs, last);
            }
            break;
        }
    }
    return count;
}

void removeTrailingOptionWords(char** words)
{
    argc2 = walkTrailingOptions(argc2, words, [](TrailingOption option, const char* word) {
        switch (option) {
        case TrailingOption::NoPrompt:
            prompt = 0;
            break;
        case TrailingOption::Echo:
            qelmprintf(QELM_STDOUT, cliEchoStr);
            break;
        case TrailingOption::LogWord:
            break;
        case TrailingOption::EventLogFile:
            useUserEventLog = true;
            userEventLog = word;
            break;
        case TrailingOption::ErrorLogFile:
            useUserErrorLog = true;
            userErrorLog = word;
            break;
        case TrailingOption::NoLogs:
            disableQelmLog = true;
            break;
        }
    });
}

std::unique_ptr<NexlorPlugin> makeLibrary(const LibraryFactory& createLibrary)
{
    std::unique_ptr<NexlorPlugin> library = createLibrary ? createLibrary() : nullptr;
    if (library != nullptr && disableQelmLog)
        library->disableDebugLogs();
    return library;
}

unsigned long controllerCount(NexlorPlugin& library)
{
    unsigned long count = 0;
    library.getControllerCount(count);
    return count;
}

bool isHbaMode(Adapter& controller)
{
    return controller.getFunctionalMode() == 2;
}

void classifyControllers(NexlorPlugin& library, unsigned long count)
{
    unsigned long first = 0, second = 0, hba = 0, other = 0;
    for (unsigned long i = 0; i < count; ++i) {
        auto* controller = dynamic_cast<Adapter*>(findController(&library, static_cast<long>(i)));
        if (controller == nullptr)
            continue;
        ++(isBrisnelController(controller) ? second : first);
        ++(isHbaMode(*controller) ? hba : other);
    }
    controllerType = (second > 0 && first == 0) ? 2 : (first > 0 && second == 0) ? 1 : 0;
    controllerMode = (hba > 0 && other == 0) ? 3 : 4;
}

void printControllersFound(unsigned long count)
{
    std::fprintf(stdout, "Controllers Found: %ld\n", static_cast<long>(count));
}

bool runsAlone(const char* word)
{
    for (const char* alone : {"GETVERSION", "GETXML", "SAVESUPPORTARCHIVE", "LIST", "SAVECONFIG"})
        if (sameWord(word, alone))
            return true;
    return false;
}

void failWithMenu(const fnResolver& table)
{
    printMenu(table);
    std::fputs("\nCommand failed.\n", stdout);
    if (!disableQelmLog)
        writeEventLogEntry(1);
}

// Reads the configuration for one word alone and answers the early exits;
// -1 when the word runs as a command.
int answerWordAlone(char** argv, const fnResolver& table, const LibraryFactory& createLibrary)
{
    std::unique_ptr<NexlorPlugin> library = makeLibrary(createLibrary);
    if (library == nullptr) {
        std::fputs("Error, cannot load library.\n", stderr);
        return 1;
    }
    library->getSystemConfig();
    unsigned long count = controllerCount(*library);
    printControllersFound(count);
    classifyControllers(*library, count);
    library.reset();
    if (argc2 < 2) {
        printMenu(table);
        return 1;
    }
    if (runsAlone(argv[1]))
        return -1;
    if (QelmFunction* command = table.find(argv[1])) {
        std::fputs("\n", stdout);
        command->displayHelp();
        return 1;
    }
    printMenu(table);
    return 1;
}

} // namespace

int commandWordCount(int argc, char** words)
{
    return walkTrailingOptions(argc, words, [](TrailingOption, const char*) {});
}

bool hasAdminAuthority()
{
    return Platform::current().effectiveUserId() == 0;
}

namespace {

// The invocation after the secret word has left the argument vector:
// `argv` is the line as typed, the private copy in the secret's place.
int runLine(int argc, char** argv, CommandLineSecrets& secrets, const LibraryFactory& createLibrary)
{
    resetSettings();
    if (!hasAdminAuthority()) {
        std::fputs("veldran: controllers can only be managed by the administrator (root).\n",
                   stderr);
        return 2;
    }
    if (argc < 1 || argv == nullptr)
        return 1;
    argc2 = argc;
    argv2 = argv;
    readHiddenModes(argv[0]);
    buildEcho(argc, argv, secrets);
    removeTrailingOptionWords(argv);

    setQelmLogPath();
    if (!disableQelmLog)
        qelmprintf(QELM_EVENTLOG, cliEchoStr);

    std::unique_ptr<fnResolver> table = loadFunctions();

    if (argc2 <= 2) {
        int early = answerWordAlone(argv, *table, createLibrary);
        if (early >= 0)
            return early;
    }

    const char* word = argv[1];
    std::unique_ptr<NexlorPlugin> library;
    const bool driverUpdate = sameWord(word, "DRIVERUPDATE");
    if (!driverUpdate) {
        library = makeLibrary(createLibrary);
        if (library == nullptr) {
            std::fputs("Error, cannot load library.\n", stderr);
            return 1;
        }
        if (sameWord(word, "GETCONFIG")) {
            long number = -1;
            if (QelmFunction* command = table->find(word))
                if (command->loadAdapterNumberArgs(argv2, argc2) == 0)
                    number = command->getAdapterNumber();
            library->getSystemConfigForSingleAdapter(static_cast<unsigned long>(number));
        } else {
            if (sameWord(word, "IMAGEUPDATE")) {
                bool forceLog = false;
                if (argc2 >= 9 && argc2 <= 11)
                    for (int i = 8; i < argc2; ++i)
                        forceLog = forceLog || sameWord(argv[i], "forcelog");
                if (!forceLog)
                    library->disableDebugLogs();
            }
            library->getSystemConfig();
        }
        unsigned long count = controllerCount(*library);
        printControllersFound(count);
        classifyControllers(*library, count);
    } else {
        controllerType = 0;
        controllerMode = 4;
    }

    if (!driverUpdate && argc2 >= 3 && ascii2int(argv[2]) != INVALID) {
        auto* controller = dynamic_cast<Adapter*>(findController(library.get(), ascii2int(argv[2]) - 1L));
        if (controller != nullptr) {
            controllerType = isBrisnelController(controller) ? 2 : 1;
            controllerMode = isHbaMode(*controller) ? 3 : 4;
        }
    }

    int exitCode = 1;
    QelmFunction* command = table->find(word);
    if (command == nullptr) {
        failWithMenu(*table);
        return 1;
    }
    int loaded = command->loadArguments(argv2, argc2, library.get());
    // The command has its own copy of the secret word by now.
    secrets.wipe();
    switch (loaded) {
    case 0:
        exitCode = reportOutcome(command->execute(library.get()), word);
        break;
    case 2:
        exitCode = reportOutcome(2, word);
        break;
    case 3:
        std::fputs("Invalid arguments.\n", stdout);
        if (command->isHidden() == 0 || QELM_DEVELOPER_MODE != 0) {
            std::fputs("\n", stdout);
            command->displayHelp();
        } else {
            printMenu(*table);
        }
        if (!disableQelmLog)
            writeEventLogEntry(3);
        exitCode = 3;
        break;
    case 6:
        std::fputs("Invalid controller number.\n", stdout);
        if (!disableQelmLog)
            writeEventLogEntry(6);
        exitCode = 6;
        break;
    case 20:
        exitCode = reportOutcome(1, word);
        break;
    default:
        failWithMenu(*table);
        exitCode = 1;
    }
    // One line on standard error for each device that did not answer within
    // a command's time-out during the run: what the command showed lacks
    // it. The command's own outcome stays as it was.
    Common::nameUnansweredDevices(stderr);
    library.reset();
    table.reset();
    return exitCode;
}

} // namespace

int runProgram(int argc, char** argv, const LibraryFactory& createLibrary)
{
    // A file-size limit (a shell's or a service's) makes a write that meets
    // it fail as on a full disk, which every writer reports, instead of
    // ending the run midway with a file half written.
    Platform::keepFileSizeLimitFromEndingTheProcess();
    // The back end writes framework-family controllers' reports and drives
    // their consoles through the diagnostics library.
    KVXSDL::installDiagnosticsLibrary();
    // Before anything else (the configuration read takes seconds on a real
    // controller, and the line is logged and echoed): the secret word leaves
    // the process's argument vector, readable in /proc/<pid>/cmdline until
    // then. The command reads the private copy in its place.
    const bool lineGiven = argc >= 1 && argv != nullptr;
    CommandLineSecrets secrets(lineGiven ? argc : 0, argv, lineGiven ? commandWordCount(argc, argv) : 0);
    startStandardOutputCheck();
    const int exitCode = runLine(argc, lineGiven ? secrets.words() : argv, secrets, createLibrary);
    secrets.wipe();
    if (argv2 == secrets.words())
        argv2 = argv;
    // What the run printed is checked whole: output cut short (a size
    // limit, a full disk) fails the run, whose event log entry still
    // tells the command's own outcome.
    return finishStandardOutputCheck(exitCode);
}

} // namespace Frontend
