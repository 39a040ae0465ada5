// The host's clock: its time of day, in the fields the traces and the
// adapter's time records take, and sleeping.
#pragma once

#include <cstdint>

struct FAOS_TIME_INFO {
    uint16_t year;
    uint16_t month;     // 1 to 12
    uint16_t dayOfWeek; // 0 = Sunday
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t millisecond;
};

// The current time, in UTC when `utc` is non-zero, else local time.
void faos_GetTime(int utc, FAOS_TIME_INFO* time);
// Seconds since 1970 (plus the bias for local time) and the local offset
// from UTC in minutes: 0, or -1 when the clock cannot be read.
int faos_GetEpochTimeAndBias(int utc, int64_t* seconds, int32_t* biasMinutes);
void faos_Sleep(uint32_t milliseconds);
// How many times the API has waited through faos_Sleep: a caller that
// sleeps waits for the adapter to change, so no answer kept from before a
// sleep stands for one after it.
uint64_t faos_SleepCount();
