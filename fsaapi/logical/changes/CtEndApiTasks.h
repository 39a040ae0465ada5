// Finding the logical drives related to one drive and ending the
// background tasks that run on them before it is deleted.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The most member logical drives one tree lists, plus the drive itself.
constexpr uint32_t CT_CONTAINER_TREE_MAX = 129;

// Writes to `list` (room for CT_CONTAINER_TREE_MAX entries) the existing
// logical drives that are members of `containerNumber`, then the number
// itself; returns the number of entries written (0 without a list).
uint32_t GetContainerTree(FSAAPI_CONTEXT* context, uint32_t containerNumber, uint32_t* list);

// Reads the drive's information record (raising its failure; 91 when it
// cannot be allocated) and, unless `endTasks` is 0, asks the copy, rebuild
// and morph tasks of the drive and of its related drives to finish and
// waits for each. 1 when done.
FSA_STATUS EndAllApiTasksOnContainer(FSAAPI_CONTEXT* context, uint32_t containerNumber, uint32_t endTasks);
