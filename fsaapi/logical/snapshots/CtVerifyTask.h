// Finding the adapter's background verify job.
#pragma once

#include "fsaapi/aif/FsaTaskRecords.h"

class FSAAPI_CONTEXT;

// The job of the background verify that is running or suspended, copied
// whole into `taskInfoOut` (whose descriptor part is cleared first). False
// when the verify is off or no such job was seen in five looks at the
// adapter's jobs, 200 ms apart; the last job seen wins.
bool CtFindVerifyTask(FSAAPI_CONTEXT* context, FSA_TASK_INFO* taskInfoOut);
