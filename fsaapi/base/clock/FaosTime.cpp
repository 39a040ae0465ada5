#include "fsaapi/base/clock/FaosTime.h"

#include "platform/Kernel.h"

#include <atomic>
#include <ctime>

void faos_GetTime(int utc, FAOS_TIME_INFO* time)
{
    if (time == nullptr)
        return;
    const std::time_t now = Platform::current().wallClock();
    std::tm fields{};
    if (utc != 0)
        gmtime_r(&now, &fields);
    else
        localtime_r(&now, &fields);
    time->year = static_cast<uint16_t>(fields.tm_year + 1900);
    time->month = static_cast<uint16_t>(fields.tm_mon + 1);
    time->dayOfWeek = static_cast<uint16_t>(fields.tm_wday);
    time->day = static_cast<uint16_t>(fields.tm_mday);
    time->hour = static_cast<uint16_t>(fields.tm_hour);
    time->minute = static_cast<uint16_t>(fields.tm_min);
    time->second = static_cast<uint16_t>(fields.tm_sec);
    // The wall clock counts seconds; the milliseconds come from the monotonic clock.
    time->millisecond = static_cast<uint16_t>((Platform::current().monotonicMicroseconds() / 1000) % 1000);
}

int faos_GetEpochTimeAndBias(int utc, int64_t* seconds, int32_t* biasMinutes)
{
    const std::time_t now = Platform::current().wallClock();
    if (now == static_cast<std::time_t>(-1))
        return -1;
    int32_t bias = 0;
    if (utc == 0) {
        std::tm fields{};
        if (localtime_r(&now, &fields) == nullptr)
            return -1;
        bias = static_cast<int32_t>(fields.tm_gmtoff / 60);
    }
    if (seconds != nullptr)
        *seconds = static_cast<int64_t>(now) + static_cast<int64_t>(bias) * 60;
    if (biasMinutes != nullptr)
        *biasMinutes = bias;
    return 0;
}

namespace {

std::atomic<uint64_t> sleeps{0};

} // namespace

void faos_Sleep(uint32_t milliseconds)
{
    ++sleeps;
    Platform::sleepMilliseconds(milliseconds);
}

uint64_t faos_SleepCount() { return sleeps.load(); }
