// The shape most logical-drive requests share: one container command of
// VM_ContainerConfig with the drive's number in parameter 0, the CT status
// read back from the same word and judged against the request's success
// value, every other value turned into a fixed failure.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>
#include <initializer_list>

class FSAAPI_CONTEXT;

// One CT status and the API status it stands for.
struct CtStatusMapping {
    uint32_t ctStatus;
    FSA_STATUS status;
};

// The status `ctStatus` maps to in `mappings`, else `otherwise`.
FSA_STATUS CtMapStatus(uint32_t ctStatus, std::initializer_list<CtStatusMapping> mappings, FSA_STATUS otherwise);

// What one request sends and where its answer goes; words not given are 0.
struct CtRequest {
    uint32_t subcommand;
    uint32_t param0 = 0;
    uint32_t param1 = 0;
    uint32_t param2 = 0;
    const void* data = nullptr;
    uint32_t dataLength = 0;
    void* answer = nullptr;
    uint32_t answerSize = 0;
};

// The words a request got back.
struct CtReply {
    FSA_STATUS exchange; // the exchange's result
    uint32_t ctStatus;   // parameter 0 after the exchange
    uint32_t result1;
    uint32_t result2;
    uint32_t delivered = 0; // the bytes of the request's answer buffer the answer filled
};

// Sends `request`; with `throwOnError` set a failed exchange is raised.
CtReply CtSend(FSAAPI_CONTEXT* context, const CtRequest& request, int throwOnError);

// Sends `request` raising every exchange failure, then raises the status
// of `mappings` (else `otherwise`) unless the CT status is `success`.
CtReply CtSendExpecting(FSAAPI_CONTEXT* context, const CtRequest& request, uint32_t success,
                        std::initializer_list<CtStatusMapping> mappings, FSA_STATUS otherwise);

// As CtSendExpecting for a request that changes the configuration: the
// cached configuration is dropped afterwards whether the controller took
// the request or not (a refusal may follow a partial change).
CtReply CtSendChangingConfig(FSAAPI_CONTEXT* context, const CtRequest& request, uint32_t success,
                             std::initializer_list<CtStatusMapping> mappings, FSA_STATUS otherwise);
