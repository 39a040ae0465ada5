// Reading the sysfs attributes of block devices.
#pragma once

#include "common/text/Conversion.h"
#include "transport/files/FMDirectory.h"
#include "transport/files/FMRegularFile.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {
namespace VolumeAttribute {

// True when `folder` holds an attribute file `name`.
inline bool exists(const std::string& folder, const std::string& name)
{
    FMItem item(folder + "/" + name);
    return item.UpdateStatInfo(true) && item.isRegularFile();
}

// The trimmed first line of the attribute; "" when it cannot be read.
inline std::string read(const std::string& folder, const std::string& name)
{
    FMRegularFile file(folder + "/" + name);
    return Common::Trim(file.ReadLine());
}

inline unsigned long long number(const std::string& folder, const std::string& name)
{
    return Conversion::toNumber<unsigned long long>(read(folder, name));
}

// The block folder of a volume: `folder` itself, or on the older layout
// the canonical path of its "block*" entry when it has no size attribute.
inline std::string blockFolder(const std::string& folder)
{
    FMDirectory directory(folder);
    if (exists(folder, "size"))
        return folder;
    const std::string block = directory.FindFirstChild("block*", false);
    return block.empty() ? folder : FMItem(block).canonicalName();
}

} // namespace VolumeAttribute
} // namespace Discovery
} // namespace SysMod
} // namespace Interface
