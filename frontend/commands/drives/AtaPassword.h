// ATAPASSWORD: sets or clears the ATA security password of a SATA drive.
// The password is taken out of the argument vector as soon as it is read
// and handed to the library as typed; it reaches no output or log.
#pragma once

#include "frontend/arguments/SecretArgument.h"
#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class AtaPassword : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    bool setPassword = false; // SET; false for CLEAR
    SecretArgument passwordText;
    int32_t channelId = 0;
    int32_t deviceId = 0;
};
