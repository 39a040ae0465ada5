#include "transport/adapters/PciDescriptions.h"

#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "transport/files/FMRegularFile.h"

#include <climits>

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {
constexpr std::size_t VendorNameColumn = 5;
constexpr std::size_t DeviceNameColumn = 6;
} // namespace

std::string GetDeviceDescription(const std::string& id)
{
    if (id.size() < 8)
        return std::string();
    FMItem preferred(Platform::path("/usr/share/hwdata/pci.ids"));
    preferred.UpdateStatInfo(true);
    FMRegularFile database(preferred.isRegularFile() ? preferred.path : Platform::path("/usr/share/pci.ids"));
    if (!database.FindOpen())
        return std::string();
    std::string line;
    if (!database.FindLine(id.substr(0, 4), line, ULONG_MAX))
        return std::string();
    const std::string vendor = line.size() > VendorNameColumn ? Common::Trim(line.substr(VendorNameColumn)) : "";
    if (database.FindLine("\t" + id.substr(id.size() - 4), line, ULONG_MAX))
        return line.size() > DeviceNameColumn ? Common::Trim(line.substr(DeviceNameColumn)) : std::string();
    return "Adapter: " + vendor;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
