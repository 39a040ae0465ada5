#include "fsaapi/entry/FsaAdapterOpen.h"

#include "fsaapi/adapter/FsaAdapterName.h"
#include "fsaapi/adapter/FsaStatusText.h"
#include "fsaapi/aif/AifChannel.h"
#include "fsaapi/aif/AifThread.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/FsaWideString.h"
#include "fsaapi/device/blink/FsaBlinkManager.h"
#include "fsaapi/entry/FaosAdapterChannel.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/base/sync/FaosSemaphore.h"
#include "fsaapi/os/services/FaosServices.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr size_t AdapterPartSize = 132;
constexpr size_t ServerPartSize = 259;
constexpr size_t DomainPartSize = 256;
constexpr size_t DomainArgumentSize = 257;
constexpr size_t HostNameCompared = 256;
constexpr uint32_t EVENT_ADAPTER_CLOSED = 2;
constexpr uint32_t EVENT_MASK_CLOSED = 1u << 1;
constexpr size_t PasswordBufferSize = 256;

std::atomic<bool> callerOwnsEventThread{false};

// A wide copy of a narrow text (null for none): four bytes per character plus four.
std::unique_ptr<wchar_t[]> widened(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[length + 1]);
    if (wide == nullptr)
        throw std::bad_alloc();
    FA_mbstowcs(wide.get(), text, static_cast<int>(length + 1));
    wide[length] = 0;
    return wide;
}

bool sameHostName(const wchar_t* server)
{
    wchar_t host[HostNameCompared + 1] = {};
    uint32_t length = HostNameCompared + 1;
    faos_GetHostName(host, &length);
    // Host names do not depend on case; the parsed server part is upper case.
    for (size_t i = 0; i < HostNameCompared; ++i) {
        if (std::towupper(static_cast<wint_t>(server[i])) != std::towupper(static_cast<wint_t>(host[i])))
            return false;
        if (server[i] == 0)
            return true;
    }
    return true;
}

