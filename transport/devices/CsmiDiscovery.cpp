// The devices behind a CSMI adapter: its phys, the SAS expanders behind
// them walked with REPORT GENERAL and DISCOVER, and the end devices
// identified with INQUIRY.
#include "transport/devices/DeviceDiscovery.h"
#include "transport/cache/UnansweredDevices.h"

#include "common/text/Conversion.h"
#include "common/synchronization/Sleep.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/TransportLog.h"
#include "transport/records/scsi/InquiryLayout.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"
#include "common/records/SmpRequestLayouts.h"
#include "common/records/SmpResponseLayouts.h"
#include "common/records/InquiryCdbLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;
namespace Phy = StructureLayouts::CsmiLayout::PhyInfo;
namespace Entity = StructureLayouts::CsmiLayout::PhyEntity;
namespace Smp = StructureLayouts::CsmiLayout::Smp;
namespace SmpRequest = StructureLayouts::SmpRequestLayout;

namespace {

constexpr uint8_t EndDevice = 0x10;
constexpr uint8_t EdgeExpander = 0x20;
constexpr uint8_t FanoutExpander = 0x30;
constexpr uint8_t SesDevice = 0x1D;
constexpr uint8_t SspOrSata = 0x09;
constexpr uint8_t SmpTarget = 0x02;
constexpr uint16_t InquiryLength = 116;
constexpr uint32_t DiscoverPauseMilliseconds = 50;
// Response bytes each answer must hold for the fields read here.
constexpr uint32_t DiscoverResponseNeeded = StructureLayouts::SmpDiscoverLayout::ReadBytes;
constexpr uint32_t ReportGeneralResponseNeeded = StructureLayouts::SmpReportGeneralLayout::ReadBytes;

constexpr auto EntityIdentifyPhy = Entity::at("IdentifyPhy");
constexpr auto EntityAttachedSasAddress = Entity::at("AttachedSasAddress");

CSMIPhysicalDeviceInfo recordFor(const Common::WireBytes& entity, uint8_t deviceType, bool hasParent,
                                 const CSMIAddress* parent, unsigned char attachedPhy)
{
    CSMIPhysicalDeviceInfo info;
    info.deviceType = deviceType;
    info.phyIdentifier = entity.u8(EntityIdentifyPhy);
    entity.copyOut(EntityAttachedSasAddress, info.sasAddress, sizeof info.sasAddress);
    info.attachedPhy = attachedPhy;
    if (hasParent && parent != nullptr) {
        info.parentPhyIdentifier = parent->phy;
        std::memcpy(info.parentSasAddress, parent->sasAddress, sizeof info.parentSasAddress);
    }
    return info;
}

// The bytes of a standard INQUIRY answer read here: the peripheral device
// byte and the product identification.
constexpr uint32_t InquiryNeeded = StructureLayouts::StandardInquiryLayout::field("ProductIdentification").end();

constexpr auto StandardInquiryProductIdentification = StructureLayouts::StandardInquiryLayout::at("ProductIdentification");

// The product identification of an INQUIRY answer of `length` bytes: from
// its first byte to the first zero byte or the end of the answer.
std::string productOf(const std::vector<unsigned char>& data, uint32_t length)
{
    const Common::ByteReader answer(data.data(), std::min<std::size_t>(length, data.size()));
    return Common::textAt(answer, StandardInquiryProductIdentification, length);
}

constexpr auto SmpPhy = Smp::at("Phy");
constexpr auto EntityPortIdentifier = Entity::at("PortIdentifier");
constexpr auto SmpPort = Smp::at("Port");
constexpr auto SmpConnectionRate = Smp::at("ConnectionRate");
constexpr auto SmpSasAddress = Smp::at("SasAddress");
constexpr auto SmpRequestLength = Smp::at("RequestLength");
constexpr auto SmpFrameType = Smp::at("FrameType");
constexpr auto SmpFunction = Smp::at("Function");
constexpr auto SmpConnectionStatus = Smp::at("ConnectionStatus");
constexpr auto SmpResponseBytes = Smp::at("ResponseBytes");

// One SMP request to the expander at `destination` through the adapter's
// phy and port; false when the send fails, the driver refuses it (its
// return code), the expander never took the connection or the answer is
// shorter than `needed` response bytes.
bool sendSmp(CSMICommandHandler& handler, OpenDeviceNode& node, const Common::WireBytes& entity,
             const unsigned char* destination, uint8_t function, uint32_t requestLength, int phyToDiscover,
             std::vector<unsigned char>& buffer, uint32_t needed)
{
    buffer.assign(Smp::Length, 0);
    Common::WireBytes wire(buffer.data(), buffer.size());
    wire.set8(SmpPhy, entity.u8(EntityIdentifyPhy));
    wire.set8(SmpPort, entity.u8(EntityPortIdentifier));
    wire.set8(SmpConnectionRate, 0);
    wire.copyIn(SmpSasAddress, destination, 8);
    wire.setLe32(SmpRequestLength, requestLength);
    wire.set8(SmpFrameType, SmpRequest::RequestFrameType);
    wire.set8(SmpFunction, function);
    if (phyToDiscover >= 0)
        wire.set8(SmpFrameType + SmpRequest::PhyAddressed::PhyIdentifier, static_cast<uint8_t>(phyToDiscover));
    uint32_t returnCode = 0;
    if (!handler.SendCSMICommand(node, StructureLayouts::CsmiLayout::SmpPassthru, buffer.data(), Smp::Length, returnCode) ||
        returnCode != 0 || wire.u8(SmpConnectionStatus) != StructureLayouts::CsmiLayout::ConnectionAccepted)
        return false;
    const uint32_t responseBytes = wire.le32(SmpResponseBytes);
    return responseBytes != 0 && responseBytes >= needed;
}

std::string csmiAddress(unsigned char phy, const unsigned char* sasAddress)
{
    return "CSMI:" + std::to_string(phy) + ":" + Conversion::arrayToString(sasAddress, 8, "");
}

} // namespace

