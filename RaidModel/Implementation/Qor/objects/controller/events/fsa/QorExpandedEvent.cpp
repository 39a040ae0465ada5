// The decoders of expanded events: the group attributes, then the
// sub-type fields of the firmware, SCSI, container, cluster, enclosure and
// generic groups.
#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEvent.h"

#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEventFields.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <string>

using namespace QorEventFields;

namespace {

constexpr size_t GroupOffset = 12;
constexpr size_t SubTypeOffset = 16;

constexpr const char* GroupNames[] = {
    "FSA_EXE_UNKNOWN_GROUP",   "FSA_EXE_FIRMWARE_GROUP", "FSA_EXE_SCSI_GROUP",    "FSA_EXE_CONTAINER_GROUP",
    "FSA_EXE_CLUSTER_GROUP",   "FSA_EXE_ENCLOSURE_GROUP", "FSA_EXE_GENERIC_GROUP",
};

uint32_t subTypeOf(const tag_FSA_EVENT& event) { return word(event, SubTypeOffset); }

void writeText(XMLWriter* writer, const char* name, const tag_FSA_EVENT& event, size_t offset, size_t end = DetailsEnd)
{
    writer->writeString(name, text(event, offset, end).c_str());
}

void writeBytes(XMLWriter* writer, const char* name, const tag_FSA_EVENT& event, size_t offset, size_t width)
{
    const std::string data = bytes(event, offset, width);
    writer->writeBinary(name, data.data(), data.size());
}

// The sub-type attributes of a group whose only decoded sub-type is 1, a
// text at `textOffset`: the names of sub-types 1 and 0 and the fallback.
void writeGenericGroup(XMLWriter* writer, const tag_FSA_EVENT& event, const char* generic, const char* unknownZero,
                       const char* fallback, size_t textOffset)
{
    const uint32_t subType = subTypeOf(event);
    if (subType == 1) {
        writer->writeString("subType", generic);
        writer->writeUInt("subTypeCode", 1);
        writeText(writer, "text", event, textOffset);
    } else {
        writer->writeString("subType", subType == 0 ? unknownZero : fallback);
        writer->writeUInt("subTypeCode", subType);
    }
}

// --- the SCSI group ---
constexpr const char* ScsiSubTypes[] = {
    nullptr,
    "FSA_EXE_SCSI_GENERIC",
    "FSA_EXE_SCSI_BUS_RESET",
    "FSA_EXE_SCSI_NEXUS_DEAD",
    "FSA_EXE_SCSI_SPINUP_FAILED",
    "FSA_EXE_SCSI_MEDIUM_ERROR",
    "FSA_EXE_SCSI_BAD_BLOCK_REC",
    "FSA_EXE_SCSI_INVALID_IO_SIZE",
    "FSA_EXE_SCSI_DISABLING_CHANNEL",
    "FSA_EXE_SCSI_CANNOT_READY_DEVICE",
    "FSA_EXE_SCSI_CHANNEL_TIMEOUT",
    "FSA_EXE_SCSI_UNKNOWN_SENSE_DATA",
    "FSA_EXE_SCSI_SENSE_DATA",
    "FSA_EXE_SCSI_COMMAND_TIMEOUT",
    "FSA_EXE_SCSI_BAD_STRIPE_ERROR",
    "FSA_EXE_SCSI_IO_RATE_WARNING",
    "FSA_EXE_SCSI_NEW_DEVICE_FOUND",
};

constexpr const char* BbrPossibleNames[] = {
    nullptr,
    "FSA_EXE_SCSI_BBR_NOT_POSSIBLE",
    "FSA_EXE_SCSI_BBR_POSSIBLE",
    "FSA_EXE_SCSI_BBR_UNKNOWN",
};
constexpr const char* BbrEventNames[] = {
    nullptr,
    "FSA_EXE_SCSI_BBR_STARTING",
    "FSA_EXE_SCSI_BBR_COMPLETING",
    "FSA_EXE_SCSI_BBR_CONFLICTING_ACTIONS",
    "FSA_EXE_SCSI_BBR_FAILED",
};

// A coded value: its name and code, or the fallback name without a code.
template <size_t N>
void writeCoded(XMLWriter* writer, const char* const (&names)[N], uint32_t value, const char* typeName,
                const char* codeName, const char* fallback)
{
    const char* name = nameOf(names, value, nullptr);
    if (name == nullptr) {
        writer->writeString(typeName, fallback);
        return;
    }
    writer->writeString(typeName, name);
    writer->writeUInt(codeName, value);
}

void writeBbrPossible(XMLWriter* writer, uint32_t value)
{
    writeCoded(writer, BbrPossibleNames, value, "bbrPossibleType", "bbrPossibleCode", "UNKNOWN bbrPossibleType");
}

// The device of a SCSI-group event: channel and device into the address,
// the LUN as an attribute.
void deviceTail(XMLWriter* writer, const tag_FSA_EVENT& event, Addr& address)
{
    address.setChannelID(word(event, 20));
    address.setDeviceID(word(event, 24));
    writer->writeUInt("lun", word(event, 28));
}

// --- the container group ---
constexpr const char* ReplaceEventNames[] = {
    "FSA_EXE_UNKNOWN_EVENT",
    "FSA_EXE_REPLACE_SUCCESS",
    "FSA_EXE_REPLACE_TOO_SMALL",
    "FSA_EXE_REPLACE_DEDICATED_NON_EXIST",
};
constexpr const char* MetadataEventNames[] = {
    "FSA_EXE_METADATA_UNKNOWN_EVENT",
    "FSA_EXE_METADATA_READ_ERROR",
    "FSA_EXE_METADATA_CRC_FAILURE",
};

} // namespace

