#include "simulator/bmic/ControllerReportAnswers.h"

#include <algorithm>

namespace Sim {

uint32_t allocationOf(const ScsiExchange& exchange, std::size_t offset, std::size_t width)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < width && offset + i < exchange.cdb.size(); ++i)
        value = (value << 8) | exchange.cdb[offset + i];
    return value;
}

ScsiAnswer lunReportAnswer(const std::vector<uint8_t>& list, uint8_t formatEcho, const ScsiExchange& exchange)
{
    std::vector<uint8_t> bytes(8, 0);
    const uint32_t length = static_cast<uint32_t>(list.size());
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    bytes[4] = formatEcho;
    bytes.insert(bytes.end(), list.begin(), list.end());
    bytes.resize(std::min<std::size_t>(bytes.size(), allocationOf(exchange, 6, 4)));
    ScsiAnswer answer;
    answer.dataIn = std::move(bytes);
    return answer;
}

ScsiAnswer hostModeReportAnswer(std::vector<uint8_t> bytes, const ScsiExchange& exchange)
{
    bytes.resize(std::min<std::size_t>(bytes.size(), allocationOf(exchange, 10, 4)));
    ScsiAnswer answer;
    answer.dataIn = std::move(bytes);
    return answer;
}

} // namespace Sim
