// The CT statuses the simulated adapter answers container commands with
// beyond the one a single command answers: success, no such device, no
// data, and the statuses of a paged answer. Named once for every part of
// the simulated adapter; the tests hold each to the program's CT_STATUS_*.
#pragma once

#include <cstdint>

namespace Sim {
namespace AacCtStatus {
constexpr uint32_t PagedDone = 198;      // the stop answer of a paged answer
constexpr uint32_t PagedFirstPage = 200; // the first page comes in the first answer
constexpr uint32_t PagedNoData = 201;    // the pages follow continue requests
constexpr uint32_t Ok = 218;
constexpr uint32_t NoSuchDevice = 219;
constexpr uint32_t NoData = 226;
} // namespace AacCtStatus
} // namespace Sim
