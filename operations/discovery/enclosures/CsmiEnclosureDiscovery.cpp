// The adapter side of storage-enclosure discovery: the SAS topology behind
// a CSMI adapter, each expander with an answering enclosure processor made
// an enclosure.
#include "operations/discovery/enclosures/DiscoverStorageEnclosure.h"

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/enclosures/SEP.h"
#include "transport/records/scsi/InquiryLayout.h"
#include "common/records/MemberText.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

using namespace Interface::StorageMod::EnclosureDiscovery;
using Common::WireBytes;
namespace Inquiry = StructureLayouts::StandardInquiryLayout;
namespace Vpd = StructureLayouts::VpdPageHeaderLayout;

namespace {

constexpr const char* AdapterAddress = "0000000000000000";
constexpr unsigned short DriveKind = 0;
constexpr unsigned short ExpanderKind = 5;
constexpr unsigned short SepKind = 6;
constexpr unsigned InquiryLength = 96;
constexpr unsigned ScsiTimeoutSeconds = 15;
constexpr int EnclosureLogMask = 8;

std::string keyOf(unsigned char phy, const std::string& address)
{
    return Conversion::hexToString<unsigned char>(phy) + address;
}

void append(Common::map<std::string, Common::list<std::string>>& map, const std::string& key,
            const std::string& value)
{
    map[key].push_back(value);
}

// The SEP's identity from a standard INQUIRY; false when it does not answer.
struct SepIdentity {
    std::string productId;        // 16 bytes as received
    std::string firmwareRevision; // right-trimmed
};

static constexpr const auto& InquiryProductIdentification = Inquiry::field("ProductIdentification");
static constexpr const auto& InquiryProductRevisionLevel = Inquiry::field("ProductRevisionLevel");

bool identify(Schema::SEP& sep, SepIdentity& identity)
{
    std::vector<unsigned char> data(InquiryLength, 0);
    SCSIIdentify inquiry(data.data(), InquiryLength);
    inquiry.PassThrough(true);
    if (!inquiry(sep))
        return false;
    const WireBytes standard(data.data(), data.size());
    identity.productId =
        StructureLayout::textOf(standard, InquiryProductIdentification, Common::AllBytesText);
    identity.firmwareRevision = StructureLayout::textOf(standard, InquiryProductRevisionLevel,
                                                        Common::TrailingTrimmedAllBytesText);
    return true;
}

constexpr auto UnitSerialNumberPageProductSerialNumber = StructureLayouts::UnitSerialNumberPageLayout::at("ProductSerialNumber");

// The unit serial number, trimmed; empty when the page is not read.
std::string serialNumberOf(Schema::SEP& sep)
{
    _VPD_PAGE_80 page{};
    VPDPage80 command(page);
    command.PassThrough(true);
    command.SetTimeout(ScsiTimeoutSeconds);
    if (!command(sep))
        return std::string();
    const WireBytes bytes(page.bytes, sizeof page.bytes);
    return Common::textAt(bytes, UnitSerialNumberPageProductSerialNumber,
                          bytes.u8(Vpd::PageLengthLowByte), Common::TrimmedAllBytesText);
}

} // namespace

std::string attachmentKey(const std::string& handle)
{
    return keyOf(PhysicalDeviceIterator::getPhyIdentifier(handle), PhysicalDeviceIterator::getSasAddress(handle));
}

std::string parentAttachmentKey(const std::string& handle)
{
    return keyOf(PhysicalDeviceIterator::getParentPhyIdentifier(handle),
                 PhysicalDeviceIterator::getParentSasAddress(handle));
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::HostBusAdapter& adapter)
{
    Core::OperationReturn result;
    PhysicalDeviceIterator devices(adapter);
    HandleMap attached;
    KeyMap childExpanders;
    for (auto handle = devices.begin(); handle != devices.end(); ++handle) {
        const unsigned short kind = PhysicalDeviceIterator::getDeviceType(*handle);
        const bool onAdapter = PhysicalDeviceIterator::getParentSasAddress(*handle) == AdapterAddress;
        if (kind == ExpanderKind) {
            const std::string own = attachmentKey(*handle);
            append(childExpanders, parentAttachmentKey(*handle), own);
            append(attached, own, *handle);
        } else if (!onAdapter && (kind == DriveKind || kind == SepKind)) {
            append(attached, parentAttachmentKey(*handle), *handle);
        }
    }

    // The expanders on the adapter itself, taken before any is handled:
    // handling takes keys out of the maps.
    Common::list<std::string> top;
    for (const auto& entry : childExpanders)
        if (entry.first.size() >= 2 && entry.first.compare(2, std::string::npos, AdapterAddress) == 0)
            for (const std::string& key : entry.second)
                top.push_back(key);
    for (const std::string& key : top)
        ProcessCSMIEnclosure(adapter, devices, key, attached, childExpanders, 1);
    return result;
}

