// The identification of a drive behind a host bus adapter through SCSI,
// ATA or NVMe commands: its unique identifier, identity and size.
#include "operations/discovery/drives/DiscoverNonBrisnelPhysicalDrive.h"

#include "common/text/Conversion.h"
#include "operations/discovery/drives/DriveIdentificationVocabulary.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/drives/MarketingBlocks.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "transport/commands/ATACommand.h"
#include "transport/scsi/DeviceIdentificationPages.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/commands/NVMECommand.h"
#include "transport/devices/NvmeNamespaceId.h"
#include "transport/records/ata/AtaIdentifyLayout.h"
#include "transport/records/scsi/InquiryLayout.h"
#include "common/records/MemberText.h"
#include "common/records/NormalisedSense.h"
#include "common/records/ModeParameterLayouts.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Operations {

using namespace Interface::StorageMod::DriveIdentification;
using Common::WireBytes;
using Common::textAt;
using Common::TrimmedText;
namespace Ata = StructureLayouts::AtaIdentifyLayout;
namespace Inquiry = StructureLayouts::StandardInquiryLayout;
namespace Vpd = StructureLayouts::VpdPageHeaderLayout;
namespace SerialPage = StructureLayouts::UnitSerialNumberPageLayout;

namespace {

constexpr unsigned ScsiTimeoutSeconds = 15;
constexpr unsigned InquiryLength = 96;
constexpr unsigned MaxListedPages = 92;
constexpr uint32_t LongCapacity = 0xFFFFFFFFu;
constexpr const char* ZeroWorldWideName = "0000000000000000";
constexpr uint8_t PeripheralQualifierMask = 0xE0;

// A text member of the IDENTIFY data, as wide as the member.
std::string identifyText(const WireBytes& data, const StructureLayout::Member& member,
                         const Common::TextOptions& options = {})
{
    return StructureLayout::textOf(data, member, options);
}

template <class Command>
bool sendScsi(Command& command, Schema::NonBrisnelPhysicalDrive& drive)
{
    command.PassThrough(true);
    command.SetTimeout(ScsiTimeoutSeconds);
    if (command(drive))
        return true;
    // A unit attention is no answer to the command: it is sent once more.
    return StructureLayouts::Sense::isUnitAttention(command.bScsiStatus(), command.bSenseKey()) && command(drive);
}

// ATA IDENTIFY DEVICE, sent once more after a unit attention as the SCSI
// reads are (a translation in an adapter passes the event on to it).
bool sendIdentify(ATAIdentify& identify, Schema::NonBrisnelPhysicalDrive& drive)
{
    unsigned char sense[ScsiCommand::SenseBufferLength] = {};
    identify.PassThrough(true);
    identify.Request().sense = sense;
    identify.Request().senseLength = sizeof sense;
    bool sent = identify(drive);
    const std::size_t delivered = std::min<std::size_t>(identify.Request().senseReturned, sizeof sense);
    if (!sent && StructureLayouts::Sense::isUnitAttention(identify.Request().scsiStatus,
                                                          StructureLayouts::Sense::normalise(sense, delivered).key)) {
        std::memset(sense, 0, sizeof sense);
        sent = identify(drive);
    }
    identify.Request().sense = nullptr;
    identify.Request().senseLength = 0;
    return sent;
}

struct ListedPages {
    bool answered = false;      // page 00h was read, or refused by the unit
    bool serialNumber = false;  // 80h
    bool identification = false; // 83h
    bool ataInformation = false; // 89h
    bool characteristics = false; // B1h
};

constexpr auto VpdPageLength = Vpd::at("PageLength");

ListedPages listedPages(Schema::NonBrisnelPhysicalDrive& drive, std::vector<unsigned char>& buffer)
{
    ListedPages listed;
    std::fill(buffer.begin(), buffer.end(), 0);
    SCSIReadVPDPage supported(buffer.data(), InquiryLength, 0x00);
    if (!sendScsi(supported, drive)) {
        // A unit with no VPD pages refuses page 00h (CHECK CONDITION,
        // ILLEGAL REQUEST): its answer, listing none. Any other failure
        // (not delivered, aborted, unanswered) is no answer.
        listed.answered = supported.reached() &&
                          supported.bScsiStatus() == StructureLayouts::ScsiStatus::CheckCondition &&
                          supported.bSenseKey() == StructureLayouts::SenseKey::IllegalRequest;
        return listed;
    }
    listed.answered = true;
    const Common::WireBytes page(buffer.data(), buffer.size());
    const unsigned count = std::min<unsigned>(page.be16(VpdPageLength), MaxListedPages);
    for (unsigned i = 0; i < count && page.has(Vpd::PageData + i, 1); ++i) {
        switch (page.u8(Vpd::PageData + i)) {
        case 0x80: listed.serialNumber = true; break;
        case 0x83: listed.identification = true; break;
        case 0x89: listed.ataInformation = true; break;
        case 0xB1: listed.characteristics = true; break;
        default: break;
        }
    }
    return listed;
}

// A disk reached through two ports shows the same logical unit designator
// on both, and so stays one drive. `read` is cleared when the page was not
// read.
std::string worldWideIdentifierOf(Schema::NonBrisnelPhysicalDrive& drive, bool& read)
{
    VPDPage83 page;
    if (!sendScsi(page, drive)) {
        read = false;
        return std::string();
    }
    return unitIdentifierAmong(page.descriptors());
}

constexpr auto SerialPageProductSerialNumber = SerialPage::at("ProductSerialNumber");

std::string unitSerialNumberOf(Schema::NonBrisnelPhysicalDrive& drive, bool& read)
{
    _VPD_PAGE_80 page{};
    VPDPage80 command(page);
    if (!sendScsi(command, drive)) {
        read = false;
        return std::string();
    }
    const Common::WireBytes bytes(page.bytes, sizeof page.bytes);
    return textAt(bytes, SerialPageProductSerialNumber, bytes.u8(Vpd::PageLengthLowByte),
                  Common::TrimmedAllBytesText);
}

constexpr auto BlockDeviceCharacteristicsPageMediumRotationRate =
    StructureLayouts::BlockDeviceCharacteristicsPageLayout::at("MediumRotationRate");

// The bytes of `buffer` the last send of `command` delivered.
template <class Command>
std::size_t deliveredBy(const Command& command, const std::vector<unsigned char>& buffer)
{
    return std::min<std::size_t>(command.Request().dataLength, buffer.size());
}

// The medium rotation rate from page B1h or mode page 04h, read only from
// the bytes the drive sent: an answer that stops before the rate gives 0,
// as a failed command does.
unsigned rotationRateOf(Schema::NonBrisnelPhysicalDrive& drive, const ListedPages& listed)
{
    if (listed.characteristics) {
        namespace Characteristics = StructureLayouts::BlockDeviceCharacteristicsPageLayout;
        std::vector<unsigned char> page(Characteristics::RecordSize, 0);
        SCSIReadVPDPage command(page.data(), static_cast<unsigned>(page.size()), 0xB1);
        if (!sendScsi(command, drive))
            return 0;
        const Common::WireBytes delivered(page.data(), deliveredBy(command, page));
        return delivered.has(BlockDeviceCharacteristicsPageMediumRotationRate, 2)
                   ? delivered.be16(BlockDeviceCharacteristicsPageMediumRotationRate)
                   : 0;
    }
    namespace Geometry = StructureLayouts::RigidDiskGeometryPageLayout;
    std::vector<unsigned char> mode(32, 0);
    SCSIModeSense command(mode.data(), static_cast<unsigned>(mode.size()), Geometry::PageCode, 0);
    if (!sendScsi(command, drive))
        return 0;
    const StructureLayouts::ModeParameterLayout::FirstPage page = StructureLayouts::ModeParameterLayout::firstPage(
        mode.data(), deliveredBy(command, mode), StructureLayouts::ModeParameterLayout::Header::Ten);
    const Geometry::RigidDiskGeometry geometry = Geometry::read(page);
    constexpr std::size_t Rate = Geometry::at("MediumRotationRate");
    return geometry.isPage && page.size >= Rate + 2 ? geometry.rotationRate : 0;
}

const char* scsiInterface(bool combined, unsigned rotationRate, const ListedPages& listed)
{
    if (combined)
        return ATTR_VALUE_INTERFACE_NVME;
    if (rotationRate == 1)
        return listed.ataInformation ? ATTR_VALUE_INTERFACE_SATA_SSD : ATTR_VALUE_INTERFACE_SAS_SSD;
    return listed.ataInformation ? ATTR_VALUE_INTERFACE_SATA : ATTR_VALUE_INTERFACE_SAS;
}

constexpr auto InquiryPeripheralDevice = Inquiry::at("PeripheralDevice");
constexpr auto InquiryVendorIdentification = Inquiry::at("VendorIdentification");
constexpr auto InquiryProductIdentificationEnd = Inquiry::field("ProductIdentification").end();
static constexpr const auto& InquiryProductRevisionLevel = Inquiry::field("ProductRevisionLevel");

// The identity part of the SCSI identification; true when it found a
// world wide identifier. What INQUIRY and page 80h gave is published with
// or without one: a disk whose page 83h holds only a vendor-specific or
// T10 designator (a virtual disk's, as a rule) is still the model, serial
// number and firmware it reported; an answer that names neither model nor
// serial number gives no identity. Only a disk with a world wide
// identifier takes a unique identifier here. `read` is cleared when a
// command of the identification failed, or the unit answered that it is
// no disk it can reach now (peripheral qualifier 1 or 3: a logical unit not
// accessible on this path, as in an access state transition); a page the
// unit does not list is no failure, nor is page 00h refused by a unit with
// no VPD pages.
bool identifyScsi(Schema::NonBrisnelPhysicalDrive& drive, bool combined, bool& read)
{
    std::vector<unsigned char> buffer(InquiryLength, 0);
    SCSIIdentify inquiry(buffer.data(), InquiryLength);
    read = false;
    if (!sendScsi(inquiry, drive))
        return false;
    const Common::WireBytes standard(buffer.data(), buffer.size());
    const uint8_t peripheral = standard.u8(InquiryPeripheralDevice);
    read = (peripheral & PeripheralQualifierMask) == 0;
    if (peripheral != Inquiry::ConnectedDiskDevice)
        return false;
    // The model is the vendor and product identification as one text.
    const std::size_t modelAt = InquiryVendorIdentification;
    const std::string model =
        textAt(standard, modelAt, InquiryProductIdentificationEnd - modelAt, TrimmedText);
    const std::string firmware = StructureLayout::textOf(standard, InquiryProductRevisionLevel, TrimmedText);

    const ListedPages listed = listedPages(drive, buffer);
    read = listed.answered;
    const std::string wwid = listed.identification ? worldWideIdentifierOf(drive, read) : std::string();
    const std::string serial = listed.serialNumber ? unitSerialNumberOf(drive, read) : std::string();
    const unsigned rotationRate = rotationRateOf(drive, listed);
    if (wwid.empty() && model.empty() && serial.empty())
        return false;
    if (!wwid.empty()) {
        drive.SetUniqueID(combined ? wwid + ":" + serial : wwid);
        publishAttribute(drive, ATTR_NAME_WWID, wwid);
    }
    publishAttribute(drive, ATTR_NAME_INTERFACE, scsiInterface(combined, rotationRate, listed));
    publishAttribute(drive, ATTR_NAME_DRIVE_MODEL, model);
    publishAttribute(drive, ATTR_NAME_SERIAL_NUMBER, serial);
    publishAttribute(drive, ATTR_NAME_FIRMWARE_REVISION, firmware);
    return !wwid.empty();
}

// A count of blocks of `blockLength` bytes in 512-byte units (rounded
// down); smaller blocks are counted as they are. A count of more 512-byte
// blocks than 64 bits hold is the largest count.
uint64_t inFiveHundredTwelveByteBlocks(uint64_t count, uint32_t blockLength)
{
    if (blockLength <= 512)
        return count;
    const unsigned __int128 blocks = static_cast<unsigned __int128>(count) * blockLength / 512;
    return blocks > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(blocks);
}

// The number of blocks up to and including `lastLba`; a last address of
// 2^64 - 1 counts as the largest count rather than wrapping to none.
uint64_t blocksThrough(uint64_t lastLba)
{
    return lastLba == UINT64_MAX ? UINT64_MAX : lastLba + 1;
}

// The block count in 512-byte units; `read` tells whether READ CAPACITY
// (10) succeeded.
uint64_t capacityOf(Schema::NonBrisnelPhysicalDrive& drive, bool& read)
{
    READ_CAPACITY_10 short10;
    SCSIReadCapacity10 capacity10(0, short10);
    read = sendScsi(capacity10, drive);
    if (!read)
        return 0;
    uint64_t count = static_cast<uint64_t>(short10.lastLba) + 1;
    uint32_t blockLength = short10.blockLength;
    if (short10.lastLba == LongCapacity) {
        READ_CAPACITY_16 long16;
        SCSIReadCapacity16 capacity16(0, long16);
        if (sendScsi(capacity16, drive)) {
            count = blocksThrough(long16.lastLba);
            blockLength = long16.blockLength;
        } else {
            count = 0;
        }
    }
    return inFiveHundredTwelveByteBlocks(count, blockLength);
}

void publishCapacity(Schema::NonBrisnelPhysicalDrive& drive, uint64_t total)
{
    publishAttribute(drive, ATTR_NAME_TOTAL_BLOCKS, std::to_string(total));
    publishAttribute(drive, ATTR_NAME_MARKETING_BLOCKS, StoragePres::marketingBlocksFor(drive));
}

// The capacity of namespace `namespaceId` from Identify Namespace through
// the drive's NVMe transport, in 512-byte units; false when the controller
// does not describe it. Current kernels refuse SCSI commands on a
// namespace's block node, so this is the capacity an NVMe drive has.
bool namespaceCapacityOf(Schema::NonBrisnelPhysicalDrive& drive, uint32_t namespaceId, uint64_t& total)
{
    NVMEIdentifyNamespace identify(namespaceId);
    uint64_t blocks = 0;
    uint32_t blockLength = 0;
    if (!identify(drive) || !identify.capacity(blocks, blockLength))
        return false;
    total = inFiveHundredTwelveByteBlocks(blocks, blockLength);
    return true;
}

Schema::NonBrisnelPhysicalDrive* driveOf(const Common::shared_ptr<Core::Device>& device)
{
    return dynamic_cast<Schema::NonBrisnelPhysicalDrive*>(device.get());
}

} // namespace

