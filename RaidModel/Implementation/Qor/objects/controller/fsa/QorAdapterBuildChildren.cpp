/*
 * Builds the tree of child objects under a controller reached through the firmware API. A builder
 * object carries the controller, the caller's result and the working lists from phase to phase,
 * and the phases run in a fixed order: general information, channels, enclosures and devices,
 * spares and logical drives, then slot mapping and remaining state. A phase that returns false
 * ends the build at that point. Channels arrive through a C-style callback that adds them to the
 * controller, from where the builder collects them.
 */
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannels.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorDriveIndex.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/device/info/FsaConfigRead.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"

#include <new>

namespace {

// A rate in MB/s as the generation of a serial link: 3 above 1199, 2
// above 599, 1 above 299, else 0.
int rateClass(uint32_t rate)
{
    if (rate > 1199)
        return 3;
    if (rate > 599)
        return 2;
    if (rate > 299)
        return 1;
    return 0;
}

} // namespace

void QorAdapterChildBuilder::apiError(int line, const char* what, FSA_STATUS status)
{
    fsaApiError(SourceFile, line, ret, what, status);
}

// Records the failure in the result shared with the caller of the build, but does not stop
// anything: the phase that calls it has to return by itself.
void QorAdapterChildBuilder::resourceError(int line, const char* what)
{
    ret.ReturnCode = -3;
    QorErrorPrintf(SourceFile, line, "*** Resource Error: %s ***", what);
}

void QorAdapterChildBuilder::busyError(int line, const char* what)
{
    ret.ReturnCode = -6;
    QorErrorPrintf(SourceFile, line, "*** Busy: %s ***", what);
}

// The result encodes the link type as well as the speed, and addChannel picks the class from its
// range. Type 11 at rate 300 gives 301, a SATA channel; type 12 at rate 600 gives 402, a SAS
// channel. An unlisted type gives 1 and so ends up as a SCSI channel. The rate matters only for
// types 11 to 13.
EnumSpeed QorAdapterChildBuilder::speedOf(uint32_t channelType, uint32_t rateMBps)
{
    int speed = 1;
    switch (channelType) {
    case 2:
    case 3: speed = 2; break;
    case 4:
    case 5: speed = 3; break;
    case 6: speed = 4; break;
    case 7: speed = 5; break;
    case 8: speed = 200; break;
    case 9: speed = 6; break;
    case 10: speed = 7; break;
    case 11: speed = 300 + rateClass(rateMBps); break;
    case 12: speed = 400 + rateClass(rateMBps); break;
    case 13: speed = 500 + rateClass(rateMBps); break;
    default: speed = 1; break;
    }
    return static_cast<EnumSpeed>(speed);
}

void QorAdapterChildBuilder::addChannel(const _tagFSA_CHANNEL_ENUM_INFO& record)
{
    const EnumSpeed speed = speedOf(record.channelType, record.channelSpeed);
    const int value = static_cast<int>(speed);
    Channel* channel = nullptr;
    // Set before each allocation so that the one handler below can log which class could not be
    // created.
    const char* failure = nullptr;
    try {
        if (value < 100) {
            failure = "*** Resource Error: new QorSCSIChannel() ***";
            channel = new QorSCSIChannel(&controller, &record, speed);
        } else if (value < 300) {
            QorErrorPrintf(SourceFile, __LINE__, "Unsupported Channel type (Fibre)");
            return;
        } else if (value < 400) {
            failure = "*** Resource Error: new QorSATAChannel() ***";
            channel = new QorSATAChannel(&controller, &record, speed);
        } else {
            failure = "*** Resource Error: new QorSASChannel() ***";
            channel = new QorSASChannel(&controller, &record, speed);
        }
    } catch (const std::bad_alloc&) {
        // A channel that cannot be allocated is logged and left out; the result stays untouched
        // and the build goes on with the others.
        QorErrorPrintf(SourceFile, __LINE__, "%s", failure);
        return;
    }
    controller.addChild(channel);
}

void QorAdapter::fsaEnumChannelCallback(uint32_t count, const _tagFSA_CHANNEL_ENUM_INFO* channel, void* context)
{
    (void)count;
    if (channel == nullptr || context == nullptr)
        return;
    // The context must be the same QorAdapter pointer that enumerateChannels passes, since a void
    // pointer carries no type to check.
    QorAdapter* controller = static_cast<QorAdapter*>(context);
    // This temporary builder serves one record and is then dropped, so nothing kept in it reaches
    // the running build. Only the child added to the controller lasts, and addChannel writes no
    // result.
    Ret unused(0);
    QorAdapterChildBuilder(*controller, unused).addChannel(*channel);
}

