// The logical-drive block and the SSD-cache device block of a listing, with
// the cache, stripe, power and coherency texts they share.
#pragma once

#include <string>

class LogicalDrive;

void printLogicalDrive(LogicalDrive* drive);
void printTembra(LogicalDrive* drive);

const char* getReadCacheSetting(LogicalDrive* drive);
const char* getReadCacheMode(LogicalDrive* drive);
const char* getWriteCacheSetting(LogicalDrive* drive);
const char* getWriteCacheMode(LogicalDrive* drive);
bool hasFaultTolerance(int raidLevel, unsigned long long paritySpace);
std::string getStripeSize(int code);
std::string timeString(unsigned long minutes);
const char* getPMStateDisplayString(LogicalDrive* drive, int state);
const char* getCoherencyCheckStatus(LogicalDrive* drive);
// Blocks of a logical drive in MiB by its block size (the back end's
// logical drives; other classes' figures are taken as they are).
unsigned long long logicalDriveMegabytes(LogicalDrive* drive, unsigned long long blocks);
