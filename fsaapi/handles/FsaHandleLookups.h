// Public lookups in an open adapter's own handle table.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

FSA_STATUS FsaGetHandleFromIndex(FSA_HANDLE handle, uint32_t index, FSA_HANDLE* result);
FSA_STATUS FsaGetIndexFromSerial(FSA_HANDLE handle, uint32_t serial, uint32_t* index);
FSA_STATUS FsaGetHandleFromSerial(FSA_HANDLE handle, uint32_t serial, FSA_HANDLE* result);
// Whether the process runs as a service: nothing in this system sets it.
int FsaIsRunningAsServer();
