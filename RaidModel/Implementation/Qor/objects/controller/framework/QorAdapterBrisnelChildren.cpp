// The children of a framework-family controller, built from the framework
// tree below its device: connectors from port devices, a drive channel with
// the hard drives (4K-native drives last), and the enclosure channel.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/framework/QorDrivesByUniqueId.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorSASConnector.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorTapeDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/tree/LogicalDriveIndex.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/module/KAVUModVocabulary.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr unsigned long DriveChannelNumber = 0;
constexpr unsigned long EnclosureChannelNumber = 2;
constexpr EnumRaidLevel RaidLevelUnknown = static_cast<EnumRaidLevel>(0x7FFFFFFF);
constexpr EnumLogicalDeviceState LogicalDriveStateUnknown = LD_STATE_OPTIMAL;

using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

// The devices at or below a controller's device of the types its children
// are built from, each list in the order of a walk that takes every device
// before its children (the order of a downward search by type). One walk
// sorts them all; a device that is no longer valid is skipped with its
// subtree, as the search skips it.
struct ControllerDevices {
    DeviceList ports;
    DeviceList drives;
    DeviceList drives4kn;
    DeviceList tapes;
    DeviceList enclosures;
    DeviceList logicalDrives;
    DeviceList arrays;

    explicit ControllerDevices(const Common::shared_ptr<Core::Device>& start) { collect(start); }

