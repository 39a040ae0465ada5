#include "fsaapi/logical/composite/FsaSecondaryContainer.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/checks/PckStripeChecks.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/logical/changes/CtClearFileSystem.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"
#include "fsaapi/logical/info/CtPhantomNames.h"
#include "fsaapi/logical/info/FsaContainerInfoBuffer.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t MIRROR_PARTITION_LIMIT = 48;
constexpr uint64_t MEMBER_CHECKS = 0x4000404Cull;
constexpr uint32_t CT_STATUS_STRIPE_SET_MADE = 322;
constexpr uint32_t CT_STATUS_VOLUME_SET_MADE = 7;

enum : FSA_STATUS {
    FSA_STS_MEMBER_SIZES_DIFFER = 25,
    FSA_STS_MEMBER_OPEN = 547,
    FSA_STS_MEMBER_LOCKED = 495,
    FSA_STS_SECONDARY_REFUSED = 210,
};

bool sizesMustMatch(uint32_t type) { return type == 2 || type == 4 || type == 34 || type == 45; }

// 1 when every member is the same size (the record's size word).
FSA_STATUS checkSizes(FSAAPI_CONTEXT* context, uint32_t count, const tag_FSA_CONTAINER* members)
{
    cttype first{};
    CT_GetContainer(context, members[0].containerNumber, &first, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        cttype record{};
        CT_GetContainer(context, members[i].containerNumber, &record, nullptr);
        if (record.reader().u32(CTTYPE_SIZE_BLOCKS) != first.reader().u32(CTTYPE_SIZE_BLOCKS))
            return FSA_STS_MEMBER_SIZES_DIFFER;
    }
    return FSA_STS_SUCCESS;
}

// The host's use of each member: none, a dead snapshot, valid but closed,
// or deleted may become part of a new drive.
FSA_STATUS checkUsage(FSAAPI_CONTEXT* context, uint32_t count, const tag_FSA_CONTAINER* members)
{
    for (uint32_t i = 0; i < count; ++i) {
        int usage = 0;
        const FSA_STATUS read = FsaGetContainerUsage(context->m_hAdapter, &members[i], &usage);
        if (read != FSA_STS_SUCCESS)
            return read;
        switch (usage) {
        case 0:
        case 6:
        case 12:
        case 14:
            continue;
        case 13:
            return FSA_STS_MEMBER_OPEN;
        case 16:
            return FSA_STS_CONTAINER_NOT_VALID;
        default:
            return PCK_ContainerIsRet(context, members[i].containerNumber, PCK_CTR_NOT_LOCKED, nullptr) ==
                           FsaCheckStatus::ContainerLocked
                       ? static_cast<FSA_STATUS>(FSA_STS_MEMBER_LOCKED)
                       : FSA_STS_CONTAINER_HOLDS_DATA;
        }
    }
    return FSA_STS_SUCCESS;
}

// A member of a new secondary drive taken out of the host's range: its
// number before and after the move.
struct MovedMember {
    uint32_t was;
    uint32_t now;
};

// Before the new drive is made, a failure gives the members back as they
// were: each moved back to its own number (its name goes with it) and shown
// to the host again when the host reaches that number. A member that cannot
// be given back is named in the debug log and added to `left`.
void restoreMembers(FSAAPI_CONTEXT* context, const std::vector<MovedMember>& moved,
                    std::vector<FSA_SECONDARY_MEMBER_LEFT>* left)
{
    for (auto member = moved.rbegin(); member != moved.rend(); ++member) {
        try {
            if (member->now != member->was)
                CT_MoveContainer(context, member->now, member->was);
        } catch (FSA_STATUS status) {
            FsaDebugPrintf("FinishCreateSecondaryContainer: logical drive %u stays at number %u: the move back "
                           "failed with status %d",
                           member->was, member->now, static_cast<int>(status));
            if (left != nullptr)
                left->push_back({member->was, member->now});
            continue;
        }
        if (member->was >= context->m_generalInfo.fsaMaxAccessibleContainers)
            continue;
        const FSA_STATUS shown = FsaExposeCtrToOs(context, member->was, 1);
        if (shown != FSA_STS_SUCCESS) {
            FsaDebugPrintf("FinishCreateSecondaryContainer: logical drive %u is back at its number but hidden from "
                           "the host: status %d",
                           member->was, static_cast<int>(shown));
            if (left != nullptr)
                left->push_back({member->was, member->was});
        }
    }
}

} // namespace

FSA_STATUS CheckMContainerValidity(FSA_HANDLE handle, const tag_FSA_CONTAINER* containers, uint32_t count,
                                   uint32_t)
{
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return FSA_STS_INVALID_HANDLE;
    if (containers == nullptr || count == 0)
        return FSA_STS_BAD_PARAMETER;
    uint32_t firstType = 0;
    uint64_t partitions = 0;
    for (uint32_t i = 0; i < count; ++i) {
        FsaContainerInfoBuffer buffer;
        const FSA_STATUS read = FsaReadContainerInfo(context, containers[i], buffer);
        if (read != FSA_STS_SUCCESS)
            return read;
        const uint32_t type = buffer.info()->containerType;
        if (i == 0)
            firstType = type;
        else if (type != firstType)
            return FSA_STS_CONTAINER_NOT_VALID;
        partitions += buffer.info()->numberOfElements;
    }
    if (firstType == 1 && partitions > MIRROR_PARTITION_LIMIT)
        return FSA_STS_TOO_MANY_MEMBERS;
    return FSA_STS_SUCCESS;
}

