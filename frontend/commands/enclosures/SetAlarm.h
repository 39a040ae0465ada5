// SETALARM: switches, silences or tests the audible alarm of a controller
// or of an SES-2 enclosure behind it.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;
class PhysicalDevice;

class SetAlarm : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int enclosureAlarm(Adapter* controller);
    int controllerAlarm(NexlorPlugin* library);

    int32_t state = 0; // EnumAlarmState: 1 on, 2 off, 3 silence, 4 test
    bool enclosureForm = false;
    int32_t channel = 0;
    int32_t device = 0;
};
