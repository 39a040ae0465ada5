// PHYERRORLOG: the PHY error counters of a controller's own phys, of one
// drive or all drives (the SAS port log page, the SATA phy event counters),
// or of one or all phys of an expander (SMP REPORT PHY ERROR LOG).
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;
class HardDrive;

class PhyErrorLog : public QelmFunction {
public:
    enum class Mode { Controller, Device, Expander };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int executeDrivePhyErrorLog(Adapter* controller);
    int executeExpanderPhyErrorLog(Adapter* controller);

    Mode mode() const { return what; }

private:
    // The log of one drive of an all-drives run; false when it was skipped.
    void logOneOfAll(HardDrive* drive);

    Mode what = Mode::Controller;
    bool allDrives = false;
    int32_t channel = -1;
    int32_t device = -1;
    int32_t expander = -1;
    int32_t phy = -1;
    bool allPhys = false;
};
