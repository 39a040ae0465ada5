// The SCSI hosts in sysfs as adapters: every host of a driver that the PCI
// pass does not cover becomes a generic adapter; the virtual RAID driver's
// hosts are controller candidates.
#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "transport/adapters/AdapterNodes.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/files/FMDirectory.h"
#include "transport/files/FMRegularFile.h"
#include "transport/adapters/StorageAdapterPasses.h"

namespace Interface {
namespace SysMod {
namespace Discovery {
namespace AdapterPass {

using namespace Core::SysMod;

namespace {

constexpr const char* VirtualRaidDriver = "zkvr";
// The PCI identity given to the virtual RAID driver's hosts.
constexpr const char* VirtualRaidIdentity = "FFFF5652";

// True when the host's folder lies in the folder of an adapter an earlier
// pass listed (a virtio-scsi host below its PCI function): its devices are
// that adapter's already.
bool belowListedAdapter(const std::string& hostFolder, const Common::list<std::string>& adapters)
{
    for (const std::string& adapter : adapters) {
        const std::string folder = handleField(adapter, HandleField::UniqueKey);
        if (!folder.empty() && hostFolder.size() > folder.size() && hostFolder.compare(0, folder.size(), folder) == 0 &&
            hostFolder[folder.size()] == '/')
            return true;
    }
    return false;
}

bool listedAsGeneric(const std::string& procName)
{
    return StorageAdapterDriverWhiteList.find(procName) == StorageAdapterDriverWhiteList.end() &&
           procName != "usb-storage" && procName != "ahci";
}

// Lists a host as a generic adapter. It is no PCI function: every part of
// its PCI location is absent (all F's), so its adapter is known by its own
// sysfs folder rather than by a location every such host would share.
void listGeneric(Record& record, Common::list<std::string>& otherAdapters)
{
    record[HandleField::PciLocation] = "FFFFFFFFFF";
    otherAdapters.push_back(toDeviceInfo(record));
}

} // namespace

unsigned discoverScsiHosts(Common::list<std::string>& controllers, Common::list<std::string>& otherAdapters,
                           StorageAdapterDiscoveryPredicate& predicate)
{
    unsigned count = 0;
    FMDirectory hosts(Platform::path("/sys/class/scsi_host"));
    Common::list<FMItem> found;
    hosts.FindChildren("host*", found, true, false);
    for (const FMItem& hit : found) {
        const std::string name = hit.baseName();
        const std::string hostDirectory = hit.dirName() + "/" + name;
        FMRegularFile procFile(hostDirectory + "/proc_name");
        const std::string procName = Common::Trim(procFile.ReadLine());

        Record record;
        record[HandleField::PciIdentity] = "0000";
        record[HandleField::PciSubsystemIdentity] = "0000";
        record[HandleField::ClassCode] = "0000";
        record[HandleField::PciLocation] = "0000000000"; // a generic host's is set as it is listed
        record[HandleField::DeviceType] = "DUMB_HBA";
        record[HandleField::Status] = "OK";
        record[HandleField::Slot] = "UNKNOWN";
        record[HandleField::InterfaceType] = "OTHER";
        record[HandleField::AdapterKind] = adapterKindText(StorageAdapterGeneric);
        record[HandleField::Description] = procName;
        record[HandleField::AccessName] = name;
        record[HandleField::UniqueKey] = FMItem(Platform::path("/sys/bus/scsi/devices/") + name).canonicalName();
        record[HandleField::DriverName] = procName;
        record[HandleField::AdapterDriverName] = procName;
        FMDirectory directory(record[HandleField::UniqueKey]);
        const bool nodeFound = GetDeviceNodeName(directory, procName, record);
        ++count;

        if (procName != VirtualRaidDriver) {
            if (listedAsGeneric(procName) && !belowListedAdapter(record[HandleField::UniqueKey], otherAdapters))
                listGeneric(record, otherAdapters);
            continue;
        }
        EnStorageAdapterType kind = StorageAdapterGeneric;
        if (predicate.CanDiscoverStorageAdapter(record, kind) && nodeFound) {
            Record candidate;
            for (std::size_t i = 0; i < HandleFieldCount; ++i)
                candidate[i] = record[i];
            candidate[HandleField::DeviceType] = "ARRAY_CONTROLLER";
            candidate[HandleField::AdapterKind] = adapterKindText(StorageAdapterBmic);
            candidate[HandleField::Address] = ControllerAddress;
            candidate[HandleField::PciIdentity] = VirtualRaidIdentity;
            candidate[HandleField::PciSubsystemIdentity] = VirtualRaidIdentity;
            if (ProcessCandidateBrisnel(candidate, controllers, StorageAdapterBmic))
                continue;
        }
        listGeneric(record, otherAdapters);
    }
    return count;
}

} // namespace AdapterPass
} // namespace Discovery
} // namespace SysMod
} // namespace Interface
