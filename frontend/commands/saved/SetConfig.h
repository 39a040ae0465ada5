// SETCONFIG: returns a controller to its default configuration: every
// logical drive deleted and every drive made ready, then, where the
// controller holds preserved cache, the offer to discard it.
#pragma once

#include "frontend/commands/QelmFunction.h"

class Adapter;

class SetConfig : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    // The reset of a first-family controller, step by step.
    int resetFirstFamily(NexlorPlugin* library, Adapter* controller);
    // Every drive that is neither ready nor raw back to ready; 5 at the
    // first failure, else 0.
    int readyDrives(NexlorPlugin* library, Adapter* controller);
    void offerPreservedCacheClear(Adapter* controller);
    // The tree read afresh and the controller in it (null when gone, with
    // the message printed).
    Adapter* reread(NexlorPlugin* library);
};
