#include "transport/adapters/StorageAdapterDiscovery.h"

#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "transport/adapters/AdapterNodes.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/files/FMDirectory.h"
#include "transport/files/FMRegularFile.h"
#include "transport/adapters/PciDescriptions.h"
#include "transport/adapters/StorageAdapterPasses.h"
#include "transport/files/SysfsScanMemo.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;

StorageAdapterDriverList StorageAdapterDriverWhiteList;
StorageAdapterDriverList StorageAdapterDriverBlackList;

bool StorageAdapterDiscoveryPredicate::CanDiscoverStorageAdapter(const std::string (&)[HandleFieldCount],
                                                                 EnStorageAdapterType& kind)
{
    kind = StorageAdapterGeneric;
    return true;
}

namespace {

struct WhiteListRow {
    const char* driver;
    EnStorageAdapterType kind;
};

constexpr WhiteListRow WhiteListRows[] = {
    {"cciss", StorageAdapterBmic},    {"zksa", StorageAdapterBmic},     {"zkvsa", StorageAdapterBmic},
    {"zkvsac", StorageAdapterBmic},   {"zkvsag", StorageAdapterBmic},   {"zkvsaw", StorageAdapterBmic},
    {"zkdsa", StorageAdapterBmic},    {"zkdsac", StorageAdapterBmic},   {"zkdsag", StorageAdapterBmic},
    {"zkdsaw", StorageAdapterBmic},   {"zkahcisr", StorageAdapterBmic}, {"qentrapqi", StorageAdapterBmic},
    {"aacraid", StorageAdapterAac},   {"mpt2sas", StorageAdapterCsmi},  {"nvme", StorageAdapterNvme},
};

void fillWhiteList()
{
    if (!StorageAdapterDriverWhiteList.empty())
        return;
    for (const WhiteListRow& row : WhiteListRows)
        StorageAdapterDriverWhiteList[row.driver] = row.kind;
}

// The first line of a file found in `directory`; "" when it is missing.
std::string firstLine(const std::string& path)
{
    if (path.empty())
        return std::string();
    FMRegularFile file(path);
    return file.ReadLine();
}

// The path of the entry `name` of a folder listed in `children` (the
// folder's path + "/" + name, as FMDirectory::FindFirstChild gives it);
// "" when the folder has none.
std::string entryPath(const FMDirectory& folder, const Common::list<FMItem>& children, const char* name)
{
    for (const FMItem& child : children)
        if (child.baseName() == name)
            return folder.path + "/" + name;
    return std::string();
}

bool isIdLine(const std::string& line) { return line.size() > 6 && line.compare(0, 2, "0x") == 0; }

// Characters 2 to 5 of two id lines.
std::string idText(const std::string& first, const std::string& second)
{
    return first.substr(2, 4) + second.substr(2, 4);
}

std::string ioBypassStatus(FMDirectory& directory)
{
    const std::string status = directory.FindFirstChild("zk_ssd_lintra_status", true);
    if (status.empty())
        return "NO";
    FMRegularFile file(status);
    file.UpdateStatInfo(true);
    if (!file.isRegularFile())
        return "NO";
    return file.ReadLine().find("enabled") != std::string::npos ? "YES:ENABLED" : "YES:DISABLED";
}

} // namespace

