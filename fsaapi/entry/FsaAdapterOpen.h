// Opening an adapter by name into an adapter handle with a fully read
// context, and closing it again.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <cwchar>

class CMutexHandle;
class FSAAPI_CONTEXT;

// The caller's password callback: fills a user and a password (256 bytes
// each) and returns its result.
typedef int (*FSA_PASSWORD_CALLBACK_A)(char* user, char* password, void* data);
typedef int (*FSA_PASSWORD_CALLBACK_W)(wchar_t* user, wchar_t* password, void* data);

// The narrow callback and its data, as the wide open carries them.
struct FSA_PASSWORD_WRAPPER {
    FSA_PASSWORD_CALLBACK_A callback;
    void* data;
};

FSA_STATUS FsaOpenAdapter2A(const char* name, const char* domain, uint32_t callerBuild, FSA_ACCESS access,
                            uint32_t reserved, FSA_PASSWORD_CALLBACK_A passwordCallback, void* callbackData,
                            FSA_HANDLE* handle, uint32_t* extra);
FSA_STATUS FsaOpenAdapter2W(const wchar_t* name, const wchar_t* domain, uint32_t callerBuild, FSA_ACCESS access,
                            uint32_t reserved, FSA_PASSWORD_CALLBACK_W passwordCallback, void* callbackData,
                            FSA_HANDLE* handle, uint32_t* extra);
FSA_STATUS FsaOpenAdapterA(const char* name, const char* domain, uint32_t callerBuild, FSA_ACCESS access,
                           FSA_HANDLE* handle, uint32_t* extra);
FSA_STATUS FsaOpenAdapterW(const wchar_t* name, const wchar_t* domain, uint32_t callerBuild, FSA_ACCESS access,
                           FSA_HANDLE* handle, uint32_t* extra);

// Calls the narrow callback of `wrapper` (an FSA_PASSWORD_WRAPPER) and
// widens its two answers (at most 256 characters each; the buffers hold
// 257). The narrow copies are wiped before it returns.
int PasswdCallbackWrapper(wchar_t* user, wchar_t* password, void* wrapper);

FSA_STATUS FsaCloseAdapter(FSA_HANDLE handle);
// Throws 59 for a remote context; closes the OS channel with its lock.
void FsaCloseLocalAdapter(FSAAPI_CONTEXT* context);

// The API mutex of the adapter `name` ("VurWrapperMutex" and the name).
CMutexHandle* CreateWrapperMutex(const wchar_t* name);

FSA_STATUS FsaGetConnectorMapSize(FSA_HANDLE handle, uint32_t* size);
FSA_STATUS FsaGetConnectorMap(FSA_HANDLE handle, void* buffer);

// Lets the caller own the event thread of the adapters it opens next.
int FsaInitCreateThread(int flag);
// Whether the caller took ownership of the event thread.
bool FsaCallerOwnsEventThread();

// The common initialisation of a new context (the handshake and the
// general information): 1 or the failing status.
FSA_STATUS FsaInternalCommonContextInit(FSAAPI_CONTEXT* context, uint32_t callerBuild);
