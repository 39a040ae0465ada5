#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* ConstructorScope = "QorBasicLogicalDrive::QorBasicLogicalDrive(QorLogicalDriveInfo *, ...)";

} // namespace

QorBasicLogicalDrive::QorBasicLogicalDrive(QorLogicalDriveInfo* info, QorAdapter* adapter, unsigned long id,
                                           EnumRaidLevel raidLevelIN, unsigned long long dataSpaceIN,
                                           unsigned long long paritySpaceIN, EnumLogicalDeviceState stateIN,
                                           bool blockedAccessIN)
    : BasicLogicalDrive(adapter, nullptr, id, stateIN, raidLevelIN, dataSpaceIN, paritySpaceIN, blockedAccessIN,
                        LD_CACHE_NOT_SUPPORTED, false, false),
      controller(adapter), description(info)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, ConstructorScope);
    logicalName[0] = '\0';
    subState = LD_SUBSTATE_UNSET;
    const FSA_CONTAINER_INFO_EXTND* c = info != nullptr ? info->getContainerInfo() : nullptr;
    if (c == nullptr || controller == nullptr)
        return;
    if (c->hasDriveMembers != 0)
        createChunks(info, 0, 0);
    else
        addMembers();
    if (raidLevel == RAID_5EE) {
        const uint32_t flags = c->containerFlags;
        raid5EEState = (flags & 0x2) != 0 ? RAID5EE_COMPACTED : (flags & 0x1) != 0 ? RAID5EE_COMPACTING
                                          : (flags & 0x4) != 0 ? RAID5EE_EXPANDING : RAID5EE_EXPANDED;
    }
    forceOnlineFlags = c->forceOnlineFlags;
    forcedOnline = (c->containerFlags & FSA_CF_FLAGS1_BIT8) != 0;
    noBuild = (c->containerFlags & FSA_CF_FLAGS1_BIT7) != 0;
    quickInitialized = (c->containerFlags & FSA_CF_FLAGS1_BIT4) != 0;
    info->setLogicalDrive(this);
}

QorBasicLogicalDrive::QorBasicLogicalDrive(QorAdapter* adapter, QorBasicLogicalDrive* source,
                                           QorLogicalDriveInfo* info)
    : BasicLogicalDrive(*source), controller(adapter), description(info)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, ConstructorScope);
    std::memcpy(logicalName, source->logicalName, sizeof logicalName);
    disksetID = source->disksetID;
    snapshotTopContainer = source->snapshotTopContainer;
    creationDate = source->creationDate;
    creationTime = source->creationTime;
    badStripeTotal = source->badStripeTotal;
    // The description given is a copy that still feeds the source drive,
    // which may go before this copy does.
    if (description != nullptr)
        description->relinkLogicalDrive(this);
    if (controller == nullptr)
        return;
    // The copy belongs to the new controller, not to the source's.
    this->adapter = controller;
    address.setAdapterID(controller->getAddr().getAdapterID());
    const uint64_t number = controller->getAddr().getAdapterID();

    RaidObjectList chunks;
    source->getChildren(chunks, "QorChunk", true, true);
    for (RaidObject* object : chunks) {
        auto* chunk = static_cast<QorChunk*>(object);
        const Addr at = qorDeviceAddress(number, chunk->getAddr().getChannelID(), chunk->getAddr().getDeviceID());
        RaidObject* found = controller->getChild(at, true);
        if (found == nullptr || !found->isInstanceOf("HardDrive")) {
            QorTracePrintf("QorBasicLogicalDrive copy: no hard drive at ch:%llu id:%llu",
                           static_cast<unsigned long long>(at.getChannelID()),
                           static_cast<unsigned long long>(at.getDeviceID()));
            continue;
        }
        addChild(new QorChunk(controller, chunk, this, found));
        found->addChild(new QorChunk(controller, chunk, this, found));
    }
    // The copied descriptions belong to the new controller, which frees
    // them with its own.
    for (QorLogicalDriveInfo* member : source->secondLevel) {
        auto copy = std::make_shared<QorLogicalDriveInfo>(*member);
        if (copy->getLogicalDrive() == source)
            copy->relinkLogicalDrive(this);
        secondLevel.push_back(copy.get());
        controller->addLogicalDriveInfo(std::move(copy));
    }
    for (HardDrive* spare : source->getAssignedSpareVector()) {
        if (spare == nullptr)
            continue;
        const Addr at = qorDeviceAddress(number, spare->getAddr().getChannelID(), spare->getAddr().getDeviceID());
        RaidObject* found = controller->getChild(at, true);
        if (found != nullptr && found->isInstanceOf("HardDrive"))
            static_cast<HardDrive*>(found)->addAssignedLogical(this);
    }
}

