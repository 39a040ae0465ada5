// Builds device handles for tests: a 27-field table with the named fields set.
#pragma once

#include "transport/handles/DeviceHandle.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace TransportTest {

inline std::string handleWith(std::initializer_list<std::pair<std::size_t, std::string>> fields)
{
    std::string table[Core::SysMod::HandleFieldCount];
    for (const auto& field : fields)
        table[field.first] = field.second;
    return Core::SysMod::toDeviceInfo(table);
}

} // namespace TransportTest
