// Building the single-request creation of a logical drive: the header, the
// chunk records and the usable size.
#pragma once

#include "fsaapi/checks/PckSpaceChecks.h"
#include "fsaapi/ctrequests/logical/CtCreationRequests.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/logical/creation/CtCreateLayouts.h"

#include <cstdint>

// The buffer the request is built in.
constexpr uint32_t QORIO_CREATE_BUFFER_SIZE = 2048;
constexpr uint32_t QORIO_CREATE_CHUNK_SIZE = 12;
constexpr uint32_t QORIO_CREATE_SIZED_CHUNK_SIZE = 20;

// The header fields that do not come from the chunks.
struct CtCreateRequestFields {
    uint8_t initMethod;
    uint8_t readCache;
    uint8_t writeCache;
    uint32_t createFlags;
    uint16_t priority;
    uint32_t containerNumber;
    uint16_t stripeBlocks;
    uint16_t groupCount;
    const unsigned char* name; // 16 bytes
    uint8_t cacheOption;
    uint8_t extWriteCache;
    uint8_t writeBackMode;
};

// The controller's wide device handle of `device`: bus in bits 24 to 31,
// LUN in bits 16 to 23, target in bits 0 to 15.
uint32_t CtCreateDeviceHandle(const FSA_STORAGE_DEVICE& device);

// The request's length for `chunks` records of `layout`.
uint32_t CtCreateRequestLength(const CtCreateLayout& layout, uint32_t chunks);

// Fills `buffer` (cleared first) with the header, the records of the
// `count` chunks in `blockSize` blocks and the reserved trailer, with
// `sizeBlocks` as the usable size. Returns the request's length; raises 7
// when it does not fit the buffer.
uint32_t CtBuildQorIoCreateRequest(unsigned char* buffer, uint32_t bufferSize, const CtCreateLayout& layout,
                                   const CtCreateRequestFields& fields, const FSA_STORAGE_DEVICE_SPACE* chunks,
                                   uint32_t count, uint32_t blockSize, uint64_t sizeBlocks);
