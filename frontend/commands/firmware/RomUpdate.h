// ROMUPDATE: writes a controller firmware image to one controller, or to
// every controller that takes it, with one event-log entry per update.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>
#include <vector>

class Adapter;

class RomUpdate : public QelmFunction {
public:
    static constexpr size_t BaseNameLimit = 511;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // The image file for the family of the first selected controller; false
    // (with the message printed) when there is none to use.
    bool chooseImagePath(bool secondFamily);
    const std::string& imagePath() const { return path; }
    // Whether the last choice failed on a name that is no regular file.
    bool imageRefused() const { return refused; }

private:
    // True when the controller is selected; prints why it is not.
    bool selectable(Adapter* controller, bool forAll);
    // Updates one controller and writes its event-log entry; 1 when the
    // update succeeded, 0 when it failed, -1 when it was skipped.
    int updateOne(NexlorPlugin* library, Adapter* controller);

    bool allControllers = false;
    std::string baseName;
    std::string path;
    bool refused = false;
    bool skip = false;
    bool newVersion = false;
    bool force = false;
    bool oneShot = false;
    int64_t buildNumber = 0;
    std::string commandWord = "ROMUPDATE";
};

// RESET: restarts a first-family controller so that newly written firmware
// runs without a reboot.
class Reset : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;
};
