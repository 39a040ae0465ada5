#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilitySelection.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/physical/framework/QorDrivesByUniqueId.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorTextCodes.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"

#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

using namespace QorTextCodes;

constexpr uint64_t LifetimeFlags = StorDebugTracer::BackEndLifetime;

// Attributes shown through their display text, in the order read.
struct ShownText {
    const char* attribute;
    std::string Array::*member;
};
constexpr ShownText ShownTexts[] = {
    {"ATTR_NAME_INTERFACE", &Array::interfaceType},
    {"ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", &Array::faultTolerantDrive},
    {"ATTR_NAME_STATUS", &Array::status},
    {"ATTR_NAME_MULTI_DOMAIN_STATUS", &Array::multiDomainStatus},
    {"ATTR_NAME_ARRAY_HAS_GAPS", &Array::arrayHasGaps},
    {"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", &Array::unalignedLogicals},
};
constexpr ShownText LaterShownTexts[] = {
    {"ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD", &Array::failedDrivesFromPredictiveSpareBuild},
    {"ATTR_NAME_IS_ARRAY_TRANSFORMING", &Array::transformingStatus},
};
constexpr ShownText LastShownTexts[] = {
    {"ATTR_NAME_DRIVE_TYPE_MIXING", &Array::driveTypeMixing},
    {"ATTR_NAME_ARRAY_TYPE", &Array::arrayType},
};

// The levels a new logical drive may have, by the create operation's RAID
// values.
constexpr TextCode OfferedLevels[] = {
    {"ATTR_VALUE_RAID_0", 0},  {"ATTR_VALUE_RAID_1", 1},  {"ATTR_VALUE_RAID_5", 5},
    {"ATTR_VALUE_RAID_10", 9}, {"ATTR_VALUE_RAID_50", 11}, {"ATTR_VALUE_RAID_51", 22},
};

} // namespace

// The construction steps, in their order.
struct QorArrayBuild {
    QorArray& a;
    const Common::shared_ptr<Core::Device>& device;

    bool read(const char* name, std::string& text) const { return GetValueForAttribute(device, name, text); }

    template <std::size_t N>
    void shown(const ShownText (&table)[N])
    {
        std::string text;
        for (const ShownText& row : table) {
            if (read(row.attribute, text))
                a.*row.member = displayed(row.attribute, text);
        }
    }

    void attributes()
    {
        std::string text;
        if (read("ATTR_NAME_ARRAY_NUMBER", text))
            a.address.setArrayID(static_cast<unsigned int>(numberOf(text)));
        if (device->hasAttributeAndIs("ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH"))
            a.accelarationMode = true;
        else if (device->hasAttributeAndIs("ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT"))
            a.accelarationMode = false;
        if (read("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", text))
            a.blockSize = text;
        if (read("ATTR_NAME_FREE_BLOCKS", text))
            a.unUsedSpace = numberOf(text);
        a.arrayName.clear();
        if (read("ATTR_NAME_ARRAY_LABEL", text))
            a.arrayName = text;
        shown(ShownTexts);
        a.nextDataOffset.clear();
        if (read("ATTR_NAME_NEXT_DATA_OFFSET", text))
            a.nextDataOffset = text;
        shown(LaterShownTexts);
        if (read("ATTR_NAME_ALIGNMENT_SIZE", text))
            a.alignmentSize = text;
        shown(LastShownTexts);
        if (read("ATTR_NAME_SPARE_REBUILD_MODE", text))
            a.spareRebuildMode = text.find("ROAMING") != std::string::npos
                                     ? std::string("Auto Replace")
                                     : displayed("ATTR_NAME_SPARE_REBUILD_MODE", text);
        if (read("ATTR_NAME_CONCATENATE", text))
            a.concatenate = displayed("ATTR_NAME_CONCATENATE", text);
        if (read("ATTR_NAME_UNIQUE_ID", text))
            a.uniqueId = text;
    }

    // Every hard drive of the controller whose unique id is that of a
    // device of the association `name`, in association order, each match
    // taken in the order of the controller's sorted drive collection (found
    // through the controller's open drive index, if any); gives the
    // association's device count.
    template <class Link>
    uint64_t linkDrives(const char* name, Link link)
    {
        if (!device->hasAssociation(name))
            return 0;
        Common::shared_ptr<Core::DeviceAssociation> members = device->getAssociation(name);
        if (!members)
            return 0;
        uint64_t count = 0;
        std::string id;
        std::vector<QorHardDrive*> drives;
        for (auto it = members->beginDevice(); it != members->endDevice(); ++it) {
            ++count;
            if (!GetValueForAttribute(*it, "ATTR_NAME_UNIQUE_ID", id))
                continue;
            QorDrivesByUniqueId::drivesOf(a.controller, id, drives);
            for (QorHardDrive* drive : drives)
                link(*drive);
        }
        return count;
    }

