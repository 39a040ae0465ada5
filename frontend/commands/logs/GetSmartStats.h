// GETSMARTSTATS: the SMART statistics documents the library builds for all
// SATA and all SAS drives of one controller, as XML or as a table.
#pragma once

#include "frontend/commands/QelmFunction.h"

class GetSmartStats : public QelmFunction {
public:
    // The room each document is given.
    static constexpr unsigned long DocumentSize = 3ul * 1024 * 1024;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    bool isTabular() const { return tabular; }

private:
    bool tabular = false;
};
