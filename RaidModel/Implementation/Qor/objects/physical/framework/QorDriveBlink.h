// One data drive's part in identifying a logical drive or an array of a
// framework-family controller: the blink operation of the hard drive's
// own framework device, started for a number of seconds or stopped.
#pragma once

#include "RaidLib/types/Ret.h"

class QorHardDrive;

// Blinks `drive` (start) or stops it. A drive that does not offer the
// blink gives -5 with the code of its reason; a blink that fails gives -5
// with the code of its status; either way the caller goes on with the
// next drive. A start for 0 seconds gives -2 (value 0) and false: the
// caller blinks no further drive.
bool blinkHardDrive(QorHardDrive& drive, bool start, unsigned int seconds, Ret& ret);
