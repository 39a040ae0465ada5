// The older creation request of a primary logical drive, filled by layout.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/ctrequests/logical/CtCreationRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/primary/CtNewContainerLayouts.h"
#include "fsaapi/primary/FsaCreatePrimaryContainer.h"

#include <cstring>

namespace {

constexpr uint32_t RAID50_STRIPE_BYTES = 65536;
// fsaSupportedOptions2: the RAID 10 member table has 64 slots per half.
constexpr unsigned OPT2_WIDE_RAID10 = 4;
constexpr uint32_t RAID10_SLOTS_WIDE = 64;
constexpr uint32_t RAID10_SLOTS = 24;
constexpr uint32_t RAID10_SHORT_WIDE = 552;
constexpr uint32_t RAID10_SHORT = 232;
constexpr uint32_t RAID50_LEG_SIZES[] = {3, 5, 9};

// The drives per leg of a RAID 50: the last of 3, 5 and 9 that divides the
// chunks into more than one leg.
uint32_t raid50PerLeg(uint32_t count)
{
    uint32_t chosen = 0;
    for (uint32_t perLeg : RAID50_LEG_SIZES)
        if (count % perLeg == 0 && count / perLeg > 1)
            chosen = perLeg;
    if (chosen == 0)
        FsaThrow(FSA_STS_RAID50_LEGS);
    return chosen;
}

uint32_t sliceOf(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE& device)
{
    return static_cast<uint32_t>(
        CT_GetSliceFromDriveHandle(context, static_cast<int>(SCSI_GetInternalID(context, &device)), 1, nullptr));
}

uint32_t startOf(uint64_t start, uint32_t blockSize)
{
    if (start == UINT64_MAX)
        return 0xFFFFFFFFu;
    // The request carries 32-bit places: a larger one names another place.
    if (start / blockSize > UINT32_MAX)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    return static_cast<uint32_t>(start / blockSize);
}

uint32_t blocks32(uint64_t bytes, uint32_t blockSize)
{
    if (bytes / blockSize > UINT32_MAX)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    return static_cast<uint32_t>(bytes / blockSize);
}

void put(FsaByteWriter& out, int offset, uint32_t value)
{
    if (offset >= 0)
        out.u32(static_cast<size_t>(offset), value);
}

} // namespace

