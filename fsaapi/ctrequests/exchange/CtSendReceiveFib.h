// The container-command exchange: a ContainerCommand FIB carrying a VM
// command, a subcommand, three parameter words and optional request data,
// checked and taken apart, with answers longer than one FIB gathered in
// pages; `delivered` (when given) takes the number of bytes of the caller's
// buffer the answer filled. Also the history-buffer exchange (six
// parameter words, no data) with the piecewise history-log read, and the
// error-tunable exchange.
//
// Every function runs inside a public call that holds the adapter's API
// mutex, so that the pages of one answer are not interleaved.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/fib/FsaControlCodes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// CT subcommands and statuses the exchange itself knows.
enum : uint32_t {
    CT_CONTINUE_DATA = 83,
    CT_STOP_DATA = 84,
};
enum : uint32_t {
    CT_STATUS_PAGED_DONE = 198,
    CT_STATUS_PAGED_FIRST_PAGE = 200,
    CT_STATUS_PAGED_NO_DATA = 201,
    CT_STATUS_OK = 218,
    CT_STATUS_DEVICE_NOT_FOUND = 219,
    CT_STATUS_NO_DATA = 226,
};

// The page handle of an answer that is not paged.
constexpr uint32_t CT_NOT_PAGED = 0xFFFFFFFF;

// The largest request data a container command carries.
constexpr uint32_t CT_MAX_REQUEST_DATA = 1984;
// The most pages one answer may announce; more is a broken answer.
constexpr uint32_t CT_MAX_ANSWER_PAGES = 65536;

// A paged answer the caller already received through another FIB command:
// the whole answered FIB and its size in bytes.
struct CT_GIVEN_ANSWER {
    const void* fib;
    uint32_t size;
};

FSA_STATUS CT_SendReceiveFIB(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0, uint32_t* param1,
                             uint32_t* param2, const void* requestData, uint32_t requestLength, void* answerBuffer,
                             uint32_t answerSize, int throwOnError, uint32_t vmCommand,
                             const CT_GIVEN_ANSWER* givenAnswer = nullptr, uint32_t* result3 = nullptr,
                             uint32_t* delivered = nullptr);

// One container command with six parameter words in and out (payload
// offsets 8 to 28) and no request data; the CT status is the caller's to judge.
FSA_STATUS CT_SendReceiveHistBufferFIB(FSAAPI_CONTEXT* context, uint32_t subcommand, void* answerBuffer,
                                       uint32_t answerSize, uint32_t* p0, uint32_t* p1, uint32_t* p2, uint32_t* p3,
                                       uint32_t* p4, uint32_t* p5, uint32_t vmCommand);

// Reads `totalBytes` of a history-log descriptor into `destination` in
// pieces of at most 432 bytes.
FSA_STATUS CT_GetSmartHistoryLogDescriptor(FSAAPI_CONTEXT* context, uint32_t* status, uint32_t* position,
                                           uint32_t totalBytes, void* destination, uint32_t subcommand);

// The parameter block of the error-tunable exchange (296 bytes, laid out as
// the FIB payload).
struct _FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST {
    uint32_t vmCommand;
    uint32_t firmwareStatus;
    uint8_t answerWords[20];
    uint8_t profileSelector;
    uint8_t notSent[3];
    uint32_t wordA;
    uint32_t wordB;
    uint8_t parameterList[256];
};
static_assert(sizeof(_FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST) == 296, "error-tunable block is 296 bytes");

FSA_STATUS SendErrorTunableFib(FSAAPI_CONTEXT* context, _FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST* block,
                               uint32_t vmCommand);
