// Answers of a simulated controller to its vendor reports, built from the
// list the test wants and cut to the allocation length of the CDB, as a
// controller moves no more than it was asked for.
#pragma once

#include "simulator/scsi/ScsiTarget.h"

#include <cstdint>
#include <vector>

namespace Sim {

// The allocation length of a CDB: `width` big-endian bytes at `offset`.
uint32_t allocationOf(const ScsiExchange& exchange, std::size_t offset, std::size_t width);

// A LUN report (C2h/C3h): the 8-byte header (list length, byte 4 the
// format echo) and the list bytes, cut to the allocation in CDB bytes 6..9.
ScsiAnswer lunReportAnswer(const std::vector<uint8_t>& list, uint8_t formatEcho, const ScsiExchange& exchange);

// `bytes` cut to the allocation in CDB bytes 10..13 (the 86h reports).
ScsiAnswer hostModeReportAnswer(std::vector<uint8_t> bytes, const ScsiExchange& exchange);

} // namespace Sim