bool QorAdapterChildBuilder::readGeneralInformation()
{
    // A failed feature refresh is only logged: the build can continue without it, unlike the
    // general information read below.
    try {
        FsaRefreshSupportedRAIDFeatures(controller.getAdapterHandle());
    } catch (...) {
        QorErrorPrintf(SourceFile, __LINE__, "Problem during FsaRefreshSupportedRAIDFeatures(getAdapterHandle())");
    }
    FSA_GENERAL_INFO2 info{};
    FSA_STATUS status = FsaGetGeneralInformation2Ex(controller.getAdapterHandle(), 0, &info, 0);
    if (status != FSA_STS_SUCCESS) {
        // Every unsuccessful status is reported as busy, -6, and ends the build before the old
        // children are removed.
        busyError(__LINE__, "FsaGetGeneralInformation2Ex(hAdapter, 0, &tempInfo)");
        return false;
    }
    controller.setFsaGeneralInfo(&info);
    FsaStartGetConfig(controller.getAdapterHandle());
    controller.refreshAlarmState();
    controller.refreshBatteryState();
    return true;
}

void QorAdapterChildBuilder::enumerateChannels()
{
    FsaEnumChannels(controller.getAdapterHandle(), &controller, &QorAdapter::fsaEnumChannelCallback);
    // The list is refilled from the controller's children because the callback works through its
    // own builder. This relies on the callbacks having run by the time the enumeration call
    // returns.
    channels.clear();
    for (RaidObject* child : controller.getChildren())
        if (child != nullptr && child->isInstanceOf("Channel"))
            channels.push_back(static_cast<Channel*>(child));
}

namespace {

// Keeps the firmware API's answers to configuration reads for as long as it
// lives, so that repeated reads within one walk are sent once.
class ConfigReadsHeld {
public:
    // Begin and end are tied to the object's lifetime, so the early returns and exceptions in the
    // walk also release the held answers. Copying is disabled because a second copy would end the
    // same hold twice.
    explicit ConfigReadsHeld(FSA_HANDLE handle) : m_handle(handle) { FsaConfigReadsBegin(m_handle); }
    ~ConfigReadsHeld() { FsaConfigReadsEnd(m_handle); }
    ConfigReadsHeld(const ConfigReadsHeld&) = delete;
    ConfigReadsHeld& operator=(const ConfigReadsHeld&) = delete;

private:
    FSA_HANDLE m_handle;
};

} // namespace

void QorAdapter::buildChildren(Ret& retOUT)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::buildChildren(Ret &retOUT)");
    QorAdapterChildBuilder build(*this, retOUT);
    try {
        // This test and the general information read come before any deletion, so a controller
        // that is closed or busy keeps its existing children.
        if (!isFsaOpen(nullptr)) {
            build.busyError(__LINE__, "!isFsaOpen()");
            return;
        }
        if (!build.readGeneralInformation())
            return;
        // A rebuild starts from nothing: the children, the container
        // descriptions they were made from, the cache-pool drives and the
        // spare count.
        if (getChildCount() != 0)
            deleteAllChildren();
        m_unlinkedLogicalDrives.clear();
        clearLogicalDriveInfos();
        m_hotSpareCount = 0;

        {
            // The walk below reads the same slices, partition tables and
            // identifiers once per device and once per container: one read
            // of each serves the whole walk, which changes nothing.
            const ConfigReadsHeld held(getAdapterHandle());
            // Channels come first in the walk, straight after the old children are gone, so the
            // collected list holds only new ones.
            build.enumerateChannels();
            if (!build.enumerateEnclosures())
                return;
            if (!build.scanDevices())
                return;
            // The spare and logical-drive phases look up each member drive
            // by its address.
            const QorDriveIndex::Scope drivesByAddress(this);
            build.keyEnclosures();
            build.readGlobalSpares();
            if (!build.readContainers())
                return;
            if (!build.createLogicalDrives())
                return;
            build.readDedicatedSpares(build.created);
        }
        // From here on the held configuration reads are released. The early returns above skip
        // these steps too, so a walk that stops halfway leaves slots, phy information and the
        // connector map unbuilt.
        build.mapSafteSlots();
        build.mapEnclosureSlots();
        build.mapSesElements();
        build.buildExpanderLists();
        QorTracePrintf("--- INITIALIZE ADAPTER SAS PHY INFO ---");
        initSasPhyInfo(retOUT);
        QorTracePrintf("--- INITIALIZE ADAPTER CONNECTOR MAP ---");
        initConnectionMap(&m_generalInfo, retOUT);
        build.readPreservedCaches();
        build.readCachePoolState();
        build.readErrorTunableProfile();
    } catch (...) {
        // An exception from any step ends up here: it is logged, not passed on, and the children
        // added so far stay in the tree.
        QorErrorPrintf(QorAdapterChildBuilder::SourceFile, __LINE__, "Problem in QorAdapter::buildChildren(Ret &retOUT)");
    }
}
