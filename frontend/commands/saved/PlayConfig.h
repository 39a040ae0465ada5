// PLAYCONFIG: a saved configuration read back and handed to the library,
// which makes the controllers match it; the outcome is appended to the
// command's log.
#pragma once

#include "common/streams/NamedFile.h"
#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>

class PlayConfig : public QelmFunction {
public:
    // The force option as the library takes it.
    enum Force : int32_t { ForceNone = 0, ForceAll = 1, ForceLogicalSize = 2 };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    const std::string& xmlPath() const { return xmlFile; }
    const std::string& logPath() const { return logFile; }
    Force forceOption() const { return force; }
    bool bySlotId() const { return slotId; }

private:
    std::string xmlFile;
    std::string logFile;
    std::string logDirectory;
    // The rule for a link at the log's name: refused at the default name.
    Common::NamedFile::Links logLinks = Common::NamedFile::Links::Followed;
    Force force = ForceNone;
    bool slotId = false;
};

// The largest file PLAYCONFIG reads, 64 MiB. SAVECONFIG writes 672,049
// bytes for two controllers of 256 drives each with 128 logical drives
// among them; this is a hundred times that, and a dozen times a system of
// sixteen such controllers. A larger file is no configuration this program
// saved and is refused unread.
constexpr unsigned long SavedConfigurationLimit = 64ul << 20;

// Cuts a saved configuration, in place, to the part the library reads:
// from the first "<System" to the end (the declaration and header
// comments dropped); empty when the file has no "<System".
void keepSavedSystemText(std::string& file);
