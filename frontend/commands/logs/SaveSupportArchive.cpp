#include "frontend/commands/logs/SaveSupportArchive.h"
#include "frontend/files/UnwrittenFile.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "common/streams/ReplacedFile.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/logs/SupportArchiveFiles.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/ObjectsBelow.h"
#include "frontend/tree/TreeLookup.h"
#include "platform/Kernel.h"
#include "platform/ShownPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

std::string saveSupportPath;
std::string installPath;

namespace {

constexpr const char* Word = "SAVESUPPORTARCHIVE";
constexpr const char* RefusedTarget = "Cannot create/access the specified directory.";

// The words that name a part of the archive.
constexpr const char* PartWords[] = {"CIM", "GUI", "Agent", "Veldran", "Nexlor", "Firmware", "Basecode"};

bool isPartWord(const char* word)
{
    for (const char* part : PartWords)
        if (sameWord(word, part))
            return true;
    return false;
}

bool has(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// The longest part the archive appends to its target folder: the part
// folder, "Controller_" with a number, and an internal log's name (49
// characters) with its extension.
constexpr std::size_t LongestArchiveSuffix = 128;

// The target folder a path word names, ending in "/".
std::string asFolder(const std::string& word)
{
    if (word == ".")
        return "./";
    return word.back() == '/' ? word : word + "/";
}

// A path word can be the target: the archive's paths below it fit, and it
// is (or can be made) a writable folder.
bool acceptableTarget(const std::string& word)
{
    if (asFolder(word).size() + LongestArchiveSuffix >= SupportArchive::PathLimit)
        return false;
    return SupportArchive::writableTarget(asFolder(word));
}

// The sibling tools' files, by part. The CIM provider's and the GUI web
// server's logs are matched by name in their folders.
constexpr const char* NexlorFilesBeforeXml[] = {"qorerror.txt", "qortrace.txt"};
constexpr const char* NexlorFilesAfterXml[] = {"fsaapi.txt", "fsafibs.txt"};
constexpr const char* VeldranFiles[] = {"QelmEvt.log", "QelmErr.log"};
constexpr const char* CimFiles[] = {"NRMFSADebug.log", "NRMFSAError.log", "NexCIMProvider.log", "messages"};
constexpr const char* AgentFiles[] = {"NexEvtA.log", "NexErrA.log", "NexAgnt.pps"};
constexpr const char* GuiFiles[] = {"NexEvt.log", "NexErr.log", "NexDP.log"};

void put(const char* text) { std::fputs(text, stdout); }

} // namespace

int SaveSupportArchive::hasName(const char* word) { return bearsWord(word, Word); }

void SaveSupportArchive::menuEntry() { printMenuLine(Word, "saves the support archive "); }

void SaveSupportArchive::displayHelp()
{
    if (controllerType != 0 && controllerType != 1 && controllerType != 2)
        return;
    const bool basecode = controllerType != 2;
    put(basecode ? " Usage: SAVESUPPORTARCHIVE [Path] [Firmware|GUI|CIM|Veldran|Nexlor|Agent|Basecode] \n"
                 : " Usage: SAVESUPPORTARCHIVE [Path] [Firmware|GUI|CIM|Veldran|Nexlor|Agent] \n");
    put(" Example: SAVESUPPORTARCHIVE C:\\Morvane\\Lumivex Firmware \n"
        " Example: SAVESUPPORTARCHIVE /var/log/Lumivex Nexlor \n"
        " Example: SAVESUPPORTARCHIVE\n"
        " Example: SAVESUPPORTARCHIVE .\n");
    printHelpSeparator();
    put("\n"
        " Saves  all the logs \n"
        "    Path          : directory other than default \n"
        "    Firmware      : saves Firmware logs\n"
        "    GUI           : saves GUI logs\n"
        "    CIM           : saves CIM logs\n"
        "    Veldran       : saves Veldran logs\n"
        "    Nexlor       : saves Nexlor logs\n"
        "    Agent         : saves Agent logs\n");
    if (basecode)
        put("    Basecode      : saves Basecode logs\n");
}

int SaveSupportArchive::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    historyLog = false;
    words.clear();
    allParts = true;
    if (argc < 2)
        return 3;
    const int count = argc - 2;
    if (count == 0) {
        put("\n");
        displayHelp();
        put("\n");
        put("The path is not specified, Using the default.");
        debugArgumentsValid(Word);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const std::string word = argv[2 + i];
        const bool part = isPartWord(word.c_str());
        if (!part && !((i == 0 && has(word, '/')) || has(word, '.')))
            return 3;
        if (!part && !acceptableTarget(word)) {
            put(RefusedTarget);
            continue;
        }
        words.push_back(word);
    }
    const std::string first = argv[2];
    allParts = (count == 1 && has(first, '/')) || std::strcmp(argv[argc - 1], ".") == 0;
    debugArgumentsValid(Word);
    return 0;
}

