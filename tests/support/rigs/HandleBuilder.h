// Builds device handles for tests: a 27-field table with the named fields
// set, each named through Core::SysMod::HandleField.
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

// The handle of an array controller on the cciss driver, reached through
// `node`, whose PCI function's folder is `directory`.
inline std::string bmicControllerHandle(const std::string& directory, const std::string& node)
{
    namespace Field = Core::SysMod::HandleField;
    return handleWith({{Field::PciIdentity, "ABCD0101"},
                       {Field::PciSubsystemIdentity, "ABCD0A01"},
                       {Field::UniqueKey, directory},
                       {Field::NodePath, node},
                       {Field::DriverName, "cciss"},
                       {Field::AdapterKind, "0"},
                       {Field::Address, "CISS:0000000000000000"},
                       {Field::DeviceType, "ARRAY_CONTROLLER"}});
}

} // namespace TransportTest