QorBasicLogicalDrive::~QorBasicLogicalDrive()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorBasicLogicalDrive::~QorBasicLogicalDrive()");
    frameworkDevice = Common::shared_ptr<Core::Device>();
}

bool QorBasicLogicalDrive::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorBasicLogicalDrive") || BasicLogicalDrive::isInstanceOf(name);
}

const char* QorBasicLogicalDrive::typeName() const
{
    return "QorBasicLogicalDrive";
}

void QorBasicLogicalDrive::setLogicalName(const char* text, size_t length)
{
    size_t used = text != nullptr ? strnlen(text, std::min(length, LogicalNameSize - 1)) : 0;
    while (used > 0 && text[used - 1] == ' ')
        --used;
    if (used > 0)
        std::memcpy(logicalName, text, used);
    logicalName[used] = '\0';
}

void QorBasicLogicalDrive::getSecondLevelVectorInfo(std::vector<QorLogicalDriveInfo*>& info)
{
    info = secondLevel;
}

Ret QorBasicLogicalDrive::setTaskPriority(unsigned long task, EnumPriorityLevel level)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorBasicLogicalDrive::setTaskPriority()");
    if (controller == nullptr)
        return Ret(-1);
    return controller->setTaskPriority(task, level);
}

int32_t QorBasicLogicalDrive::getInterfaceType()
{
    bool sas = false;
    bool sata = false;
    RaidObjectList chunks;
    getChildren(chunks, "Chunk", true, true);
    Adapter* adapter = getAdapter();
    if (adapter == nullptr)
        return 0;
    for (RaidObject* object : chunks) {
        const Addr2& at = object->getAddr();
        RaidObject* member = adapter->getObject(adapter->getAddr().getAdapterID(), Addr::Unset, Addr::Unset,
                                                at.getChannelID(), at.getDeviceID());
        if (member == nullptr || !member->isInstanceOf("PhysicalDevice"))
            continue;
        const int type = static_cast<PhysicalDevice*>(member)->getInterfaceType();
        if (type == 1)
            sata = true;
        else if (type == 4)
            sas = true;
    }
    if (!sas)
        return 0;
    return sata ? 2 : 1;
}

void QorBasicLogicalDrive::writeTo(Writer* writer) const
{
    LogicalDrive::writeTo(writer);
    writer->writeU64("disksetID", disksetID);
    writer->writeString("logicalName", logicalName);
    writer->writeBool("quickInit", quickInit);
    writer->writeBool("unconfig", unconfig);
    writer->writeBool("readOnly", readOnly);
    writer->writeBool("locked", locked);
    writer->writeBool("forcedOnline", forcedOnline);
    writer->writeBool("noBuild", noBuild);
    writer->writeInt("readCacheMode", readCacheMode);
    writer->writeInt("writeCacheSetting", writeCacheSetting);
    writer->writeInt("readCacheSetting", readCacheSetting);
    // The count of bad stripes itself (a reader of a yes/no flag still
    // sees 0 for none).
    writer->writeInt("badBlockCount", static_cast<int>(std::min<uint64_t>(badStripeTotal, 0x7FFFFFFF)));
    if (snapshotTopContainer != NoSnapshotTopContainer)
        writer->writeU64("fsaSnapshotTopContainer", snapshotTopContainer);
    if (!secondLevel.empty()) {
        std::string numbers;
        for (const QorLogicalDriveInfo* member : secondLevel) {
            if (!numbers.empty())
                numbers += ",";
            numbers += std::to_string(member->getContainerNum());
        }
        writer->writeString("fsaSecContainers", numbers.c_str());
    }
    writer->writeU64("forceOnlineFlags", forceOnlineFlags);
    if (description != nullptr)
        description->writeTo(writer);
}

void QorBasicLogicalDrive::writeToXML(Writer* writer) const
{
    LogicalDrive::writeToXML(writer);
    writer->writeString("logicalName", logicalName);
    writer->writeInt("writeCacheSetting", writeCacheSetting);
    writer->writeInt("readCacheSetting", readCacheSetting);
}
