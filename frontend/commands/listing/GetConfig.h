// GETCONFIG: the configuration of one controller as text, or one section.
#pragma once

#include "frontend/commands/QelmFunction.h"

class Adapter;

class GetConfig : public QelmFunction {
public:
    enum Section {
        All = 1,
        Controller = 2,
        OneLogicalDrive = 3,
        LogicalDrives = 4,
        PhysicalDevices = 6,
        TembraDevice = 7,
        Connectors = 8,
        OneArray = 9,
        Arrays = 10,
    };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int loadAdapterNumberArgs(char** argv, int argc) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int section() const { return mode; }

private:
    int printArrays(Adapter* controller);
    int printLogicalDrives(Adapter* controller);
    void printPhysicalDevices(Adapter* controller);
    int printTembraDevice(Adapter* controller);
    void printBackupUnitWarnings(Adapter* controller);
    int printConnectorSection(Adapter* controller);

    int mode = All;
    int32_t logicalDriveNumber = 0;
    int32_t arrayNumber = 0;
};
