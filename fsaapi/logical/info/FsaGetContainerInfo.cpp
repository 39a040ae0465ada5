// The public logical-drive information calls: the frame around the
// descriptions, the older record form, and the operating-system device name.
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/FsaContainerInfoCalls.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/os/container/FaosContainerOs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The largest member count one logical drive of any adapter is described with.
constexpr uint32_t MAX_DESCRIBED_MEMBERS = 4096;

} // namespace

namespace {

// The device name of an older-form record, whose head is laid out as the
// extended one's.
void fillOlderName(FSAAPI_CONTEXT* context, FSA_CONTAINER_INFO* info)
{
    FSA_CONTAINER_INFO_EXTND head;
    std::memcpy(&head, info->head, sizeof info->head);
    CtFillOsDeviceName(context, head.container.containerNumber, head.osDeviceName);
    std::memcpy(info->head, &head, sizeof info->head);
}

} // namespace

void CtFillOsDeviceName(FSAAPI_CONTEXT* context, uint32_t container, char (&name)[48])
{
    char adapterName[17] = {};
    const wchar_t* wide = context->m_generalInfo.adapterName;
    for (size_t i = 0; i < 16 && wide[i] != 0; ++i)
        adapterName[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(wide[i] & 0xFF)));
    std::memset(name, 0, sizeof name);
    try {
        faos_ContainerSpecialFile(context, adapterName, name, sizeof name, container);
    } catch (FSA_STATUS) {
        name[0] = '\0'; // the driver could not be asked: no device name
    }
    name[sizeof name - 1] = '\0';
}

FSA_STATUS CtGetMostContainerInfo(FSAAPI_CONTEXT* context, uint32_t next, const tag_FSA_CONTAINER* address,
                                  FSA_CONTAINER_INFO* info, uint32_t size)
{
    if (info == nullptr || size < FSA_CONTAINER_INFO_MIN_SIZE)
        return FSA_STS_BUFFER_TOO_SMALL;
    const uint32_t members = std::min(std::max(context->m_generalInfo.maxLogicalDriveMembers, 1u), MAX_DESCRIBED_MEMBERS);
    std::vector<unsigned char> buffer;
    try {
        buffer.assign(FsaContainerInfoSizeFor(members), 0);
    } catch (const std::bad_alloc&) {
        return FSA_STS_OUT_OF_MEMORY;
    }
    auto* extended = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data());
    const FSA_STATUS status =
        CtGetMostContainerInfo2(context, next, address, extended, static_cast<uint32_t>(buffer.size()));
    if (status != FSA_STS_SUCCESS)
        return status;
    std::memcpy(info->head, buffer.data(), sizeof info->head);
    info->reserved = 0;
    const uint32_t count = extended->numberOfElements;
    const uint64_t needed = FSA_CONTAINER_INFO_HEAD_SIZE + static_cast<uint64_t>(count == 0 ? 1 : count) * FSA_CONTAINER_MEMBER_SIZE;
    if (needed > size)
        return FSA_STS_BUFFER_TOO_SMALL;
    const size_t bytes = static_cast<size_t>(count) * FSA_CONTAINER_MEMBER_SIZE;
    if (bytes != 0)
        std::memcpy(reinterpret_cast<unsigned char*>(info) + FSA_CONTAINER_INFO_HEAD_SIZE,
                    buffer.data() + FSA_CONTAINER_INFO_EXTND_HEAD_SIZE, bytes);
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaGetMostContainerInfo2(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                                    FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    return FsaApiCall("FsaGetMostContainerInfo2", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) {
        return CtGetMostContainerInfo2(context, next, address, info, size);
    });
}

FSA_STATUS FsaNewGetMostContainerInfo2(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                                       FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    return FsaApiCall("FsaNewGetMostContainerInfo2", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) {
        return CtNewGetMostContainerInfo2(context, next, address, info, size);
    });
}

FSA_STATUS FsaGetMostContainerInfo(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                                   FSA_CONTAINER_INFO* info, uint32_t size)
{
    return FsaApiCall("FsaGetMostContainerInfo", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) {
        return CtGetMostContainerInfo(context, next, address, info, size);
    });
}

FSA_STATUS FsaGetExtendedInfo2(FSA_HANDLE handle, uint32_t /*next*/, const tag_FSA_CONTAINER* /*address*/,
                               FSA_CONTAINER_INFO_EXTND* info, uint32_t /*size*/)
{
    return FsaApiCall("FsaGetExtendedInfo2", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) {
        if (info != nullptr)
            CtFillOsDeviceName(context, info->container.containerNumber, info->osDeviceName);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetExtendedInfo(FSA_HANDLE handle, uint32_t /*next*/, const tag_FSA_CONTAINER* /*address*/,
                              FSA_CONTAINER_INFO* info, uint32_t /*size*/)
{
    return FsaApiCall("FsaGetExtendedInfo", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) {
        if (info != nullptr)
            fillOlderName(context, info);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetContainerInfo2(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                                FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    return FsaApiCall("FsaGetContainerInfo2", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) {
        const FSA_STATUS status = CtGetMostContainerInfo2(context, next, address, info, size);
        if (status == FSA_STS_SUCCESS)
            CtFillOsDeviceName(context, info->container.containerNumber, info->osDeviceName);
        return status;
    });
}

FSA_STATUS FsaGetContainerInfo(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                               FSA_CONTAINER_INFO* info, uint32_t size)
{
    return FsaApiCall("FsaGetContainerInfo", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) {
        const FSA_STATUS status = CtGetMostContainerInfo(context, next, address, info, size);
        if (status == FSA_STS_SUCCESS)
            fillOlderName(context, info);
        return status;
    });
}
