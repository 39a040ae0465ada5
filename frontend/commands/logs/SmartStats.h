// SMARTSTATS: one drive's health read directly with pass-through commands:
// the ATA SMART attribute table of a SATA drive, or values from the SCSI
// log pages and the grown defect list of a SAS drive.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class HardDrive;

class SmartStats : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    void printDeviceInfo(HardDrive* device);
    int sataSmartsStats(HardDrive* device);
    int sasSmartsStats(HardDrive* device);

private:
    void printHealth(HardDrive* device);
    void printTemperatures(HardDrive* device);
    void printGrownDefects(HardDrive* device);
    void printErrorCounter(HardDrive* device, uint8_t page, bool supported, const char* label);
    void printCacheInformation(HardDrive* device);
    void printFactoryInformation(HardDrive* device);

    int32_t channel = -1;
    int32_t device = -1;
    bool sas = false;
    bool writeErrorsPage = false;     // 0x02
    bool readErrorsPage = false;      // 0x03
    bool temperaturePage = false;     // 0x0D
    bool portPage = false;            // 0x18
    bool exceptionsPage = false;      // 0x2F
    bool cachePage = false;           // 0x37
};
