/*
 * Builds report replies in full first and then cuts them to the allocation length read from the
 * CDB.
 */
#include "simulator/bmic/ControllerReportAnswers.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

uint32_t allocationOf(const ScsiExchange& exchange, std::size_t offset, std::size_t width)
{
    return static_cast<uint32_t>(beWithin(exchange.cdb, offset, width));
}

ScsiAnswer lunReportAnswer(const std::vector<uint8_t>& list, uint8_t formatEcho, const ScsiExchange& exchange)
{
    std::vector<uint8_t> bytes(8, 0);
    const uint32_t length = static_cast<uint32_t>(list.size());
    // The length counts the whole list even when the reply is cut: 24 list bytes with an
    // allocation of 16 return 16 bytes whose header still says 24.
    putBe32(bytes.data(), 0, length);
    bytes[4] = formatEcho;
    bytes.insert(bytes.end(), list.begin(), list.end());
    bytes.resize(std::min<std::size_t>(bytes.size(), allocationOf(exchange, 6, 4)));
    ScsiAnswer answer;
    answer.dataIn = std::move(bytes);
    return answer;
}

ScsiAnswer hostModeReportAnswer(std::vector<uint8_t> bytes, const ScsiExchange& exchange)
{
    // Taking the minimum means the resize can shorten the report but not pad it.
    bytes.resize(std::min<std::size_t>(bytes.size(), allocationOf(exchange, 10, 4)));
    ScsiAnswer answer;
    answer.dataIn = std::move(bytes);
    return answer;
}

} // namespace Sim
