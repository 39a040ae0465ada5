// The SMART history buffer: its status, the firmware modules and their
// descriptors, the dictionaries and the stored history data, all read with
// the history-buffer exchange of subcommand 263.
//
// The in/out word (parameter 0) carries the request on the way in (0 the
// buffer status, 1 a read by type word, 2 the history data) and the
// adapter's status on the way out. The type word, which names the module
// count, the descriptors or a dictionary of either kind, is parameter 1.
// Dictionary and data chunks put the dictionary number in parameter 2, the
// chunk length in parameter 3 (the length delivered on the way out) and the
// running offset in parameter 4.
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"

#include "fsaapi/ctrequests/adapter/CtLogRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"

#include <algorithm>

namespace {

enum : uint32_t {
    HISTORY_READ_STATUS = 0,
    HISTORY_READ_BY_TYPE = 1,
    HISTORY_READ_DATA = 2,
};

// Type words by request and dictionary kind (0: the firmware's, 1: the second).
constexpr uint32_t MODULE_COUNT_TYPE[2] = {0, 3};
constexpr uint32_t DESCRIPTOR_TYPE[2] = {1, 4};
constexpr uint32_t DICTIONARY_TYPE[2] = {2, 5};

bool validKind(uint32_t kind) { return kind <= 1; }

struct HistoryStatus {
    uint32_t status = 0;
    uint32_t kind = 0;
    uint32_t word = 0;
    uint32_t bufferSize = 0;
    uint32_t dataLength = 0;
    uint32_t clockRate = 0;
};

HistoryStatus readStatus(FSAAPI_CONTEXT* context)
{
    HistoryStatus s;
    s.status = HISTORY_READ_STATUS;
    CT_GetSmartLogStatus(context, &s.status, &s.kind, &s.word, &s.bufferSize, &s.dataLength, &s.clockRate,
                         CT_GET_SMART_LOG);
    return s;
}

// The outcome of one chunk: its status, or the bytes it delivered.
struct Chunk {
    FSA_STATUS status;
    uint32_t adapterStatus;
    uint32_t delivered;
};

// Reads one chunk of `length` bytes at `offset` into `into`.
Chunk readChunk(FSAAPI_CONTEXT* context, uint32_t request, uint32_t type, uint32_t dictionary, uint32_t length,
                uint32_t offset, unsigned char* into)
{
    uint32_t inOut = request;
    uint32_t chunkLength = length;
    uint32_t position = offset;
    const FSA_STATUS sent = CT_SendReceiveHistBufferFIB(context, CT_GET_SMART_LOG, into, length, &inOut, &type,
                                                        &dictionary, &chunkLength, &position, nullptr,
                                                        VM_ContainerConfig);
    return Chunk{sent, inOut, std::min(chunkLength, length)};
}

FSA_STATUS readDictionary(FSAAPI_CONTEXT* context, uint32_t kind, uint32_t dictionary, uint32_t bufferSize,
                          unsigned char* buffer)
{
    uint32_t offset = 0;
    while (offset < bufferSize) {
        const uint32_t length = std::min(bufferSize - offset, CT_HISTORY_CHUNK);
        const Chunk chunk =
            readChunk(context, HISTORY_READ_BY_TYPE, DICTIONARY_TYPE[kind], dictionary, length, offset, buffer + offset);
        if (chunk.status != FSA_STS_SUCCESS)
            return chunk.status;
        // A chunk that delivers nothing would never finish the read.
        if (chunk.adapterStatus != CT_STATUS_OK || chunk.delivered == 0)
            return FSA_STS_FAILURE;
        offset += chunk.delivered;
    }
    return FSA_STS_SUCCESS;
}

FSA_STATUS readData(FSAAPI_CONTEXT* context, uint32_t length, unsigned char* buffer)
{
    uint32_t offset = 0;
    while (offset < length) {
        const uint32_t wanted = std::min(length - offset, CT_HISTORY_CHUNK);
        const Chunk chunk = readChunk(context, HISTORY_READ_DATA, 0, 0, wanted, offset, buffer + offset);
        if (chunk.status != FSA_STS_SUCCESS)
            return chunk.status;
        if (chunk.adapterStatus == CT_HISTORY_NO_LOG)
            return FSA_STS_HISTORY_LOG_NOT_FOUND;
        if (chunk.adapterStatus != CT_HISTORY_DATA_FOLLOWS || chunk.delivered == 0)
            return FSA_STS_HISTORY_LOG_READ_FAILED;
        offset += chunk.delivered;
    }
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaGetSmartHistoryBufferStatus(FSA_HANDLE handle, uint32_t* kind, uint32_t* word, uint32_t* bufferSize,
                                          uint32_t* dataLength, uint32_t* clockRate)
{
    return FsaApiCall("FsaGetSmartHistoryBufferStatus", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        const HistoryStatus s = readStatus(context);
        uint32_t* outputs[5] = {kind, word, bufferSize, dataLength, clockRate};
        const uint32_t values[5] = {s.kind, s.word, s.bufferSize, s.dataLength, s.clockRate};
        for (size_t i = 0; i < 5; ++i)
            if (outputs[i] != nullptr)
                *outputs[i] = values[i];
        return s.status == CT_STATUS_OK ? FSA_STS_SUCCESS : FSA_STS_FAILURE;
    });
}

FSA_STATUS FsaGetSmartHistoryModuleCount(FSA_HANDLE handle, uint32_t kind, uint32_t* count)
{
    return FsaApiCall("FsaGetSmartHistoryModuleCount", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (!validKind(kind))
            return FSA_STS_NOT_SUPPORTED;
        if (count == nullptr)
            return FSA_STS_BAD_PARAMETER;
        uint32_t status = HISTORY_READ_BY_TYPE;
        uint32_t modules = MODULE_COUNT_TYPE[kind];
        uint32_t extra = 0;
        CT_GetSmartLogModuleCount(context, &status, &modules, &extra, CT_GET_SMART_LOG);
        if (status != CT_STATUS_OK)
            return FSA_STS_FAILURE;
        *count = modules;
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetSmartHistoryDescriptor(FSA_HANDLE handle, uint32_t kind, uint32_t size, void* descriptors)
{
    return FsaApiCall("FsaGetSmartHistoryDescriptor", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (!validKind(kind))
            return FSA_STS_NOT_SUPPORTED;
        if (size != 0 && descriptors == nullptr)
            return FSA_STS_BAD_PARAMETER;
        uint32_t status = HISTORY_READ_BY_TYPE;
        uint32_t position = DESCRIPTOR_TYPE[kind];
        return CT_GetSmartHistoryLogDescriptor(context, &status, &position, size, descriptors, CT_GET_SMART_LOG);
    });
}

FSA_STATUS FsaGetSmartHistoryDictionary(FSA_HANDLE handle, uint32_t kind, uint32_t dictionary, uint32_t bufferSize,
                                        void* buffer)
{
    return FsaApiCall("FsaGetSmartHistoryDictionary", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (!validKind(kind))
            return FSA_STS_NOT_SUPPORTED;
        if (bufferSize == 0)
            return FSA_STS_SUCCESS;
        if (buffer == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return readDictionary(context, kind, dictionary, bufferSize, static_cast<unsigned char*>(buffer));
    });
}

FSA_STATUS FsaGetSmartHistoryBufferData(FSA_HANDLE handle, uint32_t bufferSize, uint32_t* length, void* buffer)
{
    return FsaApiCall("FsaGetSmartHistoryBufferData", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (length == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const HistoryStatus s = readStatus(context);
        if (s.status != CT_STATUS_OK)
            return FSA_STS_FAILURE;
        *length = std::min(s.dataLength, bufferSize);
        if (*length == 0)
            return FSA_STS_SUCCESS;
        if (buffer == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return readData(context, *length, static_cast<unsigned char*>(buffer));
    });
}
