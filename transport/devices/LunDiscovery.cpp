// The devices behind an array controller, from its physical and logical LUN
// reports, and the masked handles made without asking the controller.
#include "transport/devices/DeviceDiscovery.h"

#include "common/text/Conversion.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/scsi/LunReports.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/TransportLog.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstring>

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;

namespace {

constexpr uint8_t ReportLogicalLunsAac = 0xC4;
constexpr uint32_t ReportTimeout = 1000;
constexpr const char* ReversedIdentifierController = "7E5A91C4";

// Runs one of the controller's LUN reports straight to the controller (no
// command cache) and answers whether it was delivered and answered well.
// The discovery takes the list whatever header byte 4 says.
bool runReport(const std::string& handle, LunReportCommand& report)
{
    ConcreteSCSIDevice controller(handle);
    report.PassThrough(true);
    report.NoCache(true);
    report.SetTimeout(ReportTimeout);
    report.RequireFormatEcho(false);
    return report(controller);
}

std::string lunText(const unsigned char* lun) { return "CISS:" + Conversion::arrayToString(lun, 8, ""); }

// A handle for a device behind the controller whose handle has the unique
// key and node path given: they travel with it.
std::string deviceHandle(std::string_view uniqueKey, std::string_view nodePath, std::string_view identifier,
                         std::string_view index, std::string_view kind, std::string_view address,
                         std::string_view type, std::string_view parent)
{
    return joinHandleFields({{HandleField::UniqueKey, uniqueKey},
                             {HandleField::NodePath, nodePath},
                             {HandleField::VolumeIdentifier, identifier},
                             {HandleField::DeviceIndex, index},
                             {HandleField::AdapterKind, kind},
                             {HandleField::Address, address},
                             {HandleField::DeviceType, type},
                             {HandleField::ParentAddress, parent}});
}

template <class Field>
std::string deviceHandle(const Field (&table)[HandleFieldCount], std::string_view identifier,
                         std::string_view index, std::string_view kind, std::string_view address,
                         std::string_view type, std::string_view parent)
{
    return deviceHandle(table[HandleField::UniqueKey], table[HandleField::NodePath], identifier, index, kind, address,
                        type, parent);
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

namespace {

// The last physical-device list made on this thread, with the controller
// handle and the report entries it was made from. Every enclosure of a
// controller asks for the list in each of its discoveries, and the
// controller answers the same report each time: an answer equal to the
// last one gives the same list without making every handle again.
struct MadePhysicalDevices {
    std::string handle;
    std::string entries;
    PhysicalDeviceMap devices;
    int count = 0;
};

thread_local MadePhysicalDevices t_lastPhysicalDevices;

std::string entryBytes(const ReportPhysicalLunsType2& report)
{
    std::string bytes;
    bytes.reserve(report.size() * sizeof(ExtendedLunEntry::bytes));
    for (const ExtendedLunEntry& item : report)
        bytes.append(reinterpret_cast<const char*>(item.bytes), sizeof item.bytes);
    return bytes;
}

} // namespace

int DiscoverBrisnelPhysicalDevices(const std::string& handle, PhysicalDeviceMap& devices)
{
    devices.clear();
    ReportPhysicalLunsType2 report;
    if (!runReport(handle, report))
        return 0;
    std::string entries = entryBytes(report);
    MadePhysicalDevices& last = t_lastPhysicalDevices;
    if (last.handle == handle && last.entries == entries) {
        devices = last.devices;
        return last.count;
    }
    std::string_view table[HandleFieldCount];
    toFieldViews(handle, table);
    int count = 0;
    for (const ExtendedLunEntry& item : report) {
        const Common::WireBytes entry(const_cast<unsigned char*>(item.bytes), sizeof item.bytes);
        const unsigned char* lun = item.bytes;
        const uint8_t deviceType = entry.u8(16);
        const uint8_t flags = entry.u8(17);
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
            number = static_cast<unsigned short>((entry.le16(6) & 0x3FFF) - 256);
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
    last.handle = handle;
    last.entries.swap(entries);
    last.devices = devices;
    last.count = count;
    return count;
}

bool DiscoverMaskedPhysicalDevice(const std::string& handle, unsigned short number, EnPhysicalDeviceType,
                                  Common::list<std::string>& devices)
{
    // A controller with many drives the report leaves out asks once for
    // each, through the same handle: the thread keeps the last handle it
    // split here, with where each field stands, for the next drive. It is
    // kept in place, not on the heap, so that a run leaves nothing behind
    // there; a longer handle is split each time.
    struct SplitHandle {
        char text[1024];
        std::size_t size = 0;
        std::size_t offsets[HandleFieldCount] = {};
        std::size_t lengths[HandleFieldCount] = {};
        bool split = false;
    };
    thread_local SplitHandle last;
    std::string_view table[HandleFieldCount];
    if (last.split && handle.size() == last.size && std::memcmp(handle.data(), last.text, last.size) == 0) {
        for (std::size_t i = 0; i < HandleFieldCount; ++i)
            table[i] = std::string_view(handle.data() + last.offsets[i], last.lengths[i]);
    } else {
        toFieldViews(handle, table);
        last.split = handle.size() <= sizeof last.text;
        if (last.split) {
            std::memcpy(last.text, handle.data(), handle.size());
            last.size = handle.size();
            for (std::size_t i = 0; i < HandleFieldCount; ++i) {
                // An empty field past the last one found has no place in
                // the handle: it stands at the start, which is as good.
                last.offsets[i] = table[i].empty() ? 0 : static_cast<std::size_t>(table[i].data() - handle.data());
                last.lengths[i] = table[i].size();
            }
        }
    }
    if (table[HandleField::DeviceType] != "ARRAY_CONTROLLER")
        return false;
    devices.push_back(deviceHandle(table[HandleField::UniqueKey], table[HandleField::NodePath], "", decimal(number),
                                   adapterKindText(StorageAdapterMaskedPhysical), "CISS:", "", ""));
    return true;
}

unsigned DiscoverUnmaskedLogicalDevices(const std::string& handle, Common::list<std::string>& external,
                                        LocalLogicalDeviceMap& local)
{
    external.clear();
    local.clear();
    std::string table[HandleFieldCount];
    toPropertyTable(handle, table);
    const bool aac = adapterKindOf(table) == StorageAdapterAac;
    ReportLogicalLunsEx report(aac ? ReportLogicalLunsAac : 0xC2);
    if (!runReport(handle, report))
        return 0;
    const bool reversed = table[HandleField::PciSubsystemIdentity] == ReversedIdentifierController;
    unsigned entries = 0;
    for (const ExtendedLunEntry& item : report) {
        ++entries;
        const Common::WireBytes entry(const_cast<unsigned char*>(item.bytes), sizeof item.bytes);
        const unsigned char* lun = item.bytes;
        const unsigned short number = static_cast<unsigned short>(lun[0] + 256 * lun[1]);
        const bool isExternal = entry.u8(4) == 1;
        unsigned char identifier[16];
        entry.copyOut(8, identifier, sizeof identifier);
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
    std::string_view table[HandleFieldCount];
    toFieldViews(handle, table);
    local[number] = deviceHandle(table, "", decimal(number), adapterKindText(StorageAdapterNvme),
                                 "BMIC:" + decimal(number), "LOCAL_LOGICAL_DRIVE", table[HandleField::Address]);
    return true;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
