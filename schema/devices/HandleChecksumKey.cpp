#include "schema/devices/HandleChecksumKey.h"

#include <zlib.h>

namespace Schema {

std::string handleChecksumKey(const std::string& handle)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(handle.data()), static_cast<uInt>(handle.size()));
    return "CHK_" + std::to_string(static_cast<unsigned int>(crc));
}

} // namespace Schema
