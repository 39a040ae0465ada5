#include "transport/adapters/ScsiDevicePlace.h"

#include "common/containers/List.h"
#include "platform/Kernel.h"
#include "transport/adapters/StorageAdapterPasses.h"
#include "transport/files/FMDirectory.h"

#include <cstdlib>
#include <vector>

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

bool isDecimal(const std::string& text)
{
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The four numbers of "H:C:T:L"; false for another form.
bool splitAddress(const std::string& name, std::vector<std::string>& parts)
{
    parts.clear();
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type colon = name.find(':', start);
        parts.push_back(name.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (!isDecimal(parts.back()))
            return false;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return parts.size() == 4;
}

// The number of a host folder name "hostN"; -1 for another name.
long hostNumber(const std::string& name)
{
    if (name.compare(0, 4, "host") != 0 || !isDecimal(name.substr(4)))
        return -1;
    return std::strtol(name.c_str() + 4, nullptr, 10);
}

bool isBelow(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The lowest number of the SCSI hosts whose folders lie below `anchor`,
// and at most `own`.
long firstHostBelow(const std::string& anchor, long own)
{
    long first = own;
    FMDirectory hosts(Platform::path("/sys/class/scsi_host"));
    Common::list<FMItem> entries;
    hosts.GetChildren(entries);
    for (const FMItem& entry : entries) {
        const long number = hostNumber(entry.baseName());
        if (number < 0 || number >= first)
            continue;
        const std::string folder = FMItem(Platform::path("/sys/bus/scsi/devices/") + entry.baseName()).canonicalName();
        if (isBelow(folder, anchor))
            first = number;
    }
    return first;
}

} // namespace

std::string persistentScsiPlace(const std::string& deviceFolder)
{
    const std::string::size_type slash = deviceFolder.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    std::vector<std::string> address;
    if (!splitAddress(deviceFolder.substr(slash + 1), address))
        return std::string();
    const std::string hostPart = "/host" + address[0] + "/";
    const std::string::size_type host = deviceFolder.rfind(hostPart, slash);
    if (host == std::string::npos || host == 0)
        return std::string();

    // The nearest PCI function above the host; else the host's own parent.
    std::string anchor = deviceFolder.substr(0, host);
    for (std::string::size_type end = host; end != 0 && end != std::string::npos;
         end = deviceFolder.rfind('/', end - 1)) {
        const std::string::size_type start = deviceFolder.rfind('/', end - 1);
        const std::string::size_type first = start == std::string::npos ? 0 : start + 1;
        if (!AdapterPass::pciLocation(deviceFolder.substr(first, end - first)).empty()) {
            anchor = deviceFolder.substr(0, end);
            break;
        }
    }
    const long own = std::strtol(address[0].c_str(), nullptr, 10);
    return anchor + "/" + std::to_string(own - firstHostBelow(anchor, own)) + ":" + address[1] + ":" + address[2] +
           ":" + address[3];
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
