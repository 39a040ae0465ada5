#include "fsaapi/ctrequests/exchange/CtReadMemo.h"

#include "fsaapi/context/CtReadMemoStore.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

using namespace CtReadMemoStore;

FSA_STATUS CtRememberedConfigRead(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0, uint32_t* param1,
                                  void* answer, uint32_t answerSize, int throwOnError, const void* request,
                                  uint32_t requestSize, bool clearAnswer)
{
    const auto send = [&]() {
        if (clearAnswer && answer != nullptr)
            std::memset(answer, 0, answerSize);
        return CT_SendReceiveFIB(context, subcommand, param0, param1, nullptr, request, requestSize, answer,
                                 answerSize, throwOnError, VM_ContainerConfig);
    };
    if (context == nullptr || param0 == nullptr || (answer == nullptr && answerSize != 0) ||
        (request == nullptr && requestSize != 0) || (subcommand & ControlReadMark) != 0)
        return send();
    // The key looks at the request where it lies; a request the answer
    // would overwrite is looked at in a copy.
    std::string requestCopy;
    std::string_view requestBytes = viewOf(request, requestSize);
    const char* answerBytes = static_cast<const char*>(answer);
    if (requestSize != 0 && answerSize != 0 && requestBytes.data() < answerBytes + answerSize &&
        answerBytes < requestBytes.data() + requestSize) {
        requestCopy.assign(requestBytes);
        requestBytes = requestCopy;
    }
    const CtReadMemo::Key key{{subcommand, *param0, param1 != nullptr ? *param1 : 0, answerSize}, requestBytes};
    return remembered(
        context, Describes::Configuration, key, send,
        [&](const CtReadMemo::Answer& kept) {
            *param0 = kept.status;
            if (param1 != nullptr)
                *param1 = kept.result1;
            if (answerSize != 0)
                std::memcpy(answer, kept.bytes.data(), answerSize);
        },
        [&](CtReadMemo::Answer& kept) {
            kept.status = *param0;
            kept.result1 = param1 != nullptr ? *param1 : 0;
            kept.bytes = bytesOf(answer, answerSize);
        });
}

FSA_STATUS CtRememberedConfigReadPart(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0,
                                      uint32_t* param1, uint32_t answerSize, int throwOnError, uint32_t offset,
                                      void* part, uint32_t length)
{
    if (offset > answerSize || length > answerSize - offset || (part == nullptr && length != 0))
        return FSA_STS_BAD_PARAMETER;
    // The whole answer is read into a buffer of its own only when it is
    // sent for; a kept answer gives the part from where it is kept.
    std::vector<unsigned char> whole;
    bool sent = false;
    const auto send = [&]() {
        sent = true;
        whole.assign(answerSize, 0);
        return CT_SendReceiveFIB(context, subcommand, param0, param1, nullptr, nullptr, 0, whole.data(), answerSize,
                                 throwOnError, VM_ContainerConfig);
    };
    FSA_STATUS status = FSA_STS_SUCCESS;
    if (context == nullptr || param0 == nullptr || (subcommand & ControlReadMark) != 0) {
        status = send();
    } else {
        const CtReadMemo::Key key{{subcommand, *param0, param1 != nullptr ? *param1 : 0, answerSize}, {}};
        status = remembered(
            context, Describes::Configuration, key, send,
            [&](const CtReadMemo::Answer& kept) {
                *param0 = kept.status;
                if (param1 != nullptr)
                    *param1 = kept.result1;
                if (length != 0)
                    std::memcpy(part, kept.bytes.data() + offset, length);
            },
            [&](CtReadMemo::Answer& kept) {
                kept.status = *param0;
                kept.result1 = param1 != nullptr ? *param1 : 0;
                kept.bytes.assign(reinterpret_cast<const char*>(whole.data()), whole.size());
            });
    }
    if (sent && length != 0)
        std::memcpy(part, whole.data() + offset, length);
    return status;
}

FSA_STATUS CtRememberedAdapterConfigRead(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0,
                                         uint32_t* param1, uint32_t* param2, void* answer, uint32_t answerSize,
                                         int throwOnError, uint32_t* result3)
{
    // The exchange stores into every word it is given and sends 0 for a
    // word it is not given: with all four words local the request is the
    // same and the whole answer can be kept.
    uint32_t words[4] = {param0 != nullptr ? *param0 : 0, param1 != nullptr ? *param1 : 0,
                         param2 != nullptr ? *param2 : 0, 0};
    const auto send = [&]() {
        return CT_SendReceiveFIB(context, subcommand, &words[0], &words[1], &words[2], nullptr, 0, answer,
                                 answerSize, throwOnError, VM_ContainerConfig, nullptr, &words[3]);
    };
    const auto giveBack = [&]() {
        uint32_t* outs[4] = {param0, param1, param2, result3};
        for (int i = 0; i < 4; ++i)
            if (outs[i] != nullptr)
                *outs[i] = words[i];
    };
    FSA_STATUS status = FSA_STS_SUCCESS;
    if (context == nullptr || (answer == nullptr && answerSize != 0) || (subcommand & ControlReadMark) != 0 ||
        (subcommand & InformationMark) != 0) {
        status = send();
    } else {
        const uint32_t third = words[2];
        const CtReadMemo::Key key{{subcommand, words[0], words[1], answerSize}, viewOf(&third, 4)};
        status = remembered(
            context, Describes::Adapter, key, send,
            [&](const CtReadMemo::Answer& kept) {
                words[0] = kept.status;
                words[1] = kept.result1;
                words[2] = kept.result2;
                words[3] = kept.result3;
                if (answerSize != 0)
                    std::memcpy(answer, kept.bytes.data(), answerSize);
            },
            [&](CtReadMemo::Answer& kept) {
                kept.status = words[0];
                kept.result1 = words[1];
                kept.result2 = words[2];
                kept.result3 = words[3];
                kept.bytes = bytesOf(answer, answerSize);
            });
    }
    giveBack();
    return status;
}

FSA_STATUS FsaConfigReadsBegin(FSA_HANDLE handle)
{
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    std::lock_guard<std::mutex> hold(g_memoLock);
    ++memoOf(context).holders;
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaConfigReadsEnd(FSA_HANDLE handle)
{
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    if (memo.holders != 0)
        --memo.holders;
    if (memo.holders == 0) {
        memo.heldFacts.clear();
        memo.openHold = false; // the opener's first pass is over
    }
    dropWhenIdle(*context, memo);
    return FSA_STS_SUCCESS;
}
