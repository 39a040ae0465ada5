// Answers of an NVMe drive on a simulated NVMe node: identify controller
// (CNS 01h), identify namespace (CNS 00h) and the SMART / health log page
// (02h), from the given bytes.
#pragma once

#include "simulator/drives/NvmeDevice.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Sim {

void answerIdentifyAndHealthLog(NvmeDevice& device, const std::vector<uint8_t>& identify,
                                const std::vector<uint8_t>& healthLog);

// The same with Identify Namespace (CNS 00h) answered for the given
// namespace identifiers; any other identifier is an invalid namespace.
void answerIdentifyAndHealthLog(NvmeDevice& device, const std::vector<uint8_t>& identify,
                                const std::map<uint32_t, std::vector<uint8_t>>& namespaces,
                                const std::vector<uint8_t>& healthLog);

// Identify Namespace data of a namespace of `blocks` blocks of
// `blockLength` bytes (a power of two), formatted with LBA format 0.
std::vector<uint8_t> nvmeIdentifyNamespace(uint64_t blocks, uint32_t blockLength);

} // namespace Sim