QorExpandedEvent::QorExpandedEvent(tag_FSA_EVENT const& event, XMLWriter* writer) : QorEvent(event, writer)
{
    const uint32_t group = word(event, GroupOffset);
    writer->writeString("groupType", nameOf(GroupNames, group, "INVALID_EXPANDED_EVENT"));
    writer->writeUInt("groupCode", group);
    writer->writeUInt("priority", word(event, 8));
}

QorExpandedFirmwareEvent::QorExpandedFirmwareEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorExpandedEvent(event, writer)
{
    const uint32_t subType = subTypeOf(event);
    switch (subType) {
    case 1:
        writer->writeString("subType", "FSA_EXE_FW_GENERIC");
        writer->writeUInt("subTypeCode", 1);
        writeText(writer, "filename", event, 20, 36);
        writer->writeUInt("line", word(event, 36));
        writeText(writer, "text", event, 40);
        break;
    case 4:
        writer->writeString("subType", "FSA_EXE_FW_PANIC");
        writer->writeUInt("subTypeCode", 4);
        writer->writeUInt("value", word(event, 20));
        break;
    case 0:
        writer->writeString("subType", "FSA_EXE_FW_UNKNOWN_SUBTYPE");
        writer->writeUInt("subTypeCode", 0);
        break;
    default:
        writer->writeString("subType", "UNKNOWN_EXPANDED_FIRMWARE_SUBTYPE");
        writer->writeUInt("subTypeCode", subType);
        break;
    }
}

QorExpandedScsiEvent::QorExpandedScsiEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer)
    : QorExpandedEvent(event, writer)
{
    const uint32_t subType = subTypeOf(event);
    if (subType == 0) {
        writer->writeString("subType", "FSA_EXE_SCSI_UNKNOWN_SUBTYPE");
        return;
    }
    const char* name = nameOf(ScsiSubTypes, subType, nullptr);
    if (name == nullptr) {
        writer->writeString("subType", "UNKNOWN_EXPANDED_SCSI_EVENT_SUBTYPE");
        return;
    }
    writer->writeString("subType", name);
    if (subType == 1) {
        // The generic sub-type writes its text before its code.
        writeText(writer, "text", event, 64);
        writer->writeUInt("subTypeCode", subType);
        return;
    }
    writer->writeUInt("subTypeCode", subType);
    switch (subType) {
    case 2:
        writer->writeUInt("bus", u8(event, 20));
        writer->writeUInt("isInBound", u8(event, 21));
        break;
    case 3:
        writer->writeUInt("bus", word(event, 64));
        deviceTail(writer, event, address);
        break;
    case 5:
        writeBbrPossible(writer, word(event, 64));
        writer->writeUInt("lbaStart", word(event, 68));
        writer->writeUInt("lbaEnd", word(event, 72));
        deviceTail(writer, event, address);
        break;
    case 6:
        writeCoded(writer, BbrEventNames, word(event, 64), "bbrEvtType", "bbrEvtCode", "UNKNOWN bbrEvtType");
        deviceTail(writer, event, address);
        break;
    case 7:
        writer->writeUInt("actualIoBytes", word(event, 64));
        writer->writeUInt("expectedIoBytes", word(event, 68));
        deviceTail(writer, event, address);
        break;
    case 8:
        writer->writeUInt("bus", u8(event, 20));
        writer->writeUInt("error", u8(event, 21));
        break;
    case 10:
        writer->writeUInt("bus", u8(event, 20));
        writer->writeUInt("commands", word(event, 24));
        break;
    case 11:
        writer->writeUInt("key", u8(event, 64));
        writer->writeUInt("asc", u8(event, 65));
        writer->writeUInt("ascq", u8(event, 66));
        deviceTail(writer, event, address);
        break;
    case 12:
        writeBytes(writer, "cdb", event, 64, 12);
        writeBytes(writer, "data", event, 76, 32);
        deviceTail(writer, event, address);
        break;
    case 13:
        writeBytes(writer, "cdb", event, 64, 12);
        deviceTail(writer, event, address);
        break;
    case 14:
        writeBbrPossible(writer, word(event, 32));
        writer->writeUInt("lbaStart", word(event, 36));
        writer->writeUInt("lbaEnd", word(event, 40));
        address.setLogicalDriveID(word(event, 20));
        break;
    default: // 4, 9, 15 and 16 carry the device only
        deviceTail(writer, event, address);
        break;
    }
}

