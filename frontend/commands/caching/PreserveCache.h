// PRESERVECACHE: the controller's preservation of cache contents for
// logical drives that lost their drives: the policy on or off, the list of
// logical drives whose cache is preserved, and discarding that cache.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <vector>

class Adapter;
class PreservedLogicalDrive;

class PreserveCache : public QelmFunction {
public:
    enum class Form { SetPolicy, List, Clear };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int setPolicy(NexlorPlugin* library, Adapter* controller);
    int list(const std::vector<PreservedLogicalDrive*>& preserved);
    int clear(const std::vector<PreservedLogicalDrive*>& preserved);
    bool matches(const PreservedLogicalDrive* drive) const;

    bool mayRun = false;
    Form form = Form::List;
    bool enable = false;
    bool all = false;
    int32_t logicalDrive = 2147483647;
};
