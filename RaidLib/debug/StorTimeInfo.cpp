#include "RaidLib/debug/StorTimeInfo.h"

#include "platform/Kernel.h"

#include <sys/time.h>

const char* const monthStr[12] = {"January", "February", "March",     "April",
                                  "May",     "June",     "July",      "August",
                                  "September", "October", "November", "December"};
const char* const monthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const dowStr[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
const char* const dowAbbrev[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

namespace {

const char* entry(const char* const* table, int size, int index)
{
    return (index >= 0 && index < size) ? table[index] : "???";
}

} // namespace

// The seconds come from the kernel seam's wall clock (virtual under test);
// the sub-second part and the time-zone record from the time of day, used
// only when it reads the same second.
void StorTimeInfo::GetTime(bool utc)
{
    const std::time_t seconds = Platform::current().wallClock();
    struct timeval now = {};
    struct timezone zone = {};
    if (Platform::current().timeOfDay(now, zone) != 0)
        now = {};
    const long microseconds = now.tv_sec == seconds ? static_cast<long>(now.tv_usec) : 0;
    SetTime(seconds, microseconds, zone.tz_minuteswest, zone.tz_dsttime, utc);
}

void StorTimeInfo::SetTime(std::time_t seconds, long microseconds, int minutesWestOfGreenwich,
                           int dstKind, bool utc)
{
    struct tm broken = {};
    if (utc)
        ::gmtime_r(&seconds, &broken);
    else
        ::localtime_r(&seconds, &broken);
    year = broken.tm_year + 1900;
    month = broken.tm_mon;
    dayOfWeek = broken.tm_wday;
    day = broken.tm_mday;
    hour = broken.tm_hour;
    minute = broken.tm_min;
    second = broken.tm_sec;
    millisecond = static_cast<int>(microseconds / 1000);
    minutesWest = minutesWestOfGreenwich;
    dst = dstKind != 0;
}

const char* StorTimeInfo::MonthStr() const { return entry(monthStr, 12, month); }
const char* StorTimeInfo::MonthAbbrev() const { return entry(monthAbbrev, 12, month); }
const char* StorTimeInfo::DayOfWeekStr() const { return entry(dowStr, 7, dayOfWeek); }
const char* StorTimeInfo::DayOfWeekAbbrev() const { return entry(dowAbbrev, 7, dayOfWeek); }
