#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"

#include "RaidLib/types/Ret.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/fsa/FsaPasswordCallback.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "fsaapi/entry/FsaAdapterOpen.h"

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/FsaWriteHandleGrabber";

Adapter* adapterOf(const RaidObject* object)
{
    if (object->isInstanceOf("Adapter"))
        return const_cast<Adapter*>(static_cast<const Adapter*>(object));
    if (object->isInstanceOf("Array"))
        return static_cast<const Array*>(object)->getAdapter();
    if (object->isInstanceOf("Channel"))
        return static_cast<const Channel*>(object)->getAdapter();
    if (object->isInstanceOf("LogicalDrive"))
        return static_cast<const LogicalDrive*>(object)->getAdapter();
    if (object->isInstanceOf("PhysicalDevice")) {
        const Channel* channel = static_cast<const PhysicalDevice*>(object)->getChannel();
        return channel != nullptr ? channel->getAdapter() : nullptr;
    }
    return nullptr;
}

} // namespace

bool fsaOpenSucceeded(FSA_STATUS status)
{
    constexpr FSA_STATUS ClusterPartnerNotFound = 418;
    return status == FSA_STS_SUCCESS || status == ClusterPartnerNotFound;
}

QorAdapter* fsaOwningAdapter(const RaidObject* object)
{
    if (object == nullptr)
        return nullptr;
    Adapter* adapter = adapterOf(object);
    if (adapter == nullptr || !adapter->isInstanceOf("QorAdapter"))
        return nullptr;
    return static_cast<QorAdapter*>(adapter);
}

FsaWriteHandleGrabber::FsaWriteHandleGrabber(const RaidObject* object, Ret* ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaWriteHandleGrabber::FsaWriteHandleGrabber(const RaidObject *pObjectIN, Ret *pRetIN)");
    QorAdapter* adapter = fsaOwningAdapter(object);
    if (adapter == nullptr)
        return;
    const FSA_STATUS status =
        FsaOpenAdapter2A(adapter->getAdapterName().c_str(), nullptr, InterfaceVersion, FSA_ACC_READ_WRITE, 1,
                         fsaPasswordCallback, this, &m_handle, &m_partner);
    if (fsaOpenSucceeded(status))
        return;
    m_handle = nullptr;
    m_partner = 0;
    if (ret != nullptr) {
        ret->APIReturnCode = status;
        ret->ReturnCode = -5;
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                       "FsaOpenAdapter2A(FSA_ACC_READ_WRITE)", status);
    } else {
        QorErrorPrintf(SourceFile, __LINE__, "FsaOpenAdapter2A(FSA_ACC_READ_WRITE), fsaStatus=%d", status);
    }
}

FsaWriteHandleGrabber::~FsaWriteHandleGrabber()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "FsaWriteHandleGrabber::~FsaWriteHandleGrabber()");
    if (m_handle != nullptr)
        FsaCloseAdapter(m_handle);
    m_handle = nullptr;
}
