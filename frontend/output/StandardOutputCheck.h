// Standard output checked over one run: what the run printed there either
// all reached it, or the run says on standard error that it did not and
// does not end in success.
#pragma once

// Forgets what an earlier run in this process met on standard output.
void startStandardOutputCheck();

// Flushes standard output. When this flush or an earlier write failed (a
// file-size limit, a full disk, a closed pipe whose signal does not end
// the process), says so once on standard error with the reason and gives
// 1 for a run that would have exited with 0; any other exit code stays.
int finishStandardOutputCheck(int exitCode);
