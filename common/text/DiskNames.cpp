#include "common/text/DiskNames.h"

#include <cctype>

namespace Common {

namespace {

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool namesDiskOrPartition(const std::string& device, const std::string& disk)
{
    if (disk.empty() || device.compare(0, disk.size(), disk) != 0)
        return false;
    std::size_t at = disk.size();
    if (at == device.size())
        return true;
    if (isDigit(disk.back()) && device[at++] != 'p')
        return false;
    if (at == device.size())
        return false;
    for (; at < device.size(); ++at)
        if (!isDigit(device[at]))
            return false;
    return true;
}

} // namespace Common
