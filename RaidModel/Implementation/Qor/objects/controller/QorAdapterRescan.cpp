// The smaller device operations of a controller beside the full build: a
// bus rescan, a read test of every hot spare, the refresh of drives in raw
// state and a fresh description of one logical drive's container.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkCall.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "fsaapi/adapter/FsaPauseResume.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr const char* NoWriteHandle = "*** Busy: Failed to obtain FSA API adapter write handle ***";
constexpr uint32_t ContainerBufferSize = 9872;
constexpr int RawOstquinState = 11;
constexpr unsigned long SpareReadBlocks = 100;

std::vector<HardDrive*> hardDrivesBelow(const RaidObject& root)
{
    RaidObjectList found;
    root.getChildren(found, "HardDrive", true, true);
    std::vector<HardDrive*> drives;
    for (RaidObject* object : found)
        drives.push_back(static_cast<HardDrive*>(object));
    return drives;
}

// -6 with the busy line when the operation got no read-write handle.
bool haveWriteHandle(const FsaWriteHandleGrabber& grabber, Ret& ret)
{
    if (grabber.getHandle() != nullptr)
        return true;
    ret.ReturnCode = -6;
    QorErrorPrintf(SourceFile, __LINE__, "%s", NoWriteHandle);
    return false;
}

void exceptionCaught(Ret& ret)
{
    ret = Ret(-13);
    QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
}

} // namespace

Ret QorAdapter::scanForDrives(bool asynchronous)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::scanForDrives()");
    Ret ret(0);
    try {
        if (isBrisnelController(this)) {
            performBrisnelOperation(getFrameworkDevice(), "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES", {}, ret);
            return ret;
        }
        FsaWriteHandleGrabber grabber(this, nullptr);
        if (!haveWriteHandle(grabber, ret))
            return ret;
        const FSA_STATUS status = FsaPauseResumeIo(grabber.getHandle(), asynchronous ? 1 : 0);
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaPauseResumeIo(x,x)", status);
            return ret;
        }
        if (!asynchronous)
            asyncRescanActive = true;
    } catch (...) {
        exceptionCaught(ret);
    }
    return ret;
}

Ret QorAdapter::testAllSpares()
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::testAllSpares()");
    if (isBrisnelController(this))
        return Ret(-1);
    Ret ret(0);
    try {
        FsaWriteHandleGrabber grabber(this, nullptr);
        if (!haveWriteHandle(grabber, ret))
            return ret;
        // Every spare is read; the first one that fails is the result, so
        // a later success cannot hide it.
        for (HardDrive* drive : hardDrivesBelow(*this)) {
            const int spare = static_cast<int>(drive->getSpareType());
            if (spare != 1 && spare != 2)
                continue;
            SCSICommand command;
            command.initRead(0, SpareReadBlocks, false);
            const Ret read = drive->scsiPassThruCommand(command);
            if (read.ReturnCode != 0 && ret.ReturnCode == 0)
                ret = read;
        }
    } catch (...) {
        exceptionCaught(ret);
    }
    return ret;
}

Ret QorAdapter::updateOstquinDeviceProperties()
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::updateOstquinDeviceProperties()");
    if (isBrisnelController(this))
        return Ret(-1);
    for (HardDrive* drive : hardDrivesBelow(*this)) {
        if (drive == nullptr) {
            QorTracePrintf("updateOstquinDeviceProperties():hardDrive object is NULL");
            continue;
        }
        if (static_cast<int>(drive->getState()) != RawOstquinState || !drive->isInstanceOf("QorHardDrive"))
            continue;
        auto* qorDrive = static_cast<QorHardDrive*>(drive);
        (void)qorDrive->GetWriteCacheSetting();
        (void)qorDrive->getSCSIPowerManagementState();
    }
    return Ret(0);
}

Ret QorAdapter::updateLogicalDeviceProperties(Addr& logicalDrive)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::updateLogicalDeviceProperties()");
    // Firmware-API controllers only.
    if (isBrisnelController(this))
        return Ret(-1);
    Ret ret(0);
    QorTracePrintf("--- GET QorLogicalDriveInfo STRUCTURES ---");
    std::vector<uint8_t> buffer(ContainerBufferSize, 0);
    auto* record = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data());
    tag_FSA_CONTAINER container{};
    container.containerNumber = static_cast<uint32_t>(logicalDrive.getLogicalDriveID());
    const FSA_STATUS status = FsaGetContainerInfo2(m_hAdapter, 0, &container, record, ContainerBufferSize);
    QorAdapterChildBuilder build(*this, ret);
    if (status != FSA_STS_SUCCESS && status != FSA_STS_NO_MORE_CONTAINERS)
        build.apiError(__LINE__, "FsaGetContainerInfo2()", status);
    build.addContainerDescription(record);
    return ret;
}
