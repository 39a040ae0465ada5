#include "fsaapi/handles/FsaHandleLookups.h"

#include "fsaapi/handles/FsaApiFrame.h"

namespace {

// Trace guard, handle lookup and boundary of the lookups.
template <typename Body>
FSA_STATUS lookup(const char* name, FSA_HANDLE handle, Body&& body)
{
    FsaApiEntryExit trace(name);
    return FsaApiBoundary([&]() -> FSA_STATUS {
        FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
        if (context == nullptr)
            return FSA_STS_INVALID_HANDLE;
        return body(*context);
    });
}

// The index of the first entry with `serial`, or the entry count.
uint32_t indexOfSerial(const FSAAPI_CONTEXT& context, uint32_t serial)
{
    uint32_t i = 0;
    while (i < context.m_handleTableCount && context.m_handleTable[i].serial0 != serial)
        ++i;
    return i;
}

} // namespace

FSA_STATUS FsaGetHandleFromIndex(FSA_HANDLE handle, uint32_t index, FSA_HANDLE* result)
{
    return lookup("FsaGetHandleFromIndex", handle, [&](FSAAPI_CONTEXT& context) -> FSA_STATUS {
        if (result == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (index < context.m_handleTableCount && index < FSAAPI_CONTEXT::HandleTableCapacity) {
            *result = context.m_handleTable[index].handle;
            return FSA_STS_SUCCESS;
        }
        *result = nullptr;
        return FSA_STS_ADAPTER_NOT_FOUND;
    });
}

FSA_STATUS FsaGetIndexFromSerial(FSA_HANDLE handle, uint32_t serial, uint32_t* index)
{
    return lookup("FsaGetIndexFromSerial", handle, [&](FSAAPI_CONTEXT& context) -> FSA_STATUS {
        if (index == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *index = 0;
        const uint32_t found = indexOfSerial(context, serial);
        if (found >= context.m_handleTableCount)
            return FSA_STS_ADAPTER_NOT_FOUND;
        *index = found;
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetHandleFromSerial(FSA_HANDLE handle, uint32_t serial, FSA_HANDLE* result)
{
    return lookup("FsaGetHandleFromSerial", handle, [&](FSAAPI_CONTEXT& context) -> FSA_STATUS {
        if (result == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *result = nullptr;
        const uint32_t found = indexOfSerial(context, serial);
        if (found >= context.m_handleTableCount)
            return FSA_STS_ADAPTER_NOT_FOUND;
        *result = context.m_handleTable[found].handle;
        return FSA_STS_SUCCESS;
    });
}

int FsaIsRunningAsServer() { return 0; }