namespace AdapterPass {

std::string pciLocation(const std::string& name)
{
    if (name.size() != 12 || name[4] != ':' || name[7] != ':' || name[10] != '.')
        return std::string();
    return Common::UpperCase(name.substr(0, 4) + name.substr(5, 2) + name.substr(8, 2) + "0" + name.substr(11, 1));
}

unsigned discoverPciFunctions(Common::list<std::string>& controllers, Common::list<std::string>& nvmeAdapters,
                              Common::list<std::string>& otherAdapters, CsmiCandidates& held,
                              StorageAdapterDiscoveryPredicate& predicate)
{
    unsigned count = 0;
    FMDirectory devices(Platform::path("/sys/bus/pci/devices"));
    Common::list<FMItem> entries;
    devices.GetChildren(entries);
    for (FMItem& entry : entries) {
        if (!entry.UpdateStatInfo(false) || !entry.isSymbolicLink())
            continue;
        const std::string path = entry.canonicalName();
        if (path.empty())
            continue;
        FMDirectory directory(path);
        // The function's attributes are looked up in one listing of its folder.
        Common::list<FMItem> attributes;
        directory.GetChildren(attributes);
        const std::string classLine = firstLine(entryPath(directory, attributes, "class"));
        if (classLine.empty() || (classLine.compare(0, 4, "0x01") != 0 && classLine.compare(0, 4, "0xff") != 0))
            continue;
        const std::string driverPath = entryPath(directory, attributes, "driver");
        const std::string vendorPath = entryPath(directory, attributes, "vendor");
        const std::string devicePath = entryPath(directory, attributes, "device");
        const std::string subVendorPath = entryPath(directory, attributes, "subsystem_vendor");
        const std::string subDevicePath = entryPath(directory, attributes, "subsystem_device");
        if (driverPath.empty() || vendorPath.empty() || devicePath.empty() || subVendorPath.empty() ||
            subDevicePath.empty())
            continue;
        FMItem driverLink(driverPath);
        if (!driverLink.UpdateStatInfo(false) || !driverLink.isSymbolicLink())
            continue;
        const std::string vendor = firstLine(vendorPath);
        const std::string device = firstLine(devicePath);
        const std::string subVendor = firstLine(subVendorPath);
        const std::string subDevice = firstLine(subDevicePath);
        if (!isIdLine(vendor) || !isIdLine(device) || !isIdLine(subVendor) || !isIdLine(subDevice))
            continue;
        const std::string driver = driverLink.canonicalBaseName();
        const std::string id = idText(vendor, device);

        Record record;
        record[HandleField::DriverName] = driver;
        record[HandleField::AdapterDriverName] = driver;
        record[HandleField::UniqueKey] = path;
        record[HandleField::PciIdentity] = Common::UpperCase(id);
        record[HandleField::PciSubsystemIdentity] = Common::UpperCase(idText(subVendor, subDevice));
        record[HandleField::ClassCode] = Common::Trim(classLine.substr(2));

        EnStorageAdapterType kind = StorageAdapterGeneric;
        if (!predicate.CanDiscoverStorageAdapter(record, kind))
            continue;
        const bool nodeFound = GetDeviceNodeName(directory, driver, record);

        switch (kind) {
        case StorageAdapterBmic:
            record[HandleField::DeviceType] = "ARRAY_CONTROLLER";
            record[HandleField::AdapterKind] = adapterKindText(StorageAdapterBmic);
            record[HandleField::Address] = ControllerAddress;
            record[HandleField::IoBypass] = driver == "cciss" ? "NO" : ioBypassStatus(directory);
            break;
        case StorageAdapterAac:
            record[HandleField::DeviceType] = "ARRAY_CONTROLLER";
            record[HandleField::AdapterKind] = adapterKindText(StorageAdapterAac);
            record[HandleField::IoBypass] = "NO";
            break;
        case StorageAdapterCsmi:
            if (nodeFound || driver == "mpt2sas") {
                record[HandleField::AdapterKind] = adapterKindText(StorageAdapterCsmi);
                record[HandleField::DeviceType] = "CSMI_HBA";
            } else {
                record[HandleField::AdapterKind] = adapterKindText(StorageAdapterGeneric);
                record[HandleField::DeviceType] = "DUMB_HBA";
                kind = StorageAdapterGeneric;
            }
            break;
        case StorageAdapterNvme:
            record[HandleField::AdapterKind] = adapterKindText(StorageAdapterNvme);
            record[HandleField::DeviceType] = "NVME_DEVICE";
            break;
        default:
            record[HandleField::AdapterKind] = adapterKindText(StorageAdapterGeneric);
            record[HandleField::DeviceType] = "DUMB_HBA";
            kind = StorageAdapterGeneric;
            break;
        }

        if (kind == StorageAdapterBmic || kind == StorageAdapterAac) {
            ProcessCandidateBrisnel(record, controllers, kind);
            continue;
        }
        const std::string location = pciLocation(FMItem::baseName(path));
        record[HandleField::PciLocation] = location;
        record[HandleField::AccessName] = path;
        record[HandleField::Description] = GetDeviceDescription(id);
        if (kind == StorageAdapterCsmi) {
            if (!location.empty())
                held[location] = toDeviceInfo(record);
        } else if (kind == StorageAdapterNvme) {
            nvmeAdapters.push_back(toDeviceInfo(record));
            ++count;
        } else {
            otherAdapters.push_back(toDeviceInfo(record));
            ++count;
        }
    }
    return count;
}

} // namespace AdapterPass

unsigned DiscoverStorageAdapters(Common::list<std::string>& controllers, Common::list<std::string>& csmiAdapters,
                                 Common::list<std::string>& nvmeAdapters, Common::list<std::string>& otherAdapters,
                                 StorageAdapterDiscoveryPredicate& predicate)
{
    fillWhiteList();
    // The searches of one scan pass the same folders again and again (a
    // function's folder for its cciss disk, its SCSI generic node, its host):
    // each folder is listed and each path asked once.
    const Core::SysMod::SysfsScanMemo memo;
    AdapterPass::CsmiCandidates held;
    unsigned count = AdapterPass::discoverPciFunctions(controllers, nvmeAdapters, otherAdapters, held, predicate);
    if (!held.empty())
        count += AdapterPass::matchCsmiControlNodes(held, csmiAdapters, otherAdapters);
    count += AdapterPass::discoverScsiHosts(controllers, otherAdapters, predicate);
    return count;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
