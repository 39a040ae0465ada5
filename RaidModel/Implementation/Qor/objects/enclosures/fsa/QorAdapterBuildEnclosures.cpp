// The enclosure phases of a firmware-API controller's child building: the
// enclosure processors the firmware enumerates (SES-2 and SAF-TE), the
// enclosure objects for their devices, the enclosure numbers by key, and
// the enclosure place (enclosure, slot, SES element) of every drive.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosure.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorDeviceInfoFields.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "common/bytes/ByteReader.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"
#include "fsaapi/enclosure/EcmStatuses.h"

#include <memory>
#include <new>

namespace {

// The kind an SES-2 processor reports in its information.
constexpr uint32_t KindSes2 = 80;
// A processor count beyond this is not believed: the walk asks no further.
constexpr uint32_t MaxEnclosureProcessors = 256;
constexpr uint32_t MaxSafteSlots = 16;
// SES-2 element types of device slots.
constexpr int32_t ElementDeviceSlot = 1;
constexpr int32_t ElementArrayDeviceSlot = 23;

void prepare(FSA_ENCLOSURE_MGT& request, uint32_t command, uint32_t subcommand, uint32_t processor)
{
    request = FSA_ENCLOSURE_MGT{};
    request.command = command;
    request.subcommand = subcommand;
    request.parameter[0] = processor;
}

// The attachment record of `object` when it is the firmware-API one.
QorPhysicalDeviceAttach* attachmentOf(RaidObject* object)
{
    if (object == nullptr)
        return nullptr;
    Serializable* attachment = object->getAttachment();
    if (attachment == nullptr || !attachment->isInstanceOf("QorPhysicalDeviceAttach"))
        return nullptr;
    return static_cast<QorPhysicalDeviceAttach*>(attachment);
}

// The SAS slot part of an element of a device-slot type, or null.
const SESSlotSAS* sasSlotOf(RaidObject* child)
{
    if (child == nullptr || !child->isInstanceOf("SESElement"))
        return nullptr;
    const int32_t type = static_cast<SESElement*>(child)->getType();
    if (type != ElementDeviceSlot && type != ElementArrayDeviceSlot)
        return nullptr;
    if (child->isInstanceOf("SESArrayDeviceSAS"))
        return static_cast<SESArrayDeviceSAS*>(child);
    if (child->isInstanceOf("SESDeviceSAS"))
        return static_cast<SESDeviceSAS*>(child);
    return nullptr;
}

} // namespace

