// One section of a controller's list of preserved caches: the logical drive
// whose cache the controller holds, how many cache pages it keeps for it
// and what share of the cache pages that is.
#pragma once

class PreservedLogicalDrive;

// Writes the section to CONFIGOUT, framed by empty lines on standard
// output; a negative section number shows the drive's own number instead.
void printPreservedCacheSection(const PreservedLogicalDrive* drive, int section);
