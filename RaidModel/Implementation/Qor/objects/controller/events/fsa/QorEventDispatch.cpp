#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEventDispatch.h"

#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEvent.h"
#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEventFields.h"
#include "fsaapi/events/FsaEventRecords.h"

using namespace QorEventFields;

namespace {

enum class Decoder {
    Base,
    AdapterText,
    Container,
    HotSpareChange,
    EnclosureManagement,
    BatteryChange,
    JobProgress,
    Smart,
    HbaConnectorModeChange,
    DiskSet,
    ContainerScsi,
    EnhancedBatteryChange,
    SuperCapManager,
    FwUpdate,
    WCacheRuntime,
    TembraProtectChange,
    Expanded,
    GeneralUpdate,
    Tembra3,
    UnrecognizedFw,
    ControllerDDRStateChange,
    ContainerCacheChange,
};

enum class AddressRule {
    None,
    Device,        // channel = word at 16, device = word at 20
    LogicalDrive,  // logical drive = word at 8
    HotSpare,      // logical drive at 8, channel at 36, device at 40
    JobProgress,   // by the task's target kind
};

struct EventKind {
    uint32_t type;
    Decoder decoder;
    AddressRule rule;
};

constexpr EventKind EventKinds[] = {
    {FSA_EM_DISK_FAILURE, Decoder::Base, AddressRule::Device},
    {FSA_EM_JBOD_ADD, Decoder::Base, AddressRule::Device},
    {FSA_EM_JBOD_DELETE, Decoder::Base, AddressRule::Device},
    {FSA_EM_ADAPTER_TEXT, Decoder::AdapterText, AddressRule::None},
    {FSA_EM_CONTAINER_CHANGE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_DRIVE_LETTER_CHANGE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_FILE_SYSTEM_CHANGE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_CONTAINER_EVENT, Decoder::Container, AddressRule::LogicalDrive},
    {FSA_EM_FAILOVER_CHANGE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_CONFIG_HOT_SPARE_CHANGE, Decoder::HotSpareChange, AddressRule::HotSpare},
    {FSA_EM_ENCLOSURE_MANAGEMENT, Decoder::EnclosureManagement, AddressRule::None},
    {FSA_EM_BATTERY_CHANGE, Decoder::BatteryChange, AddressRule::None},
    {FSA_EM_JOB_PROGRESS, Decoder::JobProgress, AddressRule::JobProgress},
    {FSA_EM_CONTAINER_ADD, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_CONTAINER_DELETE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_SMART, Decoder::Smart, AddressRule::Device},
    {FSA_RAW_DRIVE_REMOVE, Decoder::Base, AddressRule::Device},
    {FSA_EM_PHY_DEV_EVENT, Decoder::Base, AddressRule::Device},
    {FSA_EM_HBA_CONN_MODE_CHANGE, Decoder::HbaConnectorModeChange, AddressRule::None},
    {FSA_EM_MIXED_MODE_DEVICE_DROP_EVENT, Decoder::Base, AddressRule::Device},
    {FSA_EM_PRIORITY_CHANGE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_DISK_SET, Decoder::DiskSet, AddressRule::None},
    {FSA_EM_DISK_CACHE_WC_CHANGE, Decoder::Base, AddressRule::Device},
    {FSA_EM_OSTQUIN_DISK_ADD, Decoder::Base, AddressRule::Device},
    {FSA_EM_OSTQUIN_DISK_REMOVE, Decoder::Base, AddressRule::Device},
    {FSA_EM_CONTAINER_SCSI_EVENT, Decoder::ContainerScsi, AddressRule::None},
    {FSA_EM_ENHANCED_BATTERY_CHANGE, Decoder::EnhancedBatteryChange, AddressRule::None},
    {FSA_EM_QBK310_BU_MGR_EVENT, Decoder::SuperCapManager, AddressRule::None},
    {FSA_EM_FW_UPDATE, Decoder::FwUpdate, AddressRule::None},
    {FSA_WC_RUNTIME_CHANGE, Decoder::WCacheRuntime, AddressRule::None},
    {FSA_TEMBRA_PROTECT_CHANGE, Decoder::TembraProtectChange, AddressRule::None},
    {FSA_CONTAINER_PM_CONFIG_CHANGE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_EXPANDED_EVENT, Decoder::Expanded, AddressRule::None},
    {FSA_EM_GENERAL_UPDATE_EVENT, Decoder::GeneralUpdate, AddressRule::None},
    {FSA_EM_SSD_CONTAINER_WBC_OFFLINE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_TEMBRA_WC_ENABLE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_TEMBRA_WC_DISABLE, Decoder::Base, AddressRule::LogicalDrive},
    {FSA_EM_TEMBRA_VERIFY, Decoder::Tembra3, AddressRule::None},
    {FSA_EM_UNRECOGNIZED_FW_EVENT, Decoder::UnrecognizedFw, AddressRule::None},
    {FSA_CONTROLLER_DDR_STATE_CHANGE, Decoder::ControllerDDRStateChange, AddressRule::None},
    {FSA_CONTAINER_CACHE_CHANGE, Decoder::ContainerCacheChange, AddressRule::LogicalDrive},
};

constexpr EventKind BaseKind = {0, Decoder::Base, AddressRule::None};

const EventKind& kindOf(uint32_t type)
{
    for (const EventKind& kind : EventKinds)
        if (kind.type == type)
            return kind;
    return BaseKind;
}

constexpr uint32_t NoContainer = 0xFFFFFFFF;

void applyRule(AddressRule rule, const tag_FSA_EVENT& event, Addr& address)
{
    switch (rule) {
    case AddressRule::None:
        break;
    case AddressRule::Device:
        address.setChannelID(word(event, 16));
        address.setDeviceID(word(event, 20));
        break;
    case AddressRule::LogicalDrive:
        address.setLogicalDriveID(word(event, 8));
        break;
    case AddressRule::HotSpare:
        address.setLogicalDriveID(word(event, 8));
        address.setChannelID(word(event, 36));
        address.setDeviceID(word(event, 40));
        break;
    case AddressRule::JobProgress:
        if (word(event, 16) != 0) {
            const uint32_t container = word(event, 68);
            if (container != NoContainer)
                address.setLogicalDriveID(container);
        } else {
            address.setChannelID(word(event, 24));
            address.setDeviceID((static_cast<uint64_t>(word(event, 32)) << 16) | word(event, 28));
        }
        break;
    }
}

const char* decodeExpanded(const tag_FSA_EVENT& event, Addr& address, XMLWriter* writer)
{
    switch (word(event, 12)) {
    case 1:
        return QorExpandedFirmwareEvent(event, writer).getEventType();
    case 2:
        return QorExpandedScsiEvent(event, address, writer).getEventType();
    case 3:
        return QorExpandedContainerEvent(event, address, writer).getEventType();
    case 4:
        return QorExpandedClusterEvent(event, address, writer).getEventType();
    case 5:
        return QorExpandedEnclosureEvent(event, address, writer).getEventType();
    case 6:
        return QorExpandedGenericEvent(event, address, writer).getEventType();
    default:
        return QorExpandedEvent(event, writer).getEventType();
    }
}

const char* decode(Decoder decoder, const tag_FSA_EVENT& event, Addr& address, XMLWriter* writer)
{
    switch (decoder) {
    case Decoder::Base:
        return QorEvent(event, writer).getEventType();
    case Decoder::AdapterText:
        return QorAdapterTextEvent(event, writer).getEventType();
    case Decoder::Container:
        return QorContainerEvent(event, writer).getEventType();
    case Decoder::HotSpareChange:
        return QorHotSpareChangeEvent(event, writer).getEventType();
    case Decoder::EnclosureManagement:
        return QorEnclosureManagementEvent(event, writer).getEventType();
    case Decoder::BatteryChange:
        return QorBatteryChangeEvent(event, writer).getEventType();
    case Decoder::JobProgress:
        return QorJobProgressEvent(event, writer).getEventType();
    case Decoder::Smart:
        return QorSmartEvent(event, writer).getEventType();
    case Decoder::HbaConnectorModeChange:
        return QorHBAConnectorModeChangeEvent(event, writer).getEventType();
    case Decoder::DiskSet:
        return QorDiskSetEvent(event, writer).getEventType();
    case Decoder::ContainerScsi:
        return QorContainerScsiEvent(event, writer).getEventType();
    case Decoder::EnhancedBatteryChange:
        return QorEnhancedBatteryChangeEvent(event, writer).getEventType();
    case Decoder::SuperCapManager:
        return QorSuperCapManagerEvent(event, writer).getEventType();
    case Decoder::FwUpdate:
        return QorFwUpdateEvent(event, writer).getEventType();
    case Decoder::WCacheRuntime:
        return QorWCacheRuntimeEvent(event, writer).getEventType();
    case Decoder::TembraProtectChange:
        return QorTembraProtectChangeEvent(event, writer).getEventType();
    case Decoder::Expanded:
        return decodeExpanded(event, address, writer);
    case Decoder::GeneralUpdate:
        return QorGeneralUpdateEvent(event, address, writer).getEventType();
    case Decoder::Tembra3:
        return QorTembra3Event(event, writer).getEventType();
    case Decoder::UnrecognizedFw:
        return QorUnrecognizedFwEvent(event, writer).getEventType();
    case Decoder::ControllerDDRStateChange:
        return QorControllerDDRStateChangeEvent(event, writer).getEventType();
    case Decoder::ContainerCacheChange:
        return QorContainerCacheChangeEvent(event, writer).getEventType();
    }
    return QorEvent::UnknownType;
}

} // namespace

const char* QorDecodeEvent(const tag_FSA_EVENT& event, Addr& address, XMLWriter* writer)
{
    const EventKind& kind = kindOf(word(event, 0));
    const char* type = decode(kind.decoder, event, address, writer);
    applyRule(kind.rule, event, address);
    return type;
}
