// Device handles for tests: the 27-field text with the fields that name a
// device (adapter key, device index, address) and one free field that the
// identity test ignores.
#pragma once

#include "transport/handles/DeviceHandle.h"

#include <string>

namespace SchemaTest {

inline std::string deviceHandle(const std::string& adapterKey, unsigned short index, const std::string& address,
                                const std::string& nodePath = "/dev/sg0")
{
    using namespace Core::SysMod;
    std::string table[HandleFieldCount];
    table[HandleField::UniqueKey] = adapterKey;
    table[HandleField::NodePath] = nodePath;
    table[HandleField::DeviceIndex] = std::to_string(index);
    table[HandleField::Address] = address;
    return toDeviceInfo(table);
}

} // namespace SchemaTest