    DeviceList* listFor(std::string_view type)
    {
        struct Kind {
            const char* type;
            DeviceList ControllerDevices::*list;
        };
        static constexpr Kind Kinds[] = {
            {"ATTR_VALUE_TYPE_PORT", &ControllerDevices::ports},
            {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", &ControllerDevices::drives},
            {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN", &ControllerDevices::drives4kn},
            {"ATTR_VALUE_TYPE_TAPE_DRIVE", &ControllerDevices::tapes},
            {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", &ControllerDevices::enclosures},
            {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", &ControllerDevices::logicalDrives},
            {"ATTR_VALUE_TYPE_ARRAY", &ControllerDevices::arrays},
        };
        for (const Kind& kind : Kinds) {
            if (type == kind.type)
                return &(this->*kind.list);
        }
        return nullptr;
    }

    void collect(const Common::shared_ptr<Core::Device>& device)
    {
        if (!device || !device->isValid())
            return;
        std::string scratch;
        const std::string* type = AttributeText(*device, Interface::KAVUMod::Device::ATTR_NAME_TYPE, scratch);
        if (type != nullptr) {
            if (DeviceList* list = listFor(*type))
                list->push_back(device);
        }
        for (auto it = device->beginChild(); it != device->endChild(); ++it)
            collect(*it);
    }
};

// The framework devices strictly below `box`, in ascending address order.
std::vector<const Core::Device*> devicesBelow(const Core::Device& box)
{
    std::vector<const Core::Device*> below;
    std::vector<const Core::Device*> pending{&box};
    while (!pending.empty()) {
        const Core::Device* node = pending.back();
        pending.pop_back();
        for (auto it = node->beginChild(); it != node->endChild(); ++it) {
            if (!*it)
                continue;
            below.push_back(it->get());
            pending.push_back(it->get());
        }
    }
    std::sort(below.begin(), below.end(), std::less<const Core::Device*>());
    return below;
}

// The enclosure's identifier goes to every drive whose framework device
// lies below the framework enclosure `box` (not to one that is that
// device). The drives sit in the enclosure's drive cages; the enclosure
// object's own command device is its first SEP when it has one, below
// which no drive ever sits, so the walk looks for the enclosure itself.
// The enclosure's subtree is walked once, rather than every drive's path
// up to the root for every enclosure.
void linkDrivesBelow(QorAdapter& adapter, const QorSES2EnclosureDevice& enclosure, const Core::Device* box)
{
    if (box == nullptr)
        return;
    const std::vector<const Core::Device*> below = devicesBelow(*box);
    for (unsigned long i = 0; HardDrive* drive = adapter.getHardDrive(i); ++i) {
        if (!drive->isInstanceOf("QorHardDrive"))
            continue;
        const Core::Device* own = static_cast<QorHardDrive*>(drive)->getDevicePtr().get();
        if (own != nullptr && std::binary_search(below.begin(), below.end(), own, std::less<const Core::Device*>()))
            drive->setEnclosureID(enclosure.getEnclosureID());
    }
}

bool hasExpanderInformation(const QorSES2EnclosureDevice& enclosure)
{
    return !enclosure.getExpanderListInfo().empty() || !enclosure.getSepDevices().empty();
}

bool wants(QorAdapter::EnumObjectTypeforBrisnel kind, QorAdapter::EnumObjectTypeforBrisnel one)
{
    return kind == QorAdapter::OBJECT_TYPE_ALL || kind == one;
}

} // namespace

void QorAdapter::buildChildrenForBrisnelController(Common::shared_ptr<Core::Device> device, Ret& ret,
                                                   EnumObjectTypeforBrisnel kind)
{
    (void)ret;
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::buildChildrenForBrisnelController()");
    if (!device)
        return;
    // Building the children reads the framework tree and changes none of
    // it, so one walk finds the devices of every kind.
    const ControllerDevices found(device);

    if (wants(kind, OBJECT_TYPE_PORT)) {
        m_connectorCount = 0;
        for (const Common::shared_ptr<Core::Device>& port : found.ports) {
            addChild(new QorSASConnector(port));
            ++m_connectorCount;
        }
    }

    SCSIChannel* channel = nullptr;
    try {
        channel = new SCSIChannel(this, DriveChannelNumber, getAddr().getAdapterID(), SPEED_UNSET);
        addChild(channel);
    } catch (const std::exception&) {
        channel = nullptr;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                       "pChannel = new Channel(pAdapter, origChannelID, SCSI, SPEED_UNKNOWN);");
    }

    // Drives need the channel they hang below: without one they are not
    // built.
    if (channel != nullptr && wants(kind, OBJECT_TYPE_PHYSICAL_DRIVE)) {
        unsigned long number = 0;
        for (const Common::shared_ptr<Core::Device>& drive : found.drives)
            channel->addChild(new QorHardDrive(this, channel, drive, number++));
        for (const Common::shared_ptr<Core::Device>& drive : found.drives4kn)
            channel->addChild(new QorHardDrive(this, channel, drive, number++));
    }

    if (channel != nullptr && wants(kind, OBJECT_TYPE_TAPE_DRIVE)) {
        unsigned long number = 0;
        for (const Common::shared_ptr<Core::Device>& tape : found.tapes)
            channel->addChild(new QorTapeDrive(this, channel, tape, number++));
    }

    if (wants(kind, OBJECT_TYPE_STORAGE_ENCLOSURE)) {
        setFeature(featSMPPassthrough, 1);
        Channel* enclosures = new Channel(this, EnclosureChannelNumber, CHANNEL_TYPE_SCSI, SPEED_UNSET);
        addChild(enclosures);
        unsigned long number = 0;
        for (const Common::shared_ptr<Core::Device>& box : found.enclosures) {
            // The enclosure joins the channel itself when it has expander
            // information; one without is not part of the tree.
            QorSES2EnclosureDevice* enclosure = new QorSES2EnclosureDevice(this, enclosures, number++, box);
            if (hasExpanderInformation(*enclosure))
                linkDrivesBelow(*this, *enclosure, box.get());
            else
                delete enclosure;
        }
    }

    // Each logical drive looks up its array's drives, and each array its
    // data drives and spares, among the hard drives built above; building
    // either adds no hard drive, so one index serves both.
    std::optional<QorDrivesByUniqueId> drives;
    if (wants(kind, OBJECT_TYPE_LOGICAL_DRIVE) || wants(kind, OBJECT_TYPE_ARRAY))
        drives.emplace(this);

    if (wants(kind, OBJECT_TYPE_LOGICAL_DRIVE)) {
        unsigned long number = 0;
        for (const Common::shared_ptr<Core::Device>& logical : found.logicalDrives)
            addChild(new QorBasicLogicalDrive(logical, nullptr, this, number++, RaidLevelUnknown, 0,
                                              LogicalDriveStateUnknown));
    }

    // Arrays last: they link the hard drives and logical drives built above.
    if (wants(kind, OBJECT_TYPE_ARRAY)) {
        // Each array looks up its logical drives by number; building arrays
        // adds, moves and renumbers no logical drive.
        const LogicalDriveIndex logicalDriveIndex(getRoot());
        unsigned long number = 0;
        for (const Common::shared_ptr<Core::Device>& array : found.arrays) {
            // The controller's array list is the back end's to fill.
            auto* built = new QorArray(this, array, number++);
            addChild(built);
            addArray(built);
        }
    }
}
