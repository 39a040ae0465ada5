// Test helper: an operation's arguments as "action:name=value" texts.
#pragma once

#include <string>
#include <vector>

#include "core/devicemodel/DeviceOperation.h"

// The texts follow the operation's own argument order and show the action as its number; an
// operation without arguments gives an empty vector.
inline std::vector<std::string> argumentsOf(const Core::DeviceOperation& operation)
{
    std::vector<std::string> texts;
    for (auto it = operation.beginArgument(); it != operation.endArgument(); ++it)
        texts.push_back(std::to_string(it->first) + ":" + it->second.first + "=" + it->second.second.text());
    return texts;
}
