// The file argument rule of the saved-configuration commands: how a word
// from the command line becomes the path of the configuration file or of a
// command's log, with the default folder of the logs as the fallback.
#pragma once

#include "common/streams/AppendedLog.h"

#include <string>

enum class ConfigFileRole {
    InputXml, // the saved configuration
    Log,      // a command's own log, always appended to
};

struct ConfigFileChoice {
    std::string path;
    std::string directory;
    bool opened = false; // the chosen path could be opened; else the default is used
    // The name is the program's own, the default name in the log folder
    // (not one the user gave): a link at it is refused, not followed.
    bool programNamed = false;
    Common::NamedFile::Links links() const
    {
        return programNamed ? Common::NamedFile::Links::Refused : Common::NamedFile::Links::Followed;
    }
};

// The default folder of the logs under the kernel root, with its "/".
std::string configLogFolder();

// Applies the rule to `argument` (the default file name is `defaultName`),
// printing the rule's message. When the folder is not the log folder, its
// last component is created (0775). The file is then tested for writing,
// without emptying an existing file nor leaving a new one; when that fails
// the path falls back to `defaultName` in the log folder, without a message.
// The default name in the log folder is the program's own (programNamed).
// `given`: the argument is a word of the command line, not the default.
ConfigFileChoice chooseConfigFile(const std::string& argument, const char* defaultName, ConfigFileRole role,
                                  bool given);

// Prints "\n<label> : <path>\n", the chosen file as the user finds it
// (Platform::shownPath).
void printChosenFile(const char* label, const std::string& path);

// Appends one time-stamped line to a command's log (nothing when `log` is
// not open), whole or not at all, written out at once; a line the log
// could not take names it once on standard error. `format` takes the time
// text, the message and, where it has a third conversion, the return code.
void logTimedLine(Common::AppendedLog& log, const char* format, const char* text, int code = 0);