bool DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(Common::shared_ptr<Core::Device> device, bool combined,
                                                        bool capacityOnly)
{
    bool identityRead = false;
    return ReadSASDeviceInfo(device, combined, capacityOnly, identityRead);
}

bool DiscoverNonBrisnelPhysicalDrive::ReadSASDeviceInfo(Common::shared_ptr<Core::Device> device, bool combined,
                                                        bool capacityOnly, bool& identityRead)
{
    identityRead = capacityOnly;
    Schema::NonBrisnelPhysicalDrive* drive = driveOf(device);
    if (drive == nullptr)
        return false;
    bool result = false;
    if (!capacityOnly)
        result = identifyScsi(*drive, combined, identityRead);
    bool read = false;
    const uint64_t total = capacityOf(*drive, read);
    publishCapacity(*drive, total);
    return result || read;
}

constexpr auto AtaWorldWideName = Ata::at("WorldWideName");
constexpr auto AtaNominalMediaRotationRate = Ata::at("NominalMediaRotationRate");
constexpr auto AtaTotalLba48Sectors = Ata::at("TotalLba48Sectors");

static constexpr const auto& AtaSerialNumber = Ata::field("SerialNumber");
static constexpr const auto& AtaModelNumber = Ata::field("ModelNumber");
static constexpr const auto& AtaFirmwareRevision = Ata::field("FirmwareRevision");

