// DELETE: one, several or all logical drives, JBODs or arrays of one
// controller, or its SSD-cache logical device. loadArguments reads the
// target; execute checks it, asks for confirmation and calls the library's
// delete operations.
#pragma once

#include "RaidLib/types/Addr.h"
#include "frontend/commands/QelmFunction.h"

#include <vector>

class Adapter;
class LogicalDrive;

class Delete : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // 0 delete, 1 refused, 2 declined.
    int validateLDBeforeDelete(Adapter* controller, LogicalDrive* drive);

protected:
    int executeLD(NexlorPlugin* library);
    int executeDeleteMultipleLDFeature(NexlorPlugin* library, Adapter* controller);
    int executeArray(NexlorPlugin* library);
    int executeTembra(NexlorPlugin* library);
    int executeJBOD(NexlorPlugin* library);
    // Deletes the arrays of the listed types in that order; 5 when one
    // failed (the last failure in returnCodes), else 0.
    int deleteArraysByType(NexlorPlugin* library, Adapter* controller,
                           const std::vector<std::vector<const char*>>& passes);

    bool tembraTarget = false;
    bool all = false;
    bool jbodTarget = false;
    bool arrayTarget = false;
    int arrayNumber = 2147483647;
    std::vector<unsigned int> ldNumbers;
    std::vector<Addr> jbodAddresses;
    int preservePartition = 0;
    bool preserveGiven = false;
};
