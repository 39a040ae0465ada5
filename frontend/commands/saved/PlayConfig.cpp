/*
 * Turns the command line into an XML path, a log path and the force and slot options, then reads
 * the XML whole, trims it and hands it to the library. loadArguments must succeed before execute,
 * which relies on the paths, the link rule and the options stored there. The log is open for early
 * failures, closed while the library runs with the same log name, and opened again for the result.
 * An applied configuration ends in 21 or 22, a failure in 20.
 */
#include "frontend/commands/saved/PlayConfig.h"

#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/settings/Globals.h"
#include "frontend/commands/saved/ConfigFileArgument.h"
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "common/streams/RegularFileReading.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* Word = "PLAYCONFIG";
constexpr const char* DefaultLogName = "playconfig.log";
// Negative, yet a success: execute turns this library result into outcome 22.
constexpr int RebootRequired = -200;

constexpr const char* LogLine = "%s   %s. \n";
constexpr const char* LogLineWithCode = "%s   %s. Return Code : %d\n";

// LogLine has no conversion for a code, so the 0 that logTimedLine takes by default is not shown.
void logLine(Common::AppendedLog& log, const char* text)
{
    logTimedLine(log, LogLine, text);
}

void logLine(Common::AppendedLog& log, const char* text, int code)
{
    logTimedLine(log, LogLineWithCode, text, code);
}

int invalidArguments()
{
    std::printf("\n%s", "Invalid arguments.\n");
    return 20;
}

// execute recognises this failure by its pointer, so readWhole must hand out this very constant,
// not a copy of the text.
constexpr const char* TooLarge = "Input XML file larger than any saved configuration";

// Reads the whole file, when it is no larger than a saved configuration
// can be; the message of the step that failed in `failure`.
bool readWhole(FILE* file, std::string& text, const char*& failure)
{
    // The size is measured by seeking to the end, which needs a seekable file; the rewind below
    // puts the position back, or the read would start at the end and get nothing.
    if (std::fseek(file, 0, SEEK_END) != 0) {
        failure = "Error in reading the input XML file buffer";
        return false;
    }
    const long size = std::ftell(file);
    std::rewind(file);
    // Tested before the cast to unsigned below: the -1 of a failed ftell would otherwise pass for
    // an enormous file and give the wrong message.
    if (size < 0) {
        failure = "Error in reading the input XML file buffer";
        return false;
    }
    if (size == 0) {
        failure = "Empty Input XML";
        return false;
    }
    // The limit itself is allowed: 67,108,864 bytes are read, one more is refused before any
    // memory is taken for the text.
    if (static_cast<unsigned long>(size) > SavedConfigurationLimit) {
        failure = TooLarge;
        return false;
    }
    // The string may throw when memory runs out; caught here, that becomes a logged failure like
    // the others instead of leaving the command.
    try {
        text.assign(static_cast<std::size_t>(size), '\0');
    } catch (...) {
        failure = "Memory Error while creating buffer for XML content";
        return false;
    }
    // A file that shrank since it was measured gives a short count and is refused, so text is
    // never passed on with a tail of zeros.
    if (std::fread(&text[0], 1, text.size(), file) != text.size()) {
        failure = "Error in reading the input XML file buffer";
        return false;
    }
    return true;
}

} // namespace

void keepSavedSystemText(std::string& file)
{
    // Without a "<System" find gives npos, the largest size, so min picks the file's size and
    // everything is erased. In "<?xml?><System>" it is found at 7, and the seven characters before
    // it go.
    file.erase(0, std::min(file.find("<System"), file.size()));
}

int PlayConfig::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void PlayConfig::menuEntry()
{
    std::fputs(" PLAYCONFIG              | apply the configurations on controller(s) from input XML\n",
               stdout);
}

void PlayConfig::displayHelp()
{
    // Other controller types get no help text at all, even when loadArguments calls this for a bad
    // command line; the outcome 20 is then the main sign.
    if (controllerType != 0 && controllerType != 1 && controllerType != 2)
        return;
    std::fputs(" Usage: PLAYCONFIG <config xml file name> [<log file name> <FORCE [ALL | LOGICALSIZE]> "
               "<SLOTID>]\n"
               " Example: PLAYCONFIG qor.xml qor.log FORCE ALL\n",
               stdout);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    std::fputs(" Apply the configurations on controller(s) from input XML\n\n"
               "    FORCE         : Option to force the play action if the controller does not support "
               "few features (or)\n"
               "                    the drive capacity doesn't match between input XML config and "
               "target system config. \n"
               "    ALL           : Option to force the play action in all constraints\n"
               "    LOGICALSIZE   : Option to force the play action only in logical size constraint. \n"
               "                    (shrink or enlarge the size of logical according to target system) \n"
               "    SLOTID        : Option to apply the configuration based on SlotID instead of DeviceID \n\n",
               stdout);
    if (controllerType == 2)
        std::fputs(" * Controller(s) detected do not support this operation.\n", stdout);
}