void CT_CreateNewContainer(FSAAPI_CONTEXT* context, uint32_t number, uint32_t baseType,
                           const FSA_STORAGE_DEVICE_SPACE* chunks, uint32_t count, uint32_t stripeBytes, int quick,
                           uint32_t blockSize, int noBuild)
{
    FsaApiEntryExit trace("CT_CreateNewContainer");
    const CtNewContainerLayout* layout = CtNewContainerLayoutOf(baseType);
    if (layout == nullptr)
        FsaThrow(FSA_STS_INVALID_CONTAINER_TYPE);
    if (chunks == nullptr || count == 0 || (blockSize != 512 && blockSize != 4096))
        FsaThrow(FSA_STS_BAD_PARAMETER);
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    const bool pairs = layout->layout == CtNewMembers::PairSlots || layout->layout == CtNewMembers::PairRecords;
    if (baseType == 1 && count != 2)
        FsaThrow(FSA_STS_PRIMARY_MIRROR_PAIR);
    if (pairs && count % 2 != 0)
        FsaThrow(baseType == 13 ? FSA_STS_PRIMARY_RAID10_ODD : FSA_STS_PRIMARY_MIRRORS_ODD);
    const uint32_t perLeg = baseType == 26 ? raid50PerLeg(count) : 0;
    const uint32_t legs = perLeg != 0 ? count / perLeg : 0;
    const uint32_t slotsPerHalf =
        FsaBit(info.fsaSupportedOptions2, OPT2_WIDE_RAID10) ? RAID10_SLOTS_WIDE : RAID10_SLOTS;
    // Members the layout cannot carry would make a smaller drive than asked.
    const uint32_t room = layout->layout == CtNewMembers::PairSlots ? 2 * slotsPerHalf
                          : layout->sizeHigh > layout->members
                              ? static_cast<uint32_t>(layout->sizeHigh - layout->members) / layout->entrySize *
                                    (layout->layout == CtNewMembers::PairRecords ? 2 : 1)
                              : (CT_CREATE_CONTAINER_SIZE - static_cast<uint32_t>(layout->members)) /
                                    layout->entrySize * 2;
    if (count > room)
        FsaThrow(FSA_STS_TOO_MANY_MEMBERS);

    switch (layout->limit) {
    case CtNewLimit::Two: CT_CheckMaxNumberOfPartitions(context, 2); break;
    case CtNewLimit::Count: CT_CheckMaxNumberOfPartitions(context, count); break;
    case CtNewLimit::CountPlusOne: CT_CheckMaxNumberOfPartitions(context, count + 1); break;
    case CtNewLimit::CountLegsPlusOne: CT_CheckMaxNumberOfPartitions(context, count + legs + 1); break;
    }
    const uint64_t first = chunks[0].length / blockSize;
    uint64_t size = 0;
    switch (layout->size) {
    case CtNewSizeRule::First: size = first; break;
    case CtNewSizeRule::CountTimesFirst: size = count * first; break;
    case CtNewSizeRule::Sum:
        for (uint32_t i = 0; i < count; ++i)
            size += chunks[i].length / blockSize;
        break;
    case CtNewSizeRule::LessOne: size = (count - 1) * first; break;
    case CtNewSizeRule::LessTwo: size = count >= 2 ? (count - 2) * first : 0; break;
    case CtNewSizeRule::Pairs: size = count / 2 * first; break;
    case CtNewSizeRule::None: break;
    case CtNewSizeRule::Legs: size = static_cast<uint64_t>(legs) * (perLeg - 1) * first; break;
    case CtNewSizeRule::HalfBytes: size = count * chunks[0].length / 2 / blockSize; break;
    case CtNewSizeRule::Raid6:
        FsaReturnOrThrow(CT_GetRaid6Size(context->m_hAdapter, count, chunks[0].length, &size, blockSize), 1);
        break;
    }

    unsigned char request[CT_CREATE_CONTAINER_SIZE] = {};
    FsaByteWriter out(request, sizeof request);
    out.u32(0, layout->kind);
    out.u32(4, number);
    put(out, layout->sizeLow, static_cast<uint32_t>(size));
    put(out, layout->sizeHigh, static_cast<uint32_t>(size >> 32));
    const uint32_t stripe = baseType == 26 ? RAID50_STRIPE_BYTES : stripeBytes;
    put(out, layout->stripe, stripe / blockSize);
    put(out, layout->build, noBuild != 0 ? CT_BUILD_NONE : (quick != 0 ? CT_BUILD_QUICK : 0));
    put(out, layout->noBuild5, noBuild != 0 ? CT_BUILD_NONE : 0);
    put(out, layout->count, pairs ? count / 2 : count);
    _ContainerCreationInfo stamp{};
    CT_GenCreateInfo(context, &stamp);
    if (layout->stamp >= 0)
        out.copy(static_cast<size_t>(layout->stamp), &stamp, sizeof stamp);
    if (baseType == 26) {
        out.u16(32, static_cast<uint16_t>(legs));
        out.u16(34, static_cast<uint16_t>(perLeg));
    }
    const uint32_t at = static_cast<uint32_t>(layout->members);
    for (uint32_t i = 0; i < count; ++i) {
        const FSA_STORAGE_DEVICE_SPACE& chunk = chunks[i];
        const uint32_t slice = sliceOf(context, chunk.device);
        const uint32_t start = startOf(chunk.start, blockSize);
        switch (layout->layout) {
        case CtNewMembers::Entries:
            out.u32(at + 8 * i, slice);
            out.u32(at + 8 * i + 4, start);
            break;
        case CtNewMembers::EntriesWithLength:
            out.u32(at + 12 * i, slice);
            out.u32(at + 12 * i + 4, start);
            out.u32(at + 12 * i + 8, blocks32(chunk.length, blockSize));
            break;
        case CtNewMembers::PairSlots: {
            const uint32_t slot = (i % 2 == 0 ? 0 : slotsPerHalf) + i / 2;
            out.u32(at + 8 * slot, slice);
            out.u32(at + 8 * slot + 4, start);
            break;
        }
        case CtNewMembers::PairRecords: {
            const uint32_t record = at + 16 * (i / 2);
            if (i % 2 == 0) {
                out.u16(record, static_cast<uint16_t>(slice));
                out.u32(record + 4, blocks32(chunk.length, blockSize));
                out.u32(record + 8, start);
            } else {
                out.u16(record + 2, static_cast<uint16_t>(slice));
                out.u32(record + 12, start);
            }
            break;
        }
        }
    }
    uint32_t length = layout->shortBase + layout->shortPer * (pairs ? count / 2 : count);
    if (layout->layout == CtNewMembers::PairSlots)
        length = (slotsPerHalf == RAID10_SLOTS_WIDE ? RAID10_SHORT_WIDE : RAID10_SHORT) + 8 * (count / 2);
    const bool wide = FsaBit(info.fsaSupportedOptions, FSA_OPT_64BIT_LBA);
    if (wide && !(layout->layout == CtNewMembers::PairSlots && slotsPerHalf == RAID10_SLOTS))
        length = CT_CREATE_CONTAINER_SIZE;
    CT_ContainerCreate(context, request, length);
}
