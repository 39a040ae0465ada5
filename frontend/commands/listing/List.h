// LIST: one line per controller, or one controller's arrays, logical
// drives and physical devices in brief.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;

class List : public QelmFunction {
public:
    static constexpr int32_t AllControllers = 2147483647;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int32_t controllerNumber() const { return controller; }

private:
    int listAll(NexlorPlugin* library);
    int listOne(NexlorPlugin* library);

    int32_t controller = AllControllers; // 0-based
};