    uint64_t drivesAndSpares()
    {
        if (a.controller == nullptr)
            return 0;
        // The drives are collected once for both associations.
        std::unique_ptr<QorDrivesByUniqueId> index;
        if (!QorDrivesByUniqueId::isOpenFor(a.controller))
            index.reset(new QorDrivesByUniqueId(a.controller));
        const uint64_t dataDevices = linkDrives("ASSOCIATION_DATA_DRIVE", [this](QorHardDrive& drive) {
            drive.arrayID = a.address.getArrayID();
            drive.addAssignedArray(&a);
            a.addChild(new QorChunk(nullptr, &drive, &a, nullptr, 0, drive.getSize(), CHUNK_TYPE_LOGICAL_MEMBER, 0,
                                    CHUNK_STATE_PRESENT, 0, 0));
            drive.addChild(new QorChunk(nullptr, &drive, &a, nullptr, 0, drive.getSize(), CHUNK_TYPE_LOGICAL_MEMBER,
                                        0, CHUNK_STATE_PRESENT, 0, 0));
            a.dataHardDrives.push_back(&drive);
            ++a.dataHardDriveCount;
        });
        linkDrives("ASSOCIATION_SPARE_DRIVE", [this](QorHardDrive& drive) {
            a.spareHardDrives.push_back(&drive);
            drive.addAssignedArray(&a);
            if (strcasecmp(a.spareRebuildMode.c_str(), "Dedicated") == 0)
                drive.setSpareTypeProperty(SPARE_DEDICATED);
            else if (strcasecmp(a.spareRebuildMode.c_str(), "Auto Replace") == 0)
                drive.setSpareTypeProperty(SPARE_AUTO_REPLACE);
            ++a.spareCount;
        });
        return dataDevices;
    }

    void totalSize(uint64_t dataDevices)
    {
        std::string text;
        if (!read("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", text))
            return;
        a.arrayPhysicalDriveSize = numberOf(text);
        a.totalSize = a.arrayPhysicalDriveSize * dataDevices;
        a.totalBlocksPerPhysicalDrive = text;
    }

    void logicalDrives()
    {
        if (a.controller == nullptr)
            return;
        std::string text;
        const bool marks = read("ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", text);
        const uint64_t last = marks ? numberOf(text) : 0;
        Common::list<Common::shared_ptr<Core::Device>> found;
        Core::DeviceFinder finder(device);
        finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"));
        finder.find(found, Core::DeviceFinder::DOWN);
        for (const Common::shared_ptr<Core::Device>& logical : found) {
            const uint64_t number = numberOf(logical->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
            RaidObject* object =
                a.controller->getObject(qorLogicalDriveAddress(a.controller->getAddr().getAdapterID(), number));
            auto* drive = dynamic_cast<QorBasicLogicalDrive*>(object);
            if (drive == nullptr)
                continue;
            if (marks && last == number)
                drive->setLastDriveInArray(true);
            ++a.logicalDriveCount;
            drive->joinArray(&a);
            drive->arrayID = a.address.getArrayID();
            const uint64_t start = numberOf(logical->getValueFor("ATTR_NAME_DATA_OFFSET"));
            a.addChild(new QorChunk(nullptr, drive, &a, nullptr, start, drive->getDataSpace64(),
                                    CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0));
            drive->addChild(new QorChunk(nullptr, drive, &a, nullptr, start, drive->getDataSpace64(),
                                         CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0));
            a.memberLogicalDrives.push_back(drive);
        }
    }

    void offeredLevels()
    {
        if (!device->hasOperation("OPERATION_WRITE_CREATE_LOGICAL_DRIVE"))
            return;
        QorCapabilitySelection::CapabilityPtr root = QorCapabilitySelection::capabilityTree(
            device->getOperation("OPERATION_WRITE_CREATE_LOGICAL_DRIVE"), device);
        QorCapabilitySelection::CapabilityPtr levels = QorCapabilitySelection::classNode(root, "ATTR_NAME_RAID");
        if (!levels)
            return;
        for (auto child = levels->beginChild(); child != levels->endChild(); ++child) {
            int code = 0;
            if (*child && codeOf(OfferedLevels, (*child)->getValueFor("ATTR_NAME_RAID"), code))
                a.setRaidLevelFeature(static_cast<EnumRaidLevel>(code), 1);
        }
    }
};

QorArray::QorArray()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, LifetimeFlags, "QorArray()");
}

QorArray::QorArray(QorAdapter* adapterIN, Common::shared_ptr<Core::Device> device, unsigned long)
    : controller(adapterIN), frameworkDevice(device)
{
    adapter = adapterIN;
    StorDebugTracer trace(NEXLOR_TYPE_QOR, LifetimeFlags, "QorArray(QorAdapter* pQorAdapterIN)");
    if (!frameworkDevice)
        return;
    QorArrayBuild steps{*this, frameworkDevice};
    steps.attributes();
    steps.totalSize(steps.drivesAndSpares());
    steps.logicalDrives();
    steps.offeredLevels();
}

QorArray::QorArray(const QorArray& right) : Array(right)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, LifetimeFlags, "QorArray(const QorArray &right");
}

QorArray::~QorArray()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, LifetimeFlags, "QorArray::~QorArray()");
    uniqueId.clear();
    frameworkDevice = Common::shared_ptr<Core::Device>();
}

bool QorArray::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorArray") || Array::isInstanceOf(name);
}

const char* QorArray::typeName() const
{
    return "QorArray";
}

void QorArray::writeTo(Writer* writer) const
{
    Array::writeTo(writer);
}

void QorArray::writeToXML(Writer* writer) const
{
    Array::writeToXML(writer);
}
