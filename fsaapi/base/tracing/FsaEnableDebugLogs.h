// The firmware API's trace files turned on again after FsaDisableDebugLogs,
// for a process that runs the program more than once: one run's choice does
// not carry over to the next.
#pragma once

void FsaEnableDebugLogs();
