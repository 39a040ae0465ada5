// Checks that a secret went nowhere it may not: no attribute of a return,
// a filter answer or a device holds its text, and no argument of the
// operation still carries it after the visit.
#pragma once

#include "core/DeviceOperation.h"

#include <gtest/gtest.h>

#include <string>

namespace EncryptionSecretTest {

template <class Source>
void holdsNoText(const Source& source, const std::string& secret)
{
    for (auto it = source.beginAttribute(); it != source.endAttribute(); ++it)
        EXPECT_EQ(std::string::npos, source.getValueFor(it->first).find(secret)) << it->first;
}

inline void argumentsHoldNoText(const Core::DeviceOperation& operation, const std::string& secret)
{
    for (auto it = operation.beginArgument(); it != operation.endArgument(); ++it)
        EXPECT_EQ(std::string::npos, it->second.second.text().find(secret)) << it->second.first;
}

} // namespace EncryptionSecretTest
