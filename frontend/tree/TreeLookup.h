// Looks up the objects a command line names in the library's current tree:
// a controller by its 0-based number, and below it a logical drive, an
// array or a device on a channel. Each answers null when the tree holds no
// such object of that class.
#pragma once

#include "RaidLib/types/Addr.h"

#include <cstdint>
#include <vector>

class Adapter;
class Array;
class HardDrive;
class LogicalDrive;
class NexlorPlugin;
class PhysicalDevice;
class RaidObject;

namespace Frontend {

// The root of the library's current tree, or null without controllers.
RaidObject* currentTree(NexlorPlugin* library);
// The controller object with the 0-based number, or null.
RaidObject* findController(NexlorPlugin* library, long number);

Adapter* controllerAt(NexlorPlugin* library, long number);
LogicalDrive* logicalDriveAt(Adapter* controller, uint64_t number);
Array* arrayAt(Adapter* controller, uint64_t number);
PhysicalDevice* deviceAt(Adapter* controller, uint64_t channel, uint64_t device);
HardDrive* hardDriveAt(Adapter* controller, uint64_t channel, uint64_t device);

// The controller's logical drives, arrays and hard drives sorted by address.
std::vector<LogicalDrive*> logicalDrivesOf(Adapter* controller);
std::vector<Array*> arraysOf(Adapter* controller);
std::vector<HardDrive*> hardDrivesOf(Adapter* controller);

// The address of a controller object: its adapter ID alone.
Addr controllerAddressOf(Adapter* controller);

// The controller number (0-based) of a controller object.
int controllerNumber(const Adapter* controller);

} // namespace Frontend
