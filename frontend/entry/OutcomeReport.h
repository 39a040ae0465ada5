// What the user sees of a command's outcome: the closing message on
// standard output, the outcome entry of the event log and the exit code.
#pragma once

// Reports `outcome` of the command `commandWord` (outcome 5 by the
// library result in returnCodes) and returns the exit code.
int reportOutcome(int outcome, const char* commandWord);
