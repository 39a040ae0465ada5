#include "frontend/commands/saved/ConfigFileArgument.h"

#include "frontend/output/OutputStreams.h"
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "platform/Kernel.h"
#include "platform/ShownPath.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The rule's messages: the configuration file's, then the log's.
struct RuleMessage {
    const char* inputXml;
    const char* log;
};

constexpr RuleMessage InvalidName = {"Invalid input XML file name, Using the default.",
                                     "Invalid log file name, Using the default."};
constexpr RuleMessage NoFileName = {"Input XML file name is not specified, Using the default.",
                                    "Log file name is not specified, Using the default."};
constexpr RuleMessage NoFilePath = {"Input XML file path is not specified, Using the default.",
                                    "Log file path is not specified, Using the default."};
constexpr RuleMessage NoNameNorPath = {"Invalid input XML file name and path, Using the default",
                                       "Invalid log file name and path, Using the default"};

void say(const RuleMessage& message, ConfigFileRole role)
{
    std::printf("\n%s\n", role == ConfigFileRole::InputXml ? message.inputXml : message.log);
}

// Whether the command can write the file, leaving the disk as it was: an
// existing file is opened for appending, which keeps its content; a missing
// one is created exclusively and removed again, so a command that fails
// later leaves no empty file behind (the command creates it when it writes).
// Only the file this test created is ever removed, and only while the name
// is still its own. A name the writers refuse where a plain open would
// have written it (a link to no file, a device, a pipe, a socket) is said
// with its reason; a file the kernel would not open falls back unsaid.
bool opensForWriting(const std::string& path, Common::NamedFile::Links links)
{
    int error = 0;
    bool made = false;
    const int fd = Common::openNamedFileForWriting(path, Common::Writing::Appended, error, 0666, &made, links);
    if (fd < 0) {
        if (Common::refusedUnopened(error, links))
            std::printf("\n%s\n", Common::unopenedFileText(path, error).c_str());
        return false;
    }
    // The name is looked at and removed in the one folder held, and only
    // while it names the file made.
    if (made) {
        std::string name;
        const Common::HeldFolder folder(Common::openFolderOf(path, name));
        struct stat opened {};
        struct stat named {};
        if (folder.fd >= 0 && Platform::current().fstat(fd, opened) == 0 &&
            Platform::current().statAt(folder.fd, name, named, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            Platform::current().unlinkAt(folder.fd, name);
    }
    Platform::current().close(fd);
    return true;
}

// Makes the last folder of `directory` (0775) in the folder that holds it;
// an existing one is fine.
void makeLastFolder(const std::string& directory)
{
    std::string path = directory;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::string name;
    const Common::HeldFolder holder(Common::openFolderOf(path, name));
    if (holder.fd >= 0)
        Platform::current().makeFolderAt(holder.fd, name, 0775);
}

} // namespace

std::string configLogFolder()
{
    return Platform::path("/var/log/");
}

ConfigFileChoice chooseConfigFile(const std::string& argument, const char* defaultName, ConfigFileRole role,
                                  bool given)
{
    const std::string folder = configLogFolder();
    const bool hasSlash = argument.find('/') != std::string::npos;
    const bool hasDot = argument.find('.') != std::string::npos;
    ConfigFileChoice choice;
    if (!argument.empty() && argument[0] == '.') {
        say(InvalidName, role);
        choice.directory = folder;
        choice.path = folder + defaultName;
        choice.programNamed = true;
    } else if (hasSlash && hasDot) {
        choice.directory = argument.substr(0, argument.rfind('/'));
        choice.path = argument;
        choice.programNamed = !given;
    } else if (hasSlash) {
        say(NoFileName, role);
        choice.directory = argument;
        choice.path = argument + (argument.back() == '/' ? "" : "/") + defaultName;
    } else if (hasDot) {
        say(NoFilePath, role);
        choice.directory = folder;
        choice.path = folder + argument;
    } else {
        say(NoNameNorPath, role);
        choice.directory = folder;
        choice.path = folder + defaultName;
        choice.programNamed = true;
    }
    if (choice.directory != folder && !choice.directory.empty())
        makeLastFolder(choice.directory);
    choice.opened = opensForWriting(choice.path, choice.links());
    if (!choice.opened) {
        choice.directory = folder;
        choice.path = folder + defaultName;
        choice.programNamed = true;
    }
    return choice;
}

void printChosenFile(const char* label, const std::string& path)
{
    std::printf("\n%s : %s\n", label, Platform::shownPath(path).c_str());
}

void logTimedLine(Common::AppendedLog& log, const char* format, const char* text, int code)
{
    if (!log.isOpen())
        return;
    char stamp[27];
    // Out at once: a run a signal ends loses no line it wrote.
    log.addFormatted(format, getTime(stamp), text, code);
}
