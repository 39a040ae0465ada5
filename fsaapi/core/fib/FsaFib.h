// The FIB: the request block of 512 (normal) or 2048 (large) bytes that
// the aacraid driver passes to the adapter and returns answered in place.
// A 32-byte little-endian header is followed by the payload.
#pragma once

#include "fsaapi/core/fib/FsaBytes.h"

#include <cstdint>

constexpr uint32_t FSA_FIB_SIZE = 512;
constexpr uint32_t FSA_LARGE_FIB_SIZE = 2048;
constexpr uint32_t FSA_FIB_HEADER_SIZE = 32;
constexpr uint32_t FSA_FIB_PAYLOAD_SIZE = FSA_FIB_SIZE - FSA_FIB_HEADER_SIZE;
constexpr uint32_t FSA_LARGE_FIB_PAYLOAD_SIZE = FSA_LARGE_FIB_SIZE - FSA_FIB_HEADER_SIZE;

struct _FIB {
    unsigned char bytes[FSA_FIB_SIZE];
};
struct _LARGE_FIB {
    unsigned char bytes[FSA_LARGE_FIB_SIZE];
};

// Header offsets.
enum : uint32_t {
    FIB_XFER_STATE = 0,
    FIB_COMMAND = 4,
    FIB_STRUCT_TYPE = 6,
    FIB_FLAGS = 7,
    FIB_SIZE = 8,
    FIB_SENDER_SIZE = 10,
    FIB_SENDER_DATA = 20,
};

// Transfer states: preset by request builders, and set by the send routine.
constexpr uint32_t FIB_XFER_STATE_REQUEST = 0x21;
constexpr uint32_t FIB_XFER_STATE_SEND = 0x100001;

// FIB commands the API sends.
enum : uint16_t {
    ContainerCommand = 500,
    AifRequest = 700,
    CheckRevision = 701,
    RequestAdapterInfo = 703,
    IsAdapterPaused = 704,
    RequestSupplementAdapterInfo = 706,
    RequestSupplementAdapterInfoExt = 707,
    RequestConnectorMap = 708,
    AdapterEnvironmentInfo = 803,
    GetMfgPcbaSN = 906,
    GenFIBExecuteWithLargeTransfer = 907,
    AtaPassThruFIB = 908,
    RequestPowerBackupInfo = 916,
};

// Driver ioctls on the adapter node.
constexpr unsigned long FSACTL_SENDFIB = 0x42008;
constexpr unsigned long FSACTL_SEND_RAW_SRB = 0x4204C;
constexpr unsigned long FSACTL_MINIPORT_REV_CHECK = 0x420EC;
constexpr unsigned long FSACTL_GET_PCI_INFO = 0x4211C;
constexpr unsigned long FSACTL_SEND_LARGE_FIB = 0x42168;

// Clears the FIB of `size` bytes and writes the request header: XferState
// 0x21, `command`, StructType 1 and `payloadSize`.
void FsaFibPrepare(void* fib, uint32_t size, uint16_t command, uint16_t payloadSize);

// The payload of a FIB of `size` bytes, for building a request.
inline FsaByteWriter FsaFibPayload(void* fib, uint32_t size)
{
    return FsaByteWriter(static_cast<unsigned char*>(fib) + FSA_FIB_HEADER_SIZE, size - FSA_FIB_HEADER_SIZE);
}
// The payload of an answered FIB, for reading the answer.
inline FsaByteReader FsaFibAnswer(const void* fib, uint32_t size)
{
    return FsaByteReader(static_cast<const unsigned char*>(fib) + FSA_FIB_HEADER_SIZE, size - FSA_FIB_HEADER_SIZE);
}
