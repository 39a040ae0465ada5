// The namespace identifier behind an NVMe namespace's block node, as the
// driver reports it. The number in the node's name (nvme0n1) is the
// driver's own instance count and need not be the identifier.
#pragma once

#include <cstdint>
#include <string>

namespace Interface {
namespace SysMod {
namespace Command {

// Opens the handle's node read-only and asks the driver for the
// namespace identifier; false when the node does not open or is no NVMe
// namespace.
bool GetNvmeNamespaceId(const std::string& handle, uint32_t& namespaceId);

} // namespace Command
} // namespace SysMod
} // namespace Interface