void wipe(char* buffer, size_t size)
{
    volatile char* p = buffer;
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

void closeChannelQuietly(FSAAPI_CONTEXT* context, std::atomic<FAUX_AIF_CHANNEL*>& slot)
{
    FAUX_AIF_CHANNEL* channel = slot.exchange(nullptr);
    if (channel == nullptr)
        return;
    try {
        faos_CloseAIFReceiveChannel(context, channel);
    } catch (FSA_STATUS) {
        // The entry is free again whatever the driver said.
    }
}

// Ends the event thread this process started for the context.
void stopEventThread(FSAAPI_CONTEXT* context)
{
    if (context->m_callerOwnsEventThread != 0 || context->m_threadStarted == 0)
        return;
    try {
        AIF_StopThreadProcessing(context);
    } catch (FSA_STATUS) {
    }
}

bool startsEventThread(FSA_ACCESS access)
{
    return access == FSA_ACC_READ_ONLY || access == FSA_ACC_READ_WRITE || access == FSA_ACC_SNAPSHOT;
}

// Undoes a failed open: nothing stays behind.
void discard(FSAAPI_CONTEXT* context)
{
    stopEventThread(context);
    if (context->m_osComm != nullptr) {
        closeChannelQuietly(context, context->m_threadChannel);
        closeChannelQuietly(context, context->m_pollChannel);
    }
    context->m_blinkManager.reset();
    try {
        faos_CloseChannelToAdapter(context);
    } catch (FSA_STATUS) {
    }
    if (context->m_hAdapter != nullptr)
        UtilDeleteHandle(context->m_hAdapter);
    delete context;
}

void copyName(wchar_t* out, size_t capacity, const wchar_t* in)
{
    size_t i = 0;
    for (; i + 1 < capacity && in[i] != 0; ++i)
        out[i] = in[i];
    out[i] = 0;
}

FSA_STATUS openAdapter(const wchar_t* name, const wchar_t* domainArgument, uint32_t callerBuild, FSA_ACCESS access,
                       FSA_HANDLE* handle)
{
    wchar_t adapter[AdapterPartSize + 1] = {}, server[ServerPartSize + 1] = {}, domain[DomainPartSize + 1] = {};
    const FSA_STATUS parsed =
        FsaParseAdapterName(name, adapter, AdapterPartSize, server, ServerPartSize, domain, DomainPartSize);
    if (parsed != FSA_STS_SUCCESS)
        return parsed;
    if (adapter[0] == 0)
        return FSA_STS_INVALID_ADAPTER_NAME;
    if (domainArgument != nullptr && domainArgument[0] != 0) {
        if (domain[0] != 0)
            return FSA_STS_DOMAIN_GIVEN_TWICE;
        copyName(domain, DomainArgumentSize, domainArgument);
    }
    if (server[0] != 0 && !sameHostName(server))
        return FSA_STS_FAILURE;
    copyName(server, 2, L".");
    const FSA_STATUS hostOs = FsaValidHostOs();
    if (hostOs != FSA_STS_SUCCESS)
        return hostOs;

    FSAAPI_CONTEXT* context = new (std::nothrow) FSAAPI_CONTEXT();
    if (context == nullptr)
        return FSA_STS_OUT_OF_MEMORY;
    context->m_access = access;
    int opened = 0;
    try {
        opened = faos_OpenChannelToAdapter(context, adapter);
    } catch (FSA_STATUS status) {
        delete context;
        return status;
    }
    if (opened == 0) {
        delete context;
        return FSA_STS_ADAPTER_NOT_FOUND;
    }
    context->m_remote = 0;
    context->m_access = access;
    try {
        context->m_apiMutex = CreateWrapperMutex(adapter);
    } catch (FSA_STATUS status) {
        discard(context);
        return status;
    }
    const FSA_STATUS initialised = FsaInternalCommonContextInit(context, callerBuild);
    if (initialised != FSA_STS_SUCCESS) {
        discard(context);
        return initialised;
    }
    try {
        context->m_blinkManager = std::make_shared<FSA_BLINK_MANAGER>();
    } catch (...) {
        discard(context);
        return FSA_STS_OUT_OF_MEMORY;
    }
    if (startsEventThread(context->m_access)) {
        try {
            // A driver that refuses the thread an event channel leaves the
            // adapter usable without the thread (AIF_StartThreadProcessing 0).
            AIF_StartThreadProcessing(context);
        } catch (FSA_STATUS status) {
            discard(context);
            return status;
        }
    }
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    copyName(info.adapterName, sizeof info.adapterName / sizeof(wchar_t), adapter);
    copyName(info.hostName, sizeof info.hostName / sizeof(wchar_t), server);
    if (context->m_handleTableCount < FSAAPI_CONTEXT::HandleTableCapacity)
        context->m_handleTable[context->m_handleTableCount++] =
            FSA_HANDLE_TABLE_ENTRY{context->m_hAdapter, info.adapterSerial[0], info.adapterSerial[1]};
    *handle = context->m_hAdapter;
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaOpenAdapter2W(const wchar_t* name, const wchar_t* domain, uint32_t callerBuild, FSA_ACCESS access,
                            uint32_t reserved, FSA_PASSWORD_CALLBACK_W passwordCallback, void* callbackData,
                            FSA_HANDLE* handle, uint32_t* extra)
{
    (void)reserved;
    (void)passwordCallback; // no adapter of this system asks for a password
    (void)callbackData;
    FsaApiEntryExit trace("FsaOpenAdapter2W");
    if (access == 10)
        access = FSA_ACC_READ_ONLY;
    else if (access == 11)
        access = FSA_ACC_READ_WRITE;
    if (extra != nullptr)
        *extra = 0;
    if (handle == nullptr)
        return FSA_STS_BAD_PARAMETER;
    return FsaApiBoundary([&] { return openAdapter(name, domain, callerBuild, access, handle); });
}

FSA_STATUS FsaOpenAdapter2A(const char* name, const char* domain, uint32_t callerBuild, FSA_ACCESS access,
                            uint32_t reserved, FSA_PASSWORD_CALLBACK_A passwordCallback, void* callbackData,
                            FSA_HANDLE* handle, uint32_t* extra)
{
    return FsaApiBoundary([&]() -> FSA_STATUS {
        const std::unique_ptr<wchar_t[]> wideName = widened(name);
        const std::unique_ptr<wchar_t[]> wideDomain = widened(domain);
        FSA_PASSWORD_WRAPPER wrapper{passwordCallback, callbackData};
        return FsaOpenAdapter2W(wideName.get(), wideDomain.get(), callerBuild, access, reserved,
                                passwordCallback != nullptr ? PasswdCallbackWrapper : nullptr,
                                passwordCallback != nullptr ? &wrapper : nullptr, handle, extra);
    });
}

FSA_STATUS FsaOpenAdapterA(const char* name, const char* domain, uint32_t callerBuild, FSA_ACCESS access,
                           FSA_HANDLE* handle, uint32_t* extra)
{
    return FsaOpenAdapter2A(name, domain, callerBuild, access, 1, nullptr, nullptr, handle, extra);
}

FSA_STATUS FsaOpenAdapterW(const wchar_t* name, const wchar_t* domain, uint32_t callerBuild, FSA_ACCESS access,
                           FSA_HANDLE* handle, uint32_t* extra)
{
    return FsaOpenAdapter2W(name, domain, callerBuild, access, 1, nullptr, nullptr, handle, extra);
}

int PasswdCallbackWrapper(wchar_t* user, wchar_t* password, void* wrapper)
{
    const FSA_PASSWORD_WRAPPER* narrow = static_cast<const FSA_PASSWORD_WRAPPER*>(wrapper);
    if (narrow == nullptr || narrow->callback == nullptr)
        return 0;
    char userText[PasswordBufferSize] = {}, passwordText[PasswordBufferSize] = {};
    const int result = narrow->callback(userText, passwordText, narrow->data);
    userText[PasswordBufferSize - 1] = passwordText[PasswordBufferSize - 1] = '\0';
    if (user != nullptr)
        FA_mbstowcs(user, userText, PasswordBufferSize);
    if (password != nullptr)
        FA_mbstowcs(password, passwordText, PasswordBufferSize);
    wipe(userText, sizeof userText);
    wipe(passwordText, sizeof passwordText);
    return result;
}

void FsaCloseLocalAdapter(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("FsaCloseLocalAdapter");
    context->m_blinkManager.reset(); // stops and waits for every blink worker
    if (context->m_remote != 0)
        FsaThrow(FSA_STS_REMOTE_CONTEXT);
    faos_CloseChannelToAdapter(context);
}

FSA_STATUS FsaCloseAdapter(FSA_HANDLE handle)
{
    FsaApiEntryExit trace("FsaCloseAdapter");
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    stopEventThread(context);
    if (context->m_osComm != nullptr)
        closeChannelQuietly(context, context->m_pollChannel);
    const FSA_STATUS result = FsaApiBoundary([&] {
        FsaCloseLocalAdapter(context);
        return FSA_STS_SUCCESS;
    });
    const FSA_EVENT_CALLBACK callback = context->m_eventCallback.load();
    if ((context->m_eventMask & EVENT_MASK_CLOSED) != 0 && callback != nullptr) {
        FsaApiEntryExit callbackTrace("callback-from-FsaRegisterGeneralCallback");
        if (callback(handle, EVENT_ADAPTER_CLOSED, nullptr, context->m_eventCallbackArg.load()) == 0)
            context->m_eventMask &= ~EVENT_MASK_CLOSED;
    }
    UtilDeleteHandle(handle);
    delete context;
    return result;
}

CMutexHandle* CreateWrapperMutex(const wchar_t* name)
{
    std::string text = "VurWrapperMutex";
    for (size_t i = 0; name != nullptr && name[i] != 0 && text.size() < 255; ++i)
        text.push_back(static_cast<char>(name[i]));
    return faos_CreateMutex(text.c_str());
}

FSA_STATUS FsaGetConnectorMapSize(FSA_HANDLE handle, uint32_t* size)
{
    return FsaApiCall("FsaGetConnectorMapSize", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (size == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *size = context->m_connectorMapLength;
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetConnectorMap(FSA_HANDLE handle, void* buffer)
{
    return FsaApiCall("FsaGetConnectorMap", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (buffer == nullptr || context->m_connectorMap == nullptr || context->m_connectorMapLength == 0)
            return FSA_STS_FAILURE;
        std::memcpy(buffer, context->m_connectorMap, context->m_connectorMapLength);
        return FSA_STS_SUCCESS;
    });
}

int FsaInitCreateThread(int flag)
{
    const int granted = faos_GrantThreadOwnership(flag);
    if (granted == 1)
        callerOwnsEventThread = true;
    return granted;
}

bool FsaCallerOwnsEventThread() { return callerOwnsEventThread; }
