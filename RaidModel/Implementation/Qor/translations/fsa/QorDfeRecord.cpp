#include "RaidModel/Implementation/Qor/translations/fsa/QorDfeRecord.h"

#include "fsaapi/fibrequests/FsaFibRequests.h"

#include <cstring>

void qorCopyDfeReadings(_DFE_RESP_STRUCT& out, const FSA_PHY_DFE_INFO& readings)
{
    std::memset(&out, 0, sizeof out);
    out.version = 1;
    out.number = readings.number;
    out.word = readings.answerWord;
    // The API keeps the readings as the controller answered them: the 12
    // bytes and the first 84 of the 88, then the last four of the 88 in its
    // first trailer word and the single byte in its second.
    static_assert(sizeof readings.readings == sizeof out.first + sizeof out.second - 4, "readings layout");
    std::memcpy(out.first, readings.readings, sizeof out.first);
    std::memcpy(out.second, readings.readings + sizeof out.first, sizeof readings.readings - sizeof out.first);
    const uint32_t trailer = readings.firstTrailer;
    for (unsigned k = 0; k < 4; ++k)
        out.second[84 + k] = static_cast<uint8_t>(trailer >> (8 * k));
    out.last = static_cast<uint8_t>(readings.secondTrailer);
}