unsigned long long AddressUniqueID(const CSMIPhysicalDeviceInfo& info)
{
    return Common::ByteReader(info.sasAddress, sizeof info.sasAddress).le64(0);
}

constexpr auto EntityAttachedDeviceType = Entity::at("AttachedDeviceType");
constexpr auto StandardInquiryPeripheralDevice = StructureLayouts::StandardInquiryLayout::at("PeripheralDevice");

void ProcessCSMIEndDevice(CSMICommandHandler& handler, OpenDeviceNode& node, const unsigned char* phyEntity,
                          bool hasParent, const CSMIAddress* parent, CSMIDeviceRecords& records,
                          unsigned char attachedPhy)
{
    if (phyEntity == nullptr)
        return;
    const Common::WireBytes entity(const_cast<unsigned char*>(phyEntity), Entity::RecordSize);
    if (entity.u8(EntityAttachedDeviceType) != EndDevice)
        return;
    CSMIAddress target;
    target.phy = entity.u8(EntityIdentifyPhy);
    entity.copyOut(EntityAttachedSasAddress, target.sasAddress, sizeof target.sasAddress);
    StructureLayouts::InquiryCdbLayout::Cdb cdb = StructureLayouts::InquiryCdbLayout::standard(InquiryLength);
    std::vector<unsigned char> data(InquiryLength, 0);
    unsigned char sense[40] = {};
    uint32_t length = InquiryLength;
    uint8_t status = 0;
    // A device that answered CHECK CONDITION (or any status but GOOD), or
    // too few bytes to tell its type and name, is no disk to record.
    if (!handler.SendCSMISSPPassthruCommand(node, Command::TransferIn, target, cdb.data(), cdb.size(), data.data(), length,
                                            sense, sizeof sense, status) ||
        status != 0 || length < InquiryNeeded)
        return;
    uint8_t deviceType = 0;
    switch (data[StandardInquiryPeripheralDevice]) {
    case 0x00:
        transportLog(LogMask::Discovery, "Direct Access Device. Product ID: %s", productOf(data, length).c_str());
        deviceType = EndDevice;
        break;
    case 0x01:
        transportLog(LogMask::Discovery, "Sequential Access Device. Product ID: %s", productOf(data, length).c_str());
        return;
    case 0x0D:
        transportLog(LogMask::Discovery, "SES Device. Product ID: %s", productOf(data, length).c_str());
        deviceType = SesDevice;
        break;
    default:
        return;
    }
    const CSMIPhysicalDeviceInfo info = recordFor(entity, deviceType, hasParent, parent, attachedPhy);
    const unsigned long long key = AddressUniqueID(info);
    if (records.count(key) == 0)
        records[key] = info;
}