bool QorAdapterChildBuilder::enumerateEnclosures()
{
    QorTracePrintf("--- GET ENCLOSURES ---");
    std::unique_ptr<FSA_ENCLOSURE_MGT> request;
    try {
        request.reset(new FSA_ENCLOSURE_MGT{});
    } catch (const std::bad_alloc&) {
        resourceError(__LINE__, "Failed to allocate 'pEnclosureMgt' prior to getting enclosures");
        return false;
    }
    const FSA_HANDLE handle = controller.getAdapterHandle();
    prepare(*request, EM_GET_EMP_COUNT, EM_SUB_NULL, 0);
    FSA_STATUS status = FsaEnclosureMgt(handle, request.get());
    if (status != FSA_STS_SUCCESS) {
        apiError(__LINE__, "FsaEnclosureMgt(FSA_ECM_GET_EMP_COUNT)", status);
        return true;
    }
    uint32_t count = Common::ByteReader(request->dataArea, sizeof request->dataArea).le32(0);
    QorTracePrintf("Found %d enclosures", static_cast<int>(count));
    if (count > MaxEnclosureProcessors) {
        QorErrorPrintf(SourceFile, __LINE__, "Enclosure processor count %u read as %u", count,
                       MaxEnclosureProcessors);
        count = MaxEnclosureProcessors;
    }

    std::unique_ptr<QorEnclosureRecord> spare;
    for (uint32_t i = 0; i < count; ++i) {
        prepare(*request, EM_GET_EMP_INFO, EM_SUB_NULL, i);
        status = FsaEnclosureMgt(handle, request.get());
        if (status == FSA_STS_SUCCESS && request->parameter[3] == KindSes2) {
            QorTracePrintf("Found SES2 enclosure");
            try {
                FsaSes2EnumInfo info;
                info.bus = request->parameter[0];
                info.target = request->parameter[1];
                info.lun = request->parameter[2];
                info.index = i;
                ses2.push_back(info);
            } catch (const std::bad_alloc&) {
                resourceError(__LINE__, "Failed to allocate 'pSesInfo'");
                return false;
            }
            continue;
        }
        // The firmware cannot describe a SAF-TE processor: its command is refused.
        if (status != FSA_STS_SUCCESS && status != FSA_STS_EM_BAD_COMMAND) {
            apiError(__LINE__, "FsaEnclosureMgt(FSA_ECM_GET_EMP_INFO)", status);
            continue;
        }
        QorTracePrintf("Found SAFTE enclosure");
        if (!spare) {
            try {
                spare.reset(new QorEnclosureRecord);
            } catch (const std::bad_alloc&) {
                resourceError(__LINE__, "Found SAFTE enclosure: pEnclosureInfo==NULL");
                return false;
            }
        }
        spare->setIndex(i);
        prepare(*request, EM_ENCLOSURE_OP, EM_SUB_ENCL_CONFIG_INFO, i);
        if (FsaEnclosureMgt(handle, request.get()) != FSA_STS_SUCCESS)
            continue;
        std::memcpy(spare->bytes + QorEnclosureRecord::ConfigurationAt, request->dataArea, FSA_EM_CONFIG_READ_LENGTH);
        prepare(*request, EM_ENCLOSURE_OP, EM_SUB_ENCL_ALL_STATUS, i);
        if (FsaEnclosureMgt(handle, request.get()) != FSA_STS_SUCCESS) {
            // The record stays spare for the next SAF-TE processor.
            std::memset(spare->bytes + QorEnclosureRecord::ConfigurationAt, 0, FSA_EM_CONFIG_READ_LENGTH);
            continue;
        }
        std::memcpy(spare->bytes + QorEnclosureRecord::StatusAt, request->dataArea, FSA_EM_STATUS_READ_LENGTH);
        FsaSafteEnumInfo entry;
        entry.record = spare.get();
        entry.owned = std::move(spare);
        safte.push_back(std::move(entry));
    }
    return true;
}

PhysicalDevice* QorAdapterChildBuilder::safteEnclosureFor(const FSA_STORAGE_DEVICE& device, Channel* channel,
                                                          unsigned long deviceID)
{
    for (FsaSafteEnumInfo& entry : safte) {
        // A record another device took already stays with that device.
        if (!entry.owned || entry.record->address(0) != device.bus || entry.record->address(1) != device.target ||
            entry.record->address(2) != device.lun)
            continue;
        auto* enclosure = new QorEnclosure(entry.record, &controller, channel, deviceID);
        entry.owned.release(); // the enclosure owns the record now
        return enclosure;
    }
    return nullptr;
}

PhysicalDevice* QorAdapterChildBuilder::ses2EnclosureFor(const FSA_STORAGE_DEVICE& device, Channel* channel,
                                                         unsigned long deviceID)
{
    for (FsaSes2EnumInfo& entry : ses2) {
        if (entry.bus != device.bus || entry.target != device.target || entry.lun != device.lun)
            continue;
        entry.pEnclosure = new QorSES2EnclosureDevice(&controller, channel, deviceID, entry.index);
        return entry.pEnclosure;
    }
    return nullptr;
}

void QorAdapterChildBuilder::keyEnclosures()
{
    for (const FsaSes2EnumInfo& entry : ses2) {
        if (entry.pEnclosure == nullptr) {
            QorErrorPrintf(SourceFile, __LINE__, "sesIt->pEnclosure == NULL,enclosure info was never matched to a device");
            continue;
        }
        entry.pEnclosure->determineSlotIDMethod();
        entry.pEnclosure->makeEnclosureKey();
        const std::string& key = entry.pEnclosure->getEnclosureKey();
        enclosureKeys[key] = entry.index + 1;
        QorTracePrintf("Added entry to map [%s , %d]", key.c_str(), static_cast<int>(entry.index + 1));
    }
}