bool DiscoverNonBrisnelPhysicalDrive::ReadSATADeviceInfo(Common::shared_ptr<Core::Device> device)
{
    Schema::NonBrisnelPhysicalDrive* drive = driveOf(device);
    if (drive == nullptr)
        return false;
    ATAIdentify identify;
    if (!sendIdentify(identify, *drive))
        return false;
    const Common::WireBytes data(const_cast<unsigned char*>(identify.data()), ATAIdentify::Length);
    unsigned char name[8] = {};
    data.copyOut(AtaWorldWideName, name, sizeof name);
    const std::string wwid = Conversion::arrayToString(name, sizeof name, "");
    const std::string serial = identifyText(data, AtaSerialNumber, TrimmedText);
    if (wwid == ZeroWorldWideName) {
        // A drive with neither is known by where it sits, as a nameless
        // SCSI disk is (the discovery gives that identifier).
        if (!serial.empty())
            drive->SetUniqueID(serial);
    } else {
        drive->SetUniqueID(wwid);
        publishAttribute(*drive, ATTR_NAME_WWID, wwid);
    }
    publishAttribute(*drive, ATTR_NAME_INTERFACE,
                     data.le16(AtaNominalMediaRotationRate) == 1 ? ATTR_VALUE_INTERFACE_SATA_SSD
                                                                         : ATTR_VALUE_INTERFACE_SATA);
    uint64_t sectors = 0;
    data.copyOut(AtaTotalLba48Sectors, &sectors, sizeof sectors); // host order after the record's conversion
    publishAttribute(*drive, ATTR_NAME_TOTAL_BLOCKS, std::to_string(sectors));
    publishAttribute(*drive, ATTR_NAME_DRIVE_MODEL, identifyText(data, AtaModelNumber, TrimmedText));
    publishAttribute(*drive, ATTR_NAME_SERIAL_NUMBER, serial);
    std::string firmware = Common::TrimRight(identifyText(data, AtaFirmwareRevision));
    if (firmware.size() == 8)
        firmware = firmware.substr(4);
    publishAttribute(*drive, ATTR_NAME_FIRMWARE_REVISION, firmware);
    return true;
}

