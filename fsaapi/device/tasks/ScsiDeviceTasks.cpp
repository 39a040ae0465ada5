#include "fsaapi/device/tasks/ScsiDeviceTasks.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string.h>

namespace {

constexpr const char* DefaultSelector = "ERASE_UNIT";
constexpr FSA_STATUS FSA_STS_VERIFY_NOT_SUPPORTED = 518;

std::mutex selectorMutex;
std::string& selectorSetting()
{
    static std::string selector = [] {
        const char* configured = std::getenv("FSA_ATA_SECURE_ERASE_SELECTOR");
        return std::string(configured != nullptr && configured[0] != '\0' ? configured : DefaultSelector);
    }();
    return selector;
}

// Builds the task record of `kind` for drive `handle` (with `text` when
// given) and sends it with `command`; the record is wiped afterwards, as
// it may hold a password.
FSA_STATUS sendTask(FSAAPI_CONTEXT* context, uint32_t kind, uint32_t handle, uint32_t flag, const char* text,
                    uint32_t command, int throwOnError)
{
    unsigned char record[FSA_DEVICE_TASK_SIZE] = {};
    if (text != nullptr && strnlen(text, FSA_DEVICE_TASK_MAX_TEXT + 1) > FSA_DEVICE_TASK_MAX_TEXT)
        return FsaReturnOrThrow(FSA_STS_BAD_PARAMETER, throwOnError);
    FsaByteWriter out(record, sizeof record);
    out.u32(0, kind);
    out.u32(8, flag);
    out.u32(12, handle);
    if (text != nullptr)
        out.copy(FSA_DEVICE_TASK_TEXT, text, std::strlen(text));
    const FSA_STATUS status = SCSI_sendfib(context, 0, command, record, sizeof record, 0);
    explicit_bzero(record, sizeof record);
    return FsaReturnOrThrow(status, throwOnError);
}

} // namespace

std::string FsaAtaSecureEraseSelector()
{
    std::lock_guard<std::mutex> lock(selectorMutex);
    return selectorSetting();
}

void FsaSetAtaSecureEraseSelector(const char* text)
{
    std::lock_guard<std::mutex> lock(selectorMutex);
    selectorSetting() = text != nullptr && text[0] != '\0' ? text : DefaultSelector;
}

void SCSI_StartVerify(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t replace)
{
    FsaApiEntryExit trace("SCSI_StartVerify");
    const FSA_STATUS status = sendTask(context, FSA_TASK_VERIFY, handle, replace != 0 ? 1 : 0, nullptr, Create_IO_Task, 0);
    if (status == FSA_STS_DYN_PROPS_FAILED)
        FsaThrow(FSA_STS_VERIFY_NOT_SUPPORTED);
    FsaReturnOrThrow(status, 1);
}

void SCSI_StartZero(FSAAPI_CONTEXT* context, uint32_t handle)
{
    FsaApiEntryExit trace("SCSI_StartZero");
    sendTask(context, FSA_TASK_ZERO, handle, 0, nullptr, Create_IO_Task, 1);
}

FSA_STATUS SCSI_StartSecureErase(FSAAPI_CONTEXT* context, uint32_t handle, const char* text)
{
    FsaApiEntryExit trace("SCSI_StartSecureErase");
    if (text == nullptr)
        return sendTask(context, FSA_TASK_SECURE_ERASE, handle, 0, nullptr, Create_IO_Task, 1);
    if (FsaAtaSecureEraseSelector() == text)
        return SCSI_StartATASecureErase(context, handle, text);
    return sendTask(context, FSA_TASK_SECURE_ERASE_WITH_TEXT, handle, 0, text, Create_IO_Task_With_Text, 1);
}

FSA_STATUS SCSI_StartATASecureErase(FSAAPI_CONTEXT* context, uint32_t handle, const char* text)
{
    FsaApiEntryExit trace("SCSI_StartATASecureErase");
    const FSA_STATUS cleared = SCSI_ClearATAPassword(context, handle, text);
    if (cleared != FSA_STS_SUCCESS && cleared != FSA_STS_BAD_PARAMETER)
        return cleared;
    const FSA_STATUS set = SCSI_SetATAPassword(context, handle, text);
    if (set != FSA_STS_SUCCESS)
        return set;
    const FSA_STATUS erased =
        sendTask(context, FSA_TASK_SECURE_ERASE_WITH_TEXT, handle, 0, text, Create_IO_Task_With_Text, 0);
    // A drive left with a password nobody asked for would stay locked.
    if (erased != FSA_STS_SUCCESS)
        SCSI_ClearATAPassword(context, handle, text);
    return FsaReturnOrThrow(erased, 1);
}

FSA_STATUS SCSI_SetATAPassword(FSAAPI_CONTEXT* context, uint32_t handle, const char* text)
{
    FsaApiEntryExit trace("SCSI_SetATAPassword");
    return sendTask(context, FSA_TASK_SET_ATA_PASSWORD, handle, 0, text, Create_IO_Task_With_Text, 1);
}

FSA_STATUS SCSI_ClearATAPassword(FSAAPI_CONTEXT* context, uint32_t handle, const char* text)
{
    FsaApiEntryExit trace("SCSI_ClearATAPassword");
    return sendTask(context, FSA_TASK_CLEAR_ATA_PASSWORD, handle, 0, text, Create_IO_Task_With_Text, 0);
}

void SCSI_FWBlinkDrive(FSAAPI_CONTEXT* context, uint32_t handle, int on)
{
    FsaApiEntryExit trace("SCSI_FWBlinkDrive");
    uint32_t state = on != 0 ? 1 : 0;
    uint32_t device = handle;
    CT_SendReceiveFIB(context, CT_IDENTIFY_DEVICE, &state, &device, nullptr, nullptr, 0, nullptr, 0, 0, VM_ContainerConfig);
}
