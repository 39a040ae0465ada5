// The simulated controller's internal logs behind FIBs 911 and 912: the
// log information record, and each log's data either inline in the answer
// (up to 439 bytes) or announced as a large transfer whose pages are then
// fetched with container commands CT_CONTINUE_DATA and CT_STOP_DATA.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Sim {

class AacInternalLog {
public:
    static constexpr uint16_t InfoCommand = 911;
    static constexpr uint16_t DataCommand = 912;
    static constexpr uint32_t InlineLimit = 439;
    static constexpr uint32_t PageSize = 432;

    explicit AacInternalLog(AacAdapter& adapter);

    // Log data by log type.
    std::map<uint32_t, std::vector<unsigned char>> logs;
    // The information record's fields, answered for every log type.
    uint64_t infoFirst = 0;
    uint64_t infoSecond = 0;
    uint32_t infoThird = 0;
    uint16_t infoFourth = 0;
    uint8_t infoFifth = 0;
    // Faults of a large answer: the word at +7, and a length announced in
    // place of the log's size.
    uint16_t largeCheckWord = 0;
    bool announceZeroLength = false;
    // A length an inline answer names in place of the log's size (0: the
    // size).
    uint32_t announcedLength = 0;

    // The page indexes fetched and the stop requests received.
    std::vector<uint32_t> pagesFetched;
    uint32_t stops = 0;

private:
    void answerInfo(Aac::Fib& fib);
    void answerData(Aac::Fib& fib);
    AacContainerAnswer answerPage(const AacContainerRequest& request);

    static constexpr uint32_t HandleBase = 0x4C00;
};

} // namespace Sim
