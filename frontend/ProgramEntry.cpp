/*
 * Runs one command line from the administrator check to the exit code. Settings are reset first,
 * then the echo text is built, trailing option words are stripped by lowering argc2, and the line
 * is logged. A line of at most one word after the program's name may end early with the menu or
 * help. Otherwise the configuration is read, the controllers are classified into the shared
 * controllerType and controllerMode, and the command from the table loads its arguments and runs.
 * Much of the state lives in globals, so the order of these steps matters.
 */
#include "frontend/ProgramEntry.h"

#include "RaidLib/NexlorPlugin.h"
#include "RaidModel/Interface/Adapter.h"
#include "frontend/ArgumentHelpers.h"
#include "frontend/CommandTable.h"
#include "frontend/Globals.h"
#include "frontend/OutputStreams.h"
#include "frontend/OutcomeReport.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Frontend {

namespace {

// Its length is fixed, so the echo does not show how long the password is.
constexpr const char* MaskedWord = "********";

void readHiddenModes(const char* programName)
{
    // The text is searched for anywhere in argv[0], so a directory in the path matches as well as
    // the file name.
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

// True when word `index` of the line is a password that the echo hides.
bool isPasswordWord(int argc, char** argv, int index)
{
    if (argc < 2)
        return false;
    if (sameWord(argv[1], "ATAPASSWORD"))
        return index == 4;
    // Whatever word follows secureerase is masked, an option included.
    if (sameWord(argv[1], "TASK"))
        return index >= 2 && sameWord(argv[index - 1], "secureerase");
    return false;
}

void buildEcho(int argc, char** argv)
{
    cliEchoStr.clear();
    for (int i = 0; i < argc; ++i) {
        const char* word = isPasswordWord(argc, argv, i) ? MaskedWord : argv[i];
        size_t length = std::strlen(word);
        // A word goes in whole or not at all. The first one that does not fit ends the echo, even
        // if a shorter one follows.
        if (cliEchoStr.size() + length + 2 > EchoLimit - 1)
            break;
        cliEchoStr += word;
        cliEchoStr += ' ';
    }
}

// Works from the end of the line and shortens argc2 without touching argv. For program, LIST, 1,
// eventlog, /tmp/e, noprompt, argc2 goes from 6 to 5 and then to 3, and the loop stops at "1".
void removeTrailingOptionWords(char** argv)
{
    while (argc2 >= 2) {
        const char* last = argv[argc2 - 1];
        // Null when two words are left, so the program's name is not taken for an option that
        // names a file.
        const char* before = argc2 >= 3 ? argv[argc2 - 2] : nullptr;
        if (sameWord(last, "noprompt")) {
            --argc2;
            prompt = 0;
        } else if (sameWord(last, "echo")) {
            --argc2;
            // Printed as soon as the word is met, so the echo must have been built before this
            // loop runs.
            qelmprintf(QELM_STDOUT, cliEchoStr);
        } else if (sameWord(last, "eventlog") || sameWord(last, "errorlog")) {
            // With no file name after it the word is dropped and the log settings stay as they
            // are.
            --argc2;
        } else if (sameWord(before, "eventlog")) {
            useUserEventLog = true;
            userEventLog = last;
            argc2 -= 2;
        } else if (sameWord(before, "errorlog")) {
            useUserErrorLog = true;
            userErrorLog = last;
            argc2 -= 2;
        } else {
            // nologs also ends the loop, so option words standing before it remain part of the
            // command's line.
            if (sameWord(last, "nologs")) {
                --argc2;
                disableQelmLog = true;
            }
            break;
        }
    }
}

// Gives null when there is no factory or it returns nothing, and callers must test for that. Debug
// logs are turned off here so that this takes effect before the configuration is read.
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

bool isSecondFamily(Adapter& controller)
{
    return controller.getFeature(featBrisnelController) == 1;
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
        ++(isSecondFamily(*controller) ? second : first);
        ++(isHbaMode(*controller) ? hba : other);
    }
    // Type 2 or 1 means that the controllers found are all of one family, and 0 that they are
    // mixed or none was found. Mode 3 needs at least one controller and all of them in HBA mode;
    // one other controller, or no controller at all, gives 4.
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

// Shared by an unknown command and by an unexpected result of loadArguments. The caller sets the
// exit code.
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
    // Released here because runProgram makes a library of its own when the word goes on to run as
    // a command.
    library.reset();
    // This comes before argv[1] is used: option words may have been stripped, leaving just the
    // program's name.
    if (argc2 < 2) {
        printMenu(table);
        return 1;
    }
    if (runsAlone(argv[1]))
        return -1;
    // A known command that needs more words gets its help, and the exit code is 1.
    if (QelmFunction* command = table.find(argv[1])) {
        std::fputs("\n", stdout);
        command->displayHelp();
        return 1;
    }
    printMenu(table);
    return 1;
}

} // namespace

