#include "fsaapi/ctrequests/logical/CtCreationRequests.h"

#include "fsaapi/context/FsaRaid6Options.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr FSA_STATUS FSA_STS_OBSOLETE_METADATA = 610;
constexpr uint32_t CT_STATUS_OBSOLETE_METADATA = 389;
constexpr uint8_t STAMP_VERSION = 1;
constexpr uint8_t STAMP_KIND = 2;

// The CT statuses with which a controller reports a logical drive created.
bool createdStatus(uint32_t ctStatus)
{
    switch (ctStatus) {
    case 37:
    case 112:
    case 115:
    case 131:
    case 293:
    case 297:
    case 305:
    case 337:
    case 354:
    case 368:
    case 374:
        return true;
    default:
        return false;
    }
}

// Member arrays of the type-10 description and of its older form.
constexpr uint32_t T10_ARRAY = 40;
constexpr uint32_t T10_SECOND = 552;
constexpr uint32_t T10_OLD_SECOND = 296;
constexpr uint32_t T10_ENTRY = 8;
constexpr uint32_t T10_COUNT = 32;
constexpr uint32_t T10_OLD_MEMBERS = 16;
// Member records of the type-12 description and the two arrays of its older form.
constexpr uint32_t T12_MEMBERS = 32;
constexpr uint32_t T12_RECORD = 16;
constexpr uint32_t T12_MEMBER_RECORDS = 32;
constexpr uint32_t T12_OLD_FIRST = 32;
constexpr uint32_t T12_OLD_SECOND = 416;
constexpr uint32_t T12_OLD_RECORD = 12;

void copyBytes(const FsaByteReader& in, FsaByteWriter& out, uint32_t from, uint32_t to)
{
    unsigned char buffer[CT_CREATE_CONTAINER_SIZE];
    in.copy(from, buffer, to - from);
    out.copy(from, buffer, to - from);
}

void copyWords(const FsaByteReader& in, FsaByteWriter& out, std::initializer_list<uint32_t> offsets)
{
    for (uint32_t offset : offsets)
        out.u32(offset, in.u32(offset));
}

uint32_t signExtended(uint16_t value) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value))); }

FSAAPI_CONTEXT* contextOf(FSA_HANDLE handle) { return UtilGetContextFromHandle(handle); }

} // namespace

void CtConvertToOldCreateForm(const void* request, uint32_t length, unsigned char (&older)[CT_CREATE_CONTAINER_SIZE])
{
    // The description is read as its full size, the part the caller did
    // not give being zero.
    unsigned char description[CT_CREATE_CONTAINER_SIZE] = {};
    if (request != nullptr)
        std::memcpy(description, request, std::min<uint32_t>(length, CT_CREATE_CONTAINER_SIZE));
    std::memset(older, 0, CT_CREATE_CONTAINER_SIZE);
    const FsaByteReader in(description, sizeof description);
    FsaByteWriter out(older, CT_CREATE_CONTAINER_SIZE);
    const uint32_t type = in.u32(0);
    switch (type) {
    case 1:
        copyBytes(in, out, 4, 424);
        break;
    case 2:
        copyBytes(in, out, 4, 52);
        break;
    case 3:
        copyBytes(in, out, 4, CT_CREATE_CONTAINER_SIZE);
        // Only the first 432 bytes go out: members beyond them would be
        // dropped and a smaller drive made.
        for (uint32_t at = CT_CREATE_CONTAINER_OLD_SENT; at < CT_CREATE_CONTAINER_SIZE; ++at)
            if (older[at] != 0)
                FsaThrow(FSA_STS_TOO_MANY_MEMBERS);
        break;
    case 4:
    case 15:
        copyBytes(in, out, 4, 172);
        break;
    case 10: {
        // The older arrays hold 16 members: fewer would make a smaller drive.
        if (in.u32(T10_COUNT) > T10_OLD_MEMBERS)
            FsaThrow(FSA_STS_TOO_MANY_MEMBERS);
        copyWords(in, out, {4, 8, 12, T10_COUNT, 36});
        copyBytes(in, out, 16, 32);
        const uint32_t members = in.u32(T10_COUNT);
        for (uint32_t j = 0; j < members; ++j) {
            out.u64(T10_ARRAY + T10_ENTRY * j, in.u64(T10_ARRAY + T10_ENTRY * j));
            out.u64(T10_OLD_SECOND + T10_ENTRY * j, in.u64(T10_SECOND + T10_ENTRY * j));
        }
        break;
    }
    case 12:
        copyWords(in, out, {4, 24, 28});
        copyBytes(in, out, 8, 24);
        for (uint32_t j = 0; j < T12_MEMBERS; ++j) {
            const uint32_t member = T12_MEMBER_RECORDS + T12_RECORD * j;
            const uint32_t c = in.u32(member + 4), d = in.u32(member + 8), e = in.u32(member + 12);
            const uint32_t first = T12_OLD_FIRST + T12_OLD_RECORD * j;
            const uint32_t second = T12_OLD_SECOND + T12_OLD_RECORD * j;
            out.u32(first, signExtended(in.u16(member)));
            out.u32(first + 4, d);
            out.u32(first + 8, c);
            out.u32(second, signExtended(in.u16(member + 2)));
            out.u32(second + 4, e);
            out.u32(second + 8, c);
        }
        break;
    default:
        return; // unknown: the zeroed form goes out
    }
    out.u32(0, type);
}

