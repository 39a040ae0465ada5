// A logical drive of a framework-family controller, built from its node in
// the framework tree: the node's attributes become the drive's members, the
// array's data-drive association links the controller's hard drives by
// unique id, the drive claims the controller's boot-volume texts it matches,
// and the storage volume presenting it gives its device name, partitions and
// mount points. Construction reads the framework tree only.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/objects/physical/framework/QorDrivesByUniqueId.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorTextCodes.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace QorTextCodes;

constexpr const char* FrameworkScope = "QorBasicLogicalDrive::QorBasicLogicalDrive(Common::shared_ptr<Core::Device>, ...)";
constexpr const char* DataDriveAssociation = "ASSOCIATION_DATA_DRIVE";
constexpr const char* VolumeAssociation = "ASSOCIATION_STORAGE_VOLUME_DEVICE";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr std::size_t TextFieldLimit = 31; // a 32-byte field with its terminator
constexpr EnumLogicalDeviceState UnknownState = static_cast<EnumLogicalDeviceState>(20);

// "ATTR_NAME_RAID" in the order compared. RAID 1E maps to level 2, the
// level the controller's logical-drive creation sends as this text.
constexpr TextCode RaidLevels[] = {
    {"ATTR_VALUE_RAID_0", 0},      {"ATTR_VALUE_RAID_1", 1},     {"ATTR_VALUE_RAID_10", 9},
    {"ATTR_VALUE_RAID_4", 4},      {"ATTR_VALUE_RAID_5", 5},     {"ATTR_VALUE_RAID_50", 11},
    {"ATTR_VALUE_RAID_6", 16},     {"ATTR_VALUE_RAID_60", 17},   {"ATTR_VALUE_RAID_1ZDQ", 20},
    {"ATTR_VALUE_RAID_10ZDQ", 21}, {"ATTR_VALUE_RAID_51", 22},   {"ATTR_VALUE_RAID_61", 23},
    {"ATTR_VALUE_RAID_1E", 2},
};

constexpr TextCode States[] = {
    {"ATTR_VALUE_STATUS_EXPANDING", 4},
    {"ATTR_VALUE_STATUS_FAILED", 1},
    {"ATTR_VALUE_STATUS_OK", 2},
};

struct TextText {
    const char* value;
    const char* shown;
};
constexpr TextText Accelerators[] = {
    {"ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE", "Controller Cache"},
    {"ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS", "SSD Lintra"},
    {"ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE", "SSD Caching"},
    {"ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED", "Disabled"},
};

using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

void findBelow(const Common::shared_ptr<Core::Device>& start, const char* type, DeviceList& found)
{
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, type));
    finder.find(found, Core::DeviceFinder::DOWN);
}

} // namespace

// The construction steps after the base construction, in their order.
struct QorFrameworkLogicalDrive {
    QorBasicLogicalDrive& d;
    const Common::shared_ptr<Core::Device>& device;
    QorAdapter* controller;

    bool read(const char* name, std::string& text) const { return GetValueForAttribute(device, name, text); }

    void numberAndName()
    {
        std::string text;
        if (read("ATTR_NAME_DRIVE_NUMBER", text))
            d.address.setLogicalDriveID(numberOf(text));
        if (read("ATTR_NAME_LOGICAL_DRIVE_NAME", text))
            copyName(text);
    }

    // Longer names than the field holds are cut to 31 characters.
    void copyName(const std::string& text)
    {
        const std::size_t length = std::min(text.size(), QorBasicLogicalDrive::LogicalNameSize - 1);
        std::memcpy(d.logicalName, text.data(), length);
        d.logicalName[length] = '\0';
    }

    void levelAndSizes()
    {
        std::string text;
        int code = 0;
        if (read("ATTR_NAME_RAID", text) && codeOf(RaidLevels, text, code))
            d.raidLevel = static_cast<EnumRaidLevel>(code);
        if (read("ATTR_NAME_USEABLE_BLOCKS", text)) {
            const uint64_t blocks = numberOf(text);
            std::string size;
            read("ATTR_NAME_BLOCK_SIZE", size);
            d.blockSize = numberOf(size);
            d.dataSpace = blocks * d.blockSize / 1048576ull * 2048ull;
        }
        if (read("ATTR_NAME_STRIPE_SIZE", text))
            d.stripeSize = static_cast<EnumStripeSize>(signedNumberOf(text) / 2);
    }

    // The hard drives of the controller whose framework unique id equals
    // that of a device of the array's data-drive association; every match
    // is taken. Gives the association's device count.
    int32_t dataDrives()
    {
        Common::shared_ptr<Core::Device> array = device->pParent();
        if (!array || !array->hasAssociation(DataDriveAssociation) || controller == nullptr)
            return 0;
        Common::shared_ptr<Core::DeviceAssociation> members = array->getAssociation(DataDriveAssociation);
        if (!members)
            return 0;
        int32_t count = 0;
        std::string id;
        std::vector<QorHardDrive*> drives;
        for (auto it = members->beginDevice(); it != members->endDevice(); ++it) {
            ++count;
            if (!GetValueForAttribute(*it, UniqueId, id))
                continue;
            QorDrivesByUniqueId::drivesOf(controller, id, drives);
            for (QorHardDrive* drive : drives)
                d.addHardDriveVector(drive);
        }
        return count;
    }

    void fullStripe(int32_t dataDriveCount)
    {
        std::string text;
        if (!read("ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", text))
            return;
        const int32_t stripe = d.stripeSize;
        switch (static_cast<int>(d.raidLevel)) {
        case RAID_0: d.fullStripeSize = stripe * dataDriveCount; break;
        case RAID_1: d.fullStripeSize = stripe; break;
        case RAID_5:
        case RAID_10: d.fullStripeSize = stripe * 2; break;
        default: d.fullStripeSize = signedNumberOf(text) / 2; break;
        }
    }

