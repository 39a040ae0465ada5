// UARTLOG: the controller's UART logging (permanent or temporary, on, on
// with a dump, or off), or an interactive UART console.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class UART : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    enum Form { Perm, Temp, Console };
    Form form = Console;
    int32_t sub = 1; // EnumUARTControlSubCommand: 1 on, 2 on with dump, 3 off
};