const std::string& SaveSupportArchive::getPath()
{
    std::string target;
    const std::string first = words.empty() ? std::string() : words.front();
    if (has(first, '/') || first == ".") {
        target = asFolder(first);
    } else {
        target = DefaultTarget;
        logFilePath = Platform::path(DefaultTarget);
    }
    saveSupportPath = target.substr(0, SupportArchive::PathLimit - 1);
    return saveSupportPath;
}

bool SaveSupportArchive::copySupportLogFile(const std::string& from, const SupportArchive::ArchiveFile& to)
{
    int error = 0;
    const SupportArchive::Copied copied = SupportArchive::copyFile(from, to, error);
    if (copied == SupportArchive::Copied::NotWritten)
        noteUnwritten(to.path, error);
    return copied == SupportArchive::Copied::Whole;
}

void SaveSupportArchive::noteUnwritten(const std::string& path, int error)
{
    sayNotWrittenWhole(path, error);
    countUnwritten(Platform::shownPath(path));
}

void SaveSupportArchive::countUnwritten(const std::string& shownPath)
{
    if (std::find(unwritten.begin(), unwritten.end(), shownPath) == unwritten.end())
        unwritten.push_back(shownPath);
}

bool SaveSupportArchive::keep(Common::ReplacedFile& file)
{
    if (file.commit())
        return true;
    noteUnwritten(file.path(), file.error());
    return false;
}

bool SaveSupportArchive::saveBytes(const SupportArchive::ArchiveFile& to, const void* data, std::size_t length)
{
    int error = 0;
    if (SupportArchive::writeFile(to, data, length, error))
        return true;
    noteUnwritten(to.path, error);
    return false;
}

std::string SaveSupportArchive::onDisk(const std::string& belowTarget) const
{
    return saveSupportPath == DefaultTarget ? Platform::path(belowTarget) : belowTarget;
}

std::string SaveSupportArchive::shown(const std::string& belowTarget) const
{
    return Platform::shownPath(onDisk(belowTarget));
}

SupportArchive::ArchiveFile SaveSupportArchive::partFile(const char* folder, const std::string& file, bool named)
{
    SupportArchive::ArchiveFile target;
    const std::string below = std::string("Support/") + folder;
    if (saveSupportPath.size() + below.size() + 1 + file.size() >= SupportArchive::PathLimit)
        return target;
    target.path = onDisk(saveSupportPath + below) + "/" + file;
    target.name = file;
    // Made in the "Support" held since the run began, and held from then
    // on: a link in place of one of the archive's folders is refused, and
    // a folder whose name leads elsewhere since its check is still the
    // one written. No file of the archive goes where a link points.
    target.folder = folders.part(folder, target.error);
    if (target.folder < 0 && named)
        noteUnwritten(target.path, target.error);
    return target;
}

void SaveSupportArchive::copyInto(const char* folder, const std::string& source, const std::string& name)
{
    // A log that is not there is skipped without a word (its folder is
    // made all the same); a link or anything else that is no regular file
    // at its name is left out, and said.
    int unread = 0;
    const bool there = SupportArchive::readableSource(source, unread);
    sayLeftOut(source, unread);
    const SupportArchive::ArchiveFile target = partFile(folder, name, there);
    if (there && target.folder >= 0)
        copySupportLogFile(source, target);
}

void SaveSupportArchive::appendSource(const std::string& from, Common::ReplacedFile& to)
{
    int unread = 0;
    if (!SupportArchive::appendFile(from, to, unread))
        sayLeftOut(from, unread);
}

void SaveSupportArchive::sayLeftOut(const std::string& source, int error)
{
    if (!SupportArchive::leftOut(error))
        return;
    const std::string reason =
        error == ELOOP ? "it is a symbolic link, not a regular file of that name" : Common::writtenFileErrorText(error);
    std::printf("The file %s is left out of the archive: %s.\n", Platform::shownPath(source).c_str(), reason.c_str());
}

void SaveSupportArchive::copyMatching(const char* folder, const std::string& sourceFolder,
                                      std::initializer_list<const char*> patterns)
{
    std::vector<std::string> names;
    if (!SupportArchive::folderEntries(sourceFolder, names))
        return;
    for (const std::string& name : names) {
        // Another run's file still being written is no log yet.
        if (Common::isUnfinishedReplacedFile(sourceFolder + name))
            continue;
        for (const char* pattern : patterns)
            if (name.find(pattern) != std::string::npos) {
                copyInto(folder, sourceFolder + name, name);
                break;
            }
    }
}

