// One physical device block of a listing, with the drive texts it shares.
#pragma once

#include <string>

class Adapter;
class FailedSegments;
class HardDrive;
class PhysicalDevice;

void printPhysicalDevice(Adapter* controller, PhysicalDevice* device, int number);
// The same within a listing of many devices of one controller, which asks
// one set which drives provide a failed segment.
void printPhysicalDevice(Adapter* controller, PhysicalDevice* device, int number,
                         const FailedSegments& failedSegments);
bool isDriveInTransistMode(Adapter* controller, HardDrive* drive);
std::string getPowerMgtSupportedStatesString(unsigned long mask, bool solidState);
const char* getWriteCacheMode(HardDrive* drive);
const char* getPfa(HardDrive* drive);
void printHardDriveInformation(HardDrive* drive);
// The serial number as listed (at most 256 characters, trimmed); empty
// when it is empty or "none" and no line is printed.
std::string listedSerialNumber(PhysicalDevice* device);
// The block-size text of a drive or logical drive.
const char* blockSizeText(unsigned long long blockSize);