void CT_ContainerCreate(FSAAPI_CONTEXT* context, const void* request, uint32_t length)
{
    FsaApiEntryExit trace("CT_ContainerCreate");
    // A description the request cannot carry would read as an old firmware
    // and be sent again in the older form.
    if (request == nullptr || length == 0 || length > CT_CREATE_CONTAINER_SIZE)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    const bool wide = FsaBit(context->m_generalInfo.fsaSupportedOptions, FSA_OPT_64BIT_LBA);
    CtRequest current{wide ? CT_CREATE_CONTAINER_64 : CT_CREATE_CONTAINER};
    current.data = request;
    current.dataLength = length;
    CtReply reply = CtSend(context, current, 0);
    if (reply.exchange == FSA_STS_CT_BAD_STATUS) {
        unsigned char older[CT_CREATE_CONTAINER_SIZE];
        CtConvertToOldCreateForm(request, length, older);
        CtRequest fallback{CT_CREATE_CONTAINER_OLD};
        fallback.data = older;
        fallback.dataLength = CT_CREATE_CONTAINER_OLD_SENT;
        reply = CtSend(context, fallback, 0);
    }
    if (reply.exchange != FSA_STS_SUCCESS)
        FsaThrow(FSA_STS_CREATE_FAILED);
    if (createdStatus(reply.ctStatus))
        return;
    FsaThrow(reply.ctStatus == CT_STATUS_OBSOLETE_METADATA ? FSA_STS_OBSOLETE_METADATA : FSA_STS_CREATE_FAILED);
}

uint32_t CtQorIoCreateLength(const QORIO_CREATE_HEADER_S* header)
{
    const FsaByteReader in(header->bytes, sizeof header->bytes);
    const uint32_t entrySize = in.u8(QORIO_CREATE_ENTRY_FORM) == 1 ? 20 : 12;
    return QORIO_CREATE_HEADER_SIZE + QORIO_CREATE_TRAILER_SIZE + entrySize * in.u16(QORIO_CREATE_ENTRY_COUNT);
}

FSA_STATUS CT_QorIoCreateLogicalDrive(FSAAPI_CONTEXT* context, const QORIO_CREATE_HEADER_S* header, uint32_t bufferSize)
{
    FsaApiEntryExit trace("CT_QorIoCreateLogicalDrive");
    if (header == nullptr || bufferSize < QORIO_CREATE_HEADER_SIZE)
        return FSA_STS_BAD_PARAMETER;
    const uint32_t length = CtQorIoCreateLength(header);
    if (length > bufferSize || length > CT_MAX_REQUEST_DATA)
        return FSA_STS_BAD_PARAMETER;
    CtRequest request{CT_CREATE_LOGICAL_DRIVE};
    request.data = header;
    request.dataLength = length;
    const CtReply reply = CtSend(context, request, 0);
    if (reply.exchange != FSA_STS_SUCCESS || !createdStatus(reply.ctStatus))
        return FSA_STS_CREATE_FAILED;
    return FSA_STS_SUCCESS;
}

