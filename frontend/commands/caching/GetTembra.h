// What the SSD-cache commands share about a controller's SSD cache: its
// SSD-cache logical drive, and how that drive stands for SSD write caching.
#pragma once

class Adapter;
class LogicalDrive;

// The controller's SSD-cache logical drive: the first logical drive, in
// address order, that is the SSD cache; null when there is none.
LogicalDrive* GetTembra(Adapter* controller);

// How the controller's SSD cache stands for SSD write caching:
// 0 no SSD-cache logical drive (or only one numbered 0);
// 1 it is redundant and in good health (Optimal, not impacted);
// 2 it is redundant but not in good health;
// 3 its RAID level is not a redundant one (1, 1E or 5);
// 4 the controller has no SSD cache of the third generation.
int TembraWBCValidation(Adapter* controller);
