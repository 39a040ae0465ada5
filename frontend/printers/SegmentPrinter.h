// What a logical drive or an array is made of: segments, spares and the
// array block.
#pragma once

class Array;
class LogicalDrive;
class RaidObject;

void printQorSegmentStatus(RaidObject* object);
void printHardDriveInfo(RaidObject* drive);
void printTirvoSegmentStatus(LogicalDrive* drive);
void printArray(Array* array);