constexpr auto SmpResponseFrameType = Smp::at("ResponseFrameType");
constexpr auto EntityIdentifySasAddress = Entity::at("IdentifySasAddress");
constexpr auto EntityAttachedTargetProtocol = Entity::at("AttachedTargetProtocol");

void ProcessCSMIExpander(CSMICommandHandler& handler, OpenDeviceNode& node, const unsigned char* phyEntity,
                         bool hasParent, const CSMIAddress* parent, CSMIDeviceRecords& records,
                         unsigned char attachedPhy)
{
    if (phyEntity == nullptr)
        return;
    const Common::WireBytes entity(const_cast<unsigned char*>(phyEntity), Entity::RecordSize);
    const CSMIPhysicalDeviceInfo expander =
        recordFor(entity, entity.u8(EntityAttachedDeviceType), hasParent, parent, attachedPhy);
    const unsigned long long key = AddressUniqueID(expander);
    if (records.count(key) != 0)
        return; // walked before: this also ends loops in the topology
    records[key] = expander;

    std::vector<unsigned char> buffer;
    if (!sendSmp(handler, node, entity, expander.sasAddress, SmpRequest::ReportGeneral, SmpRequest::Plain::RequestLength,
                 -1, buffer, ReportGeneralResponseNeeded))
        return;
    const unsigned phys = StructureLayouts::SmpReportGeneralLayout::read(buffer.data() + SmpResponseFrameType,
                                                       buffer.size() - SmpResponseFrameType)
                              .phyCount;
    transportLog(LogMask::Discovery, "Expander reports %d phys", static_cast<int>(phys));

    CSMIAddress self;
    self.phy = entity.u8(EntityIdentifyPhy);
    std::memcpy(self.sasAddress, expander.sasAddress, sizeof self.sasAddress);
    for (unsigned i = 0; i < phys; ++i) {
        Common::Synchronization::Sleep(DiscoverPauseMilliseconds);
        if (!sendSmp(handler, node, entity, expander.sasAddress, SmpRequest::Discover,
                     SmpRequest::PhyAddressed::RequestLength, static_cast<int>(i), buffer, DiscoverResponseNeeded))
            continue;
        const StructureLayouts::SmpDiscoverLayout::Discover answer =
            StructureLayouts::SmpDiscoverLayout::read(buffer.data() + SmpResponseFrameType, Smp::ResponseFrameSize);
        if (std::memcmp(answer.attachedSasAddress, expander.sasAddress, 8) == 0)
            continue;
        const uint8_t attachedType = answer.attachedDeviceType;
        if (attachedType == StructureLayouts::SmpDiscoverLayout::NoDeviceAttached)
            continue;
        // The device on that phy, as a phy entity reached through the
        // adapter phy and port of the expander.
        unsigned char child[Entity::RecordSize] = {};
        Common::WireBytes childEntity(child, sizeof child);
        childEntity.set8(EntityIdentifyPhy, entity.u8(EntityIdentifyPhy));
        childEntity.set8(EntityPortIdentifier, entity.u8(EntityPortIdentifier));
        std::memcpy(child + EntityIdentifySasAddress, answer.sasAddress, sizeof answer.sasAddress);
        std::memcpy(child + EntityAttachedSasAddress, answer.attachedSasAddress, sizeof answer.attachedSasAddress);
        childEntity.set8(EntityAttachedDeviceType, static_cast<uint8_t>(attachedType << 4));
        childEntity.set8(EntityAttachedTargetProtocol, static_cast<uint8_t>(answer.attachedTargetProtocols & 0x0F));
        if (attachedType >= 2) {
            ProcessCSMIExpander(handler, node, child, true, &self, records, static_cast<unsigned char>(i));
        } else if (answer.virtualPhy || (answer.attachedTargetProtocols & SspOrSata) != 0) {
            ProcessCSMIEndDevice(handler, node, child, true, &self, records, static_cast<unsigned char>(i));
        }
    }
}

constexpr auto PhyCount = Phy::at("Count");
constexpr auto PhyEntities = Phy::at("Entities");

