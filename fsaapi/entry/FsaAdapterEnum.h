// Adapter enumeration: the adapters the aacraid driver exposes as /dev/aac0
// to /dev/aac15, their nodes made when missing, each adapter's identity
// read through its node and handed to the caller's callback.
#pragma once

#include "fsaapi/handles/FsaAdapterLock.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/os/adapter/FauxDeviceNode.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

struct FAUX_COMM_CONTEXT;

// One adapter as enumeration reports it (2284 bytes).
struct _tagFSA_ADAPTER_ENUM_INFO {
    wchar_t reserved0[257];
    wchar_t hostName[257];
    wchar_t adapterName[17];
    wchar_t adapterTypeText[21];
    uint32_t adapterType;
    FSA_ADAPTER_AVAIL_TYPE availability;
    uint32_t reserved1;
    uint32_t serialNumber;
    uint32_t secondIdentifier;
    uint32_t adapterByte31;
    uint32_t adapterByte30;
    uint32_t oemCode;
    uint32_t supplementWord;
    uint32_t reservedFlag;
    uint32_t thirdIdentifier;
    uint8_t reserved2[32];
};
static_assert(sizeof(_tagFSA_ADAPTER_ENUM_INFO) == 2284, "enumeration record is 2284 bytes");

// Callback events.
enum : FSA_STATUS {
    FSA_ENUM_ADAPTER_FOUND = 1,
    FSA_ENUM_FINISHED = 4,
};
typedef FSA_STATUS (*FSA_ENUM_ADAPTERS_CALLBACK)(FSA_STATUS event, _tagFSA_ADAPTER_ENUM_INFO* record, void* data);

constexpr unsigned FSA_MAX_ADAPTERS = 16;

FSA_STATUS FsaEnumAdaptersA(const char* server, const char* domain, void* callbackData, FSA_ENUM_ADAPTERS_CALLBACK callback);
FSA_STATUS FsaEnumAdaptersW(const wchar_t* server, const wchar_t* domain, void* callbackData,
                            FSA_ENUM_ADAPTERS_CALLBACK callback);
// 1071 when a second-family controller was seen, else 1 when an adapter was
// reported, else 3.
FSA_STATUS LocalEnumAdapters(int reserved, void* callbackData, FSA_ENUM_ADAPTERS_CALLBACK callback);

// The index of the next adapter at or after `index` whose record was filled, or -1.
int faos_GetAdapterInfo(int index, _tagFSA_ADAPTER_ENUM_INFO* record);
// 1 record filled; 2 node present but not openable; 0 node absent or silent.
int faux_CheckAndFillAdapterInfo(const char* shortName, char* pathBuffer, size_t pathSize, _tagFSA_ADAPTER_ENUM_INFO* record);
// The identity answers as the adapter gave them (before the extended serial
// number is applied), for an open that keeps them.
struct FauxIdentityAnswers {
    _FIB adapter;
    _FIB supplement;
    bool haveSupplement = false;
};
// Reads the adapter's identity through `fd`: 1, or throws 479. `answers`,
// when given, receives the answers.
int faux_FillAdapterInfoStruct(int fd, const char* shortName, _tagFSA_ADAPTER_ENUM_INFO* record,
                               FauxIdentityAnswers* answers = nullptr);
// The type fields of the record from the answers (cleared without adapter information).
void PopulateOSIndependentPartAdapterEnum(_tagFSA_ADAPTER_ENUM_INFO* record, const FsaByteReader* adapterInfo,
                                          const FsaByteReader* supplementInfo);
