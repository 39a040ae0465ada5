// SMP: one Serial Management Protocol request (REPORT GENERAL, REPORT
// MANUFACTURER INFORMATION, DISCOVER or REPORT PHY ERROR LOG) to an
// expander of an SES-2 enclosure, for one phy or a list of phys, with the
// decoded response printed.
#pragma once

#include "RaidLib/commands/SmpCommand.h"
#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <vector>

class Adapter;
class SES2EnclosureDevice;

class Smp : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    uint8_t function() const { return smpFunction; }
    const std::vector<uint8_t>& phyList() const { return phys; }
    bool rawOnly() const { return rawhex; }
    bool withCharacters() const { return ascii; }

private:
    // One phy: 0 to go on, Skipped to go on with a failed phy left out,
    // else the command's outcome.
    static constexpr int Skipped = -1;
    int servePhy(Adapter* controller, SES2EnclosureDevice* enclosure, uint8_t phy, bool several);
    // Second family: false when the expander reports fewer phys than `phy`.
    bool expanderHasPhy(Adapter* controller, SES2EnclosureDevice* enclosure, uint8_t phy);

    uint32_t connector = 0x7FFFFFFF;
    int32_t channel = -1;
    int32_t device = -1;
    int32_t expander = -1;
    uint8_t smpFunction = 0;
    uint32_t requestLength = 0;
    std::vector<uint8_t> phys;
    bool rawhex = false;
    bool ascii = false;
    SmpCommand command;
};