    void stateAndTexts()
    {
        std::string text;
        if (read("ATTR_NAME_STATUS", text)) {
            int code = 0;
            d.state = codeOf(States, text, code) ? static_cast<EnumLogicalDeviceState>(code) : UnknownState;
            d.brisnelLDStatus = displayed("ATTR_NAME_STATUS", text);
        }
        const std::pair<const char*, std::string*> shown[] = {
            {"ATTR_NAME_HEADS", &d.heads},
            {"ATTR_NAME_SECTORS", &d.sectorsPerTrack},
            {"ATTR_NAME_CYLINDERS", &d.cylinders},
            {"ATTR_NAME_LOGICAL_DRIVE_TYPE", &d.driveType},
        };
        for (const auto& field : shown) {
            if (read(field.first, text))
                *field.second = displayed(field.first, text);
        }
        if (read("ATTR_NAME_BACKUP_TIMESTAMP", text))
            d.backupCreationTimeStamp = text;
        if (read("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", text))
            d.volumeUniqueID = text;
        if (read("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", text)) {
            for (const TextText& row : Accelerators) {
                if (text == row.value) {
                    d.logicalDeviceAccelerationMethod = row.shown;
                    break;
                }
            }
        }
        d.caching = read("ATTR_NAME_ARRAY_ACCELERATOR", text) && text == "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
        if (read("ATTR_NAME_MULTI_DOMAIN_STATUS", text))
            d.multiDomainStatus = displayed("ATTR_NAME_MULTI_DOMAIN_STATUS", text);
    }

    // The controller's boot-volume texts hold the identifiers it reports
    // until a drive claims one; the claim replaces the text by the drive.
    void bootVolume()
    {
        std::string id;
        read("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", id);
        d.bootType = BOOT_NONE;
        if (controller == nullptr)
            return;
        char claimed[32];
        std::snprintf(claimed, sizeof claimed, "Logical device %llu",
                      static_cast<unsigned long long>(d.getAddr().getLogicalDriveID()));
        if (id == controller->getPrimaryBootVolume()) {
            d.bootType = BOOT_PRIMARY;
            controller->setPrimaryBootVolume(claimed);
        } else if (id == controller->getSecondaryBootVolume()) {
            d.bootType = BOOT_SECONDARY;
            controller->setSecondaryBootVolume(claimed);
        }
    }

    void operatingSystemView()
    {
        if (controller == nullptr || !controller->getFrameworkDevice())
            return;
        DeviceList volumes;
        findBelow(controller->getFrameworkDevice(), "ATTR_VALUE_TYPE_STORAGE_VOLUME", volumes);
        for (const Common::shared_ptr<Core::Device>& volume : volumes) {
            if (!device->hasAssociation(VolumeAssociation))
                continue;
            Common::shared_ptr<Core::DeviceAssociation> link = device->getAssociation(VolumeAssociation);
            if (!link || link->beginDevice() == link->endDevice())
                continue;
            std::string wanted;
            if (!GetValueForAttribute(*link->beginDevice(), UniqueId, wanted))
                continue;
            std::string own;
            GetValueForAttribute(volume, UniqueId, own);
            if (own != wanted)
                continue;
            apply(volume);
        }
    }

    void apply(const Common::shared_ptr<Core::Device>& volume)
    {
        std::string text;
        if (GetValueForAttribute(volume, "ATTR_NAME_DRIVE_ACCESS_NAME", text))
            d.driveLetter = text.substr(0, TextFieldLimit);
        DeviceList extents;
        findBelow(volume, "ATTR_VALUE_TYPE_DISK_EXTENT", extents);
        d.setHasPartitionProperty(LD_NO_PARTITION);
        if (extents.empty())
            return;
        d.mountPoints.clear();
        for (const Common::shared_ptr<Core::Device>& extent : extents) {
            if (GetValueForAttribute(extent, "ATTR_NAME_DISK_EXTENT_MOUNT_POINT", text)) {
                d.mountPoints += text + " ";
                d.setHasPartitionProperty(LD_PARTITIONED);
            }
            if (GetValueForAttribute(extent, "ATTR_NAME_DISK_EXTENT_SIZE", text)) {
                char megabytes[16];
                std::snprintf(megabytes, sizeof megabytes, "%u",
                              static_cast<unsigned>(signedNumberOf(text) / 2048));
                d.mountPoints += std::string(megabytes) + " MB" + " ";
            }
            if (GetValueForAttribute(extent, "ATTR_NAME_DISK_EXTENT_NUMBER", text))
                d.mountPoints += " Partition Number " + text + " ";
        }
    }
};

QorBasicLogicalDrive::QorBasicLogicalDrive(Common::shared_ptr<Core::Device> device, QorLogicalDriveInfo* info,
                                           QorAdapter* adapter, unsigned long number, EnumRaidLevel raidLevelIN,
                                           unsigned long long dataSpaceIN, EnumLogicalDeviceState stateIN)
    : BasicLogicalDrive(adapter, nullptr, number, stateIN, raidLevelIN, dataSpaceIN, 0, false,
                        LD_CACHE_NOT_SUPPORTED, false, false),
      controller(adapter), frameworkDevice(device), description(info)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, FrameworkScope);
    logicalName[0] = '\0';
    driveLetter = "NA";
    if (!device)
        return;
    QorFrameworkLogicalDrive steps{*this, frameworkDevice, controller};
    steps.numberAndName();
    steps.levelAndSizes();
    steps.fullStripe(steps.dataDrives());
    steps.stateAndTexts();
    steps.bootVolume();
    steps.operatingSystemView();
}
