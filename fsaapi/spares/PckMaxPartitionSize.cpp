// The largest partition of a logical drive, down through the logical
// drives it is built on.
#include "fsaapi/spares/PckDedicatedHotSpares.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"

#include <memory>
#include <new>

namespace {

// Room for the description of a drive with the most members.
constexpr uint32_t INFO_BYTES = 9800;
// A drive's members are logical drives at most this many levels down; a
// description that keeps naming deeper drives is a broken answer.
constexpr uint32_t MAX_LEVELS = 8;
constexpr uint32_t MEMBER_SIZE_OFFSET = 64;

void raiseToLargest(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint64_t& maximum, uint32_t level)
{
    if (level >= MAX_LEVELS)
        FsaThrow(FSA_STS_BAD_ADAPTER_ANSWER);
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[INFO_BYTES]());
    if (!buffer)
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    auto* info = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.get());
    const FSA_STATUS status = FsaGetContainerInfo2(context->m_hAdapter, 0, container, info, INFO_BYTES);
    if (status != FSA_STS_SUCCESS)
        FsaThrow(status);

    const FsaByteReader reader(buffer.get(), INFO_BYTES);
    const uint32_t count = reader.u32(offsetof(FSA_CONTAINER_INFO_EXTND, numberOfElements));
    const bool partitions = reader.u32(offsetof(FSA_CONTAINER_INFO_EXTND, hasDriveMembers)) != 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = FsaContainerMemberOffset(i);
        if (!reader.has(at, FSA_CONTAINER_MEMBER_SIZE))
            break;
        if (partitions) {
            const uint64_t size = reader.u64(at + MEMBER_SIZE_OFFSET);
            if (size > maximum)
                maximum = size;
            continue;
        }
        tag_FSA_CONTAINER member{};
        reader.copy(at, &member, sizeof member);
        if (member.containerNumber != FSA_CONTAINER_NONE)
            raiseToLargest(context, &member, maximum, level + 1);
    }
}

} // namespace

void PCK_InternalGetContainersMaxPartitionSize(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container,
                                               uint64_t* maximum)
{
    FsaApiEntryExit trace("PCK_InternalGetContainersMaxPartitionSize");
    if (context == nullptr || maximum == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    raiseToLargest(context, container, *maximum, 0);
}