void CT_SetDateTimeInfo(QORIO_CREATE_HEADER_S* header)
{
    if (header == nullptr)
        return;
    const CtPackedDateTime now = CtPackDateTime();
    FsaByteWriter out(header->bytes, sizeof header->bytes);
    out.u32(QORIO_CREATE_DATE_TIME, now.packed);
    // A 16-bit field: the stripe size follows it.
    out.u16(QORIO_CREATE_YEAR, static_cast<uint16_t>(now.yearSince1900));
}

void CT_GenCreateInfo(FSAAPI_CONTEXT* context, _ContainerCreationInfo* stamp)
{
    FsaApiEntryExit trace("CT_GenCreateInfo");
    if (stamp == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    const CtPackedDateTime now = CtPackDateTime();
    stamp->creationAttr = STAMP_VERSION;
    stamp->creationExtra = STAMP_KIND;
    stamp->creationYear = static_cast<uint8_t>(now.yearSince1900);
    stamp->creationTime = now.packed;
    SerialNumberT serial{};
    CT_GetSerialNumber(context, &serial);
    const FsaByteReader in(serial.bytes, sizeof serial.bytes);
    stamp->creatorId1 = in.u32(0);
    stamp->creatorId2 = in.u32(4);
}

bool CT_GetRaid6Geometry(const FSAAPI_CONTEXT* context, uint32_t members, uint32_t* dataUnits, uint32_t* allUnits)
{
    if (context == nullptr || members < 4 || members - 4 >= FSA_RAID6_MAX_ENTRIES)
        return false;
    const FsaByteReader options(context->m_raid6Options, sizeof context->m_raid6Options);
    const uint32_t table = (options.u32(RAID6_FLAGS) & 1u) != 0 ? RAID6_EXTRA_ENTRIES : RAID6_ENTRIES;
    const uint32_t record = table + 4 * (members - 4);
    const uint32_t u1 = options.u8(record + 1), u2 = options.u16(record + 2);
    if (u2 == 0)
        return false;
    *dataUnits = u2;
    *allUnits = u1 + u2;
    return true;
}

FSA_STATUS CT_GetRaid6Size(FSA_HANDLE handle, uint32_t members, uint64_t size, uint64_t* usableOut, uint64_t divisor)
{
    FsaApiEntryExit trace("CT_GetRaid6Size");
    FSAAPI_CONTEXT* context = contextOf(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    if (usableOut == nullptr || divisor == 0 || members < 4 || members - 4 >= FSA_RAID6_MAX_ENTRIES)
        return FSA_STS_BAD_PARAMETER;
    *usableOut = 0;
    const FsaByteReader options(context->m_raid6Options, sizeof context->m_raid6Options);
    const uint32_t table = (options.u32(RAID6_FLAGS) & 1u) != 0 ? RAID6_EXTRA_ENTRIES : RAID6_ENTRIES;
    const uint32_t record = table + 4 * (members - 4);
    const uint64_t u1 = options.u8(record + 1), u2 = options.u16(record + 2);
    const uint64_t g = u1 + u2;
    const uint64_t unit = g / members * 2048;
    // A geometry of fewer units than members has no stripe unit at all.
    if (g == 0 || unit == 0)
        return FSA_STS_FAILURE;
    const uint64_t units = size / divisor / unit;
    // The product is taken wide so that large drives are not cut short.
    const unsigned __int128 product = static_cast<unsigned __int128>(u2 * members * unit) * units;
    const unsigned __int128 usable = product / g;
    *usableOut = usable > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(usable);
    return FSA_STS_SUCCESS;
}

uint32_t CT_FindDiskOffset(uint64_t offset, uint32_t blockSize)
{
    if (offset == UINT64_MAX || blockSize == 0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(offset / blockSize);
}
