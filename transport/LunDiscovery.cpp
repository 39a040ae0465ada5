// The devices behind an array controller, from its physical and logical LUN
// reports, and the masked handles made without asking the controller.
#include "transport/DeviceDiscovery.h"

#include "common/Conversion.h"
#include "transport/CommandEntryPoints.h"
#include "transport/DeviceHandle.h"
#include "transport/StorageAdapterType.h"
#include "transport/TransportLog.h"
#include "transport/WireBytes.h"

#include <algorithm>
#include <vector>

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;

namespace {

constexpr uint8_t ReportPhysicalLuns = 0xC3;
constexpr uint8_t ReportLogicalLuns = 0xC2;
constexpr uint8_t ReportLogicalLunsAac = 0xC4;
constexpr std::size_t ReportHeader = 8;
constexpr std::size_t EntrySize = 24;
// A list longer than this is no answer a controller gives.
constexpr uint32_t LargestList = 24u * 65536u;
constexpr const char* ReversedIdentifierController = "7E5A91C4";

bool sendReport(const std::string& handle, uint8_t opcode, uint8_t format, std::vector<unsigned char>& reply)
{
    unsigned char cdb[12] = {};
    cdb[0] = opcode;
    cdb[1] = format;
    const uint32_t length = static_cast<uint32_t>(reply.size());
    cdb[6] = static_cast<unsigned char>(length >> 24);
    cdb[7] = static_cast<unsigned char>(length >> 16);
    cdb[8] = static_cast<unsigned char>(length >> 8);
    cdb[9] = static_cast<unsigned char>(length);
    Command::SCSIRequest request;
    request.transfer = Command::TransferIn;
    request.timeout = 1000;
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.data = reply.data();
    request.dataLength = length;
    return Command::SendSCSICommand(handle, request);
}

// The two-pass report: the list length first, then the whole list; `reply`
// holds the list. The entries counted are those of the first answer that
// the second one still reports (a list that shrank in between leaves no
// zero-filled entries behind).
uint32_t reportLuns(const std::string& handle, uint8_t opcode, uint8_t format, std::vector<unsigned char>& reply)
{
    reply.assign(ReportHeader, 0);
    if (!sendReport(handle, opcode, format, reply))
        return 0;
    const uint32_t listLength = WireBytes(reply.data(), reply.size()).be32(0);
    const uint32_t count = listLength / EntrySize;
    if (count == 0 || listLength > LargestList)
        return 0;
    reply.assign(listLength + ReportHeader, 0);
    if (!sendReport(handle, opcode, format, reply))
        return 0;
    const uint32_t reported = WireBytes(reply.data(), reply.size()).be32(0);
    return std::min<uint32_t>(count, static_cast<uint32_t>(reported / EntrySize));
}

std::string lunText(const unsigned char* lun) { return "CISS:" + Conversion::arrayToString(lun, 8, ""); }

// A handle for a device behind the controller of `table`: the unique key
// and node path travel with it.
std::string deviceHandle(const std::string (&table)[HandleFieldCount], const std::string& identifier,
                         const std::string& index, const std::string& kind, const std::string& address,
                         const std::string& type, const std::string& parent)
{
    std::string device[HandleFieldCount];
    device[HandleField::UniqueKey] = table[HandleField::UniqueKey];
    device[HandleField::NodePath] = table[HandleField::NodePath];
    device[HandleField::VolumeIdentifier] = identifier;
    device[HandleField::DeviceIndex] = index;
    device[HandleField::AdapterKind] = kind;
    device[HandleField::Address] = address;
    device[HandleField::DeviceType] = type;
    device[HandleField::ParentAddress] = parent;
    return toDeviceInfo(device);
}

std::string decimal(unsigned value) { return std::to_string(value); }

} // namespace

unsigned DiscoverUnmaskedPhysicalDevices(const std::string& handle, PhysicalDeviceMap& devices)
{
    devices.clear();
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    transportLog(LogMask::Discovery, "Entered DiscoverUnmaskedPhysicalDevices");
    const int count = table[HandleField::DeviceType] == "ARRAY_CONTROLLER"
                          ? DiscoverBrisnelPhysicalDevices(handle, devices)
                          : DiscoverCSMIPhysicalDevices(handle, devices);
    transportLog(LogMask::Discovery, "DiscoverUnmaskedPhysicalDevices discovered %d devices", count);
    return static_cast<unsigned>(count);
}

