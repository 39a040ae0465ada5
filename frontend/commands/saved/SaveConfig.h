// SAVECONFIG: the user-configurable part of every controller's
// configuration written to an XML file, with a header that documents the
// attributes, and the outcome appended to the command's log.
#pragma once

#include "common/streams/NamedFile.h"
#include "frontend/commands/QelmFunction.h"

#include <string>

class SaveConfig : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    const std::string& xmlPath() const { return xmlFile; }
    const std::string& logPath() const { return logFile; }

private:
    std::string xmlFile;
    std::string xmlDirectory;
    std::string logFile;
    std::string logDirectory;
    // The rule for a link at each name: refused at a default name.
    Common::NamedFile::Links xmlLinks = Common::NamedFile::Links::Followed;
    Common::NamedFile::Links logLinks = Common::NamedFile::Links::Followed;
};

// The header of a saved configuration: the XML declaration, the time
// stamp and the comments that document the user-configurable attributes.
std::string savedConfigHeader();