bool DiscoverNonBrisnelPhysicalDrive::ReadNVMEDeviceInfo(Common::shared_ptr<Core::Device> device)
{
    return ReadNVMEDeviceInfo(device, false);
}

bool DiscoverNonBrisnelPhysicalDrive::ReadNVMEDeviceInfo(Common::shared_ptr<Core::Device> device,
                                                         bool severalNamespaces)
{
    Schema::NonBrisnelPhysicalDrive* drive = driveOf(device);
    if (drive == nullptr)
        return false;
    NVMEIdentifyController identify;
    const bool identified = identify(*drive);
    if (identified) {
        const StructureLayouts::NvmeLayout::IdentifyController::Identity identity = identify.identity();
        const std::string& serial = identity.serialNumber;
        uint32_t namespaceId = 0;
        const bool named =
            Interface::SysMod::Command::GetNvmeNamespaceId(drive->ConcreteSCSIDevice::handle(), namespaceId);
        publishAttribute(*drive, ATTR_NAME_INTERFACE, ATTR_VALUE_INTERFACE_NVME);
        // The namespaces of one controller share its serial number: each
        // is told apart by its own identifier when there are several.
        drive->SetUniqueID(severalNamespaces && named ? serial + ":" + std::to_string(namespaceId) : serial);
        publishAttribute(*drive, ATTR_NAME_SERIAL_NUMBER, serial);
        publishAttribute(*drive, ATTR_NAME_DRIVE_MODEL, identity.modelNumber);
        // The whole eight-byte revision ("7.2.22"), not its last four.
        publishAttribute(*drive, ATTR_NAME_FIRMWARE_REVISION, identity.firmwareRevision);
        uint64_t total = 0;
        if (named && namespaceCapacityOf(*drive, namespaceId, total)) {
            publishCapacity(*drive, total);
            return true;
        }
    }
    // A drive that answers SCSI on its namespace node (older kernels
    // translate): its capacity, or its whole identity when Identify failed.
    return ReadSASDeviceInfo(device, true, identified);
}

} // namespace Operations
