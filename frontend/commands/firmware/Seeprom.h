// SEEPROM: updates the controller's serial EEPROM (on the second family from
// an image file).
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstddef>
#include <cstdint>
#include <string>

class Seeprom : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    static constexpr size_t PathLimit = 511;
    std::string path;
};
