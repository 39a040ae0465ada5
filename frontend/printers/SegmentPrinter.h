// What a logical drive or an array is made of: segments, spares and the
// array block.
#pragma once

#include <cstdint>
#include <string>

class Array;
class LogicalDrive;
class RaidObject;

void printQorSegmentStatus(RaidObject* object);
void printHardDriveInfo(RaidObject* drive);
void printTirvoSegmentStatus(LogicalDrive* drive);
void printArray(Array* array);

class Adapter;
class PhysicalDevice;
// A device's state as the listings name it: the kind of hot spare for a
// spare, the framework's own status text for one whose state is unknown.
std::string listedDeviceState(PhysicalDevice* device, Adapter* controller);
// An array size of `blocks` in MiB, multiplied out before it is divided.
// Dividing the block count by 1,048,576 first would show only whole steps
// of 512 MB (4 GB with 4K blocks): an array or its free space below that
// would read 0 MB and every size would be short by up to a step, so the
// sizes here are the exact ones, as for the logical drives.
unsigned long long arrayMegabytes(unsigned long long blocks, const std::string& blockSize);
// The one-line summary of a logical drive under label "Logical <id>":
// status (RAID, type, size MB) name.
std::string logicalDriveSummary(LogicalDrive* drive, uint64_t id);
