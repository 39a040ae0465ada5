// BACKUP: saves a first-family controller's raw configuration image, as
// the controller reports it, into a file.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <string>

class Backup : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // True when the controller may be backed up: it is OK, and so is every
    // logical drive and drive; each problem is printed.
    bool isGoodConfiguration(NexlorPlugin* library);

private:
    std::string path;
};