int DiscoverBrisnelPhysicalDevices(const std::string& handle, PhysicalDeviceMap& devices)
{
    devices.clear();
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    std::vector<unsigned char> reply;
    const uint32_t entries = reportLuns(handle, ReportPhysicalLuns, 0x02, reply);
    const WireBytes list(reply.data(), reply.size());
    int count = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = ReportHeader + i * EntrySize;
        if (!list.has(entry, EntrySize))
            break;
        const unsigned char* lun = reply.data() + entry;
        const uint8_t deviceType = list.u8(entry + 16);
        const uint8_t flags = list.u8(entry + 17);
        unsigned short key = deviceType;
        unsigned short number = 0;
        const char* word = "UNKNOWN";
        if (deviceType == 7) {
            key = ExternalArrayController;
            word = "EXTERNAL_ARRAY_CONTROLLER";
            number = lun[0];
        } else {
            if ((lun[3] & 0x3F) != 0)
                continue;
            number = static_cast<unsigned short>((((lun[7] & 0x3F) << 8) | lun[6]) - 256);
            if (deviceType == 1 || deviceType == 2) {
                const bool tape = (flags & 0x01) != 0;
                key = tape ? TapeDrive : PhysicalDrive;
                word = tape ? "TAPE_DRIVE" : "PHYSICAL_DRIVE";
            } else if (deviceType == 5) {
                key = Expander;
                word = "EXPANDER";
            } else if (deviceType == 6) {
                key = Sep;
                word = "SEP";
            }
        }
        devices[key].push_back(deviceHandle(table, "", decimal(number), table[HandleField::AdapterKind],
                                            lunText(lun), word, table[HandleField::Address]));
        ++count;
    }
    return count;
}

bool DiscoverMaskedPhysicalDevice(const std::string& handle, unsigned short number, EnPhysicalDeviceType,
                                  Common::list<std::string>& devices)
{
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    if (table[HandleField::DeviceType] != "ARRAY_CONTROLLER")
        return false;
    devices.push_back(
        deviceHandle(table, "", decimal(number), decimal(StorageAdapterMaskedPhysical), "CISS:", "", ""));
    return true;
}

unsigned DiscoverUnmaskedLogicalDevices(const std::string& handle, Common::list<std::string>& external,
                                        LocalLogicalDeviceMap& local)
{
    external.clear();
    local.clear();
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    const bool aac = Conversion::toNumber<unsigned short>(table[HandleField::AdapterKind]) == StorageAdapterAac;
    std::vector<unsigned char> reply;
    const uint32_t entries = reportLuns(handle, aac ? ReportLogicalLunsAac : ReportLogicalLuns, 0x01, reply);
    const WireBytes list(reply.data(), reply.size());
    const bool reversed = table[HandleField::PciSubsystemIdentity] == ReversedIdentifierController;
    for (uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = ReportHeader + i * EntrySize;
        if (!list.has(entry, EntrySize))
            break;
        const unsigned char* lun = reply.data() + entry;
        const unsigned short number = static_cast<unsigned short>(lun[0] + 256 * lun[1]);
        const bool isExternal = list.u8(entry + 4) == 1;
        unsigned char identifier[16];
        list.copyOut(entry + 8, identifier, sizeof identifier);
        if (isExternal && reversed) {
            for (std::size_t group = 0; group < sizeof identifier; group += 4) {
                std::swap(identifier[group], identifier[group + 3]);
                std::swap(identifier[group + 1], identifier[group + 2]);
            }
        }
        const std::string device =
            deviceHandle(table, Conversion::arrayToString(identifier, sizeof identifier, ""), decimal(number),
                         table[HandleField::AdapterKind], lunText(lun),
                         isExternal ? "EXTERNAL_LOGICAL_DEVICE" : "LOCAL_LOGICAL_DEVICE", table[HandleField::Address]);
        if (isExternal)
            external.push_back(device);
        else
            local[number] = device;
    }
    return entries;
}

bool DiscoverMaskedLogicalDevice(const std::string& handle, unsigned short number, LocalLogicalDeviceMap& local)
{
    if (local.count(number) != 0)
        return false;
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    local[number] = deviceHandle(table, "", decimal(number), decimal(StorageAdapterNvme), "BMIC:" + decimal(number),
                                 "LOCAL_LOGICAL_DRIVE", table[HandleField::Address]);
    return true;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
