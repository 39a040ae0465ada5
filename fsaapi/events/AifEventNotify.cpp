// Decoding of one event record: the firmware event type picks the API's
// event code and how the details are filled; the record's group kind
// gives the event's group on adapters that group their events.
#include "fsaapi/events/AifEventParsing.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/events/AifEventDecoder.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"
#include "fsaapi/partitions/CtPartitionCache.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"

namespace {

// How the details of a firmware type with a fixed code are filled.
enum class Fill : uint8_t {
    None,
    AddressR4,       // the address of logical drive r4
    DeviceR4,        // the address of the device of handle r4
    DeviceR124,      // the address of the device of handle r124
    Word0R4,         // word 0 = r4
    Word0R4Word1R8,  // word 0 = r4, word 1 = r8
    Own,             // decoded by the type's own code below
};

struct FirmwareEventType {
    uint32_t type;
    uint32_t code;
    Fill fill;
};

constexpr FirmwareEventType FirmwareEventTypes[] = {
    {1, FSA_EM_ADAPTER_TEXT, Fill::Own},
    {3, FSA_EM_CONFIG_CHANGE, Fill::None},
    {4, FSA_EM_CONTAINER_CHANGE, Fill::AddressR4},
    {5, FSA_EM_DISK_FAILURE, Fill::DeviceR4},
    {7, FSA_EM_CONTAINER_EVENT, Fill::Own},
    {8, FSA_EM_FILE_SYSTEM_CHANGE, Fill::AddressR4},
    {9, FSA_EM_ADAPTER_PAUSED, Fill::None},
    {10, FSA_EM_ADAPTER_RESUMED, Fill::None},
    {11, FSA_EM_FAILOVER_CHANGE, Fill::Own},
    {12, FSA_EM_CONTAINER_EVENT, Fill::Own},
    {13, FSA_EM_ENCLOSURE_MANAGEMENT, Fill::Own},
    {14, FSA_EM_BATTERY_CHANGE, Fill::Own},
    {15, FSA_EM_CONTAINER_ADD, Fill::AddressR4},
    {16, FSA_EM_CONTAINER_DELETE, Fill::AddressR4},
    {18, FSA_EM_BATT_RECOND_REQD, Fill::None},
    {19, FSA_EM_CLUSTER, Fill::Own},
    {21, FSA_EM_CONTAINER_SCSI_EVENT, Fill::Own},
    {22, FSA_EM_ENHANCED_BATTERY_CHANGE, Fill::Own},
    {23, FSA_EM_EXPANDED_EVENT, Fill::Own},
    {24, FSA_EM_CONTAINER_EVENT, Fill::Own},
    {25, FSA_EM_GENERAL_UPDATE_EVENT, Fill::Own},
    {26, FSA_EM_GENERAL_UPDATE_EVENT, Fill::Own},
    {27, FSA_EM_GENERAL_UPDATE_EVENT, Fill::Own},
    {28, FSA_EM_GENERAL_UPDATE_EVENT, Fill::Own},
    {29, FSA_EM_CONTAINER_EVENT, Fill::Own},
    {30, FSA_EM_JBOD_ADD, Fill::DeviceR4},
    {31, FSA_EM_JBOD_DELETE, Fill::DeviceR4},
    {32, FSA_EM_GENERAL_UPDATE_EVENT, Fill::Own},
    {33, FSA_EM_GENERAL_UPDATE_EVENT, Fill::Own},
    {34, FSA_EM_SSD_BIG_FOR_RRC_REPLACEMENT, Fill::None},
    {35, FSA_EM_SSD_REPLACED_IN_RRC_POOL, Fill::None},
    {36, FSA_EM_SSD_WEAROUT_THRESHOLD_REACHED, Fill::None},
    {37, FSA_EM_SSD_CONTAINER_WBC_OFFLINE, Fill::AddressR4},
    {38, FSA_EM_TEMBRA_WC_ENABLE, Fill::DeviceR4},
    {39, FSA_EM_TEMBRA_WC_DISABLE, Fill::DeviceR4},
    {40, FSA_EM_TEMBRA_VERIFY, Fill::Own},
    {41, FSA_EM_TEMBRA_VERIFY, Fill::Own},
    {42, FSA_EM_QBK310_BU_MGR_EVENT, Fill::Word0R4Word1R8},
    {43, FSA_EM_TEMBRA_VERIFY, Fill::Own},
    {44, FSA_EM_FW_UPDATE, Fill::Word0R4},
    {45, FSA_WC_RUNTIME_CHANGE, Fill::Word0R4},
    {46, FSA_TEMBRA_PROTECT_CHANGE, Fill::Word0R4},
    {47, FSA_EM_DISK_CACHE_WC_CHANGE, Fill::DeviceR124},
    {48, FSA_EM_RESCAN_COMPLETE_EVENT, Fill::None},
    {49, FSA_CONTROLLER_DDR_STATE_CHANGE, Fill::Own},
    {50, FSA_CONTAINER_CACHE_CHANGE, Fill::Word0R4Word1R8},
    {54, FSA_RESET_STATISTICS_COUNTERS_EVENT, Fill::None},
    {55, FSA_CONFIG_HOT_SPARE_CHANGE, Fill::Own},
    {56, FSA_TEMBRA_POOL_UNSUPPORT_EVENT, Fill::None},
    {57, FSA_CONTAINER_PM_CONFIG_CHANGE, Fill::AddressR4},
    {59, FSA_EM_PHY_DEV_EVENT, Fill::DeviceR4},
    {60, FSA_EM_HBA_CONN_MODE_CHANGE, Fill::Own},
    {61, FSA_EM_MIXED_MODE_DEVICE_DROP_EVENT, Fill::DeviceR4},
    {203, FSA_RAW_DRIVE_REMOVE, Fill::DeviceR124},
    {204, FSA_EM_OSTQUIN_DISK_ADD, Fill::DeviceR4},
    {205, FSA_EM_OSTQUIN_DISK_REMOVE, Fill::DeviceR4},
};

constexpr uint32_t ContainerScsiEventType = 21;
constexpr uint32_t ContainerScsiKnownKind = 41;
constexpr unsigned AifGroupingOption = 29; // fsaSupportedOptions4: events carry their group

// The container number of a firmware logical-device handle (-1 when the
// adapter's lists do not hold it).
uint32_t containerOfHandle(FSAAPI_CONTEXT* context, uint32_t handle)
{
    return static_cast<uint32_t>(CT_FindCtrNumFromHandle(context, handle));
}

// True when the record names a logical drive the adapter cannot have.
bool aboveHighestContainer(const FSAAPI_CONTEXT* context, uint32_t number)
{
    // A highest number of -1 (no logical drives) makes every number too high.
    const int64_t highest = static_cast<int32_t>(context->m_generalInfo.fsaMaxContainerNumber);
    return static_cast<int64_t>(number) > highest;
}

// Types whose details follow their own rule.
void decodeOwn(AifEventDecoder& d, uint32_t type)
{
    switch (type) {
    case 1: // the adapter's text
        d.copyRecord(4, 0, FSA_EVENT_DETAILS::Size);
        break;
    case 7:
        DecodeContainerEvent(d);
        break;
    case 12:
        d.address(0, d.r(4));
        d.word(3, 19);
        break;
    case 13:
        DecodeEnclosureEvent(d);
        break;
    case 14:
        DecodeBatteryChange(d);
        break;
    case 19: {
        const uint32_t state = d.r(4);
        d.word(0, state == 1 ? 2 : state == 2 ? 1 : 100);
        break;
    }
    case 21: {
        d.device(12, d.r(12));
        d.address(0, d.r(4));
        const uint32_t kind = d.r(8);
        if (kind == ContainerScsiKnownKind)
            d.word(16, 0);
        else
            d.unrecognizedSubkind(ContainerScsiEventType, kind);
        break;
    }
    case 22:
        DecodeEnhancedBatteryChange(d);
        break;
    case 23: {
        if (d.size < AIF_EXPANDED_EVENT_OFFSET)
            FsaThrow(FSA_STS_FAILURE);
        FSA_EXPANDED_EVENT_INFO info{};
        ParseAifExpandedEventNotifyFib(d.lookup, d.serial(), static_cast<const unsigned char*>(d.bytes) + AIF_EXPANDED_EVENT_OFFSET,
                                       d.size - AIF_EXPANDED_EVENT_OFFSET, &info);
        d.out.copy(0, &info, sizeof info);
        break;
    }
    case 24:
        d.address(0, d.r(4));
        d.word(3, 29);
        break;
    case 25:
    case 26:
        d.word(0, 3);
        d.word(1, type == 25 ? 1 : 0);
        d.out.u16(8, d.record.u16(4));
        d.out.u16(10, d.record.u16(8));
        d.out.u16(12, d.record.u16(10));
        break;
    case 27:
        d.word(0, 2);
        break;
    case 28:
        d.word(0, 4);
        d.word(1, d.r(4));
        d.word(2, d.r(8));
        break;
    case 29:
        d.address(0, d.r(4));
        d.word(3, d.record.u16(8) == 0 ? 31 : 30);
        break;
    case 32:
        d.word(0, 5);
        d.out.u16(4, 1);
        d.out.u16(6, d.record.u16(8));
        d.word(2, containerOfHandle(d.context, d.r(4)));
        break;
    case 33: {
        d.word(0, 5);
        d.out.u16(4, 2);
        d.word(2, containerOfHandle(d.context, d.r(4)));
        if (const FsaQorIoPhyDevInfo* device = FsaGetPhyDevFromHandle(d.context, d.r(8))) {
            const FsaByteReader record = device->reader();
            d.word(3, record.u32(12));
            d.word(4, record.u32(16));
        }
        break;
    }
    case 40:
        d.word(0, 1);
        d.copyRecord(4, 4, 16);
        break;
    case 41:
        d.word(0, 0);
        d.copyRecord(4, 4, 8);
        break;
    case 43:
        d.word(0, 2);
        d.copyRecord(4, 4, 8);
        break;
    case 49: {
        const uint32_t state = d.r(4);
        d.word(0, state == 1 ? 0 : state == 2 ? 1 : 2);
        break;
    }
    case 55:
        DecodeHotSpareChange(d);
        break;
    case 60:
        d.copyRecord(4, 0, 3);
        break;
    default:
        break;
    }
}

void decodeByType(AifEventDecoder& d, const FirmwareEventType& entry)
{
    d.code = entry.code;
    switch (entry.fill) {
    case Fill::None:
        break;
    case Fill::AddressR4:
        d.address(0, d.r(4));
        break;
    case Fill::DeviceR4:
        d.device(0, d.r(4));
        break;
    case Fill::DeviceR124:
        d.device(0, d.r(AIF_EVENT_GROUP_OBJECT_OFFSET));
        break;
    case Fill::Word0R4:
        d.word(0, d.r(4));
        break;
    case Fill::Word0R4Word1R8:
        d.word(0, d.r(4));
        d.word(1, d.r(8));
        break;
    case Fill::Own:
        decodeOwn(d, entry.type);
        break;
    }
}

// The event's group, on adapters that group their events.
tag_FSA_EVENT_GROUP_INFO decodeGroup(const AifEventDecoder& d)
{
    tag_FSA_EVENT_GROUP_INFO group{};
    if (!FsaBit(d.context->m_generalInfo.fsaSupportedOptions4, AifGroupingOption))
        return group;
    const uint32_t kind = d.r(AIF_EVENT_GROUP_KIND_OFFSET);
    FsaByteWriter out(&group, sizeof group);
    switch (kind) {
    case 0:
        group.groupKind = FSA_EVENT_GROUP_NONE;
        break;
    case 1:
        group.groupKind = FSA_EVENT_GROUP_ADAPTER;
        out.u32(4, d.r(AIF_EVENT_GROUP_OBJECT_OFFSET));
        break;
    case 2:
        group.groupKind = FSA_EVENT_GROUP_PHYSICALDRIVE;
        FillStorageDevice(out, 4, d.lookup, d.r(AIF_EVENT_GROUP_OBJECT_OFFSET));
        break;
    case 3:
        group.groupKind = FSA_EVENT_GROUP_LOGICALDRIVE;
        FillContainerAddress(out, 4, d.lookup, d.r(AIF_EVENT_GROUP_OBJECT_OFFSET));
        break;
    case 255:
        group.groupKind = FSA_EVENT_GROUP_SYSTEM;
        break;
    default:
        group.groupKind = FSA_EVENT_GROUP_UNRECOGNISED;
        break;
    }
    return group;
}

} // namespace

