// A job-progress report decoded as one of the API's events.
#pragma once

#include "fsaapi/events/FsaEventRecords.h"

#include <cstdint>

class FSAAPI_CONTEXT;
struct AifJobProgressReport;

// A job-progress report as event FSA_EM_JOB_PROGRESS, whose details are the
// job's FSA_TASK_INFO.
void ParseAifJobProgress(FSAAPI_CONTEXT* context, const AifJobProgressReport* report, uint32_t* eventCode,
                         FSA_EVENT_DETAILS* details);
