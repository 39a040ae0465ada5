#include "frontend/commands/saved/SaveConfig.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "frontend/settings/Globals.h"
#include "frontend/files/UnwrittenFile.h"
#include "frontend/commands/saved/ConfigFileArgument.h"
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "common/streams/ReplacedFile.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr const char* Word = "SAVECONFIG";
constexpr const char* DefaultXmlName = "saveconfig.xml";
constexpr const char* DefaultLogName = "saveconfig.log";
// The zero-filled block handed to the library, which may replace it.
constexpr std::size_t StartBufferSize = 2000000;

constexpr const char* LogLine = "\n%s   %s. \n";
constexpr const char* LogLineWithCode = "\n%s   %s. Return Code : %d\n";

void logLine(Common::AppendedLog& log, const char* text)
{
    logTimedLine(log, LogLine, text);
}

void logLine(Common::AppendedLog& log, const char* text, int code)
{
    logTimedLine(log, LogLineWithCode, text, code);
}

} // namespace

int SaveConfig::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SaveConfig::menuEntry()
{
    std::fputs(" SAVECONFIG              | saves the controller(s) information XML file\n", stdout);
}

void SaveConfig::displayHelp()
{
    std::fputs(" Usage: SAVECONFIG [<config xml file name> <log file name>] [nologs]\n"
               " Example: SAVECONFIG config.xml config.log\n",
               stdout);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    std::fputs(" Saves the controller(s) configuration XML.\n\n", stdout);
}

int SaveConfig::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    std::string xmlArgument = configLogFolder() + DefaultXmlName;
    std::string logArgument = configLogFolder() + DefaultLogName;
    int next = 2;
    const bool xmlNamed = argc >= 3;
    if (!xmlNamed) {
        std::fputs("\n", stdout);
        displayHelp();
        std::printf("\n%s\n", "Input XML file name argument is missing, Using the default.");
    } else {
        xmlArgument = argv[2];
        next = 3;
    }
    ConfigFileChoice xml = chooseConfigFile(xmlArgument, DefaultXmlName, ConfigFileRole::InputXml, xmlNamed);
    xmlFile = xml.path;
    xmlLinks = xml.links();
    xmlDirectory = xml.directory;
    printChosenFile("The Input XML Configuration file is ", xmlFile);

    if (argc < 4) {
        std::printf("\n%s\n", "Log file name argument is missing, Using the default.");
    } else {
        logArgument = argv[3];
        next = 4;
    }
    ConfigFileChoice log = chooseConfigFile(logArgument, DefaultLogName, ConfigFileRole::Log, argc >= 4);
    if (!log.opened && xmlNamed)
        std::printf("\n%s : %s \n", "Problem in creation of specified log file", logArgument.c_str());
    logFile = log.path;
    logLinks = log.links();
    logDirectory = log.directory;
    printChosenFile("The log file is ", logFile);

    if (next < argc) {
        displayHelp();
        return 20;
    }
    debugArgumentsValid(Word);
    return 0;
}

int SaveConfig::execute(NexlorPlugin* library)
{
    Common::AppendedLog log;
    if (!log.open(logFile, logLinks)) {
        std::printf("\n %s \n", "Unable to find log file");
        if (Common::refusedUnopened(log.error(), logLinks))
            std::printf("%s\n", Common::unopenedFileText(logFile, log.error()).c_str());
    }
    // Written beside the file and moved over it only when all of it was
    // written, so a failure keeps the previous save.
    // A link at the default name is refused: the program chose that name,
    // and what the link leads to is left as it is.
    Common::ReplacedFile xml(xmlFile, 0666, xmlLinks);
    int outcome = 20;
    if (xml.stream() == nullptr) {
        logLine(log, "Unable to create XML file");
        std::printf("\n %s \n", "Unable to create XML file");
        sayNotWrittenWhole(xml.path(), xml.error());
    } else {
        debugExecuting(Word);
        char* document = new (std::nothrow) char[StartBufferSize]();
        if (document == nullptr) {
            returnCodes = Ret(-3);
        } else {
            returnCodes = library->getUserConfig(&document);
            const std::string header = savedConfigHeader();
            std::fputs(header.c_str(), xml.stream());
            std::fputs(document, xml.stream());
            delete[] document;
        }
        // The file replaces the previous save only when the library
        // answered in full and all of it was written; a file the library
        // filled that could not be written whole is named with the reason.
        const bool answered = returnCodes.GetReturnCode() == 0;
        const bool written = answered && xml.commit();
        if (answered && !written)
            sayNotWrittenWhole(xml.path(), xml.error());
        if (!written) {
            logLine(log, "Problem in creating Configuration XML", 1);
            std::printf("\n%s. Return Code : %d\n", "Problem in creating Configuration XML", 1);
        } else {
            logLine(log, "Configuration XML has been created", 0);
            outcome = 21;
        }
    }
    return outcome;
}
