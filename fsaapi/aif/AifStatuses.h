// The statuses the event and job calls give besides the API core's.
#pragma once

#include "fsaapi/base/FsaStatus.h"

enum : FSA_STATUS {
    FSA_STS_TASK_NOT_FOUND = 100,
    FSA_STS_TASK_FINISHED = 111,
    FSA_STS_TASK_SUSPENDED = 112,
    FSA_STS_TASK_RUNNING = 113,
    FSA_STS_SCSI_TASK_NO_SUSPEND = 155,
    FSA_STS_NO_PENDING_EVENTS = 336,
    FSA_STS_TASK_TYPE_NO_SUSPEND = 367,
    FSA_STS_EVENT_CHANNEL_CLOSED = 611,
};
