// The progress of a firmware-API controller's tasks: the first task
// running on a logical drive's container, and one task's state, percent
// and explanation. Both use a handle the caller owns.
#pragma once

#include "RaidLib/types/Ret.h"
#include "fsaapi/base/FsaTypes.h"

class Progress;
class QorLogicalDriveInfo;

// Fills `progress` with the first task on the drive's container (or on the
// container being reconfigured); a drive without tasks leaves it as it was.
void QorGetLogicalDriveProgress(FSA_HANDLE handle, const QorLogicalDriveInfo* info, Progress& progress, Ret& ret);
// Completes `progress`, whose task id is set, with the task's state and,
// when lower than the one held (or none is held), its percent and
// explanation.
void QorGetTaskDetails(FSA_HANDLE handle, Progress& progress, Ret& ret);
