// GETXML: the whole configuration as the library's XML document, or as a
// table of it.
#pragma once

#include "frontend/commands/QelmFunction.h"

class GetXML : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    bool tabularForm() const { return tabular; }

private:
    bool tabular = false;
};
