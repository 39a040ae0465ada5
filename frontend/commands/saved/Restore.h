// RESTORE: writes a saved configuration image back to a first-family
// controller: every logical drive is deleted, every drive made ready and
// the image handed over, to be taken over at the next reboot. Nothing is
// changed unless the controller can hand out its own image, and no image
// is sent after a failed step.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <string>

class Buffer;

class Restore : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    // Every logical drive deleted and every drive made ready; 0, or the
    // outcome at the first failure (its result in returnCodes).
    int clearConfiguration(NexlorPlugin* library);

    std::string path;
};
