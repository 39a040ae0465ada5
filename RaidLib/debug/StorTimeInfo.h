// The current time split into calendar fields, with English day and month
// names, as the debug files and saved configurations stamp it.
#pragma once

#include <ctime>

extern const char* const monthStr[12];
extern const char* const monthAbbrev[12];
extern const char* const dowStr[7];
extern const char* const dowAbbrev[7];

class StorTimeInfo {
public:
    // Local time when `utc` is false.
    explicit StorTimeInfo(bool utc) { GetTime(utc); }

    void GetTime(bool utc);
    // Fills the fields from a reading: seconds since the epoch, the
    // microseconds of that second, and the time-zone record's minutes west
    // and daylight-saving kind.
    void SetTime(std::time_t seconds, long microseconds, int minutesWestOfGreenwich,
                 int dstKind, bool utc);

    const char* MonthStr() const;
    const char* MonthAbbrev() const;
    const char* DayOfWeekStr() const;
    const char* DayOfWeekAbbrev() const;

    int year = 0;
    int month = 0;       // 0 = January
    int dayOfWeek = 0;   // 0 = Sunday
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int minutesWest = 0;
    bool dst = false;
};
