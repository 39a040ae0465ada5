// Replicating the firmware-API view of a system: copies of its controllers
// with their SAS, SATA and SCSI channels (and the devices the channel
// copies take along) and their logical drives, whose chunk copies link to
// the new drives.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannels.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"

#include <memory>

namespace {

// Every object of class `Class` below `source`, in tree order.
template <class Class> std::vector<Class*> objectsBelow(QorAdapter* source, const char* className)
{
    FilterCollection collection(source);
    collection.apply(className, false);
    std::vector<Class*> found;
    for (int i = 0; i < collection.size(); ++i)
        found.push_back(dynamic_cast<Class*>(collection.elementAt(i)));
    return found;
}

template <class ChannelClass> void copyChannels(QorAdapter* source, QorAdapter* copy, const char* className)
{
    for (ChannelClass* channel : objectsBelow<ChannelClass>(source, className))
        if (channel != nullptr)
            copy->addChild(new ChannelClass(copy, channel));
}

QorAdapter* replicateController(QorAdapter* source)
{
    auto* copy = new QorAdapter(*source);
    copyChannels<QorSASChannel>(source, copy, "QorSASChannel");
    copyChannels<QorSATAChannel>(source, copy, "QorSATAChannel");
    copyChannels<QorSCSIChannel>(source, copy, "QorSCSIChannel");
    for (QorBasicLogicalDrive* drive : objectsBelow<QorBasicLogicalDrive>(source, "QorBasicLogicalDrive")) {
        if (drive == nullptr || drive->getLogicalDriveInfo() == nullptr)
            continue;
        auto description = std::make_shared<QorLogicalDriveInfo>(*drive->getLogicalDriveInfo());
        copy->addLogicalDriveInfo(description);
        copy->addChild(new QorBasicLogicalDrive(copy, drive, description.get()));
    }
    return copy;
}

} // namespace

// The source's controllers are its children: a controller index may have
// no controller (a passed-over enumeration record), so the indices 0 to
// N - 1 would miss the controllers past a gap.
void QorSystem::replicateSystem(System* source)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSystem::replicateSystem(System *system)");
    if (getChildCount() != 0)
        deleteAllChildren();
    if (source == nullptr || source == this)
        return;
    for (RaidObject* child : source->getChildren())
        if (child != nullptr && child->isInstanceOf("QorAdapter"))
            addChild(replicateController(static_cast<QorAdapter*>(child)));
}