void QorAdapterChildBuilder::mapSafteSlots()
{
    QorTracePrintf("--- MAP SAFTE DEVICES TO ENCLOSURE SLOTS ---");
    for (FsaSafteEnumInfo& entry : safte) {
        const QorEnclosureRecord& record = *entry.record;
        const int32_t reported = static_cast<int32_t>(record.slotCount());
        const uint32_t slots = reported < 0 || static_cast<uint32_t>(reported) > MaxSafteSlots
                                   ? MaxSafteSlots
                                   : static_cast<uint32_t>(reported);
        for (uint32_t s = 0; s < slots; ++s) {
            const Addr address =
                qorDeviceAddress(controller.getAddr().getAdapterID(), record.address(0), record.slotScsiId(s));
            QorPhysicalDeviceAttach* attachment = attachmentOf(controller.getChild(address, true));
            if (attachment == nullptr)
                continue;
            attachment->fsaSafteSlotNum = s;
            attachment->fsaSlotNum = s;
            attachment->fsaEnclosureId = record.enclosureId();
        }
    }
    // Records no enclosure took go now.
    safte.clear();
}

void QorAdapterChildBuilder::mapEnclosureSlots()
{
    QorTracePrintf("--- MAP HARDDRIVES TO ENCLOSURE,SLOT ---");
    unsigned int number = 0;
    for (const auto& key : enclosureKeys) {
        for (const FsaSes2EnumInfo& entry : ses2) {
            if (entry.pEnclosure == nullptr) {
                QorErrorPrintf(SourceFile, __LINE__,
                               "sesIt->pEnclosure == NULL,enclosure info was never matched to a device");
                continue;
            }
            if (entry.pEnclosure->getEnclosureKey() != key.first)
                continue;
            QorTracePrintf("Setting values for harddrive, EnclosureID = %d", static_cast<int>(number));
            entry.pEnclosure->setEnclosureID(number);
            entry.pEnclosure->setHardDriveLocationMap(number);
        }
        ++number;
    }
}

void QorAdapterChildBuilder::mapSesElements()
{
    QorTracePrintf("--- MAP SES DEVICES TO SES ELEMENTS ---");
    for (const FsaSes2EnumInfo& entry : ses2) {
        QorSES2EnclosureDevice* enclosure = entry.pEnclosure;
        if (enclosure == nullptr)
            continue;
        RaidObjectList devices;
        controller.getChildren(devices, "PhysicalDevice", true, true);
        if (devices.empty())
            continue;
        for (int c = 0; c < static_cast<int>(enclosure->getChildCount()); ++c) {
            RaidObject* child = enclosure->getChild(c);
            const SESSlotSAS* slot = sasSlotOf(child);
            if (slot == nullptr)
                continue;
            std::vector<uint64_t> addresses;
            if (slot->getSasAddress0() != 0)
                addresses.push_back(slot->getSasAddress0());
            if (slot->getNumberOfPhys() >= 2 && slot->getSasAddress1() != 0)
                addresses.push_back(slot->getSasAddress1());
            if (addresses.empty())
                continue;
            for (RaidObject* device : devices) {
                QorPhysicalDeviceAttach* attachment = attachmentOf(device);
                if (attachment == nullptr)
                    continue;
                bool match = false;
                for (uint64_t address : addresses)
                    match = match || address == attachment->sasAddressPhy1 || address == attachment->sasAddressPhy2;
                if (!match)
                    continue;
                attachment->pSesElement = static_cast<SESElement*>(child);
                attachment->fsaEnclosureId = entry.index;
                const QorDeviceInfoFields fields(attachment->getDevInfo());
                if (fields.SlotInformationLevel() > 3)
                    attachment->fsaSlotNum = fields.RawSlotNumber();
            }
        }
    }
}
