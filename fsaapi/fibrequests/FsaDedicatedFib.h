// One 512-byte request FIB of a dedicated adapter command: cleared, with
// the request header and the payload size, exchanged in place with a
// transport failure raised as its status.
#pragma once

#include "fsaapi/base/fib/FsaFib.h"

#include <cstdint>

class FSAAPI_CONTEXT;

class FsaDedicatedFib {
public:
    explicit FsaDedicatedFib(uint16_t command, uint16_t payloadSize = FSA_FIB_PAYLOAD_SIZE);

    // Starts the request over again: cleared payload, fresh header.
    void reset();
    FsaByteWriter request() { return FsaFibPayload(fib_.bytes, FSA_FIB_SIZE); }
    void setSenderSize(uint16_t size);
    void exchange(FSAAPI_CONTEXT* context);
    FsaByteReader answer() const { return FsaFibAnswer(fib_.bytes, FSA_FIB_SIZE); }

private:
    _FIB fib_;
    uint16_t command_;
    uint16_t payloadSize_;
};
