// Checks that a secret went nowhere it may not: no attribute of a return,
// a filter answer or a device holds its text, no argument of the operation
// still carries it after the visit, and no block freed while the framework
// performs the operation holds it.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "tests/support/FreedSecretScan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

// A secret made while the test runs, `length` bytes long, with an upper-
// and a lower-case letter, a digit and a mark, so that it passes for a
// password; no copy of it lies in the program's image.
inline std::string madeSecret(std::size_t length = 16)
{
    std::string text = "Wq5%";
    while (text.size() < length)
        text += static_cast<char>('a' + std::rand() % 26);
    return text.substr(0, length);
}

// Performs `operation` on `device` through the framework, its arguments set
// from `arguments` (kept by the caller until after), and answers the blocks
// freed meanwhile that still held one of `secrets`; the operation itself
// goes before the count is taken. The outcome lands in `result`.
template <class Operation>
std::size_t freedHoldingSecret(const Common::shared_ptr<Core::Device>& device,
                               const std::vector<std::pair<std::string, std::string>>& arguments,
                               const std::vector<std::string>& secrets, Core::OperationReturn& result)
{
    Common::shared_ptr<Core::DeviceOperation> operation(new Operation());
    for (const auto& argument : arguments)
        operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                               Core::Attribute(argument.first, argument.second)));
    TestSupport::FreedSecretScan scan(secrets);
    result = device->perform(operation);
    operation = Common::shared_ptr<Core::DeviceOperation>();
    return scan.found();
}

} // namespace EncryptionSecretTest