bool ParseAifEventNotifyFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* secondContext, const void* record,
                            size_t recordSize, uint32_t* eventCode, FSA_EVENT_DETAILS* details,
                            tag_FSA_EVENT_GROUP_INFO* group)
{
    if (context == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    AifEventDecoder d(context, secondContext, record, recordSize);
    const uint32_t type = d.r(AIF_EVENT_TYPE_OFFSET);
    bool accepted = true;
    tag_FSA_EVENT_GROUP_INFO decodedGroup{};
    const FirmwareEventType* entry = FindEventTableEntry(FirmwareEventTypes, &FirmwareEventType::type, type);
    if (entry == nullptr) {
        d.code = FSA_EM_UNRECOGNIZED_FW_EVENT;
        d.word(0, 1);
        d.word(1, type);
    } else if (type == 11) {
        d.code = FSA_EM_FAILOVER_CHANGE;
        const uint32_t number = d.r(4);
        // A number the adapter cannot have is not looked up at all.
        accepted = !aboveHighestContainer(context, number);
        if (accepted)
            d.address(0, number);
    } else {
        decodeByType(d, *entry);
    }
    if (accepted)
        decodedGroup = decodeGroup(d);

    if (eventCode != nullptr)
        *eventCode = d.code;
    if (details != nullptr)
        *details = d.details;
    if (group != nullptr)
        *group = decodedGroup;
    return accepted;
}
