// A hard drive of a framework-family controller, built from its framework
// device: identity, drive type and status, link speed from its PHY
// children, interface, SSD texts, the volume that exposes it, connectors
// and its boot role. The constructor only reads the device's attributes,
// children and associations; a missing attribute leaves its field as the
// earlier steps set it.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorTextCodes.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "transport/records/ata/AtaIdentifyLayout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr const char* LinkRateUnknown = "ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN";
constexpr const char* PhyNotAttached = "ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED";
constexpr const char* VolumeAssociation = "ASSOCIATION_STORAGE_VOLUME_DEVICE";
constexpr const char* PortAssociation = "ASSOCIATION_PORT_DEVICE";
constexpr std::size_t VendorFieldLength = 8;
constexpr unsigned long UnknownBay = 255;

struct DriveType {
    const char* value;
    int state;
    int configType;
};
// By "ATTR_NAME_DRIVE_TYPE"; a configuration type of -1 keeps 20.
constexpr DriveType DriveTypes[] = {
    {"ATTR_VALUE_DRIVE_TYPE_DATA", 1, 0},     {"ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", 0, 2},
    {"ATTR_VALUE_DRIVE_TYPE_SPARE", 4, 5},    {"ATTR_VALUE_DRIVE_TYPE_HBA_MODE", 10, 3},
    {"ATTR_VALUE_DRIVE_TYPE_4KN", 0, -1},     {"ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING", 0, 4},
};

using QorTextCodes::TextCode;
using QorTextCodes::codeOf;
using QorTextCodes::numberOf;

constexpr TextCode StatusStates[] = {
    {"ATTR_VALUE_STATUS_FAILED", 2},
    {"ATTR_VALUE_STATUS_ERASE_COMPLETED", 12},
    {"ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", 13},
};
// Speed offsets from the interface's first rate (300 SATA, 400 SAS).
constexpr TextCode LinkRates[] = {
    {"ATTR_VALUE_NEGOTIATED_LINK_RATE_1_5_GBPS", 0},
    {"ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS", 1},
    {"ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS", 2},
    {"ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS", 3},
};
constexpr TextCode Interfaces[] = {
    {"ATTR_VALUE_INTERFACE_SATA", CHANNEL_TYPE_SATA},
    {"ATTR_VALUE_INTERFACE_SAS", CHANNEL_TYPE_SAS},
    {"ATTR_VALUE_INTERFACE_SAS_SSD", CHANNEL_TYPE_SAS_SSD},
    {"ATTR_VALUE_INTERFACE_SATA_SSD", CHANNEL_TYPE_SATA_SSD},
};
constexpr TextCode PortModes[] = {
    {"ATTR_VALUE_PORT_MODE_BRISNEL", 2},
    {"ATTR_VALUE_PORT_MODE_HBA", 1},
    {"ATTR_VALUE_PORT_MODE_MIXED", 3},
};

std::string readable(const char* name, const std::string& value) { return QorTextCodes::displayed(name, value); }

// Copies `text` into a fixed field of `size` bytes, cut to fit, always
// terminated.
template <std::size_t N>
void copyField(char (&field)[N], std::string_view text)
{
    std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

} // namespace

constexpr auto AtaIdentifyCommandSetsSupportedWord = StructureLayouts::AtaIdentifyLayout::word("CommandSetsSupported");

// The construction steps, in their order. Attributes are read where the
// device holds them: a text is copied only into the field it fills.
struct QorFrameworkDrive {
    QorHardDrive& d;
    const Common::shared_ptr<Core::Device>& device;
    std::string scratch;

    const std::string* read(const char* name) { return AttributeText(*device, name, scratch); }
    bool is(const char* name, const char* value) const { return device->hasAttributeAndIs(name, value); }

    void identity()
    {
        if (const std::string* text = read("ATTR_NAME_DEVICE_NUMBER")) {
            d.address.setDeviceID(numberOf(*text));
            d.scsiID = numberOf(*text);
        }
        if (const std::string* text = read("ATTR_NAME_BAY"))
            d.setSlotID(*text == "ATTR_VALUE_BAY_UNKNOWN" ? UnknownBay : static_cast<unsigned long>(numberOf(*text)));
        if (const std::string* text = read("ATTR_NAME_PORT"))
            d.setConnectorName(*text);
        if (const std::string* text = read("ATTR_NAME_SERIAL_NUMBER"))
            d.setSerialNumber(text->c_str());
        if (const std::string* text = read("ATTR_NAME_DRIVE_MODEL")) {
            // The framework's model text starts with the 8-character vendor
            // field; a shorter text is all vendor.
            d.setVendor(text->substr(0, VendorFieldLength).c_str());
            d.setModel(text->size() > VendorFieldLength ? text->c_str() + VendorFieldLength : "");
        }
        if (const std::string* text = read("ATTR_NAME_WWID"))
            copyField(d.wwn, *text);
        if (const std::string* text = read("ATTR_NAME_BLOCK_SIZE"))
            d.blockSize = numberOf(*text);
    }