void DiscoverStorageEnclosure::ProcessCSMIEnclosure(Schema::HostBusAdapter& adapter, PhysicalDeviceIterator& devices,
                                                    const std::string& key, HandleMap& attached,
                                                    KeyMap& childExpanders, unsigned long level)
{
    (void)devices;
    const auto own = attached.find(key);
    if (own == attached.end())
        return; // handled before, or no expander of that key
    const Common::list<std::string> handles = own->second;
    attached.erase(own);
    Common::list<std::string> children;
    const auto below = childExpanders.find(key);
    if (below != childExpanders.end()) {
        children = below->second;
        childExpanders.erase(below);
    }

    Common::list<std::string> drives;
    Common::shared_ptr<Core::Device> enclosureDevice;
    for (const std::string& handle : handles) {
        const unsigned short kind = PhysicalDeviceIterator::getDeviceType(handle);
        if (kind == DriveKind) {
            drives.push_back(handle);
            continue;
        }
        if (kind != SepKind)
            continue;
        Common::shared_ptr<Core::Device> sepDevice(new Schema::SEP(handle));
        auto& sep = dynamic_cast<Schema::SEP&>(*sepDevice);
        SepIdentity identity;
        if (!identify(sep, identity))
            continue;
        const std::string sasAddress = PhysicalDeviceIterator::getSasAddress(handle);
        publishAttribute(sep, ATTR_NAME_BOX, std::to_string(level));
        publishAttribute(sep, ATTR_NAME_PORT, std::to_string(PhysicalDeviceIterator::getPhyIdentifier(handle)));
        publishAttribute(sep, ATTR_NAME_WWID, sasAddress);
        publishAttribute(sep, ATTR_NAME_FIRMWARE_REVISION, identity.firmwareRevision);
        publishAttribute(sep, ATTR_NAME_PRODUCT_ID, identity.productId);
        const std::string serial = serialNumberOf(sep);
        Common::DebugLogger::Log(EnclosureLogMask, "CSMI Enclosure Found. Index: %d, SN: %s", static_cast<int>(level),
                                 serial.c_str());
        auto* enclosure = new Schema::StorageEnclosure(static_cast<unsigned char>(level), serial, sasAddress, 0);
        enclosureDevice = Common::shared_ptr<Core::Device>(enclosure);
        enclosure->sepDevice = sepDevice;
        publishAttribute(*enclosure, ATTR_NAME_FIRMWARE_REVISION, identity.firmwareRevision);
        publishAttribute(*enclosure, ATTR_NAME_PRODUCT_ID, identity.productId);
    }

    if (enclosureDevice) {
        dynamic_cast<Schema::StorageEnclosure&>(*enclosureDevice).driveHandleList = drives;
        publishMarketingName(enclosureDevice);
        adapter.receive(enclosureDevice);
        // A merge keeps the enclosure already in the tree, whose handle list
        // is that of its first discovery: it takes this visit's list.
        const auto inTree = adapter.findDevice(adapter.beginChild(), adapter.endChild(), enclosureDevice);
        if (inTree != adapter.endChild())
            if (auto* current = dynamic_cast<Schema::StorageEnclosure*>(inTree->get()))
                current->driveHandleList = drives;
    }

    for (const std::string& child : children)
        ProcessCSMIEnclosure(adapter, devices, child, attached, childExpanders, level + 1);
}

} // namespace Operations
