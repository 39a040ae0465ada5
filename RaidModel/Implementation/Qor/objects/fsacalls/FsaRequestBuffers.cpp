#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaRequestBuffers.h"

#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/types/Ret.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"

#include <cstring>
#include <new>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/FsaRequestBuffers";

[[noreturn]] void throwResourceError(int line, const char* what)
{
    QorErrorPrintf(SourceFile, line, "*** Resource Error: %s ***", what);
    throw FsaThrownReturnCode{-3};
}

// `count` records of T, or the resource line and a thrown -3. A count whose
// byte size does not fit fails like any other allocation.
template <class T> T* allocateRecords(unsigned long count, int line, const char* what)
{
    try {
        return new T[count];
    } catch (const std::bad_alloc&) {
        throwResourceError(line, what);
    }
}

// The refusal of a whole chunk list: reported, then thrown.
[[noreturn]] void refuseChunks(Ret& ret, int line, const char* text)
{
    QorOperationChecks::badParameter(SourceFile, line, ret, text, 0);
    throw FsaThrownReturnCode{-2};
}

// The firmware-API attachment of the hard drive at the chunk's channel and
// device below `adapter`, or null with the check's text in `failure`.
const QorPhysicalDeviceAttach* memberAttachment(Adapter* adapter, const ChunkSpec& chunk, const char*& failure)
{
    const Addr at = qorDeviceAddress(adapter->getAddr().getAdapterID(), chunk.channelID, chunk.deviceID);
    RaidObject* member = adapter->getChild(at, true);
    if (member == nullptr) {
        failure = "member not found";
        return nullptr;
    }
    if (!member->isInstanceOf("HardDrive")) {
        failure = "member not a HardDrive";
        return nullptr;
    }
    const Serializable* attachment = member->getAttachment();
    if (attachment == nullptr || !attachment->isInstanceOf("QorPhysicalDeviceAttach")) {
        failure = "bad member attachment";
        return nullptr;
    }
    return static_cast<const QorPhysicalDeviceAttach*>(attachment);
}

} // namespace

FsaContainerInfoGrabber::FsaContainerInfoGrabber()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaContainerInfoGrabber::FsaContainerInfoGrabber()");
    constexpr unsigned long Words = (FSA_MAX_CONTAINER_INFO_EXTND_SIZE + 7) / 8;
    storage.reset(allocateRecords<uint64_t>(
        Words, __LINE__,
        "pContainerInfoExtnd = (FSA_CONTAINER_INFO_EXTND *) new char[FSA_MAX_CONTAINER_INFO_EXTND_SIZE];"));
    std::memset(storage.get(), 0, Words * sizeof(uint64_t));
    pContainerInfoExtnd = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(storage.get());
}

FsaContainerInfoGrabber::~FsaContainerInfoGrabber()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaContainerInfoGrabber::~FsaContainerInfoGrabber()");
    pContainerInfoExtnd = nullptr;
}

FsaStorageDeviceArrayGrabber::FsaStorageDeviceArrayGrabber(unsigned long count)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaStorageDeviceArrayGrabber::FsaStorageDeviceArrayGrabber(ULONG countIN)");
    allocate(count, "pStorageDevice = new FSA_STORAGE_DEVICE[countIN];");
}

FsaStorageDeviceArrayGrabber::FsaStorageDeviceArrayGrabber(Adapter* adapter, const std::vector<ChunkSpec>& chunks,
                                                           Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaStorageDeviceArrayGrabber::FsaStorageDeviceArrayGrabber(Adapter *pAdapter, "
                          "ChunkSpecCollection &chunksIN, Ret &retIN)");
    if (adapter == nullptr)
        refuseChunks(ret, __LINE__, "pAdapter==NULL");
    if (chunks.empty())
        refuseChunks(ret, __LINE__, "no chunks specified");
    if (chunks.size() > MaxChunks)
        refuseChunks(ret, __LINE__, "too many chunks specified");
    allocate(static_cast<unsigned long>(chunks.size()), "pStorageDevice = new FSA_STORAGE_DEVICE[chunksIN.size()];");
    bool failed = false;
    for (size_t i = 0; i < chunks.size(); ++i) {
        const char* failure = nullptr;
        const QorPhysicalDeviceAttach* attachment = memberAttachment(adapter, chunks[i], failure);
        if (attachment == nullptr) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, failure, static_cast<int>(i));
            failed = true;
            continue;
        }
        pStorageDevice[i] = attachment->getDevInfo().device;
    }
    if (failed) {
        release();
        throw FsaThrownReturnCode{-2};
    }
}

FsaStorageDeviceArrayGrabber::~FsaStorageDeviceArrayGrabber()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaStorageDeviceArrayGrabber::~FsaStorageDeviceArrayGrabber()");
    release();
}

void FsaStorageDeviceArrayGrabber::allocate(unsigned long count, const char* resourceLine)
{
    pStorageDevice = allocateRecords<FSA_STORAGE_DEVICE>(count, __LINE__, resourceLine);
    numItems = count;
}

void FsaStorageDeviceArrayGrabber::release()
{
    delete[] pStorageDevice;
    pStorageDevice = nullptr;
    numItems = 0;
}

// An empty buffer is never handed back: the caller cannot tell it from a
// good one, so a failed allocation throws -3 as the other buffers do.
FsaStorageDeviceSpaceGrabber::FsaStorageDeviceSpaceGrabber(unsigned long count)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaStorageDeviceSpaceGrabber::FsaStorageDeviceSpaceGrabber(ULONG numItemsIN)");
    pStorageDeviceSpace = allocateRecords<FSA_STORAGE_DEVICE_SPACE>(
        count, __LINE__, "pStorageDeviceSpace = new FSA_STORAGE_DEVICE_SPACE[numItems];");
    numItems = count;
}

FsaStorageDeviceSpaceGrabber::~FsaStorageDeviceSpaceGrabber()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaStorageDeviceSpaceGrabber::~FsaStorageDeviceSpaceGrabber()");
    delete[] pStorageDeviceSpace;
    pStorageDeviceSpace = nullptr;
}

FsaContainerArrayGrabber::FsaContainerArrayGrabber(const std::vector<QorBasicLogicalDrive*>& drives)
    : numItems(static_cast<unsigned long>(drives.size()))
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaContainerArrayGrabber::FsaContainerArrayGrabber()");
    if (numItems == 0)
        return;
    pContainer = allocateRecords<tag_FSA_CONTAINER>(numItems, __LINE__, "pContainer = new FSA_CONTAINER[numItems];");
    for (unsigned long i = 0; i < numItems; ++i) {
        const QorLogicalDriveInfo* info = drives[i] != nullptr ? drives[i]->getLogicalDriveInfo() : nullptr;
        const FSA_CONTAINER_INFO_EXTND* description = info != nullptr ? info->getContainerInfo() : nullptr;
        pContainer[i] = description != nullptr ? description->container : tag_FSA_CONTAINER{};
    }
}

FsaContainerArrayGrabber::~FsaContainerArrayGrabber()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaContainerArrayGrabber::~FsaContainerArrayGrabber()");
    delete[] pContainer;
    pContainer = nullptr;
}

FsaMorphRelationship::FsaMorphRelationship() : source{}, destination{}
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaMorphRelationship::FsaMorphRelationship()");
}

FsaMorphRelationship::~FsaMorphRelationship()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaMorphRelationship::~FsaMorphRelationship()");
}