int DiscoverCSMIPhysicalDevices(const std::string& handle, PhysicalDeviceMap& devices)
{
    devices.clear();
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    transportLog(LogMask::Discovery, "Entered DiscoverCSMIPhysicalDevices.");
    // An adapter whose phy request ran out its time-out in this pass, or
    // whose node the kernel refused to open, is asked nothing more until
    // the next.
    if (timedOutInThisPass(table[HandleField::NodePath], std::string()))
        return 0;
    OpenDeviceNode node(table, true); // reads only
    CSMICommandHandler handler(false);
    if (!node.isOpen()) {
        noteCommandError(table[HandleField::NodePath], std::string(), node.error);
        transportLog(LogMask::Discovery, "Node open failed in DiscoverCSMIPhysicalDevices. Code: 0x%08X", node.error);
        return 0;
    }
    std::vector<unsigned char> phyInfo(Phy::Length, 0);
    uint32_t returnCode = 0;
    CSMIDeviceRecords records;
    if (!handler.SendCSMICommand(node, StructureLayouts::CsmiLayout::GetPhyInfo, phyInfo.data(), Phy::Length, returnCode) ||
        returnCode != 0) {
        noteCommandError(table[HandleField::NodePath], std::string(), handler.error);
        transportLog(LogMask::Discovery,
                     "CSMI GetPhyInfo failed in DiscoverCSMIPhysicalDevices. ReturnCode: 0x%08X, llError: 0x%08X",
                     returnCode, handler.error);
    } else {
        const Common::WireBytes info(phyInfo.data(), phyInfo.size());
        const unsigned count = info.u8(PhyCount);
        transportLog(LogMask::Discovery, "CSMI GetPhysInfo returns %d phys", static_cast<int>(count));
        for (unsigned i = 0; i < count && i < Phy::MaxPhys; ++i) {
            const std::size_t offset = PhyEntities + i * Entity::RecordSize;
            const unsigned char* entity = phyInfo.data() + offset;
            const uint8_t type = info.u8(offset + EntityAttachedDeviceType);
            const uint8_t protocol = info.u8(offset + EntityAttachedTargetProtocol);
            if (type == EndDevice && (protocol & SspOrSata) != 0) {
                transportLog(LogMask::Discovery, "Phy %d: End device.", static_cast<int>(i));
                ProcessCSMIEndDevice(handler, node, entity, false, nullptr, records, static_cast<unsigned char>(i));
            } else if ((type == EdgeExpander || type == FanoutExpander) && (protocol & SmpTarget) != 0) {
                transportLog(LogMask::Discovery, "Phy %d: Expander.", static_cast<int>(i));
                ProcessCSMIExpander(handler, node, entity, false, nullptr, records, static_cast<unsigned char>(i));
            } else {
                transportLog(LogMask::Discovery, "Phy %d: Unknown or not connected.", static_cast<int>(i));
            }
        }
    }
    int made = 0;
    for (const auto& entry : records) {
        const CSMIPhysicalDeviceInfo& info = entry.second;
        unsigned short key = 0;
        const char* word = nullptr;
        if (info.deviceType == EdgeExpander || info.deviceType == FanoutExpander) {
            key = Expander;
            word = "EXPANDER";
        } else if (info.deviceType == EndDevice) {
            key = PhysicalDrive;
            word = "PHYSICAL_DRIVE";
        } else if (info.deviceType == SesDevice) {
            key = Sep;
            word = "SEP";
        } else {
            continue;
        }
        std::string device[HandleFieldCount];
        device[HandleField::UniqueKey] = table[HandleField::UniqueKey];
        device[HandleField::NodePath] = table[HandleField::NodePath];
        device[HandleField::AdapterKind] = adapterKindText(StorageAdapterCsmiDevice);
        device[HandleField::Address] = csmiAddress(info.phyIdentifier, info.sasAddress);
        device[HandleField::DeviceType] = word;
        device[HandleField::ParentAddress] = csmiAddress(info.parentPhyIdentifier, info.parentSasAddress);
        devices[key].push_back(toDeviceInfo(device));
        ++made;
    }
    transportLog(LogMask::Discovery, "DiscoverCSMIPhysicalDevices discovered %d devices", made);
    return made;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