void CT_GenerateSecondary(FSAAPI_CONTEXT* context, uint32_t newNumber, uint32_t type, const uint32_t* members,
                          uint32_t count, uint32_t stripeBytes)
{
    FsaApiEntryExit trace("CT_GenerateSecondary");
    if (members == nullptr || count == 0 || count > CT_SECONDARY_MAX_MEMBERS || (type != 2 && type != 3))
        FsaThrow(FSA_STS_BAD_PARAMETER);
    CT_CheckMaxNumberOfPartitions(context, 1);
    std::vector<unsigned char> data(8 + 4 * static_cast<size_t>(count), 0);
    FsaByteWriter out(data.data(), data.size());
    out.u32(0, count);
    out.u32(4, stripeBytes >> 9);
    for (uint32_t i = 0; i < count; ++i)
        out.u32(8 + 4 * i, members[i]);
    CtRequest request{type == 2 ? CT_CREATE_STRIPE_SET : CT_CREATE_VOLUME_SET, newNumber};
    request.data = data.data();
    request.dataLength = static_cast<uint32_t>(data.size());
    const CtReply reply = CtSend(context, request, 0);
    const uint32_t expected = type == 2 ? CT_STATUS_STRIPE_SET_MADE : CT_STATUS_VOLUME_SET_MADE;
    CT_InvalidateCache(context);
    if (reply.exchange != FSA_STS_SUCCESS || reply.ctStatus != expected)
        FsaThrow(FSA_STS_SECONDARY_REFUSED);
}

FSA_STATUS FinishCreateSecondaryContainer(FSAAPI_CONTEXT* context, tag_FSA_CONTAINER* newAddress, uint32_t type,
                                          const char* name, uint32_t count, const tag_FSA_CONTAINER* members,
                                          uint32_t stripeBytes, int noBuild, int exposeToOs,
                                          std::vector<FSA_SECONDARY_MEMBER_LEFT>* left)
{
    FsaApiEntryExit trace("FinishCreateSecondaryContainer");
    if (count == 0 || members == nullptr || newAddress == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    if (count > context->m_generalInfo.maxLogicalDriveMembers)
        FsaThrow(FSA_STS_TOO_MANY_MEMBERS);
    if (type != 2 && type != 3)
        FsaThrow(FSA_STS_INVALID_CONTAINER_TYPE);
    uint32_t lowest = UINT32_MAX;
    for (uint32_t i = 0; i < count; ++i) {
        PCK_ContainerIs(context, members[i].containerNumber, MEMBER_CHECKS, FSA_THROW_ON_FAILURE);
        lowest = std::min(lowest, members[i].containerNumber);
    }
    std::vector<MovedMember> moved;
    uint32_t newNumber = 0;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t number = members[i].containerNumber;
            FAOS_CTR_REMOVE_BASE* removal = nullptr;
            FsaReturnOrThrow(FsaPrepareCtrForRemoval(context, number, 0, 0, &removal), 1);
            uint32_t now = number;
            try {
                const uint32_t highest = CT_GetNextFreeContainer(context, 1, 1);
                if (number < highest) {
                    CT_MoveContainer(context, number, highest);
                    now = highest;
                }
            } catch (FSA_STATUS) {
                FsaCtrRemovalComplete(context, number, 1, removal);
                throw;
            }
            moved.push_back({number, now});
            FsaReturnOrThrow(FsaCtrRemovalComplete(context, number, 0, removal), 1);
        }
        CT_InvalidateCache(context);
        newNumber = std::min(lowest, CT_GetNextFreeContainer(context, 0, 0));
        std::vector<uint32_t> numbers;
        for (const MovedMember& member : moved)
            numbers.push_back(member.now);
        CT_GenerateSecondary(context, newNumber, type, numbers.data(), count, stripeBytes);
    } catch (FSA_STATUS) {
        restoreMembers(context, moved, left);
        throw;
    }
    if (noBuild == 0)
        CT_ClearFileSystem(context, newNumber, 0);
    if (name != nullptr) {
        unsigned char label[CT_LABEL_SIZE] = {};
        std::memcpy(label, name, std::min(std::strlen(name), sizeof label));
        FsaReturnOrThrow(CT_SetName(context, newNumber, label), 1);
    }
    if (exposeToOs != 0)
        FsaReturnOrThrow(FsaExposeCtrToOs(context, newNumber, noBuild != 0 ? 1 : 0), 1);
    *newAddress = tag_FSA_CONTAINER{newNumber, CtKnownContainerUid(context, newNumber),
                                    context->m_generalInfo.adapterSerial[0]};
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaCreateSecondaryContainer(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t type,
                                       const char* name, uint32_t count, const tag_FSA_CONTAINER* members,
                                       FSA_CREATE_SECONDARY_OPTIONS options,
                                       std::vector<FSA_SECONDARY_MEMBER_LEFT>* left)
{
    if (left != nullptr)
        left->clear();
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaCreateSecondaryContainer", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (members == nullptr || count == 0)
            return FSA_STS_BAD_PARAMETER;
        const FSA_STATUS valid = CheckMContainerValidity(handle, members, count, type);
        if (valid != FSA_STS_SUCCESS)
            return valid;
        PCK_ValidateUserChunkSize(context, &options.stripeSize);
        if (sizesMustMatch(type)) {
            const FSA_STATUS sizes = checkSizes(context, count, members);
            if (sizes != FSA_STS_SUCCESS)
                return sizes;
        }
        const FSA_STATUS usage = checkUsage(context, count, members);
        if (usage != FSA_STS_SUCCESS)
            return usage;
        return FinishCreateSecondaryContainer(context, container, type, name, count, members, options.stripeSize,
                                              options.noBuild, options.exposeToOs, left);
    });
}