    void typeAndStatus()
    {
        const std::string* found = read("ATTR_NAME_DRIVE_TYPE");
        if (found == nullptr)
            return;
        const std::string& type = *found;
        int state = 20;
        int configType = 20;
        for (const DriveType& row : DriveTypes) {
            if (type == row.value) {
                state = row.state;
                if (row.configType >= 0)
                    configType = row.configType;
            }
        }
        if (type == "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING")
            d.bDriveInTransitToHBAMode = true;
        std::string statusCopy;
        const std::string* held = AttributeText(*device, "ATTR_NAME_STATUS", statusCopy);
        const std::string& status = held == nullptr ? statusCopy : *held;
        if (status != "ATTR_VALUE_STATUS_OK" && !codeOf(StatusStates, status, state))
            state = 20;
        d.setStateProperty(static_cast<EnumPhysicalDeviceState>(state));
        d.setDriveConfigType(static_cast<EnumPDConfigurationType>(configType));
        d.brisnelHDStatus = readable("ATTR_NAME_STATUS", status);
    }

    void linkSpeed()
    {
        // The rates are the PHYs' own texts (or the not-attached text); a
        // value held as something other than a text is kept in a copy.
        std::string rateCopy[2];
        std::string_view rate0;
        std::string_view rate1;
        std::string number;
        for (auto it = device->beginChild(); it != device->endChild(); ++it) {
            const Common::shared_ptr<Core::Device>& child = *it;
            if (!child || !child->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHY"))
                continue;
            const std::string_view phy = AttributeTextOrEmpty(*child, "ATTR_NAME_PHY_NUMBER", number);
            const int slot = phy == "0" ? 0 : phy == "1" ? 1 : -1;
            if (slot < 0)
                continue;
            std::string_view rate = PhyNotAttached;
            if (child->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"))
                rate = AttributeTextOrEmpty(*child, "ATTR_NAME_NEGOTIATED_LINK_RATE", rateCopy[slot]);
            (slot == 0 ? rate0 : rate1) = rate;
        }

        int code = 0;
        const std::string* text = read("ATTR_NAME_INTERFACE");
        if (text != nullptr && codeOf(Interfaces, *text, code)) {
            d.setInterfaceType(static_cast<EnumChannelType>(code));
            if (code == CHANNEL_TYPE_SAS_SSD || code == CHANNEL_TYPE_SATA_SSD)
                d.nonSpinning = true;
        }

        EnumChannelType interface = d.getInterfaceType();
        const std::string_view* chosen = nullptr;
        int first = 0;
        if (interface == CHANNEL_TYPE_SATA || interface == CHANNEL_TYPE_SATA_SSD) {
            first = 300;
            if (rate0.empty())
                chosen = &rate1;
            else if (rate1.empty())
                chosen = &rate0;
        } else if (interface == CHANNEL_TYPE_SAS || interface == CHANNEL_TYPE_SAS_SSD) {
            first = 400;
            if (rate0 == LinkRateUnknown || rate0.empty())
                chosen = &rate1;
            else if (rate1 == LinkRateUnknown || rate1.empty())
                chosen = &rate0;
        }
        if (chosen != nullptr) {
            int offset = 0;
            if (codeOf(LinkRates, *chosen, offset))
                d.setNegotiatedSpeed(static_cast<EnumSpeed>(first + offset));
            else if (first == 300 && *chosen == LinkRateUnknown)
                d.setNegotiatedSpeed(SPEED_UNSET);
        }
        if (rate0 == LinkRateUnknown && rate1 == LinkRateUnknown)
            d.setNegotiatedSpeed(SPEED_UNSET);
    }

    void sizesAndTexts()
    {
        if (const std::string* text = read("ATTR_NAME_MARKETING_BLOCKS"))
            d.setSize(numberOf(*text));
        if (is("ATTR_NAME_NCQ_ENABLED", "ATTR_VALUE_NCQ_ENABLED_TRUE"))
            d.sataNCQEnabled = true;
        if (const std::string* text = read("ATTR_NAME_UNIQUE_ID"))
            d.m_uniqueId = *text;
        if (is("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"))
            d.taskInProgress = true;
        if (const std::string* text = read("ATTR_NAME_FIRMWARE_REVISION"))
            d.setFirmwareLevel(text->c_str());
        struct ReadableText {
            const char* name;
            std::string HardDrive::*field;
        };
        static const ReadableText texts[] = {
            {"ATTR_NAME_ROTATIONAL_SPEED", &HardDrive::rotationalSpeed},
            {"ATTR_NAME_CURRENT_TEMPERATURE", &HardDrive::currentTemperature},
            {"ATTR_NAME_MAXIMUM_TEMPERATURE", &HardDrive::maximumTemperature},
            {"ATTR_NAME_PHY_COUNT", &HardDrive::phyCount},
        };
        for (const ReadableText& row : texts) {
            if (const std::string* text = read(row.name))
                d.*(row.field) = readable(row.name, *text);
        }
        const std::string* text = read("ATTR_NAME_DRIVE_AUTHENTICATION_STATUS");
        if (text != nullptr && *text != "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK")
            d.driveAuthenticationStatus = readable("ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", *text);
        if (is("ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"))
            d.ssdSmartTripWearout = true;
        if ((text = read("ATTR_NAME_TOTAL_BLOCKS")) != nullptr)
            d.numOfUsableBlocks = numberOf(*text);
        if ((text = read("ATTR_NAME_EXINFO_SSD_UTILIZATION")) != nullptr) {
            char remaining[32];
            std::snprintf(remaining, sizeof remaining, "%01.2f", 100.0 - std::strtod(text->c_str(), nullptr));
            d.usageRemaining = remaining;
        }
        if ((text = read("ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT")) != nullptr)
            d.estimatedLifeRemainingBasedOnWorkloadToDate = *text;
    }

    void security()
    {
        unsigned long word = 0;
        // Word 82 bit 1: the security feature set is supported, whether
        // or not a password is set now (word 85 bit 1 tells that).
        Ret ret = d.GetSataIdentifyWord(AtaIdentifyCommandSetsSupportedWord, &word);
        if (ret.ReturnCode == 0 && (word & 0x2u) != 0)
            d.ataSecuritySupport = true;
        if (const std::string* text = read("ATTR_NAME_EXINFO_POWER_ON_HOURS"))
            d.powerOnHours = *text;
    }

    void volume()
    {
        d.connectorIDVec.clear();
        // A drive exposed by no volume makes no empty handle (which would
        // hold a count block of its own).
        if (!device->hasAssociation(VolumeAssociation))
            return;
        const Common::shared_ptr<Core::DeviceAssociation> volumes = device->getAssociation(VolumeAssociation);
        if (!volumes)
            return;
        if (volumes->beginDevice() != volumes->endDevice()) {
            const Common::shared_ptr<Core::Device>& first = *volumes->beginDevice();
            copyField(d.hardDriveAccessName,
                      first ? AttributeTextOrEmpty(*first, "ATTR_NAME_DRIVE_ACCESS_NAME", scratch) : "");
        }
        for (auto it = volumes->beginDevice(); it != volumes->endDevice(); ++it) {
            if (!*it)
                continue;
            for (auto child = (*it)->beginChild(); child != (*it)->endChild(); ++child) {
                if (*child && (*child)->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DISK_EXTENT") &&
                    (*child)->hasAttribute("ATTR_NAME_DISK_EXTENT_MOUNT_POINT")) {
                    d.setStateProperty(PD_STATE_RAW_PASS_THROUGH);
                    break;
                }
            }
        }
    }

    void connectors()
    {
        QorAdapter* adapter = d.m_pQorAdapter;
        if (adapter == nullptr)
            return;
        unsigned long count = adapter->getConnectorCount();
        std::string connectorText;
        if (device->hasAssociation(PortAssociation)) {
            Common::shared_ptr<Core::DeviceAssociation> ports = device->getAssociation(PortAssociation);
            if (!ports)
                return;
            for (auto it = ports->beginDevice(); it != ports->endDevice(); ++it) {
                if (!*it || !(*it)->hasAttribute("ATTR_NAME_UNIQUE_ID"))
                    continue;
                const std::string_view portId = AttributeTextOrEmpty(**it, "ATTR_NAME_UNIQUE_ID", scratch);
                for (unsigned long i = 0; i < count; ++i) {
                    SASConnector* connector = adapter->getSASConnector(i);
                    if (connector == nullptr || !connector->getDevice() ||
                        AttributeTextOrEmpty(*connector->getDevice(), "ATTR_NAME_UNIQUE_ID", connectorText) != portId)
                        continue;
                    link(*connector);
                    d.setConnectorID(connector->getConnectorID());
                }
            }
        } else if (is("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED")) {
            const std::string_view port = AttributeTextOrEmpty(*device, "ATTR_NAME_PORT", scratch);
            for (unsigned long i = 0; i < count; ++i) {
                SASConnector* connector = adapter->getSASConnector(i);
                if (connector != nullptr && connector->getDevice() &&
                    AttributeTextOrEmpty(*connector->getDevice(), "ATTR_NAME_PORT_NAME", connectorText) == port)
                    link(*connector);
            }
        }
    }

    void link(SASConnector& connector)
    {
        d.setConnectorIDVec(static_cast<int>(connector.getConnectorID()));
        connector.addHardDriveVector(&d);
    }

    void portModeAndBoot()
    {
        int code = 0;
        const std::string* text = read("ATTR_NAME_PORT_MODE");
        if (text != nullptr && codeOf(PortModes, *text, code))
            d.hdConnFunctionalMode = static_cast<EnumConnFunctionalMode>(code);

        QorAdapter* adapter = d.m_pQorAdapter;
        const std::string_view id = AttributeTextOrEmpty(*device, "ATTR_NAME_DRIVE_UNIQUE_ID", scratch);
        // The drive's own name, made only for a boot drive.
        char own[32];
        auto ownName = [&]() -> const char* {
            std::snprintf(own, sizeof own, "Physical device %d:%d", static_cast<int>(d.address.getChannelID()),
                          static_cast<int>(d.address.getDeviceID()));
            return own;
        };
        if (adapter != nullptr && id == adapter->getPrimaryBootVolume()) {
            d.bootType = BOOT_PRIMARY;
            adapter->setPrimaryBootVolume(ownName());
        } else if (adapter != nullptr && id == adapter->getSecondaryBootVolume()) {
            d.bootType = BOOT_SECONDARY;
            adapter->setSecondaryBootVolume(ownName());
        } else {
            d.bootType = BOOT_NONE;
        }
    }

    // A ready drive's whole space as one free stretch, of the type the
    // free-space arithmetic does not count as used.
    void freeChunk()
    {
        if (d.getState() != PD_STATE_READY)
            return;
        const std::string* text = read("ATTR_NAME_TOTAL_BLOCKS");
        d.addChild(new QorChunk(nullptr, &d, static_cast<LogicalDrive*>(nullptr), 0, text == nullptr ? 0 : numberOf(*text),
                                CHUNK_TYPE_UNASSIGNED_FREE, 0, CHUNK_STATE_PRESENT, 0, 0));
    }
};

QorHardDrive::QorHardDrive(QorAdapter* adapter, Channel* channel, Common::shared_ptr<Core::Device> device,
                           unsigned long deviceID)
    : HardDrive(adapter, channel, deviceID, 0, PD_STATE_READY, const_cast<char*>(""), const_cast<char*>(""),
                const_cast<char*>(""), const_cast<char*>(""), false, static_cast<EnumHardDriveCacheMode>(4), false,
                false, false, const_cast<char*>(""), false),
      m_pQorAdapter(adapter),
      m_pDevice(device),
      scsiDeviceType(1)
{
    bDriveInTransitToHBAMode = false;
    maxUsableBlocks = 0;
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorHardDrive::QorHardDrive(QorAdapter *pQorAdapterIN, Channel *channelIN, Core::DevicePtr "
                          "pDevice...)");
    // The attachment record carries the drive's pass-through requests; it
    // attaches itself to the drive.
    new QorPhysicalDeviceAttach(channel, this, nullptr, nullptr);
    setFirmwareLevel("NA");
    setFruNumber("0");
    address.setChannelID(0);
    if (!device)
        return;
    QorFrameworkDrive steps{*this, m_pDevice, {}};
    steps.identity();
    steps.typeAndStatus();
    steps.linkSpeed();
    steps.sizesAndTexts();
    steps.security();
    steps.volume();
    steps.connectors();
    steps.portModeAndBoot();
    steps.freeChunk();
}