QorExpandedContainerEvent::QorExpandedContainerEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer)
    : QorExpandedEvent(event, writer)
{
    const uint32_t subType = subTypeOf(event);
    auto head = [&](const char* name) {
        writer->writeString("subType", name);
        writer->writeUInt("subTypeCode", subType);
    };
    switch (subType) {
    case 0:
        head("FSA_EXE_CT_UNKNOWN_SUBTYPE");
        break;
    case 1:
        head("FSA_EXE_CT_GENERIC");
        writeText(writer, "text", event, 32);
        address.setLogicalDriveID(word(event, 20));
        break;
    case 2:
        head("FSA_EXE_CT_SCRUB_MEDIUM_ERROR");
        writer->writeUInt("errorCount", word(event, 32));
        address.setLogicalDriveID(word(event, 20));
        break;
    case 3:
        head("FSA_EXE_CT_PPI_UPDATE");
        writer->writeUInt("age", word(event, 20));
        break;
    case 4: {
        head("FSA_EXE_CT_REPLACED_HOTSPARE");
        const uint32_t replace = word(event, 20);
        writeCoded(writer, ReplaceEventNames, replace, "replaceEventType", "replaceEventCode",
                   "UNKNOWN replaceEventType");
        if (replace >= 1 && replace <= 3) {
            writer->writeUInt("hotSpareBusNumber", word(event, 24));
            writer->writeUInt("hotSpareID", word(event, 28));
            writer->writeUInt("hotSpareLUN", word(event, 32));
            if (replace == 1)
                writer->writeUInt("bIsDedicated", word(event, 80));
        }
        address.setLogicalDriveID(word(event, 68));
        break;
    }
    case 5: {
        head("FSA_EXE_CT_METADATA_ERROR");
        const uint32_t metadata = word(event, 64);
        writeCoded(writer, MetadataEventNames, metadata, "mDataEventType", "mDataEventCode",
                   "UNKNOWN mDataEventType");
        if (metadata == 1 || metadata == 2) {
            writer->writeUInt("memberWithErrorBusNumber", word(event, 20));
            writer->writeUInt("memberWithErrorID", word(event, 24));
            writer->writeUInt("memberWithErrorLUN", word(event, 28));
        }
        address.setChannelID(word(event, 20));
        address.setDeviceID(word(event, 24));
        break;
    }
    case 7:
        head("FSA_EXE_CT_SNAPSHOT_DEAD_BACKING");
        writer->writeUInt("reason", word(event, 32));
        address.setLogicalDriveID(word(event, 20));
        break;
    case 8:
        head("FSA_EXE_CT_SNAPSHOT_USED_TARGET_SPACE");
        writer->writeUInt("totalTargetChunks", word(event, 32));
        writer->writeUInt("usedTargetChunks", word(event, 36));
        writer->writeUInt("chunkSize", word(event, 40));
        address.setLogicalDriveID(word(event, 20));
        break;
    default: // 6 and above 8
        writer->writeString("subType", "FSA_EXE_CT_UNKNOWN_SUBTYPE");
        break;
    }
}

QorExpandedClusterEvent::QorExpandedClusterEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer)
    : QorExpandedEvent(event, writer)
{
    writeGenericGroup(writer, event, "FSA_EXE_CL_GENERIC", "FSA_EXE_CL_UNKNOWN_SUBTYPE",
                      "UNKNOWN_EXPANDED_CLUSTER_EVENT", 32);
    if (subTypeOf(event) == 1)
        address.setLogicalDriveID(word(event, 20));
}

QorExpandedEnclosureEvent::QorExpandedEnclosureEvent(tag_FSA_EVENT const& event, Addr&, XMLWriter* writer)
    : QorExpandedEvent(event, writer)
{
    writeGenericGroup(writer, event, "FSA_EXE_ENC_GENERIC", "FSA_EXE_ENC_UNKOWN_SUBTYPE",
                      "UNKNOWN_EXPANDED_ENCLOSURE_EVENT", 20);
}

QorExpandedGenericEvent::QorExpandedGenericEvent(tag_FSA_EVENT const& event, Addr&, XMLWriter* writer)
    : QorExpandedEvent(event, writer)
{
    writeGenericGroup(writer, event, "FSA_EXE_GENERIC", "FSA_EXE_GENERIC_UNKNOWN_SUBTYPE",
                      "UNKNOWN_EXPANDED_GENERIC_EVENT", 20);
}