void SaveSupportArchive::getNexlorLogs(NexlorPlugin* library)
{
    for (const char* file : NexlorFilesBeforeXml)
        copyInto("Nexlor", logFilePath + file, file);
    char* document = nullptr;
    returnCodes = library->getSystemConfig(&document);
    if (returnCodes.ReturnCode == 0 && document != nullptr) {
        const SupportArchive::ArchiveFile target = partFile("Nexlor", "qorconfig.xml");
        if (target.folder >= 0)
            saveBytes(target, document, std::strlen(document));
    }
    library->freeBuffer(document);
    for (const char* file : NexlorFilesAfterXml)
        copyInto("Nexlor", logFilePath + file, file);
}

void SaveSupportArchive::getVeldranLogs()
{
    for (const char* file : VeldranFiles)
        copyInto("Veldran", logFilePath + file, file);
}

void SaveSupportArchive::getCIMLogs()
{
    for (const char* file : CimFiles)
        copyInto("CIM", logFilePath + file, file);
    copyMatching("CIM", Platform::path(installPath + "logs/"), {"provlink"});
}

void SaveSupportArchive::getAgentLogs()
{
    for (const char* file : AgentFiles)
        copyInto("Agent", Platform::path(installPath + file), file);
}

void SaveSupportArchive::getGUILogs()
{
    for (const char* file : GuiFiles)
        copyInto("GUI", Platform::path(installPath + file), file);
    copyMatching("GUI", Platform::path(installPath + "webserver/logs/"), {"nexweb", "lumivex"});
}

void SaveSupportArchive::runNamedPart(NexlorPlugin* library, const std::string& word)
{
    if (sameWord(word.c_str(), "Nexlor"))
        getNexlorLogs(library);
    else if (sameWord(word.c_str(), "Veldran"))
        getVeldranLogs();
    else if (sameWord(word.c_str(), "CIM"))
        getCIMLogs();
    else if (sameWord(word.c_str(), "Agent"))
        getAgentLogs();
    else if (sameWord(word.c_str(), "GUI"))
        getGUILogs();
}

int SaveSupportArchive::execute(NexlorPlugin* library)
{
    const int outcome = collect(library);
    folders.release();
    return outcome;
}

int SaveSupportArchive::collect(NexlorPlugin* library)
{
    debugExecuting(Word);
    unwritten.clear();
    // Without a controller the back end's count reports a failure (-5):
    // the archive is still made, with no controller's part in it.
    if (library == nullptr)
        return 1;
    RaidObject* tree = Frontend::currentTree(library);
    controllerCount =
        tree == nullptr ? 0 : static_cast<unsigned long>(Listing::objectsBelow(tree, "Adapter", false).size());
    getPath();
    const std::string archive = saveSupportPath + "Support";
    // An archive of an earlier run is removed only from the default place;
    // under a folder the user named, the tree is reused as it is.
    if (saveSupportPath == DefaultTarget)
        SupportArchive::removeTree(Platform::path(archive));
    // "Support" is held from here to the last file. (A link in place of
    // the folder is refused with each file that would go through it.)
    int folderError = 0;
    folders.hold(onDisk(saveSupportPath), folderError);
    installPath = DefaultInstallPath;

    auto basecodeCapable = [&](unsigned long index) {
        return featureOf(Frontend::controllerAt(library, static_cast<long>(index)),
                         featControllerLogExtract) == 1;
    };
    if (allParts) {
        for (unsigned long i = 0; i < controllerCount; ++i) {
            if (!getFirmwareLogs(library, i))
                return 1;
            if (basecodeCapable(i))
                getBasecodeLogs(library, i);
        }
        if (controllerCount > 0) {
            getNexlorLogs(library);
            getVeldranLogs();
            getCIMLogs();
            getAgentLogs();
            getGUILogs();
        }
    } else {
        for (const std::string& word : words) {
            if (sameWord(word.c_str(), "Firmware")) {
                for (unsigned long i = 0; i < controllerCount; ++i)
                    if (!getFirmwareLogs(library, i))
                        return 1;
            } else if (sameWord(word.c_str(), "Basecode")) {
                for (unsigned long i = 0; i < controllerCount; ++i)
                    if (basecodeCapable(i))
                        getBasecodeLogs(library, i);
            }
            if (controllerCount > 0)
                runNamedPart(library, word);
        }
    }
    std::printf("The logs are saved in relevant folders in %s\n", shown(archive).c_str());
    // A file cut short by a full disk or a failed write is no log: the
    // archive is not complete, and the run says so.
    if (!unwritten.empty()) {
        std::printf("%zu file(s) of the archive could not be written whole.\n", unwritten.size());
        return 1;
    }
    return 0;
}