bool hasAdminAuthority()
{
    return Platform::current().effectiveUserId() == 0;
}

RaidObject* currentTree(NexlorPlugin* library)
{
    if (library == nullptr)
        return nullptr;
    // The first adapter that is a RaidObject is enough, since its root is taken as the whole tree.
    // With no adapter the result is null.
    for (unsigned long i = 0; i < library->getNumAdapters(); ++i)
        if (auto* controller = dynamic_cast<RaidObject*>(library->getAdapter(i)))
            return controller->getRoot();
    return nullptr;
}

// Numbers count from 0 here, while the user types them from 1. Null covers a missing tree, a
// negative number and an object that is not an adapter.
RaidObject* findController(NexlorPlugin* library, long number)
{
    RaidObject* tree = currentTree(library);
    if (tree == nullptr || number < 0)
        return nullptr;
    RaidObject* found = tree->getObject(Addr(static_cast<uint64_t>(number)));
    return found != nullptr && found->isInstanceOf("Adapter") ? found : nullptr;
}

int runProgram(int argc, char** argv, const LibraryFactory& createLibrary)
{
    // Has to come before the steps below, which store modes and options in the settings.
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
    // Uses the full argc, so the echo and the log also show the option words that the next call
    // strips.
    buildEcho(argc, argv);
    removeTrailingOptionWords(argv);

    // Follows the option words, which decide whether to log and to which file. The path must be
    // set before the first log line is written.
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
    // DRIVERUPDATE runs without a library: its loadArguments and execute are given null, and no
    // controllers are counted.
    const bool driverUpdate = sameWord(word, "DRIVERUPDATE");
    if (!driverUpdate) {
        library = makeLibrary(createLibrary);
        if (library == nullptr) {
            std::fputs("Error, cannot load library.\n", stderr);
            return 1;
        }
        if (sameWord(word, "GETCONFIG")) {
            long number = -1;
            // GETCONFIG reads a single controller, so its number is parsed here, ahead of the
            // loadArguments call that handles the whole line.
            if (QelmFunction* command = table->find(word))
                if (command->loadAdapterNumberArgs(argv2, argc2) == 0)
                    number = command->getAdapterNumber();
            library->getSystemConfigForSingleAdapter(static_cast<unsigned long>(number));
        } else {
            if (sameWord(word, "IMAGEUPDATE")) {
                bool forceLog = false;
                // forcelog counts only from index 8 on, in a line of 9 to 11 words. Without it the
                // debug logs go off before the configuration is read.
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

    // Narrows the system-wide classification to the controller named by the third word. On a mixed
    // system "2" looks up number 1 and turns type 0 into 1 or 2. A typed "0" becomes -1, finds
    // nothing and leaves the values as they were.
    if (!driverUpdate && argc2 >= 3 && ascii2int(argv[2]) != INVALID) {
        auto* controller = dynamic_cast<Adapter*>(findController(library.get(), ascii2int(argv[2]) - 1L));
        if (controller != nullptr) {
            controllerType = isSecondFamily(*controller) ? 2 : 1;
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
    // The result of loadArguments picks the ending: 0 runs the command, while 2 and 20 are
    // reported as outcomes 2 and 1 without running it.
    switch (loaded) {
    case 0:
        exitCode = reportOutcome(command->execute(library.get()), word);
        break;
    case 2:
        exitCode = reportOutcome(2, word);
        break;
    case 3:
        std::fputs("Invalid arguments.\n", stdout);
        // A hidden command shows its help only in developer mode; otherwise the general menu is
        // printed and does not confirm that the command exists.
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
    library.reset();
    table.reset();
    return exitCode;
}

} // namespace Frontend
