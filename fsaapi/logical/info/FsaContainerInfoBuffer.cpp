#include "fsaapi/logical/info/FsaContainerInfoBuffer.h"

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"

#include <algorithm>
#include <new>

uint32_t FsaContainerInfoBuffer::memberCount() const
{
    if (!bytes || size < FSA_CONTAINER_INFO_EXTND_HEAD_SIZE)
        return 0;
    const uint32_t room = (size - FSA_CONTAINER_INFO_EXTND_HEAD_SIZE) / FSA_CONTAINER_MEMBER_SIZE;
    return std::min(info()->numberOfElements, room);
}

FSA_STATUS FsaReadContainerInfo(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER& container,
                                FsaContainerInfoBuffer& buffer)
{
    const uint64_t size = FSA_CONTAINER_INFO_EXTND_MIN_SIZE +
                          static_cast<uint64_t>(FSA_CONTAINER_MEMBER_SIZE) * context->m_generalInfo.maxLogicalDriveMembers;
    if (size > UINT32_MAX)
        return FSA_STS_OUT_OF_MEMORY;
    buffer.bytes.reset(new (std::nothrow) unsigned char[size]());
    if (!buffer.bytes)
        return FSA_STS_OUT_OF_MEMORY;
    buffer.size = static_cast<uint32_t>(size);
    return FsaGetContainerInfo2(context->m_hAdapter, 0, &container, buffer.info(), buffer.size);
}