int PlayConfig::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    // Both options are reset, so a second command line does not inherit those of the first.
    force = ForceNone;
    slotId = false;
    // The default is a full path with a slash and a dot, which chooseConfigFile takes as complete,
    // without a message; logNamed staying false marks the name as the program's own.
    std::string logArgument = configLogFolder() + DefaultLogName;
    bool logNamed = false;
    if (argc < 3) {
        displayHelp();
        return 20;
    }
    xmlFile = argv[2];
    // The test looks for ".xml" anywhere in the word and minds the case: "a.xml.bak" passes,
    // "A.XML" does not.
    if (xmlFile.find(".xml") == std::string::npos) {
        std::printf("\n%s\n\n", "Invalid input XML file name.");
        displayHelp();
        return 20;
    }
    for (int i = 3; i < argc; ++i) {
        const char* word = argv[i];
        // Tested before the keywords, so the log name may stand anywhere after the XML file; of
        // several such words the last one counts.
        if (std::strstr(word, ".log") != nullptr) {
            logArgument = word;
            logNamed = true;
        } else if (sameWord(word, "FORCE")) {
            if (i + 1 < argc && sameWord(argv[i + 1], "ALL")) {
                force = ForceAll;
            } else if (i + 1 < argc && sameWord(argv[i + 1], "LOGICALSIZE")) {
                force = ForceLogicalSize;
            } else {
                force = ForceNone;
                return invalidArguments();
            }
            // Skips the word that belongs to FORCE. In "FORCE ALL SLOTID" the loop goes on at
            // SLOTID; without this step ALL would be read as a word of its own and refused.
            ++i;
        } else if (sameWord(word, "SLOTID")) {
            slotId = true;
        } else {
            return invalidArguments();
        }
    }
    // Done only after every word was accepted, because chooseConfigFile may create a folder and
    // tests the file on the disk.
    ConfigFileChoice log = chooseConfigFile(logArgument, DefaultLogName, ConfigFileRole::Log, logNamed);
    logFile = log.path;
    // Kept for execute, which opens the log twice and must treat a link at its name the same way
    // both times.
    logLinks = log.links();
    logDirectory = log.directory;
    printChosenFile("The log file is ", logFile);
    debugArgumentsValid(Word);
    return 0;
}

int PlayConfig::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Common::AppendedLog log;
    log.open(logFile, logLinks);
    // A saved configuration is a regular file read whole: a FIFO, a device
    // or a folder is refused unopened.
    int xmlError = 0;
    FILE* xml = Common::openRegularStream(xmlFile, xmlError);
    if (!log.isOpen()) {
        std::printf("\n%s \n", "Unable to find log file");
        if (Common::refusedUnopened(log.error(), logLinks))
            std::printf("%s\n", Common::unopenedFileText(logFile, log.error()).c_str());
        // Both files are opened before either is checked, so the XML stream may be open when the
        // log is not and has to be closed here.
        if (xml != nullptr)
            std::fclose(xml);
        return 20;
    }
    if (xml == nullptr) {
        logLine(log, "Cannot read input XML file");
        std::printf("\n%s \n", "Cannot open input XML file");
        if (Common::noRegularFile(xmlError))
            std::printf("%s\n", Common::unreadFileText(xmlFile, xmlError).c_str());
        return 20;
    }
    std::string text;
    const char* failure = nullptr;
    const bool read = readWhole(xml, text, failure);
    std::fclose(xml);
    if (!read) {
        logLine(log, failure);
        // Only an empty and a too large file are also reported on the screen; the other failures
        // go to the log alone.
        if (std::strcmp(failure, "Empty Input XML") == 0)
            std::printf("\n%s \n", failure);
        if (failure == TooLarge)
            std::printf("\nThe file %s is larger than any configuration this program saves; it is not read.\n",
                        xmlFile.c_str());
        return 20;
    }
    log.close();

    // The library is handed the text it is to read and that text's length:
    // the file's own text, held once.
    keepSavedSystemText(text);
    // The text string keeps owning these bytes, so it must outlive the call and buffer is not
    // freed here. When the text was cut to nothing, this points at its terminating null and the
    // length handed over is 0.
    char* buffer = &text[0];
    // A writable, null-terminated copy of the log path, which leaves logFile unchanged for the
    // reopening below.
    std::vector<char> logName(logFile.begin(), logFile.end());
    logName.push_back('\0');
    returnCodes = library->playConfig(&buffer, static_cast<long>(text.size()),
                                      static_cast<EnumForceOption>(force), logName.data(), slotId);

    // The library has already answered here: returnCodes keeps its result while the command itself
    // ends in 20.
    if (!log.open(logFile, logLinks)) {
        std::printf("\nProblem in finding the log file\n");
        if (Common::refusedUnopened(log.error(), logLinks))
            std::printf("%s\n", Common::unopenedFileText(logFile, log.error()).c_str());
        Platform::current().sleepMicroseconds(2000000);
        return 20;
    }
    int outcome = 20;
    // The log gets the command's own codes, not the library's: a result of -200 is logged as 2 and
    // returned as 22, and any result other than 0 and -200 is logged as 1 and leaves the outcome
    // at 20.
    const int code = returnCodes.GetReturnCode();
    if (code == 0) {
        logLine(log, "New configuration has been successfully applied based on input XML. No Reboot required", 0);
        outcome = 21;
    } else if (code == RebootRequired) {
        logLine(log, "New configuration has been successfully applied based on input XML. Reboot required.", 2);
        outcome = 22;
    } else {
        logLine(log, "Problem in applying new configuration ", 1);
        std::printf("\n%s. Return Code : %d\n", "Problem in applying new configuration ", 1);
    }
    return outcome;
}
